// What stands around Qt's start: the messages held back until Qt has started.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/linux_start/start_guard.h"
#include "tests/support/heard_qt_messages.h"

namespace {

using platform::linux_start::StartGuard;

TEST(StartGuard, HoldsQtsMessagesUntilQtHasStarted) {
    const testsupport::HeardQtMessages heard;
    std::optional<StartGuard> guard(std::in_place, "countdown");
    qWarning("first");
    qInfo("second");
    EXPECT_TRUE(heard.Messages().isEmpty());
    guard.reset();
    EXPECT_EQ(heard.Messages(), (QStringList{"first", "second"}));
    qWarning("after");
    EXPECT_EQ(heard.Messages().size(), 3);
}

}  // namespace
