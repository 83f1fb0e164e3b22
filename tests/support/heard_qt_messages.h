#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

// While one lives, what Qt says goes to Messages() instead of standard error.
class HeardQtMessages {
public:
    HeardQtMessages() : before_(qInstallMessageHandler(&Hear)) { heard_ = &messages_; }
    ~HeardQtMessages() {
        qInstallMessageHandler(before_);
        heard_ = nullptr;
    }
    HeardQtMessages(const HeardQtMessages&) = delete;
    HeardQtMessages& operator=(const HeardQtMessages&) = delete;

    const QStringList& Messages() const { return messages_; }

private:
    static void Hear(QtMsgType, const QMessageLogContext&, const QString& text) {
        heard_->append(text);
    }

    // Qt's handler is a plain function: it finds the list here.
    inline static QStringList* heard_ = nullptr;
    QStringList messages_;
    QtMessageHandler before_;
};

}  // namespace testsupport
