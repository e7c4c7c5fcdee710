#include "app/commandline.h"

#include "data/paths.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>

#include <climits>
#include <initializer_list>
#include <optional>
#include <span>

namespace {
// The forms of each command, as its usage lists them.
const char* const kProgramForms[] = {
    "pictra [FILE.pictra]\n",
    "pictra --info [--json] [--verify] FILE.pictra\n",
    "pictra --export OUT.html|.avi|.md|.pdf|.odt|.mp4|.webm|.gif FILE.pictra [options]\n",
    "pictra --register | --unregister\n",
    "pictra --capture | --pick | --target X,Y,W,H\n",
    "pictra --help | --version\n",
};
const char* const kRemoteForm = "pictra --capture | --pick | --target X,Y,W,H\n";
const char* const kInfoForm = "pictra --info [--json] [--verify] FILE.pictra\n";
const char* const kHtmlForm =
    "pictra --export OUT.html FILE.pictra [--title TEXT] [--width N] [--height N]\n";
const char* const kAviForm = "pictra --export OUT.avi FILE.pictra [--seconds N] [--width N] "
                             "[--height N]\n"
                             "                      [--codec dib|mjpg] [--quality Q]\n";

const char* const kSingleHtmlForm =
    "pictra --export OUT.html FILE.pictra --single-file [--title TEXT] [--width N] [--height N]\n";
const char* const kDocumentForm =
    "pictra --export OUT.md|OUT.odt FILE.pictra [--title TEXT] [--width N] [--height N]\n";
const char* const kPdfForm =
    "pictra --export OUT.pdf FILE.pictra [--title TEXT] [--paper a4|letter] "
    "[--width N] [--height N]\n";
const char* const kVideoForm =
    "pictra --export OUT.mp4|OUT.webm|OUT.gif FILE.pictra [--seconds N] [--width N] [--height N]\n";
const char* const kSingleFile = "--single-file";

// "usage: " before the first form, its width of blanks before the others.
QString usageText(std::span<const char* const> forms) {
    QString text;
    for (const char* form : forms)
        text += QLatin1String(text.isEmpty() ? "usage: " : "       ") + QLatin1String(form);
    return text;
}
UsageError usage(std::initializer_list<const char*> forms) {
    return UsageError{usageText({forms.begin(), forms.size()})};
}

// The options Qt takes from the command line when the window starts (those of
// its GUI and widget libraries and of the X11 platform), with the name of the
// value each takes; a "--" before the name is taken too.
struct QtOption {
    const char* name;
    const char* value; // empty for an option without a value
    const char* description;
};
const QtOption kQtOptions[] = {
    {"platform", "name[:options]", "The Qt platform plugin (xcb unless QT_QPA_PLATFORM says)."},
    {"platformpluginpath", "path", "Where Qt looks for platform plugins."},
    {"platformtheme", "theme", "The Qt platform theme."},
    {"plugin", "plugin", "A further Qt input plugin to load."},
    {"qwindowgeometry", "geometry", "The geometry of the main window."},
    {"geometry", "geometry", "The geometry of the main window (X11)."},
    {"qwindowicon", "icon", "The icon of the windows."},
    {"icon", "icon", "The icon of the windows (X11)."},
    {"qwindowtitle", "title", "The title of the main window."},
    {"title", "title", "The title of the main window (X11)."},
    {"reverse", "", "Lays the windows out from right to left."},
    {"session", "session", "The session to restore."},
    {"display", "display", "The X display to use, hostname:screen_number."},
    {"name", "name", "The X resource name of the program."},
    {"visual", "id", "The X visual of the windows."},
    {"style", "style", "The widget style."},
    {"stylesheet", "file", "A style sheet for the widgets."},
    {"widgetcount", "", "Prints the number of widgets left at the end."},
};

// "OUT FILE [--NAME VALUE]...": each of the command's option names takes the
// next argument as its value; the other arguments fill the output, then the
// project (an empty one leaves its place open).
struct ExportArgs {
    QString output;
    QString project;
    QMap<QString, QString> values; // by option name ("--width")

    std::optional<QString> Value(const char* option) const {
        const auto it = values.constFind(QLatin1String(option));
        if (it == values.constEnd())
            return std::nullopt;
        return *it;
    }
    // The option's value as a whole number from min to max, or nothing when it
    // is not given. False when it is given as anything else.
    bool Number(const char* option, int min, int max, std::optional<int>& number) const {
        number.reset();
        const std::optional<QString> text = Value(option);
        if (!text)
            return true;
        bool ok = false;
        const int value = text->toInt(&ok, 10);
        if (!ok || value < min || value > max)
            return false;
        number = value;
        return true;
    }
};

// Nothing for bad usage: an option the command does not take, one given twice
// or without its value, a third name, or no output or no project.
std::optional<ExportArgs> splitExportArgs(const QStringList& args, const QStringList& options) {
    ExportArgs split;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (options.contains(a)) {
            if (split.values.contains(a) || i + 1 >= args.size())
                return std::nullopt;
            split.values.insert(a, args[++i]);
        } else if (a.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else if (split.output.isEmpty()) {
            split.output = a;
        } else if (split.project.isEmpty()) {
            split.project = a;
        } else {
            return std::nullopt;
        }
    }
    if (split.output.isEmpty() || split.project.isEmpty())
        return std::nullopt;
    return split;
}

CommandRequest parseInfo(const QStringList& args) {
    InfoRequest request;
    for (const QString& a : args) {
        if (a == QLatin1String("--json") && !request.json)
            request.json = true;
        else if (a == QLatin1String("--verify") && !request.verify)
            request.verify = true;
        else if (!a.startsWith(QLatin1String("--")) && request.file.isEmpty())
            request.file = a;
        else
            return usage({kInfoForm});
    }
    if (request.file.isEmpty())
        return usage({kInfoForm});
    return request;
}

CommandRequest parseExport(const QStringList& args) {
    const QString output = args.value(0);
    const bool singleFile = args.contains(QLatin1String(kSingleFile));
    const ExportKind kind = ExportKindOf(output, singleFile ? kSingleFileHtmlType : -1);
    if (kind == ExportKind::Html)
        return ParseHtmlExportArguments(args);
    if (kind == ExportKind::Movie)
        return ParseAviExportArguments(args);
    if (IsSharedExport(kind))
        return ParseSharedExportArguments(args, kind);
    return usage({kHtmlForm, kAviForm, kSingleHtmlForm, kDocumentForm, kPdfForm, kVideoForm});
}

CommandRequest parseWindowOptions(const QStringList& args) {
    QCommandLineParser parser;
    DescribeWindowOptions(parser, false);
    QString why;
    if (!parser.parse(QStringList{QStringLiteral("pictra")} + args))
        why = parser.errorText();
    else if (parser.positionalArguments().size() > 1)
        why = QStringLiteral("only one guide can be opened");
    if (!why.isEmpty())
        return UsageError{QStringLiteral("pictra: %1\n").arg(why) + usageText(kProgramForms)};
    if (parser.isSet(QStringLiteral("help")))
        return HelpRequest{false};
    if (parser.isSet(QStringLiteral("help-all")))
        return HelpRequest{true};
    if (parser.isSet(QStringLiteral("version")))
        return VersionRequest{};
    return OpenRequest{parser.positionalArguments().value(0)};
}

// The options that make a command to the running program.
bool isRemoteOption(const QString& arg) {
    return arg == QLatin1String("--capture") || arg == QLatin1String("--pick") ||
           arg == QLatin1String("--target");
}

// "X,Y,W,H": whole numbers, the width and height from 1 on.
std::optional<QRect> parseArea(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] < 1 || values[3] < 1)
        return std::nullopt;
    // The far edge must be a coordinate too.
    if (qint64(values[0]) + values[2] > INT_MAX || qint64(values[1]) + values[3] > INT_MAX)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}
} // namespace

CommandRequest ParseRemoteArguments(const QStringList& args) {
    // One command, nothing else (options of later commands will go here).
    if (args.isEmpty())
        return usage({kRemoteForm});
    RemoteRequest request;
    const QString& option = args.first();
    if (option == QLatin1String("--capture") && args.size() == 1)
        request.command = RemoteRequest::Command::Capture;
    else if (option == QLatin1String("--pick") && args.size() == 1)
        request.command = RemoteRequest::Command::Pick;
    else if (option == QLatin1String("--target") && args.size() == 2) {
        const std::optional<QRect> area = parseArea(args[1]);
        if (!area)
            return usage({kRemoteForm});
        request.command = RemoteRequest::Command::Target;
        request.area = *area;
    } else
        return usage({kRemoteForm});
    return request;
}

namespace {
// The arguments with the first remote option moved to the front.
QStringList remoteFirst(const QStringList& args, qsizetype at) {
    QStringList ordered = args;
    ordered.move(at, 0);
    return ordered;
}
} // namespace

CommandRequest ParseCommandLine(const QStringList& args) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool info = args[i] == QLatin1String("--info");
        if (!info && args[i] != QLatin1String("--export"))
            continue;
        QStringList rest = args;
        rest.removeAt(i);
        return info ? parseInfo(rest) : parseExport(rest);
    }
    for (qsizetype i = 0; i < args.size(); ++i)
        if (isRemoteOption(args[i]))
            return ParseRemoteArguments(remoteFirst(args, i));
    for (const QString& a : args) {
        if (a == QLatin1String("--register"))
            return RegistrationRequest{true};
        if (a == QLatin1String("--unregister"))
            return RegistrationRequest{false};
    }
    return parseWindowOptions(args);
}

CommandRequest ParseHtmlExportArguments(const QStringList& args) {
    const auto split = splitExportArgs(
        args, {QStringLiteral("--title"), QStringLiteral("--width"), QStringLiteral("--height")});
    if (!split)
        return usage({kHtmlForm});
    HtmlExportRequest request;
    request.output = split->output;
    request.project = split->project;
    request.title = split->Value("--title");
    // A size is a whole number from 1 on.
    if (!split->Number("--width", 1, INT_MAX, request.width) ||
        !split->Number("--height", 1, INT_MAX, request.height))
        return usage({kHtmlForm});
    return request;
}

CommandRequest ParseAviExportArguments(const QStringList& args) {
    const auto split = splitExportArgs(
        args, {QStringLiteral("--seconds"), QStringLiteral("--width"), QStringLiteral("--height"),
               QStringLiteral("--codec"), QStringLiteral("--quality")});
    if (!split)
        return usage({kAviForm});
    AviExportRequest request;
    request.output = split->output;
    request.project = split->project;
    if (!split->Number("--seconds", 0, INT_MAX, request.seconds) ||
        !split->Number("--width", 1, INT_MAX, request.width) ||
        !split->Number("--height", 1, INT_MAX, request.height) ||
        !split->Number("--quality", 0, 100, request.quality))
        return usage({kAviForm});
    if (const auto name = split->Value("--codec")) {
        const QString lower = name->toLower();
        if (lower == QLatin1String("dib"))
            request.codec = AviCodec::Dib;
        else if (lower == QLatin1String("mjpg"))
            request.codec = AviCodec::Mjpg;
        else
            return usage({kAviForm});
    }
    // A quality belongs to Motion JPEG only.
    if (request.quality && request.codec != AviCodec::Mjpg)
        return usage({kAviForm});
    return request;
}

CommandRequest ParseSharedExportArguments(const QStringList& args, ExportKind kind) {
    const bool movie = IsVideoExport(kind);
    const char* form = movie                            ? kVideoForm
                       : kind == ExportKind::Pdf        ? kPdfForm
                       : kind == ExportKind::SingleHtml ? kSingleHtmlForm
                                                        : kDocumentForm;
    QStringList rest = args;
    // The one flag: it names the one-file page, and only that.
    const qsizetype flags = rest.removeAll(QLatin1String(kSingleFile));
    if (flags != (kind == ExportKind::SingleHtml ? 1 : 0))
        return usage({form});
    QStringList options{QStringLiteral("--width"), QStringLiteral("--height")};
    if (movie)
        options << QStringLiteral("--seconds");
    else
        options << QStringLiteral("--title");
    if (kind == ExportKind::Pdf)
        options << QStringLiteral("--paper");
    const auto split = splitExportArgs(rest, options);
    if (!split)
        return usage({form});
    SharedExportRequest request;
    request.kind = kind;
    request.output = split->output;
    request.project = split->project;
    request.title = split->Value("--title");
    if (!split->Number("--width", 1, INT_MAX, request.width) ||
        !split->Number("--height", 1, INT_MAX, request.height) ||
        !split->Number("--seconds", 1, INT_MAX, request.seconds))
        return usage({form});
    if (const auto paper = split->Value("--paper")) {
        request.paper = PaperSizeNamed(*paper);
        if (!request.paper)
            return usage({form});
    }
    return request;
}

void DescribeWindowOptions(QCommandLineParser& parser, bool withQtOptions) {
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "ソフトウェアのマニュアル作成ツール"));
    // Qt's options are words after a single dash, as "-platform" and "-style".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(
        {QStringLiteral("register"), QStringLiteral("Register the file type and end.")});
    parser.addOption({QStringLiteral("unregister"),
                      QStringLiteral("Remove the file-type registration and end.")});
    parser.addOption({QStringLiteral("capture"),
                      QStringLiteral("Make the running program capture its target into a new "
                                     "page, and end.")});
    parser.addOption(
        {QStringLiteral("pick"),
         QStringLiteral("Make the running program pick its capture target, and end.")});
    parser.addOption({QStringLiteral("target"),
                      QStringLiteral("Give the running program its capture target: the region "
                                     "(Wayland), or the window at X,Y with that size (X11)."),
                      QStringLiteral("X,Y,W,H")});
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
                                  QString::fromLatin1(qt.value));
        if (!withQtOptions)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The guide (.pictra) to open."),
                                 QStringLiteral("[project]"));
}
