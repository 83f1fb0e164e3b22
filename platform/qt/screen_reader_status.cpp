#include "platform/qt/screen_reader_status.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace platform::qt {
namespace {

// A launcher that takes longer than this is taken as no answer.
constexpr int kAnswerWithinMs = 500;

bool StatusSays(QDBusConnection& bus, const QString& property) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << property;
    get.setAutoStartService(false);
    const QDBusMessage reply = bus.call(get, QDBus::Block, kAnswerWithinMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

}  // namespace

bool SessionSaysAScreenReaderRuns() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    // Orca switches IsEnabled on; a desktop's own screen-reader switch sets
    // ScreenReaderEnabled.
    return StatusSays(bus, QStringLiteral("ScreenReaderEnabled")) ||
           StatusSays(bus, QStringLiteral("IsEnabled"));
}

}  // namespace platform::qt
