// The smallest honest Win32 program that shows what the countdown's main window shows
// once started: one borderless 447 x 220 window, centred, with the starfield decoded by
// WIC and stretched over it by GDI, and one line of white text where the count stands.
// The benchmarks measure the program against it, under the same Wine.
#include <wincodec.h>
#include <windows.h>

#include "assets/assets.h"

namespace {

constexpr int kWidth = 447;
constexpr int kHeight = 220;

// Filled once by WinMain before the window exists, then only read by Paint. If decoding fails
// early, sky stays null and both sizes stay 0.
HBITMAP sky = nullptr;
int skyWidth = 0;
int skyHeight = 0;
HFONT font = nullptr;

// The GIF's first frame as a 32-bit DIB section; error paths just leave no picture.
void DecodeSky() {
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    const auto bytes = assets::Starfield();
    UINT width = 0;
    UINT height = 0;
    // Each step needs the object made by the one before, and && stops at the first failure, so the
    // later pointers stay null for the release loop. The stream reads the GIF's bytes in place
    // without copying them; they are part of the executable and so outlast it.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                               static_cast<DWORD>(bytes.size()))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                   &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) &&
        SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                        nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&width, &height))) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(width);
        // A negative height puts the top row first in memory, the order in which CopyPixels
        // writes; with a positive one the sky would stand upside down.
        info.bmiHeader.biHeight = -static_cast<LONG>(height);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        sky = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (sky) {
            // Four bytes a pixel keep each row on the 4-byte boundary a DIB needs, with no
            // padding: 364 pixels make a row of 1456 bytes, and 214 rows make 311584.
            converter->CopyPixels(nullptr, width * 4, width * 4 * height, static_cast<BYTE*>(bits));
            skyWidth = static_cast<int>(width);
            skyHeight = static_cast<int>(height);
        }
    }
    // Released in the reverse order of their creation. A null entry is a step that was not
    // reached.
    for (IUnknown* object : {static_cast<IUnknown*>(converter), static_cast<IUnknown*>(frame),
                             static_cast<IUnknown*>(decoder), static_cast<IUnknown*>(stream),
                             static_cast<IUnknown*>(factory)}) {
        if (object) {
            object->Release();
        }
    }
}

void Paint(HWND window) {
    PAINTSTRUCT paint{};
    // BeginPaint also marks the window as painted; without it Windows would go on sending
    // WM_PAINT.
    const HDC dc = BeginPaint(window, &paint);
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ oldBitmap = SelectObject(source, sky);
    SetStretchBltMode(dc, HALFTONE);
    // HALFTONE averages source pixels for a smoother stretch, and GDI asks for the brush origin to
    // be set again after choosing it.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, kWidth, kHeight, source, 0, 0, skyWidth, skyHeight, SRCCOPY);
    // The DC's own bitmap goes back first, so that sky is free to be selected into a new DC at the
    // next paint.
    SelectObject(source, oldBitmap);
    DeleteDC(source);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    // The default mode would fill a box of background colour behind the letters and hide the sky
    // there.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT line{0, 32, kWidth, 70};
    DrawTextW(dc, L"There are 00000 days", -1, &line, DT_CENTER | DT_TOP | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Nonzero says the background is dealt with. Paint covers the whole client area, so
            // erasing first would only add flicker.
            return 1;
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_DESTROY:
            // Makes GetMessageW return 0, which ends the loop in WinMain.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // COM must be up on this thread before DecodeSky asks for the WIC factory.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    DecodeSky();
    // A negative height sets the size of the characters themselves, not of the line cell: 20.25 pt
    // at 96 DPI is 20.25 * 96 / 72 = 27 pixels.
    font = CreateFontW(-27, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"Comic Sans MS");

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"Baseline";
    RegisterClassExW(&windowClass);
    // A popup without a border has a client area as large as the window, so the picture fills all
    // 447 x 220. On a 1024 x 768 screen it stands at (288, 274).
    const HWND window = CreateWindowExW(WS_EX_APPWINDOW, L"Baseline", L"Baseline", WS_POPUP,
                                        (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                                        (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2, kWidth,
                                        kHeight, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);

    MSG message{};
    // GetMessageW returns 0 for WM_QUIT but -1 on an error, so a plain test for nonzero would loop
    // on errors.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
