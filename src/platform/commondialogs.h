#pragma once

#include <QColor>
#include <QFont>

#include <functional>
#include <optional>

class QWidget;

// The program's colour and font dialogs. Each returns the choice, or nothing
// when the user cancelled. Tests may replace a dialog by a hook that sees the
// initial values and answers, so no modal dialog blocks them.

// Qt's colour dialog with its custom-colour part shown.
std::optional<QColor> PictraColorDialog(const QColor& initial, QWidget* parent = nullptr);

// Qt's font dialog with a colour button for the text colour.
struct FontChoice {
    QFont font;
    QColor color;
};
std::optional<FontChoice> PictraFontDialog(const QFont& initial, const QColor& color,
                                           QWidget* parent = nullptr);

using ColorDialogHook = std::function<std::optional<QColor>(const QColor& initial)>;
using FontDialogHook =
    std::function<std::optional<FontChoice>(const QFont& initial, const QColor& color)>;
// Install a hook (an empty one restores the real dialog); return the previous one.
ColorDialogHook SetColorDialogHook(ColorDialogHook hook);
FontDialogHook SetFontDialogHook(FontDialogHook hook);
