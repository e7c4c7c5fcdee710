#pragma once

#include <QString>

class CData;
class CMovieDlg;
class CPictraView;
class QWidget;

// The movie branch of the export command, for a chosen name ending in ".avi":
// asks for the seconds per page and the movie size (starting from the capture
// target's size), keeps them in data, and records the movie in the image view.
// "失敗しました" when the movie could not be written.
void RunMovieExport(CData& data, CPictraView* view, const QString& path, QWidget* parent);
// The same on the main window's image view.
void RunMovieExport(CData& data, const QString& path, QWidget* parent);

// Tests may answer the settings dialog instead: the hook gets the dialog with
// its members filled, may change them and returns true for OK. nullptr
// restores the real dialog; returns the previous hook.
using MovieSettingsHook = bool (*)(CMovieDlg& dialog);
MovieSettingsHook SetMovieSettingsHook(MovieSettingsHook hook);
