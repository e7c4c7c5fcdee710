#include "platform/filedialog.h"

#include <QFileDialog>
#include <QStringList>

namespace {
FileDialogHook g_hook = nullptr;
}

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

QString PictraFileDialog(const FileDialogRequest& request, QWidget* parent) {
    if (g_hook)
        return g_hook(request);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFromPairs(request.filter));
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    FileDialogHook previous = g_hook;
    g_hook = hook;
    return previous;
}
