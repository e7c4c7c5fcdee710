#include "foreignwindow.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

ForeignWindow::~ForeignWindow() {
    Kill();
}

QString PatternWindowProgram() {
    return QStringLiteral(PICTRA_PATTERN_WINDOW);
}

bool ForeignWindow::StartPattern(const QRect& rect, const QString& title) {
    Kill();
    m_process = std::make_unique<QProcess>();
    m_process->start(PatternWindowProgram(),
                     {QString::number(rect.x()), QString::number(rect.y()),
                      QString::number(rect.width()), QString::number(rect.height()), title});
    if (!m_process->waitForStarted(5000) || !m_process->waitForReadyRead(5000))
        return false;
    m_id = m_process->readLine().trimmed().toULongLong();
    return m_id != 0 && WaitViewable(m_id);
}

bool ForeignWindow::StartProgram(const QString& program, const QStringList& args) {
    Kill();
    m_process = std::make_unique<QProcess>();
    m_process->start(program, args);
    if (!m_process->waitForStarted(5000))
        return false;
    const QString pid = QString::number(m_process->processId());
    const QByteArray found =
        RunTool(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--pid", pid},
                nullptr, 20000);
    m_id = QString::fromLatin1(found).section('\n', 0, 0).trimmed().toULongLong();
    return m_id != 0 && WaitViewable(m_id);
}

void ForeignWindow::Kill() {
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    m_process.reset();
}

QByteArray RunTool(const QString& program, const QStringList& args, bool* ok, int timeoutMs) {
    QProcess process;
    process.start(program, args);
    const bool done = process.waitForFinished(timeoutMs) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? process.readAllStandardOutput() : QByteArray();
}

bool WaitViewable(WId window, int timeoutMs) {
    const QString id = QString::number(window);
    return QTest::qWaitFor(
        [&] {
            return RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
                .contains("Map State: IsViewable");
        },
        timeoutMs);
}

bool QueryWithXTools(WId window, XToolGeometry& out) {
    const QString id = QString::number(window);
    const QString info =
        QString::fromUtf8(RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}));
    auto number = [&](const char* label) {
        const auto match =
            QRegularExpression(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"))
                .match(info);
        return match.hasMatch() ? match.captured(1).toInt() : INT_MIN;
    };
    const int x = number("Absolute upper-left X"), y = number("Absolute upper-left Y");
    const int w = number("Width"), h = number("Height");
    if (x == INT_MIN || y == INT_MIN || w == INT_MIN || h == INT_MIN)
        return false;
    out.client = QRect(x, y, w, h);
    // Left, right, top, bottom, as both properties have them.
    const QString props = QString::fromUtf8(
        RunTool(QStringLiteral("xprop"),
                {QStringLiteral("-id"), id, "_NET_FRAME_EXTENTS", "_GTK_FRAME_EXTENTS"}));
    auto margins = [&](const char* property) {
        const auto match =
            QRegularExpression(QString::fromLatin1(property) +
                               QStringLiteral("\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"))
                .match(props);
        return match.hasMatch() ? QMargins(match.captured(1).toInt(), match.captured(3).toInt(),
                                           match.captured(2).toInt(), match.captured(4).toInt())
                                : QMargins();
    };
    const QMargins extents = margins("_NET_FRAME_EXTENTS");
    out.left = extents.left();
    out.right = extents.right();
    out.top = extents.top();
    out.bottom = extents.bottom();
    out.shadows = margins("_GTK_FRAME_EXTENTS");
    return true;
}
