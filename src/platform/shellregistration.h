#pragma once

#include <QString>

// The project file type on a freedesktop desktop: a MIME type for "*.pictra",
// a desktop entry that opens such files with the program, icons, and the
// user's default application for the type. Everything is written per user
// under $XDG_DATA_HOME (and $XDG_CONFIG_HOME/mimeapps.list).
namespace shell {
inline constexpr char kMimeType[] = "application/x-pictra";
inline constexpr char kDesktopId[] = "nemor-pictra.desktop";
inline constexpr char kMimePackage[] = "nemor-pictra.xml";
inline constexpr char kAppIconName[] = "nemor-pictra";
inline constexpr char kDocIconName[] = "application-x-pictra";

QString MimePackagePath();
QString DesktopEntryPath();
QString MimeAppsListPath();

// The desktop entry that starts programPath with the file as its argument.
QString DesktopEntryText(const QString& programPath);
QString MimePackageText();
// programPath quoted for a desktop entry's Exec key.
QString QuoteExecArgument(const QString& programPath);

// The default application of mimeType in a mimeapps.list text ("" for none),
// and the text with that default set, or with every mention of desktopId gone.
QString DefaultApplication(const QString& listText, const QString& mimeType);
QString WithDefaultApplication(const QString& listText, const QString& mimeType,
                               const QString& desktopId);
QString WithoutApplication(const QString& listText, const QString& desktopId);
} // namespace shell

// Whether programPath is the program of an installation (a package) whose
// desktop entry and MIME type stand in one of the system's data folders
// ($XDG_DATA_DIRS), the program in the bin/ folder beside that share/. A
// registration of the user's own would only shadow those, and outlive them.
bool InstalledForDesktop(const QString& programPath);

// Writes the MIME type, the desktop entry and the icons, and makes the program
// the default for the type unless another program already is. Files whose
// content is already right are left untouched. False (with why) when a file
// cannot be written.
bool RegisterShellFileTypes(const QString& programPath, QString* why = nullptr);

// Removes the desktop entry and icons; the MIME type and the default only
// when the type is not another program's (its default is ours or none).
// Removing what is already gone is no error.
void UnregisterShellFileTypes();
