#pragma once

#include <QKeyCombination>
#include <QString>

class QSettings;

// How captures are started outside the toolbar: the key combination that
// captures whichever program has the focus (none: an empty combination) and
// the seconds counted down before each copy.
struct CaptureSettings {
    QKeyCombination shortcut;
    int delaySeconds = 0;
    bool operator==(const CaptureSettings&) const = default;
};

// Ctrl+Alt+Shift+C: the common desktops (GNOME, KDE Plasma, Xfce, Cinnamon,
// MATE) bind nothing to it.
QKeyCombination DefaultCaptureShortcut();

// The settings as stored; the default shortcut and no delay where none are
// stored, a delay out of range brought into it, a shortcut that cannot be
// read taken as none.
CaptureSettings LoadCaptureSettings(QSettings& settings);
void SaveCaptureSettings(QSettings& settings, const CaptureSettings& values);

// The combination as it is stored ("Ctrl+Alt+Shift+C", "none" for none), and
// back: an empty combination for "none" and for a text that names none.
QString ShortcutText(QKeyCombination key);
QKeyCombination ShortcutFromText(const QString& text);
