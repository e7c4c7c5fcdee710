#pragma once

#include <QString>

class QWidget;

// An open or save file dialog as the program asks for it.
struct FileDialogRequest {
    bool save = false;
    // "name|pattern|" pairs, as in "Nemor Pictraファイル(*.pictra)|*.pictra|".
    QString filter;
    // Added to a typed name that has no extension; without the dot.
    QString defaultExt;
    QString fileName; // initial file name, may be empty
};

// Shows the dialog modally (a save dialog confirms replacing an existing file)
// and returns the chosen full path, or an empty string when cancelled.
QString PictraFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

// The same, with the file type that was selected when the name was chosen:
// its place among the request's filter pairs, or -1 when cancelled.
struct FileDialogChoice {
    QString path;
    int fileType = -1;
};
FileDialogChoice PictraFileDialogChoice(const FileDialogRequest& request,
                                        QWidget* parent = nullptr);

// Tests may answer the dialog instead (see SetFileDialogHook): the hook sees the
// request and returns the path chosen, or an empty string for Cancel.
using FileDialogHook = QString (*)(const FileDialogRequest& request);
// Installs a hook (nullptr restores the real dialog); returns the previous one.
// The file type of a path a hook gives is the first whose pattern its name
// matches.
FileDialogHook SetFileDialogHook(FileDialogHook hook);
// A hook that chooses the file type too; it comes before the other.
using FileDialogChoiceHook = FileDialogChoice (*)(const FileDialogRequest& request);
FileDialogChoiceHook SetFileDialogChoiceHook(FileDialogChoiceHook hook);

// The "name|pattern|" pairs as Qt name filters ("name (pattern)").
QStringList NameFiltersFromPairs(const QString& filter);
// The extension that a Qt name filter names ("AVI (*.avi)" gives "avi"), or
// fallback when it names none or several.
QString SuffixOfFilter(const QString& filter, const QString& fallback);
