#include "platform/qt/native_push_button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/qt/keys.h"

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

void NativePushButton::keyPressEvent(QKeyEvent* event) {
    if (forms::WindowTakesKeyFromItsButton(KeyOf(event->key()))) {
        event->ignore();  // on to the window
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace platform::qt
