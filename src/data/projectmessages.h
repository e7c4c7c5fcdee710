#pragma once

#include "data/projectfile.h"

#include <QString>

// The message the user sees when opening or saving a project fails.
QString OpenErrorMessage(const ProjectError& error);
QString SaveErrorMessage(const ProjectError& error);
