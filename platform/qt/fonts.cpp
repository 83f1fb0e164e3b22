#include "platform/qt/fonts.h"

#include <QString>

#include "platform/linux_desktop/font_stand_ins.h"

namespace platform::qt {

void RegisterFontSubstitutes() {
    // Each joins the end of its family's list, so the table's order is Qt's.
    for (const linux_desktop::FontStandIn& entry : linux_desktop::kFontStandIns) {
        QFont::insertSubstitution(QString::fromLatin1(entry.family),
                                  QString::fromLatin1(entry.standIn));
    }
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
