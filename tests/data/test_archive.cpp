// The project file's byte layout: what a new guide writes, the string prefixes,
// every form the reader takes, and how a damaged file fails.
#include "data/archive.h"
#include "data/cdata.h"
#include "data/projectfile.h"

#include <QtTest>

namespace {
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray store(CData& data) {
    CArchive ar;
    SerializeProject(ar, data);
    return ar.Buffer();
}

CArchive::Error load(const QByteArray& bytes, CData& data) {
    CArchive ar(bytes.constData(), bytes.size());
    SerializeProject(ar, data);
    return ar.GetError();
}

QByteArray storeString(const QString& text) {
    CArchive ar;
    QString copy = text;
    ar.String(copy);
    return ar.Buffer();
}
} // namespace

class TestArchive : public QObject {
    Q_OBJECT
private slots:
    void init() { formatVersion = 0.9f; }

    void newGuideIsTheKnown91Bytes() {
        CData data;
        const QByteArray expected = hex("66 66 66 3F 00 00 00 00 FF FA E6 00 A0 50 00 00"
                                        "00 00 00 00 0C 00 00 00 0D 82 6C 82 72 20 83 53"
                                        "83 56 83 62 83 4E 90 01 00 00 00 00 00 00 00 00"
                                        "00 00 00 00 00 00 00 00 00 00 FF FF FF FF 0C 4E"
                                        "65 6D 6F 72 20 50 69 63 74 72 61 00 00 00 00 00"
                                        "00 00 00 05 00 00 00 00 00 00 00");
        QCOMPARE(expected.size(), 91);
        QCOMPARE(store(data), expected);
    }

    void pageRecord() {
        CDataList page;
        page.captureNumber = 3;
        page.description = QStringLiteral("abc");
        CArchive ar;
        page.Serialize(ar);
        QCOMPARE(ar.Buffer(), hex("03 00 00 00 03 61 62 63"));
    }

    void lengthPrefix_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("empty") << 0 << hex("00");
        QTest::newRow("254") << 254 << hex("FE");
        QTest::newRow("255") << 255 << hex("FF FF 00");
        QTest::newRow("300") << 300 << hex("FF 2C 01");
        QTest::newRow("65533") << 65533 << hex("FF FD FF");
        QTest::newRow("65534") << 65534 << hex("FF FF FF FE FF 00 00");
        QTest::newRow("70000") << 70000 << hex("FF FF FF 70 11 01 00");
    }
    void lengthPrefix() {
        QFETCH(int, length);
        QFETCH(QByteArray, prefix);
        const QByteArray bytes = storeString(QString(length, QLatin1Char('x')));
        QCOMPARE(bytes.left(prefix.size()), prefix);
        QCOMPARE(bytes.size(), prefix.size() + length);
        // And it reads back.
        CArchive ar(bytes.constData(), bytes.size());
        QString text;
        ar.String(text);
        QVERIFY(ar.Ok());
        QCOMPARE(text.size(), length);
        QCOMPARE(ar.BytesLeft(), 0);
    }

    void doubleByteLengthCountsBytes() {
        // Six double-byte characters and one space: 13 bytes of code page 932.
        QCOMPARE(storeString(QString::fromUtf8("ＭＳ ゴシック")).left(1), hex("0D"));
    }

    // Every string form the reader accepts, including those the writer never
    // produces.
    void readForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("byte") << hex("03 61 62 63") << QStringLiteral("abc");
        QTest::newRow("u16") << hex("FF 03 00 61 62 63") << QStringLiteral("abc");
        QTest::newRow("u32") << hex("FF FF FF 03 00 00 00 61 62 63") << QStringLiteral("abc");
        QTest::newRow("u64") << hex("FF FF FF FF FF FF FF 03 00 00 00 00 00 00 00 61 62 63")
                             << QStringLiteral("abc");
        QTest::newRow("utf16 byte") << hex("FF FE FF 02 42 30 44 30") << QString::fromUtf8("あい");
        QTest::newRow("utf16 u16")
            << hex("FF FE FF FF 02 00 42 30 44 30") << QString::fromUtf8("あい");
        QTest::newRow("utf16 u32")
            << hex("FF FE FF FF FF FF 02 00 00 00 42 30 44 30") << QString::fromUtf8("あい");
        QTest::newRow("cp932") << hex("04 82 A0 82 A2") << QString::fromUtf8("あい");
    }
    void readForms() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        CArchive ar(bytes.constData(), bytes.size());
        QString read;
        ar.String(read);
        QVERIFY(ar.Ok());
        QCOMPARE(read, text);
        QCOMPARE(ar.BytesLeft(), 0);
    }

    void badLengths_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::newRow("64-bit above 2^31-1")
            << hex("FF FF FF FF FF FF FF 00 00 00 80 00 00 00 00") << int(CArchive::Error::Generic);
        QTest::newRow("more than left") << hex("05 61 62") << int(CArchive::Error::EndOfFile);
        // A 4 GiB claim in a short file fails at once, without allocating.
        QTest::newRow("4 GiB claim")
            << hex("FF FF FF FE FF FF FF 61") << int(CArchive::Error::EndOfFile);
        QTest::newRow("utf16 odd")
            << hex("FF FE FF 02 42 30 44") << int(CArchive::Error::EndOfFile);
        QTest::newRow("cut prefix") << hex("FF FF") << int(CArchive::Error::EndOfFile);
    }
    void badLengths() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        CArchive ar(bytes.constData(), bytes.size());
        QString read = QStringLiteral("kept");
        ar.String(read);
        QCOMPARE(int(ar.GetError()), error);
        QCOMPARE(read, QStringLiteral("kept"));
    }

    // Text that code page 932 cannot hold exactly goes out in the UTF-16 form
    // and comes back unchanged; text it holds stays in code page 932.
    void unicodeRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("utf16");
        QTest::newRow("ascii") << QStringLiteral("Step 1") << false;
        QTest::newRow("japanese") << QString::fromUtf8("設定を開く") << false;
        QTest::newRow("yen folds") << QString::fromUtf8("¥100") << true;
        QTest::newRow("minus folds") << QString::fromUtf8("1−2") << true;
        QTest::newRow("emoji") << QString::fromUtf8("ok 👍") << true;
        QTest::newRow("umlaut") << QString::fromUtf8("Größe") << true;
    }
    void unicodeRoundTrip() {
        QFETCH(QString, text);
        QFETCH(bool, utf16);
        const QByteArray bytes = storeString(text);
        QCOMPARE(bytes.startsWith(hex("FF FE FF")), utf16);
        CArchive ar(bytes.constData(), bytes.size());
        QString read;
        ar.String(read);
        QVERIFY(ar.Ok());
        QCOMPARE(read, text);
    }

    void longUtf16Prefix() {
        const QString text = QString(300, QChar(0x00E9));
        const QByteArray bytes = storeString(text);
        QCOMPARE(bytes.left(6), hex("FF FE FF FF 2C 01"));
        QCOMPARE(bytes.size(), 6 + 600);
    }

    // A two-page guide cut short at any offset fails with end of file.
    void truncatedFileFails() {
        CData data;
        data.pages.resize(2);
        data.pages[0].captureNumber = 0;
        data.pages[0].description = QString::fromUtf8("一枚目");
        data.pages[1].captureNumber = 1;
        data.pages[1].description = QStringLiteral("second");
        const QByteArray full = store(data);
        for (int cut = 1; cut < full.size(); ++cut) {
            CData read;
            const CArchive::Error error = load(full.left(cut), read);
            if (error != CArchive::Error::EndOfFile)
                QFAIL(qPrintable(QStringLiteral("cut at %1 of %2").arg(cut).arg(full.size())));
        }
        CData read;
        QCOMPARE(load(full, read), CArchive::Error::None);
        QCOMPARE(read.pages[1].description, QStringLiteral("second"));
    }

    void extraBytesIgnored() {
        CData data;
        data.title = QStringLiteral("Extra");
        CData read;
        QCOMPARE(load(store(data) + hex("DE AD BE EF"), read), CArchive::Error::None);
        QCOMPARE(read.title, QStringLiteral("Extra"));
    }

    void versionIsKeptAsRead() {
        CData data;
        QByteArray bytes = store(data);
        bytes.replace(0, 4, hex("00 00 C0 3F"));
        CData read;
        QCOMPARE(load(bytes, read), CArchive::Error::None);
        QCOMPARE(formatVersion, 1.5f);
        QCOMPARE(store(read).left(4), hex("00 00 C0 3F"));
    }

    void fieldsReadBeforeAFailureStay() {
        CData data;
        data.nextCaptureNumber = 42;
        data.title = QStringLiteral("Half");
        data.pages.resize(3);
        const QByteArray full = store(data);
        CData read;
        QCOMPARE(load(full.left(full.size() - 3), read), CArchive::Error::EndOfFile);
        QCOMPARE(read.nextCaptureNumber, 42);
        QCOMPARE(read.title, QStringLiteral("Half"));
    }

    // A page count the file cannot hold fails at once, before any page is made.
    void absurdPageCount_data() {
        QTest::addColumn<qint32>("count");
        QTest::newRow("2^31-1") << qint32(0x7FFFFFFF);
        QTest::newRow("negative") << qint32(-1);
        QTest::newRow("just too many") << qint32(3);
    }
    void absurdPageCount() {
        QFETCH(qint32, count);
        CData data;
        QByteArray bytes = store(data);
        bytes.chop(4);
        CArchive tail;
        tail.WriteU32(uint32_t(count));
        bytes += tail.Buffer();
        bytes += hex("00 00 00 00 00 01 00 00 00 00"); // room for two records only
        while (bytes.size() < 100)
            bytes += '\0';
        CData read;
        QCOMPARE(load(bytes, read), CArchive::Error::EndOfFile);
        QVERIFY(read.pages.empty());
    }

    // A count the file does hold may still ask for more memory than the read
    // may have: pages cost far more in memory than their 5 bytes in the file.
    // Texts count too. Beyond the limit the read fails with the memory error.
    void memoryLimit_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("error");
        const qint64 page = sizeof(CDataList);
        const qint64 fields = 2 * (12 * 2 + 32); // the two texts of the record
        QTest::newRow("pages fit")
            << 1000 << QString() << fields + 1000 * page << int(CArchive::Error::None);
        QTest::newRow("one page too many")
            << 1000 << QString() << fields + 999 * page << int(CArchive::Error::Memory);
        QTest::newRow("a long text")
            << 1 << QString(5000, u'x') << fields + page + 5000 << int(CArchive::Error::Memory);
    }
    void memoryLimit() {
        QFETCH(int, pages);
        QFETCH(QString, text);
        QFETCH(qint64, limit);
        QFETCH(int, error);
        CData data;
        data.fontFaceName = QString(12, u'f');
        data.title = QString(12, u't');
        data.pages.resize(size_t(pages));
        data.pages.back().description = text;
        const QByteArray bytes = store(data);
        CData read;
        CArchive ar(bytes.constData(), bytes.size(), limit);
        SerializeProject(ar, read);
        QCOMPARE(int(ar.GetError()), error);
        if (error == int(CArchive::Error::None))
            QCOMPARE(read.PageCount(), pages);
        else if (text.isEmpty())
            QVERIFY(read.pages.empty()); // refused before any page was made
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "test_archive.moc"
