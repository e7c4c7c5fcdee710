#include "app/commandbus.h"
#include "app/commandline.h"
#include "app/cpictraapp.h"
#include "app/displaycheck.h"
#include "app/headlesscommand.h"
#include "app/startupfonts.h"
#include "data/guideread.h"
#include "platform/qttranslations.h"
#include "platform/sessiontype.h"
#include "platform/shellregistration.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <cstdio>
#include <memory>
#include <variant>

namespace {
const QString kVersion = QStringLiteral("0.9");

void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// The arguments after the program name, decoded as Qt decodes them.
QStringList argumentsOf(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// The messages of a command in the language of the interface, with a word
// about a PICTRA_LANG the program does not know. Qt's own texts are not
// loaded: no command shows any.
void speakInterfaceLanguage() {
    QString badChoice;
    UseInterfaceLanguage(nullptr, &badChoice, false);
    if (!badChoice.isEmpty())
        print(stderr, QStringLiteral("pictra: %1\n").arg(badChoice));
}

// Carries out the request of the command line; only the window needs a display.
struct Dispatch {
    int& argc;
    char** argv;

    int operator()(const OpenRequest& request) {
        // Our windows are X11 windows, on XWayland in a Wayland session, where
        // the balloon can place itself and stay above the others.
        const SessionType session = DetectSession();
        const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM");
        const QString platform = QtPlatformFor(session, requested);
        if (platform.isEmpty() || platform.startsWith(QLatin1String("xcb"))) {
            if (!SessionProblem(session).isEmpty()) {
                QCoreApplication app(argc, argv); // the message in the interface's language
                speakInterfaceLanguage();
                print(stderr, QStringLiteral("pictra: %1\n").arg(SessionProblem(session)));
                return 1;
            }
        }
        qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("xcb") : platform.toLocal8Bit());
        QString why;
        if (!DisplayAvailable(why)) {
            print(stderr, QStringLiteral("pictra: %1\n").arg(why));
            return 1;
        }
        // The guide named on the command line is read, and the fonts are made
        // ready, beside the connection to the display and the building of the
        // window. This thread is made Qt's main thread first, whatever the
        // others touch.
        QThread::currentThread();
        std::unique_ptr<GuideReadAhead> readAhead;
        if (!request.project.isEmpty())
            readAhead =
                std::make_unique<GuideReadAhead>(QFileInfo(request.project).absoluteFilePath());
        StartupFonts fonts;
        // Qt takes its own options (-platform, -style...) out of argv here.
        QApplication app(argc, argv);
        const StartupFonts::Filling filling(fonts);
        QCoreApplication::setApplicationVersion(kVersion);
        CPictraApp pictra;
        const QStringList project =
            request.project.isEmpty() ? QStringList() : QStringList{request.project};
        if (!pictra.InitInstance(project, std::move(readAhead)))
            return 1;
        const int code = app.exec();
        pictra.ExitInstance();
        return code;
    }

    int operator()(const HelpRequest& request) {
        QCoreApplication app(argc, argv);
        speakInterfaceLanguage();
        print(stdout, HelpText(request.withQtOptions));
        return 0;
    }

    int operator()(const VersionRequest&) {
        QCoreApplication app(argc, argv);
        print(stdout, QStringLiteral("pictra %1\n").arg(kVersion));
        return 0;
    }

    // A command to the program already running, over the session bus.
    int operator()(const RemoteRequest& request) {
        QCoreApplication app(argc, argv);
        speakInterfaceLanguage();
        QString err, out;
        const int code = SendToRunningProgram(request, err, QDBusConnection::sessionBus(), &out);
        print(stdout, out);
        print(stderr, err);
        return code;
    }

    // The file-type work, and the end of the program.
    int operator()(const RegistrationRequest& request) {
        QCoreApplication app(argc, argv);
        speakInterfaceLanguage();
        if (!request.add) {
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

    // The PDF and the ODT lay out their text with Qt's fonts, which need a
    // GUI application: one on the offscreen platform, never a display.
    int operator()(const SharedExportRequest& request) {
        if (!SharedExportNeedsFonts(request.kind))
            return headless(request);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        speakInterfaceLanguage();
        return report(request);
    }

    // A command line the program does not take, said in the interface's
    // language: the first reading came before any catalog was installed.
    int operator()(const UsageError& first) {
        QCoreApplication app(argc, argv);
        speakInterfaceLanguage();
        const CommandRequest again = ParseCommandLine(argumentsOf(argc, argv));
        const auto* error = std::get_if<UsageError>(&again);
        return report(error ? *error : first);
    }

    // The guide printed or exported.
    template <class Request> int operator()(const Request& request) { return headless(request); }

    template <class Request> int headless(const Request& request) {
        QCoreApplication app(argc, argv);
        speakInterfaceLanguage();
        return report(request);
    }
    template <class Request> int report(const Request& request) {
        QString out, err;
        const int code = RunHeadlessCommand(request, out, err);
        print(stdout, out);
        print(stderr, err);
        return code;
    }
};
} // namespace

int main(int argc, char** argv) {
    const CommandRequest request = ParseCommandLine(argumentsOf(argc, argv));
    return std::visit(Dispatch{argc, argv}, request);
}
