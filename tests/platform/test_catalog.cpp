// The English catalog against the texts of the sources: lupdate, run on a copy
// of the catalog, finds every text marked for translation; each one must have
// a finished translation that keeps the source's placeholders and shortcut.
// And no Japanese text of the sources escapes translation but those the
// program writes into its files.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
struct Message {
    QString context, source, translation, type;
};

QList<Message> ReadCatalog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            current = Message{context, {}, {}, {}};
        else if (xml.name() == QLatin1String("source"))
            current.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            current.translation = xml.readElementText();
            messages << current;
        }
    }
    if (xml.hasError())
        qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

QSet<QString> Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]+|%n"));
    QSet<QString> found;
    for (const auto& match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

// What follows the tab of a menu text: the shortcut shown.
QString ShortcutPart(const QString& text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : text.mid(tab);
}

struct Literal {
    qsizetype start, end; // in the code, quotes included
    bool japanese;
};

// The code with its comments blanked out, and its string literals.
QString Lex(const QString& text, QList<Literal>& literals) {
    QString code = text;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            while (i < n && text[i] != u'\n')
                code[i++] = u' ';
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            for (; i < stop; ++i)
                if (text[i] != u'\n')
                    code[i] = u' ';
        } else if (c == u'\'') {
            for (++i; i < n && text[i] != u'\''; ++i)
                if (text[i] == u'\\')
                    ++i;
            ++i;
        } else if (c == u'"') {
            Literal literal{i, 0, false};
            for (++i; i < n && text[i] != u'"'; ++i) {
                if (text[i] == u'\\')
                    ++i;
                else if (text[i].unicode() > 0x7f)
                    literal.japanese = true;
            }
            literal.end = ++i;
            literals << literal;
        } else {
            ++i;
        }
    }
    return code;
}

// Whether the code before position (blanks passed over) ends with one of the
// calls that mark a text for translation.
bool MarkedBefore(const QString& code, qsizetype position) {
    static const QRegularExpression call(
        QStringLiteral("(\\btr|\\btranslate|\\bQT_TRANSLATE_NOOP|\\bQT_TR_NOOP)\\s*\\(\\s*$"));
    return call.match(code.left(position)).hasMatch();
}

QString Describe(const Message& m) {
    return m.context + QStringLiteral(" | ") + m.source;
}
} // namespace

class TestCatalog : public QObject {
    Q_OBJECT
    const QString catalog = QStringLiteral(PICTRA_SOURCE_DIR "/translations/pictra_en.ts");

private slots:
    void everyTextIsTranslated() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("pictra_en.ts"));
        QVERIFY(QFile::copy(catalog, copy));
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(PICTRA_SOURCE_DIR));
        lupdate.start(QStringLiteral(PICTRA_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                       QStringLiteral("-source-language"), QStringLiteral("ja"),
                       QStringLiteral("src"), QStringLiteral("-ts"), copy});
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAllStandardError().constData());

        const QList<Message> found = ReadCatalog(copy);
        QVERIFY(found.size() > 100); // lupdate read the sources
        QStringList untranslated;
        for (const Message& m : found)
            if (!m.type.isEmpty() || m.translation.trimmed().isEmpty())
                untranslated << Describe(m);
        QVERIFY2(untranslated.isEmpty(),
                 qPrintable(QStringLiteral("texts without a finished English translation "
                                           "(cmake --build build --target update_translations, "
                                           "then translate them):\n") +
                            untranslated.join(QLatin1Char('\n'))));

        // The catalog in the tree holds exactly the texts of the sources.
        QSet<QString> fromSources, inTree;
        for (const Message& m : found)
            fromSources.insert(Describe(m));
        for (const Message& m : ReadCatalog(catalog))
            inTree.insert(Describe(m));
        QStringList stale = QStringList(inTree.subtract(fromSources).values());
        stale.sort();
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("texts no source has any more:\n") +
                                             stale.join(QLatin1Char('\n'))));
    }

    void japaneseTextsAreMarked() {
        // What the program writes into its files, the same in every language,
        // and the languages' own names.
        const QSet<QString> written{
            QStringLiteral("\"手順 %1\""), QStringLiteral("\"![手順 %1](%2)\""),
            QStringLiteral("\"マニュアル作成\""), QStringLiteral("\"戻る\""),
            QStringLiteral("\"ＭＳ ゴシック\""), QStringLiteral("\"日本語 (&J)\""),
            QStringLiteral("\"ソフトウェアのマニュアル作成ツール\"") /* the desktop entry */,
            // the desktop entry's Japanese keys, beside its English ones
            QStringLiteral("\"マニュアル作成ツール\""),
            QStringLiteral("\"マニュアル;手順書;スクリーンショット;\""),
            QStringLiteral("\"キャプチャ\""), QStringLiteral("\"キャプチャするウィンドウを選ぶ\"")};
        QStringList unmarked;
        QDirIterator it(QStringLiteral(PICTRA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            const QString text = QString::fromUtf8(file.readAll());
            QList<Literal> literals;
            const QString code = Lex(text, literals);
            for (qsizetype k = 0; k < literals.size(); ++k) {
                // A run of literals joined by blanks is one text.
                qsizetype first = k;
                bool japanese = literals[k].japanese;
                while (k + 1 < literals.size() &&
                       code.mid(literals[k].end, literals[k + 1].start - literals[k].end)
                           .trimmed()
                           .isEmpty())
                    japanese = literals[++k].japanese || japanese;
                if (!japanese)
                    continue;
                const qsizetype start = literals[first].start;
                const QString shown = code.mid(start, literals[k].end - start);
                if (written.contains(shown) || MarkedBefore(code, start))
                    continue;
                // translate("Context", "text"): the context before the text.
                const QString before = code.left(start).trimmed();
                if (first > 0 && before.endsWith(u',') &&
                    code.mid(literals[first - 1].end, start - literals[first - 1].end).trimmed() ==
                        QLatin1String(",") &&
                    MarkedBefore(code, literals[first - 1].start))
                    continue;
                const qsizetype line = text.left(start).count(u'\n') + 1;
                unmarked << QStringLiteral("%1:%2: %3")
                                .arg(QDir(QStringLiteral(PICTRA_SOURCE_DIR))
                                         .relativeFilePath(file.fileName()))
                                .arg(line)
                                .arg(shown);
            }
        }
        QVERIFY(files > 50);
        QVERIFY2(unmarked.isEmpty(),
                 qPrintable(QStringLiteral("texts not marked for translation:\n") +
                            unmarked.join(QLatin1Char('\n'))));
    }

    void translationsKeepPlaceholdersAndShortcuts() {
        const QList<Message> messages = ReadCatalog(catalog);
        QVERIFY(!messages.isEmpty());
        QStringList wrong;
        for (const Message& m : messages) {
            if (Placeholders(m.source) != Placeholders(m.translation))
                wrong << Describe(m) + QStringLiteral(" -> ") + m.translation;
            else if (ShortcutPart(m.source) != ShortcutPart(m.translation))
                wrong << Describe(m) + QStringLiteral(" -> ") + m.translation;
            else if (m.source.contains(QLatin1Char('&')) &&
                     !m.translation.contains(QRegularExpression(QStringLiteral("&[^&\\s]"))))
                wrong << Describe(m) + QStringLiteral(" -> ") + m.translation +
                             QStringLiteral(" (no mnemonic)");
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestCatalog)
#include "test_catalog.moc"
