#include "platform/filedialog.h"

#include <QFileDialog>
#include <QStringList>

namespace {
FileDialogHook g_hook = nullptr;
FileDialogChoiceHook g_choiceHook = nullptr;

// The first file type whose pattern the path's name matches; -1 for none.
int fileTypeOf(const FileDialogRequest& request, const QString& path) {
    const QStringList filters = NameFiltersFromPairs(request.filter);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    for (int i = 0; i < filters.size(); ++i) {
        const QString suffix = SuffixOfFilter(filters[i], QString());
        if (!suffix.isEmpty() && name.endsWith(u'.' + suffix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
} // namespace

QStringList NameFiltersFromPairs(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        const QString& pattern = parts[i + 1];
        if (name.isEmpty() && pattern.isEmpty())
            break;
        // Qt reads the patterns from the parentheses at the end of the name.
        const QString shown = QStringLiteral("(%1)").arg(pattern);
        if (name.endsWith(shown))
            result << name;
        else
            result << QStringLiteral("%1 (%2)").arg(name, pattern);
    }
    return result;
}

QString SuffixOfFilter(const QString& filter, const QString& fallback) {
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open)
        return fallback;
    const QString pattern = filter.mid(open + 1, close - open - 1).trimmed();
    // Only a single "*.ext" names one extension; "*.*" or a list does not.
    if (!pattern.startsWith(QLatin1String("*.")) || pattern.contains(u' ') ||
        pattern.contains(u';') || pattern.mid(2).contains(u'*') || pattern.size() < 3)
        return fallback;
    return pattern.mid(2);
}

QString PictraFileDialog(const FileDialogRequest& request, QWidget* parent) {
    return PictraFileDialogChoice(request, parent).path;
}

FileDialogChoice PictraFileDialogChoice(const FileDialogRequest& request, QWidget* parent) {
    if (g_choiceHook)
        return g_choiceHook(request);
    if (g_hook) {
        const QString path = g_hook(request);
        return {path, path.isEmpty() ? -1 : fileTypeOf(request, path)};
    }
    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFromPairs(request.filter));
    dialog.setDefaultSuffix(request.defaultExt);
    // A name typed without an extension takes the one of the chosen file type,
    // so "movie" with the movie type selected becomes "movie.avi".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(SuffixOfFilter(filter, request.defaultExt));
    });
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(),
            int(NameFiltersFromPairs(request.filter).indexOf(dialog.selectedNameFilter()))};
}

FileDialogChoiceHook SetFileDialogChoiceHook(FileDialogChoiceHook hook) {
    FileDialogChoiceHook previous = g_choiceHook;
    g_choiceHook = hook;
    return previous;
}

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    FileDialogHook previous = g_hook;
    g_hook = hook;
    return previous;
}
