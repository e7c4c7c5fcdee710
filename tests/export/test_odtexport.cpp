// The ODT export read as the zip it is: the OpenDocument signature first,
// the texts in content.xml exactly as typed, every picture in the file and
// listed in its manifest, showing its page.
#include "data/cdata.h"
#include "export/odtexport.h"
#include "guidefixture.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
QByteArray unzip(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("unzip"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

struct Odt {
    QStringList paragraphs; // text of each paragraph, line breaks as "\n", tabs as "\t"
    QStringList pictures;   // the files the frames show
    QStringList frameWidths;
};

Odt readContent(const QByteArray& xml) {
    Odt odt;
    QXmlStreamReader r(xml);
    const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    const QString draw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
    const QString svg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
    const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");
    QString current;
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.namespaceUri() == text && r.name() == QLatin1String("p")) {
                ++depth;
                current.clear();
            } else if (r.namespaceUri() == text && r.name() == QLatin1String("line-break")) {
                current += u'\n';
            } else if (r.namespaceUri() == text && r.name() == QLatin1String("tab")) {
                current += u'\t';
            } else if (r.namespaceUri() == text && r.name() == QLatin1String("s")) {
                const int n = r.attributes().value(text, QLatin1String("c")).toInt();
                current += QString(std::max(1, n), u' ');
            } else if (r.namespaceUri() == draw && r.name() == QLatin1String("frame")) {
                odt.frameWidths << r.attributes().value(svg, QLatin1String("width")).toString();
            } else if (r.namespaceUri() == draw && r.name() == QLatin1String("image")) {
                odt.pictures << r.attributes().value(xlink, QLatin1String("href")).toString();
            }
        } else if (r.isCharacters() && depth > 0 && !r.isWhitespace()) {
            // (White space between the elements only lays out the XML.)
            current += r.text();
        } else if (r.isEndElement() && r.namespaceUri() == text && r.name() == QLatin1String("p")) {
            --depth;
            odt.paragraphs << current;
        }
    }
    return odt;
}
} // namespace

class TestOdtExport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void textsAndPictures() {
        CData data;
        const QString tricky = QString::fromUtf8("「保存」 <b>&amp;  \"二重\" 'x'");
        AddPage(data, SolidPicture(1280, 400, Qt::red), 1, tricky);
        AddPage(data, CImage(), 2, QString::fromUtf8("一行目<br />二行目"));
        AddPage(data, SolidPicture(200, 100, Qt::blue), 3, QString());
        const QString path = m_dir.filePath(QStringLiteral("guide.odt"));
        DocumentOptions options;
        options.title = QString::fromUtf8("手順書 <1>");
        const ExportOutcome outcome = ExportOdt(data, path, options);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.message));
        QCOMPARE(outcome.missingPictures, 1);

        // The signature: an uncompressed "mimetype" entry first.
        const QString listing = QString::fromUtf8(unzip({"-Z1", path}));
        QVERIFY2(listing.startsWith(QLatin1String("mimetype\n")), qPrintable(listing));
        QCOMPARE(unzip({"-p", path, "mimetype"}),
                 QByteArray("application/vnd.oasis.opendocument.text"));

        const Odt odt = readContent(unzip({"-p", path, "content.xml"}));
        QVERIFY2(odt.paragraphs.size() >= 7, qPrintable(odt.paragraphs.join(" | ")));
        QCOMPARE(odt.paragraphs[0], options.title);
        QVERIFY2(odt.paragraphs.contains(tricky), qPrintable(odt.paragraphs.join(" | ")));
        // (ODF's writer puts a tab before each line break.)
        QVERIFY2(odt.paragraphs.contains(QString::fromUtf8("一行目\t\n二行目")),
                 qPrintable(odt.paragraphs.join(" | ")));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(odt.paragraphs.contains(QString::fromUtf8("手順 %1").arg(n)));

        // Each picture is in the file, listed, and shows its page; a wide one
        // is shown at the text's width.
        QCOMPARE(odt.pictures.size(), 2);
        QCOMPARE(odt.frameWidths[0], QStringLiteral("480pt"));
        QCOMPARE(odt.frameWidths[1], QStringLiteral("150pt"));
        const QByteArray manifest = unzip({"-p", path, "META-INF/manifest.xml"});
        const QColor colors[] = {Qt::red, Qt::blue};
        const QSize sizes[] = {{1280, 400}, {200, 100}};
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(manifest.contains(odt.pictures[i].toUtf8()), manifest.constData());
            const QByteArray bytes = unzip({"-p", path, odt.pictures[i]});
            QVERIFY(bytes.startsWith("\x89PNG"));
            QVERIFY2(manifest.contains("manifest:media-type=\"image/png\" manifest:full-path=\"" +
                                       odt.pictures[i].toUtf8()),
                     manifest.constData());
            const QImage picture = QImage::fromData(bytes);
            QCOMPARE(picture.size(), sizes[i]);
            QCOMPARE(QColor(picture.pixel(sizes[i].width() / 2, sizes[i].height() / 2)), colors[i]);
        }
    }

    // The pictures wait in a temporary file until the document is written:
    // when none can be made, the export says so and leaves nothing behind.
    void noRoomForPicturesFails() {
        CData data;
        AddPage(data, SolidPicture(10, 10, Qt::red), 1, QString());
        // A file where the temporary folder should be (a missing folder
        // would be taken as none, and root may write anywhere).
        const QString notFolder = m_dir.filePath(QStringLiteral("not-a-folder"));
        QFile file(notFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(notFolder));
        const QString path = m_dir.filePath(QStringLiteral("no-room.odt"));
        const ExportOutcome outcome = ExportOdt(data, path, DocumentOptions());
        qputenv("TMPDIR", saved);
        QCOMPARE(outcome.status, ExportOutcome::Status::Failed);
        QVERIFY2(outcome.message.contains(QString::fromUtf8("一時ファイル")),
                 qPrintable(outcome.message));
        QVERIFY(!QFile::exists(path));
    }

    void cancelLeavesNothing() {
        CData data;
        AddPage(data, SolidPicture(10, 10, Qt::red), 1, QString());
        struct : ExportProgress {
            bool Step(int, int) override { return false; }
        } cancel;
        const QString path = m_dir.filePath(QStringLiteral("cancelled.odt"));
        QCOMPARE(ExportOdt(data, path, DocumentOptions(), &cancel).status,
                 ExportOutcome::Status::Cancelled);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestOdtExport)
#include "test_odtexport.moc"
