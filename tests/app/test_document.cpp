// The document's file commands and page moves, driven as the menu drives them,
// with the message boxes and file dialogs answered through their hooks.
#include "app/cpictradoc.h"
#include "data/documentrules.h"
#include "data/picturestore.h"
#include "data/projectfile.h"
#include "guidefixture.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "views/balloonhost.h"
#include "views/cworkprogressdlg.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <thread>

#include <csignal>
#include <sys/resource.h>

namespace {
// What the user answers, in order, and what the program asked.
struct Asked {
    QString text;
    QString caption;
    QMessageBox::StandardButtons buttons;
};
QList<QMessageBox::StandardButton> g_answers;
QList<Asked> g_asked;
QStringList g_paths; // "" cancels the dialog
QList<FileDialogRequest> g_requests;
QStringList g_events; // balloon and dialog order

QMessageBox::StandardButton answerBox(const QString& text, QMessageBox::StandardButtons buttons,
                                      const QString& caption) {
    g_asked << Asked{text, caption, buttons};
    g_events << QStringLiteral("box");
    return g_answers.isEmpty() ? QMessageBox::Cancel : g_answers.takeFirst();
}

QString answerDialog(const FileDialogRequest& request) {
    g_requests << request;
    g_events << QString::fromLatin1(request.save ? "save dialog" : "open dialog");
    return g_paths.isEmpty() ? QString() : g_paths.takeFirst();
}

struct FakeBalloon : BalloonHost {
    void HideBalloon() override { g_events << QStringLiteral("hide"); }
    void CommitBalloon() override { g_events << QStringLiteral("commit"); }
};

CData threePages() {
    CData data;
    data.pages.emplace_back(SolidPicture(30, 20, qRgb(200, 0, 0)), 0, QStringLiteral("A"));
    data.pages.emplace_back(SolidPicture(40, 20, qRgb(0, 200, 0)), 1, QStringLiteral("B"));
    data.pages.emplace_back(SolidPicture(50, 20, qRgb(0, 0, 200)), 2, QStringLiteral("C"));
    data.nextCaptureNumber = 3;
    data.balloonColor = 0x00123456;
    return data;
}

QStringList descriptions() {
    QStringList result;
    for (const CDataList& page : theData.pages)
        result << page.description;
    return result;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QString kProjectFilter = QString::fromUtf8("Nemor Pictraファイル(*.pictra)|*.pictra|");
} // namespace

class TestDocument : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    FakeBalloon m_balloon;
    std::unique_ptr<CPictraDoc> m_doc;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A saved project of three pages, written the way Save writes it.
    QString savedProject(const QString& name) {
        CData data = threePages();
        const QString file = path(name);
        [&] { QVERIFY(WriteProject(file, data).Ok()); }();
        return file;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        SetMessageBoxHook(answerBox);
        SetFileDialogHook(answerDialog);
    }

    void init() {
        theData = CData();
        formatVersion = 0.9f;
        g_answers.clear();
        g_asked.clear();
        g_paths.clear();
        g_requests.clear();
        g_events.clear();
        m_doc = std::make_unique<CPictraDoc>();
        m_doc->SetBalloonHost(&m_balloon);
    }

    void newAsksEveryTime_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs"); // the Save As dialog's answer for Yes
        QTest::addColumn<bool>("emptied");
        QTest::newRow("cancel keeps the guide") << int(QMessageBox::Cancel) << QString() << false;
        QTest::newRow("no empties the guide") << int(QMessageBox::No) << QString() << true;
        QTest::newRow("yes saves then empties") << int(QMessageBox::Yes) << "kept.pictra" << true;
        QTest::newRow("yes, save cancelled, keeps the guide")
            << int(QMessageBox::Yes) << QString() << false;
    }
    void newAsksEveryTime() {
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, emptied);
        theData = threePages();
        theData.selectedIndex = 1;
        m_doc->SetTitle(QStringLiteral("last.pictra"));
        m_doc->SetModifiedFlag(false); // asked although nothing changed
        g_answers << QMessageBox::StandardButton(answer);
        if (answer == QMessageBox::Yes)
            g_paths << (saveAs.isEmpty() ? QString() : path(saveAs));

        m_doc->OnFileNew();

        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked[0].text, QString::fromUtf8("変更を保存しますか？"));
        QCOMPARE(g_asked[0].caption, QStringLiteral("Pictra"));
        QCOMPARE(g_asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(g_events.first(), QStringLiteral("hide"));
        QCOMPARE(g_events.last(), QStringLiteral("commit"));
        if (answer == QMessageBox::Yes) {
            // A guide never saved is saved through Save As.
            QCOMPARE(g_requests.size(), 1);
            QVERIFY(g_requests[0].save);
            QCOMPARE(g_requests[0].filter, kProjectFilter);
            QCOMPARE(g_requests[0].defaultExt, QStringLiteral("pictra"));
        }
        if (!saveAs.isEmpty())
            QCOMPARE(QFileInfo(path(saveAs)).size(), 91 + 3 * 6); // three pages "A" "B" "C"
        if (emptied) {
            QVERIFY(theData.pages.empty());
            QCOMPARE(theData.balloonColor, CData().balloonColor);
            QCOMPARE(theData.selectedIndex, -1);
            QVERIFY(m_doc->GetPathName().isEmpty());
            QVERIFY(!m_doc->IsModified());
            // The file is no longer open: the caption and the next save name no file.
            QCOMPARE(m_doc->GetTitle(), QString::fromUtf8("無題"));
        } else {
            QCOMPARE(descriptions(), QStringList({"A", "B", "C"}));
            QCOMPARE(theData.selectedIndex, 1);
        }
    }

    void openReportsFailuresWithFullPath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents"); // null: no file at all
        QTest::addColumn<QString>("message");     // %1 is the full path
        QTest::newRow("three bytes") << "short.pictra" << QByteArray("\x66\x66\x66", 3)
                                     << QString::fromUtf8("予期しないファイル形式です。");
        QTest::newRow("missing") << "gone.pictra" << QByteArray()
                                 << QString::fromUtf8("%1 が見つかりませんでした。");
    }
    void openReportsFailuresWithFullPath() {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        if (!contents.isNull())
            writeBytes(path(name), contents);
        theData = threePages();
        theData.selectedIndex = 2;
        m_doc->SetPathName(path("before.pictra"), false);
        m_doc->SetModifiedFlag(false);
        formatVersion = 1.5f;
        g_paths << path(name);

        m_doc->OnFileOpen();

        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked[0].text, message.contains("%1") ? message.arg(path(name)) : message);
        QCOMPARE(g_asked[0].caption, QStringLiteral("Pictra"));
        QCOMPARE(g_events, QStringList({"hide", "open dialog", "box", "commit"}));
        QCOMPARE(g_requests[0].filter, kProjectFilter);
        QCOMPARE(g_requests[0].defaultExt, QStringLiteral("pictra"));
        // Caption, path and the guide in use stay as they were, so a later
        // Save cannot write a half-read guide over before.pictra.
        QCOMPARE(m_doc->GetPathName(), path("before.pictra"));
        QCOMPARE(m_doc->GetTitle(), QStringLiteral("before.pictra"));
        QCOMPARE(descriptions(), QStringList({"A", "B", "C"}));
        QCOMPARE(theData.selectedIndex, 2);
        QCOMPARE(theData.balloonColor, 0x00123456u);
        QVERIFY(!m_doc->IsModified());
        QCOMPARE(formatVersion, 1.5f);
    }

    void openGoodAndEmptyFiles_data() {
        QTest::addColumn<bool>("empty");
        QTest::newRow("saved project") << false;
        QTest::newRow("zero-length file") << true;
    }
    void openGoodAndEmptyFiles() {
        QFETCH(bool, empty);
        const QString file = empty ? path("empty.pictra") : savedProject("good.pictra");
        if (empty)
            writeBytes(file, QByteArray());
        theData.pages.emplace_back(SolidPicture(5, 5, qRgb(1, 2, 3)), 7, QStringLiteral("old"));
        g_paths << file;
        QSignalSpy recent(m_doc.get(), &CPictraDoc::RecentFileAdded);
        QSignalSpy updates(m_doc.get(), &CPictraDoc::UpdateRequested);

        m_doc->OnFileOpen();

        QVERIFY(g_asked.isEmpty());
        QCOMPARE(m_doc->GetPathName(), file);
        QCOMPARE(m_doc->GetTitle(), QFileInfo(file).fileName());
        QVERIFY(!m_doc->IsModified());
        QCOMPARE(recent.size(), 1);
        QCOMPARE(recent[0][0].toString(), file);
        QVERIFY(updates.size() >= 1);
        if (empty) {
            QVERIFY(theData.pages.empty());
            QCOMPARE(theData.balloonColor, CData().balloonColor);
        } else {
            QCOMPARE(descriptions(), QStringList({"A", "B", "C"}));
            QCOMPARE(theData.balloonColor, 0x00123456u);
            QCOMPARE(theData.pages[2].image.GetWidth(), 50); // pictures loaded
        }
    }

    // An open whose picture headers take long shows its progress after half
    // a second; cancelled there, it leaves the guide in use, its path and
    // its version as they were, and says nothing.
    void cancelledOpenLeavesTheGuideInUse() {
        class SlowHeaders : public DiskPictureFiles {
        public:
            PictureRead ReadSize(const QString& file, QSize& size, FileStamp& stamp) override {
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                return DiskPictureFiles::ReadSize(file, size, stamp);
            }
        };
        CData many;
        for (int i = 0; i < 400; ++i)
            many.pages.emplace_back(CImage(), i, QString::number(i));
        const QString file = path("slow.pictra");
        QVERIFY(WriteProject(file, many).Ok());
        const QString mine = savedProject("kept.pictra");
        g_paths << mine;
        m_doc->OnFileOpen();
        QCOMPARE(m_doc->GetPathName(), mine);

        const auto before = PictureStore::Default().Files();
        PictureStore::Default().SetFiles(std::make_shared<SlowHeaders>());
        formatVersion = 2.5f;
        bool shown = false;
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<CWorkProgressDlg*>(w); dialog && w->isVisible()) {
                    shown = true;
                    QTest::mouseClick(dialog->findChild<QPushButton*>("cancel"), Qt::LeftButton);
                }
        });
        cancel.start(20);
        g_paths << file;
        m_doc->OnFileOpen();
        cancel.stop();
        PictureStore::Default().SetFiles(before);

        QVERIFY(shown);
        QVERIFY(m_doc->OpenWasCancelled());
        QVERIFY(g_asked.isEmpty());
        QCOMPARE(m_doc->GetPathName(), mine);
        QCOMPARE(descriptions(), QStringList({"A", "B", "C"}));
        QCOMPARE(formatVersion, 2.5f);
        // Opened by the application, a cancelled open is declined, not failed.
        PictureStore::Default().SetFiles(std::make_shared<SlowHeaders>());
        cancel.start(20);
        const CPictraDoc::OpenOutcome outcome = m_doc->OpenDocumentFile(file);
        cancel.stop();
        PictureStore::Default().SetFiles(before);
        QCOMPARE(outcome, CPictraDoc::OpenOutcome::Declined);
        QCOMPARE(m_doc->GetPathName(), mine);
    }

    void openAsksBeforeDroppingUnsavedPages_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("no: open") << int(QMessageBox::No) << true;
        QTest::newRow("cancel: keep") << int(QMessageBox::Cancel) << false;
    }
    void openAsksBeforeDroppingUnsavedPages() {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        const QString file = savedProject("other.pictra");
        theData.pages.emplace_back(SolidPicture(5, 5, qRgb(1, 2, 3)), 0, QStringLiteral("unsaved"));
        m_doc->SetModifiedFlag(true);
        g_paths << file;
        g_answers << QMessageBox::StandardButton(answer);

        m_doc->OnFileOpen();

        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked[0].text, QString::fromUtf8("無題 への変更を保存しますか?"));
        QCOMPARE(descriptions(), opened ? QStringList({"A", "B", "C"}) : QStringList{"unsaved"});
        QCOMPARE(m_doc->GetPathName(), opened ? file : QString());
    }

    void saveChoosesByExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("capital extension saves in place") << "UPPER.PICTRA" << true;
        QTest::newRow("other extension asks for a name") << "guide.dat" << false;
        QTest::newRow("never saved asks for a name") << QString() << false;
    }
    void saveChoosesByExtension() {
        QFETCH(QString, name);
        QFETCH(bool, inPlace);
        if (!name.isEmpty()) {
            const QString file = savedProject(name);
            g_paths << file;
            m_doc->OnFileOpen();
            QCOMPARE(m_doc->GetPathName(), file);
            g_events.clear();
        } else {
            theData = threePages();
        }
        theData.pages[0].description = QStringLiteral("edited");
        m_doc->SetModifiedFlag(true);
        const QString target = path("chosen.pictra");
        g_paths << target;

        m_doc->OnFileSave();

        QVERIFY(g_asked.isEmpty());
        QVERIFY(!m_doc->IsModified());
        if (inPlace) {
            QCOMPARE(g_events, QStringList({"hide", "commit"}));
            QCOMPARE(m_doc->GetPathName(), path(name));
            CData back;
            QVERIFY(ReadProject(path(name), back).Ok());
            QCOMPARE(back.pages[0].description, QStringLiteral("edited"));
            QVERIFY(QFileInfo(path("UPPER/Capture2.bmp")).isFile());
        } else {
            QCOMPARE(g_events, QStringList({"hide", "hide", "save dialog", "commit", "commit"}));
            QCOMPARE(g_requests.last().filter, kProjectFilter);
            QCOMPARE(m_doc->GetPathName(), target);
            QCOMPARE(m_doc->GetTitle(), QStringLiteral("chosen.pictra"));
            QVERIFY(QFileInfo(path("chosen/Capture1.bmp")).isFile());
        }
    }

    void saveAsCancelledChangesNothing() {
        theData.pages.emplace_back(SolidPicture(5, 5, qRgb(1, 2, 3)), 0, QStringLiteral("x"));
        m_doc->SetPathName(path("mine.pictra"), false);
        m_doc->SetModifiedFlag(true);
        QSignalSpy recent(m_doc.get(), &CPictraDoc::RecentFileAdded);

        m_doc->OnFileSaveAs();

        QCOMPARE(g_events, QStringList({"hide", "save dialog", "commit"}));
        QVERIFY(g_requests[0].save);
        QCOMPARE(m_doc->GetPathName(), path("mine.pictra"));
        QVERIFY(m_doc->IsModified());
        QVERIFY(!QFile::exists(path("mine.pictra")));
        QCOMPARE(recent.size(), 0);
    }

    // A Save As that fails keeps the guide's name, its place in the recent-file
    // list and the disk as they were: nothing of the failed copy stays behind.
    void failedSaveAsKeepsThePreviousNameAndLeavesNothing_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("folder is a file") << false;
        QTest::newRow("disk full while writing") << true;
    }
    void failedSaveAsKeepsThePreviousNameAndLeavesNothing() {
        QFETCH(bool, diskFull);
        writeBytes(path("plain"), "not a folder");
        const QString target = diskFull ? path("full/x.pictra") : path("plain/x.pictra");
        QVERIFY(QDir().mkpath(path("full")));
        theData = threePages();
        theData.pages.emplace_back(SolidPicture(400, 300, qRgb(9, 9, 9)), 3, QStringLiteral("D"));
        m_doc->SetPathName(path("mine.pictra"), false);
        m_doc->SetModifiedFlag(true);
        QSignalSpy recent(m_doc.get(), &CPictraDoc::RecentFileAdded);
        QSignalSpy titles(m_doc.get(), &CPictraDoc::TitleChanged);
        g_paths << target;

        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        if (diskFull) { // the small pictures fit, the large one does not
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = old;
            limited.rlim_cur = 100000;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        m_doc->OnFileSaveAs();
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);

        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(
            g_asked[0].text,
            diskFull
                ? QString::fromUtf8("%1 へのアクセス中にディスクがいっぱいになりました。")
                      .arg(path("full/x/Capture3.bmp"))
                : QString::fromUtf8("%1 に正しくないパスが含まれています。").arg(path("plain/x")));
        QCOMPARE(m_doc->GetPathName(), path("mine.pictra"));
        QCOMPARE(m_doc->GetTitle(), QStringLiteral("mine.pictra"));
        QVERIFY(titles.isEmpty());
        QVERIFY(recent.isEmpty());
        QVERIFY(m_doc->IsModified());
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(path("full/x")));
        QCOMPARE(
            QDir(path("full")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }

    // Save in place that fails: the path is kept and the recent list untouched.
    void failedSaveKeepsRecentList() {
        writeBytes(path("wall"), "x");
        m_doc->SetPathName(path("wall/g.pictra"), false);
        m_doc->SetModifiedFlag(true);
        QSignalSpy recent(m_doc.get(), &CPictraDoc::RecentFileAdded);
        QSignalSpy saved(m_doc.get(), &CPictraDoc::Saved);
        m_doc->OnFileSave();
        QCOMPARE(g_asked.size(), 1);
        QVERIFY(recent.isEmpty());
        QVERIFY(saved.isEmpty());
        QCOMPARE(m_doc->GetPathName(), path("wall/g.pictra"));
    }

    // Another program (or another copy of this one) replaced the file after it
    // was opened here: saving asks before writing over it.
    void saveAsksWhenTheFileChangedOnDisk_data() {
        QTest::addColumn<QString>("change"); // what happens to the file meanwhile
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("unchanged") << "none" << int(QMessageBox::No) << false << true;
        QTest::newRow("replaced, no") << "replace" << int(QMessageBox::No) << true << false;
        QTest::newRow("replaced, yes") << "replace" << int(QMessageBox::Yes) << true << true;
        QTest::newRow("written in place, no") << "append" << int(QMessageBox::No) << true << false;
        QTest::newRow("deleted") << "delete" << int(QMessageBox::No) << false << true;
    }
    void saveAsksWhenTheFileChangedOnDisk() {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        const QString file = savedProject("shared.pictra");
        g_paths << file;
        m_doc->OnFileOpen();
        QCOMPARE(m_doc->GetPathName(), file);
        // A save here first: the check follows the file as this copy left it.
        m_doc->OnFileSave();
        QVERIFY(g_asked.isEmpty());

        CData theirs = threePages();
        theirs.pages.pop_back(); // the other copy deleted a page and saved
        if (change == "replace")
            QVERIFY(WriteProject(file, theirs).Ok());
        if (change == "append") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::Append));
            f.write("x");
        }
        if (change == "delete")
            QVERIFY(QFile::remove(file));
        const QByteArray onDisk = QFileInfo::exists(file) ? [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }() : QByteArray();

        theData.pages[0].description = QStringLiteral("mine");
        m_doc->SetModifiedFlag(true);
        g_answers << QMessageBox::StandardButton(answer);
        // The other copy's save also wrote the pictures of its two pages: once
        // the project file may be overwritten, those are asked about too.
        const bool picturesAsked = change == "replace" && answer == QMessageBox::Yes;
        if (picturesAsked)
            g_answers << QMessageBox::Yes;
        QSignalSpy saved(m_doc.get(), &CPictraDoc::Saved);
        m_doc->OnFileSave();

        QCOMPARE(g_asked.size(), (asked ? 1 : 0) + (picturesAsked ? 1 : 0));
        if (asked) {
            QCOMPARE(g_asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
            QVERIFY(g_asked[0].text.startsWith(file + QString::fromUtf8(" は、")));
            QVERIFY(g_asked[0].text.contains(QString::fromUtf8("上書きしますか?")));
        }
        if (picturesAsked)
            QVERIFY(g_asked[1].text.startsWith(QString::fromUtf8("2 枚の画像ファイルが")));
        QCOMPARE(saved.size(), written ? 1 : 0);
        QCOMPARE(m_doc->IsModified(), !written);
        CData back;
        if (written) {
            QVERIFY(ReadProject(file, back).Ok());
            QCOMPARE(back.pages[0].description, QStringLiteral("mine"));
            // Once saved, the next save asks nothing.
            g_asked.clear();
            m_doc->OnFileSave();
            QVERIFY(g_asked.isEmpty());
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), onDisk); // their version is kept
        }
    }

    // A closing question answered Yes does not write over a changed file
    // unasked either, and No to the overwrite keeps the program open.
    void closeDoesNotOverwriteAChangedFileUnasked() {
        const QString file = savedProject("closing.pictra");
        QCOMPARE(m_doc->OpenDocumentFile(file), CPictraDoc::OpenOutcome::Opened);
        CData theirs = threePages();
        theirs.pages.pop_back();
        QVERIFY(WriteProject(file, theirs).Ok());
        m_doc->SetModifiedFlag(true);
        g_answers << QMessageBox::Yes << QMessageBox::No;
        QVERIFY(!m_doc->SaveModified());
        QCOMPARE(g_asked.size(), 2);
        CData back;
        QVERIFY(ReadProject(file, back).Ok());
        QCOMPARE(back.pages.size(), size_t(2));
    }

    // A guide that another running copy has open: opening it says so, and
    // still opens it. The mark follows the document's path.
    void openTellsWhenAnotherCopyHasTheGuideOpen_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("open command") << true;
        QTest::newRow("recent file or command line") << false;
    }
    void openTellsWhenAnotherCopyHasTheGuideOpen() {
        QFETCH(bool, byMenu);
        const QString file = savedProject("busy.pictra");
        const QString free = savedProject("free.pictra");
        FileInUseMark other; // another copy of the program
        QVERIFY(!other.Take(file));

        auto open = [&](const QString& which) {
            if (byMenu) {
                g_paths << which;
                m_doc->OnFileOpen();
            } else {
                QCOMPARE(m_doc->OpenDocumentFile(which), CPictraDoc::OpenOutcome::Opened);
            }
        };
        open(free);
        QVERIFY(g_asked.isEmpty());
        open(file);
        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked[0].text,
                 QString::fromUtf8("%1 は、ほかに起動している Nemor Pictra でも開かれています。")
                     .arg(file));
        QCOMPARE(descriptions(), QStringList({"A", "B", "C"}));
        QCOMPARE(m_doc->GetPathName(), file);
        // The other copy sees this one now, until New lets the file go.
        QVERIFY(other.MarkedElsewhere(file));
        QVERIFY(!other.MarkedElsewhere(free));
        m_doc->OnNewDocument();
        QVERIFY(!other.MarkedElsewhere(file));
    }

    void modifiedFlagAnnouncesItsChanges() {
        QSignalSpy changes(m_doc.get(), &CPictraDoc::ModifiedChanged);
        m_doc->SetModifiedFlag(true);
        m_doc->SetModifiedFlag(true);
        m_doc->SetModifiedFlag(false);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[0][0].toBool(), true);
        QCOMPARE(changes[1][0].toBool(), false);
    }

    void moveRules_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("no selection") << 3 << -1 << false << false;
        QTest::newRow("first") << 3 << 0 << false << true;
        QTest::newRow("middle") << 3 << 1 << true << true;
        QTest::newRow("last") << 3 << 2 << true << false;
        QTest::newRow("past the end") << 3 << 3 << false << false;
        QTest::newRow("only page") << 1 << 0 << false << false;
        QTest::newRow("empty guide") << 0 << 0 << false << false;
    }
    void moveRules() {
        QFETCH(int, pages);
        QFETCH(int, selected);
        QFETCH(bool, up);
        QFETCH(bool, down);
        CData data;
        data.pages.resize(size_t(pages));
        data.selectedIndex = selected;
        QCOMPARE(CanMovePageUp(data), up);
        QCOMPARE(CanMovePageDown(data), down);
    }

    void moveCommandsReorderWithoutModifying() {
        theData = threePages();
        theData.selectedIndex = 1;
        QSignalSpy updates(m_doc.get(), &CPictraDoc::UpdateRequested);

        m_doc->OnMovePageUp();
        QCOMPARE(descriptions(), QStringList({"B", "A", "C"}));
        QCOMPARE(theData.selectedIndex, 0);
        m_doc->OnMovePageUp(); // first page: nothing moves
        QCOMPARE(descriptions(), QStringList({"B", "A", "C"}));
        m_doc->OnMovePageDown();
        m_doc->OnMovePageDown();
        QCOMPARE(descriptions(), QStringList({"A", "C", "B"}));
        QCOMPARE(theData.selectedIndex, 2);

        QCOMPARE(updates.size(), 4);
        QVERIFY(!m_doc->IsModified());
        QVERIFY(m_doc->SaveModified()); // closing asks nothing
        QVERIFY(g_asked.isEmpty());
    }

    void isProjectExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("project");
        QTest::newRow("lower") << "/a/b.pictra" << true;
        QTest::newRow("mixed") << "/a/b.PiCtRa" << true;
        QTest::newRow("other") << "/a/b.pict" << false;
        QTest::newRow("none") << "/a.pictra/b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("full-width letters") << QString::fromUtf8("/a/b.ｐｉｃｔｒａ") << false;
    }
    void isProjectExtension() {
        QFETCH(QString, path);
        QFETCH(bool, project);
        QCOMPARE(IsProjectExtension(path), project);
    }

    // Opening from the recent-file list, the command line or a drop.
    void applicationOpenAsksWhenModified_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("cancel stops the open") << int(QMessageBox::Cancel) << false;
        QTest::newRow("no opens") << int(QMessageBox::No) << true;
        QTest::newRow("yes saves, then opens") << int(QMessageBox::Yes) << true;
    }
    void applicationOpenAsksWhenModified() {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        const QString file = savedProject("recent.pictra");
        theData.pages.emplace_back(SolidPicture(5, 5, qRgb(1, 2, 3)), 0, QStringLiteral("mine"));
        m_doc->SetModifiedFlag(true);
        g_answers << QMessageBox::StandardButton(answer);
        g_paths << path("asked.pictra"); // the name asked for by Yes
        QSignalSpy initial(m_doc.get(), &CPictraDoc::InitialUpdateRequested);

        QCOMPARE(m_doc->OpenDocumentFile(file),
                 opened ? CPictraDoc::OpenOutcome::Opened : CPictraDoc::OpenOutcome::Declined);

        QCOMPARE(g_asked[0].text, QString::fromUtf8("無題 への変更を保存しますか?"));
        if (answer == QMessageBox::Yes) {
            QCOMPARE(g_requests.size(), 1);
            QCOMPARE(g_requests[0].filter,
                     QStringLiteral("Nemor Pictra Files (*.pictra)|*.pictra|"));
            QCOMPARE(g_requests[0].fileName, QString::fromUtf8("無題.pictra"));
            CData saved;
            QVERIFY(ReadProject(path("asked.pictra"), saved).Ok());
            QCOMPARE(saved.pages[0].description, QStringLiteral("mine"));
        }
        QCOMPARE(initial.size(), opened ? 1 : 0);
        QCOMPARE(m_doc->GetPathName(), opened ? file : QString());
        QCOMPARE(descriptions(), opened ? QStringList({"A", "B", "C"}) : QStringList{"mine"});
    }

    void applicationOpenTakesTheFullPath() {
        savedProject("relative.pictra");
        const QString before = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        const auto missing = m_doc->OpenDocumentFile(QStringLiteral("nothing.pictra"));
        const auto opened = m_doc->OpenDocumentFile(QStringLiteral("relative.pictra"));
        QDir::setCurrent(before);

        QCOMPARE(missing, CPictraDoc::OpenOutcome::Failed);
        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked[0].text,
                 QString::fromUtf8("%1 が見つかりませんでした。").arg(path("nothing.pictra")));
        QCOMPARE(opened, CPictraDoc::OpenOutcome::Opened);
        QCOMPARE(m_doc->GetPathName(), path("relative.pictra"));
        QCOMPARE(theData.pages[0].image.GetWidth(), 30); // pictures found beside it
    }

    void saveModifiedNamesTheFileAndStopsOnFailedSave() {
        writeBytes(path("block"), "x");
        m_doc->SetPathName(path("block/g.pictra"), false);
        m_doc->SetModifiedFlag(true);
        g_answers << QMessageBox::Yes;

        QVERIFY(!m_doc->SaveModified()); // the save failed: the close is refused

        QCOMPARE(g_asked.size(), 2);
        QCOMPARE(g_asked[0].text, QString::fromUtf8("g.pictra への変更を保存しますか?"));
        QCOMPARE(g_asked[1].text,
                 QString::fromUtf8("%1 に正しくないパスが含まれています。").arg(path("block/g")));
        QVERIFY(m_doc->IsModified());
    }
};

QTEST_MAIN(TestDocument)
#include "test_document.moc"
