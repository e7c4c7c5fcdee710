#pragma once

#include "platform/fileerror.h"

#include <QString>

// A file made under a name of its own beside its final name, for writers that
// need a path to write to (and to read back), and put in place by a rename
// when it is complete: until then the final name keeps what it had, and a
// file that is never committed leaves nothing behind. It gets the
// permissions of the file it replaces, or those a new file of the user gets.
class StagedFile {
public:
    explicit StagedFile(const QString& finalPath) : m_final(finalPath) {}
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the hidden file beside the final name; false with the cause.
    bool Create(FileCause* cause = nullptr);
    // The file to write to once created.
    QString Path() const { return m_staged; }
    // Renames it over the final name; false with the cause (it is then removed).
    bool Commit(FileCause* cause = nullptr);
    // Removes it, if it is still there.
    void Discard();

private:
    QString m_final;
    QString m_staged;
};
