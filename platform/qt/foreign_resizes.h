#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

namespace platform::qt {

// Refuses sizes that another X client sends the windows. Any client may send any
// window a ConfigureNotify of its making (a synthetic one); one of 45000 x 30000
// makes Qt resize the window's backing store to match, gigabytes, before anything
// of the program hears of it. The windows are of fixed sizes, and a window manager
// sends such an event only to tell a window it moved, with its size unchanged; so
// a synthetic ConfigureNotify that gives one of the program's windows another size
// is dropped before Qt reads it. Installed for the application's life.
class ForeignResizes final : public QAbstractNativeEventFilter {
public:
    ForeignResizes();
    ~ForeignResizes() override;
    ForeignResizes(const ForeignResizes&) = delete;
    ForeignResizes& operator=(const ForeignResizes&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

}  // namespace platform::qt
