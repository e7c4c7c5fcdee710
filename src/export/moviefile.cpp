#include "export/moviefile.h"

#include "export/exportbudget.h"
#include "export/pagefile.h"
#include "export/pagepicture.h"
#include "platform/aviframe.h"

#include <QCoreApplication>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <cstring>

namespace {
MovieFaultHook g_faultHook = nullptr;

bool faulted(MovieStep step) {
    return g_faultHook && g_faultHook(step);
}

// The stream header stores the frame rectangle in 16-bit fields, and one
// uncompressed frame has to fit a RIFF list.
bool fitsStream(int width, int height, AviCodec codec) {
    if (width < 0 || height < 0 || width > 0x7FFF || height > 0x7FFF)
        return false;
    return codec != AviCodec::Dib || DibFrameBytes(width, height) <= AviWriter::kDefaultRiffLimit;
}
} // namespace

QString MovieStepMessage(MovieStep step) {
    switch (step) {
    case MovieStep::None:
        return QString();
    case MovieStep::OpenFile:
        return QCoreApplication::translate("MovieFile", "保存するファイルが開けませんでした。");
    case MovieStep::CreateStream:
        return QCoreApplication::translate("MovieFile", "編集用ストリームが作られませんでした。");
    case MovieStep::MakeCompressor:
        return QCoreApplication::translate("MovieFile", "圧縮ストリームの作成に失敗しました。");
    case MovieStep::SetFormat:
        return QCoreApplication::translate("MovieFile",
                                           "ストリームのフォーマットを設定するのに失敗しました。");
    case MovieStep::GetWindowDC:
        return QCoreApplication::translate("MovieFile", "HDCが取得できませんでした。");
    case MovieStep::MakeMemoryDC:
        return QCoreApplication::translate("MovieFile", "メモリDCが作れませんでした。");
    case MovieStep::ReleaseWindowDC:
        return QCoreApplication::translate("MovieFile", "HDCを開放できませんでした。");
    case MovieStep::MakeSurface:
        return QCoreApplication::translate("MovieFile", "HBITMAPが作れませんでした。");
    }
    return QString();
}

MovieFaultHook SetMovieFaultHook(MovieFaultHook hook) {
    const MovieFaultHook previous = g_faultHook;
    g_faultHook = hook;
    return previous;
}

MovieStep MovieFile::Open(const QString& path, int width, int height,
                          const MovieCompressor& compressor) {
    Close();
    m_frameWidth = width;
    m_frameHeight = height;
    m_compressor = compressor;
    m_encodeFailed = false;

    const auto failAt = [this](MovieStep step) {
        m_writer.Discard();
        m_surface.Destroy();
        return step;
    };
    // Everything that can be checked without the file is checked before it is
    // made: a movie that cannot start leaves a file of that name as it was.
    if (faulted(MovieStep::CreateStream) || !fitsStream(width, height, compressor.codec))
        return failAt(MovieStep::CreateStream);
    const bool mjpg = compressor.codec == AviCodec::Mjpg;
    if (faulted(MovieStep::MakeCompressor))
        return failAt(MovieStep::MakeCompressor);
    // Frames are drawn straight into an image of our own: no window's drawing
    // context is borrowed, so these steps have nothing to do.
    for (MovieStep step :
         {MovieStep::GetWindowDC, MovieStep::MakeMemoryDC, MovieStep::ReleaseWindowDC}) {
        if (faulted(step))
            return failAt(step);
    }
    if (faulted(MovieStep::MakeSurface) || !m_surface.Create(width, height, 24))
        return failAt(MovieStep::MakeSurface);
    // A frame being coded holds the encoder's coefficients of the whole
    // frame, which its Huffman tables are made from (about as many bytes as
    // its pixels), and its own copy of the surface unless it shares a page's
    // pixels, as the pages of the movie's size do: one and a half times its
    // pixels is counted. One frame more than there are cores keeps every
    // core coding while the oldest is written.
    m_jpegsInFlight = size_t(PicturesWithin(
        m_pictureBudget > 0 ? m_pictureBudget : kSharedExportBudget,
        3 * DibFrameBytes(width, height) / 2, std::max(1, QThread::idealThreadCount()) + 1));
    // Motion JPEG samples are small: writing a repeat again from memory is
    // quicker here than having the kernel copy it within the file, which pays
    // off for the large uncompressed frames.
    m_writer.SetCopyRepeats(!mjpg);
    if (faulted(MovieStep::OpenFile) || !m_writer.Create(path))
        return failAt(MovieStep::OpenFile);

    AviStreamFormat format;
    format.width = width;
    format.height = height;
    format.handler = FourCC(mjpg ? "MJPG" : "DIB ");
    format.compression = mjpg ? FourCC("MJPG") : 0;
    format.imageSize = uint32_t(std::min<int64_t>(
        mjpg ? int64_t(width) * height * 3 : DibFrameBytes(width, height), INT32_MAX));
    if (faulted(MovieStep::SetFormat) || !m_writer.WriteHeader(format))
        return failAt(MovieStep::SetFormat);
    return MovieStep::None;
}

MovieFile::~MovieFile() {
    Close();
}

// Uncompressed frames are written straight from the surface, its rows
// gathered bottom row first; nothing is copied in memory.
bool MovieFile::writeDib(int count) {
    QImage& image = m_surface.image();
    const size_t pixelBytes = size_t(m_frameWidth) * 3;
    const size_t rowBytes = size_t(DibRowBytes(m_frameWidth));
    if (size_t(image.bytesPerLine()) < rowBytes) { // not a layout the surface can have
        m_encodeFailed = true;
        return false;
    }
    // What the padding holds would end up in the file: make it zero. Only a
    // row that needs it is written to, so that pixels shared with a page stay
    // shared rather than being copied.
    for (int y = 0; rowBytes > pixelBytes && y < m_frameHeight; ++y) {
        const uchar* padding = image.constScanLine(y) + pixelBytes;
        if (std::any_of(padding, padding + (rowBytes - pixelBytes), [](uchar b) { return b != 0; }))
            std::memset(image.scanLine(y) + pixelBytes, 0, rowBytes - pixelBytes);
    }
    m_rows.clear();
    for (int y = m_frameHeight - 1; y >= 0; --y)
        m_rows.push_back({image.constScanLine(y), rowBytes});
    return m_writer.WriteSample(m_rows.data(), m_rows.size(), count);
}

// JPEG coding takes most of the time of a Motion JPEG movie: each frame is
// coded on a worker thread from a copy of the surface, and the samples are
// written in order as they come, a few frames behind.
bool MovieFile::queueJpeg(int count) {
    const QImage frame = m_surface.image();
    const int quality = m_compressor.quality;
    m_pending.push_back({QtConcurrent::run([frame, quality] {
                             Sample sample;
                             if (!EncodeJpegFrame(frame, quality, sample.bytes))
                                 sample.bytes.clear();
                             return sample;
                         }),
                         count});
    m_pendingFrames += count;
    return writeQueued(m_jpegsInFlight - 1); // the frame just queued is one of them
}

// A frame coded from the rows of the page's file on a worker thread. Should
// the file fail to give them (changed or damaged since its headers were
// read), the page is read through the store; a page that cannot be read
// gives no frame, as a page without a picture.
bool MovieFile::queueFromFile(const StoredPicture& page, int count) {
    auto file = std::make_shared<PageFile>();
    if (!file->Open(page))
        return false;
    const int quality = m_compressor.quality;
    const int width = m_frameWidth, height = m_frameHeight;
    m_pending.push_back(
        {QtConcurrent::run([file, page, quality, width, height] {
             Sample sample;
             JpegEncoder encoder;
             BmpFileRows rows = file->Rows(height, height);
             JpegMemoryOutput output(sample.bytes);
             if (encoder.Encode(width, height, JpegPixels::Bgr,
                                MotionJpegSettings(PageFile::Markers(), quality), rows, output))
                 return sample;
             sample.bytes.clear();
             if (!rows.Failed())
                 return sample; // the coding failed
             const CImage pixels = page.Pixels();
             sample.leftOut = pixels.IsNull();
             if (!sample.leftOut && !EncodeJpegFrame(pixels.image(), quality, sample.bytes))
                 sample.bytes.clear();
             return sample;
         }),
         count});
    m_pendingFrames += count;
    m_surfacePage = page;
    return true;
}

bool MovieFile::writeQueued(size_t keep) {
    while (m_pending.size() > keep) {
        PendingSample next = std::move(m_pending.front());
        m_pending.pop_front();
        m_pendingFrames -= next.count;
        const Sample sample = next.sample.result();
        if (m_encodeFailed || m_writer.Failed() || sample.leftOut)
            continue; // only waits for what is under way
        if (sample.bytes.isEmpty())
            m_encodeFailed = true;
        else
            m_writer.WriteSample(sample.bytes.constData(), sample.bytes.size(), next.count);
    }
    return !m_encodeFailed && !m_writer.Failed();
}

CImage* MovieFile::Surface() {
    if (!IsOpen())
        return nullptr;
    settleSurface();
    return &m_surface;
}

void MovieFile::settleSurface() {
    if (m_surfacePage.IsNull())
        return;
    // The page is the whole frame: the surface takes its pixels, shared.
    const CImage pixels = m_surfacePage.Pixels();
    m_surfacePage = StoredPicture();
    if (!pixels.IsNull() && pixels.image().size() == m_surface.image().size() &&
        pixels.image().format() == m_surface.image().format())
        m_surface.image() = pixels.image();
}

bool MovieFile::WritePage(const StoredPicture& page, int count) {
    if (!IsOpen() || m_writer.Failed() || m_encodeFailed)
        return false;
    if (page.IsNull())
        return true;
    if (count > 0 && m_compressor.codec == AviCodec::Mjpg &&
        page.Size() == QSize(m_frameWidth, m_frameHeight) && queueFromFile(page, count))
        return writeQueued(m_jpegsInFlight - 1);
    // A page that covers the whole frame leaves nothing of the one before.
    if (page.GetWidth() != m_frameWidth || page.GetHeight() >= m_frameHeight)
        m_surfacePage = StoredPicture();
    const CImage pixels = page.Pixels();
    return WriteMoviePage(*this, pixels, count);
}

bool MovieFile::WriteFrames(int count) {
    if (!IsOpen() || m_writer.Failed() || m_encodeFailed)
        return false;
    settleSurface();
    if (count <= 0)
        return true;
    return m_compressor.codec == AviCodec::Mjpg ? queueJpeg(count) : writeDib(count);
}

bool MovieFile::Close() {
    writeQueued(0);
    m_surface.Destroy();
    m_surfacePage = StoredPicture();
    m_rows.clear();
    if (!m_writer.IsOpen())
        return true;
    // A movie that could not be written completely is no movie: do not leave
    // a broken file behind.
    if (m_encodeFailed) {
        m_writer.Discard();
        return false;
    }
    if (m_writer.Close())
        return true;
    m_writer.RemoveFile();
    return false;
}

bool WriteMoviePage(MovieFile& movie, const StoredPicture& page, int count) {
    return movie.WritePage(page, count);
}

bool WriteMoviePage(MovieFile& movie, const CImage& page, int count) {
    CImage* surface = movie.Surface();
    if (!surface)
        return false;
    if (page.IsNull())
        return true;
    // A page of the frame's very size and layout is the frame: the surface
    // takes its pixels over, shared until either is drawn into, instead of
    // copying them.
    if (page.image().size() == surface->image().size() &&
        page.image().format() == surface->image().format())
        surface->image() = page.image();
    else
        PutPagePicture(*surface, page);
    return movie.WriteFrames(count);
}
