#pragma once

#include <QApplication>
#include <QIcon>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/callback_failure.h"
#include "platform/qt/foreign_resizes.h"
#include "platform/qt/picture_cache.h"
#include "platform/qt/reader_access.h"

namespace platform::qt {

// The program on Qt Widgets. The engine lays windows out in the screen's own
// pixels, at 96 DPI times Qt's device pixel ratio, with the same rounding as on
// Windows; the windows convert to Qt's device-independent pixels.
class QtBackend : public Backend {
public:
    // programName begins the line that reports an error.
    QtBackend(QApplication& application, std::string_view programName);

    int Dpi() const override;
    forms::Size ScreenSize() const override;
    forms::Rgb SystemColourOf(forms::SystemColour colour) const override;
    forms::Size MeasureText(const forms::Font& font, std::string_view text) const override;
    int Ascent(const forms::Font& font) const override;
    forms::Size PictureSize(const forms::Picture& picture) const override;

    std::unique_ptr<forms::FormHost> CreateHost(forms::Form& form) override;
    void Run() override;
    void ReportError(std::string_view what) override;
    [[noreturn]] void EndNow() override;

private:
    const QIcon& IconFor(const forms::Picture& picture);

    QApplication& application_;
    std::string programName_;
    mutable PictureCache pictures_;
    std::map<const std::uint8_t*, QIcon> icons_;
    CallbackFailure failure_;
    ReaderAccess readers_;
    ForeignResizes foreignResizes_;
};

}  // namespace platform::qt
