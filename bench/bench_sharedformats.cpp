// The exports people share, beside the programs a user would run instead on
// the same pictures, in one run:
//  - the MP4 (H.264) movie of 100 full-HD pages at 5 s a page, beside
//    `ffmpeg -framerate 0.2 -i page%03d.bmp -c:v libx264` of the page files
//    (goal: at most 0.3 of its time), with both files' sizes and PSNR
//    against the pages;
//  - the PDF of the same pages, beside `img2pdf` of the page files (goal: at
//    most 0.5 of its time).
//
// The pages are like screenshots of windows (text, bars, buttons); with
// "gradients" they are the shared benchmark guide of per-pixel gradients,
// which no 4:2:0 movie can show well.
//
//   bench_sharedformats [FOLDER] [PAGES] [gradients]
//       (default: a temporary folder, 100 pages of screenshots)
#include "benchtools.h"
#include "data/cdata.h"
#include "export/pdfexport.h"
#include "export/videoexport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <optional>

namespace {
// A guide of full-HD pages like the screenshots guides are made of: a window
// with a title bar, a tool bar, a tree, buttons and many lines of text in
// the desktop's fonts, different on every page, and the balloon.
CData makeScreenshotGuide(int pages) {
    CData data;
    QFont ui(QStringLiteral("Noto Sans CJK JP"));
    ui.setPixelSize(15);
    QFont mono(QStringLiteral("Noto Sans Mono CJK JP"));
    mono.setPixelSize(14);
    for (int n = 0; n < pages; ++n) {
        CImage image;
        if (!image.Create(1920, 1080))
            std::abort();
        QImage& picture = image.image();
        picture.fill(QColor(0xf3, 0xf3, 0xf3));
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(0, 0, 1920, 36, QColor(0x2b, 0x57, 0x9a));
        p.setPen(Qt::white);
        p.setFont(ui);
        p.drawText(16, 24, QStringLiteral("設定 - ページ %1 - Nemor Pictra のガイド").arg(n + 1));
        p.setPen(QColor(0x33, 0x33, 0x33));
        for (int b = 0; b < 12; ++b) {
            p.fillRect(16 + b * 96, 48, 88, 28, QColor(0xe1, 0xe1, 0xe1));
            p.drawRect(16 + b * 96, 48, 88, 28);
            p.drawText(26 + b * 96, 68, QStringLiteral("ボタン%1").arg(b + n % 5));
        }
        p.fillRect(0, 90, 320, 990, Qt::white);
        for (int r = 0; r < 40; ++r)
            p.drawText(20 + (r % 4) * 16, 116 + r * 24,
                       QStringLiteral("フォルダー %1-%2").arg(n).arg(r));
        p.setFont(mono);
        for (int line = 0; line < 42; ++line)
            p.drawText(340, 116 + line * 22,
                       QStringLiteral("%1: int value_%2 = compute(%3, \"項目 %4\"); // 手順 %5")
                           .arg(line + 1, 3)
                           .arg(line * 7 + n)
                           .arg(n * 13 + line)
                           .arg((line * n) % 97)
                           .arg(n + 1));
        // The balloon, somewhere else on each page.
        const QRect balloon(900 + (n * 53) % 700, 200 + (n * 97) % 600, 360, 120);
        p.setBrush(QColor(0xff, 0xfa, 0xe6));
        p.setPen(QPen(QColor(0xa0, 0x50, 0x00), 2));
        p.drawRoundedRect(balloon, 20, 20);
        p.setFont(ui);
        p.setPen(Qt::black);
        p.drawText(balloon.adjusted(16, 16, -16, -16), Qt::TextWordWrap,
                   QStringLiteral("ここを押すと設定が保存されます。手順 %1 です。").arg(n + 1));
        p.end();
        data.pages.emplace_back(std::move(image), n, QStringLiteral("手順 %1 の説明").arg(n + 1));
    }
    data.nextCaptureNumber = pages;
    return data;
}

// The pages as page001.bmp, ... in folder: the files a guide keeps, as the
// other programs read them.
void saveBmps(const CData& data, const QString& folder) {
    for (int i = 0; i < data.PageCount(); ++i) {
        const QString name =
            QStringLiteral("%1/page%2.bmp").arg(folder).arg(i + 1, 3, 10, QChar(u'0'));
        if (!data.pages[size_t(i)].image.Pixels().Save(name))
            std::abort();
    }
}

// The mean PSNR of the movie's frames against the page files, by ffmpeg.
QString psnr(const QString& movie, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("ffmpeg"),
            {"-v", "info", "-nostats", "-i", movie, "-framerate", "0.2", "-i", "page%03d.bmp",
             "-lavfi", "[0:v]format=rgb24[a];[1:v]format=rgb24[b];[a][b]psnr", "-f", "null", "-"});
    if (!p.waitForFinished(-1))
        return QStringLiteral("?");
    const QString log = QString::fromUtf8(p.readAllStandardError());
    const auto m = QRegularExpression(QStringLiteral("PSNR .* average:([0-9.inf]+)")).match(log);
    return m.hasMatch() ? m.captured(1) + QStringLiteral(" dB") : QStringLiteral("?");
}

double mb(const QString& path) {
    return double(QFileInfo(path).size()) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the PDF's fonts need a GUI application
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    std::optional<QTemporaryDir> temp;
    const QString folder = BenchFolder(args.size() > 1 ? args[1] : QString(), temp);
    const int pages = args.size() > 2 ? args[2].toInt() : 100;

    const bool gradients = args.size() > 3 && args[3] == QLatin1String("gradients");
    std::printf("%d full-HD pages of %s, %d threads\n", pages,
                gradients ? "gradients" : "window screenshots", QThread::idealThreadCount());
    const CData data = gradients ? MakeBenchGuide(pages) : makeScreenshotGuide(pages);
    saveBmps(data, folder);

    // MP4.
    const QString rival = folder + QStringLiteral("/rival.mp4");
    QFile::remove(rival);
    const double ffmpeg = TimeRun(
        QStringLiteral("ffmpeg"),
        {"-v", "error", "-y", "-framerate", "0.2", "-i", "page%03d.bmp", "-c:v", "libx264", rival},
        folder);
    const QString ours = folder + QStringLiteral("/ours.mp4");
    VideoOptions video;
    video.size = QSize(1920, 1080);
    video.frameSeconds = 5;
    QElapsedTimer t;
    t.start();
    const ExportOutcome movie = ExportVideo(data, ours, video);
    const double mp4 = Seconds(t);
    if (!movie.Ok() || ffmpeg < 0) {
        std::printf("MP4 run failed: %s\n", qPrintable(movie.message));
        return 1;
    }
    std::printf("MP4  ours %7.2f s  %6.1f MB  PSNR %s (yuv420p, the web's format)\n", mp4, mb(ours),
                qPrintable(psnr(ours, folder)));
    std::printf("     ffmpeg %5.2f s  %6.1f MB  PSNR %s (its choice for RGB input: yuv444p)\n",
                ffmpeg, mb(rival), qPrintable(psnr(rival, folder)));
    std::printf("     ratio %.2f (goal at most 0.3)\n", mp4 / ffmpeg);
    // The same rival asked for the 4:2:0 frames browsers play, for the quality
    // at that format.
    const QString rival420 = folder + QStringLiteral("/rival420.mp4");
    const double ffmpeg420 =
        TimeRun(QStringLiteral("ffmpeg"),
                {"-v", "error", "-y", "-framerate", "0.2", "-i", "page%03d.bmp", "-c:v", "libx264",
                 "-pix_fmt", "yuv420p", rival420},
                folder);
    std::printf("     ffmpeg -pix_fmt yuv420p %5.2f s  %6.1f MB  PSNR %s\n", ffmpeg420,
                mb(rival420), qPrintable(psnr(rival420, folder)));

    // PDF.
    const QString rivalPdf = folder + QStringLiteral("/rival.pdf");
    QStringList files =
        QDir(folder).entryList({QStringLiteral("page*.bmp")}, QDir::Files, QDir::Name);
    const double img2pdf =
        TimeRun(QStringLiteral("img2pdf"), QStringList{"-o", rivalPdf} + files, folder);
    const QString oursPdf = folder + QStringLiteral("/ours.pdf");
    PdfOptions pdf;
    pdf.title = QStringLiteral("bench");
    t.restart();
    const ExportOutcome document = ExportPdf(data, oursPdf, pdf);
    const double ourPdf = Seconds(t);
    if (!document.Ok() || img2pdf < 0) {
        std::printf("PDF run failed: %s\n", qPrintable(document.message));
        return 1;
    }
    std::printf("PDF  ours %7.2f s  %6.1f MB\n", ourPdf, mb(oursPdf));
    std::printf("     img2pdf %4.2f s  %6.1f MB\n", img2pdf, mb(rivalPdf));
    std::printf("     ratio %.2f (goal at most 0.5)\n", ourPdf / img2pdf);
    return 0;
}
