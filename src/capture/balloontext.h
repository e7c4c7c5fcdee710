#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The lines of a balloon text: split at every line feed; a carriage return
// before it stays at the end of its line. Always at least one line.
QStringList SplitBalloonLines(const QString& text);

// The text box size estimated from byte counts (code page 932) at a point size:
// three quarters of a point per byte but at least 100 wide, P + 7 per line plus
// 10 but at least 30 high. The font is never consulted.
QSize MeasureBalloonText(const QStringList& lines, int pointSize);

// Distance between the tops of two drawn lines.
int BalloonLinePitch(int pointSize);

// The edit text keeps "\r\n" line breaks; the edit widget works with "\n".
QString EditTextFromWidget(const QString& widgetText);
QString WidgetTextFromEdit(const QString& editText);
