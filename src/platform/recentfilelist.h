#pragma once

#include <QString>
#include <QStringList>

// The list of recently used project files, newest first, kept in the user's
// settings (organisation "Nemor Pictra Application", application "Pictra",
// section "Recent File List", keys "File1" to "FileN").
class CRecentFileList {
public:
    explicit CRecentFileList(int size = 4) : m_nSize(size) {}

    void ReadList();
    void WriteList() const;

    // Puts path at the top; an entry naming the same file moves up.
    void Add(const QString& path);
    void Remove(int index);

    int GetSize() const { return m_nSize; }
    const QStringList& Files() const { return m_files; }
    // What the menu shows for entry index: "&1 " and the abbreviated path.
    QString GetDisplayName(int index) const;

private:
    int m_nSize;
    QStringList m_files;
};

// Shortens a path to at most maxLength characters by replacing leading folders
// with "...": "/home/a/b/c/guide.pictra" becomes "/.../c/guide.pictra". A file
// name that alone is longer comes back whole.
QString AbbreviatePath(const QString& path, int maxLength = 30);
