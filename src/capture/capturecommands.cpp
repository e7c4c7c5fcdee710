#include "capture/capturecommands.h"

#include "capture/ctargetwnd.h"
#include "capture/targetsize.h"
#include "data/cdata.h"
#include "data/picturestore.h"
#include "platform/cimage.h"
#include "platform/desktop.h"

#include <QSize>

QString NoTargetMessage() {
    return QStringLiteral(
        "ターゲットのウィンドウを選び「ウィンドウ」ボタンをクリックしてください。");
}

QString NoDesktopMessage() {
    return QStringLiteral(
        "ほかのプログラムのウィンドウを扱えません。X11 のデスクトップで起動してください。");
}

QString TargetStatus(WId target, const QString& title, bool minimized, const CRect& rect) {
    if (!target)
        return QStringLiteral("ターゲットのウィンドウが見つかりませんでした");
    const QString name = title.isEmpty() ? QStringLiteral("名前のないウィンドウ")
                                         : QStringLiteral("「%1」").arg(title);
    if (minimized)
        return QStringLiteral("ターゲット: %1 (最小化されています)").arg(name);
    return QStringLiteral("ターゲット: %1 %2 x %3").arg(name).arg(rect.Width()).arg(rect.Height());
}

void PickForegroundWindow(CaptureHost& host, Desktop& desktop, CData& data) {
    if (!desktop.IsAvailable()) {
        host.ShowMessage(NoDesktopMessage());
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

void CaptureTarget(CaptureHost& host, Desktop& desktop, CData& data) {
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
    const QString problem = host.CaptureScreenRect(data.targetRect);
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

QString AppendCapturePage(CData& data, const QString& editText, const CRect& rect,
                          Desktop& desktop) {
    const int32_t width = rect.Width(), height = rect.Height();
    const QString cannot = QStringLiteral("キャプチャできません。");
    if (!CImage::SizeFits(width, height)) {
        QString text =
            cannot + QStringLiteral("%1 x %2 ピクセルの画像は作れません。").arg(width).arg(height);
        if (width >= 1 && height >= 1)
            text += QStringLiteral("ターゲットのウィンドウを小さくしてください。");
        return text;
    }
    CImage image;
    // Short of memory, the pictures the store can read again make room first.
    if (!image.Create(width, height, 24) &&
        (PictureStore::Default().DropRead() == 0 || !image.Create(width, height, 24)))
        return cannot + QStringLiteral("%1 x %2 ピクセルの画像のためのメモリが足りません。")
                            .arg(width)
                            .arg(height);
    if (!desktop.CopyScreen(QPoint(rect.left, rect.top), image))
        return cannot + QStringLiteral("画面をコピーできませんでした。");
    const int32_t number = data.nextCaptureNumber;
    data.nextCaptureNumber = int32_t(int64_t(number) + 1);
    data.pages.emplace_back(std::move(image), number, DescriptionFromEditText(editText));
    data.selectedIndex = data.PageCount() - 1;
    return {};
}
