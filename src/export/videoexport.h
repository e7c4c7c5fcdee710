#pragma once

#include "export/exporttask.h"

#include <QSize>
#include <QString>

#include <cstdint>

class CData;

// The movies made with FFmpeg's libraries, which players, browsers and chat
// programs play where an AVI of Motion JPEG does not.
enum class VideoFormat {
    Mp4,  // H.264 (libx264), 4:2:0, in MP4 with its index first for the web
    WebM, // VP9 (libvpx), 4:2:0, in WebM
    Gif,  // GIF animation, a palette made for each page, looping
};

struct VideoOptions {
    VideoFormat format = VideoFormat::Mp4;
    QSize size;           // the movie's size; see VideoFrameSize
    int frameSeconds = 5; // how long each page is shown, at least 1
    int threads = 0;      // threads that make the frames (0: one per processor)
    int64_t memoryBudget = 0;
};

// The frame size a movie of the requested size gets: H.264 and VP9 in 4:2:0
// need even sides, so an odd side loses its last pixel; GIF takes any size.
// Empty when no frame of that size can be made.
QSize VideoFrameSize(VideoFormat format, QSize requested);

// The longest a GIF frame may be shown (its delay is 16 bits of hundredths of
// a second); a page shown longer is stored as several frames.
constexpr int kGifLongestFrameSeconds = 600;

// Writes the movie: each page with a picture is encoded once, as one frame
// shown for frameSeconds (not repeated frames), its picture scaled to fit the
// frame with its proportions kept and centred on black; a page without a
// picture adds nothing (ExportOutcome::missingPictures counts them). The
// frames are made on several threads, and the encoders use several of their
// own. The movie is written beside path and renamed to it once complete: a
// movie that fails or is cancelled leaves no file, and an earlier file of
// that name as it was. A failure says why (a missing encoder, a size the
// codec refuses, the file error).
ExportOutcome ExportVideo(const CData& data, const QString& path, const VideoOptions& options,
                          ExportProgress* progress = nullptr);

// The extension of a format's files, without the dot.
QString VideoExtension(VideoFormat format);
