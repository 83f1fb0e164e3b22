#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "platform/backend.h"

// A backend that draws nothing: it records what the program asks of the windows,
// and lets tests press points and keys as a user would.
namespace testsupport {

// Thrown where a real backend would end the process.
struct ProgramEnded {};

class RecordingBackend : public platform::Backend {
public:
    explicit RecordingBackend(int dpi = 96, forms::Size screen = {1024, 768});

    // The device.
    int Dpi() const override { return dpi_; }
    forms::Size ScreenSize() const override { return screen_; }
    forms::Rgb SystemColourOf(forms::SystemColour colour) const override;
    forms::Size MeasureText(const forms::Font& font, std::string_view text) const override;
    int Ascent(const forms::Font& font) const override;
    forms::Size PictureSize(const forms::Picture& picture) const override;

    // The platform.
    std::unique_ptr<forms::FormHost> CreateHost(forms::Form& form) override;
    void Run() override {}
    void ReportError(std::string_view what) override { Record("error " + std::string(what)); }
    [[noreturn]] void EndNow() override;

    // What happened, in order: "create Form1 at 288,274", "move Form2 to 286,268",
    // "show Form1", "show Form3 without activating", "hide Form1", "repaint Form1",
    // "text of Form1 Label7", "error <what>", "end".
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    bool Ended() const { return ended_; }

    // What each window showed at the moment it was made visible.
    struct Shown {
        std::string window;
        forms::DrawList frame;
    };
    const std::vector<Shown>& ShownFrames() const { return shown_; }
    void RecordShown(const forms::Form& form) {
        shown_.push_back({form.Design().className, form.Paint()});
    }

    // A press and a release at a point of the form's client area.
    static void Click(forms::Form& form, forms::Point point);

    void Record(std::string entry) { log_.push_back(std::move(entry)); }

    // From now on, making a window of this class fails as a platform would.
    void FailToCreate(std::string className) { failToCreate_ = std::move(className); }

    // Whether the platform says a screen reader runs; none until told.
    void SetScreenReaderRunning(bool running) { screenReaderRunning_ = running; }
    bool ScreenReaderRunning() const { return screenReaderRunning_; }

    // Whether screen readers listen to the windows; they do until told.
    void SetReadersListen(bool listen) { readersListen_ = listen; }
    bool ReadersListen() const { return readersListen_; }

    // The DPI windows made from now on find their monitor at, where it differs
    // from Dpi(); none until told.
    void SetWindowDpi(std::optional<int> dpi) { windowDpi_ = dpi; }
    std::optional<int> WindowDpi() const { return windowDpi_; }

private:
    int dpi_;
    forms::Size screen_;
    bool ended_ = false;
    bool screenReaderRunning_ = false;
    bool readersListen_ = true;
    std::optional<int> windowDpi_;
    std::string failToCreate_;
    std::vector<std::string> log_;
    std::vector<Shown> shown_;
};

// The system's window colour as the recording backend reports it.
inline constexpr forms::Rgb kRecordedWindowColour{0xF0, 0xF1, 0xF2};

}  // namespace testsupport
