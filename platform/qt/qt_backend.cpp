#include "platform/qt/qt_backend.h"

#include <QFontMetrics>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <QThreadPool>
#include <cstdlib>

#include "forms/units.h"
#include "platform/linux_start/error_line.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_window.h"
#include "platform/qt/line_metrics.h"
#include "platform/qt/reader_access.h"
#include "platform/qt/screen_areas.h"

namespace platform::qt {
namespace {

QPalette::ColorRole RoleFor(forms::SystemColour colour) {
    switch (colour) {
        case forms::SystemColour::WindowBackground:
            return QPalette::Base;
        case forms::SystemColour::WindowText:
            return QPalette::Text;
        case forms::SystemColour::ButtonFace:
            return QPalette::Button;
        case forms::SystemColour::ButtonText:
            return QPalette::ButtonText;
    }
    return QPalette::Base;
}

}  // namespace

QtBackend::QtBackend(QApplication& application, std::string_view programName)
    : application_(application),
      programName_(programName),
      failure_([] { QCoreApplication::exit(1); }) {
    RegisterFontSubstitutes();
    // A draw list's text runs left to right from its point, whatever the locale's
    // direction: right to left, "VELMORA:" would read ":VELMORA".
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // Hiding the main window for the about window is no reason to quit; only the
    // program ends itself.
    application_.setQuitOnLastWindowClosed(false);
    // Nothing goes into Qt's pixmap cache: the window icon and the style's drawing of
    // the button would, and from then on the cache's 30 s clean-up timer wakes the
    // program while it sits idle. Both are drawn rarely and cheaply without it.
    QPixmapCache::setCacheLimit(0);
    // Qt's raster painting hands the stretched pictures to its global thread pool. An
    // idle pool thread wakes 30 s after its last job only to end; these sleep for good.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

// Windows start on the primary screen, in its own pixels; each window follows
// the screen it moves to.
int QtBackend::Dpi() const {
    return PrimaryScreenPixels().Dpi();
}

forms::Size QtBackend::ScreenSize() const {
    return PrimaryScreenSize();
}

forms::Rgb QtBackend::SystemColourOf(forms::SystemColour system) const {
    const QColor colour = QGuiApplication::palette().color(QPalette::Active, RoleFor(system));
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

forms::Size QtBackend::MeasureText(const forms::Font& font, std::string_view text) const {
    const QFont qfont = ToQFont(font);
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {QFontMetrics(qfont).horizontalAdvance(line), LineMetricsOf(qfont).height};
}

int QtBackend::Ascent(const forms::Font& font) const {
    return LineMetricsOf(ToQFont(font)).ascent;
}

forms::Size QtBackend::PictureSize(const forms::Picture& picture) const {
    const QImage& image = pictures_.Get(picture);
    return {image.width(), image.height()};
}

const QIcon& QtBackend::IconFor(const forms::Picture& picture) {
    const auto found = icons_.find(picture.bytes.data());
    if (found != icons_.end()) {
        return found->second;
    }
    QIcon icon(QPixmap::fromImage(pictures_.Get(picture)));
    return icons_.emplace(picture.bytes.data(), std::move(icon)).first->second;
}

std::unique_ptr<forms::FormHost> QtBackend::CreateHost(forms::Form& form) {
    const forms::Picture& icon = form.Design().icon;
    auto window = std::make_unique<FormWindow>(form, pictures_,
                                               icon.Empty() ? nullptr : &IconFor(icon), failure_);
    readers_.Add(*window);
    return window;
}

void QtBackend::Run() {
    // A callback that failed before the loop started could not end it.
    if (!failure_.Failed()) {
        application_.exec();
    }
    failure_.RethrowIfFailed();
}

void QtBackend::ReportError(std::string_view what) {
    linux_start::WriteErrorLine(programName_, what);
}

void QtBackend::EndNow() {
    // At once: no event still waiting, no window closing and no destructor runs
    // another line of the program. The display server drops the windows with the
    // connection.
    std::_Exit(0);
}

}  // namespace platform::qt
