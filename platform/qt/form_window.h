#pragma once

#include <QPushButton>
#include <QWidget>
#include <cstddef>
#include <optional>

#include "forms/form.h"
#include "forms/form_host.h"
#include "platform/callback_failure.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/picture_cache.h"

namespace platform::qt {

// The top-level widget of one form: frameless, of the form's client size, painted
// from its draw list, reporting mouse, keys, its button and close requests to it.
// The form lays out and paints in the screen's own pixels; the widget converts.
// Whatever the form throws while handling an event stays in failure.
class FormWindow final : public QWidget, public forms::FormHost {
public:
    FormWindow(forms::Form& form, PictureCache& pictures, const QIcon* icon,
               CallbackFailure& failure);

    void Show(bool activate, const forms::Standing& standing) override;
    void Hide() override;
    void MoveTo(forms::Point screen) override;
    void Repaint() override;
    void Relayout(const forms::Standing& standing) override;
    void PlaceFocus(forms::FocusHolder holder) override;
    bool ReadersListen() const override;
    void NotifyReaders(const forms::ReaderEvent& event) override;
    void PostDefaultAction(std::optional<std::size_t> control) override;
    bool ScreenReaderRunning() const override;
    int MonitorDpi() const override;
    forms::Rect MonitorArea() const override;
    bool ShowsOnlyOverAnother() const override;

    forms::Form& Form() const { return form_; }
    // Where what the form throws is kept, also from a reader's call.
    CallbackFailure& Failure() const { return failure_; }
    // The native push button, if the form has one.
    QPushButton* PushButton() const { return button_; }
    // How the engine's pixels, the screen's own, stand to Qt's on the window's
    // screen now.
    DevicePixels Pixels() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void AddPushButton();
    void PlaceAsLaidOut();
    // A popup becomes the child of the window the engine says it stands over, at
    // the engine's offset from it.
    void StandAsLaidOut(const forms::Standing& standing);
    // Tells the form where the window stands, if not where the form put it.
    void ReportPosition();
    // The window's screen, or its scale, changed: the form lays itself out at
    // the DPI it has now.
    void FollowPixelRatio();

    forms::Form& form_;
    PictureCache& pictures_;
    CallbackFailure& failure_;
    QPushButton* button_ = nullptr;  // a child: the widget owns and deletes it
};

}  // namespace platform::qt
