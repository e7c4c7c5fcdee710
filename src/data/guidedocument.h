#pragma once

#include "data/pictureloader.h"
#include "platform/fileinuse.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

// What the views and the caption see of the program's document: the path
// name, the title, the modified flag, and the updates the views follow. The
// guide itself lives in theData. The document's commands, with their dialogs
// and messages, are those of the program's document class built on this one.
class GuideDocument : public QObject {
    Q_OBJECT
public:
    explicit GuideDocument(QObject* parent = nullptr);
    ~GuideDocument() override;

    const QString& GetPathName() const { return m_strPathName; }
    // Takes the path, makes its file name the title and, when addToRecent,
    // announces it for the recent-file list. The file is marked as open here
    // for other running copies of the program (see FileInUseMark).
    void SetPathName(const QString& path, bool addToRecent = true);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    // The untitled name "無題".
    void SetDefaultTitle();

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);
    // How many times the guide has been marked modified: a save that ends
    // clears the flag only when the count is what it was when it began.
    int ChangeCount() const { return m_changes; }

    // Reads the pictures of the guide in the background; the views ask it
    // for the pictures they are about to show and follow its PicturesRead.
    PictureLoader& Loader() { return m_loader; }

    // The changes of the guide that can be taken back (Edit → Undo, Redo).
    QUndoStack& UndoStack() { return m_undo; }
    // Makes a change and keeps it for undo. Refused (the command deleted)
    // while the guide is being opened, saved or exported; false then.
    bool Push(QUndoCommand* command);

    // Asks every view to rebuild (signal UpdateRequested).
    void UpdateAllViews();
    // Gives every view its initial update (signal InitialUpdateRequested), as
    // after start-up and after an open driven by the application.
    void InitialUpdateAllViews();

signals:
    void UpdateRequested();
    void InitialUpdateRequested();
    void TitleChanged(const QString& title);
    // A path the document has taken, for the top of the recent-file list.
    void RecentFileAdded(const QString& path);
    void ModifiedChanged(bool modified);

protected:
    // Forgets the path name and its mark; the title stays.
    void ClearPathName();
    // Whether another running copy of the program has the file of the path
    // name open too.
    bool IsOpenElsewhere() const;

private:
    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    int m_changes = 0;
    FileInUseMark m_mark;
    PictureLoader m_loader;
    QUndoStack m_undo;
};
