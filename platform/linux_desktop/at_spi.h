#pragma once

#include <span>

#include "forms/reader_access.h"

// What AT-SPI readers (Orca among them) expect of a program, whatever the toolkit
// that talks AT-SPI for it. A Linux backend maps these to its toolkit's names.
namespace platform::linux_desktop {

// The AT-SPI roles readers know the engine's elements by.
enum class AtSpiRole { Frame, Notification, Label, Image, PushButton };

constexpr AtSpiRole AtSpiRoleOf(forms::AccessibleRole role) {
    switch (role) {
        case forms::AccessibleRole::Window:
            return AtSpiRole::Frame;
        case forms::AccessibleRole::Alert:
            // An alert that must be heard as it appears: AT-SPI readers speak a
            // newly shown notification, and say nothing of an alert.
            return AtSpiRole::Notification;
        case forms::AccessibleRole::StaticText:
            return AtSpiRole::Label;
        case forms::AccessibleRole::Graphic:
            return AtSpiRole::Image;
        case forms::AccessibleRole::PushButton:
            return AtSpiRole::PushButton;
    }
    return AtSpiRole::Label;
}

// The AT-SPI events a backend sends for the engine's news.
enum class AtSpiEvent {
    NameChanged,         // object:property-change:accessible-name
    DescriptionChanged,  // object:property-change:accessible-description
    BoundsChanged,       // object:bounds-changed
    Showing,             // object:state-changed:showing, as a window shows
    WindowActivated,     // the window's active state (window:activate)
    Focus,               // object:state-changed:focused, of the element
};

// What a backend sends for one of the engine's reader events, on a toolkit that
// itself reports each window it shows and its widgets' focus as it moves, as Qt's
// and GTK's bridges do: nothing for an alert (readers announce the notification
// as the toolkit reports it shown) or a focus move; for a window readers did not
// hear show or activate (their bridge came up late), what the toolkit would have
// reported then.
inline std::span<const AtSpiEvent> AtSpiEventsFor(forms::ReaderEventKind kind) {
    static constexpr AtSpiEvent kName[] = {AtSpiEvent::NameChanged};
    static constexpr AtSpiEvent kDescription[] = {AtSpiEvent::DescriptionChanged};
    static constexpr AtSpiEvent kBounds[] = {AtSpiEvent::BoundsChanged};
    static constexpr AtSpiEvent kShowing[] = {AtSpiEvent::Showing};
    static constexpr AtSpiEvent kActivated[] = {AtSpiEvent::WindowActivated, AtSpiEvent::Focus};
    switch (kind) {
        case forms::ReaderEventKind::NameChanged:
            return kName;
        case forms::ReaderEventKind::DescriptionChanged:
            return kDescription;
        case forms::ReaderEventKind::LocationChanged:
            return kBounds;
        case forms::ReaderEventKind::Shown:
            return kShowing;
        case forms::ReaderEventKind::Activated:
            return kActivated;
        case forms::ReaderEventKind::Alert:
        case forms::ReaderEventKind::Focus:
            return {};
    }
    return {};
}

}  // namespace platform::linux_desktop
