#pragma once

#include "export/cavirecorder.h"

#include <QString>

class CData;
class CImage;

// What a recording run needs of the windows that show it, beside what opening
// its recorder needs: the page list and the image view follow the page being
// recorded.
class MovieRecordingHost : public RecorderOwner {
public:
    // Page index has become the selected page: the list selects it (selected,
    // focused, scrolled into view).
    virtual void ShowPage(int index) = 0;
    // The frames of page have been written: the view takes its size as its
    // scroll size, as when it shows the page.
    virtual void PageWritten(const CImage& page) = 0;
};

// One recording run of the pages of data into a movie. The run is driven by
// ticks: a timer that calls Tick while a prompt waits for the user. Each tick
// records the page at selectedIndex and moves on to the next page; the tick
// that records the last page completes the movie at once, before the prompt
// is answered, and the last page stays selected.
class MovieRecording {
public:
    MovieRecording(CData& data, MovieRecordingHost& host) : m_data(data), m_host(host) {}

    // Opens the movie at path, data's outputWidth x outputHeight, asking the
    // host for the compressor. False when the choice was cancelled or the
    // opening failed (its message shown): there is nothing to record.
    bool Open(const QString& path);
    // The first page becomes the selected one and is shown, when there is one.
    void Start();
    // Records one page. False once the run is over: past the last page, or a
    // write of the movie failed; the movie is then completed already.
    bool Tick();
    // Completes the movie, unless a tick has, and releases it. False when a
    // write of the movie failed (the incomplete file is then removed).
    bool Close();

    // Appends count frames of the page at selectedIndex, encoded once; a page
    // without a picture adds nothing.
    void WriteMovieFrame(int count);

    CAviRecorder& Recorder() { return m_recorder; }
    // The recorder's drawing surface while the movie is open, else null.
    CImage* Surface() const { return m_surface; }

private:
    void Finish();

    CData& m_data;
    MovieRecordingHost& m_host;
    CAviRecorder m_recorder;
    CImage* m_surface = nullptr;
};
