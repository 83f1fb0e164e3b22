#pragma once

#include <cstdint>
#include <string_view>

namespace forms {

// The calls a form makes on its host, and the calls a host makes back into its
// form, as the contract in form_host.h names them.
enum class HostCall : std::uint8_t {
    Show,
    Hide,
    MoveTo,
    Relayout,
    PlaceFocus,
    Repaint,
    NotifyReaders,
    PostDefaultAction,
    Question,  // ReadersListen, ScreenReaderRunning, MonitorDpi, MonitorArea, ShowsOnlyOverAnother
};

enum class CallBack : std::uint8_t {
    Moved,
    DpiChanged,
    MouseDown,
    MouseUp,
    MouseCancel,
    ActivationChanged,
    FocusArrived,
    ReadersArrived,
    KeyDown,
    ButtonClicked,
    CloseRequested,
    DefaultAction,
    RequestDefaultAction,
};

// Whether a host may call its form back so from inside that call of the form's
// (form_host.h): Show the activation, the focus and a move; Hide the activation;
// MoveTo and Relayout a move and a DPI change; PlaceFocus the focus; a reader's
// request for a default action, which is only posted, from inside any call; and
// nothing else.
bool ContractAllows(HostCall inside, CallBack callBack);

std::string_view NameOf(HostCall call);
std::string_view NameOf(CallBack callBack);

}  // namespace forms
