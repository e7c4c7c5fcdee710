#include "app/commandline.h"

#include "data/paths.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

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

// The errors Qt's own parser reports, in its words and translation context,
// so that Qt's catalog translates them.
QString qtParserText(const char* text) {
    return QCoreApplication::translate("QCommandLineParser", text);
}

// An option the command line takes: its name as typed ("--width", "-style")
// and whether it takes a value (the next argument, or the text after "=").
struct OptionSpec {
    QString name;
    bool takesValue;
    bool repeatable = false;
};

// The arguments split into options (in their order, with their values) and
// the other arguments, the files.
struct SplitArgs {
    QList<std::pair<QString, QString>> options;
    QStringList files;

    bool Has(QAnyStringView option) const {
        return std::any_of(options.begin(), options.end(),
                           [&](const auto& o) { return o.first == option; });
    }
    std::optional<QString> Value(const char* option) const {
        for (const auto& [name, value] : options)
            if (name == QLatin1String(option))
                return value;
        return std::nullopt;
    }
    // The option's value as a whole number from min to max, or nothing when it
    // is not given. False (with why) when it is given as anything else.
    bool Number(const char* option, int min, int max, std::optional<int>& number,
                QString& why) const {
        number.reset();
        const std::optional<QString> text = Value(option);
        if (!text)
            return true;
        bool ok = false;
        const int value = text->toInt(&ok, 10);
        if (!ok || value < min || value > max) {
            why = badValue(option, *text);
            return false;
        }
        number = value;
        return true;
    }
    static QString badValue(const char* option, const QString& value) {
        return QCoreApplication::translate("CommandLine", "%1 の値が正しくありません: %2")
            .arg(QLatin1String(option), value);
    }
};

const OptionSpec* findOption(std::span<const OptionSpec> known, const QString& name) {
    for (const OptionSpec& spec : known)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

bool isOptionLike(const QString& arg) {
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
}

// Options may come anywhere, before, between and after the files; "--" ends
// them, every argument after it being a file. Nothing (with why) for an
// option not known, one without its value, a value given to an option that
// takes none, and an option given twice that may be given once only.
std::optional<SplitArgs> splitArguments(const QStringList& args, std::span<const OptionSpec> known,
                                        QString& why) {
    SplitArgs split;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded || !isOptionLike(arg)) {
            split.files << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? arg : arg.left(eq);
        const OptionSpec* spec = findOption(known, name);
        if (!spec) {
            // Qt's wording names the option without its dashes.
            QString bare = name;
            while (bare.startsWith(QLatin1Char('-')))
                bare.remove(0, 1);
            why = qtParserText("Unknown option '%1'.").arg(bare);
            return std::nullopt;
        }
        QString value;
        if (eq >= 0) {
            if (!spec->takesValue) {
                why = qtParserText("Unexpected value after '%1'.").arg(name);
                return std::nullopt;
            }
            value = arg.mid(eq + 1);
        } else if (spec->takesValue) {
            if (i + 1 >= args.size()) {
                why = qtParserText("Missing value after '%1'.").arg(name);
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!spec->repeatable && split.Has(spec->name)) {
            why =
                QCoreApplication::translate("CommandLine", "%1 が二度指定されています。").arg(name);
            return std::nullopt;
        }
        split.options.append({spec->name, value});
    }
    return split;
}

UsageError usageWhy(const QString& why, std::span<const char* const> forms) {
    return UsageError{QStringLiteral("pictra: %1\n").arg(why) + usageText(forms)};
}
UsageError usageWhy(const QString& why, std::initializer_list<const char*> forms) {
    return usageWhy(why, std::span<const char* const>(forms.begin(), forms.size()));
}

// The options of the exports, each taken by some of them.
const OptionSpec kExportOptions[] = {
    {QStringLiteral("--title"), true},  {QStringLiteral("--width"), true},
    {QStringLiteral("--height"), true}, {QStringLiteral("--seconds"), true},
    {QStringLiteral("--codec"), true},  {QStringLiteral("--quality"), true},
    {QStringLiteral("--paper"), true},  {QLatin1String(kSingleFile), false},
};
const char* const kExportForms[] = {kHtmlForm,     kAviForm, kSingleHtmlForm,
                                    kDocumentForm, kPdfForm, kVideoForm};

// The options an export of kind takes, and its form in the usage.
QStringList exportOptionsOf(ExportKind kind) {
    QStringList options{QStringLiteral("--width"), QStringLiteral("--height")};
    if (kind == ExportKind::Movie)
        options << QStringLiteral("--seconds") << QStringLiteral("--codec")
                << QStringLiteral("--quality");
    else if (IsVideoExport(kind))
        options << QStringLiteral("--seconds");
    else
        options << QStringLiteral("--title");
    if (kind == ExportKind::Pdf)
        options << QStringLiteral("--paper");
    if (kind == ExportKind::SingleHtml)
        options << QLatin1String(kSingleFile);
    return options;
}
const char* exportFormOf(ExportKind kind) {
    if (kind == ExportKind::Html)
        return kHtmlForm;
    if (kind == ExportKind::Movie)
        return kAviForm;
    if (IsVideoExport(kind))
        return kVideoForm;
    if (kind == ExportKind::Pdf)
        return kPdfForm;
    if (kind == ExportKind::SingleHtml)
        return kSingleHtmlForm;
    return kDocumentForm;
}

// The output and the project of an export, with nothing else.
bool exportFiles(const SplitArgs& split, QString& why) {
    if (split.files.size() > 2) {
        why = QCoreApplication::translate("CommandLine", "ファイルが多すぎます: %1")
                  .arg(split.files[2]);
        return false;
    }
    if (split.files.size() < 2 || split.files[0].isEmpty() || split.files[1].isEmpty()) {
        why = QCoreApplication::translate("CommandLine",
                                          "書き出し先とマニュアルのファイルを指定してください。");
        return false;
    }
    return true;
}

// The request of an export of kind from its split arguments.
CommandRequest exportRequest(ExportKind kind, const SplitArgs& split) {
    const char* form = exportFormOf(kind);
    QString why;
    if (!exportFiles(split, why))
        return usageWhy(why, {form});
    const QStringList allowed = exportOptionsOf(kind);
    for (const auto& option : split.options)
        if (!allowed.contains(option.first))
            return usageWhy(
                QCoreApplication::translate("CommandLine", "%1 はこの書き出しには使えません。")
                    .arg(option.first),
                {form});
    // The one flag names the one-file page, and only that.
    if (kind == ExportKind::SingleHtml && !split.Has(kSingleFile))
        return usageWhy(QCoreApplication::translate("CommandLine",
                                                    "1 ファイルの HTML には %1 を付けてください。")
                            .arg(QLatin1String(kSingleFile)),
                        {form});
    std::optional<int> width, height, seconds;
    if (!split.Number("--width", 1, INT_MAX, width, why) ||
        !split.Number("--height", 1, INT_MAX, height, why) ||
        !split.Number("--seconds", kind == ExportKind::Movie ? 0 : 1, INT_MAX, seconds, why))
        return usageWhy(why, {form});
    const QString& output = split.files[0];
    const QString& project = split.files[1];
    if (kind == ExportKind::Html) {
        HtmlExportRequest request;
        request.output = output;
        request.project = project;
        request.title = split.Value("--title");
        request.width = width;
        request.height = height;
        return request;
    }
    if (kind == ExportKind::Movie) {
        AviExportRequest request;
        request.output = output;
        request.project = project;
        request.seconds = seconds;
        request.width = width;
        request.height = height;
        if (!split.Number("--quality", 0, 100, request.quality, why))
            return usageWhy(why, {form});
        if (const auto name = split.Value("--codec")) {
            const QString lower = name->toLower();
            if (lower == QLatin1String("dib"))
                request.codec = AviCodec::Dib;
            else if (lower == QLatin1String("mjpg"))
                request.codec = AviCodec::Mjpg;
            else
                return usageWhy(SplitArgs::badValue("--codec", *name), {form});
        }
        // A quality belongs to Motion JPEG only.
        if (request.quality && request.codec != AviCodec::Mjpg)
            return usageWhy(QCoreApplication::translate("CommandLine",
                                                        "--quality は --codec mjpg と使います。"),
                            {form});
        return request;
    }
    SharedExportRequest request;
    request.kind = kind;
    request.output = output;
    request.project = project;
    request.title = split.Value("--title");
    request.width = width;
    request.height = height;
    request.seconds = seconds;
    if (const auto paper = split.Value("--paper")) {
        request.paper = PaperSizeNamed(*paper);
        if (!request.paper)
            return usageWhy(SplitArgs::badValue("--paper", *paper), {form});
    }
    return request;
}

CommandRequest parseExportAs(ExportKind kind, const QStringList& args) {
    QString why;
    const auto split = splitArguments(args, kExportOptions, why);
    if (!split)
        return usageWhy(why, {exportFormOf(kind)});
    return exportRequest(kind, *split);
}

CommandRequest parseInfo(const QStringList& args) {
    static const OptionSpec known[] = {{QStringLiteral("--json"), false},
                                       {QStringLiteral("--verify"), false}};
    QString why;
    const auto split = splitArguments(args, known, why);
    if (!split)
        return usageWhy(why, {kInfoForm});
    if (split->files.size() > 1)
        return usageWhy(QCoreApplication::translate("CommandLine", "ファイルが多すぎます: %1")
                            .arg(split->files[1]),
                        {kInfoForm});
    if (split->files.isEmpty() || split->files[0].isEmpty())
        return usageWhy(
            QCoreApplication::translate("CommandLine", "マニュアルのファイルを指定してください。"),
            {kInfoForm});
    InfoRequest request;
    request.json = split->Has("--json");
    request.verify = split->Has("--verify");
    request.file = split->files[0];
    return request;
}

// The export whose output (the first file) and "--single-file" choose it.
CommandRequest parseExport(const QStringList& args) {
    QString why;
    const auto split = splitArguments(args, kExportOptions, why);
    if (!split)
        return usageWhy(why, kExportForms);
    if (!exportFiles(*split, why))
        return usageWhy(why, kExportForms);
    const bool singleFile = split->Has(kSingleFile);
    const ExportKind kind = ExportKindOf(split->files[0], singleFile ? kSingleFileHtmlType : -1);
    if (kind != ExportKind::Html && kind != ExportKind::Movie && !IsSharedExport(kind))
        return usageWhy(
            QCoreApplication::translate("CommandLine", "この種類のファイルには書き出せません: %1")
                .arg(split->files[0]),
            kExportForms);
    return exportRequest(kind, *split);
}

// The window's options, Qt's own among them with a single dash or two.
QList<OptionSpec> windowOptions() {
    QList<OptionSpec> options{{QStringLiteral("-h"), false},
                              {QStringLiteral("--help"), false},
                              {QStringLiteral("--help-all"), false},
                              {QStringLiteral("-v"), false},
                              {QStringLiteral("--version"), false}};
    for (const QtOption& qt : kQtOptions) {
        const bool value = *qt.value != '\0';
        options.append({QLatin1Char('-') + QLatin1String(qt.name), value, true});
        options.append({QLatin1String("--") + QLatin1String(qt.name), value, true});
    }
    return options;
}

CommandRequest parseWindowOptions(const QStringList& args) {
    static const QList<OptionSpec> known = windowOptions();
    QString why;
    const auto split = splitArguments(args, known, why);
    if (!split)
        return usageWhy(why, kProgramForms);
    if (split->Has("-h") || split->Has("--help"))
        return HelpRequest{false};
    if (split->Has("--help-all"))
        return HelpRequest{true};
    if (split->Has("-v") || split->Has("--version"))
        return VersionRequest{};
    if (split->files.size() > 1)
        return usageWhy(QStringLiteral("only one guide can be opened"), kProgramForms);
    return OpenRequest{split->files.value(0)};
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
    static const OptionSpec known[] = {{QStringLiteral("--capture"), false},
                                       {QStringLiteral("--pick"), false},
                                       {QStringLiteral("--target"), true}};
    QString why;
    const auto split = splitArguments(args, known, why);
    if (!split)
        return usageWhy(why, {kRemoteForm});
    if (!split->files.isEmpty())
        return usageWhy(QCoreApplication::translate("CommandLine", "余分な引数があります: %1")
                            .arg(split->files[0]),
                        {kRemoteForm});
    // One command, nothing else.
    if (split->options.size() != 1)
        return usageWhy(QCoreApplication::translate("CommandLine", "%1 と %2 は一緒に使えません。")
                            .arg(split->options.value(0).first, split->options.value(1).first),
                        {kRemoteForm});
    RemoteRequest request;
    const auto& [option, value] = split->options.first();
    if (option == QLatin1String("--capture")) {
        request.command = RemoteRequest::Command::Capture;
    } else if (option == QLatin1String("--pick")) {
        request.command = RemoteRequest::Command::Pick;
    } else {
        const std::optional<QRect> area = parseArea(value);
        if (!area)
            return usageWhy(SplitArgs::badValue("--target", value), {kRemoteForm});
        request.command = RemoteRequest::Command::Target;
        request.area = *area;
    }
    return request;
}

namespace {
// The command words, and the options whose value is the next argument on
// any of the command lines (so that a value is never taken for a command).
enum class Command { None, Info, Export, Remote, Register, Unregister };
Command commandOf(const QString& arg) {
    if (arg == QLatin1String("--info"))
        return Command::Info;
    if (arg == QLatin1String("--export"))
        return Command::Export;
    if (isRemoteOption(arg))
        return Command::Remote;
    if (arg == QLatin1String("--register"))
        return Command::Register;
    if (arg == QLatin1String("--unregister"))
        return Command::Unregister;
    return Command::None;
}
// An option's name without the value after "=".
QString nameOf(const QString& arg) {
    const qsizetype eq = arg.indexOf(QLatin1Char('='));
    return isOptionLike(arg) && eq >= 0 ? arg.left(eq) : arg;
}
bool takesNextArgument(const QString& arg) {
    if (arg.contains(QLatin1Char('=')))
        return false;
    for (const OptionSpec& spec : kExportOptions)
        if (spec.takesValue && spec.name == arg)
            return true;
    if (arg == QLatin1String("--target"))
        return true;
    for (const QtOption& qt : kQtOptions)
        if (*qt.value != '\0' && (arg == QLatin1Char('-') + QLatin1String(qt.name) ||
                                  arg == QLatin1String("--") + QLatin1String(qt.name)))
            return true;
    return false;
}
} // namespace

CommandRequest ParseCommandLine(const QStringList& args) {
    // The first command word before any "--" makes the line that command;
    // "--info" and "--export" come before the others wherever they stand.
    qsizetype found[int(Command::Unregister) + 1];
    std::fill(std::begin(found), std::end(found), -1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--"))
            break;
        const Command command = commandOf(nameOf(args[i]));
        if (command != Command::None && found[int(command)] < 0)
            found[int(command)] = i;
        if (takesNextArgument(args[i]))
            ++i;
    }
    for (const Command command : {Command::Info, Command::Export}) {
        if (const qsizetype at = found[int(command)]; at >= 0) {
            // "--info=FILE" and "--export=OUT" give their first file.
            QStringList rest = args;
            if (const qsizetype eq = rest[at].indexOf(QLatin1Char('=')); eq >= 0)
                rest[at] = rest[at].mid(eq + 1);
            else
                rest.removeAt(at);
            return command == Command::Info ? parseInfo(rest) : parseExport(rest);
        }
    }
    if (found[int(Command::Remote)] >= 0)
        return ParseRemoteArguments(args);
    if (found[int(Command::Register)] >= 0 || found[int(Command::Unregister)] >= 0) {
        static const OptionSpec known[] = {{QStringLiteral("--register"), false},
                                           {QStringLiteral("--unregister"), false}};
        QString why;
        const auto split = splitArguments(args, known, why);
        if (!split)
            return usageWhy(why, kProgramForms);
        if (!split->files.isEmpty())
            return usageWhy(QCoreApplication::translate("CommandLine", "余分な引数があります: %1")
                                .arg(split->files[0]),
                            kProgramForms);
        if (split->options.size() != 1)
            return usageWhy(
                QCoreApplication::translate("CommandLine", "%1 と %2 は一緒に使えません。")
                    .arg(QStringLiteral("--register"), QStringLiteral("--unregister")),
                kProgramForms);
        return RegistrationRequest{split->Has("--register")};
    }
    return parseWindowOptions(args);
}

CommandRequest ParseHtmlExportArguments(const QStringList& args) {
    return parseExportAs(ExportKind::Html, args);
}

CommandRequest ParseAviExportArguments(const QStringList& args) {
    return parseExportAs(ExportKind::Movie, args);
}

CommandRequest ParseSharedExportArguments(const QStringList& args, ExportKind kind) {
    return parseExportAs(kind, args);
}

namespace {
// One line of the help: the option as typed, and what it does.
struct HelpLine {
    const char* option;
    const char* text;
};
const HelpLine kHelpLines[] = {
    {"FILE.pictra", QT_TRANSLATE_NOOP("CommandLine", "開くマニュアル")},
    {"-h, --help", QT_TRANSLATE_NOOP("CommandLine", "この説明を表示して終了する")},
    {"--help-all", QT_TRANSLATE_NOOP("CommandLine", "Qt のオプションも含めて説明を表示する")},
    {"-v, --version", QT_TRANSLATE_NOOP("CommandLine", "バージョンを表示して終了する")},
    {"--info FILE", QT_TRANSLATE_NOOP("CommandLine", "マニュアルの内容を表示する")},
    {"  --json", QT_TRANSLATE_NOOP("CommandLine", "--info: JSON で表示する")},
    {"  --verify", QT_TRANSLATE_NOOP("CommandLine", "--info: すべての画像を読んで確かめる")},
    {"--export OUT FILE", QT_TRANSLATE_NOOP("CommandLine", "マニュアルを OUT に書き出す")},
    {"  --single-file", QT_TRANSLATE_NOOP("CommandLine", "--export: 1 ファイルの HTML にする")},
    {"  --title TEXT", QT_TRANSLATE_NOOP("CommandLine", "--export: ページや文書の題")},
    {"  --width N", QT_TRANSLATE_NOOP("CommandLine", "--export: 画像 (動画) の幅")},
    {"  --height N", QT_TRANSLATE_NOOP("CommandLine", "--export: 画像 (動画) の高さ")},
    {"  --seconds N", QT_TRANSLATE_NOOP("CommandLine", "--export: 動画の 1 ページの秒数")},
    {"  --codec dib|mjpg", QT_TRANSLATE_NOOP("CommandLine", "--export: AVI の圧縮形式")},
    {"  --quality Q", QT_TRANSLATE_NOOP("CommandLine", "--export: Motion JPEG の品質 (0-100)")},
    {"  --paper a4|letter", QT_TRANSLATE_NOOP("CommandLine", "--export: PDF の用紙")},
    {"--capture", QT_TRANSLATE_NOOP("CommandLine", "起動中のプログラムでキャプチャする")},
    {"--pick", QT_TRANSLATE_NOOP("CommandLine", "起動中のプログラムで対象を選ぶ")},
    {"--target X,Y,W,H", QT_TRANSLATE_NOOP("CommandLine", "起動中のプログラムに対象を指定する")},
    {"--register", QT_TRANSLATE_NOOP("CommandLine", "ファイルの種類を登録して終了する")},
    {"--unregister", QT_TRANSLATE_NOOP("CommandLine", "ファイルの種類の登録を削除する")},
    {"--", QT_TRANSLATE_NOOP("CommandLine", "以降の引数はすべてファイル名")},
};

// "  OPTION   text" lines, the texts in one column.
QString helpTable(const QList<std::pair<QString, QString>>& lines) {
    qsizetype width = 0;
    for (const auto& line : lines)
        width = std::max(width, line.first.size());
    QString text;
    for (const auto& [option, description] : lines)
        text += QStringLiteral("  ") + option.leftJustified(width + 2) + description +
                QLatin1Char('\n');
    return text;
}
} // namespace

QString HelpText(bool withQtOptions) {
    QList<std::pair<QString, QString>> lines;
    for (const HelpLine& line : kHelpLines)
        lines.append(
            {QLatin1String(line.option), QCoreApplication::translate("CommandLine", line.text)});
    QString text =
        usageText(kProgramForms) + QLatin1Char('\n') +
        QCoreApplication::translate("CommandLine", "ソフトウェアのマニュアル作成ツール") +
        QStringLiteral("\n\n") + QCoreApplication::translate("CommandLine", "オプション:") +
        QLatin1Char('\n') + helpTable(lines);
    if (withQtOptions) {
        QList<std::pair<QString, QString>> qt;
        for (const QtOption& option : kQtOptions) {
            QString name = QLatin1Char('-') + QLatin1String(option.name);
            if (*option.value != '\0')
                name += QLatin1Char(' ') + QLatin1String(option.value);
            qt.append({name, QString::fromLatin1(option.description)});
        }
        text += QLatin1Char('\n') + QCoreApplication::translate("CommandLine", "Qt のオプション:") +
                QLatin1Char('\n') + helpTable(qt);
    }
    return text;
}
