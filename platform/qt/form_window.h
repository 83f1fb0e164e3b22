#pragma once

#include <QPushButton>
#include <QWidget>

#include "forms/form.h"
#include "platform/qt/picture_cache.h"

namespace platform::qt {

// The top-level widget of one form: frameless, of the form's client size, painted
// from its draw list, reporting mouse, keys, its button and close requests to it.
class FormWindow : public QWidget {
public:
    FormWindow(forms::Form& form, PictureCache& pictures, const QIcon* icon);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddPushButton();
    void FocusButton();

    forms::Form& form_;
    PictureCache& pictures_;
    QPushButton* button_ = nullptr;  // a child: the widget owns and deletes it
};

}  // namespace platform::qt
