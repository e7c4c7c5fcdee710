#include "data/pictureloader.h"

#include "data/cdata.h"

#include <QTimer>

#include <unordered_set>
#include <system_error>
#include <thread>

namespace {
// Two readers: enough to keep a disk busy, and most of the processor left to
// the window and to the exports.
constexpr int kReaders = 2;
// A pass begins this long after it is asked for: the window that shows the
// guide is mapped and painted first, without readers taking the processor
// and the memory bus from it. A picture asked for (Fetch) does not wait.
constexpr int kPassDelayMs = 250;
// A pass whose readers the system refused is tried again this much later.
constexpr int kRetryMs = 1000;
} // namespace

PictureLoader::PictureLoader(QObject* parent) : QObject(parent) {}

PictureLoader::~PictureLoader() {
    Stop();
    std::unique_lock lock(m_mutex);
    m_urgent.clear();
    m_workerEnded.wait(lock, [this] { return m_workers == 0; });
}

void PictureLoader::Start(const CData& data, int first) {
    std::vector<StoredPicture> pass;
    pass.reserve(data.pages.size());
    std::unordered_set<const void*> seen;
    seen.reserve(data.pages.size());
    const int count = data.PageCount();
    const int from = first >= 0 && first < count ? first : 0;
    for (int n = 0; n < count; ++n) {
        const StoredPicture& picture = data.pages[size_t((from + n) % count)].image;
        if (picture.State() == PictureState::Waiting && seen.insert(picture.Id()).second)
            pass.push_back(picture);
    }
    int generation;
    {
        std::lock_guard lock(m_mutex);
        generation = ++m_generation;
        m_pass = std::move(pass);
        m_next = 0;
        m_passInFlight = 0; // reads of an earlier pass no longer count
        m_passActive = true;
        m_unreadable = 0;
        m_firstUnreadable.clear();
        m_noMemory = 0;
    }
    QTimer::singleShot(kPassDelayMs, this, [this, generation] { Begin(generation); });
}

void PictureLoader::Begin(int generation) {
    std::lock_guard lock(m_mutex);
    if (generation != m_generation || !m_passActive)
        return; // replaced, stopped, or read already by readers fetching
    if (m_pass.empty() && m_passInFlight == 0) {
        m_passActive = false;
        QMetaObject::invokeMethod(
            this, [this] { emit Finished(0, QString(), 0); }, Qt::QueuedConnection);
        return;
    }
    if (!StartWorkers())
        QTimer::singleShot(kRetryMs, this, [this, generation] { Begin(generation); });
}

void PictureLoader::Stop() {
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_pass.clear();
    m_next = 0;
    m_passInFlight = 0;
    m_passActive = false;
}

void PictureLoader::Fetch(const StoredPicture& picture) {
    if (picture.IsNull() || !picture.HeldPixels().IsNull())
        return;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_urgent.begin(); it != m_urgent.end(); ++it) {
            if (it->SameAs(picture)) {
                m_urgent.erase(it);
                break;
            }
        }
        m_urgent.push_back(picture);
        if (StartWorkers())
            return;
        m_urgent.pop_back();
    }
    // No reader: the picture about to be shown is read here.
    picture.Pixels();
    std::lock_guard lock(m_mutex);
    Notify();
}

bool PictureLoader::IsLoading() const {
    std::lock_guard lock(m_mutex);
    return m_passActive;
}

int PictureLoader::Waiting() const {
    std::lock_guard lock(m_mutex);
    return m_passActive ? int(m_pass.size() - m_next) + m_passInFlight : 0;
}

bool PictureLoader::StartWorkers() {
    const size_t work = m_urgent.size() + (m_pass.size() - m_next);
    while (m_workers < kReaders && size_t(m_workers) < work) {
        try {
            // Not joined: the destructor waits for m_workers to come to 0.
            std::thread([this] { Work(); }).detach();
        } catch (const std::system_error&) {
            break;
        }
        ++m_workers;
    }
    return m_workers > 0;
}

void PictureLoader::Work() {
    std::unique_lock lock(m_mutex);
    while (true) {
        StoredPicture picture;
        bool asked = false;
        if (!m_urgent.empty()) {
            picture = std::move(m_urgent.back());
            m_urgent.pop_back();
            asked = true;
        } else if (m_next < m_pass.size()) {
            picture = m_pass[m_next++];
        } else {
            --m_workers;
            m_workerEnded.notify_all();
            return;
        }
        const int generation = m_generation;
        if (!asked)
            ++m_passInFlight;
        lock.unlock();

        PictureState after;
        if (asked) {
            picture.Pixels(); // kept as the most recent: it is about to be shown
            after = picture.State();
        } else {
            after = picture.Preload();
        }

        lock.lock();
        const bool ofThisPass = !asked && generation == m_generation;
        if (ofThisPass) {
            --m_passInFlight;
            if (after == PictureState::Unreadable && m_unreadable++ == 0)
                m_firstUnreadable = picture.File();
            if (after == PictureState::NoMemory)
                ++m_noMemory;
        }
        Notify();
        if (m_passActive && m_next >= m_pass.size() && m_passInFlight == 0) {
            m_passActive = false;
            const int unreadable = m_unreadable;
            const QString first = m_firstUnreadable;
            const int noMemory = m_noMemory;
            m_pass.clear();
            m_next = 0;
            QMetaObject::invokeMethod(
                this,
                [this, unreadable, first, noMemory] { emit Finished(unreadable, first, noMemory); },
                Qt::QueuedConnection);
        }
    }
}

void PictureLoader::Notify() {
    if (m_notifying)
        return;
    m_notifying = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                std::lock_guard lock(m_mutex);
                m_notifying = false;
            }
            emit PicturesRead();
        },
        Qt::QueuedConnection);
}
