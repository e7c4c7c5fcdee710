#include "app/displaycheck.h"
#include "app/infocommand.h"
#include "app/placeholderwindow.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

namespace {
void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Runs a command that needs no display; -1 when the arguments ask for none.
int runHeadless(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--info") == 0) {
            QCoreApplication app(argc, argv);
            QStringList args = QCoreApplication::arguments().mid(1);
            args.removeAll(QStringLiteral("--info"));
            QString out, err;
            const int code = RunInfoCommand(args, out, err);
            print(stdout, out);
            print(stderr, err);
            return code;
        }
    }
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    if (const int code = runHeadless(argc, argv); code >= 0)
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
    PlaceholderWindow window;
    window.show();
    return app.exec();
}
