#include "platform/qt/reader_access.h"

#include <QAccessible>
#include <QPushButton>

#include "platform/qt/form_window.h"

namespace platform::qt {
namespace {

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
    // FormWindow has no meta-object of its own, so Qt asks under QWidget's name.
    if (auto* window = dynamic_cast<FormWindow*>(object)) {
        return new FormWindowAccessible(*window);  // Qt's cache owns it
    }
    return nullptr;
}

QRect ToScreen(const QWidget& window, const forms::Rect& client) {
    return {window.mapToGlobal(QPoint(client.left, client.top)),
            QSize(client.width, client.height)};
}

}  // namespace

void InstallReaderAccess() {
    QAccessible::installFactory(&MakeInterface);
}

// The window ------------------------------------------------------------------

FormWindowAccessible::FormWindowAccessible(FormWindow& window)
    : QAccessibleWidget(&window, QAccessible::Window) {}

FormWindowAccessible::~FormWindowAccessible() {
    for (const QAccessible::Id id : children_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

FormWindow& FormWindowAccessible::Window() const {
    return static_cast<FormWindow&>(*widget());
}

forms::AccessibleWindow FormWindowAccessible::Model() const {
    return forms::DescribeForReaders(Window().Form());
}

QString FormWindowAccessible::text(QAccessible::Text type) const {
    const forms::AccessibleWindow model = Model();
    switch (type) {
        case QAccessible::Name:
            return ToQString(model.window.name);
        case QAccessible::Description:
            return ToQString(model.window.description);
        default:
            return QAccessibleWidget::text(type);
    }
}

void FormWindowAccessible::MakeChildren() const {
    if (made_) {
        return;
    }
    made_ = true;
    for (const forms::AccessibleElement& element : Model().children) {
        if (element.role == forms::AccessibleRole::PushButton) {
            children_.push_back(0);  // the native button's own interface
        } else {
            children_.push_back(QAccessible::registerAccessibleInterface(
                new PaintedControlAccessible(Window(), *element.control)));
        }
    }
}

int FormWindowAccessible::childCount() const {
    MakeChildren();
    return static_cast<int>(children_.size());
}

QAccessibleInterface* FormWindowAccessible::child(int index) const {
    MakeChildren();
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        return nullptr;
    }
    const QAccessible::Id id = children_[static_cast<std::size_t>(index)];
    if (id == 0) {
        return QAccessible::queryAccessibleInterface(Window().PushButton());
    }
    return QAccessible::accessibleInterface(id);
}

int FormWindowAccessible::indexOfChild(const QAccessibleInterface* wanted) const {
    for (int i = 0; i < childCount(); ++i) {
        if (child(i) == wanted) {
            return i;
        }
    }
    return -1;
}

QAccessibleInterface* FormWindowAccessible::childAt(int x, int y) const {
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* candidate = child(i);
        if (candidate && candidate->rect().contains(x, y)) {
            return candidate;
        }
    }
    return nullptr;
}

QStringList FormWindowAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (Model().window.hasDefaultAction && !names.contains(pressAction())) {
        names.prepend(pressAction());
    }
    return names;
}

void FormWindowAccessible::doAction(const QString& name) {
    if (name == pressAction() && Model().window.hasDefaultAction) {
        Window().RunDefaultAction(std::nullopt);
        return;
    }
    QAccessibleWidget::doAction(name);
}

// A painted control ---------------------------------------------------------

PaintedControlAccessible::PaintedControlAccessible(FormWindow& window, std::size_t control)
    : window_(&window), control_(control) {}

forms::AccessibleElement PaintedControlAccessible::Element() const {
    const forms::AccessibleWindow model = forms::DescribeForReaders(window_->Form());
    const forms::AccessibleElement* element = model.ChildFor(control_);
    return element ? *element : forms::AccessibleElement{};
}

bool PaintedControlAccessible::isValid() const {
    return !window_.isNull();
}

QWindow* PaintedControlAccessible::window() const {
    return window_ ? window_->windowHandle() : nullptr;
}

QAccessibleInterface* PaintedControlAccessible::parent() const {
    return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
}

QString PaintedControlAccessible::text(QAccessible::Text type) const {
    if (!window_) {
        return {};
    }
    switch (type) {
        case QAccessible::Name:
            return ToQString(Element().name);
        case QAccessible::Description:
            return ToQString(Element().description);
        default:
            return {};
    }
}

QRect PaintedControlAccessible::rect() const {
    return window_ ? ToScreen(*window_, Element().rect) : QRect();
}

QAccessible::Role PaintedControlAccessible::role() const {
    return window_ && Element().role == forms::AccessibleRole::Graphic ? QAccessible::Graphic
                                                                       : QAccessible::StaticText;
}

QAccessible::State PaintedControlAccessible::state() const {
    QAccessible::State state;
    state.invisible = !window_ || !window_->isVisible();
    state.readOnly = true;
    return state;
}

void* PaintedControlAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface && window_ && Element().hasDefaultAction) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList PaintedControlAccessible::actionNames() const {
    if (!window_ || !Element().hasDefaultAction) {
        return {};
    }
    return {pressAction()};
}

void PaintedControlAccessible::doAction(const QString& name) {
    if (window_ && name == pressAction() && Element().hasDefaultAction) {
        window_->RunDefaultAction(control_);
    }
}

}  // namespace platform::qt
