/*
 * Answers accessibility queries about form windows from the engine's description of the form.
 * ReaderAccess installs MakeInterface as Qt's factory, which hands out a FormWindowAccessible for
 * a window and a PushButtonAccessible for its native button; the window's interface makes the ones
 * for painted controls as readers reach them. A question goes through Ask, which describes the
 * form anew, under the window's failure guard, and converts the answer to Qt's types. Controls are
 * remembered by their index in the design, while readers count children in reading order, so the
 * window's interface translates between the two.
 */
#include "platform/qt/reader_access.h"

#include <QAccessible>
#include <QPushButton>
#include <QTimer>

#include "platform/linux_desktop/at_spi.h"
#include "platform/qt/form_window.h"

namespace platform::qt {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The factory Qt calls for an object that has no interface yet. Null means the object is not ours,
// and Qt goes on to its other factories and its own interfaces.
QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
    // FormWindow has no meta-object of its own, so Qt asks under QWidget's name.
    if (auto* window = dynamic_cast<FormWindow*>(object)) {
        return new FormWindowAccessible(*window);  // Qt's cache owns it
    }
    // A form window's push button, known by its parent: Qt first asks while the
    // button is still being made, when it is only a QPushButton, and keeps the
    // answer it gets then for the button's life.
    auto* button = qobject_cast<QPushButton*>(object);
    // A button outside a form window leaves window null, and a form without a push button gives no
    // index; both end in the null below.
    auto* window = button ? dynamic_cast<FormWindow*>(button->parentWidget()) : nullptr;
    if (const std::optional<std::size_t> control =
            window ? window->Form().PushButtonIndex() : std::nullopt) {
        return new PushButtonAccessible(*window, *button, *control);
    }
    return nullptr;
}

// Readers get Qt's device-independent pixels, which the bridge scales as it
// scales the widgets.
QRect ToScreen(const FormWindow& window, const forms::Rect& client) {
    // Converted to Qt's units before it is moved to the screen, because mapToGlobal works in
    // device-independent pixels, not in the engine's.
    const QRect logical = window.Pixels().LogicalRect(client);
    return {window.mapToGlobal(logical.topLeft()), logical.size()};
}

// Qt's roles for AT-SPI's, as its bridge maps them back.
QAccessible::Role RoleOf(forms::AccessibleRole role) {
    switch (linux_desktop::AtSpiRoleOf(role)) {
        case linux_desktop::AtSpiRole::Frame:
            return QAccessible::Window;
        case linux_desktop::AtSpiRole::Notification:
            return QAccessible::Notification;
        case linux_desktop::AtSpiRole::Label:
            return QAccessible::StaticText;
        case linux_desktop::AtSpiRole::Image:
            return QAccessible::Graphic;
        case linux_desktop::AtSpiRole::PushButton:
            return QAccessible::PushButton;
    }
    return QAccessible::Window;
}

QAccessible::State StateOf(const forms::AccessibleStates& states) {
    // A new State has all its flags clear, so what the engine does not report stays unset.
    QAccessible::State state;
    state.invisible = states.invisible;
    state.focusable = states.focusable;
    state.focused = states.focused;
    state.readOnly = states.readOnly;
    return state;
}

// answer(model) on the window's model now, guarded; otherwise after a failure.
template <class Result, class Answer>
Result Ask(FormWindow& window, Result otherwise, Answer&& answer) {
    // Describing the form again for each question means that no answer rests on an earlier state
    // of it. If the description or the answer throws, the assignment never happens and result is
    // still the fallback.
    Result result = otherwise;
    window.Failure().Guard([&] { result = answer(forms::DescribeForReaders(window.Form())); });
    return result;
}

}  // namespace

ReaderAccess::ReaderAccess() {
    QAccessible::installFactory(&MakeInterface);
    // Qt keeps this object's address until the destructor takes it back, which is why the class
    // cannot be copied.
    QAccessible::installActivationObserver(this);
}

ReaderAccess::~ReaderAccess() {
    QAccessible::removeActivationObserver(this);
    QAccessible::removeFactory(&MakeInterface);
}

void ReaderAccess::Add(FormWindow& window) {
    // Windows destroyed since the last call have left null pointers behind; dropping them here
    // keeps the list from growing with each window opened and closed.
    std::erase_if(windows_, [](const QPointer<FormWindow>& gone) { return gone.isNull(); });
    windows_.emplace_back(&window);
}

void ReaderAccess::accessibilityActiveChanged(bool active) {
    if (!active) {
        return;
    }
    // The bridge turns active before it can send anything: the news goes once
    // it has settled.
    QTimer::singleShot(0, [windows = windows_] {
        // The timer's call holds its own copy of the list, so it does not need this object to be
        // still alive. A window destroyed in the meantime shows as null and is passed over.
        for (const QPointer<FormWindow>& window : windows) {
            if (window) {
                // Guarded window by window, so that an exception from one form does not break off
                // the loop before the others have heard.
                window->Failure().Guard([&window] { window->Form().ReadersArrived(); });
            }
        }
    });
}

// The window ------------------------------------------------------------------

FormWindowAccessible::FormWindowAccessible(FormWindow& window)
    : QAccessibleWidget(&window, QAccessible::Window) {}

FormWindowAccessible::~FormWindowAccessible() {
    // These interfaces were registered by hand and have no QObject whose end would remove them, so
    // they go with the window's interface. An id of 0 is a control that no reader reached, or the
    // push button, whose interface is not kept here.
    for (const QAccessible::Id id : controls_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

FormWindow& FormWindowAccessible::Window() const {
    // The constructor takes nothing but a FormWindow, so the cast needs no check. The widget must
    // still exist: this dereferences it.
    return static_cast<FormWindow&>(*widget());
}

QAccessible::Role FormWindowAccessible::role() const {
    return Ask(Window(), QAccessible::Window,
               [](const forms::AccessibleWindow& model) { return RoleOf(model.window.role); });
}

QString FormWindowAccessible::text(QAccessible::Text type) const {
    switch (type) {
        case QAccessible::Name:
            return Ask(Window(), QString(), [](const forms::AccessibleWindow& model) {
                return ToQString(model.window.name);
            });
        case QAccessible::Description:
            return Ask(Window(), QString(), [](const forms::AccessibleWindow& model) {
                return ToQString(model.window.description);
            });
        default:
            // The remaining kinds of text, such as the help text, are left to Qt's own answer for
            // the widget.
            return QAccessibleWidget::text(type);
    }
}

int FormWindowAccessible::childCount() const {
    return Ask(Window(), 0, [](const forms::AccessibleWindow& model) {
        return static_cast<int>(model.children.size());
    });
}

QAccessibleInterface* FormWindowAccessible::ControlInterface(std::size_t control) const {
    const forms::Form& form = Window().Form();
    // An empty index compares unequal to every number, so in a form without a push button each
    // control is treated as painted.
    if (control == form.PushButtonIndex()) {
        return QAccessible::queryAccessibleInterface(Window().PushButton());
    }
    if (control >= form.Design().controls.size()) {
        return nullptr;
    }
    // The first call makes one slot for each control, all 0; later calls leave filled slots alone.
    // In a design of 4 controls, the first request for control 2 registers an interface and stores
    // its id in slot 2, and the next one finds that id and returns the same object.
    controls_.resize(form.Design().controls.size());
    QAccessible::Id& id = controls_[control];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(
            new PaintedControlAccessible(Window(), control));  // Qt's registry owns it
    }
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* FormWindowAccessible::InterfaceFor(
    const forms::AccessibleWindow& model, const std::optional<forms::ReaderTarget>& target) const {
    // A target counts in reading order, ControlInterface in design order: if the model's child 0
    // is control 3, target 0 leads to ControlInterface(3).
    const forms::AccessibleElement* element =
        target && target->child ? model.Element(*target) : nullptr;
    return element && element->control ? ControlInterface(*element->control) : nullptr;
}

QAccessibleInterface* FormWindowAccessible::child(int index) const {
    return Ask(Window(), static_cast<QAccessibleInterface*>(nullptr),
               [&](const forms::AccessibleWindow& model) {
                   // Tested before the cast, which would turn -1 into a huge unsigned index.
                   return index < 0
                              ? nullptr
                              : InterfaceFor(model,
                                             forms::ReaderTarget{static_cast<std::size_t>(index)});
               });
}

int FormWindowAccessible::indexOfChild(const QAccessibleInterface* wanted) const {
    if (wanted == nullptr) {
        return -1;
    }
    std::optional<std::size_t> control;
    // Painted controls have no QObject and are known by their type; the push button is known by
    // its widget. Whatever is neither of the two is no child of this window.
    if (const auto* painted = dynamic_cast<const PaintedControlAccessible*>(wanted)) {
        control = painted->Control();
    } else if (wanted->object() != nullptr && wanted->object() == Window().PushButton()) {
        control = Window().Form().PushButtonIndex();
    }
    if (!control) {
        return -1;
    }
    return Ask(Window(), -1, [&](const forms::AccessibleWindow& model) {
        // A control of the design may be absent from the model at the moment, and then has no
        // index.
        const std::optional<std::size_t> index = model.IndexOf(*control);
        return index ? static_cast<int>(*index) : -1;
    });
}

QAccessibleInterface* FormWindowAccessible::childAt(int x, int y) const {
    return Ask(Window(), static_cast<QAccessibleInterface*>(nullptr),
               [&](const forms::AccessibleWindow& model) {
                   // From the screen to the window in Qt's units, as a QPointF so that fractions
                   // survive, and only then to the device pixels in which the engine looks for the
                   // child.
                   const QPointF client = Window().mapFromGlobal(QPointF(x, y));
                   return InterfaceFor(
                       model, forms::ReaderChildAt(Window().Form(), model,
                                                   Window().Pixels().DeviceClientPoint(client)));
               });
}

QAccessibleInterface* FormWindowAccessible::focusChild() const {
    return Ask(
        Window(), static_cast<QAccessibleInterface*>(nullptr),
        [&](const forms::AccessibleWindow& model) { return InterfaceFor(model, model.Focus()); });
}

QStringList FormWindowAccessible::actionNames() const {
    return Ask(Window(), QStringList(), [](const forms::AccessibleWindow& model) {
        return model.window.HasAction() ? QStringList{ToQString(model.window.action)}
                                        : QStringList();
    });
}

void FormWindowAccessible::doAction(const QString& name) {
    Ask(Window(), false, [&](const forms::AccessibleWindow& model) {
        // The order matters: the request is made only if the window has an action now and the
        // reader named that one. The nullopt stands for the window itself rather than a control.
        return model.window.HasAction() && name == ToQString(model.window.action) &&
               Window().Form().RequestDefaultAction(std::nullopt);
    });
}

// One control's answers ---------------------------------------------------

ControlAnswers::ControlAnswers(FormWindow& window, std::size_t control)
    : window_(&window), control_(control) {}

FormWindow* ControlAnswers::Window() const {
    return window_.data();
}

bool ControlAnswers::Valid() const {
    return !window_.isNull();
}

template <class Result, class Answer>
Result ControlAnswers::Ask(Result otherwise, Answer&& answer) const {
    // A reader may hold on to an interface after its window is destroyed; the weak pointer is then
    // null and the fallback is the answer.
    if (!window_) {
        return otherwise;
    }
    // Needs the qt:: because this member hides the function of the same name. The element is
    // looked up by design index, so the answer stays with the control when the reading order
    // changes.
    return qt::Ask(*window_, otherwise, [&](const forms::AccessibleWindow& model) {
        const forms::AccessibleElement* element = model.ChildFor(control_);
        return element ? answer(*element) : otherwise;
    });
}

QString ControlAnswers::Text(QAccessible::Text type) const {
    switch (type) {
        case QAccessible::Name:
            return Ask(QString(), [](const forms::AccessibleElement& element) {
                return ToQString(element.name);
            });
        case QAccessible::Description:
            return Ask(QString(), [](const forms::AccessibleElement& element) {
                return ToQString(element.description);
            });
        default:
            return {};
    }
}

QRect ControlAnswers::Rect() const {
    return Ask(QRect(), [&](const forms::AccessibleElement& element) {
        return ToScreen(*window_, element.rect);
    });
}

QAccessible::Role ControlAnswers::Role() const {
    return Ask(QAccessible::StaticText,
               [](const forms::AccessibleElement& element) { return RoleOf(element.role); });
}

QAccessible::State ControlAnswers::State() const {
    // Without a window or an element the control counts as invisible, so a reader does not take it
    // for something on the screen.
    QAccessible::State gone;
    gone.invisible = true;
    return Ask(gone,
               [](const forms::AccessibleElement& element) { return StateOf(element.states); });
}

bool ControlAnswers::Acts() const {
    return Ask(false, [](const forms::AccessibleElement& element) { return element.HasAction(); });
}

QStringList ControlAnswers::ActionNames() const {
    return Ask(QStringList(), [](const forms::AccessibleElement& element) {
        return element.HasAction() ? QStringList{ToQString(element.action)} : QStringList();
    });
}

void ControlAnswers::DoAction(const QString& name) const {
    Ask(false, [&](const forms::AccessibleElement& element) {
        // Checked against the element as it is now, so a name the reader fetched earlier does
        // nothing once the action is gone or renamed.
        return element.HasAction() && name == ToQString(element.action) &&
               window_->Form().RequestDefaultAction(element.control);
    });
}

// A painted control ---------------------------------------------------------

PaintedControlAccessible::PaintedControlAccessible(FormWindow& window, std::size_t control)
    : answers_(window, control) {}

QWindow* PaintedControlAccessible::window() const {
    return answers_.Window() ? answers_.Window()->windowHandle() : nullptr;
}

QAccessibleInterface* PaintedControlAccessible::parent() const {
    return answers_.Window() ? QAccessible::queryAccessibleInterface(answers_.Window()) : nullptr;
}

void* PaintedControlAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Qt finds out here whether the control can be acted on, so the answer follows the form: a
    // control without an action now offers no action interface.
    if (type != QAccessible::ActionInterface || !answers_.Acts()) {
        return nullptr;
    }
    // The cast has to come before the conversion to void*: the action interface is the second
    // base, and its address differs from that of the object.
    return static_cast<QAccessibleActionInterface*>(this);
}

// The push button -------------------------------------------------------------

PushButtonAccessible::PushButtonAccessible(FormWindow& window, QWidget& button, std::size_t control)
    : QAccessibleWidget(&button, QAccessible::PushButton), answers_(window, control) {}

}  // namespace platform::qt
