// The background reading of a guide's pictures: every picture not read yet
// is read once, from the page given on; a picture asked for goes first; a
// pass finishes once, with the count of pictures that could not be read; a
// pass replaced or stopped does not finish for the guide it was reading.
#include "data/cdata.h"
#include "data/pictureloader.h"
#include "data/picturestore.h"
#include "memorypicturefiles.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
QString fileOf(int n) {
    return PictureStore::FileKey(QStringLiteral("/loader/P%1").arg(n));
}
} // namespace

class TestPictureLoader : public QObject {
    Q_OBJECT
    std::shared_ptr<MemoryFiles> m_files;
    std::shared_ptr<PictureStore> m_store;

    // A guide of pages pages over files P0 and on, the ones in broken
    // readable by their headers only.
    CData guide(int pages, const QList<int>& broken = {}) {
        m_files = std::make_shared<MemoryFiles>();
        m_store = PictureStore::Create(qint64(1) << 30, m_files);
        CData data;
        for (int n = 0; n < pages; ++n) {
            m_files->Add(fileOf(n), solid(n));
            if (broken.contains(n))
                m_files->Break(fileOf(n));
            data.pages.emplace_back(m_store->Open(fileOf(n)), n, QString::number(n));
        }
        return data;
    }

private slots:
    void passReadsEachPictureOnceFromThePageGiven() {
        CData data = guide(12, {3, 7});
        data.pages.push_back(data.pages[5]); // a page sharing a picture reads nothing more
        PictureLoader loader;
        QSignalSpy finished(&loader, &PictureLoader::Finished);
        loader.Start(data, 10);
        QVERIFY(loader.IsLoading());
        QCOMPARE(m_files->AllReads(), 0); // not before the event loop has run
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), 2);
        QCOMPARE(finished[0][1].toString(), fileOf(3));
        QVERIFY(!loader.IsLoading());
        for (int n = 0; n < 12; ++n)
            QCOMPARE(m_files->Reads(fileOf(n)), 1);
        // Two readers side by side: the pages from 10 on come first, those
        // just before 10 last.
        const QStringList order = m_files->Order();
        QCOMPARE(order.size(), 12);
        QVERIFY(order.indexOf(fileOf(10)) < 2);
        QVERIFY(order.indexOf(fileOf(9)) >= 10);
        QVERIFY(data.pages[3].image.IsNull());
        QCOMPARE(data.pages[4].image.State(), PictureState::Ready);
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
    }

    // Pictures that find no memory are counted apart from the unreadable
    // ones, keep their size, and are read again when they are asked for.
    void picturesWithoutMemoryAreCountedAndTriedAgain() {
        CData data = guide(8, {1});
        m_files->Starve(fileOf(2));
        m_files->Starve(fileOf(6));
        PictureLoader loader;
        QSignalSpy finished(&loader, &PictureLoader::Finished);
        loader.Start(data, 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished[0][0].toInt(), 1);
        QCOMPARE(finished[0][1].toString(), fileOf(1));
        QCOMPARE(finished[0][2].toInt(), 2);
        for (int n : {2, 6}) {
            const StoredPicture& picture = data.pages[size_t(n)].image;
            QCOMPARE(picture.State(), PictureState::NoMemory);
            QVERIFY(!picture.IsNull());
            QCOMPARE(picture.Size(), QSize(kSide, kSide));
        }
        QCOMPARE(data.pages[3].image.State(), PictureState::Ready);
        const int before = m_files->Reads(fileOf(2));
        QVERIFY(data.pages[2].image.Pixels().IsNull());
        QVERIFY(m_files->Reads(fileOf(2)) > before); // (again once the cache is given back)
        QCOMPARE(m_store->GetUsage().readCount, 0);
    }

    void askedPictureComesFirst() {
        CData data = guide(30);
        m_files->SetDelay(std::chrono::milliseconds(20));
        PictureLoader loader;
        QSignalSpy read(&loader, &PictureLoader::PicturesRead);
        loader.Start(data, 0);
        QTest::qWait(30);
        loader.Fetch(data.pages[29].image);
        QTRY_VERIFY(!data.pages[29].image.HeldPixels().IsNull());
        QVERIFY(m_files->Order().indexOf(fileOf(29)) < 6);
        QVERIFY(read.size() >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(!loader.IsLoading(), 10000);
        QCOMPARE(m_files->Reads(fileOf(29)), 1);
    }

    void replacedPassFinishesOnceForTheNewGuide() {
        CData first = guide(40);
        m_files->SetDelay(std::chrono::milliseconds(5));
        PictureLoader loader;
        QSignalSpy finished(&loader, &PictureLoader::Finished);
        loader.Start(first, 0);
        QTest::qWait(20); // reads of the first guide under way
        const auto firstFiles = m_files;
        CData second = guide(10, {0});
        loader.Start(second, 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(finished[0][0].toInt(), 1);
        QTest::qWait(100);
        QCOMPARE(finished.size(), 1);
        QVERIFY(firstFiles->AllReads() < 40); // the first guide was left
        QCOMPARE(m_files->AllReads(), 10);
    }

    void stoppedPassNeverFinishes() {
        CData data = guide(40);
        m_files->SetDelay(std::chrono::milliseconds(5));
        PictureLoader loader;
        QSignalSpy finished(&loader, &PictureLoader::Finished);
        loader.Start(data, 0);
        QTest::qWait(20);
        loader.Stop();
        QVERIFY(!loader.IsLoading());
        QTest::qWait(200);
        QCOMPARE(finished.size(), 0);
        QVERIFY(m_files->AllReads() < 40);
    }
};

QTEST_GUILESS_MAIN(TestPictureLoader)
#include "test_pictureloader.moc"
