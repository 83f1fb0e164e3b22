/*
 * Draws a form's fills, pictures and texts through one visitor, in list order, so later steps
 * cover earlier ones. Coordinates go to the painter unchanged, so the caller sets any transform
 * beforehand. The picture cache supplies images already at their drawn size.
 */
#include "platform/qt/draw_list_painter.h"

#include <QString>

#include "platform/qt/fonts.h"

namespace platform::qt {
namespace {

QRect ToQRect(const forms::Rect& r) {
    return {r.left, r.top, r.width, r.height};
}
QColor ToQColor(forms::Rgb c) {
    return {c.red, c.green, c.blue};
}

// std::visit picks the overload by the step's type; a new kind of step needs one here or the call
// does not compile.
struct StepPainter {
    QPainter& painter;
    PictureCache& pictures;

    void operator()(const forms::FillStep& step) const {
        painter.fillRect(ToQRect(step.rect), ToQColor(step.colour));
    }
    void operator()(const forms::PictureStep& step) const {
        // Pixel for pixel: the painter's own scaling would wait on Qt's thread pool.
        painter.drawImage(QPoint(step.rect.left, step.rect.top),
                          pictures.Scaled(step.picture, {step.rect.width, step.rect.height}));
    }
    void operator()(const forms::TextStep& step) const {
        const QFont font = ToQFont(step.font);
        // The step's clip replaces the list's rather than narrowing it, so restore must bring the
        // list's clip back before the next step.
        painter.save();
        painter.setClipRect(ToQRect(step.clip));
        painter.setFont(font);
        painter.setPen(ToQColor(step.colour));
        // Qt takes this y as the baseline, not the top of the text.
        painter.drawText(step.origin.x, step.baseline, QString::fromStdString(step.text));
        painter.restore();
    }
};

}  // namespace

void PaintDrawList(QPainter& painter, const forms::DrawList& list, PictureCache& pictures) {
    painter.setClipRect(ToQRect(list.clip));
    painter.setRenderHint(QPainter::TextAntialiasing);
    const StepPainter paint{painter, pictures};
    for (const forms::DrawStep& step : list.steps) {
        std::visit(paint, step);
    }
}

}  // namespace platform::qt
