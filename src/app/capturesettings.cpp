#include "app/capturesettings.h"

#include "capture/capturecommands.h"

#include <QKeySequence>
#include <QSettings>

#include <algorithm>

namespace {
const QString kShortcutKey = QStringLiteral("Capture/Shortcut");
const QString kDelayKey = QStringLiteral("Capture/Delay");
const QString kNone = QStringLiteral("none");
} // namespace

QKeyCombination DefaultCaptureShortcut() {
    return QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::Key_C);
}

QString ShortcutText(QKeyCombination key) {
    if (key.key() == Qt::Key(0))
        return kNone;
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

QKeyCombination ShortcutFromText(const QString& text) {
    if (text.trimmed().compare(kNone, Qt::CaseInsensitive) == 0)
        return {};
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // One combination only, and one with a key besides the modifiers.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return {};
    return sequence[0];
}

CaptureSettings LoadCaptureSettings(QSettings& settings) {
    CaptureSettings values;
    values.shortcut = settings.contains(kShortcutKey)
                          ? ShortcutFromText(settings.value(kShortcutKey).toString())
                          : DefaultCaptureShortcut();
    bool ok = false;
    const int delay = settings.value(kDelayKey, 0).toInt(&ok);
    values.delaySeconds = ok ? std::clamp(delay, 0, kMaxCaptureDelay) : 0;
    return values;
}

void SaveCaptureSettings(QSettings& settings, const CaptureSettings& values) {
    settings.setValue(kShortcutKey, ShortcutText(values.shortcut));
    settings.setValue(kDelayKey, std::clamp(values.delaySeconds, 0, kMaxCaptureDelay));
}
