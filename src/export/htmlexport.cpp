#include "export/htmlexport.h"

#include "data/cdata.h"
#include "export/exportbudget.h"
#include "export/exportpages.h"
#include "export/pagepicture.h"
#include "export/utf8text.h"
#include "platform/cimage.h"
#include "platform/jpegencoder.h"
#include "platform/overwrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

const char* const kDefaultProductPageAddress = "https://www.nemor.example/pictra/";

QString ProductPageAddress() {
    QSettings settings(QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"));
    return settings
        .value(QStringLiteral("Export/WebPageAddress"),
               QString::fromLatin1(kDefaultProductPageAddress))
        .toString();
}

namespace {
QByteArray utf8(const QString& text) {
    QByteArray bytes;
    ConvertToUtf8(text, bytes); // a text that converts to nothing is written empty
    return bytes;
}

void line(QByteArray& out, const QByteArray& text) {
    out += text;
    out += "\r\n";
}

// Writes the pictures, several at a time, and reports to progress on the
// calling thread while the workers run. Pictures start in page order, each
// once the memory it takes fits the budget beside those under way. When the
// largest picture on every thread fits the budget, none ever waits: the
// workers then take the next page without a lock, and the calling thread is
// woken once, at the end, unless it reports progress.
class PictureWriter {
public:
    PictureWriter(const CData& data, const QString& folder, int width, int height, int64_t budget)
        : m_data(data), m_folder(folder), m_width(width), m_height(height),
          m_total(data.PageCount()), m_budget(budget) {}

    void Run(HtmlExportProgress* progress, int threads) {
        if (m_total == 0)
            return;
        if (progress && !progress->Step(0, m_total))
            return;
        if (threads <= 0)
            threads = QThread::idealThreadCount();
        threads = std::clamp(threads, 1, m_total);
        int64_t largest = 0;
        for (int i = 0; i < m_total; ++i)
            largest = std::max(largest, Cost(i));
        m_unbounded = largest <= m_budget / threads;
        m_progress = progress != nullptr;
        // Threads of their own: each ends as soon as no page is left, side by
        // side with the others, rather than one after another at the end.
        std::vector<std::thread> workers;
        workers.reserve(size_t(threads));
        for (int t = 0; t < threads; ++t) {
            try {
                workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break; // those started do the rest
            }
        }
        if (workers.empty()) {
            m_threads = 1;
            Work(); // no thread to be had: the pictures are written here
        } else {
            std::unique_lock lock(m_mutex);
            m_threads = int(workers.size());
            while (m_finished < m_threads) {
                if (!progress) {
                    m_changed.wait(lock, [this] { return m_finished == m_threads; });
                    break;
                }
                m_changed.wait_for(lock, std::chrono::milliseconds(50));
                if (m_finished == m_threads)
                    break;
                const int done = m_done;
                lock.unlock();
                const bool goOn = progress->Step(done, m_total);
                lock.lock();
                if (!goOn) {
                    m_stop = true;
                    m_admit.notify_all();
                }
            }
        }
        for (std::thread& w : workers)
            w.join();
        m_report.peakBytes = m_peak;
        if (progress) // the final count; a stop asked for now changes nothing
            progress->Step(m_done, m_total);
    }

    const HtmlPictureReport& Report() const { return m_report; }

private:
    struct Outcome {
        PictureFault fault = PictureFault::None;
        FileCause cause = FileCause::none;
    };

    int64_t Cost(int index) const {
        return PagePictureBytes(ExportPageSize(m_data, index), m_width, m_height);
    }

    void Work() {
        JpegEncoder encoder; // one for all the pictures of this thread
        int index;
        int64_t cost;
        while (Take(index, cost))
            Give(index, cost, WritePicture(index, encoder));
        std::unique_lock lock(m_mutex);
        ++m_finished;
        // The last one wakes the calling thread, once it knows how many there are.
        if (m_threads > 0 && m_finished == m_threads)
            m_changed.notify_all();
    }

    // The next page to write and the memory it takes; false when none is left
    // or the export was stopped.
    bool Take(int& index, int64_t& cost) {
        if (m_unbounded) {
            if (m_stop)
                return false;
            index = m_next++;
            if (index >= m_total)
                return false;
            cost = Cost(index);
            Hold(cost);
            return true;
        }
        std::unique_lock lock(m_mutex);
        // Alone, a picture may always start, however large it is.
        m_admit.wait(lock, [this] {
            return m_stop || m_next >= m_total || m_held == 0 || m_held + Cost(m_next) <= m_budget;
        });
        if (m_stop || m_next >= m_total)
            return false;
        index = m_next++;
        cost = Cost(index);
        Hold(cost);
        return true;
    }

    void Hold(int64_t cost) {
        const int64_t held = m_held += cost;
        int64_t peak = m_peak;
        while (held > peak && !m_peak.compare_exchange_weak(peak, held)) {
        }
    }

    // The page is written or left out: its memory is free for the next ones.
    void Give(int index, int64_t cost, const Outcome& outcome) {
        if (outcome.fault != PictureFault::None) {
            std::lock_guard lock(m_mutex);
            Missing(index, outcome);
        }
        if (m_unbounded) {
            m_held -= cost;
            ++m_done;
            if (m_progress)
                m_changed.notify_one();
            return;
        }
        std::lock_guard lock(m_mutex);
        m_held -= cost;
        ++m_done;
        m_admit.notify_all();
        m_changed.notify_one();
    }

    // With the lock held: the first missing picture in page order is the one
    // the report explains, whatever the order the threads finished in.
    void Missing(int index, const Outcome& outcome) {
        ++m_report.missing;
        if (m_report.firstMissing >= 0 && m_report.firstMissing < index)
            return;
        m_report.firstMissing = index;
        m_report.fault = outcome.fault;
        m_report.cause = outcome.cause;
        m_report.file = File(index);
    }

    QString File(int index) const {
        return QStringLiteral("%1/image%2.jpg").arg(m_folder).arg(index);
    }

    Outcome WritePicture(int index, JpegEncoder& encoder) const {
        const QString file = File(index);
        Outcome outcome;
        outcome.fault = HtmlPictureSizeFault(m_width, m_height);
        if (outcome.fault == PictureFault::None) {
            try {
                outcome = SaveJpeg(m_data.pages[size_t(index)].image, file, encoder);
            } catch (const std::bad_alloc&) { // this picture goes without; the others may not
                outcome = Outcome{PictureFault::NoMemory, FileCause::none};
            }
        }
        // A missing picture leaves no file of its name: an earlier export's
        // picture would show another page in its place.
        if (outcome.fault != PictureFault::None && QFileInfo(file).isFile())
            QFile::remove(file);
        return outcome;
    }

    Outcome SaveJpeg(const StoredPicture& page, const QString& file, JpegEncoder& encoder) const {
        Outcome outcome;
        // An earlier export's picture is written over where it lies.
        QFile out(file);
        if (!OpenToOverwrite(out)) {
            outcome.fault = PictureFault::NotSaved;
            outcome.cause = CauseFromErrno(errno, file);
            return outcome;
        }
        JpegDeviceOutput output(out);
        const PagePictureResult result =
            EncodePagePicture(page, m_width, m_height, encoder, output);
        const bool flushed = CutAtEnd(out);
        const int err = errno;
        if (result == PagePictureResult::NoMemory) {
            outcome.fault = PictureFault::NoMemory;
        } else if (result != PagePictureResult::Written || !flushed ||
                   out.error() != QFileDevice::NoError) {
            outcome.fault = PictureFault::NotSaved;
            outcome.cause = out.error() != QFileDevice::NoError ? CauseFromFileDevice(out, err)
                                                                : FileCause::generic;
        }
        return outcome;
    }

    const CData& m_data;
    const QString m_folder;
    const int m_width;
    const int m_height;
    const int m_total;
    const int64_t m_budget;
    bool m_unbounded = false; // no picture waits for memory
    bool m_progress = false;  // the calling thread reports each picture
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::condition_variable m_admit;
    std::atomic<int> m_next = 0;
    std::atomic<int> m_done = 0;
    std::atomic<int64_t> m_held = 0;
    std::atomic<int64_t> m_peak = 0;
    std::atomic<bool> m_stop = false;
    int m_threads = 0;  // with the lock held: the workers started
    int m_finished = 0; // with the lock held
    HtmlPictureReport m_report;
};
} // namespace

QByteArray BuildHtmlPage(const CData& data, const QString& title, const QString& pageAddress) {
    const QByteArray t = utf8(title);
    QByteArray out;
    line(out, "<!DOCTYPE html>");
    line(out, "<html lang=\"ja\">");
    line(out, "<head>");
    line(out, "\t<meta charset=\"UTF-8\">");
    line(out, "\t<title>" + t + "</title>");
    line(out, "\t<style type=\"text/css\">");
    line(out, "\tbody {");
    line(out, "\t\ttext-align: center;");
    line(out, "\t}");
    line(out, "\tp.pictra {");
    line(out, "\t\tmargin: 40px 0;");
    line(out, "\t}");
    line(out, "\t</style>");
    line(out, "</head>");
    line(out, "<body>");
    line(out, "<h1>" + t + "</h1>");
    for (int i = 0; i < data.PageCount(); ++i) {
        line(out, "<p class=\"pictra\"><img src=\"images/image" + QByteArray::number(i) +
                      ".jpg\" alt=\"" + t + "\" /><br />" +
                      utf8(data.pages[size_t(i)].description) + "</p>");
    }
    line(out, "<h3>" + utf8(QStringLiteral("マニュアル作成")) + "<a href=\"" + utf8(pageAddress) +
                  "\">Nemor Pictra</a> | <a href=\"../index.html\">" +
                  utf8(QStringLiteral("戻る")) + "</a></h3>");
    line(out, "</body>");
    line(out, "</html>");
    return out;
}

QString HtmlImageFolder(const QString& htmlPath) {
    // The folder that really holds the file: on this system "\" belongs to
    // file names, so it is not taken for a separator here.
    QString folder = QFileInfo(htmlPath).path();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("images");
}

PictureFault HtmlPictureSizeFault(int width, int height) {
    if (width < 1 || height < 1)
        return PictureFault::EmptySize;
    // The one size check of every picture, which the command line uses too.
    if (!CImage::SizeFits(width, height))
        return PictureFault::TooLarge;
    return PictureFault::None;
}

QString PictureSizeMessage(PictureFault fault, int width, int height) {
    switch (fault) {
    case PictureFault::EmptySize:
        return QCoreApplication::translate("HtmlExport", "画像の大きさ %1 x %2 は使えません。")
            .arg(width)
            .arg(height);
    case PictureFault::TooLarge:
        return QCoreApplication::translate("HtmlExport", "画像の大きさ %1 x %2 は大きすぎます。")
            .arg(width)
            .arg(height);
    case PictureFault::NoMemory:
        return QCoreApplication::translate("HtmlExport",
                                           "%1 x %2 の画像を作るためのメモリが足りません。")
            .arg(width)
            .arg(height);
    case PictureFault::None:
    case PictureFault::NotSaved:
        break;
    }
    return QString();
}

QString PictureReportMessage(const HtmlPictureReport& report, int width, int height) {
    if (report.missing == 0)
        return QString();
    const QString why = report.fault == PictureFault::NotSaved
                            ? FileErrorText(report.cause, QDir::toNativeSeparators(report.file))
                            : PictureSizeMessage(report.fault, width, height);
    return QCoreApplication::translate("HtmlExport", "%1 枚の画像を書き出せませんでした。\n%2")
        .arg(report.missing)
        .arg(why);
}

bool ExportHtml(const CData& data, const QString& path, QString title, int width, int height,
                HtmlExportProgress* progress, int threads, HtmlPictureReport* report,
                int64_t memoryBudget) {
    if (report)
        *report = HtmlPictureReport();
    QFile file(path);
    if (!OpenToOverwrite(file))
        return false;
    const QByteArray page = BuildHtmlPage(data, title, ProductPageAddress());
    const bool written = file.write(page) == page.size() && CutAtEnd(file);
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return false; // a full disk: the page is incomplete, so say it failed
    const QString folder = HtmlImageFolder(path);
    QDir().mkdir(folder); // it may exist already; a failure shows as missing pictures
    PictureWriter writer(data, folder, width, height,
                         memoryBudget > 0 ? memoryBudget : DefaultExportBudget());
    writer.Run(progress, threads);
    if (report)
        *report = writer.Report();
    return true;
}
