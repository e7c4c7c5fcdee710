// The picture store's cache: pictures read from their files are held within a
// bound of bytes, the most recently used kept; background reads only fill
// free room; pictures held in memory until saved are never dropped; pages
// naming one file share one picture, read once however many ask at a time.
#include "data/picturestore.h"
#include "memorypicturefiles.h"

#include <QHash>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {
QString fileOf(int n) {
    return PictureStore::FileKey(QStringLiteral("/pictures/P%1").arg(n));
}
} // namespace

class TestPictureStore : public QObject {
    Q_OBJECT

    std::shared_ptr<MemoryFiles> m_files;
    std::shared_ptr<PictureStore> m_store;
    std::vector<StoredPicture> m_pictures; // by number, as the steps leave them

    void newStore(qint64 bound) {
        m_pictures.assign(10, StoredPicture());
        m_files = std::make_shared<MemoryFiles>();
        for (int n = 0; n < 10; ++n)
            m_files->Add(fileOf(n), solid(n * 20));
        m_store = PictureStore::Create(bound, m_files);
    }
    qint64 pictureBytes() const { return solid(0).image().sizeInBytes(); }

private slots:
    // Steps, one per word: uN uses picture N as a view does (opening its file
    // first when needed), bN reads it in the background, cN makes it a
    // picture held in memory (captured), sN saves that one to its file, xN
    // lets the pictures go. Then: the pictures whose pixels the store holds,
    // and the reads of files done.
    void cacheKeepsTheMostRecentWithinTheBound_data() {
        QTest::addColumn<double>("bound"); // in pictures
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("reads");
        QTest::newRow("dropped by bytes, the oldest first") << 3.0 << "u0 u1 u2 u3"
                                                            << "1 2 3" << 4;
        QTest::newRow("a picture used again is kept") << 3.0 << "u0 u1 u2 u0 u3"
                                                      << "0 2 3" << 4;
        QTest::newRow("held ones are not read again") << 2.0 << "u0 u1 u1 u0 u1"
                                                      << "0 1" << 2;
        QTest::newRow("a dropped one is read again") << 2.0 << "u0 u1 u2 u0"
                                                     << "0 2" << 4;
        QTest::newRow("a bound of part of a picture") << 2.5 << "u0 u1 u2"
                                                      << "1 2" << 3;
        QTest::newRow("background reads fill free room only") << 2.0 << "u0 b1 b2"
                                                              << "0 1" << 3;
        QTest::newRow("background reads drop nothing") << 1.0 << "u0 b1 u0"
                                                       << "0" << 2;
        QTest::newRow("the one used last stays, however large") << 0.0 << "u0 u1"
                                                                << "1" << 2;
        QTest::newRow("changed pictures are never dropped") << 1.0 << "c0 c1 c2 u3 u4"
                                                            << "0 1 2 4" << 2;
        QTest::newRow("saved, they may be dropped") << 1.0 << "c0 c1 s0 s1"
                                                    << "1" << 0;
        QTest::newRow("a saved one is read from its file") << 1.0 << "c0 s0 u1 u0"
                                                           << "0" << 2;
        QTest::newRow("pictures let go leave the cache") << 3.0 << "u0 u1 x u2"
                                                         << "2" << 3;
    }
    void cacheKeepsTheMostRecentWithinTheBound() {
        QFETCH(double, bound);
        QFETCH(QString, steps);
        QFETCH(QString, held);
        QFETCH(int, reads);
        newStore(qint64(bound * double(pictureBytes())));
        for (const QString& step : steps.split(u' ')) {
            const QChar what = step[0];
            const int n = step.mid(1).toInt();
            StoredPicture& picture = m_pictures[size_t(n)];
            if (what == u'x') {
                m_pictures.assign(10, StoredPicture());
                continue;
            }
            if ((what == u'u' || what == u'b') && picture.IsNull())
                picture = m_store->Open(fileOf(n));
            if (what == u'u')
                QVERIFY(!picture.Pixels().IsNull());
            else if (what == u'b')
                QCOMPARE(picture.Preload(), PictureState::Ready);
            else if (what == u'c')
                picture = m_store->Hold(solid(250));
            else if (what == u's')
                picture.TakeFile(fileOf(n), FileStamp());
        }
        QStringList heldNow;
        for (int n = 0; n < 10; ++n)
            if (!m_pictures[size_t(n)].HeldPixels().IsNull())
                heldNow << QString::number(n);
        QCOMPARE(heldNow.join(u' '), held);
        QCOMPARE(m_files->AllReads(), reads);
        // What the store counts is what it holds.
        const PictureStore::Usage usage = m_store->GetUsage();
        QCOMPARE(usage.readCount + usage.changedCount, int(heldNow.size()));
        QCOMPARE(usage.readBytes + usage.changedBytes, heldNow.size() * pictureBytes());
    }

    // Many pages naming one file, asking for its pixels from many threads at
    // once: one picture, one read, the same pixels for all.
    void pagesNamingOneFileShareOneRead() {
        newStore(10 * pictureBytes());
        m_files->SetDelay(std::chrono::milliseconds(50));
        std::vector<StoredPicture> pages;
        for (int i = 0; i < 400; ++i)
            pages.push_back(m_store->Open(fileOf(7)));
        for (const StoredPicture& page : pages)
            QVERIFY(page.SameAs(pages[0]));
        std::vector<std::thread> threads;
        std::atomic<int> same = 0;
        const uchar* bits[8] = {};
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                const CImage pixels = pages[size_t(t * 50)].Pixels();
                bits[t] = pixels.GetBits();
                same += pixels.image().pixelColor(0, 0) == QColor(140, 140, 140);
            });
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(same.load(), 8);
        QCOMPARE(m_files->Reads(fileOf(7)), 1);
        for (const uchar* b : bits)
            QCOMPARE(b, bits[0]);
        QCOMPARE(m_store->GetUsage().readCount, 1);
    }

    // What a picture knows without its pixels, and what an unreadable one is.
    void sizeAndStateWithoutPixels() {
        newStore(pictureBytes());
        const StoredPicture picture = m_store->Open(fileOf(3));
        QCOMPARE(picture.State(), PictureState::Waiting);
        QCOMPARE(picture.Size(), QSize(kSide, kSide));
        QVERIFY(!picture.IsNull());
        QCOMPARE(m_files->AllReads(), 0);
        QVERIFY(picture.HeldPixels().IsNull());
        QVERIFY(picture.WaitForPixels(std::chrono::milliseconds(10)).IsNull());
        QVERIFY(!picture.Pixels().IsNull());
        QCOMPARE(picture.State(), PictureState::Ready);

        const StoredPicture missing = m_store->Open(fileOf(42));
        QCOMPARE(missing.State(), PictureState::Unreadable);
        QVERIFY(missing.IsNull());
        QVERIFY(missing.Size().isEmpty());
        QVERIFY(missing.Pixels().IsNull());

        const StoredPicture none;
        QVERIFY(none.IsNull());
        QCOMPARE(none.State(), PictureState::None);
        QVERIFY(StoredPicture(CImage()).IsNull());

        const StoredPicture captured = m_store->Hold(solid(9));
        QCOMPARE(captured.State(), PictureState::Changed);
        QVERIFY(captured.IsChanged());
        QVERIFY(captured.File().isEmpty());
    }

    // A picture whose file changed meanwhile is a picture of its own; one
    // read again takes the file as it is now.
    void aChangedFileIsAnotherPicture() {
        newStore(10 * pictureBytes());
        const StoredPicture before = m_store->Open(fileOf(1));
        QVERIFY(!before.Pixels().IsNull());
        QVERIFY(m_store->Open(fileOf(1)).SameAs(before));
        QVERIFY(!m_store->Open(fileOf(2)).SameAs(before));
        FileCause cause;
        m_files->Write(solid(77), fileOf(1), cause); // another program writes the file
        const StoredPicture after = m_store->Open(fileOf(1));
        QVERIFY(!after.SameAs(before));
        QCOMPARE(after.Pixels().image().pixelColor(0, 0), QColor(77, 77, 77));
        QCOMPARE(before.HeldPixels().image().pixelColor(0, 0), QColor(20, 20, 20));
        const FileStamp old = before.Stamp();
        before.Reread();
        QCOMPARE(before.State(), PictureState::Waiting);
        QVERIFY(before.HeldPixels().IsNull());
        QVERIFY(before.Stamp() != old);
        QCOMPARE(before.Pixels().image().pixelColor(0, 0), QColor(77, 77, 77));
    }

    // A read that finds no memory makes room: the read pictures are dropped
    // (changed ones stay) and it is tried once more; failing again, the
    // picture says so and is tried anew when it is next used.
    void noMemoryDropsTheCacheThenSaysSo_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("shown");
        QTest::newRow("room made") << 1 << true;
        QTest::newRow("no room even then") << 2 << false;
    }
    void noMemoryDropsTheCacheThenSaysSo() {
        QFETCH(int, failures);
        QFETCH(bool, shown);
        newStore(5 * pictureBytes());
        for (int n = 0; n < 3; ++n) {
            m_pictures[size_t(n)] = m_store->Open(fileOf(n));
            QVERIFY(!m_pictures[size_t(n)].Pixels().IsNull());
        }
        m_pictures[9] = m_store->Hold(solid(1));
        const StoredPicture picture = m_store->Open(fileOf(5));
        m_files->FailReads(failures);
        QCOMPARE(!picture.Pixels().IsNull(), shown);
        QCOMPARE(picture.State(), shown ? PictureState::Ready : PictureState::NoMemory);
        QVERIFY(!picture.IsNull()); // still a picture, in its file
        QCOMPARE(m_store->GetUsage().readCount, shown ? 1 : 0);
        QVERIFY(!m_pictures[9].HeldPixels().IsNull());
        QVERIFY(!picture.Pixels().IsNull()); // memory again: read
        QCOMPARE(picture.State(), PictureState::Ready);
    }

    // Lowering the bound drops read pictures at once; changed ones stay.
    void lowerBoundDropsAtOnce() {
        newStore(5 * pictureBytes());
        for (int n = 0; n < 4; ++n) {
            m_pictures[size_t(n)] = m_store->Open(fileOf(n));
            m_pictures[size_t(n)].Pixels();
        }
        m_pictures[9] = m_store->Hold(solid(1));
        m_store->SetBound(pictureBytes());
        QCOMPARE(m_store->GetUsage().readCount, 1);
        QVERIFY(!m_pictures[3].HeldPixels().IsNull()); // the most recent
        QCOMPARE(m_store->DropRead(), pictureBytes());
        QCOMPARE(m_store->GetUsage().readCount, 0);
        QVERIFY(!m_pictures[9].HeldPixels().IsNull());
    }
};

QTEST_GUILESS_MAIN(TestPictureStore)
#include "test_picturestore.moc"
