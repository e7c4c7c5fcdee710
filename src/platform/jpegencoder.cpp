#include "platform/jpegencoder.h"

#include <QColorSpace>
#include <QIODevice>
#include <QMap>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstring>
#include <new>

#include <jpeglib.h>

namespace {
// libjpeg reports a fatal error by calling error_exit, which must not return.
// It jumps back to the one guarded call below that is under way. Each guarded
// call is a plain function whose frame holds nothing with a destructor, so
// the jump skips no clean-up; the compressor itself is released by State.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void quiet(j_common_ptr) {} // warnings (a corrupt input cannot happen here) are not printed

ErrorManager& errors(j_compress_ptr cinfo) {
    return *reinterpret_cast<ErrorManager*>(cinfo->err);
}

// The compressed bytes gather in a buffer that goes to the output whenever it
// is full. A failing output is remembered and the rest of the picture is
// still compressed into the buffer, so libjpeg never sees an error of ours.
constexpr size_t kOutputChunk = 64 * 1024;

struct Destination {
    jpeg_destination_mgr base;
    JpegOutput* output = nullptr;
    bool failed = false;
    std::unique_ptr<JOCTET[]> buffer;
};

Destination& destination(j_compress_ptr cinfo) {
    return *reinterpret_cast<Destination*>(cinfo->dest);
}

void flush(Destination& d, size_t bytes) {
    if (d.failed || bytes == 0)
        return;
    try {
        d.failed = !d.output->Write(d.buffer.get(), bytes);
    } catch (...) { // an output out of memory: nothing may be thrown through libjpeg
        d.failed = true;
    }
}

void initDestination(j_compress_ptr cinfo) {
    Destination& d = destination(cinfo);
    d.base.next_output_byte = d.buffer.get();
    d.base.free_in_buffer = kOutputChunk;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    Destination& d = destination(cinfo);
    flush(d, kOutputChunk); // the whole buffer, whatever free_in_buffer says
    d.base.next_output_byte = d.buffer.get();
    d.base.free_in_buffer = kOutputChunk;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    Destination& d = destination(cinfo);
    flush(d, kOutputChunk - d.base.free_in_buffer);
}

J_COLOR_SPACE colorSpaceOf(JpegPixels pixels) {
    switch (pixels) {
    case JpegPixels::Bgr:
        return JCS_EXT_BGR;
    case JpegPixels::Rgb:
        return JCS_RGB;
    case JpegPixels::Bgrx:
        return JCS_EXT_BGRX;
    }
    return JCS_RGB;
}

int bytesPerPixel(JpegPixels pixels) {
    return pixels == JpegPixels::Bgrx ? 4 : 3;
}

// An ICC profile goes in APP2 markers of at most this many bytes of it, each
// after the signature "ICC_PROFILE", its number and the count of markers.
constexpr char kIccSignature[] = "ICC_PROFILE"; // with its terminating zero: 12 bytes
constexpr unsigned kIccPerMarker = 65533 - sizeof kIccSignature - 2;

// The flat table at quality 50; libjpeg scales it as it scales its own, so
// quality 75 quantizes every coefficient in steps of 16.
constexpr std::array<unsigned, DCTSIZE2> kFlatTable = [] {
    std::array<unsigned, DCTSIZE2> table{};
    table.fill(32);
    return table;
}();

// The guarded calls: each returns false when libjpeg gave up inside it.
bool createCompress(j_compress_ptr cinfo) {
    if (setjmp(errors(cinfo).jump))
        return false;
    jpeg_create_compress(cinfo);
    return true;
}

bool startCompress(j_compress_ptr cinfo, const JpegSettings* s) {
    if (setjmp(errors(cinfo).jump))
        return false;
    jpeg_set_defaults(cinfo);
    cinfo->density_unit = s->densityUnit;
    cinfo->X_density = s->xDensity;
    cinfo->Y_density = s->yDensity;
    cinfo->optimize_coding = s->optimizeCoding ? TRUE : FALSE;
    jpeg_set_quality(cinfo, s->quality, TRUE); // baseline tables
    if (s->tables == JpegTables::Flat) {
        const int scale = jpeg_quality_scaling(s->quality);
        jpeg_add_quant_table(cinfo, 0, kFlatTable.data(), scale, TRUE);
        jpeg_add_quant_table(cinfo, 1, kFlatTable.data(), scale, TRUE);
    }
    jpeg_start_compress(cinfo, TRUE);
    for (const QByteArray& comment : s->comments)
        jpeg_write_marker(cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.constData()),
                          unsigned(comment.size()));
    return true;
}

bool writeMarker(j_compress_ptr cinfo, int marker, const JOCTET* data, unsigned size) {
    if (setjmp(errors(cinfo).jump))
        return false;
    jpeg_write_marker(cinfo, marker, data, size);
    return true;
}

bool writeRows(j_compress_ptr cinfo, JSAMPARRAY rows, JDIMENSION count) {
    if (setjmp(errors(cinfo).jump))
        return false;
    return jpeg_write_scanlines(cinfo, rows, count) == count;
}

bool finishCompress(j_compress_ptr cinfo) {
    if (setjmp(errors(cinfo).jump))
        return false;
    jpeg_finish_compress(cinfo);
    return true;
}

// The APP2 markers of a profile, each built outside the guarded call.
bool writeIccProfile(j_compress_ptr cinfo, const QByteArray& profile) {
    const qsizetype total = profile.size();
    const int markers = int((total + kIccPerMarker - 1) / kIccPerMarker);
    if (markers > 255)
        return true; // more than the markers can number: left out, as Qt's writer cannot either
    QByteArray block;
    for (int n = 1; n <= markers; ++n) {
        const qsizetype from = qsizetype(n - 1) * kIccPerMarker;
        const qsizetype part = std::min<qsizetype>(total - from, kIccPerMarker);
        block = QByteArray(kIccSignature, sizeof kIccSignature);
        block += char(n);
        block += char(markers);
        block.append(profile.constData() + from, part);
        if (!writeMarker(cinfo, JPEG_APP0 + 2, reinterpret_cast<const JOCTET*>(block.constData()),
                         unsigned(block.size())))
            return false;
    }
    return true;
}
} // namespace

struct JpegEncoder::State {
    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    Destination destination;
    bool created = false;
    std::vector<JSAMPROW> rows;

    ~State() {
        if (created)
            jpeg_destroy_compress(&cinfo);
    }
};

JpegEncoder::JpegEncoder() : m_state(std::make_unique<State>()) {}

JpegEncoder::~JpegEncoder() = default;

bool JpegEncoder::Encode(int width, int height, JpegPixels pixels, const JpegSettings& settings,
                         JpegRows& source, JpegOutput& output) {
    if (width < 1 || height < 1 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return false;
    State& s = *m_state;
    j_compress_ptr cinfo = &s.cinfo;
    if (!s.created) {
        cinfo->err = jpeg_std_error(&s.errors.base);
        s.errors.base.error_exit = errorExit;
        s.errors.base.output_message = quiet;
        if (!createCompress(cinfo))
            return false; // nothing was kept: jpeg_create_compress frees what it took
        s.created = true;
        s.destination.base.init_destination = initDestination;
        s.destination.base.empty_output_buffer = emptyOutputBuffer;
        s.destination.base.term_destination = termDestination;
        s.destination.buffer.reset(new (std::nothrow) JOCTET[kOutputChunk]);
        if (!s.destination.buffer)
            return false;
        cinfo->dest = &s.destination.base;
    }
    s.destination.output = &output;
    s.destination.failed = false;
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    cinfo->input_components = bytesPerPixel(pixels);
    cinfo->in_color_space = colorSpaceOf(pixels);

    // The rows go over in batches of a few MCU rows: as many as libjpeg can
    // take in one call without keeping copies of its own.
    constexpr int kBatch = 32;
    s.rows.resize(kBatch);
    bool ok = startCompress(cinfo, &settings) &&
              (settings.iccProfile.isEmpty() || writeIccProfile(cinfo, settings.iccProfile));
    while (ok && cinfo->next_scanline < cinfo->image_height) {
        const int wanted = std::min<int>(kBatch, int(cinfo->image_height - cinfo->next_scanline));
        const int got = source.Next(
            const_cast<const uchar**>(reinterpret_cast<uchar**>(s.rows.data())), wanted);
        ok = got > 0 && got <= wanted && writeRows(cinfo, s.rows.data(), JDIMENSION(got));
    }
    ok = ok && finishCompress(cinfo);
    if (!ok)
        jpeg_abort_compress(cinfo); // ready for the next picture
    return ok && !s.destination.failed;
}

bool JpegDeviceOutput::Write(const uchar* data, size_t size) {
    return m_device.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

bool JpegMemoryOutput::Write(const uchar* data, size_t size) {
    m_bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    return true;
}

JpegMemoryRows::JpegMemoryRows(const uchar* top, ptrdiff_t pitch, int count, int height,
                               size_t rowBytes)
    : m_top(top), m_pitch(pitch), m_count(std::clamp(count, 0, height)), m_height(height) {
    if (m_count < m_height)
        m_black.assign(rowBytes, 0);
}

int JpegMemoryRows::Next(const uchar** rows, int most) {
    int n = 0;
    for (; n < most && m_next < m_height; ++n, ++m_next)
        rows[n] = m_next < m_count ? m_top + m_pitch * m_next : m_black.data();
    return n;
}

JpegSettings JpegSettingsOf(const QImage& image, int quality) {
    JpegSettings s;
    s.quality = quality < 0 ? 75 : std::min(quality, 100);
    // The density in dots per inch when that unit states it more exactly
    // than dots per centimetre, else in dots per centimetre.
    const int dpmX = image.dotsPerMeterX();
    const int dpmY = image.dotsPerMeterY();
    const auto off = [](double v) { return qAbs(v - qRound(v)); };
    const double inchError = off(dpmX * 2.54 / 100.) + off(dpmY * 2.54 / 100.);
    const double cmError = (off(dpmX / 100.) + off(dpmY / 100.)) * 2.54;
    if (inchError < cmError) {
        s.densityUnit = 1;
        s.xDensity = uint16_t(qRound(dpmX * 2.54 / 100.));
        s.yDensity = uint16_t(qRound(dpmY * 2.54 / 100.));
    } else {
        s.densityUnit = 2;
        s.xDensity = uint16_t((dpmX + 50) / 100);
        s.yDensity = uint16_t((dpmY + 50) / 100);
    }
    QMap<QString, QString> texts;
    for (const QString& key : image.textKeys())
        if (!key.isEmpty())
            texts.insert(key, image.text(key));
    constexpr qsizetype kLongestComment = 65533; // what one marker holds
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QByteArray comment = it.key().toUtf8() + ": " + it.value().toUtf8();
        comment.truncate(kLongestComment);
        s.comments.push_back(std::move(comment));
    }
    if (image.colorSpace().isValid())
        s.iccProfile = image.colorSpace().iccProfile();
    return s;
}

bool JpegPixelsOf(QImage::Format format, JpegPixels& pixels) {
    switch (format) {
    case QImage::Format_BGR888:
        pixels = JpegPixels::Bgr;
        return true;
    case QImage::Format_RGB888:
        pixels = JpegPixels::Rgb;
        return true;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: // the colour bytes as they are, alpha dropped
        pixels = JpegPixels::Bgrx;
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    default:
        return false;
    }
}

bool EncodeJpeg(const QImage& image, const JpegSettings& settings, JpegOutput& output) {
    if (image.isNull())
        return false;
    JpegPixels pixels;
    QImage converted;
    const QImage* source = &image;
    if (!JpegPixelsOf(image.format(), pixels)) {
        converted = image.convertToFormat(QImage::Format_RGB888);
        if (converted.isNull())
            return false;
        source = &converted;
        pixels = JpegPixels::Rgb;
    }
    JpegMemoryRows rows(source->constBits(), source->bytesPerLine(), source->height(),
                        source->height(), 0);
    JpegEncoder encoder;
    return encoder.Encode(source->width(), source->height(), pixels, settings, rows, output);
}

bool EncodeJpeg(const QImage& image, int quality, QByteArray& out) {
    JpegMemoryOutput output(out);
    return EncodeJpeg(image, JpegSettingsOf(image, quality), output) && !out.isEmpty();
}
