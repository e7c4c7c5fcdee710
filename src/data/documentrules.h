#pragma once

#include "data/cdata.h"

#include <QString>

// Enabling rule of "move page up" (32788): a page is selected and it is not the first.
bool CanMovePageUp(const CData& data);
// Enabling rule of "move page down" (32787): a page is selected and it is not the last.
bool CanMovePageDown(const CData& data);

// Whether the path's extension is "pictra", ignoring the case of ASCII letters only.
bool IsProjectExtension(const QString& path);
