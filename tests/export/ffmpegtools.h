#pragma once

// Reading movies back with the real ffprobe and ffmpeg.

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <vector>

struct ProbedMovie {
    bool ok = false;
    QString codec;    // ffmpeg's name: "rawvideo", "mjpeg"
    QString codecTag; // the stream handler as ffprobe reads it
    int width = 0;
    int height = 0;
    int frames = -1; // frames decoded to the end
    double duration = -1;
    QString error;
};

inline ProbedMovie ProbeMovie(const QString& path) {
    ProbedMovie m;
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,codec_tag_string,width,height,nb_read_frames,duration",
                        "-of", "json", path});
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        m.error = QString::fromUtf8(p.readAllStandardError());
        return m;
    }
    const QJsonArray streams =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object()["streams"].toArray();
    if (streams.size() != 1) {
        m.error = QStringLiteral("%1 video streams").arg(streams.size());
        return m;
    }
    const QJsonObject s = streams[0].toObject();
    m.codec = s["codec_name"].toString();
    m.codecTag = s["codec_tag_string"].toString();
    m.width = s["width"].toInt();
    m.height = s["height"].toInt();
    // ffprobe leaves the count out when it decoded no frame at all.
    m.frames = s["nb_read_frames"].toString("0").toInt();
    m.duration = s["duration"].toString("-1").toDouble();
    m.error = QString::fromUtf8(p.readAllStandardError());
    m.ok = true;
    return m;
}

// Every frame of the movie, decoded by ffmpeg, as 24-bit pictures.
inline std::vector<QImage> DecodeMovie(const QString& path, int width, int height) {
    QProcess p;
    p.start("ffmpeg",
            {"-v", "error", "-i", path, "-fps_mode", "passthrough", "-sws_flags",
             "+accurate_rnd+full_chroma_int", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    std::vector<QImage> frames;
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return frames;
    const QByteArray bytes = p.readAllStandardOutput();
    const qsizetype frameBytes = qsizetype(width) * height * 3;
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
        QImage f(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            memcpy(f.scanLine(y), bytes.constData() + at + qsizetype(y) * width * 3,
                   size_t(width) * 3);
        frames.push_back(f);
    }
    return frames;
}

// The largest and the mean difference of any colour channel of two pictures
// of the same size (255 when the sizes differ).
struct PictureDifference {
    int largest = 255;
    double mean = 255;
};

inline PictureDifference ComparePictures(const QImage& a, const QImage& b) {
    PictureDifference d;
    if (a.size() != b.size())
        return d;
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    long long sum = 0;
    d.largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i) {
            const int diff = std::abs(int(p[i]) - int(q[i]));
            d.largest = std::max(d.largest, diff);
            sum += diff;
        }
    }
    d.mean = double(sum) / (double(x.width()) * x.height() * 3);
    return d;
}
