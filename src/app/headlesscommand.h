#pragma once

#include "app/commandline.h"

#include <QString>

// Carries out a request that needs no display: the guide printed or exported,
// or a command line the program does not take. Returns the process exit code
// with what it writes to the standard output and error; -1 for any other
// request.
int RunHeadlessCommand(const CommandRequest& request, QString& out, QString& err);
