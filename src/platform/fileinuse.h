#pragma once

#include <QString>

// Lets running copies of the program see which files the others have open.
// Each copy that opens a file leaves a mark for it: a small file in the user's
// runtime folder, named after the file's canonical path, that the copy keeps
// locked (flock) for as long as the mark is held. The kernel drops the lock
// when the process ends in any way, so the mark of a copy that crashed or was
// killed counts for nothing and is cleared by the next look.
class FileInUseMark {
public:
    FileInUseMark() = default;
    ~FileInUseMark();
    FileInUseMark(const FileInUseMark&) = delete;
    FileInUseMark& operator=(const FileInUseMark&) = delete;

    // Marks path as open here, in place of the file marked before. Returns
    // whether another running copy (or another mark) has it marked too. Where
    // no runtime folder can be had nothing is marked and the answer is false.
    bool Take(const QString& path);
    // Gives the mark up; nothing happens when none is held.
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

    // Whether a mark other than this one's is held on path.
    bool MarkedElsewhere(const QString& path) const;

    // The folder the marks are kept in; empty when there is no runtime folder.
    static QString Folder();

private:
    QString m_key;  // the marked file's key, see Take
    QString m_file; // this mark's lock file
    int m_fd = -1;
};
