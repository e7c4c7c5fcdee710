#include "capture/capturecommands.h"

#include "capture/ctargetwnd.h"
#include "capture/targetsize.h"
#include "data/cdata.h"
#include "data/picturestore.h"
#include "platform/cimage.h"
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QSize>

namespace {
// The first sentence of a capture's failure; the sentences of a message are
// joined as they stand (a translation carries the blank it needs after one).
QString CannotCapture() {
    return QCoreApplication::translate("CaptureCommands", "キャプチャできません。");
}

// The message of a screen that cannot be copied, and why when known.
QString CannotCopy(const QString& why) {
    QString text = CannotCapture() +
                   QCoreApplication::translate("CaptureCommands", "画面をコピーできませんでした。");
    if (!why.isEmpty())
        text += QLatin1Char('\n') + why;
    return text;
}

void ShowOurWindows(CaptureHost& host) {
    host.ShowBalloon(true);
    host.ShowMainFrame(true);
}
} // namespace

QString NoTargetMessage() {
    return QCoreApplication::translate(
        "CaptureCommands",
        "ターゲットのウィンドウを選び「ウィンドウ」ボタンをクリックしてください。");
}

QString NoDesktopMessage() {
    return QCoreApplication::translate(
        "CaptureCommands",
        "ほかのプログラムのウィンドウを扱えません。X11 のデスクトップで起動してください。");
}

QString TargetStatus(WId target, const QString& title, bool minimized, const CRect& rect) {
    if (!target)
        return QCoreApplication::translate("CaptureCommands",
                                           "ターゲットのウィンドウが見つかりませんでした");
    const QString name =
        title.isEmpty() ? QCoreApplication::translate("CaptureCommands", "名前のないウィンドウ")
                        : QCoreApplication::translate("CaptureCommands", "「%1」").arg(title);
    if (minimized)
        return QCoreApplication::translate("CaptureCommands", "ターゲット: %1 (最小化されています)")
            .arg(name);
    return QCoreApplication::translate("CaptureCommands", "ターゲット: %1 %2 x %3")
        .arg(name)
        .arg(rect.Width())
        .arg(rect.Height());
}

QString TargetRegionStatus(const CRect& rect) {
    return QCoreApplication::translate("CaptureCommands", "ターゲット: 範囲 (%1, %2) %3 x %4")
        .arg(rect.left)
        .arg(rect.top)
        .arg(rect.Width())
        .arg(rect.Height());
}

void PickForegroundWindow(CaptureHost& host, Desktop& desktop, CData& data) {
    if (!desktop.IsAvailable()) {
        host.ShowMessage(NoDesktopMessage());
        return;
    }
    if (!desktop.Can(Desktop::Ability::ReadWindows)) {
        PickTargetRegion(host, desktop, data);
        return;
    }
    host.ShowMainFrame(false);
    host.ShowBalloon(false);

    const WId handle = desktop.ForegroundWindow(host.OwnWindows());
    host.SetTarget(CTargetWnd::FromHandle(handle), handle);

    // A minimized target, or one that is already gone, gives the screen's size.
    std::optional<QRect> rect;
    if (host.TargetWnd() && !desktop.IsMinimized(handle))
        rect = desktop.WindowRect(handle);
    data.targetRect = CRect::fromQRect(rect ? *rect : desktop.ScreenRect());

    int32_t width = data.targetRect.Width();
    int32_t height = data.targetRect.Height();
    if (host.RunSizeDialog(width, height) && host.TargetWnd() && !desktop.IsMinimized(handle)) {
        data.targetRect = SizedRect(data.targetRect, width, height);
        desktop.ResizeWindow(handle, QSize(width, height));
    }

    host.ShowBalloon(true);
    host.ShowMainFrame(true);
    const WId target = host.TargetWnd() ? handle : 0;
    host.ShowStatus(TargetStatus(target, desktop.WindowTitle(target), desktop.IsMinimized(target),
                                 data.targetRect));
}

void PickTargetRegion(CaptureHost& host, Desktop& desktop, CData& data) {
    if (const QString missing = desktop.Missing(Desktop::Ability::CopyScreen); !missing.isEmpty()) {
        host.ShowMessage(CannotCopy(missing));
        return;
    }
    // A desktop that asks the user first asks now, while the status bar can say so.
    if (const QString problem = desktop.PrepareScreenCopy(); !problem.isEmpty()) {
        host.ShowMessage(CannotCopy(problem));
        return;
    }
    host.ShowMainFrame(false);
    host.ShowBalloon(false);
    host.Pause(kCapturePauseMs); // the screen must no longer show them

    const QRect screen = desktop.ScreenRect();
    CImage frozen;
    QString why;
    if (screen.isEmpty() || !CImage::SizeFits(screen.width(), screen.height()) ||
        !frozen.Create(screen.width(), screen.height(), 24) ||
        !desktop.CopyScreen(screen.topLeft(), frozen, &why)) {
        ShowOurWindows(host);
        host.ShowMessage(CannotCopy(why));
        return;
    }
    const std::vector<WId> ours = host.OwnWindows();
    CaptureHost::WindowRectAt windowAt;
    if (desktop.Can(Desktop::Ability::LocateWindows))
        windowAt = [&desktop, &ours](QPoint point) { return desktop.WindowRectAt(point, ours); };
    const std::optional<QRect> chosen =
        host.ChooseRegion(frozen.image(), screen.topLeft(), windowAt);
    if (!chosen) {
        ShowOurWindows(host);
        return;
    }
    host.SetTargetRegion();
    data.targetRect = CRect::fromQRect(*chosen);

    int32_t width = data.targetRect.Width();
    int32_t height = data.targetRect.Height();
    const bool resized = host.RunSizeDialog(width, height) &&
                         (width != data.targetRect.Width() || height != data.targetRect.Height());
    if (resized)
        data.targetRect = SizedRect(data.targetRect, width, height);

    ShowOurWindows(host);
    QString status = TargetRegionStatus(data.targetRect);
    // Only the region has the new size: say why the window under it has not.
    if (resized && !desktop.Can(Desktop::Ability::ResizeWindows))
        status += QLatin1Char(' ') + desktop.Missing(Desktop::Ability::ResizeWindows);
    host.ShowStatus(status);
}

void TargetArea(CaptureHost& host, Desktop& desktop, CData& data, const QRect& area) {
    if (!desktop.IsAvailable()) {
        host.ShowMessage(NoDesktopMessage());
        return;
    }
    const int32_t width = area.width(), height = area.height();
    if (const QString problem = TargetSizeProblem(width, height); !problem.isEmpty()) {
        host.ShowMessage(
            QCoreApplication::translate("CaptureCommands", "%1 x %2 の大きさは使えません。")
                .arg(width)
                .arg(height) +
            problem);
        return;
    }
    if (!desktop.Can(Desktop::Ability::ReadWindows)) {
        host.SetTargetRegion();
        data.targetRect = CRect::fromQRect(area);
        host.ShowStatus(TargetRegionStatus(data.targetRect));
        return;
    }
    // The window there, and the size as the size dialog's OK gives it.
    const WId handle = desktop.WindowAt(area.topLeft(), host.OwnWindows());
    const std::optional<QRect> rect = handle ? desktop.WindowRect(handle) : std::nullopt;
    if (!rect) {
        host.ShowMessage(
            QCoreApplication::translate("CaptureCommands",
                                        "(%1, %2) にほかのプログラムのウィンドウがありません。")
                .arg(area.x())
                .arg(area.y()));
        return;
    }
    host.SetTarget(CTargetWnd::FromHandle(handle), handle);
    data.targetRect = SizedRect(CRect::fromQRect(*rect), width, height);
    desktop.ResizeWindow(handle, QSize(width, height));
    host.ShowStatus(TargetStatus(handle, desktop.WindowTitle(handle), desktop.IsMinimized(handle),
                                 data.targetRect));
}

namespace {
// Command 32771 with a region as the target: the region as it was chosen.
void CaptureRegion(CaptureHost& host, Desktop& desktop, CData& data) {
    if (data.targetRect.right == data.targetRect.left) {
        host.ShowMessage(NoTargetMessage());
        return;
    }
    if (const QString problem = desktop.PrepareScreenCopy(); !problem.isEmpty()) {
        host.ShowMessage(CannotCopy(problem));
        return;
    }
    host.CloseBalloonEditing();
    host.ShowMainFrame(false); // the balloon stays: it is a window of its own
    host.Pause(kCapturePauseMs);
    const QString problem = host.CaptureScreenRect(data.targetRect, desktop);
    host.UpdateAllViews();
    host.ShowMainFrame(true);
    if (!problem.isEmpty())
        host.ShowMessage(problem);
}
} // namespace

void CaptureTarget(CaptureHost& host, Desktop& desktop, CData& data) {
    if (host.TargetIsRegion()) {
        CaptureRegion(host, desktop, data);
        return;
    }
    if (!host.TargetWnd() || data.targetRect.right == data.targetRect.left) {
        host.ShowMessage(NoTargetMessage());
        return;
    }
    // Follow the target if it moved or changed size since it was picked. A
    // target closed meanwhile has no rectangle: ask for a new one rather than
    // copy whatever now lies where it was.
    const WId handle = host.TargetHandle();
    host.SetTarget(CTargetWnd::FromHandle(handle), handle);
    const auto rect = desktop.WindowRect(handle);
    if (!rect) {
        host.ShowMessage(NoTargetMessage());
        return;
    }
    data.targetRect = CRect::fromQRect(*rect);

    host.CloseBalloonEditing();
    host.ShowMainFrame(false); // the balloon stays: it is a window of its own
    host.Pause(kCapturePauseMs);
    // Some window managers leave the focus where it was when our window hides;
    // the page shows the target as the user works with it, active. A
    // minimized target stays minimized: activating it would bring it back.
    if (!desktop.IsMinimized(handle) &&
        desktop.ActivateWindow(handle) == Desktop::Activation::Activated)
        host.Pause(kActivatedRepaintMs);
    const QString problem = host.CaptureScreenRect(data.targetRect, desktop);
    host.UpdateAllViews();
    host.ShowMainFrame(true);
    if (!problem.isEmpty())
        host.ShowMessage(problem);
}

QString DescriptionFromEditText(const QString& editText) {
    QString description = editText;
    description.replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
    return description;
}

QString CaptureTargetPicture(const CRect& rect, Desktop& desktop, CImage& image) {
    const int32_t width = rect.Width(), height = rect.Height();
    const QString cannot = CannotCapture();
    if (!CImage::SizeFits(width, height)) {
        QString text = cannot + QCoreApplication::translate("CaptureCommands",
                                                            "%1 x %2 ピクセルの画像は作れません。")
                                    .arg(width)
                                    .arg(height);
        if (width >= 1 && height >= 1)
            text += QCoreApplication::translate("CaptureCommands",
                                                "ターゲットのウィンドウを小さくしてください。");
        return text;
    }
    // Short of memory, the pictures the store can read again make room first.
    if (!image.Create(width, height, 24) &&
        (PictureStore::Default().DropRead() == 0 || !image.Create(width, height, 24)))
        return cannot + QCoreApplication::translate(
                            "CaptureCommands", "%1 x %2 ピクセルの画像のためのメモリが足りません。")
                            .arg(width)
                            .arg(height);
    QString why;
    if (!desktop.CopyScreen(QPoint(rect.left, rect.top), image, &why))
        return CannotCopy(why);
    return {};
}

QString AppendCapturePage(CData& data, const QString& editText, const CRect& rect,
                          Desktop& desktop) {
    CImage image;
    if (QString problem = CaptureTargetPicture(rect, desktop, image); !problem.isEmpty())
        return problem;
    const int32_t number = data.nextCaptureNumber;
    data.nextCaptureNumber = int32_t(int64_t(number) + 1);
    data.pages.emplace_back(std::move(image), number, DescriptionFromEditText(editText));
    data.selectedIndex = data.PageCount() - 1;
    return {};
}
