// What AT-SPI readers are told, whatever the Linux toolkit.
#include <gtest/gtest.h>

#include <vector>

#include "platform/linux_desktop/at_spi.h"

namespace {

using forms::ReaderEventKind;
using platform::linux_desktop::AtSpiEvent;
using platform::linux_desktop::AtSpiRole;

std::vector<AtSpiEvent> Sent(ReaderEventKind kind) {
    const auto events = platform::linux_desktop::AtSpiEventsFor(kind);
    return {events.begin(), events.end()};
}

// The toolkit reports a window it shows and its widgets' focus itself: sent again,
// Orca would say them twice. What readers whose bridge came late missed is sent as
// the toolkit would have sent it: the window's activation before its focus.
TEST(AtSpiEvents, AreWhatTheToolkitDoesNotSendItself) {
    EXPECT_EQ(Sent(ReaderEventKind::Alert), std::vector<AtSpiEvent>{});
    EXPECT_EQ(Sent(ReaderEventKind::Focus), std::vector<AtSpiEvent>{});
    EXPECT_EQ(Sent(ReaderEventKind::Shown), std::vector{AtSpiEvent::Showing});
    EXPECT_EQ(Sent(ReaderEventKind::Activated),
              (std::vector{AtSpiEvent::WindowActivated, AtSpiEvent::Focus}));
    EXPECT_EQ(Sent(ReaderEventKind::NameChanged), std::vector{AtSpiEvent::NameChanged});
    EXPECT_EQ(Sent(ReaderEventKind::DescriptionChanged),
              std::vector{AtSpiEvent::DescriptionChanged});
    EXPECT_EQ(Sent(ReaderEventKind::LocationChanged), std::vector{AtSpiEvent::BoundsChanged});
}

// Orca speaks a notification as it shows, and nothing of an alert.
TEST(AtSpiRoles, MakeTheAlertANotification) {
    using platform::linux_desktop::AtSpiRoleOf;
    EXPECT_EQ(AtSpiRoleOf(forms::AccessibleRole::Alert), AtSpiRole::Notification);
    EXPECT_EQ(AtSpiRoleOf(forms::AccessibleRole::Window), AtSpiRole::Frame);
    EXPECT_EQ(AtSpiRoleOf(forms::AccessibleRole::StaticText), AtSpiRole::Label);
    EXPECT_EQ(AtSpiRoleOf(forms::AccessibleRole::Graphic), AtSpiRole::Image);
    EXPECT_EQ(AtSpiRoleOf(forms::AccessibleRole::PushButton), AtSpiRole::PushButton);
}

}  // namespace
