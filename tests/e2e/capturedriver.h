#pragma once

// The main window's target and capture commands driven as the user drives
// them on a real display: the size dialog answered like a user would, and the
// screen as an independent tool reads it.
#include "app/cmainframe.h"
#include "app/commandids.h"
#include "capture/capturecommands.h"
#include "foreignwindow.h"
#include "views/csizedlg.h"
#include "views/ctutorialdlg.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

// How the test answers the size dialog, and what it saw while it was open.
struct SizeAnswer {
    QSize enter; // typed into the fields when valid
    bool ok = true;
    bool seen = false;
    QSize shown; // what the fields held
    bool frameVisible = true;
    bool balloonVisible = true;
};

// Runs command 32777 of the frame and answers its size dialog.
inline void PickAnswering(CMainFrame* frame, SizeAnswer& answer) {
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, frame, [&] {
        auto* dialog = qobject_cast<CSizeDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        auto* width = dialog->findChild<QLineEdit*>("1001");
        auto* height = dialog->findChild<QLineEdit*>("1002");
        answer.seen = true;
        answer.shown = QSize(width->text().toInt(), height->text().toInt());
        answer.frameVisible = frame->isVisible();
        answer.balloonVisible = frame->m_pBalloon->isVisible();
        if (answer.enter.isValid()) {
            width->setText(QString::number(answer.enter.width()));
            height->setText(QString::number(answer.enter.height()));
        }
        dialog->findChild<QPushButton*>(answer.ok ? "1" : "2")->click();
    });
    timer.start();
    frame->Action(ID_FOREGROUND_WINDOW)->trigger();
}

// The screen as ImageMagick's import reads it: the independent copy. (xwd
// would not do here: with windows of several visuals on screen it reads each
// window whole, shaped ones included, unlike what the screen shows.)
inline QImage ScreenByImport() {
    QTemporaryDir dir;
    const QString png = dir.filePath("root.png");
    bool ok = false;
    RunTool("import", {"-window", "root", png}, &ok);
    return ok ? QImage(png).convertToFormat(QImage::Format_RGB32) : QImage();
}

// Runs command 32771 of the frame while import reads the screen in the middle
// of its pause, when the screen shows what the capture is about to copy.
inline QImage CaptureReadingTheScreen(CMainFrame* frame, bool* frameVisibleDuringPause = nullptr) {
    QImage screen;
    QTimer::singleShot(kCapturePauseMs / 2, frame, [&] {
        if (frameVisibleDuringPause)
            *frameVisibleDuringPause = frame->isVisible();
        screen = ScreenByImport();
    });
    frame->Action(ID_CAPTURE)->trigger();
    return screen;
}
