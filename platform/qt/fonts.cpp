#include "platform/qt/fonts.h"

#include <QString>
#include <QStringList>

namespace platform::qt {

void RegisterFontSubstitutes() {
    const auto substitute = [](const char* family, QStringList standIns) {
        QFont::insertSubstitutions(QString::fromLatin1(family), standIns);
    };
    substitute("Arial", {QStringLiteral("Liberation Sans")});  // the same metrics
    substitute("Comic Sans MS", {QStringLiteral("Comic Neue")});
    substitute("MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    substitute("Glyphenor", {QStringLiteral("Bebas Neue")});  // a film-poster display face
}

QFont ToQFont(const forms::Font& font) {
    QFont result(QString::fromStdString(font.family));
    result.setPixelSize(font.pixelHeight);
    // Both scales run from 100 to 900, 400 regular and 700 bold.
    result.setWeight(static_cast<QFont::Weight>(font.weight));
    result.setItalic(false);
    result.setUnderline(false);
    result.setStrikeOut(false);
    // Every text the windows show is plain ASCII, which each font has. Without merging,
    // Qt does not work out a list of fallback fonts (a fontconfig sort of every
    // installed font) for each family before the first text is measured.
    result.setStyleStrategy(QFont::NoFontMerging);
    return result;
}

}  // namespace platform::qt
