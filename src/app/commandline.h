#pragma once

#include "app/infocommand.h"
#include "export/aviexportcommand.h"
#include "export/htmlexportcommand.h"
#include "export/sharedexportcommand.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <variant>

class QCommandLineParser;

// What a command line asks for. It is parsed once, before anything needs a
// display, and the request is then carried out.

// Start the program's window, opening the guide when one is named.
struct OpenRequest {
    QString project; // empty: a new guide
};
// Print the options and end; withQtOptions adds those Qt takes (--help-all).
struct HelpRequest {
    bool withQtOptions = false;
};
// Print the version and end.
struct VersionRequest {};
// Register the file type for the user (--register) or remove that
// registration (--unregister), and end.
struct RegistrationRequest {
    bool add = true;
};
// A command to the program already running (on the session bus), as its
// toolbar would give it: --capture, --pick (the target command), or
// --target X,Y,W,H (the target set without asking).
struct RemoteRequest {
    enum class Command { Capture, Pick, Target };
    Command command = Command::Capture;
    QRect area; // --target: the region, or on X11 the window at its top-left and its size
};
// A command line the program does not take: what the error output says (why,
// and the usage); the exit code is 2.
struct UsageError {
    QString text;
};

using CommandRequest =
    std::variant<OpenRequest, HelpRequest, VersionRequest, RegistrationRequest, InfoRequest,
                 HtmlExportRequest, AviExportRequest, SharedExportRequest, RemoteRequest,
                 UsageError>;

// The request of the arguments after the program name. "--info" or "--export"
// anywhere makes the line that command, the other arguments being its own;
// else "--capture", "--pick" or "--target" anywhere makes it a command to the
// running program, which takes no other arguments;
// else "--register" or "--unregister" anywhere; else the window's options and
// at most one guide. Qt's own options (-platform, -style, -display...) are let
// through with their values, for Qt to take when it starts.
CommandRequest ParseCommandLine(const QStringList& args);

// The arguments after "--export" for an HTML page, for an AVI movie and for
// one of the one-file formats (kind); on a whole command line the extension
// of the first of them chooses, and "--single-file" makes an HTML page the
// one-file page.
CommandRequest ParseHtmlExportArguments(const QStringList& args);
CommandRequest ParseAviExportArguments(const QStringList& args);
CommandRequest ParseSharedExportArguments(const QStringList& args, ExportKind kind);
// The arguments of a command to the running program, its option included.
CommandRequest ParseRemoteArguments(const QStringList& args);

// Gives parser the window's options and their descriptions, for its help
// text; withQtOptions lists the Qt options the command line lets through.
void DescribeWindowOptions(QCommandLineParser& parser, bool withQtOptions);
