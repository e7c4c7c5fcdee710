#include "views/cregionoverlay.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int kGrabRetries = 50; // every 20 ms while the window is being mapped
const QColor kShade(0, 0, 0, 96);
const QColor kEdge(0, 120, 215);
} // namespace

CRegionOverlay::CRegionOverlay(const QImage& frozen, QPoint origin,
                               CaptureHost::WindowRectAt windowAt)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      m_frozen(frozen), m_origin(origin), m_windowAt(std::move(windowAt)),
      m_drag(QRect(origin, frozen.size()), QApplication::startDragDistance()) {
    setObjectName(QStringLiteral("regionOverlay"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
}

CRegionOverlay::~CRegionOverlay() = default;

QString CRegionOverlay::HintText() const {
    QString text =
        QCoreApplication::translate("CRegionOverlay", "キャプチャする範囲をドラッグしてください。");
    if (m_windowAt)
        text += QCoreApplication::translate("CRegionOverlay",
                                            "クリックすると、その下のウィンドウを選びます。");
    return text + QCoreApplication::translate("CRegionOverlay", "Esc で取り消します。");
}

std::optional<QRect> CRegionOverlay::Run() {
    // Qt places windows in logical pixels; the picture has one pixel per
    // screen coordinate.
    const qreal ratio = devicePixelRatioF();
    m_frozen.setDevicePixelRatio(ratio);
    setGeometry(QRectF(QPointF(m_origin) / ratio, QSizeF(m_frozen.size()) / ratio).toRect());
    QEventLoop loop;
    m_loop = &loop;
    show();
    raise();
    activateWindow();
    loop.exec();
    m_loop = nullptr;
    releaseKeyboard();
    releaseMouse();
    hide();
    return m_chosen;
}

void CRegionOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_grabTries = 0;
    QTimer::singleShot(0, this, &CRegionOverlay::GrabInput);
}

// No window manager gives a window of its kind the keyboard: it takes the
// keyboard and pointer itself once it is on screen.
void CRegionOverlay::GrabInput() {
    if (!m_loop)
        return;
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    grabMouse();
    grabKeyboard();
    if (QWidget::keyboardGrabber() != this && ++m_grabTries < kGrabRetries)
        QTimer::singleShot(20, this, &CRegionOverlay::GrabInput);
}

QPoint CRegionOverlay::ToScreen(QPointF local) const {
    return m_origin + (local * devicePixelRatioF()).toPoint();
}

QRectF CRegionOverlay::ToLocal(const QRect& screen) const {
    const qreal ratio = devicePixelRatioF();
    return QRectF(QPointF(screen.topLeft() - m_origin) / ratio, QSizeF(screen.size()) / ratio);
}

void CRegionOverlay::Finish(std::optional<QRect> chosen) {
    m_chosen = chosen;
    if (m_loop)
        m_loop->quit();
}

void CRegionOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_frozen);
    const auto region = m_drag.Region();
    if (!region) {
        // The hint, in a box at the top of the screen.
        const QString hint = HintText();
        const QFontMetrics metrics(font());
        QRect box = metrics.boundingRect(hint).adjusted(-10, -6, 10, 6);
        box.moveCenter(QPoint(width() / 2, 12 + box.height() / 2));
        painter.fillRect(box, QColor(255, 255, 225));
        painter.setPen(Qt::black);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(box, Qt::AlignCenter, hint);
        return;
    }
    // Outside the region the screen is shaded; its edge lies just outside it,
    // so that the region itself shows the screen as it is.
    const QRectF inside = ToLocal(*region);
    QRegion shade(rect());
    shade -= inside.toAlignedRect();
    for (const QRect& r : shade)
        painter.fillRect(r, kShade);
    painter.setPen(QPen(kEdge, 1));
    painter.drawRect(inside.adjusted(-1, -1, 0, 0));

    const QString size = m_drag.SizeText();
    const QFontMetrics metrics(font());
    QRectF label = metrics.boundingRect(size).adjusted(-4, -2, 4, 2);
    const QPointF pointer = ToLocal(QRect(m_pointer, QSize(1, 1))).topLeft();
    label.moveTopLeft(pointer + QPointF(12, 12));
    if (label.right() > width())
        label.moveRight(pointer.x() - 12);
    if (label.bottom() > height())
        label.moveBottom(pointer.y() - 12);
    painter.fillRect(label, kEdge);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, size);
}

void CRegionOverlay::mousePressEvent(QMouseEvent* event) {
    m_pointer = ToScreen(event->position());
    if (event->button() == Qt::RightButton) {
        Finish(std::nullopt);
    } else if (event->button() == Qt::LeftButton) {
        m_drag.Press(m_pointer);
        update();
    }
    event->accept();
}

void CRegionOverlay::mouseMoveEvent(QMouseEvent* event) {
    m_pointer = ToScreen(event->position());
    if (m_drag.IsPressed()) {
        m_drag.Move(m_pointer);
        update();
    }
    event->accept();
}

void CRegionOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pointer = ToScreen(event->position());
    switch (m_drag.Release(m_pointer)) {
    case RegionDrag::Outcome::Region:
        Finish(m_drag.Region());
        break;
    case RegionDrag::Outcome::Click:
        if (m_windowAt) {
            if (const auto window = m_windowAt(m_drag.ClickPoint())) {
                Finish(*window);
                break;
            }
        }
        update();
        break;
    case RegionDrag::Outcome::Nothing:
        update();
        break;
    }
    event->accept();
}

void CRegionOverlay::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        Finish(std::nullopt);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const auto region = m_drag.Region())
            Finish(region);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
