// What stands around Qt's start: the line that replaces Qt's abort when no
// display can be opened, and the messages held back until Qt has started.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/linux_start/start_guard.h"

namespace {

using platform::linux_start::NoDisplayReport;
using platform::linux_start::StartGuard;

struct ReportCase {
    const char* platform;
    const char* display;
    const char* report;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << "platform \"" << c.platform << "\", display \"" << c.display << "\"";
}

class NoDisplay : public testing::TestWithParam<ReportCase> {};

TEST_P(NoDisplay, NamesTheDisplayThatCouldNotBeOpened) {
    EXPECT_EQ(NoDisplayReport(GetParam().platform, GetParam().display), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, NoDisplay,
    testing::Values(ReportCase{"", ":93", "cannot open display \":93\""},
                    ReportCase{"", "", "cannot open a display: DISPLAY is not set"},
                    ReportCase{"xcb", "far.example:10.0",
                               "cannot open display \"far.example:10.0\""},
                    ReportCase{"xcb:nograb", ":1", "cannot open display \":1\""},
                    ReportCase{"wayland", ":1", "Qt cannot start its \"wayland\" platform"}));

QStringList* heard = nullptr;

void Hear(QtMsgType, const QMessageLogContext&, const QString& text) {
    heard->append(text);
}

TEST(StartGuard, HoldsQtsMessagesUntilQtHasStarted) {
    QStringList messages;
    heard = &messages;
    const QtMessageHandler before = qInstallMessageHandler(&Hear);
    std::optional<StartGuard> guard(std::in_place);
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
