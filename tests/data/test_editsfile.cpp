// Edits that stay editable: saved beside the pictures, read again, and lost
// safely (the pages keep their pictures, the user is told) when their files
// are missing, damaged or do not fit.
#include "capture/pagerender.h"
#include "data/editsfile.h"
#include "data/projectfile.h"
#include "guidefixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Gives page its edits and the picture they make.
void Edit(CDataList& page, PageEdits edits) {
    page.image = StoredPicture(RenderPage(edits));
    page.edits = std::make_shared<const PageEdits>(std::move(edits));
}

QImage Rgb(const CImage& image) {
    return image.image().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestEditsFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Two pages, the second edited: a crop, a redaction box and a marker.
    static CData EditedGuide() {
        CData data;
        AddPage(data, SolidPicture(40, 30, Qt::green), 0, QStringLiteral("plain"));
        AddPage(data, RowPicture(80, 60), 1, QStringLiteral("edited"));
        data.nextCaptureNumber = 2;
        PageEdits edits;
        edits.original = data.pages[1].image;
        edits.crop = QRect(0, 0, 70, 50);
        edits.markerStart = 3;
        edits.items = {MakePageItem(PageItemKind::Redaction, {5, 5}, {30, 20}),
                       MakePageItem(PageItemKind::Marker, {40, 10}, {60, 30})};
        Edit(data.pages[1], std::move(edits));
        return data;
    }

    static CData Opened(const QString& file, EditsRead* read = nullptr) {
        CData data;
        if (!ReadProject(file, data).Ok())
            qFatal("cannot read the guide");
        LoadPictures(file, data);
        const EditsRead found = LoadEdits(file, data, PictureStore::Default());
        if (read)
            *read = found;
        return data;
    }

private slots:
    void editsComeBackEditable() {
        const QString file = path(QStringLiteral("round.pictra"));
        CData data = EditedGuide();
        QVERIFY(WriteProject(file, data).Ok());
        EditsRead read;
        CData opened = Opened(file, &read);
        QVERIFY(read.Complete());
        QCOMPARE(read.kept, 1);
        QVERIFY(!opened.pages[0].edits);
        QVERIFY(opened.pages[1].edits);
        const PageEdits& edits = *opened.pages[1].edits;
        QCOMPARE(edits.items, data.pages[1].edits->items);
        QCOMPARE(edits.crop, QRect(0, 0, 70, 50));
        QCOMPARE(edits.markerStart, 3);
        QCOMPARE(Rgb(edits.original.Pixels()), Rgb(data.pages[1].edits->original.Pixels()));
        // The picture file holds the result, as any reader of pictures sees it.
        const QImage bmp(path(QStringLiteral("round/Capture1.bmp")));
        QCOMPARE(bmp.convertToFormat(QImage::Format_RGB32), Rgb(data.pages[1].image.Pixels()));
        QCOMPARE(Rgb(RenderPage(edits)), Rgb(opened.pages[1].image.Pixels()));

        // Changed and saved again: the change is what comes back.
        PageEdits changed = edits;
        changed.items[0] = DragItem(changed.items[0], ItemHandle::Inside, {10, 10});
        changed.items.push_back(MakePageItem(PageItemKind::Arrow, {1, 1}, {20, 40}));
        Edit(opened.pages[1], changed);
        QVERIFY(WriteProject(file, opened).Ok());
        CData again = Opened(file, &read);
        QVERIFY(read.Complete());
        QCOMPARE(again.pages[1].edits->items, changed.items);
        QCOMPARE(QImage(path(QStringLiteral("round/Capture1.bmp")))
                     .convertToFormat(QImage::Format_RGB32),
                 Rgb(RenderPage(changed)));

        // Save As takes the edits along.
        const QString other = path(QStringLiteral("elsewhere.pictra"));
        QVERIFY(WriteProject(other, again).Ok());
        CData moved = Opened(other, &read);
        QVERIFY(read.Complete());
        QCOMPARE(moved.pages[1].edits->items, changed.items);
        QVERIFY(QFile::exists(path(QStringLiteral("elsewhere/Original1.png"))));
    }

    // Older readers see the same project file as for a guide never edited.
    void projectFileIsUnchangedByEdits() {
        CData edited = EditedGuide();
        CData plain = edited;
        for (CDataList& page : plain.pages)
            page.edits.reset();
        QVERIFY(WriteProject(path(QStringLiteral("edited.pictra")), edited).Ok());
        QVERIFY(WriteProject(path(QStringLiteral("plain.pictra")), plain).Ok());
        QCOMPARE(contents(path(QStringLiteral("edited.pictra"))),
                 contents(path(QStringLiteral("plain.pictra"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("plain/Edits.json"))));
        QCOMPARE(QImage(path(QStringLiteral("edited/Capture1.bmp"))).size(), QSize(70, 50));
    }

    void lostEditsLeaveThePictures_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("edits file removed") << "remove edits" << true;
        QTest::newRow("not JSON") << "garbage" << true;
        QTest::newRow("later version") << "version" << true;
        QTest::newRow("original removed") << "remove original" << false;
        QTest::newRow("original of another size") << "original size" << false;
        QTest::newRow("picture changed elsewhere") << "picture size" << false;
        QTest::newRow("bad item") << "item" << false;
    }
    void lostEditsLeaveThePictures() {
        QFETCH(QString, damage);
        QFETCH(bool, damaged);
        const QString file = path(QStringLiteral("lost.pictra"));
        const QString folder = path(QStringLiteral("lost"));
        CData data = EditedGuide();
        QVERIFY(WriteProject(file, data).Ok());
        const QString json = folder + QStringLiteral("/Edits.json");
        if (damage == QLatin1String("remove edits"))
            QVERIFY(QFile::remove(json));
        else if (damage == QLatin1String("garbage"))
            write(json, "{\"version\": 1, \"pages\": [");
        else if (damage == QLatin1String("version"))
            write(json, contents(json).replace("\"version\": 1", "\"version\": 99"));
        else if (damage == QLatin1String("remove original"))
            QVERIFY(QFile::remove(folder + QStringLiteral("/Original1.png")));
        else if (damage == QLatin1String("original size"))
            QVERIFY(SolidPicture(10, 10, Qt::red).Save(folder + QStringLiteral("/Original1.png")));
        else if (damage == QLatin1String("picture size"))
            QVERIFY(SolidPicture(10, 10, Qt::red).Save(folder + QStringLiteral("/Capture1.bmp")));
        else if (damage == QLatin1String("item"))
            write(json, contents(json).replace("\"redaction\"", "\"nonsense\""));

        EditsRead read;
        CData opened = Opened(file, &read);
        QVERIFY(!read.Complete());
        QCOMPARE(read.damaged, damaged);
        QVERIFY(!EditsLostMessage(read).isEmpty());
        QVERIFY(!opened.pages[1].edits);
        QVERIFY(!opened.pages[1].image.IsNull());
        QCOMPARE(opened.pages[1].description, QStringLiteral("edited"));
        if (damage != QLatin1String("picture size"))
            QCOMPARE(Rgb(opened.pages[1].image.Pixels()), Rgb(data.pages[1].image.Pixels()));
        QVERIFY(!opened.pages[0].image.IsNull());
        // Saved again, the edits file no longer names what is gone.
        QVERIFY(WriteProject(file, opened).Ok());
        CData again = Opened(file, &read);
        QVERIFY(read.Complete());
        QVERIFY(!again.pages[1].edits);
    }

    void guideNeverEditedLosesNothing() {
        CData data;
        AddPage(data, SolidPicture(10, 10, Qt::blue), 0, QStringLiteral("p"));
        const QString file = path(QStringLiteral("never.pictra"));
        QVERIFY(WriteProject(file, data).Ok());
        EditsRead read;
        Opened(file, &read);
        QVERIFY(read.Complete());
        QVERIFY(EditsLostMessage(read).isEmpty());
    }

    // Without an edits file, only the originals left behind count as lost
    // edits: regular files (or links to them) named as originals are.
    void missingEditsCountTheOriginalsLeft() {
        CData data;
        AddPage(data, SolidPicture(10, 10, Qt::blue), 0, QStringLiteral("p"));
        const QString file = path(QStringLiteral("left.pictra"));
        QVERIFY(WriteProject(file, data).Ok());
        const QString folder = path(QStringLiteral("left"));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/Edits.json")));
        const QByteArray bytes = contents(folder + QStringLiteral("/Capture0.bmp"));
        for (const char* name : {"Original3.png", "Original-2.png", "Originals.png",
                                 "Original3.png.bak", "xOriginal4.png"})
            write(folder + QLatin1Char('/') + QLatin1String(name), bytes);
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Original5.png")));
        QVERIFY(QFile::link(folder + QStringLiteral("/Original3.png"),
                            folder + QStringLiteral("/Original6.png")));
        QVERIFY(QFile::link(folder + QStringLiteral("/gone.png"),
                            folder + QStringLiteral("/Original7.png")));

        EditsRead read;
        Opened(file, &read);
        QCOMPARE(read.lost, 3); // Original3, Original-2 and the link Original6
        QVERIFY(read.damaged);
    }

    // An edited page whose edits were all taken back saves an edits file
    // that names none, so that stale marks never come back.
    void editsTakenBackAreForgotten() {
        const QString file = path(QStringLiteral("back.pictra"));
        CData data = EditedGuide();
        QVERIFY(WriteProject(file, data).Ok());
        CData opened = Opened(file);
        opened.pages[1].image = opened.pages[1].edits->original;
        opened.pages[1].edits.reset();
        QVERIFY(WriteProject(file, opened).Ok());
        EditsRead read;
        CData again = Opened(file, &read);
        QVERIFY(read.Complete());
        QCOMPARE(read.kept, 0);
        QVERIFY(!again.pages[1].edits);
        QCOMPARE(again.pages[1].image.Size(), QSize(80, 60));
    }
};

QTEST_MAIN(TestEditsFile)
#include "test_editsfile.moc"
