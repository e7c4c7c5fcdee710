#pragma once

#include "app/infocommand.h"
#include "export/aviexportcommand.h"
#include "export/htmlexportcommand.h"
#include "export/sharedexportcommand.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <variant>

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

using CommandRequest = std::variant<OpenRequest, HelpRequest, VersionRequest, RegistrationRequest,
                                    InfoRequest, HtmlExportRequest, AviExportRequest,
                                    SharedExportRequest, RemoteRequest, UsageError>;

// The request of the arguments after the program name. Options may stand
// anywhere among the files, take their value as the next argument or after
// "=" ("--width=800"), and "--" ends them (every argument after it is a
// file). The first of "--info" or "--export" makes the line that command,
// the other arguments being its own; else "--capture", "--pick" or "--target"
// make it a command to the running program, which takes no other arguments;
// else "--register" or "--unregister"; else the window's options and at most
// one guide. Qt's own options (-platform, -style, -display...) are let
// through with their values, for Qt to take when it starts. A line the
// program does not take gives why and the usage.
CommandRequest ParseCommandLine(const QStringList& args);

// The arguments after "--export" for an HTML page, for an AVI movie and for
// one of the one-file formats (kind); on a whole command line the extension
// of the first file chooses, and "--single-file" makes an HTML page the
// one-file page.
CommandRequest ParseHtmlExportArguments(const QStringList& args);
CommandRequest ParseAviExportArguments(const QStringList& args);
CommandRequest ParseSharedExportArguments(const QStringList& args, ExportKind kind);
// The arguments of a command to the running program, its option included.
CommandRequest ParseRemoteArguments(const QStringList& args);

// What --help prints: the usage and every option with one line each;
// withQtOptions adds the Qt options the command line lets through.
QString HelpText(bool withQtOptions);
