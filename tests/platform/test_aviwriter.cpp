// The AVI writer's byte layout, read back with a RIFF parser of the test's own.
#include "platform/aviframe.h" // DibFrameBytes
#include "platform/aviwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {
uint32_t u32(const QByteArray& d, qint64 at) {
    const auto* p = reinterpret_cast<const uchar*>(d.constData() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t u16(const QByteArray& d, qint64 at) {
    const auto* p = reinterpret_cast<const uchar*>(d.constData() + at);
    return uint16_t(p[0] | p[1] << 8);
}
uint64_t u64(const QByteArray& d, qint64 at) {
    return u32(d, at) | uint64_t(u32(d, at + 4)) << 32;
}

struct Chunk {
    QByteArray id;   // "RIFF", "LIST" or a chunk's own code
    QByteArray type; // the list type of RIFF and LIST
    qint64 pos = 0;  // of the header
    uint32_t size = 0;
    std::vector<Chunk> children;
    qint64 data() const { return pos + 8; }
    const Chunk* find(const char* code) const {
        for (const Chunk& c : children)
            if (c.id == code || c.type == code)
                return &c;
        return nullptr;
    }
    int count(const char* code) const {
        int n = 0;
        for (const Chunk& c : children)
            n += c.id == code || c.type == code;
        return n;
    }
};

// Parses the chunks between begin and end; every chunk must end inside its
// list and lists must be filled exactly, padding included.
std::vector<Chunk> parse(const QByteArray& d, qint64 begin, qint64 end) {
    std::vector<Chunk> out;
    qint64 at = begin;
    while (at < end) {
        if (end - at < 8) {
            qWarning("stray bytes at %lld", at);
            return {};
        }
        Chunk c;
        c.pos = at;
        c.id = d.mid(at, 4);
        c.size = u32(d, at + 4);
        const qint64 next = at + 8 + c.size + (c.size & 1);
        if (next > end) {
            qWarning("chunk at %lld runs past its list", at);
            return {};
        }
        if (c.id == "RIFF" || c.id == "LIST") {
            c.type = d.mid(at + 8, 4);
            c.children = parse(d, at + 12, at + 8 + c.size);
        }
        out.push_back(std::move(c));
        at = next;
    }
    return out;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sample(int size, int seed) {
    QByteArray s(size, '\0');
    for (int i = 0; i < size; ++i)
        s[i] = char((i * 7 + seed * 31) & 0xFF);
    return s;
}
} // namespace

class TestAviWriter : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void openDml();
    void copiedRepeatsSameBytes();
    void createFailure();
    void fullDevice();
    void failureMidway();
};

void TestAviWriter::layout_data() {
    QTest::addColumn<bool>("compressed");
    QTest::newRow("DIB") << false;
    QTest::newRow("MJPG") << true;
}

void TestAviWriter::layout() {
    QFETCH(bool, compressed);
    QTemporaryDir dir;
    const QString path = dir.filePath("m.avi");
    AviWriter w;
    QVERIFY(w.Create(path));
    AviStreamFormat format;
    format.width = 7;
    format.height = 3;
    format.handler = FourCC(compressed ? "MJPG" : "DIB ");
    format.compression = compressed ? FourCC("MJPG") : 0;
    format.imageSize = uint32_t(DibFrameBytes(7, 3));
    QVERIFY(w.WriteHeader(format));
    const QByteArray a = sample(101, 1), b = sample(64, 2);
    QVERIFY(w.WriteSample(a.constData(), a.size(), 2)); // odd: padded
    QVERIFY(w.WriteSample(b.constData(), b.size(), 0)); // nothing
    QVERIFY(w.WriteSample(b.constData(), b.size(), 1));
    QVERIFY(w.Close());
    QCOMPARE(w.RiffCount(), 1);

    const QByteArray d = readAll(path);
    const std::vector<Chunk> top = parse(d, 0, d.size());
    QCOMPARE(top.size(), size_t(1));
    const Chunk& riff = top[0];
    QCOMPARE(riff.type, QByteArray("AVI "));
    QCOMPARE(qint64(riff.size) + 8, d.size());
    QCOMPARE(riff.children.size(), size_t(3));
    const Chunk* hdrl = riff.find("hdrl");
    const Chunk* movi = riff.find("movi");
    const Chunk* idx1 = riff.find("idx1");
    QVERIFY(hdrl && movi && idx1);
    QVERIFY(hdrl->pos < movi->pos && movi->pos < idx1->pos);

    // Main header: one frame a second, the frame count, the largest sample.
    const Chunk* avih = hdrl->find("avih");
    QVERIFY(avih);
    QCOMPARE(avih->size, 56u);
    QCOMPARE(u32(d, avih->data()), 1000000u);
    QCOMPARE(u32(d, avih->data() + 12) & 0x10, 0x10u); // has an index
    QCOMPARE(u32(d, avih->data() + 16), 3u);
    QCOMPARE(u32(d, avih->data() + 24), 1u);
    QCOMPARE(u32(d, avih->data() + 28), 101u);
    QCOMPARE(u32(d, avih->data() + 32), 7u);
    QCOMPARE(u32(d, avih->data() + 36), 3u);
    QVERIFY(!hdrl->find("odml")); // a small file stays a plain AVI file

    const Chunk* strl = hdrl->find("strl");
    QVERIFY(strl);
    QStringList order;
    for (const Chunk& c : strl->children)
        order << QString::fromLatin1(c.id);
    QCOMPARE(order, QStringList({"strh", "strf", "JUNK", "strn"}));
    const qint64 h = strl->find("strh")->data();
    QCOMPARE(strl->find("strh")->size, 56u);
    QCOMPARE(d.mid(h, 4), QByteArray("vids"));
    QCOMPARE(d.mid(h + 4, 4), QByteArray(compressed ? "MJPG" : "DIB "));
    QCOMPARE(u32(d, h + 8), 0u);  // flags
    QCOMPARE(u32(d, h + 20), 1u); // scale
    QCOMPARE(u32(d, h + 24), 1u); // rate
    QCOMPARE(u32(d, h + 28), 0u); // start
    QCOMPARE(u32(d, h + 32), 3u); // length
    QCOMPARE(u32(d, h + 40), 0xFFFFFFFFu);
    QCOMPARE(u32(d, h + 44), 0u);
    QCOMPARE(u16(d, h + 48), 0);
    QCOMPARE(u16(d, h + 50), 0);
    QCOMPARE(u16(d, h + 52), 7);
    QCOMPARE(u16(d, h + 54), 3);
    const Chunk* strf = strl->find("strf");
    QCOMPARE(strf->size, 40u);
    QCOMPARE(u32(d, strf->data()), 40u);
    QCOMPARE(u32(d, strf->data() + 4), 7u);
    QCOMPARE(u32(d, strf->data() + 8), 3u);
    QCOMPARE(u16(d, strf->data() + 12), 1);
    QCOMPARE(u16(d, strf->data() + 14), 24);
    QCOMPARE(u32(d, strf->data() + 16), compressed ? FourCC("MJPG") : 0u);
    QCOMPARE(u32(d, strf->data() + 20), 3u * 24u);
    const Chunk* strn = strl->find("strn");
    QCOMPARE(d.mid(strn->data(), qint64(strn->size)), QByteArray("VIDEO\0", 6));

    // One chunk per frame, the same bytes for the repeated sample.
    const QByteArray id = compressed ? "00dc" : "00db";
    QCOMPARE(movi->children.size(), size_t(3));
    const QByteArray expected[] = {a, a, b};
    for (int i = 0; i < 3; ++i) {
        const Chunk& c = movi->children[size_t(i)];
        QCOMPARE(c.id, id);
        QCOMPARE(d.mid(c.data(), c.size), expected[i]);
    }
    QCOMPARE(d.at(movi->children[0].data() + 101), '\0'); // the pad byte

    // idx1: every frame a key frame, offsets from the "movi" code.
    QCOMPARE(idx1->size, 3u * 16u);
    for (int i = 0; i < 3; ++i) {
        const qint64 e = idx1->data() + 16 * i;
        QCOMPARE(d.mid(e, 4), id);
        QCOMPARE(u32(d, e + 4), 0x10u);
        QCOMPARE(qint64(u32(d, e + 8)) + movi->pos + 8, movi->children[size_t(i)].pos);
        QCOMPARE(u32(d, e + 12), movi->children[size_t(i)].size);
    }
}

void TestAviWriter::openDml() {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.avi");
    const qint64 limit = 64 * 1024;
    AviWriter w(limit);
    QVERIFY(w.Create(path));
    AviStreamFormat format;
    format.width = 60;
    format.height = 50;
    format.imageSize = uint32_t(DibFrameBytes(60, 50));
    QVERIFY(w.WriteHeader(format));
    const int frames = 40;
    std::vector<QByteArray> written;
    for (int i = 0; i < frames / 4; ++i) {
        written.push_back(sample(int(format.imageSize), i));
        QVERIFY(w.WriteSample(written.back().constData(), written.back().size(), 4));
    }
    QVERIFY(w.Close());
    QVERIFY(w.RiffCount() >= 4);

    const QByteArray d = readAll(path);
    const std::vector<Chunk> top = parse(d, 0, d.size());
    QCOMPARE(int(top.size()), w.RiffCount());
    QCOMPARE(top[0].type, QByteArray("AVI "));
    for (size_t i = 1; i < top.size(); ++i) {
        QCOMPARE(top[i].type, QByteArray("AVIX"));
        QCOMPARE(top[i].children.size(), size_t(1));
    }
    for (const Chunk& riff : top)
        QVERIFY(qint64(riff.size) + 8 <= limit);

    const Chunk* hdrl = top[0].find("hdrl");
    const Chunk* strl = hdrl->find("strl");
    const Chunk* indx = strl->find("indx");
    QVERIFY(indx);
    QVERIFY(!strl->find("JUNK"));
    const Chunk* odml = hdrl->find("odml");
    QVERIFY(odml);
    QCOMPARE(u32(d, odml->find("dmlh")->data()), uint32_t(frames));
    QCOMPARE(u32(d, strl->find("strh")->data() + 32), uint32_t(frames));
    const int firstFrames = int(top[0].find("movi")->count("00db"));
    QCOMPARE(u32(d, hdrl->find("avih")->data() + 16), uint32_t(firstFrames));
    QCOMPARE(top[0].find("idx1")->size, uint32_t(16 * firstFrames));

    // The super index names each RIFF list's standard index, in order; every
    // entry of those points at a frame's data.
    QCOMPARE(u16(d, indx->data()), 4);
    QCOMPARE(uchar(d.at(indx->data() + 3)), uchar(0));
    const uint32_t lists = u32(d, indx->data() + 4);
    QCOMPARE(int(lists), w.RiffCount());
    QCOMPARE(d.mid(indx->data() + 8, 4), QByteArray("00db"));
    int frame = 0;
    for (uint32_t s = 0; s < lists; ++s) {
        const qint64 e = indx->data() + 24 + 16 * s;
        const qint64 ixPos = qint64(u64(d, e));
        const Chunk* movi = top[s].find("movi");
        QCOMPARE(movi->children.back().pos, ixPos);
        QCOMPARE(movi->children.back().id, QByteArray("ix00"));
        QCOMPARE(u32(d, e + 8), movi->children.back().size + 8);
        const uint32_t entries = u32(d, ixPos + 8 + 4);
        QCOMPARE(u32(d, e + 12), entries);
        QCOMPARE(uchar(d.at(ixPos + 8 + 3)), uchar(1));
        const qint64 base = qint64(u64(d, ixPos + 8 + 12));
        QCOMPARE(base, movi->pos);
        for (uint32_t k = 0; k < entries; ++k, ++frame) {
            const qint64 at = base + u32(d, ixPos + 8 + 24 + 8 * k);
            const uint32_t size = u32(d, ixPos + 8 + 24 + 8 * k + 4);
            QCOMPARE(d.mid(at - 8, 4), QByteArray("00db"));
            QCOMPARE(d.mid(at, size), written[size_t(frame / 4)]);
        }
    }
    QCOMPARE(frame, frames);
}

// Repeats copied inside the file and repeats written from memory give the
// same file, across RIFF lists too.
void TestAviWriter::copiedRepeatsSameBytes() {
    QTemporaryDir dir;
    QByteArray files[2];
    for (int copy = 0; copy < 2; ++copy) {
        const QString path = dir.filePath(QString::number(copy));
        AviWriter w(16 * 1024, copy == 1);
        AviStreamFormat format;
        format.width = format.height = 30;
        QVERIFY(w.Create(path) && w.WriteHeader(format));
        for (int i = 0; i < 6; ++i) {
            const QByteArray s = sample(2999 + i, i);
            QVERIFY(w.WriteSample(s.constData(), s.size(), i));
        }
        QVERIFY(w.Close());
        QVERIFY(w.RiffCount() > 2);
        files[copy] = readAll(path);
    }
    QVERIFY(files[0].size() > 15 * 3000);
    QVERIFY(files[0] == files[1]);
}

void TestAviWriter::createFailure() {
    QTemporaryDir dir;
    AviWriter w;
    QVERIFY(!w.Create(dir.filePath("missing/m.avi")));
    QCOMPARE(w.Error(), FileCause::badPath); // the folder is missing, not the file
    QVERIFY(!w.WriteHeader(AviStreamFormat()));
    QVERIFY(!w.Close());
    QVERIFY(!w.Create(dir.path())); // a folder
    QCOMPARE(w.Error(), FileCause::accessDenied);
}

void TestAviWriter::fullDevice() {
    AviWriter w;
    QVERIFY(w.Create("/dev/full"));
    AviStreamFormat format;
    format.width = format.height = 2;
    QVERIFY(!w.WriteHeader(format));
    QCOMPARE(w.Error(), FileCause::diskFull);
    const char byte = 0;
    QVERIFY(!w.WriteSample(&byte, 1));
    QVERIFY(!w.Close());
}

// The file system refuses to go on halfway through the movie: the writer
// says so at the write that failed, skips the rest and fails the close.
void TestAviWriter::failureMidway() {
    QTemporaryDir dir;
    const QString path = dir.filePath("m.avi");
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100 * 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);

    AviWriter w;
    bool created = w.Create(path);
    AviStreamFormat format;
    format.width = format.height = 100;
    bool headed = created && w.WriteHeader(format);
    const QByteArray frame = sample(30000, 3);
    int written = 0;
    while (headed && written < 10 && w.WriteSample(frame.constData(), frame.size()))
        ++written;
    const bool afterwards = w.WriteSample(frame.constData(), frame.size());
    const bool closed = w.Close();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(created && headed);
    QCOMPARE(written, 3);
    QVERIFY(!afterwards);
    QVERIFY(!closed);
    QCOMPARE(w.Error(), FileCause::diskFull);
}

QTEST_GUILESS_MAIN(TestAviWriter)
#include "test_aviwriter.moc"
