// Code page 932 conversions and the file error texts.
#include "platform/codepage.h"
#include "platform/fileerror.h"

#include <QtTest>

#include <cerrno>

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void exact_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "abc" << QByteArray("abc");
        QTest::newRow("face name") << QString::fromUtf8("ＭＳ ゴシック")
                                   << QByteArray::fromHex("826C82722083538356836283 4E");
        QTest::newRow("5C trail") << QString::fromUtf8("表") << QByteArray::fromHex("955C");
        QTest::newRow("half-width kana") << QString::fromUtf8("ｱ") << QByteArray::fromHex("B1");
        QTest::newRow("crlf") << "a\r\nb" << QByteArray("a\r\nb");
    }
    void exact() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const auto out = ToCp932(text);
        QVERIFY(out.has_value());
        QCOMPARE(*out, bytes);
        QCOMPARE(FromCp932(bytes), text);
        QCOMPARE(Cp932Length(text), bytes.size());
    }

    void notExact_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lossyLength");
        QTest::newRow("yen folds to backslash") << QString::fromUtf8("¥") << 1;
        QTest::newRow("minus folds") << QString::fromUtf8("−") << 2;
        QTest::newRow("emoji") << QString::fromUtf8("a👍") << 2;
        QTest::newRow("hangul") << QString::fromUtf8("한") << 1;
    }
    void notExact() {
        QFETCH(QString, text);
        QFETCH(int, lossyLength);
        QVERIFY(!ToCp932(text).has_value());
        QCOMPARE(Cp932Length(text), lossyLength);
    }

    void badBytesDecodeToReplacement() {
        const QString text = FromCp932(QByteArray::fromHex("61 82"));
        QVERIFY(text.startsWith(u'a'));
        QVERIFY(text.contains(QChar(0xFFFD)));
    }

    void errnoCauses_data() {
        QTest::addColumn<int>("err");
        QTest::addColumn<int>("cause");
        QTest::newRow("ENOENT") << ENOENT << int(FileCause::fileNotFound);
        QTest::newRow("EACCES") << EACCES << int(FileCause::accessDenied);
        QTest::newRow("ENOSPC") << ENOSPC << int(FileCause::diskFull);
    }
    void errnoCauses() {
        QFETCH(int, err);
        QFETCH(int, cause);
        QCOMPARE(int(CauseFromErrno(err)), cause);
        QVERIFY(!FileErrorText(FileCause(cause), QStringLiteral("/x/y.pictra")).isEmpty());
        QVERIFY(FileErrorText(FileCause(cause), QStringLiteral("/x/y.pictra"))
                    .contains(QStringLiteral("/x/y.pictra")));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "test_codepage.moc"
