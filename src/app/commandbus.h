#pragma once

#include "app/commandline.h"

#include <QDBusConnection>
#include <QString>

// The running program's commands on the session bus: a service named after
// the program, one object, one method per command of the command line
// (pictra --capture, --pick, --target X,Y,W,H). Each method answers once the
// command has been carried out: an empty text, or what the program told the
// user when it could not.
namespace CommandBus {
inline constexpr char kService[] = "org.nemor.Pictra";
inline constexpr char kPath[] = "/org/nemor/Pictra";
inline constexpr char kInterface[] = "org.nemor.Pictra";
} // namespace CommandBus

// Sends the request to the running program and waits for its answer, which
// goes to err; 0 when the command was carried out, 1 when it was not or no
// program is running (err says so).
int SendToRunningProgram(const RemoteRequest& request, QString& err,
                         QDBusConnection bus = QDBusConnection::sessionBus());
