#pragma once

#include "data/cdata.h"

#include <QColor>
#include <QFont>

// Conversions between the guide's 0x00BBGGRR colours and Qt colours.
QColor ColorFromColorRef(COLORREF color);
COLORREF ColorRefFromColor(const QColor& color);

// What the guide keeps of a chosen font: the size in whole points (truncated,
// 10.5 points gives 10), the face name, the weight and the text colour. Italic,
// underline and strike-out are not kept. A font without a point size keeps the
// size the guide has.
void StoreFontChoice(CData& data, const QFont& font, const QColor& color);
