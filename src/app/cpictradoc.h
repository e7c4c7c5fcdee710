#pragma once

#include "data/guidedocument.h"
#include "data/guideread.h"
#include "platform/filestamp.h"

#include <QString>

#include <memory>

class BalloonHost;
class CPictraView;
class QWidget;

// The one document of the program. The guide itself lives in theData; the
// document keeps the path name, the title shown in the caption and the
// modified flag (GuideDocument), and runs the file, page-order and export
// commands with their dialogs and messages.
class CPictraDoc : public GuideDocument {
    Q_OBJECT
public:
    explicit CPictraDoc(QObject* parent = nullptr);
    ~CPictraDoc() override;

    // The window that owns the balloon; the file commands hide the balloon
    // around their dialogs and run its commit step afterwards. May be null.
    void SetBalloonHost(BalloonHost* host) { m_pBalloonHost = host; }
    // The parent of the document's dialogs and message boxes. May be null.
    void SetDialogParent(QWidget* parent) { m_pDialogParent = parent; }
    // The view that records the export command's movies. May be null; a
    // movie then cannot be written.
    void SetImageView(CPictraView* view) { m_pImageView = view; }
    // A guide being read ahead (the one named on the command line): the next
    // OnOpenDocument of its path takes what it read instead of reading the
    // files again, without waiting when the read is over already. Any other
    // open drops it.
    void SetReadAhead(std::unique_ptr<GuideReadAhead> ahead);

    // An empty guide with the defaults; clears the path name and the modified
    // flag, and the title becomes the untitled name.
    virtual bool OnNewDocument();
    // Reads the project at path and its pictures' headers on a thread of its
    // own (a progress dialog with a cancel button appears after half a
    // second), then shows the guide; the pictures are read in the background
    // afterwards (Loader()), and those that cannot be read are reported once,
    // with their count, when all have been read. On failure the message has
    // been shown and the guide in use is left as it was; a cancelled open
    // shows nothing (OpenWasCancelled) and leaves it too.
    virtual bool OnOpenDocument(const QString& path);
    // Writes the pictures that changed and the project at path on a thread
    // of its own (a progress dialog after half a second; a save is never
    // stopped half way); clears the modified flag on success unless the
    // guide was changed meanwhile, shows the message on failure. When path is
    // the file last read or saved here and another program has changed it
    // since, asks before overwriting it; No saves nothing and returns false.
    // Picture files another program changed since they were read are asked
    // about the same way: Yes keeps them as they are now, No saves nothing.
    virtual bool OnSaveDocument(const QString& path);

    // An open or a save is under way: the guide must not change or be
    // replaced, and the window must not close (IsGuideInUse() holds too).
    bool IsBusy() const { return m_busy != Busy::None; }
    // What a user who wants to quit meanwhile is told; empty when not busy.
    QString BusyMessage() const;
    // The last OnOpenDocument was called off by the user.
    bool OpenWasCancelled() const { return m_openCancelled; }

    // Saves to path, or asks for a name first when path is empty; takes the new
    // path as the document's when replace is set. Returns whether it saved.
    bool DoSave(const QString& path, bool replace = true);
    // Saves to the document's path, asking for a name when it has none.
    bool DoFileSave();
    // Before closing or opening another guide: when the guide is modified, asks
    // "%1 への変更を保存しますか?" and saves on Yes. False stops the close or open.
    bool SaveModified();
    enum class OpenOutcome {
        Opened,
        Declined, // the user cancelled (the question, or the open under way),
                  // or the guide in use could not be saved
        Failed,   // the file could not be read: its message has been shown
    };
    // An open driven by the application (recent file, command line, dropped
    // file): asks about unsaved changes, opens, takes the path and gives the
    // views their initial update.
    OpenOutcome OpenDocumentFile(const QString& path);
    // Enabling rule of the export command: at least one page.
    bool OnUpdateExport() const;

public slots:
    void OnFileNew();      // 57600
    void OnFileOpen();     // 57601
    void OnFileSave();     // 57603
    void OnFileSaveAs();   // 57604
    void OnMovePageUp();   // 32788
    void OnMovePageDown(); // 32787
    void OnExport();       // 32784

signals:
    // The guide was saved to path.
    void Saved(const QString& path);
    // An open or a save began or ended (IsBusy).
    void BusyChanged(bool busy);

private:
    enum class Busy { None, Opening, Saving };
    class BusyScope;
    // After an open: the pictures are read in the background from the
    // selected page on; those whose headers could not be read are counted.
    void StartLoading();
    // The background reading has read every picture; says once how many
    // could not be read, and how many found no memory.
    void OnPicturesLoaded(int unreadable, const QString& first, int noMemory);

    bool Save();
    bool SaveAs();
    // After an open: says so when another running copy has the file open too.
    void TellIfOpenElsewhere();
    // Whether the file at path may be written: asks when it is the file last
    // read or saved here and has changed on disk since.
    bool MayOverwrite(const QString& path);

    BalloonHost* m_pBalloonHost = nullptr;
    QWidget* m_pDialogParent = nullptr;
    CPictraView* m_pImageView = nullptr;
    // The file last read or saved here, as it was then.
    QString m_strDiskPath;
    FileStamp m_diskStamp;
    Busy m_busy = Busy::None;
    bool m_openCancelled = false;
    std::unique_ptr<GuideReadAhead> m_readAhead;
    // Pictures of the guide opened last whose headers could not be read,
    // and the first of their files.
    int m_headerUnreadable = 0;
    QString m_firstUnreadable;
};
