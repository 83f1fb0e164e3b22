#include "platform/qt/form_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <variant>

#include "platform/qt/draw_list_painter.h"
#include "platform/qt/fonts.h"
#include "platform/qt/skip_taskbar.h"

namespace platform::qt {
namespace {

Qt::WindowFlags FlagsFor(const forms::WindowDesign& design) {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (!design.taskbarButton) {
        flags |= Qt::Tool;
    }
    return flags;
}

forms::Key ToKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return forms::Key::Enter;
        case Qt::Key_Space:
            return forms::Key::Space;
        case Qt::Key_Escape:
            return forms::Key::Escape;
        default:
            return forms::Key::Other;
    }
}

}  // namespace

FormWindow::FormWindow(forms::Form& form, PictureCache& pictures, const QIcon* icon)
    : QWidget(nullptr, FlagsFor(form.Design())), form_(form), pictures_(pictures) {
    const forms::WindowDesign& design = form.Design();
    const forms::Size client = form.Layout().clientSize;
    setWindowTitle(QString::fromStdString(design.caption));
    setFixedSize(client.width, client.height);
    move(form.Position().x, form.Position().y);
    // Every pixel comes from the draw list: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (icon) {
        setWindowIcon(*icon);
    }
    if (!design.taskbarButton) {
        // A notice beside the main window must not take the keyboard from it.
        setAttribute(Qt::WA_ShowWithoutActivating);
        create();
        SkipTaskbar(*this);
    }
    AddPushButton();
}

void FormWindow::AddPushButton() {
    const auto& controls = form_.Design().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto* design = std::get_if<forms::ButtonDesign>(&controls[i].kind);
        if (!design) {
            continue;
        }
        const forms::ControlLayout& layout = form_.Layout().controls[i];
        button_ = new QPushButton(QString::fromStdString(design->caption), this);
        button_->setGeometry(layout.rect.left, layout.rect.top, layout.rect.width,
                             layout.rect.height);
        button_->setFont(ToQFont(layout.font));
        // Enter goes to the window, which lets the program decide; the button
        // itself answers Space, as the control holding the focus.
        button_->setAutoDefault(false);
        button_->setFocusPolicy(Qt::StrongFocus);
        connect(button_, &QPushButton::clicked, this, [this] { form_.ButtonClicked(); });
        return;  // a window has at most one
    }
}

void FormWindow::FocusButton() {
    if (button_ && isActiveWindow()) {
        button_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void FormWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintDrawList(painter, form_.Paint(), pictures_);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        form_.MouseDown({p.x(), p.y()});
    }
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        form_.MouseUp({p.x(), p.y()});
    }
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        form_.KeyDown(ToKey(event->key()));
    }
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // Only the program decides what a close request does; the widget stays.
    event->ignore();
    form_.CloseRequested();
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        FocusButton();
    }
    QWidget::changeEvent(event);
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!testAttribute(Qt::WA_ShowWithoutActivating)) {
        activateWindow();
    }
    FocusButton();
}

}  // namespace platform::qt
