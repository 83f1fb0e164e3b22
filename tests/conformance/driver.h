#pragma once

#include <map>
#include <memory>
#include <vector>

#include "forms/colour.h"
#include "forms/form.h"
#include "forms/keys.h"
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

class Driver {
public:
    virtual ~Driver() = default;

    virtual platform::Backend& Backend() = 0;

    // Lays the form out on the backend and gives it its native window, hidden.
    void Attach(forms::Form& form) {
        std::unique_ptr<forms::FormHost> host = Backend().CreateHost(form);
        hosts_[&form] = host.get();
        form.Attach(std::move(host));
    }

    // The left mouse button, at client pixels, sent to the form's window.
    virtual void Press(forms::Form& form, forms::Point client) = 0;
    virtual void Release(forms::Form& form, forms::Point client) = 0;
    // The system takes the mouse away from the window between press and release.
    virtual void LoseMouse(forms::Form& form) = 0;
    // A key pressed where the window's keyboard focus is, held for some repeats,
    // then released.
    virtual void Key(forms::Form& form, forms::Key key, int repeats) = 0;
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

protected:
    forms::FormHost& HostOf(forms::Form& form) { return *hosts_.at(&form); }

private:
    std::map<const forms::Form*, forms::FormHost*> hosts_;
};

// The driver of the backend this suite was built with.
Driver& TheDriver();

}  // namespace conformance
