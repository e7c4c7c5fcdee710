#pragma once

#include <QString>

// Whether a window can be shown: Qt's platform plugin aborts the process when
// it finds no display, so the program asks first. On false, why says why.
bool DisplayAvailable(QString& why);
