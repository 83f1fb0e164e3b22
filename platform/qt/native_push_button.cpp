#include "platform/qt/native_push_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform::qt {

NativePushButton::NativePushButton(const QString& caption, bool showsFocusFrame, QWidget* parent)
    : QPushButton(caption, parent), showsFocusFrame_(showsFocusFrame) {}

void NativePushButton::paintEvent(QPaintEvent* event) {
    if (showsFocusFrame_) {
        QPushButton::paintEvent(event);
        return;
    }
    // QPushButton's own painting, from a style option that says nothing of the focus.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace platform::qt
