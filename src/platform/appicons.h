#pragma once

#include <QImage>

// The program's pictures, drawn here rather than shipped, so every size comes
// from one drawing: the application icon, the project file icon and the five
// 16 x 16 toolbar images (export, move up, move down, capture, window).
QImage AppIcon(int size);
QImage DocumentIcon(int size);

enum class ToolbarImage { Export, MoveUp, MoveDown, Capture, Window };
QImage ToolbarIcon(ToolbarImage which);
