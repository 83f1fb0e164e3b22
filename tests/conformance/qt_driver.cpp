// The suite on the Qt backend, on Qt's offscreen platform: events are sent to the
// widgets as Qt delivers a user's input.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <string>

#include "forms/units.h"
#include "platform/linux_start/session_bus.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "tests/conformance/driver.h"
#include "tests/conformance/failing_allocation.h"

namespace conformance {
namespace {

int QtKey(forms::Key key) {
    switch (key) {
        case forms::Key::Enter:
            return Qt::Key_Return;
        case forms::Key::KeypadEnter:
            return Qt::Key_Enter;
        case forms::Key::Space:
            return Qt::Key_Space;
        case forms::Key::Escape:
            return Qt::Key_Escape;
        case forms::Key::Other:
            return Qt::Key_A;
    }
    return Qt::Key_A;
}

// Made before the driver, which wraps it.
struct QtBackendHolder {
    explicit QtBackendHolder(QApplication& application) : qt_(application, "countdown") {}
    platform::qt::QtBackend qt_;
};

std::string RoleName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Window:
            return "window";
        case QAccessible::Notification:  // the alert AT-SPI readers speak as it appears
            return "alert";
        case QAccessible::StaticText:
            return "static text";
        case QAccessible::Graphic:
            return "graphic";
        case QAccessible::Button:
            return "push button";
        default:
            return "role " + std::to_string(role);
    }
}

forms::AccessibleStates StatesOf(const QAccessible::State& state) {
    return {.invisible = static_cast<bool>(state.invisible),
            .focusable = static_cast<bool>(state.focusable),
            .focused = static_cast<bool>(state.focused),
            .readOnly = static_cast<bool>(state.readOnly)};
}

std::string Actions(QAccessibleInterface& element) {
    QAccessibleActionInterface* actions = element.actionInterface();
    return actions ? actions->actionNames().join(u',').toStdString() : std::string();
}

// What the listening reader has heard so far.
std::vector<Heard>* heard = nullptr;

void Hear(QAccessibleEvent* event) {
    QAccessibleInterface* element = event->accessibleInterface();
    if (heard == nullptr || element == nullptr) {
        return;
    }
    switch (event->type()) {
        case QAccessible::ObjectShow:
            // What AT-SPI readers announce as it appears: a notification shown.
            if (element->role() == QAccessible::Notification) {
                heard->push_back({"alert", element->text(QAccessible::Name).toStdString()});
            }
            break;
        case QAccessible::Focus:
            heard->push_back({"focus", element->text(QAccessible::Name).toStdString()});
            break;
        case QAccessible::NameChanged:
            heard->push_back({"name", element->text(QAccessible::Name).toStdString()});
            break;
        case QAccessible::DescriptionChanged:
            heard->push_back(
                {"description", element->text(QAccessible::Description).toStdString()});
            break;
        default:
            break;
    }
}

class QtDriver : private QtBackendHolder, public Driver {
public:
    explicit QtDriver(QApplication& application) : QtBackendHolder(application), Driver(qt_) {}

    void Press(forms::Form& form, forms::Point client) override {
        SendMouse(form, QEvent::MouseButtonPress, client, Qt::LeftButton);
    }
    void Release(forms::Form& form, forms::Point client) override {
        SendMouse(form, QEvent::MouseButtonRelease, client, Qt::NoButton);
    }
    void LoseMouse(forms::Form& form) override {
        QEvent ungrab(QEvent::UngrabMouse);
        QApplication::sendEvent(&Window(form), &ungrab);
    }

    void Key(forms::Form& form, forms::Key key, int repeats, bool keypad) override {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr || target->window() != &Window(form)) {
            target = &Window(form);
        }
        const int code =
            keypad && key == forms::Key::Enter ? QtKey(forms::Key::KeypadEnter) : QtKey(key);
        const QString text = key == forms::Key::Space ? QStringLiteral(" ") : QString();
        const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        for (int i = 0; i <= repeats; ++i) {
            QKeyEvent press(QEvent::KeyPress, code, modifiers, text, i > 0);
            QApplication::sendEvent(target, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }

    void ClickButton(forms::Form& form) override { Window(form).PushButton()->click(); }

    void RequestClose(forms::Form& form) override {
        Window(form).close();
        QApplication::processEvents();
    }

    void Run() override {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        watchdog.start(5000);
        qt_.Run();
    }

    bool IsVisible(forms::Form& form) override { return Window(form).isVisible(); }
    bool CanShowWithoutActivating() const override {
        return QGuiApplication::platformName() != QLatin1String("offscreen");
    }
    bool IsActive(forms::Form& form) override {
        // On X11 the focus arrives as an event after the server has moved it: a
        // window counts as inactive only once it has had a while to become active.
        QElapsedTimer waited;
        waited.start();
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 25);
            if (Window(form).isActiveWindow()) {
                return true;
            }
        } while (waited.elapsed() < 1000);
        return false;
    }

    Image Render(forms::Form& form) override {
        platform::qt::FormWindow& window = Window(form);
        const platform::qt::DevicePixels pixels = window.Pixels();
        const forms::Rect device = pixels.DeviceRect(window.rect());
        QImage image(device.width, device.height, QImage::Format_RGB32);
        image.setDevicePixelRatio(pixels.ratio);  // as the window's backing store
        // The window's own painting only: the native button paints itself.
        window.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        Image result{image.width(), image.height(), {}};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                result.pixels.push_back({static_cast<std::uint8_t>(qRed(pixel)),
                                         static_cast<std::uint8_t>(qGreen(pixel)),
                                         static_cast<std::uint8_t>(qBlue(pixel))});
            }
        }
        return result;
    }

    forms::Rect PushButtonRect(forms::Form& form) override {
        return Window(form).Pixels().DeviceRect(Window(form).PushButton()->geometry());
    }

    // As the window's screen changes its scale: the window stays where it stands
    // in the screen's pixels, and Qt tells it its new ratio. Offscreen, the suite
    // has a screen at each scale it tries, all at one place: the window moves to
    // the one of that scale.
    bool ChangeDpi(forms::Form& form, int dpi) override {
        platform::qt::FormWindow& window = Window(form);
        const forms::Point standing = window.Pixels().DeviceScreenPoint(window.pos());
        for (QScreen* screen : QGuiApplication::screens()) {
            if (forms::DpiForPixelRatio(screen->devicePixelRatio()) == dpi) {
                window.setScreen(screen);
                window.move(window.Pixels().LogicalScreenPoint(standing));
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }

    // As the system moves a window: Qt reports the move to the window.
    void Move(forms::Form& form, forms::Point screen) override {
        platform::qt::FormWindow& window = Window(form);
        window.move(window.Pixels().LogicalScreenPoint(screen));
        QApplication::processEvents();
    }

    forms::Point Minimise(forms::Form& form) override {
        Window(form).showMinimized();
        QApplication::processEvents();
        return form.Position();
    }

    void Restore(forms::Form& form) override {
        Window(form).showNormal();
        QApplication::processEvents();
    }

    std::vector<ReaderView> Read(forms::Form& form) override {
        platform::qt::FormWindow& window = Window(form);
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        const auto view = [&](QAccessibleInterface& element) {
            return ReaderView{RoleName(element.role()),
                              element.text(QAccessible::Name).toStdString(),
                              element.text(QAccessible::Description).toStdString(),
                              window.Pixels().DeviceRect(element.rect().translated(-origin)),
                              Actions(element),
                              StatesOf(element.state())};
        };
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
        std::vector<ReaderView> views{view(*top)};
        for (int i = 0; i < top->childCount(); ++i) {
            views.push_back(view(*top->child(i)));
        }
        return views;
    }

    void DoReaderAction(forms::Form& form, int child) override {
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&Window(form));
        QAccessibleInterface* element = top->child(child);
        // As a reader does: the first action the element offers.
        element->actionInterface()->doAction(element->actionInterface()->actionNames().first());
        // A native button's press action animates the click: it lands 100 ms later.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 250) {
            QApplication::processEvents(QEventLoop::AllEvents, 25);
        }
    }

    std::optional<forms::ReaderTarget> ReaderChildAt(forms::Form& form,
                                                     forms::Point client) override {
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&Window(form));
        const QPoint screen = Window(form).mapToGlobal(
            Window(form).Pixels().LogicalRect({client.x, client.y, 0, 0}).topLeft());
        // Qt's answer has no child both on the bare window and outside it.
        return TargetOf(*top, top->childAt(screen.x(), screen.y()), top->rect().contains(screen));
    }

    std::optional<forms::ReaderTarget> ReaderFocus(forms::Form& form) override {
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&Window(form));
        return TargetOf(*top, top->focusChild(), top->state().focused);
    }

    bool CanListen() const override { return QAccessible::isActive(); }
    std::vector<Heard> Listen(const std::function<void()>& act) override {
        std::vector<Heard> result;
        heard = &result;
        // The handler stands in for the bridge to AT-SPI.
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&Hear);
        act();
        QApplication::processEvents();
        QAccessible::installUpdateHandler(previous);
        heard = nullptr;
        return result;
    }

    bool ReaderCallFails(forms::Form& form) override {
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&Window(form));
        QString name;
        {
            NextAllocationFails failing;
            name = top->text(QAccessible::Name);
        }
        return name.isEmpty();
    }

private:
    static std::optional<forms::ReaderTarget> TargetOf(QAccessibleInterface& top,
                                                       QAccessibleInterface* child,
                                                       bool onTheWindow) {
        if (child != nullptr) {
            return forms::ReaderTarget{static_cast<std::size_t>(top.indexOfChild(child))};
        }
        if (onTheWindow) {
            return forms::kReaderWindow;
        }
        return std::nullopt;
    }

    platform::qt::FormWindow& Window(forms::Form& form) {
        return dynamic_cast<platform::qt::FormWindow&>(HostOf(form));
    }

    void SendMouse(forms::Form& form, QEvent::Type type, forms::Point client,
                   Qt::MouseButtons buttons) {
        platform::qt::FormWindow& window = Window(form);
        const QPointF local = QPointF(client.x, client.y) / window.Pixels().ratio;
        QMouseEvent event(type, local, window.mapToGlobal(local), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
};

QtDriver* driver = nullptr;

}  // namespace

Driver& TheDriver() {
    return *driver;
}

}  // namespace conformance

int main(int argc, char** argv) {
    // Offscreen unless told otherwise, with a screen at each scale a window may
    // move to (the first, by name, the primary); the suite also runs on X11.
    // Qt 6.8's widgets take the device pixel ratio of their window, and an
    // offscreen window has one only from its screen's logical DPI, as on X11: a
    // screen's own ratio ("dpr") reaches no window there. Qt 6.4's widgets take
    // their screen's ratio, which follows a window's move at once; its logical DPI
    // would leave the window at its old size in the screen's pixels, where X11
    // tells Qt the size it has on the new screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" COUNTDOWN_OFFSCREEN_SCREENS);
#else
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" COUNTDOWN_OFFSCREEN_SCREENS_BY_RATIO);
#endif
    }
    // As the program does: on X11 without a session bus, Qt would have one launched.
    platform::linux_start::UseSessionBusIfThereIsOne();
    QApplication application(argc, argv);
    conformance::QtDriver driver(application);
    conformance::driver = &driver;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
