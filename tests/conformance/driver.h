#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/colour.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/reader_access.h"
#include "platform/backend.h"

// What the backend-neutral suite needs of a real backend: its windows made for
// forms, and a way to act on them as the platform delivers a user's input.
namespace conformance {

// A window's client area as painted, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<forms::Rgb> pixels;

    forms::Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A window or one of its children as a screen reader finds it through the
// platform's accessibility interface.
struct ReaderView {
    std::string role;  // "window", "alert", "static text", "graphic", "push button"
    std::string name;
    std::string description;
    forms::Rect rect;  // client pixels
    // The names of the actions it offers, comma-separated (MSAA offers one, the
    // default action); empty for none.
    std::string action;
    forms::AccessibleStates states;
    friend bool operator==(const ReaderView&, const ReaderView&) = default;
};

// What a listening reader hears: "alert", "focus", "name" or "description" changed,
// with the name of the element it is about, read when it is heard.
struct Heard {
    std::string event;
    std::string name;
    friend bool operator==(const Heard&, const Heard&) = default;
};

// The real backend, as the program uses it, noting the native window it makes for
// each form.
class HostNotingBackend final : public platform::Backend {
public:
    explicit HostNotingBackend(platform::Backend& real) : real_(real) {}

    int Dpi() const override { return real_.Dpi(); }
    forms::Size ScreenSize() const override { return real_.ScreenSize(); }
    forms::Rgb SystemColourOf(forms::SystemColour colour) const override {
        return real_.SystemColourOf(colour);
    }
    forms::Size PictureSize(const forms::Picture& picture) const override {
        return real_.PictureSize(picture);
    }
    forms::Size MeasureText(const forms::Font& font, std::string_view text) const override {
        return real_.MeasureText(font, text);
    }
    int Ascent(const forms::Font& font) const override { return real_.Ascent(font); }
    std::unique_ptr<forms::FormHost> CreateHost(forms::Form& form) override {
        std::unique_ptr<forms::FormHost> host = real_.CreateHost(form);
        hosts_[&form] = host.get();
        return host;
    }
    void Run() override { real_.Run(); }
    void ReportError(std::string_view what) override { real_.ReportError(what); }
    [[noreturn]] void EndNow() override {
        real_.EndNow();
        std::abort();  // a call through the interface loses EndNow's promise not to return
    }

    forms::FormHost& HostOf(const forms::Form& form) const { return *hosts_.at(&form); }

private:
    platform::Backend& real_;
    std::map<const forms::Form*, forms::FormHost*> hosts_;
};

class Driver {
public:
    explicit Driver(platform::Backend& real) : backend_(real) {}
    virtual ~Driver() = default;

    platform::Backend& Backend() { return backend_; }

    // Gives the form, laid out, its native window, hidden. A test that lays a form
    // out at a DPI of its own has no monitor of that DPI: the window is told its
    // monitor has it, as the platform would tell it, and keeps that layout.
    void Attach(forms::Form& form) {
        const int dpi = form.ScreenDpi();
        form.Attach(backend_.CreateHost(form));
        form.DpiChanged(dpi);
    }

    // The left mouse button, at client pixels, sent to the form's window.
    virtual void Press(forms::Form& form, forms::Point client) = 0;
    virtual void Release(forms::Form& form, forms::Point client) = 0;
    // The system takes the mouse away from the window between press and release.
    virtual void LoseMouse(forms::Form& form) = 0;
    // A key pressed where the window's keyboard focus is, held for some repeats,
    // then released.
    // With keypad, the key of that name on the numeric keypad (Enter).
    virtual void Key(forms::Form& form, forms::Key key, int repeats, bool keypad = false) = 0;
    // The native push button clicked as a user clicks it.
    virtual void ClickButton(forms::Form& form) = 0;
    // The system asks to close the window.
    virtual void RequestClose(forms::Form& form) = 0;

    // Runs the backend's event loop; should nothing end it within a few seconds,
    // it ends anyway, so that a test fails rather than hangs.
    virtual void Run() = 0;

    virtual bool IsVisible(forms::Form& form) = 0;
    virtual bool IsActive(forms::Form& form) = 0;
    // Whether the platform can show a window without activating it at all: Qt's
    // offscreen platform activates every window it shows.
    virtual bool CanShowWithoutActivating() const { return true; }
    // The form's own painting of its client area, without native child controls.
    virtual Image Render(forms::Form& form) = 0;
    // Where the native push button stands, in client pixels.
    virtual forms::Rect PushButtonRect(forms::Form& form) = 0;
    // The window's monitor changes to another DPI, as the platform reports it;
    // false where the platform has no screen at that DPI for the window to move to
    // (Qt on an X server, whose one screen keeps the DPI it started with).
    virtual bool ChangeDpi(forms::Form& form, int dpi) = 0;
    // The system moves the window's top left corner to a point on the screen, as
    // when the user drags it onto another monitor.
    virtual void Move(forms::Form& form, forms::Point screen) = 0;
    // The user minimises the window; returns where the engine then has it, before the
    // window is restored.
    virtual forms::Point Minimise(forms::Form& form) = 0;
    virtual void Restore(forms::Form& form) = 0;

    // The window first, then its children in the order the platform gives them.
    virtual std::vector<ReaderView> Read(forms::Form& form) = 0;
    // A reader asks for a child's default action; the event loop then carries it out.
    virtual void DoReaderAction(forms::Form& form, int child) = 0;
    // What a reader finds at a point (client pixels), and where the focus is.
    virtual std::optional<forms::ReaderTarget> ReaderChildAt(forms::Form& form,
                                                             forms::Point client) = 0;
    virtual std::optional<forms::ReaderTarget> ReaderFocus(forms::Form& form) = 0;
    // What a reader listening to the program hears while act runs, where the
    // platform lets a reader listen: Qt's platforms without a bridge to readers
    // (offscreen, or X11 without the accessibility bus) tell nobody anything.
    virtual bool CanListen() const { return true; }
    virtual std::vector<Heard> Listen(const std::function<void()>& act) = 0;
    // A reader asks the window's name while the program's next allocation fails;
    // answers whether the reader was told the call failed (Qt's interface has no
    // error to give: there the answer is empty).
    virtual bool ReaderCallFails(forms::Form& form) = 0;

protected:
    forms::FormHost& HostOf(forms::Form& form) { return backend_.HostOf(form); }

private:
    HostNotingBackend backend_;
};

// The driver of the backend this suite was built with.
Driver& TheDriver();

}  // namespace conformance
