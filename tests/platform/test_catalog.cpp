// The English catalog against the texts of the sources: lupdate, run on a copy
// of the catalog, finds every text marked for translation; each one must have
// a finished translation that keeps the source's placeholders and shortcut.
#include <QDir>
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
