#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "forms/reader_access.h"

namespace platform::qt {

class FormWindow;

// Lets Qt's accessibility (and through it AT-SPI) read each form's window from the
// engine's model: while it lives, it answers for every FormWindow and leaves every
// other widget to Qt. Nothing is built until a reader asks. Every answer is the
// engine's, converted; what the engine throws is kept in the window's failure, as
// in its event handlers, and the reader gets an empty answer.
class ReaderAccess final : private QAccessible::ActivationObserver {
public:
    ReaderAccess();
    ~ReaderAccess() override;
    ReaderAccess(const ReaderAccess&) = delete;
    ReaderAccess& operator=(const ReaderAccess&) = delete;

private:
    // Qt's bridge to AT-SPI comes up a moment after the program's first windows:
    // what showed before it is reported showing once it is up, so that readers
    // announce an alert that was already there.
    void accessibilityActiveChanged(bool active) override;
};

// A form's window as a reader finds it: its name and the sentence of what it
// shows, with its painted controls (and the native push button) as children in
// reading order.
class FormWindowAccessible : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(FormWindow& window);
    ~FormWindowAccessible() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    // Besides what Qt offers for any window, the window's own click.
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

    // The interface that answers for a target of the engine's answers; null for
    // the window itself.
    QAccessibleInterface* InterfaceFor(const std::optional<forms::ReaderTarget>& target) const;

private:
    FormWindow& Window() const;
    void MakeChildren(const forms::AccessibleWindow& model) const;

    // One interface per child of the model, made when a reader first asks; null
    // where the native push button stands, which answers for itself.
    mutable std::vector<QAccessible::Id> children_;
    mutable bool made_ = false;
};

// One painted control: static text or a graphic, with the click as its action when
// a handler is bound.
class PaintedControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedControlAccessible(FormWindow& window, std::size_t control);

    std::size_t Control() const { return control_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // answer(element) on the engine's element for the control now, guarded;
    // otherwise what an element that is gone answers.
    template <class Result, class Answer>
    Result Ask(Result otherwise, Answer&& answer) const;

    QPointer<FormWindow> window_;
    std::size_t control_;
};

}  // namespace platform::qt
