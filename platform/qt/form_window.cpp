#include "platform/qt/form_window.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <optional>

#include "platform/qt/draw_list_painter.h"
#include "platform/qt/fonts.h"
#include "platform/qt/reader_access.h"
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

FormWindow::FormWindow(forms::Form& form, PictureCache& pictures, const QIcon* icon,
                       CallbackFailure& failure)
    : QWidget(nullptr, FlagsFor(form.Design())),
      form_(form),
      pictures_(pictures),
      failure_(failure) {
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
        create();
        SkipTaskbar(*this);
    }
    AddPushButton();
}

void FormWindow::AddPushButton() {
    const std::optional<forms::PushButtonView> button = form_.PushButton();
    if (!button) {
        return;
    }
    button_ = new QPushButton(
        QString::fromUtf8(button->caption.data(), static_cast<qsizetype>(button->caption.size())),
        this);
    button_->setGeometry(button->rect.left, button->rect.top, button->rect.width,
                         button->rect.height);
    button_->setFont(ToQFont(button->font));
    // Enter goes to the window, which lets the program decide; the button itself
    // answers Space, as the control holding the focus.
    button_->setAutoDefault(false);
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setAccessibleDescription(
        QString::fromUtf8(button->readerDescription.data(),
                          static_cast<qsizetype>(button->readerDescription.size())));
    // The click arrives inside the button's own event handling, not the window's.
    connect(button_, &QPushButton::clicked, this,
            [this] { failure_.Guard([this] { form_.ButtonClicked(); }); });
}

void FormWindow::Show(bool activate) {
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    show();
    if (activate) {
        activateWindow();
    }
}

void FormWindow::Hide() {
    hide();
}

void FormWindow::MoveTo(forms::Point screen) {
    move(screen.x, screen.y);
}

void FormWindow::Repaint() {
    update();
}

void FormWindow::TextChanged(std::size_t control) {
    if (!QAccessible::isActive()) {
        return;  // no reader listens: build nothing
    }
    auto* window = dynamic_cast<FormWindowAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (window == nullptr) {
        return;  // Qt answers for this widget without the program's factory
    }
    const forms::AccessibleWindow model = window->Model();
    for (int i = 0; i < static_cast<int>(model.children.size()); ++i) {
        if (model.children[static_cast<std::size_t>(i)].control == control) {
            QAccessibleEvent named(window->child(i), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
        }
    }
    QAccessibleEvent described(window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

void FormWindow::RunDefaultAction(std::optional<std::size_t> control) {
    // Delivered through event(), which keeps what the handler throws.
    QMetaObject::invokeMethod(
        this, [this, control] { form_.DefaultAction(control); }, Qt::QueuedConnection);
}

bool FormWindow::event(QEvent* event) {
    bool handled = true;
    failure_.Guard([&] {
        if (event->type() == QEvent::UngrabMouse) {
            form_.MouseCancel();
        }
        handled = QWidget::event(event);
    });
    return handled;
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
    form_.KeyDown(ToKey(event->key()), event->isAutoRepeat());
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // Only the program decides what a close request does; the widget stays.
    event->ignore();
    form_.CloseRequested();
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            FocusButton();
        } else {
            form_.MouseCancel();  // another window took over in the middle of a press
        }
    }
    QWidget::changeEvent(event);
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FocusButton();
}

}  // namespace platform::qt
