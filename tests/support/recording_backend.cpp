#include "tests/support/recording_backend.h"

#include <optional>
#include <stdexcept>

#include "tests/support/fake_measurer.h"
#include "tests/support/picture_header.h"

namespace testsupport {
namespace {

std::string At(forms::Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

class RecordingHost : public forms::FormHost {
public:
    RecordingHost(RecordingBackend& backend, forms::Form& form)
        : backend_(backend), form_(form), name_(form.Design().className) {}

    void Show(bool activate) override {
        backend_.Record("show " + name_ + (activate ? "" : " without activating"));
        backend_.RecordShown(form_);
    }
    void Hide() override { backend_.Record("hide " + name_); }
    void MoveTo(forms::Point screen) override {
        backend_.Record("move " + name_ + " to " + At(screen));
    }
    void Repaint() override { backend_.Record("repaint " + name_); }
    void Relayout() override {
        const forms::Size client = form_.Layout().clientSize;
        backend_.Record("lay out " + name_ + " at " + At(form_.Position()) + " " +
                        std::to_string(client.width) + "x" + std::to_string(client.height));
    }
    void PlaceFocus(forms::FocusHolder holder) override {
        backend_.Record("focus " + name_ +
                        (holder == forms::FocusHolder::PushButton ? " push button" : ""));
    }
    bool ReadersListen() const override { return backend_.ReadersListen(); }
    void NotifyReaders(const forms::ReaderEvent& event) override {
        backend_.Record("readers hear: " + std::string(KindOf(event.kind)) + " " + name_ +
                        (event.control ? " " + form_.Design().controls.at(*event.control).name
                                       : std::string()));
    }
    // No event loop here: the action runs at once.
    void PostDefaultAction(std::optional<std::size_t> control) override {
        form_.DefaultAction(control);
    }
    bool ScreenReaderRunning() const override { return backend_.ScreenReaderRunning(); }
    std::optional<int> OwnDpi() const override { return backend_.WindowDpi(); }

private:
    static std::string_view KindOf(forms::ReaderEventKind kind) {
        switch (kind) {
            case forms::ReaderEventKind::NameChanged:
                return "name of";
            case forms::ReaderEventKind::DescriptionChanged:
                return "description of";
            case forms::ReaderEventKind::Focus:
                return "focus on";
            case forms::ReaderEventKind::Alert:
                return "alert";
            case forms::ReaderEventKind::LocationChanged:
                return "place of";
            case forms::ReaderEventKind::Shown:
                return "shown";
            case forms::ReaderEventKind::Activated:
                return "active, focus on";
        }
        return "?";
    }

    RecordingBackend& backend_;
    forms::Form& form_;
    std::string name_;
};

}  // namespace

RecordingBackend::RecordingBackend(int dpi, forms::Size screen) : dpi_(dpi), screen_(screen) {}

forms::Rgb RecordingBackend::SystemColourOf(forms::SystemColour colour) const {
    if (colour == forms::SystemColour::WindowBackground) {
        return kRecordedWindowColour;
    }
    return {0x12, 0x34, static_cast<std::uint8_t>(colour)};
}

forms::Size RecordingBackend::MeasureText(const forms::Font& font, std::string_view text) const {
    return FakeMeasurer().MeasureText(font, text);
}

int RecordingBackend::Ascent(const forms::Font& font) const {
    return FakeMeasurer().Ascent(font);
}

forms::Size RecordingBackend::PictureSize(const forms::Picture& picture) const {
    const auto header = ReadPictureHeader(picture.bytes);
    if (!header) {
        throw std::invalid_argument("not a picture");
    }
    return header->size;
}

std::unique_ptr<forms::FormHost> RecordingBackend::CreateHost(forms::Form& form) {
    const std::string& name = form.Design().className;
    if (name == failToCreate_) {
        throw std::runtime_error("could not create " + name);
    }
    Record("create " + name + " at " + At(form.Position()));
    return std::make_unique<RecordingHost>(*this, form);
}

void RecordingBackend::EndNow() {
    ended_ = true;
    Record("end");
    throw ProgramEnded{};
}

void RecordingBackend::Click(forms::Form& form, forms::Point point) {
    form.MouseDown(point);
    form.MouseUp(point);
}

}  // namespace testsupport
