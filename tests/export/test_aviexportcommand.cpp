// "pictra --export OUT.avi FILE.pictra ...": the movie without any window.
#include "app/commandline.h"
#include "app/headlesscommand.h"
#include "data/projectfile.h"
#include "ffmpegtools.h"
#include "guidefixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The movie export as the command line gives it: the arguments after "--export".
int RunAviExportCommand(const QStringList& args, QString& out, QString& err) {
    return RunHeadlessCommand(ParseAviExportArguments(args), out, err);
}
} // namespace

class TestAviExportCommand : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString project;

    QString writeGuide(const QString& name, CRect target, int seconds) {
        CData data;
        AddPage(data, SolidPicture(40, 30, Qt::red), 0, "one");
        AddPage(data, SolidPicture(40, 30, Qt::green), 1, "two");
        AddPage(data, SolidPicture(40, 30, Qt::blue), 2, "three");
        data.nextCaptureNumber = 3;
        data.targetRect = target;
        data.frameSeconds = seconds;
        const QString path = dir.filePath(name);
        if (!WriteProject(path, data).Ok())
            qFatal("cannot write the test guide");
        return path;
    }

private slots:
    void initTestCase() {
        project = writeGuide("guide.pictra", {0, 0, 64, 48}, 5);
        // A guide as it was found, whose target rectangle is wider than 32 bits.
        QVERIFY(QFile::copy(PICTRA_SOURCE_DIR "/tests/export/fixtures/rect-overflow.pictra",
                            dir.filePath("rect-overflow.pictra")));
    }
    void movies_data();
    void movies();
    void emptyTargetTakesFirstPage();
    void usage_data();
    void usage();
    void failures_data();
    void failures();
    void movieThatCannotStartKeepsOldFile();
};

void TestAviExportCommand::movies_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("frames");
    QTest::newRow("as the dialogs open") << QStringList() << "rawvideo" << 64 << 48 << 15;
    QTest::newRow("seconds") << QStringList{"--seconds", "2"} << "rawvideo" << 64 << 48 << 6;
    QTest::newRow("no seconds") << QStringList{"--seconds", "0"} << "rawvideo" << 64 << 48 << 0;
    QTest::newRow("width sets height")
        << QStringList{"--width", "32"} << "rawvideo" << 32 << 24 << 15;
    QTest::newRow("height sets width")
        << QStringList{"--height", "96"} << "rawvideo" << 128 << 96 << 15;
    QTest::newRow("both sizes") << QStringList{"--width", "50", "--height", "10"} << "rawvideo"
                                << 50 << 10 << 15;
    QTest::newRow("mjpg") << QStringList{"--codec", "mjpg", "--seconds", "1"} << "mjpeg" << 64 << 48
                          << 3;
    QTest::newRow("mjpg quality") << QStringList{"--codec", "MJPG", "--quality", "30"} << "mjpeg"
                                  << 64 << 48 << 15;
    QTest::newRow("dib") << QStringList{"--codec", "dib"} << "rawvideo" << 64 << 48 << 15;
}

void TestAviExportCommand::movies() {
    QFETCH(QStringList, options);
    QFETCH(QString, codec);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, frames);
    const QString out = dir.filePath("out.avi");
    QFile::remove(out);
    QString stdOut, stdErr;
    QCOMPARE(RunAviExportCommand(QStringList{out, project} + options, stdOut, stdErr), 0);
    QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    QVERIFY(stdOut.contains(QString("%1 frames of %2x%3").arg(frames).arg(width).arg(height)));
    const ProbedMovie probe = ProbeMovie(out);
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QCOMPARE(probe.codec, codec);
    QCOMPARE(probe.width, width);
    QCOMPARE(probe.height, height);
    QCOMPARE(probe.frames, frames);
    QCOMPARE(probe.duration, double(frames));
    if (frames > 0) {
        // The pages are stretched to the movie size: the last frame is blue.
        const std::vector<QImage> decoded = DecodeMovie(out, width, height);
        QCOMPARE(int(decoded.size()), frames);
        const QColor last = decoded.back().pixelColor(width - 1, height - 1);
        QVERIFY(last.blue() > 240 && last.red() < 15 && last.green() < 15);
    }
}

void TestAviExportCommand::emptyTargetTakesFirstPage() {
    const QString guide = writeGuide("untargeted.pictra", {}, 1);
    const QString out = dir.filePath("first.avi");
    QString stdOut, stdErr;
    QCOMPARE(RunAviExportCommand({out, guide}, stdOut, stdErr), 0);
    const ProbedMovie probe = ProbeMovie(out);
    QCOMPARE(probe.width, 40);
    QCOMPARE(probe.height, 30);
    QCOMPARE(probe.frames, 3);
}

void TestAviExportCommand::usage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("no project") << QStringList{"o.avi"};
    QTest::newRow("three files") << QStringList{"o.avi", "g.pictra", "x"};
    QTest::newRow("unknown option") << QStringList{"o.avi", "g.pictra", "--title", "t"};
    QTest::newRow("width 0") << QStringList{"o.avi", "g.pictra", "--width", "0"};
    QTest::newRow("width not a number") << QStringList{"o.avi", "g.pictra", "--width", "1e3"};
    QTest::newRow("negative seconds") << QStringList{"o.avi", "g.pictra", "--seconds", "-1"};
    QTest::newRow("value missing") << QStringList{"o.avi", "g.pictra", "--seconds"};
    QTest::newRow("twice") << QStringList{"o.avi", "g.pictra", "--width", "2", "--width", "3"};
    QTest::newRow("unknown codec") << QStringList{"o.avi", "g.pictra", "--codec", "h264"};
    QTest::newRow("quality above 100")
        << QStringList{"o.avi", "g.pictra", "--codec", "mjpg", "--quality", "101"};
    QTest::newRow("quality without mjpg") << QStringList{"o.avi", "g.pictra", "--quality", "50"};
}

void TestAviExportCommand::usage() {
    QFETCH(QStringList, args);
    QString out, err;
    QCOMPARE(RunAviExportCommand(args, out, err), 2);
    QVERIFY2(err.startsWith("pictra: ") &&
                 err.contains("\nusage: pictra --export OUT.avi FILE.pictra"),
             qPrintable(err));
    QVERIFY(out.isEmpty());
}

void TestAviExportCommand::failures_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("guide");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such guide") << "o.avi"
                                   << "missing.pictra"
                                   << "missing.pictra";
    QTest::newRow("folder missing") << "no/o.avi"
                                    << "guide.pictra"
                                    << "保存するファイルが開けませんでした。";
    QTest::newRow("folder missing: why") << "no/o.avi"
                                         << "guide.pictra"
                                         << "no/o.avi に正しくないパスが含まれています。";
    QTest::newRow("rectangle overflows")
        << "o.avi"
        << "rect-overflow.pictra"
        << "編集用ストリームが作られませんでした。 (2147483647x10)";
    QTest::newRow("disk full") << "/dev/full"
                               << "guide.pictra"
                               << "ストリームのフォーマットを設定するのに失敗しました。";
}

void TestAviExportCommand::failures() {
    QFETCH(QString, output);
    QFETCH(QString, guide);
    QFETCH(QString, message);
    QString out, err;
    const QString target = output.startsWith('/') ? output : dir.filePath(output);
    QCOMPARE(RunAviExportCommand({target, dir.filePath(guide)}, out, err), 1);
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY(out.isEmpty());
    QVERIFY(QFileInfo::exists("/dev/full"));
    QVERIFY(!QFileInfo::exists(dir.filePath("o.avi")));
}

// A frame size the movie cannot have is refused before an existing file of
// that name is touched.
void TestAviExportCommand::movieThatCannotStartKeepsOldFile() {
    const QString target = dir.filePath("old.avi");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the movie of yesterday");
    old.close();
    QString out, err;
    QCOMPARE(
        RunAviExportCommand({target, dir.filePath("guide.pictra"), "--width", "40000"}, out, err),
        1);
    QVERIFY2(err.contains("編集用ストリームが作られませんでした。"), qPrintable(err));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the movie of yesterday"));
}

QTEST_GUILESS_MAIN(TestAviExportCommand)
#include "test_aviexportcommand.moc"
