#include "platform/qt/form_window.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <optional>

#include "platform/linux_desktop/at_spi.h"
#include "platform/qt/draw_list_painter.h"
#include "platform/qt/fonts.h"
#include "platform/qt/keys.h"
#include "platform/qt/native_push_button.h"
#include "platform/qt/reader_access.h"
#include "platform/qt/screen_areas.h"
#include "platform/qt/screen_reader_status.h"
#include "platform/qt/skip_taskbar.h"

namespace platform::qt {
namespace {

constexpr qreal kPointsPerInch = 72;

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

Qt::WindowFlags FlagsFor(const forms::WindowDesign& design) {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (!design.taskbarButton) {
        flags |= Qt::Tool;
    }
    if (!design.activateOnShow) {
        // Never the keyboard's: X11 window managers are told it takes no input.
        flags |= Qt::WindowDoesNotAcceptFocus;
        if (OnWayland()) {
            // Wayland lets no window choose its place or stay off the keyboard and
            // the taskbar, but a popup without a grab (Qt's tooltip type) stands
            // where its parent window says, takes no keys and has no taskbar entry.
            flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
        }
    }
    return flags;
}

// Qt's event for each of AT-SPI's that is only news of an element; its bridge
// sends AT-SPI's back.
QAccessible::Event QtEventFor(linux_desktop::AtSpiEvent event) {
    switch (event) {
        case linux_desktop::AtSpiEvent::NameChanged:
            return QAccessible::NameChanged;
        case linux_desktop::AtSpiEvent::DescriptionChanged:
            return QAccessible::DescriptionChanged;
        case linux_desktop::AtSpiEvent::BoundsChanged:
            return QAccessible::LocationChanged;
        case linux_desktop::AtSpiEvent::Showing:
            return QAccessible::ObjectShow;
        case linux_desktop::AtSpiEvent::Focus:
            return QAccessible::Focus;
        case linux_desktop::AtSpiEvent::WindowActivated:
            break;  // a change of the window's state, sent as one
    }
    return QAccessible::StateChanged;
}

}  // namespace

FormWindow::FormWindow(forms::Form& form, PictureCache& pictures, const QIcon* icon,
                       CallbackFailure& failure)
    : QWidget(nullptr, FlagsFor(form.Design())),
      form_(form),
      pictures_(pictures),
      failure_(failure) {
    const forms::WindowDesign& design = form.Design();
    setWindowTitle(QString::fromStdString(design.caption));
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
    PlaceAsLaidOut();
}

DevicePixels FormWindow::Pixels() const {
    const QScreen* on = screen();
    return {devicePixelRatioF(), on ? on->geometry().topLeft() : QPoint()};
}

void FormWindow::AddPushButton() {
    const std::optional<forms::PushButtonView> button = form_.PushButton();
    if (!button) {
        return;
    }
    button_ = new NativePushButton(
        QString::fromUtf8(button->caption.data(), static_cast<qsizetype>(button->caption.size())),
        button->showsFocusFrame, this);
    // Enter goes to the window, which lets the program decide; the button itself
    // answers Space, as the control holding the focus.
    button_->setAutoDefault(false);
    button_->setDefault(button->isDefault);
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setAccessibleDescription(
        QString::fromUtf8(button->readerDescription.data(),
                          static_cast<qsizetype>(button->readerDescription.size())));
    // The click arrives inside the button's own event handling, not the window's.
    connect(button_, &QPushButton::clicked, this,
            [this] { failure_.Guard([this] { form_.ButtonClicked(); }); });
}

void FormWindow::Show(bool activate, const forms::Standing& standing) {
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    // The attribute reaches only a native window made after it; once the window
    // exists (the notice's is made early, to leave the taskbar), Qt's platforms read
    // this property of it instead. On X11 it becomes _NET_WM_USER_TIME 0, which asks
    // every window manager not to focus the window as it maps; without it Qt sends
    // the last input's time, and xfwm4 gives the notice the keyboard.
    if (QWindow* native = windowHandle()) {
        native->setProperty("_q_showWithoutActivating", !activate);
    }
    StandAsLaidOut(standing);
    show();
    if (activate) {
        activateWindow();
    }
}

void FormWindow::Hide() {
    hide();
    // A popup stands over no window until the engine names the next.
    if (QWindow* native = windowHandle(); native && native->transientParent()) {
        native->setTransientParent(nullptr);
    }
}

bool FormWindow::ShowsOnlyOverAnother() const {
    return windowType() == Qt::ToolTip;  // Wayland's popup, made so for the design
}

void FormWindow::MoveTo(forms::Point screen) {
    move(Pixels().LogicalScreenPoint(screen));
}

void FormWindow::Repaint() {
    update();
}

void FormWindow::Relayout(const forms::Standing& standing) {
    PlaceAsLaidOut();
    StandAsLaidOut(standing);
    update();
}

void FormWindow::StandAsLaidOut(const forms::Standing& standing) {
    if (standing.over == nullptr) {
        return;
    }
    // Only the program's own windows stand over its windows.
    const auto& owner = static_cast<const FormWindow&>(*standing.over);
    create();
    windowHandle()->setTransientParent(owner.windowHandle());
    // The engine's offset from where the compositor put the parent, which Wayland
    // never tells.
    move(owner.windowHandle()->position() +
         Pixels().LogicalRect({standing.offset.x, standing.offset.y, 0, 0}).topLeft());
}

void FormWindow::PlaceAsLaidOut() {
    const DevicePixels pixels = Pixels();
    const QSize size = pixels.LogicalSize(form_.Layout().clientSize);
    setFixedSize(size);
    // The same fixed size as before does nothing, though Qt may have changed the
    // window's size since: on a move to a screen of another scale.
    resize(size);
    move(Pixels().LogicalScreenPoint(form_.Position()));
    if (const std::optional<forms::PushButtonView> button = form_.PushButton(); button && button_) {
        button_->setGeometry(pixels.LogicalRect(button->rect));
        // The button draws itself in Qt's pixels, which the ratio scales back to
        // the engine's height; a point size keeps the fraction a pixel size would
        // round away.
        QFont font = ToQFont(button->font);
        font.setPointSizeF(button->font.pixelHeight / pixels.ratio * kPointsPerInch /
                           button_->logicalDpiY());
        button_->setFont(font);
    }
}

void FormWindow::FollowPixelRatio() {
    ReportPosition();
    form_.DpiChanged(Pixels().Dpi());
}

void FormWindow::PlaceFocus(forms::FocusHolder holder) {
    switch (holder) {
        case forms::FocusHolder::PushButton:
            button_->setFocus(Qt::ActiveWindowFocusReason);
            break;
        case forms::FocusHolder::Window:
            setFocus(Qt::ActiveWindowFocusReason);
            break;
        case forms::FocusHolder::Elsewhere:
            break;
    }
}

bool FormWindow::ReadersListen() const {
    return QAccessible::isActive();  // the bridge to readers is up
}

void FormWindow::NotifyReaders(const forms::ReaderEvent& event) {
    if (!QAccessible::isActive()) {
        return;  // an alert, which Qt's own show reports
    }
    auto* window = dynamic_cast<FormWindowAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (window == nullptr) {
        return;  // Qt answers for this widget without the program's factory
    }
    QAccessibleInterface* target =
        event.control ? window->ControlInterface(*event.control) : window;
    if (target == nullptr) {
        return;
    }
    for (const linux_desktop::AtSpiEvent news : linux_desktop::AtSpiEventsFor(event.kind)) {
        if (news == linux_desktop::AtSpiEvent::WindowActivated) {
            QAccessible::State active;
            active.active = true;
            QAccessibleStateChangeEvent activated(window, active);
            QAccessible::updateAccessibility(&activated);
        } else {
            QAccessibleEvent told(target, QtEventFor(news));
            QAccessible::updateAccessibility(&told);
        }
    }
}

void FormWindow::PostDefaultAction(std::optional<std::size_t> control) {
    // Delivered through event(), which keeps what the handler throws.
    QMetaObject::invokeMethod(
        this, [this, control] { form_.DefaultAction(control); }, Qt::QueuedConnection);
}

int FormWindow::MonitorDpi() const {
    return Pixels().Dpi();
}

// The screen whose ratio MonitorDpi reads: Qt's account of the window's screen.
forms::Rect FormWindow::MonitorArea() const {
    const QScreen* on = screen();
    return on != nullptr ? ScreenArea(*on) : forms::Rect{};
}

bool FormWindow::ScreenReaderRunning() const {
    return SessionSaysAScreenReaderRuns();
}

bool FormWindow::event(QEvent* event) {
    bool handled = true;
    failure_.Guard([&] {
        if (event->type() == QEvent::UngrabMouse) {
            form_.MouseCancel();
        }
        handled = QWidget::event(event);
        if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            || event->type() == QEvent::DevicePixelRatioChange
#endif
        ) {
            // Qt gives the window its size on the new screen only after this
            // event: lay out once it has, so that the form's size is the last word.
            QMetaObject::invokeMethod(this, &FormWindow::FollowPixelRatio, Qt::QueuedConnection);
        }
    });
    return handled;
}

void FormWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Undoes Qt's scaling: one unit is one of the screen's pixels, as the form
    // lays them out, and text and pictures are drawn at their size in them.
    const qreal ratio = Pixels().ratio;
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    PaintDrawList(painter, form_.Paint(), pictures_);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        form_.MouseDown(Pixels().DeviceClientPoint(event->position()));
    }
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        form_.MouseUp(Pixels().DeviceClientPoint(event->position()));
    }
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    form_.KeyDown(KeyOf(event->key()), event->isAutoRepeat());
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // Only the program decides what a close request does; the widget stays.
    event->ignore();
    form_.CloseRequested();
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        form_.ActivationChanged(isActiveWindow());
    }
    QWidget::changeEvent(event);
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Qt on Wayland never learns where its windows stand: the form's places hold.
    if (OnWayland()) {
        return;
    }
    // Qt 6.8 moves a window that reaches a screen of another scale to its
    // place in the new screen's units before it gives the window that screen's
    // ratio: read with the old ratio, the place would be one the window never had.
    // The ratio's change follows, and reports the place then.
    if (const QScreen* on = screen();
        on && !qFuzzyCompare(devicePixelRatioF(), on->devicePixelRatio())) {
        return;
    }
    ReportPosition();
}

void FormWindow::ReportPosition() {
    // Where the form put the window, its own place stays: at 150 % Qt can only
    // place it to within a pixel of it.
    const DevicePixels pixels = Pixels();
    if (pos() != pixels.LogicalScreenPoint(form_.Position())) {
        form_.Moved(pixels.DeviceScreenPoint(pos()));
    }
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (isActiveWindow()) {
        form_.ActivationChanged(true);  // shown into an active window: no change reported
    }
}

}  // namespace platform::qt
