#pragma once

#include "capture/balloongeometry.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

// The speech balloon: a frameless, always-on-top top-level window shaped as
// an 8-vertex polygon (a box with an optional tail). Dragging it moves it, a
// double-click opens or closes its edit box, a right-click turns its tail.
// It is created hidden; every layout (SetBalloonText, LayoutForEditing)
// shows it, unless it is held (Hold).
class CTutorialDlg : public QWidget {
    Q_OBJECT
public:
    // Control ids, also the children's objectName.
    enum { IDC_FRAME = 1000, IDC_EDIT = 1001 };

    // Pass no parent: the balloon must be a window of its own that no other
    // window owns, so it stays up while the main window is hidden.
    explicit CTutorialDlg(QWidget* parent = nullptr);
    ~CTutorialDlg() override;

    // Lays the balloon out for a text and shows it; m_strEdit is not changed.
    // With keepTip the window moves so the tail tip stays where it was in the
    // editing layout.
    void SetBalloonText(const QString& text, bool keepTip);
    // The fixed 300 x 130 editing layout; the caller shows the edit box.
    void LayoutForEditing(bool keepTip);
    void SplitLines(const QString& text);
    // After the font fields of theData have changed (a guide with another
    // font was opened), lays the text shown out again for the new size; the
    // window keeps its corner and stays hidden when it is hidden. Does
    // nothing while the edit box is open or when the font is the one of the
    // last layout.
    void FollowFont();
    // While held, layouts leave the balloon hidden (the program's start,
    // until the main window is up); letting go shows it.
    void Hold(bool held);

    void ShapeNoTail(int w, int h);
    void ShapeTailUpLeft(int w, int h);
    void ShapeTailUpRight(int w, int h);
    void ShapeTailDownLeft(int w, int h);
    void ShapeTailDownRight(int w, int h);

    // Data exchange with the edit box: true moves its text into m_strEdit
    // (line breaks "\r\n"), false moves m_strEdit into it. Always succeeds.
    bool UpdateData(bool saveAndValidate = true);
    // Control 1000 or 1001, or nullptr.
    QWidget* GetDlgItem(int id) const;
    QPlainTextEdit* EditBox() const { return m_pEdit; }

    // Enter and Escape never end the balloon.
    void OnOK() {}
    void OnCancel() {}

    // Handlers of the mouse on the balloon outside the edit box; public so
    // that callers and tests can run them as a click would. The hit test takes
    // the window's position into m_nLeft and m_nTop when the user has moved
    // it; where the window manager put the balloon in answer to a layout of
    // its own (keeping it on the screen, say), they keep the place that the
    // layout asked for, so that the tail tip comes back to its pixel.
    void OnNcHitTest();
    void OnNcLButtonDblClk();
    void OnNcRButtonDown();

    BalloonPoints m_points{};
    QStringList m_lines;
    int m_nFrameWidth = 1;
    int m_nTextLeft = 0;
    int m_nTextTop = 0;
    int m_nLeft = 100;
    int m_nTop = 200;
    int m_nTextWidth = 0;
    int m_nTextHeight = 0;
    int m_nTail = TailNone;
    QString m_strEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyShape(int tail, int w, int h);
    void showAbove();
    void dispatchShape(int w, int h);
    // Whether a point of the window lies on the open edit box (its scroll
    // bars and their corner included).
    bool onEditBox(const QPointF& windowPos) const;

    // The font fields the last text layout measured with.
    struct LayoutFont {
        int pointSize = 0;
        QString faceName;
        int weight = 0;
        bool operator==(const LayoutFont&) const = default;
    };
    static LayoutFont CurrentFont();
    LayoutFont m_layoutFont;
    bool m_keepHidden = false; // a layout leaves a hidden window hidden
    bool m_held = false;       // see Hold

    QWidget* m_pFrame = nullptr;
    QPlainTextEdit* m_pEdit = nullptr;
    // Dragging: where the left button went down and who moves the window.
    enum class Drag { None, Pressed, Own };
    Drag m_drag = Drag::None;
    QPointF m_pressGlobal; // logical, to the fraction of a pixel
    QPoint m_pressWindowPos;
    // The window manager is carrying out a drag that we handed to it.
    bool m_wmMoving = false;
    // On a Wayland desktop: a window that no window manager places, moves or
    // shapes, so it moves itself and shows only the balloon's pixels.
    bool m_ownWindow = false;
    // Where the window stands after the last layout of our own, once the
    // window manager has placed it, and since when that layout is waiting
    // for the window manager's answer.
    QPoint m_placedAt;
    QElapsedTimer m_placing;
};
