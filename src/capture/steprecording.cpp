#include "capture/steprecording.h"

#include "capture/balloongeometry.h"
#include "capture/balloontext.h"
#include "capture/capturecommands.h"
#include "data/cdata.h"

#include <QCoreApplication>
#include <array>

int TailForPress(QPoint press, QSize pictureSize, QSize textBox, int liveTail) {
    std::array<int, 5> order{liveTail, TailUpLeft, TailUpRight, TailDownLeft, TailDownRight};
    const QRect picture(QPoint(0, 0), pictureSize);
    int best = TailUpLeft;
    qint64 bestInside = -1;
    for (const int tail : order) {
        if (tail < TailUpLeft || tail > TailDownRight)
            continue;
        const BalloonShape shape = BalloonShapeFor(tail, textBox.width(), textBox.height());
        const QPoint tip = TailTipPixel(tail, textBox.width(), textBox.height());
        const QRect window(press - tip, QSize(textBox.width(), shape.windowHeight));
        if (picture.contains(window))
            return tail;
        const QRect inside = window & picture;
        const qint64 area = inside.isEmpty() ? 0 : qint64(inside.width()) * inside.height();
        if (area > bestInside) {
            best = tail;
            bestInside = area;
        }
    }
    return best;
}

QString RecordedStepText(const QString& editText, const QString& windowTitle) {
    if (!editText.isEmpty())
        return editText;
    const QString name = windowTitle.isEmpty()
                             ? QCoreApplication::translate("StepRecorder", "名前のないウィンドウ")
                             : windowTitle;
    return QCoreApplication::translate("StepRecorder", "「%1」をクリック").arg(name);
}

bool AppendRecordedPage(CData& data, ScreenPress& press, const QString& text, int liveTail,
                        const QFont& font, const BalloonScale& scale) {
    if (press.picture.IsNull() || press.area.isEmpty())
        return false;
    // The layout in logical pixels, the tip and the picture in device pixels.
    const QSize box = MeasureBalloonText(SplitBalloonLines(text), data.fontPointSize);
    const qreal ratio = scale.pixelRatio;
    const QPoint tipOnPicture = press.point - press.area.topLeft();
    const QSize pictureLogical(qRound(press.area.width() / ratio),
                               qRound(press.area.height() / ratio));
    const int tail =
        TailForPress((QPointF(tipOnPicture) / ratio).toPoint(), pictureLogical, box, liveTail);
    const BalloonWindowPicture balloon = LayOutBalloon(text, tail, data, font);
    const QPoint deviceTip = TipPixelOf(BalloonDeviceShape(balloon.picture.points, ratio), tail);
    PaintBalloonWindow(press.picture, tipOnPicture - deviceTip, balloon, scale);
    AppendPage(data, std::move(press.picture), DescriptionFromEditText(text));
    return true;
}

StepRecorder::StepRecorder(RecordingHost& host, Desktop& desktop, CData& data)
    : m_host(host), m_desktop(desktop), m_data(data) {
    m_follow.setInterval(kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, &StepRecorder::FollowTarget);
}

StepRecorder::~StepRecorder() = default;

QString StepRecorder::Start() {
    if (m_watch)
        return {};
    if (const QString missing = m_desktop.Missing(Desktop::Ability::WatchPresses);
        !missing.isEmpty())
        return missing;
    const std::optional<QRect> target = m_host.TargetRect();
    if (!target || target->isEmpty())
        return NoTargetMessage();
    QString why;
    m_watch = m_desktop.WatchPresses([this](ScreenPress& press) { OnPress(press); }, &why);
    if (!m_watch)
        return why;
    m_pages = 0;
    m_area = *target;
    m_watch->SetArea(m_area);
    m_watch->SetTitlesWanted(m_host.BalloonEditText().isEmpty());
    m_follow.start();
    return {};
}

int StepRecorder::Stop() {
    m_follow.stop();
    m_watch.reset();
    return m_pages;
}

void StepRecorder::FollowTarget() {
    if (!m_watch)
        return;
    const std::optional<QRect> target = m_host.TargetRect();
    const QRect area = target ? *target : QRect();
    if (area != m_area) {
        m_area = area;
        m_watch->SetArea(area);
    }
    m_watch->SetTitlesWanted(m_host.BalloonEditText().isEmpty());
}

void StepRecorder::OnPress(ScreenPress& press) {
    if (!m_watch || press.ours || press.picture.IsNull() || !m_host.MayAddPage())
        return;
    // The target may have moved since the copy was asked for: a press counts
    // inside the target as it stood then and as it stands now.
    if (!press.area.contains(press.point) || !m_area.contains(press.point))
        return;
    // The window's title only where the text is made from it, and from the
    // press where the watch read it: here the display server is busy with
    // the click by now, and finding the window asks it several times.
    const QString editText = m_host.BalloonEditText();
    QString title;
    if (editText.isEmpty())
        title = press.title ? *press.title : m_desktop.TitleAt(press.point, press.window);
    const QString text = RecordedStepText(editText, title);
    if (!AppendRecordedPage(m_data, press, text, m_host.BalloonTail(), m_host.BalloonFont(),
                            m_host.BalloonScreenScale()))
        return;
    ++m_pages;
    m_host.PageAdded(m_pages);
}
