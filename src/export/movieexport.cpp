#include "export/movieexport.h"

#include "app/cmainframe.h"
#include "data/cdata.h"
#include "export/cmoviedlg.h"
#include "platform/messagebox.h"
#include "views/cpictraview.h"

namespace {
MovieSettingsHook g_settingsHook = nullptr;
} // namespace

void RunMovieExport(CData& data, CPictraView* view, const QString& path, QWidget* parent) {
    CMovieDlg dialog(parent);
    dialog.m_frameSeconds = data.frameSeconds;
    // The base is the capture target as it is now, not the last movie's size.
    dialog.SetBaseSize(data.targetRect.Width(), data.targetRect.Height());
    if (!AskSettings(dialog, g_settingsHook))
        return;
    data.frameSeconds = dialog.m_frameSeconds;
    data.outputWidth = dialog.m_width;
    data.outputHeight = dialog.m_height;
    if (!view || !view->RecordMovie(path))
        PictraMessageBox(QStringLiteral("失敗しました"), QMessageBox::Ok, QMessageBox::Warning,
                         parent);
}

void RunMovieExport(CData& data, const QString& path, QWidget* parent) {
    CMainFrame* frame = GetMainFrame();
    RunMovieExport(data, frame ? frame->m_pImageView : nullptr, path, parent);
}

MovieSettingsHook SetMovieSettingsHook(MovieSettingsHook hook) {
    const MovieSettingsHook previous = g_settingsHook;
    g_settingsHook = hook;
    return previous;
}
