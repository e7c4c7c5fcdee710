#pragma once

#include <QFont>
#include <QString>

// A face name as the font description holds it: at most 31 bytes of code
// page 932, cut before the first character that would not fit whole.
QString FitFaceName(const QString& faceName);

// The balloon font: the window's own font with the given face, size in points
// and weight (100 to 900, 400 normal). The face keeps the stored name; when no
// installed font has it, drawing falls back to an installed Japanese font.
QFont MakeBalloonFont(const QFont& windowFont, const QString& faceName, int pointSize, int weight);

// The balloon window's own font, which the balloon font is made from.
QFont BalloonWindowFont();
