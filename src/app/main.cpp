#include "app/cpictraapp.h"
#include "app/displaycheck.h"
#include "app/exportcommandline.h"
#include "app/infocommand.h"
#include "platform/shellregistration.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {
void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Runs a command that needs no display; -1 when the arguments ask for none.
int runHeadless(int argc, char** argv) {
    using Command = int (*)(const QStringList&, QString&, QString&);
    const struct {
        const char* name;
        Command run;
    } commands[] = {{"--info", RunInfoCommand}, {"--export", RunExportCommandLine}};
    for (int i = 1; i < argc; ++i) {
        for (const auto& command : commands) {
            if (qstrcmp(argv[i], command.name) != 0)
                continue;
            QCoreApplication app(argc, argv);
            QStringList args = QCoreApplication::arguments().mid(1);
            args.removeAt(i - 1);
            QString out, err;
            const int code = command.run(args, out, err);
            print(stdout, out);
            print(stderr, err);
            return code;
        }
    }
    return -1;
}

// --register and --unregister do the file-type work and end the program;
// -1 when neither is given.
int runRegistration(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const bool add = qstrcmp(argv[i], "--register") == 0;
        if (!add && qstrcmp(argv[i], "--unregister") != 0)
            continue;
        QCoreApplication app(argc, argv);
        if (!add) {
            UnregisterShellFileTypes();
            print(stdout, RegistryRemovedMessage() + QLatin1Char('\n'));
            return 0;
        }
        QString why;
        if (!RegisterShellFileTypes(QCoreApplication::applicationFilePath(), &why)) {
            print(stderr, QStringLiteral("pictra: %1\n").arg(why));
            return 1;
        }
        return 0;
    }
    return -1;
}

const char* const kUsage = "usage: pictra [FILE.pictra]\n"
                           "       pictra --info [--json] FILE.pictra\n"
                           "       pictra --export OUT.html|OUT.avi FILE.pictra [options]\n"
                           "       pictra --register | --unregister\n"
                           "       pictra --help | --version\n";

// Exit code 2 with the reason and the usage for a command line the program
// does not take (an unknown option, more than one guide); -1 to go on.
int checkCommandLine(QCommandLineParser& parser) {
    QString why;
    if (!parser.parse(QCoreApplication::arguments()))
        why = parser.errorText();
    else if (parser.positionalArguments().size() > 1)
        why = QStringLiteral("only one guide can be opened");
    if (why.isEmpty())
        return -1;
    print(stderr, QStringLiteral("pictra: %1\n%2").arg(why, QString::fromLatin1(kUsage)));
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (const int code = runHeadless(argc, argv); code >= 0)
        return code;
    if (const int code = runRegistration(argc, argv); code >= 0)
        return code;

    // Foreign windows are reached through X11: under Wayland run on XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QString why;
    if (!DisplayAvailable(why)) {
        print(stderr, QStringLiteral("pictra: %1\n").arg(why));
        return 1;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.9"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8("ソフトウェアのマニュアル作成ツール"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(
        {QStringLiteral("register"), QStringLiteral("Register the file type and end.")});
    parser.addOption({QStringLiteral("unregister"),
                      QStringLiteral("Remove the file-type registration and end.")});
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The guide (.pictra) to open."),
                                 QStringLiteral("[project]"));
    // Qt has taken its own options (-platform, -style, ...) out by now.
    if (const int code = checkCommandLine(parser); code >= 0)
        return code;
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    CPictraApp pictra;
    if (!pictra.InitInstance(parser.positionalArguments()))
        return 1;
    const int code = app.exec();
    pictra.ExitInstance();
    return code;
}
