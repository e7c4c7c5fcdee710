// Two real programs on one guide, on a real X server with a window manager.
// The second is told at start that the guide is open in the first. The first
// deletes a page and saves; the second, saving after, is asked before it
// writes over that: No keeps the deletion on disk, Yes writes its own guide.
#include "data/cdata.h"
#include "data/projectfile.h"
#include "programwindow.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The program's message boxes are captioned "Pictra" (as is the balloon, which
// is not modal).
const QString kBox = QStringLiteral("^Pictra$");
const QString kCaption = QString::fromUtf8("guide.pictra - Nemor Pictra 0.9");

CImage Solid(QColor color) {
    CImage image;
    image.Create(120, 80);
    image.image().fill(color);
    return image;
}

// The active window gets the keys.
void Keys(const QString& window, const QString& keys) {
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    QTest::qWait(200);
    Xdotool({QStringLiteral("key"), keys});
}
} // namespace

class TestTwoInstances : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QProcess first, second;
    QString guide;

    int pagesOnDisk() {
        CData data;
        return ReadProject(guide, data).Ok() ? data.PageCount() : -1;
    }

    // Waits for a box of the program, answers it with a key, and waits for it
    // to go. False when no box came.
    bool answerBox(const QProcess& program, const QString& key) {
        const QString box = WaitForWindow(kBox, program.processId(), 10000, true);
        if (box.isEmpty())
            return false;
        Keys(box, key);
        for (int i = 0; i < 50 && !WaitForWindow(kBox, program.processId(), 0, true).isEmpty(); ++i)
            QTest::qWait(100);
        return true;
    }

    static void stop(QProcess& program) {
        program.terminate();
        if (!program.waitForFinished(5000))
            program.kill();
    }

private slots:
    void initTestCase() {
        CData data;
        for (int i = 0; i < 3; ++i)
            data.pages.emplace_back(Solid(QColor::fromHsv(i * 120, 200, 200)), i,
                                    QString::fromUtf8("手順%1").arg(i + 1));
        data.nextCaptureNumber = 3;
        guide = dir.filePath(QStringLiteral("guide.pictra"));
        QVERIFY(WriteProject(guide, data).Ok());
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void cleanupTestCase() {
        stop(first);
        stop(second);
    }

    void secondCopyIsToldAndLastSaveAsks() {
        first.start(QStringLiteral(PICTRA_BINARY_DIR "/pictra"), {guide});
        QVERIFY(first.waitForStarted());
        ProgramWindow a;
        a.id = WaitForWindow(kCaption, first.processId());
        QVERIFY2(!a.id.isEmpty(), "the first program's window did not appear");
        QTest::qWait(800);
        QVERIFY2(WaitForWindow(kBox, first.processId(), 0, true).isEmpty(),
                 "the first program should open the guide without a word");

        second.start(QStringLiteral(PICTRA_BINARY_DIR "/pictra"), {guide});
        QVERIFY(second.waitForStarted());
        QVERIFY2(answerBox(second, QStringLiteral("Return")),
                 "the second program did not say the guide is open elsewhere");
        ProgramWindow b;
        b.id = WaitForWindow(kCaption, second.processId());
        QVERIFY2(!b.id.isEmpty(), "the second program's window did not appear");
        QTest::qWait(500);

        // The first deletes the first page (right-click on it, 画像消去) and saves.
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), a.id});
        QTest::qWait(500);
        a.ReadGeometry();
        const auto rows = a.RowBands(Screen());
        QCOMPARE(rows.size(), 3);
        Xdotool({QStringLiteral("mousemove"), QString::number(a.client.x() + 40),
                 QString::number((rows[0].first + rows[0].second) / 2), QStringLiteral("click"),
                 QStringLiteral("3")});
        QTest::qWait(400);
        Xdotool({QStringLiteral("key"), QStringLiteral("d")});
        QTRY_COMPARE_WITH_TIMEOUT(WindowName(a.id), QStringLiteral("*") + kCaption, 5000);
        Keys(a.id, QStringLiteral("ctrl+s"));
        QTRY_COMPARE_WITH_TIMEOUT(WindowName(a.id), kCaption, 5000);
        QCOMPARE(pagesOnDisk(), 2);

        // The second saves after it: asked, No keeps the deletion.
        Keys(b.id, QStringLiteral("ctrl+s"));
        QVERIFY2(answerBox(second, QStringLiteral("Escape")),
                 "the second program wrote over the changed guide without asking");
        QCOMPARE(pagesOnDisk(), 2);
        // Asked again, Yes writes its own three pages.
        Keys(b.id, QStringLiteral("ctrl+s"));
        QVERIFY(answerBox(second, QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(pagesOnDisk(), 3, 5000);
        QVERIFY(first.state() == QProcess::Running && second.state() == QProcess::Running);
    }
};

QTEST_MAIN(TestTwoInstances)
#include "test_twoinstances_e2e.moc"
