#include "views/ctutorialdlg.h"

#include "capture/balloonfont.h"
#include "capture/balloonpaint.h"
#include "capture/balloontext.h"
#include "data/cdata.h"
#include "platform/sessiontype.h"
#include "platform/systemmove.h"
#include "platform/taskbarhint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace {
// How long after a layout of ours a move by the window manager counts as its
// placement of that layout rather than a move that the user made.
constexpr int kPlacementMs = 1000;

// On a Wayland desktop our windows are XWayland windows. The compositor
// tiles or places them as it likes, ignores their X shape and offers no move
// of its own for a frameless one; only a window that bypasses the window
// manager keeps the place the program gives it.
bool OwnWindowOnWayland() {
    return CurrentSession().wayland && QGuiApplication::platformName() == QLatin1String("xcb");
}

Qt::WindowFlags BalloonFlags(bool ownWindow) {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (ownWindow)
        flags |= Qt::X11BypassWindowManagerHint;
    return flags;
}
} // namespace

CTutorialDlg::CTutorialDlg(QWidget* parent)
    : QWidget(parent, BalloonFlags(OwnWindowOnWayland())), m_ownWindow(OwnWindowOnWayland()) {
    // The balloon is never what keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Where the X shape is ignored the window is painted on a translucent
    // surface: only the balloon's own pixels show. The shape still takes the
    // pointer's presses only inside the balloon.
    if (m_ownWindow)
        setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFont(BalloonWindowFont());
    setGeometry(0, 0, kEditingWidth, kEditingHeight);

    // Control 1000: a black one-pixel frame along its own edges, far larger
    // than any balloon, so only its top and left edges can show (the top row
    // of a balloon with a downward tail). The mouse goes through it.
    auto* frame = new QFrame(this);
    frame->setObjectName(QString::number(IDC_FRAME));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette black = frame->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(black);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setGeometry(kFrameControlRect);
    m_pFrame = frame;

    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(QString::number(IDC_EDIT));
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pEdit->setTabChangesFocus(true);
    m_pEdit->setGeometry(6, 46, 240, 64);
    m_pEdit->hide();

    UpdateData(false);
}

CTutorialDlg::~CTutorialDlg() = default;

CTutorialDlg::LayoutFont CTutorialDlg::CurrentFont() {
    return {theData.fontPointSize, theData.fontFaceName, theData.fontWeight};
}

void CTutorialDlg::SetBalloonText(const QString& text, bool keepTip) {
    m_layoutFont = CurrentFont();
    SplitLines(text);
    const QSize box = MeasureBalloonText(m_lines, theData.fontPointSize);
    m_nTextWidth = box.width();
    m_nTextHeight = box.height();
    if (keepTip) {
        const QPoint shift = TipShiftToText(m_nTail, box);
        m_nLeft += shift.x();
        m_nTop += shift.y();
    }
    dispatchShape(m_nTextWidth, m_nTextHeight);
}

void CTutorialDlg::LayoutForEditing(bool keepTip) {
    m_lines.clear();
    if (keepTip) {
        const QPoint shift = TipShiftToEditing(m_nTail, QSize(m_nTextWidth, m_nTextHeight));
        m_nLeft += shift.x();
        m_nTop += shift.y();
    }
    dispatchShape(kEditingWidth, kEditingHeight);
    m_pEdit->setGeometry(EditBoxRect(m_nTail));
    m_pEdit->update();
}

void CTutorialDlg::FollowFont() {
    if (m_pEdit->isVisible() || m_layoutFont == CurrentFont())
        return;
    m_keepHidden = !isVisible();
    SetBalloonText(m_lines.join(QLatin1Char('\n')), false);
    m_keepHidden = false;
}

void CTutorialDlg::Hold(bool held) {
    m_held = held;
    if (!held)
        showAbove();
}

void CTutorialDlg::showAbove() {
    show();
    // No window manager keeps a window of our own above the others.
    if (m_ownWindow)
        raise();
}

void CTutorialDlg::SplitLines(const QString& text) {
    m_lines = SplitBalloonLines(text);
}

void CTutorialDlg::ShapeNoTail(int w, int h) {
    applyShape(TailNone, w, h);
}
void CTutorialDlg::ShapeTailUpLeft(int w, int h) {
    applyShape(TailUpLeft, w, h);
}
void CTutorialDlg::ShapeTailUpRight(int w, int h) {
    applyShape(TailUpRight, w, h);
}
void CTutorialDlg::ShapeTailDownLeft(int w, int h) {
    applyShape(TailDownLeft, w, h);
}
void CTutorialDlg::ShapeTailDownRight(int w, int h) {
    applyShape(TailDownRight, w, h);
}

void CTutorialDlg::dispatchShape(int w, int h) {
    switch (m_nTail) {
    case TailUpLeft:
        ShapeTailUpLeft(w, h);
        break;
    case TailUpRight:
        ShapeTailUpRight(w, h);
        break;
    case TailDownLeft:
        ShapeTailDownLeft(w, h);
        break;
    case TailDownRight:
        ShapeTailDownRight(w, h);
        break;
    default:
        ShapeNoTail(w, h);
        break;
    }
}

void CTutorialDlg::applyShape(int tail, int w, int h) {
    const BalloonShape shape = BalloonShapeFor(tail, w, h);
    m_points = shape.points;
    // Placed before it is shown, so the window manager keeps the position.
    setMask(BalloonRegion(m_points));
    setGeometry(m_nLeft, m_nTop, w, shape.windowHeight);
    m_placedAt = QPoint(m_nLeft, m_nTop);
    m_placing.start();
    m_wmMoving = false;
    if (!m_keepHidden && !m_held)
        showAbove();
    m_nTextLeft = shape.textOrigin.x();
    m_nTextTop = shape.textOrigin.y();
    update();
}

bool CTutorialDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        // A word the input method is still converting belongs to the text:
        // taking the focus from the box commits it (and closes the input
        // method's candidate window) before the text is read.
        if (m_pEdit->hasFocus())
            m_pEdit->clearFocus();
        m_strEdit = EditTextFromWidget(m_pEdit->toPlainText());
    } else
        m_pEdit->setPlainText(WidgetTextFromEdit(m_strEdit));
    return true;
}

QWidget* CTutorialDlg::GetDlgItem(int id) const {
    switch (id) {
    case IDC_FRAME:
        return m_pFrame;
    case IDC_EDIT:
        return m_pEdit;
    default:
        return nullptr;
    }
}

void CTutorialDlg::OnNcHitTest() {
    // Standing elsewhere than our own layout left it, the window has been
    // moved by the user.
    if (pos() != m_placedAt) {
        m_nLeft = x();
        m_nTop = y();
        m_placedAt = pos();
    }
}

void CTutorialDlg::OnNcLButtonDblClk() {
    if (m_pEdit->isVisible()) {
        UpdateData(true);
        const bool wasVisible = m_pEdit->isVisible();
        m_pEdit->hide();
        SetBalloonText(m_strEdit, wasVisible);
    } else {
        LayoutForEditing(true);
        m_pEdit->show();
        // Typing goes into the box that has just opened.
        activateWindow();
        m_pEdit->setFocus(Qt::MouseFocusReason);
    }
}

void CTutorialDlg::OnNcRButtonDown() {
    m_nTail = NextTail(m_nTail);
    if (m_pEdit->isVisible())
        LayoutForEditing(false);
    else
        SetBalloonText(m_strEdit, false);
}

void CTutorialDlg::paintEvent(QPaintEvent*) {
    // Rebuilt at every paint, so the font always follows the font fields.
    theData.balloonFont =
        MakeBalloonFont(font(), theData.fontFaceName, theData.fontPointSize, theData.fontWeight);
    BalloonPicture picture;
    picture.points = m_points;
    picture.frameWidth = m_nFrameWidth;
    picture.lines = m_lines;
    picture.textOrigin = QPoint(m_nTextLeft, m_nTextTop);
    picture.pointSize = theData.fontPointSize;
    picture.font = *theData.balloonFont;
    picture.fillColor = theData.balloonColor;
    picture.lineColor = theData.lineColor;
    picture.textColor = theData.fontColor;
    QPainter painter(this);
    PaintBalloon(painter, picture);
}

bool CTutorialDlg::onEditBox(const QPointF& windowPos) const {
    return m_pEdit->isVisible() && m_pEdit->geometry().contains(windowPos.toPoint());
}

void CTutorialDlg::mousePressEvent(QMouseEvent* event) {
    OnNcHitTest();
    m_wmMoving = false; // a drag by the window manager has ended before any press

    // What the edit box, its scroll bars and their corner leave unused is
    // still theirs: it neither turns the tail nor drags the balloon.
    if (onEditBox(event->position())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_drag = Drag::Pressed;
        m_pressGlobal = event->globalPosition();
        m_pressWindowPos = pos();
    } else if (event->button() == Qt::RightButton) {
        OnNcRButtonDown();
    }
    event->accept();
}

// Dragging starts once the pointer has gone the drag distance, so that clicks
// and double-clicks stay clicks. The window manager's move takes the drag over
// from where the press was; where it offers none, the window follows the
// pointer by moves of our own.
void CTutorialDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        m_drag = Drag::None;
        OnNcHitTest();
        return;
    }
    const QPoint delta = (event->globalPosition() - m_pressGlobal).toPoint();
    if (m_drag == Drag::Pressed && delta.manhattanLength() >= QApplication::startDragDistance()) {
        if (!m_ownWindow &&
            StartWindowManagerMove(this, m_pressGlobal + QPointF(pos() - m_pressWindowPos))) {
            // No release reaches us at the end of the window manager's move.
            m_drag = Drag::None;
            m_wmMoving = true;
            return;
        }
        m_drag = Drag::Own;
    }
    if (m_drag == Drag::Own)
        move(m_pressWindowPos + delta);
    OnNcHitTest();
}

void CTutorialDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_drag = Drag::None;
    OnNcHitTest();
}

void CTutorialDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    OnNcHitTest();
    if (onEditBox(event->position())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_drag = Drag::None;
        OnNcLButtonDblClk();
    } else if (event->button() == Qt::RightButton) {
        // The second press of a quick pair turns the tail once more.
        OnNcRButtonDown();
    }
    event->accept();
}

void CTutorialDlg::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!event->spontaneous())
        return;
    // The window manager's answer to a layout of ours is not the user's move.
    const bool userMoving = m_wmMoving || m_drag == Drag::Own;
    if (!userMoving && m_placing.isValid() && m_placing.elapsed() < kPlacementMs)
        m_placedAt = pos();
    else
        OnNcHitTest(); // moves by the window manager (a drag) end without a mouse event on us
}

void CTutorialDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        OnCancel();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CTutorialDlg::closeEvent(QCloseEvent* event) {
    // Closing from the window manager is ignored like Escape; the program
    // itself may still close the window.
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void CTutorialDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    KeepOutOfTaskbar(this);
}
