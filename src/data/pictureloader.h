#pragma once

#include "data/storedpicture.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <vector>

class CData;

// Reads the pictures of an opened guide on threads of its own, so that the
// window shows the guide at once and stays answering while they are read:
// first those asked for (Fetch), the latest first, then every picture not
// read yet, in page order from a given page on (Start), keeping in the store
// those it has room for. Lives on the user-interface thread; its signals
// come there.
class PictureLoader : public QObject {
    Q_OBJECT
public:
    explicit PictureLoader(QObject* parent = nullptr);
    // Forgets what is left and waits for the reads under way.
    ~PictureLoader() override;

    // Reads every picture of data not read yet, each once, those from page
    // first on before the others, beginning a quarter of a second later
    // (through the event loop: the window showing the guide comes first).
    // Replaces the pass under way.
    void Start(const CData& data, int first = 0);
    // Forgets the pictures of the pass not started yet; a pass stopped never
    // finishes.
    void Stop();
    // Reads the picture before any other, unless its pixels are held. When
    // no reader can be started (the system refuses threads when memory runs
    // short), reads it now, on this thread.
    void Fetch(const StoredPicture& picture);

    // A pass is under way, and how many of its pictures are still to come.
    bool IsLoading() const;
    int Waiting() const;

signals:
    // Pictures have been read, or found unreadable, since the last signal.
    void PicturesRead();
    // The pass has read every picture: unreadable of them could not be read,
    // the first of those in the file named first; for noMemory of them no
    // memory could be found, even with the store's cache given back.
    void Finished(int unreadable, const QString& first, int noMemory);

private:
    void Begin(int generation);
    void Work();
    // With the lock held; whether any reader runs now.
    bool StartWorkers();
    void Notify();

    mutable std::mutex m_mutex;
    std::condition_variable m_workerEnded;
    std::vector<StoredPicture> m_urgent; // the latest at the back
    std::vector<StoredPicture> m_pass;
    size_t m_next = 0;
    int m_generation = 0;
    bool m_passActive = false;
    int m_passInFlight = 0;
    int m_workers = 0;
    int m_unreadable = 0;
    QString m_firstUnreadable;
    int m_noMemory = 0;
    bool m_notifying = false;
};
