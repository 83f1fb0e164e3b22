/*
 * Decides whether a host may call its form back while one of the form's own calls on it is still
 * running, and gives the text names of both kinds of call. The answer depends on the two arguments
 * alone, as nothing is stored here. The names come from tables indexed by enumerator value.
 */
#include "forms/host_contract.h"

namespace forms {

bool ContractAllows(HostCall inside, CallBack callBack) {
    if (callBack == CallBack::RequestDefaultAction) {
        return true;  // a reader asks whenever it likes; the action runs from the loop
    }
    // Each case lists what that call may set off before it returns; Show, for one, lets
    // FocusArrived through but not DpiChanged.
    switch (inside) {
        case HostCall::Show:
            return callBack == CallBack::ActivationChanged || callBack == CallBack::FocusArrived ||
                   callBack == CallBack::Moved;
        case HostCall::Hide:
            return callBack == CallBack::ActivationChanged;
        case HostCall::MoveTo:
        case HostCall::Relayout:
            return callBack == CallBack::Moved || callBack == CallBack::DpiChanged;
        case HostCall::PlaceFocus:
            return callBack == CallBack::FocusArrived;
        case HostCall::Repaint:
        case HostCall::NotifyReaders:
        case HostCall::PostDefaultAction:
        case HostCall::Question:
            return false;
    }
    return false;
}

std::string_view NameOf(HostCall call) {
    // Entries stand in HostCall's order: MoveTo has the value 2 and reads the third. A new
    // enumerator needs its entry at the same place. The views refer to string literals and so
    // outlive the call.
    constexpr std::string_view kNames[] = {
        "Show",       "Hide",    "MoveTo",        "Relayout",
        "PlaceFocus", "Repaint", "NotifyReaders", "PostDefaultAction",
        "a question"};
    return kNames[static_cast<int>(call)];
}

std::string_view NameOf(CallBack callBack) {
    constexpr std::string_view kNames[] = {"Moved",
                                           "DpiChanged",
                                           "MouseDown",
                                           "MouseUp",
                                           "MouseCancel",
                                           "ActivationChanged",
                                           "FocusArrived",
                                           "ReadersArrived",
                                           "KeyDown",
                                           "ButtonClicked",
                                           "CloseRequested",
                                           "DefaultAction",
                                           "RequestDefaultAction"};
    return kNames[static_cast<int>(callBack)];
}

}  // namespace forms
