// What stands around Qt's start: the messages held back until Qt has started.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/linux_start/start_guard.h"

namespace {

using platform::linux_start::StartGuard;

QStringList* heard = nullptr;

void Hear(QtMsgType, const QMessageLogContext&, const QString& text) {
    heard->append(text);
}

TEST(StartGuard, HoldsQtsMessagesUntilQtHasStarted) {
    QStringList messages;
    heard = &messages;
    const QtMessageHandler before = qInstallMessageHandler(&Hear);
    std::optional<StartGuard> guard(std::in_place, "countdown");
    qWarning("first");
    qInfo("second");
    EXPECT_TRUE(messages.isEmpty());
    guard.reset();
    EXPECT_EQ(messages, (QStringList{"first", "second"}));
    qWarning("after");
    EXPECT_EQ(messages.size(), 3);
    qInstallMessageHandler(before);
    heard = nullptr;
}

}  // namespace
