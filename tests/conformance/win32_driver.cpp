// The suite on the Win32 backend, in the same process as the windows: messages
// are sent or posted to them as the system delivers a user's input.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/form_window.h"
#include "platform/win32/win32_backend.h"
#include "tests/conformance/driver.h"

namespace conformance {
namespace {

WPARAM VirtualKey(forms::Key key) {
    switch (key) {
        case forms::Key::Enter:
            return VK_RETURN;
        case forms::Key::Space:
            return VK_SPACE;
        case forms::Key::Escape:
            return VK_ESCAPE;
        case forms::Key::Other:
            return 'A';
    }
    return 'A';
}

LPARAM ClientLParam(forms::Point client) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(client.x)),
                      static_cast<WORD>(static_cast<short>(client.y)));
}

// The key's lParam: one stroke, its scan code, and from the first repeat on the
// bit that says the key was already down; a release also sets the top bit.
LPARAM KeyLParam(WPARAM key, bool wasDown, bool released) {
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    LPARAM lParam = 1 | static_cast<LPARAM>(scan) << 16;
    if (wasDown) {
        lParam |= LPARAM{1} << 30;
    }
    if (released) {
        lParam |= LPARAM{1} << 31;
    }
    return lParam;
}

class Win32Driver : public Driver {
public:
    explicit Win32Driver(HINSTANCE instance) : backend_(instance, "conformance") {}

    platform::Backend& Backend() override { return backend_; }

    void Press(forms::Form& form, forms::Point client) override {
        SendMessageW(Handle(form), WM_LBUTTONDOWN, MK_LBUTTON, ClientLParam(client));
        backend_.DispatchPending();
    }
    void Release(forms::Form& form, forms::Point client) override {
        SendMessageW(Handle(form), WM_LBUTTONUP, 0, ClientLParam(client));
        backend_.DispatchPending();
    }
    void LoseMouse(forms::Form&) override {
        ReleaseCapture();  // the window that held it hears WM_CAPTURECHANGED
        backend_.DispatchPending();
    }

    void Key(forms::Form& form, forms::Key key, int repeats) override {
        // Keys go where the keyboard focus is: the push button, while its window
        // is active. The message loop decides from there, as in the program.
        const HWND window = Handle(form);
        HWND target = GetFocus();
        if (target == nullptr || GetAncestor(target, GA_ROOT) != window) {
            target = window;
        }
        const WPARAM code = VirtualKey(key);
        for (int i = 0; i <= repeats; ++i) {
            PostMessageW(target, WM_KEYDOWN, code, KeyLParam(code, i > 0, false));
        }
        PostMessageW(target, WM_KEYUP, code, KeyLParam(code, true, true));
        backend_.DispatchPending();
    }

    void ClickButton(forms::Form& form) override {
        SendMessageW(Window(form).ButtonHandle(), BM_CLICK, 0, 0);
        backend_.DispatchPending();
    }

    void RequestClose(forms::Form& form) override {
        SendMessageW(Handle(form), WM_CLOSE, 0, 0);
        backend_.DispatchPending();
    }

    void Run() override {
        // Should the loop not end by itself, a quit comes after a few seconds.
        const UINT_PTR timer =
            SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(2); });
        try {
            backend_.Run();
        } catch (...) {
            KillTimer(nullptr, timer);
            throw;
        }
        KillTimer(nullptr, timer);
    }

    bool IsVisible(forms::Form& form) override { return IsWindowVisible(Handle(form)) != FALSE; }
    bool IsActive(forms::Form& form) override {
        backend_.DispatchPending();
        return GetActiveWindow() == Handle(form);
    }

    Image Render(forms::Form& form) override {
        backend_.DispatchPending();
        const HWND window = Handle(form);
        RECT client{};
        GetClientRect(window, &client);
        Image image{client.right, client.bottom, {}};

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = image.width;
        info.bmiHeader.biHeight = -image.height;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        // The window's own painting only: the native button paints itself.
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        GdiFlush();
        const auto* pixels = static_cast<const std::uint8_t*>(bits);
        for (int i = 0; i < image.width * image.height; ++i) {
            const std::uint8_t* bgr = pixels + 4 * i;
            image.pixels.push_back({bgr[2], bgr[1], bgr[0]});
        }
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return image;
    }

private:
    platform::win32::FormWindow& Window(forms::Form& form) {
        return dynamic_cast<platform::win32::FormWindow&>(HostOf(form));
    }
    HWND Handle(forms::Form& form) { return Window(form).Handle(); }

    platform::win32::Win32Backend backend_;
};

Win32Driver* driver = nullptr;

}  // namespace

Driver& TheDriver() {
    return *driver;
}

}  // namespace conformance

int main(int argc, char** argv) {
    conformance::Win32Driver driver(GetModuleHandleW(nullptr));
    conformance::driver = &driver;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
