#pragma once

#include "data/pageeditsession.h"

#include <QObject>
#include <QStringList>

#include <map>

class CMainFrame;
class CNameView;
class CPictraDoc;
class CPictraView;
class QAction;
class QActionGroup;
class QMenu;

// The Edit menu of the main window: undo and redo of every change of the
// guide, the page commands (import pictures, duplicate, re-capture) and the
// edit mode of the image view with its tools, each with its key.
class EditMenu : public QObject {
    Q_OBJECT
public:
    EditMenu(CMainFrame& frame, CPictraDoc* doc, CNameView* list, CPictraView* view);

    QMenu* Menu() const { return m_menu; }
    QAction* UndoAction() const { return m_undo; }
    QAction* RedoAction() const { return m_redo; }
    QAction* EditModeAction() const { return m_editMode; }
    QAction* ToolAction(PageTool tool) const;

    // Reads the picture files and adds each as a page after the last (one
    // undoable change); the files that cannot be read are named to the user.
    void ImportPictures(const QStringList& files);
    // Enables the commands for the guide as it is now.
    void UpdateCommandUI();

private:
    void OnImport();
    void OnDuplicate();
    void OnMarkerStart();
    void OnColor();
    void OnWidth();

    CMainFrame& m_frame;
    CPictraDoc* m_doc;
    CPictraView* m_view;
    QMenu* m_menu;
    QAction* m_undo;
    QAction* m_redo;
    QAction* m_import;
    QAction* m_duplicate;
    QAction* m_recapture;
    QAction* m_editMode;
    QAction* m_delete;
    QAction* m_markerStart;
    QAction* m_color;
    QAction* m_width;
    QActionGroup* m_tools;
    std::map<PageTool, QAction*> m_toolActions;
};
