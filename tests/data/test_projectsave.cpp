// What a save writes: only the pictures that changed, the project file in
// one step; unchanged picture files are not touched (the same file, the same
// modification time); Save As into another folder copies them; a picture file
// another program changed is noticed, and is not overwritten unasked.
#include "data/projectfile.h"
#include "data/projectsave.h"
#include "guidefixture.h"
#include "platform/filestamp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <thread>

namespace {
constexpr int kPages = 4;

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestProjectSave : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString pictureOf(const QString& guide, int n) const {
        return path(guide + QStringLiteral("/Capture%1.bmp").arg(n));
    }

    // A guide of kPages pages saved at name, opened again from its file.
    CData savedAndOpened(const QString& name) {
        CData data;
        for (int n = 0; n < kPages; ++n)
            AddPage(data, SolidPicture(40 + n, 30, QColor::fromHsv(n * 60, 200, 200)), n,
                    QStringLiteral("page %1").arg(n));
        data.nextCaptureNumber = kPages;
        if (!WriteProject(path(name + QStringLiteral(".pictra")), data).Ok())
            qFatal("cannot write the guide");
        CData read;
        if (!ReadProject(path(name + QStringLiteral(".pictra")), read).Ok())
            qFatal("cannot read the guide");
        LoadPictures(path(name + QStringLiteral(".pictra")), read);
        return read;
    }

    std::map<int, FileStamp> stampsOf(const QString& guide) const {
        std::map<int, FileStamp> stamps;
        for (int n = 0; n < kPages + 1; ++n)
            stamps[n] = FileStamp::Of(pictureOf(guide, n));
        return stamps;
    }

private slots:
    // Each change, then a save over the same file: the picture files the
    // save wrote (a file of another inode or modification time, or a new
    // one); every other one is exactly as it was.
    void saveWritesOnlyWhatChanged_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("written"); // capture numbers
        QTest::newRow("a description") << "description"
                                       << "";
        QTest::newRow("the pages reordered") << "reorder"
                                             << "";
        QTest::newRow("a page deleted") << "delete"
                                        << "";
        QTest::newRow("a page given other pixels") << "repaint"
                                                   << "2";
        QTest::newRow("a page captured") << "capture"
                                         << "4";
        QTest::newRow("nothing read, nothing changed") << "none"
                                                       << "";
    }
    void saveWritesOnlyWhatChanged() {
        QFETCH(QString, change);
        QFETCH(QString, written);
        const QString name = QStringLiteral("Only") + change;
        CData data = savedAndOpened(name);
        // The pictures shown (read) or not: it changes nothing either way.
        if (change != "none")
            for (const CDataList& page : data.pages)
                QVERIFY(!page.image.Pixels().IsNull());
        const std::map<int, FileStamp> before = stampsOf(name);
        // Files touched now would differ in their time even on a coarse clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (change == "description")
            data.pages[1].description = QStringLiteral("edited");
        if (change == "reorder") {
            data.selectedIndex = 0;
            data.MovePageDown();
        }
        if (change == "delete")
            data.pages.erase(data.pages.begin() + 1);
        if (change == "repaint")
            data.pages[2].image = SolidPicture(42, 30, Qt::black);
        if (change == "capture") {
            AddPage(data, SolidPicture(10, 10, Qt::red), kPages, QStringLiteral("new"));
            data.nextCaptureNumber = kPages + 1;
        }
        const QString project = path(name + QStringLiteral(".pictra"));
        ProjectSave save(project, data);
        QVERIFY(save.Plan().Ok());
        QCOMPARE(save.ChangedOnDisk(), 0);
        QCOMPARE(save.PicturesToWrite(), int(written.isEmpty() ? 0 : written.split(u' ').size()));
        QVERIFY(save.Write().Ok());

        const std::map<int, FileStamp> after = stampsOf(name);
        QStringList touched;
        for (const auto& [n, stamp] : after)
            if (stamp != before.at(n))
                touched << QString::number(n);
        QCOMPARE(touched.join(u' '), written);
        // What was saved reads back, pictures and all.
        CData back;
        QVERIFY(ReadProject(project, back).Ok());
        LoadPictures(project, back);
        QCOMPARE(back.PageCount(), data.PageCount());
        for (int i = 0; i < back.PageCount(); ++i) {
            QCOMPARE(back.pages[size_t(i)].description, data.pages[size_t(i)].description);
            QCOMPARE(back.pages[size_t(i)].image.Pixels().image(),
                     data.pages[size_t(i)].image.Pixels().image());
        }
        // The pictures now stand for their files: the next save writes none.
        ProjectSave again(project, data);
        QVERIFY(again.Plan().Ok());
        QCOMPARE(again.PicturesToWrite(), 0);
    }

    // Save As into another folder copies the pictures that are in files and
    // writes those in memory; the first folder stays as it was, and the
    // guide's pictures stand for the copies from then on.
    void saveAsCopiesIntoTheOtherFolder() {
        CData data = savedAndOpened(QStringLiteral("First"));
        data.pages[3].image = SolidPicture(9, 9, Qt::green);
        const std::map<int, FileStamp> first = stampsOf(QStringLiteral("First"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("elsewhere"))));
        const QString other = path(QStringLiteral("elsewhere/Second.pictra"));
        ProjectSave save(other, data);
        QVERIFY(save.Plan().Ok());
        int copies = 0, writes = 0;
        for (const PictureStep& step : save.Steps()) {
            copies += step.kind == PictureStep::Kind::Copy;
            writes += step.kind == PictureStep::Kind::Write;
        }
        QCOMPARE(copies, 3);
        QCOMPARE(writes, 1);
        QVERIFY(save.Write().Ok());
        QCOMPARE(stampsOf(QStringLiteral("First")), first);
        for (int n = 0; n < 3; ++n)
            QCOMPARE(contents(path(QStringLiteral("elsewhere/Second/Capture%1.bmp").arg(n))),
                     contents(pictureOf(QStringLiteral("First"), n)));
        QCOMPARE(data.pages[0].image.File(),
                 PictureStore::FileKey(path(QStringLiteral("elsewhere/Second/Capture0.bmp"))));
        // No half copy is left beside them.
        QCOMPARE(QDir(path(QStringLiteral("elsewhere/Second"))).entryList(QDir::Files).size(),
                 kPages);
        CData back;
        QVERIFY(ReadProject(other, back).Ok());
        LoadPictures(other, back);
        QCOMPARE(back.pages[3].image.Pixels().image(), data.pages[3].image.Pixels().image());
        QCOMPARE(back.pages[1].image.Pixels().image(), data.pages[1].image.Pixels().image());
    }

    // Another program changes or deletes a picture file after the guide read
    // it: the save notices. Keeping the files as they are writes none of
    // them; a deleted file whose pixels are still here is written again.
    void pictureChangedOnDiskIsNoticed_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("pixelsHeld");
        QTest::addColumn<int>("noticed");
        QTest::newRow("rewritten") << "rewrite" << true << 1;
        QTest::newRow("rewritten, not read yet") << "rewrite" << false << 1;
        QTest::newRow("appended to") << "append" << true << 1;
        QTest::newRow("deleted, pixels here") << "delete" << true << 0;
        QTest::newRow("deleted, not read yet") << "delete" << false << 1;
    }
    void pictureChangedOnDiskIsNoticed() {
        QFETCH(QString, change);
        QFETCH(bool, pixelsHeld);
        QFETCH(int, noticed);
        const QString name = QStringLiteral("Theirs%1%2").arg(change).arg(pixelsHeld);
        CData data = savedAndOpened(name);
        if (pixelsHeld)
            QVERIFY(!data.pages[1].image.Pixels().IsNull());
        const QImage mine = data.pages[1].image.Pixels().image();
        if (!pixelsHeld)
            PictureStore::Default().DropRead();
        const QString file = pictureOf(name, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (change == "rewrite")
            QVERIFY(SolidPicture(41, 30, Qt::yellow).Save(file));
        if (change == "append") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::Append) && f.write("x") == 1);
        }
        if (change == "delete")
            QVERIFY(QFile::remove(file));
        const QByteArray theirs = contents(file);

        const QString project = path(name + QStringLiteral(".pictra"));
        ProjectSave save(project, data);
        QVERIFY(save.Plan().Ok());
        QCOMPARE(save.ChangedOnDisk(), noticed);
        if (noticed)
            QCOMPARE(save.FirstChangedFile(), PictureStore::FileKey(file));
        save.KeepChangedFiles();
        QVERIFY(save.Write().Ok());
        if (change == "delete" && !noticed) {
            CImage back; // written again from the pixels the guide showed
            QVERIFY(back.Load(file));
            QCOMPARE(back.image(), mine);
        } else {
            QCOMPARE(contents(file), theirs); // as the other program left it
        }
        // The guide now shows what the file holds, and the next save asks nothing.
        ProjectSave again(project, data);
        QVERIFY(again.Plan().Ok());
        QCOMPARE(again.ChangedOnDisk(), 0);
        if (change == "rewrite")
            QCOMPARE(data.pages[1].image.Pixels().image().pixelColor(0, 0), QColor(Qt::yellow));
        if (change == "delete" && noticed)
            QVERIFY(data.pages[1].image.IsNull());
        // The non-interactive save keeps them the same way.
        QVERIFY(WriteProject(project, data).Ok());
    }

    // A picture that cannot be written fails the save before the project
    // file is touched, and the copies it made are taken away again.
    void failedSaveAsLeavesNothing() {
        CData data = savedAndOpened(QStringLiteral("Source"));
        data.pages[2].image = SolidPicture(5, 5, Qt::blue);
        QVERIFY(QDir().mkpath(path(QStringLiteral("Target/Capture2.bmp")))); // in the way
        ProjectSave save(path(QStringLiteral("Target.pictra")), data);
        QVERIFY(save.Plan().Ok());
        const ProjectError error = save.Write();
        QCOMPARE(error.kind, ProjectError::Kind::File);
        QCOMPARE(error.path, PictureStore::FileKey(path(QStringLiteral("Target/Capture2.bmp"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("Target.pictra"))));
        QCOMPARE(QDir(path(QStringLiteral("Target"))).entryList(QDir::Files), QStringList());
        // The guide still stands for its first folder, its new picture unsaved.
        QCOMPARE(data.pages[0].image.File(), PictureStore::FileKey(pictureOf("Source", 0)));
        QVERIFY(data.pages[2].image.IsChanged());
    }
};

QTEST_GUILESS_MAIN(TestProjectSave)
#include "test_projectsave.moc"
