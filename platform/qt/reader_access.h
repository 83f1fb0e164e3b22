#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <vector>

#include "forms/reader_access.h"

namespace platform::qt {

class FormWindow;

// Lets Qt's accessibility (and through it AT-SPI) read each form's window from the
// engine's model: installed once, it answers for every FormWindow and leaves every
// other widget to Qt. Nothing is built until a reader asks.
void InstallReaderAccess();

// A form's window as a reader finds it: its caption and the sentence of what it
// shows, with its painted controls (and the native push button) as children in
// reading order.
class FormWindowAccessible : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(FormWindow& window);
    ~FormWindowAccessible() override;

    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // Besides what Qt offers for any window, the window's own click.
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

    // The reader's view of the window now.
    forms::AccessibleWindow Model() const;
    FormWindow& Window() const;

private:
    void MakeChildren() const;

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
    forms::AccessibleElement Element() const;

    QPointer<FormWindow> window_;
    std::size_t control_;
};

}  // namespace platform::qt
