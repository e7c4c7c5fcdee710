#include "export/htmlexport.h"

#include "data/cdata.h"
#include "export/pagepicture.h"
#include "export/utf8text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSettings>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <condition_variable>
#include <mutex>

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
// calling thread while the workers run.
class PictureWriter {
public:
    PictureWriter(const CData& data, const QString& folder, int width, int height)
        : m_data(data), m_folder(folder), m_width(width), m_height(height),
          m_total(data.PageCount()) {}

    void Run(HtmlExportProgress* progress, int threads) {
        if (m_total == 0)
            return;
        if (progress && !progress->Step(0, m_total))
            return;
        if (threads <= 0)
            threads = QThread::idealThreadCount();
        threads = std::clamp(threads, 1, m_total);
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        QList<QFuture<void>> workers;
        for (int t = 0; t < threads; ++t)
            workers.append(QtConcurrent::run(&pool, [this] { Work(); }));
        std::unique_lock lock(m_mutex);
        while (m_finished < threads) {
            m_changed.wait_for(lock, std::chrono::milliseconds(50));
            if (m_finished == threads || !progress)
                continue;
            const int done = m_done;
            lock.unlock();
            const bool goOn = progress->Step(done, m_total);
            lock.lock();
            if (!goOn)
                m_stop = true;
        }
        lock.unlock();
        for (auto& w : workers)
            w.waitForFinished();
        if (progress) // the final count; a stop asked for now changes nothing
            progress->Step(m_done, m_total);
    }

private:
    void Work() {
        while (true) {
            int index;
            {
                std::lock_guard lock(m_mutex);
                if (m_stop || m_next >= m_total)
                    break;
                index = m_next++;
            }
            WritePicture(index);
            {
                std::lock_guard lock(m_mutex);
                ++m_done;
            }
            m_changed.notify_one();
        }
        {
            std::lock_guard lock(m_mutex);
            ++m_finished;
        }
        m_changed.notify_one();
    }

    void WritePicture(int index) const {
        const CImage& page = m_data.pages[size_t(index)].image;
        const QString file = QStringLiteral("%1/image%2.jpg").arg(m_folder).arg(index);
        if (page.GetWidth() == m_width && page.GetHeight() == m_height) {
            // The copy would be the page itself: save it as it is.
            saveJpeg(page.image(), file);
            return;
        }
        const int bpp = page.GetBPP() == 32 ? 32 : 24;
        CImage picture;
        if (!picture.Create(m_width, m_height, bpp))
            return; // a size below 1 or too large: this picture is left out
        // A page without a picture gives a black one, so the page still loads.
        PutPagePicture(picture, page);
        saveJpeg(picture.image(), file);
    }

    // The JPEG encoder takes RGB rows as they are; other layouts it converts
    // pixel by pixel, row by row. Swapping to RGB first is one fast pass.
    static void saveJpeg(const QImage& image, const QString& file) {
        QImageWriter writer(file, "jpeg");
        if (image.format() == QImage::Format_BGR888)
            writer.write(image.convertToFormat(QImage::Format_RGB888));
        else
            writer.write(image);
    }

    const CData& m_data;
    const QString m_folder;
    const int m_width;
    const int m_height;
    const int m_total;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 0;
    int m_done = 0;
    int m_finished = 0;
    bool m_stop = false;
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

bool ExportHtml(const CData& data, const QString& path, QString title, int width, int height,
                HtmlExportProgress* progress, int threads) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray page = BuildHtmlPage(data, title, ProductPageAddress());
    const bool written = file.write(page) == page.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return false; // a full disk: the page is incomplete, so say it failed
    const QString folder = HtmlImageFolder(path);
    QDir().mkdir(folder); // it may exist already; a failure shows as missing pictures
    PictureWriter(data, folder, width, height).Run(progress, threads);
    return true;
}
