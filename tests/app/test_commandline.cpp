// The command line: options in any order, "--" ending them, values after
// "=", clear reasons for a line the program does not take; the help listing
// every option, and the manual page and bash completion naming each of them.
#include "app/commandline.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
const char* const kKindNames[] = {"none", "html", "avi", "single", "md",
                                  "pdf",  "odt",  "mp4", "webm",   "gif"};

QString optional(const char* name, const std::optional<int>& value) {
    return value ? QStringLiteral(" %1=%2").arg(QLatin1String(name)).arg(*value) : QString();
}
QString optional(const char* name, const std::optional<QString>& value) {
    return value ? QStringLiteral(" %1=%2").arg(QLatin1String(name), *value) : QString();
}

// The request in a short line a table can compare; for a refused line, its
// reason (the first line of the text) and whether the usage follows.
QString describe(const CommandRequest& request) {
    if (const auto* r = std::get_if<OpenRequest>(&request))
        return QStringLiteral("open ") + r->project;
    if (const auto* r = std::get_if<HelpRequest>(&request))
        return r->withQtOptions ? QStringLiteral("help-all") : QStringLiteral("help");
    if (std::holds_alternative<VersionRequest>(request))
        return QStringLiteral("version");
    if (const auto* r = std::get_if<RegistrationRequest>(&request))
        return r->add ? QStringLiteral("register") : QStringLiteral("unregister");
    if (const auto* r = std::get_if<InfoRequest>(&request))
        return QStringLiteral("info ") + r->file + (r->json ? QStringLiteral(" json") : QString());
    if (const auto* r = std::get_if<HtmlExportRequest>(&request))
        return QStringLiteral("html %1 %2").arg(r->output, r->project) +
               optional("title", r->title) + optional("width", r->width) +
               optional("height", r->height);
    if (const auto* r = std::get_if<AviExportRequest>(&request))
        return QStringLiteral("avi %1 %2").arg(r->output, r->project) +
               optional("seconds", r->seconds) + optional("width", r->width) +
               optional("quality", r->quality) +
               (r->codec == AviCodec::Mjpg ? QStringLiteral(" mjpg") : QString());
    if (const auto* r = std::get_if<SharedExportRequest>(&request))
        return QStringLiteral("%1 %2 %3")
                   .arg(QLatin1String(kKindNames[int(r->kind)]), r->output, r->project) +
               optional("title", r->title) + optional("width", r->width) +
               optional("seconds", r->seconds) +
               (r->paper ? (*r->paper == PaperSize::Letter ? QStringLiteral(" letter")
                                                           : QStringLiteral(" a4"))
                         : QString());
    if (const auto* r = std::get_if<RemoteRequest>(&request)) {
        switch (r->command) {
        case RemoteRequest::Command::Capture:
            return QStringLiteral("capture");
        case RemoteRequest::Command::Pick:
            return QStringLiteral("pick");
        case RemoteRequest::Command::Target:
            return QStringLiteral("target %1,%2,%3,%4")
                .arg(r->area.x())
                .arg(r->area.y())
                .arg(r->area.width())
                .arg(r->area.height());
        }
    }
    const QString text = std::get<UsageError>(request).text;
    const QStringList lines = text.split(QLatin1Char('\n'));
    return lines.value(0) + (lines.value(1).startsWith(QLatin1String("usage: pictra"))
                                 ? QStringLiteral(" +usage")
                                 : QStringLiteral(" (no usage after the reason)"));
}

QString readSource(const char* path) {
    QFile file(QStringLiteral(PICTRA_SOURCE_DIR "/") + QLatin1String(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The long options the help lists, from the start of its option lines.
QSet<QString> helpOptions() {
    QSet<QString> options;
    static const QRegularExpression line(QStringLiteral("^ {2,4}(?:-\\w, )?(--[\\w-]+)"),
                                         QRegularExpression::MultilineOption);
    auto it = line.globalMatch(HelpText(false));
    while (it.hasNext())
        options.insert(it.next().captured(1));
    return options;
}
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("request");
        // Options anywhere among the files.
        QTest::newRow("one-file flag first")
            << QStringList{"--single-file", "--export", "o.html", "g.pictra"}
            << "single o.html g.pictra";
        QTest::newRow("one-file flag between the files")
            << QStringList{"--export", "o.html", "--single-file", "g.pictra", "--title", "T"}
            << "single o.html g.pictra title=T";
        QTest::newRow("options before the command")
            << QStringList{"--width", "640", "--export", "o.md", "g.pictra"}
            << "md o.md g.pictra width=640";
        QTest::newRow("export last")
            << QStringList{"o.avi", "g.pictra", "--seconds", "2", "--export"}
            << "avi o.avi g.pictra seconds=2";
        QTest::newRow("json first")
            << QStringList{"--json", "--info", "g.pictra"} << "info g.pictra json";
        QTest::newRow("target value after the guide word")
            << QStringList{"--target", "-1920,0,640,480"} << "target -1920,0,640,480";
        // Values after "=", and values that look like options.
        QTest::newRow("value after =")
            << QStringList{"--export", "o.pdf", "g.pictra", "--paper=letter", "--width=800"}
            << "pdf o.pdf g.pictra width=800 letter";
        QTest::newRow("empty title after =")
            << QStringList{"--export", "o.odt", "g.pictra", "--title="}
            << "odt o.odt g.pictra title=";
        QTest::newRow("title that looks like an option")
            << QStringList{"--export", "o.html", "g.pictra", "--title", "--info"}
            << "html o.html g.pictra title=--info";
        QTest::newRow("target after =") << QStringList{"--target=1,2,3,4"} << "target 1,2,3,4";
        QTest::newRow("export output after =")
            << QStringList{"--export=o.webm", "g.pictra"} << "webm o.webm g.pictra";
        QTest::newRow("info file after =") << QStringList{"--info=g.pictra"} << "info g.pictra";
        // "--" ends the options.
        QTest::newRow("guide named like an option") << QStringList{"--", "--info"} << "open --info";
        QTest::newRow("info of a file with a dash")
            << QStringList{"--info", "--json", "--", "-a.pictra"} << "info -a.pictra json";
        QTest::newRow("export of files with dashes")
            << QStringList{"--export", "--width", "9", "--", "-o.html", "-g.pictra"}
            << "html -o.html -g.pictra width=9";
        QTest::newRow("a lone dash is a file") << QStringList{"-"} << "open -";
        // The window, Qt's options let through.
        QTest::newRow("Qt option with its value, then a guide")
            << QStringList{"-style", "fusion", "g.pictra"} << "open g.pictra";
        QTest::newRow("Qt option with two dashes")
            << QStringList{"g.pictra", "--platform", "xcb"} << "open g.pictra";
        QTest::newRow("help after a guide") << QStringList{"g.pictra", "--help"} << "help";
        QTest::newRow("short help") << QStringList{"-h"} << "help";
        QTest::newRow("short version") << QStringList{"-v"} << "version";
        QTest::newRow("unregister") << QStringList{"--unregister"} << "unregister";
        QTest::newRow("movie codec")
            << QStringList{"--codec", "MJPG", "--export", "m.avi", "g.pictra", "--quality", "30"}
            << "avi m.avi g.pictra quality=30 mjpg";

        // Refused, with the reason before the usage.
        QTest::newRow("unknown option")
            << QStringList{"--bogus", "g.pictra"} << "pictra: Unknown option 'bogus'. +usage";
        QTest::newRow("unknown export option")
            << QStringList{"--export", "o.html", "g.pictra", "--depth", "3"}
            << "pictra: Unknown option 'depth'. +usage";
        QTest::newRow("unknown option of a remote command")
            << QStringList{"--capture", "--json"} << "pictra: Unknown option 'json'. +usage";
        QTest::newRow("value missing at the end")
            << QStringList{"--export", "o.html", "g.pictra", "--title"}
            << "pictra: Missing value after '--title'. +usage";
        QTest::newRow("value given to a flag") << QStringList{"--info", "--json=yes", "g.pictra"}
                                               << "pictra: Unexpected value after '--json'. +usage";
        QTest::newRow("option of another export")
            << QStringList{"--export", "o.odt", "g.pictra", "--paper", "a4"}
            << QString::fromUtf8("pictra: --paper はこの書き出しには使えません。 +usage");
        QTest::newRow("one-file flag on a movie")
            << QStringList{"--single-file", "--export", "o.mp4", "g.pictra"}
            << QString::fromUtf8("pictra: --single-file はこの書き出しには使えません。 +usage");
        QTest::newRow("option twice")
            << QStringList{"--export", "o.avi", "g.pictra", "--width", "2", "--width=3"}
            << QString::fromUtf8("pictra: --width が二度指定されています。 +usage");
        QTest::newRow("bad number")
            << QStringList{"--export", "o.gif", "g.pictra", "--seconds", "0"}
            << QString::fromUtf8("pictra: --seconds の値が正しくありません: 0 +usage");
        QTest::newRow("export without its guide")
            << QStringList{"--export", "o.html"}
            << QString::fromUtf8(
                   "pictra: 書き出し先とマニュアルのファイルを指定してください。 +usage");
        QTest::newRow("export to an unknown type")
            << QStringList{"--export", "o.htm", "g.pictra"}
            << QString::fromUtf8("pictra: この種類のファイルには書き出せません: o.htm +usage");
        QTest::newRow("command word after --")
            << QStringList{"o.html", "g.pictra", "--", "--export"}
            << "pictra: only one guide can be opened +usage";
        QTest::newRow("info of two files")
            << QStringList{"--info", "a.pictra", "b.pictra"}
            << QString::fromUtf8("pictra: ファイルが多すぎます: b.pictra +usage");
        QTest::newRow("register with a guide")
            << QStringList{"--register", "g.pictra"}
            << QString::fromUtf8("pictra: 余分な引数があります: g.pictra +usage");
        QTest::newRow("register and unregister")
            << QStringList{"--unregister", "--register"}
            << QString::fromUtf8("pictra: --register と --unregister は一緒に使えません。 +usage");
        QTest::newRow("two remote commands")
            << QStringList{"--pick", "--capture"}
            << QString::fromUtf8("pictra: --pick と --capture は一緒に使えません。 +usage");
        QTest::newRow("bad area") << QStringList{"--target", "1,2,0,4"}
                                  << QString::fromUtf8(
                                         "pictra: --target の値が正しくありません: 1,2,0,4 +usage");
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(QString, request);
        QCOMPARE(describe(ParseCommandLine(args)), request);
    }

    // Every option of every usage form has its line in the help.
    void helpListsEveryOption() {
        const QSet<QString> listed = helpOptions();
        QSet<QString> used;
        static const QRegularExpression option(QStringLiteral("--[a-z][\\w-]*"));
        for (const QStringList& args : {QStringList{"--bogus"}, QStringList{"--export", "x"},
                                        QStringList{"--info"}, QStringList{"--capture", "x"}}) {
            auto it = option.globalMatch(std::get<UsageError>(ParseCommandLine(args)).text);
            while (it.hasNext())
                used.insert(it.next().captured());
        }
        used.remove(QStringLiteral("--bogus"));
        QVERIFY(used.contains(QStringLiteral("--paper")) &&
                used.contains(QStringLiteral("--json")));
        for (const QString& name : used)
            QVERIFY2(listed.contains(name), qPrintable(name + QStringLiteral(" is not in --help")));
        // One line each: below the usage, every line is an option (or a
        // heading), none a description running on.
        const QString help = HelpText(true);
        const QStringList lines =
            help.mid(help.indexOf(QLatin1String("\n\n"))).split(QLatin1Char('\n'));
        static const QRegularExpression optionLine(QStringLiteral("^  (  )?(-|FILE)\\S"));
        for (const QString& line : lines)
            QVERIFY2(line.isEmpty() || !line.startsWith(QLatin1Char(' ')) ||
                         optionLine.match(line).hasMatch(),
                     qPrintable(line));
        QVERIFY(HelpText(true).contains(QLatin1String("-platform name[:options]")));
        QVERIFY(!HelpText(false).contains(QLatin1String("-platform")));
    }

    // The manual page and the bash completion name every option of the help.
    void documentsNameEveryOption() {
        const QString manual = readSource("packaging/pictra.1");
        const QString completion = readSource("packaging/pictra.bash-completion");
        QVERIFY(!manual.isEmpty() && !completion.isEmpty());
        const QSet<QString> listed = helpOptions();
        QVERIFY(listed.size() > 10);
        for (QString name : listed) {
            if (name == QLatin1String("--"))
                continue;
            QVERIFY2(completion.contains(name),
                     qPrintable(name + QStringLiteral(" not completed")));
            name.replace(QLatin1Char('-'), QLatin1String("\\-"));
            QVERIFY2(manual.contains(name), qPrintable(name + QStringLiteral(" not in pictra.1")));
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
