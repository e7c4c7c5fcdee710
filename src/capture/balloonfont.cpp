#include "capture/balloonfont.h"

#include "platform/codepage.h"

#include <QStringList>

#include <algorithm>

namespace {
constexpr qsizetype kMaxFaceBytes = 31;

// Japanese faces to draw with when the named one is not installed, the fixed
// pitch ones first as the default face is fixed pitch.
const QStringList& fallbackFaces() {
    static const QStringList faces = {
        QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("IPAGothic"),
        QStringLiteral("VL Gothic"),
        QStringLiteral("TakaoGothic"),
        QStringLiteral("Droid Sans Fallback"),
    };
    return faces;
}
} // namespace

QString FitFaceName(const QString& faceName) {
    if (Cp932Length(faceName) <= kMaxFaceBytes)
        return faceName;
    QString fitted;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < faceName.size();) {
        // Keep surrogate pairs together.
        const qsizetype n = (faceName.at(i).isHighSurrogate() && i + 1 < faceName.size()) ? 2 : 1;
        const QString ch = faceName.mid(i, n);
        const qsizetype len = Cp932Length(ch);
        if (bytes + len > kMaxFaceBytes)
            break;
        fitted += ch;
        bytes += len;
        i += n;
    }
    return fitted;
}

QFont MakeBalloonFont(const QFont& windowFont, const QString& faceName, int pointSize, int weight) {
    QFont font = windowFont;
    QStringList families{FitFaceName(faceName)};
    families += fallbackFaces();
    font.setFamilies(families);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    // Weight 0 asks for no particular weight.
    font.setWeight(weight <= 0 ? QFont::Normal : QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QFont BalloonWindowFont() {
    return QFont(QStringLiteral("MS Shell Dlg"), 8, QFont::Normal);
}
