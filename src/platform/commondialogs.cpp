#include "platform/commondialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <limits>
#include <utility>

namespace {
ColorDialogHook g_colorHook;
FontDialogHook g_fontHook;

// Qt's font dialog finds the style of the font it opens on by a name it
// translates ("Bold" is "太字" in Japanese), while its list shows the font's
// own style names, so a bold font would open as regular. A font that names
// its style itself is found whatever the language: name the style of the
// family that is closest in weight, with the same slant.
QFont WithStyleName(QFont font) {
    if (!font.styleName().isEmpty())
        return font;
    const QString family = font.family();
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) != font.italic())
            continue;
        const int distance = std::abs(QFontDatabase::weight(family, style) - int(font.weight()));
        if (distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    if (!best.isEmpty())
        font.setStyleName(best);
    return font;
}

void ShowSwatch(QPushButton* button, const QColor& color) {
    QPixmap swatch(24, 12);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}
} // namespace

std::optional<QColor> PictraColorDialog(const QColor& initial, QWidget* parent) {
    if (g_colorHook)
        return g_colorHook(initial);
    // Qt's own dialog always shows the custom colours and the full picker.
    QColorDialog dialog(initial, parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<FontChoice> PictraFontDialog(const QFont& initial, const QColor& color,
                                           QWidget* parent) {
    if (g_fontHook)
        return g_fontHook(initial, color);
    QFontDialog dialog(WithStyleName(initial), parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // The text colour is chosen with the other effects of the font: in the
    // effects group of Qt's own dialog, else in a row of its own below.
    QColor chosen = color;
    auto* group = dialog.findChild<QGroupBox*>();
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if ((group && group->layout()) || grid) {
        auto* label = new QLabel(QCoreApplication::translate("FontDialog", "色(&C):"), &dialog);
        auto* button = new QPushButton(&dialog);
        button->setObjectName(QStringLiteral("fontColor"));
        label->setBuddy(button);
        ShowSwatch(button, chosen);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&chosen, &dialog, button] {
            if (const auto c = PictraColorDialog(chosen, &dialog)) {
                chosen = *c;
                ShowSwatch(button, chosen);
            }
        });
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(button);
        row->addStretch();
        if (auto* box = group ? qobject_cast<QBoxLayout*>(group->layout()) : nullptr)
            box->addLayout(row);
        else
            grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{dialog.selectedFont(), chosen};
}

ColorDialogHook SetColorDialogHook(ColorDialogHook hook) {
    return std::exchange(g_colorHook, std::move(hook));
}
FontDialogHook SetFontDialogHook(FontDialogHook hook) {
    return std::exchange(g_fontHook, std::move(hook));
}
