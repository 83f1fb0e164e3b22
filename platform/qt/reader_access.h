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

    // A window whose form hears when readers arrive.
    void Add(FormWindow& window);

private:
    // Qt's bridge to AT-SPI comes up a moment after the program's first windows:
    // once it is up, each form hears that readers arrived, and tells them what
    // they would have heard.
    void accessibilityActiveChanged(bool active) override;

    std::vector<QPointer<FormWindow>> windows_;
};

// A form's window as a reader finds it: its name and the sentence of what it
// shows, with its painted controls and its native push button as children in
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
    // The window's own click, where it has one; nothing of Qt's own.
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

    // The interface that answers for a control of the design, whatever its place
    // in reading order now.
    QAccessibleInterface* ControlInterface(std::size_t control) const;

private:
    FormWindow& Window() const;
    // The interface for a target of the engine's answers, in the model they came
    // from; null for the window itself and for a child that does not exist.
    QAccessibleInterface* InterfaceFor(const forms::AccessibleWindow& model,
                                       const std::optional<forms::ReaderTarget>& target) const;

    // One interface per painted control, by its place in the design, made when a
    // reader first meets it (0 until then); the native push button's interface Qt
    // keeps with the widget.
    mutable std::vector<QAccessible::Id> controls_;
};

// What the engine answers of one control of a form's window, converted to Qt's
// terms; what the engine throws is kept in the window's failure, and the answer is
// then what a control that is gone answers.
class ControlAnswers {
public:
    ControlAnswers(FormWindow& window, std::size_t control);

    std::size_t Control() const { return control_; }
    FormWindow* Window() const;
    bool Valid() const;
    QString Text(QAccessible::Text type) const;
    QRect Rect() const;
    QAccessible::Role Role() const;
    QAccessible::State State() const;
    bool Acts() const;
    QStringList ActionNames() const;
    void DoAction(const QString& name) const;

private:
    // answer(element) on the engine's element for the control now, guarded;
    // otherwise what an element that is gone answers.
    template <class Result, class Answer>
    Result Ask(Result otherwise, Answer&& answer) const;

    QPointer<FormWindow> window_;
    std::size_t control_;
};

// One painted control: static text or a graphic, with the click as its action when
// a handler is bound.
class PaintedControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedControlAccessible(FormWindow& window, std::size_t control);

    std::size_t Control() const { return answers_.Control(); }

    bool isValid() const override { return answers_.Valid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text type) const override { return answers_.Text(type); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return answers_.Rect(); }
    QAccessible::Role role() const override { return answers_.Role(); }
    QAccessible::State state() const override { return answers_.State(); }
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override { return answers_.ActionNames(); }
    void doAction(const QString& name) override { answers_.DoAction(name); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ControlAnswers answers_;
};

// The native push button: Qt's widget, so that Qt reports its focus as it moves,
// with the engine's answers, not Qt's button's.
class PushButtonAccessible : public QAccessibleWidget {
public:
    PushButtonAccessible(FormWindow& window, QWidget& button, std::size_t control);

    QString text(QAccessible::Text type) const override { return answers_.Text(type); }
    QRect rect() const override { return answers_.Rect(); }
    QAccessible::Role role() const override { return answers_.Role(); }
    QAccessible::State state() const override { return answers_.State(); }
    QStringList actionNames() const override { return answers_.ActionNames(); }
    void doAction(const QString& name) override { answers_.DoAction(name); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ControlAnswers answers_;
};

}  // namespace platform::qt
