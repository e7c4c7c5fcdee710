// The document's file commands and page moves, driven as the menu drives them,
// with the message boxes and file dialogs answered through their hooks.
#include "data/balloonhost.h"
#include "data/cpictradoc.h"
#include "data/documentrules.h"
#include "data/projectfile.h"
#include "guidefixture.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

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
            // The caption keeps the name of the last file.
            QCOMPARE(m_doc->GetTitle(), saveAs.isEmpty() ? QStringLiteral("last.pictra") : saveAs);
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

    void failedSaveAsReportsAndKeepsPath() {
        writeBytes(path("plain"), "not a folder");
        const QString target = path("plain/x.pictra");
        theData.pages.emplace_back(SolidPicture(5, 5, qRgb(1, 2, 3)), 0, QStringLiteral("x"));
        m_doc->SetModifiedFlag(true);
        g_paths << target;

        m_doc->OnFileSaveAs();

        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked[0].text,
                 QString::fromUtf8("%1 に正しくないパスが含まれています。").arg(target));
        QCOMPARE(m_doc->GetPathName(), target);
        QVERIFY(m_doc->IsModified());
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

        QCOMPARE(m_doc->OpenDocumentFile(file), opened);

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
        const bool missing = m_doc->OpenDocumentFile(QStringLiteral("nothing.pictra"));
        const bool opened = m_doc->OpenDocumentFile(QStringLiteral("relative.pictra"));
        QDir::setCurrent(before);

        QVERIFY(!missing);
        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked[0].text,
                 QString::fromUtf8("%1 が見つかりませんでした。").arg(path("nothing.pictra")));
        QVERIFY(opened);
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
        QCOMPARE(
            g_asked[1].text,
            QString::fromUtf8("%1 に正しくないパスが含まれています。").arg(path("block/g.pictra")));
        QVERIFY(m_doc->IsModified());
    }
};

QTEST_MAIN(TestDocument)
#include "test_document.moc"
