#pragma once

#include <QPushButton>

namespace platform::qt {

// A form's push button as Qt draws it, except that the focus frame shows only
// where the form asks for one: the button can hold the focus without a frame.
// Enter is never its own: Qt would have a default button click itself, and the
// form decides what Enter (and the keypad's, a reader's command) does.
class NativePushButton final : public QPushButton {
public:
    NativePushButton(const QString& caption, bool showsFocusFrame, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool showsFocusFrame_;
};

}  // namespace platform::qt
