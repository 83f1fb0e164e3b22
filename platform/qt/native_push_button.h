#pragma once

#include <QPushButton>

namespace platform::qt {

// A form's push button as Qt draws it, except that the focus frame shows only
// where the form asks for one: the button can hold the focus without a frame.
class NativePushButton final : public QPushButton {
public:
    NativePushButton(const QString& caption, bool showsFocusFrame, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsFocusFrame_;
};

}  // namespace platform::qt
