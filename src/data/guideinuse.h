#pragma once

#include <functional>

// While an export reads the pages of the guide (on worker threads, or behind
// its prompt), the guide must not be replaced or changed under it. The export
// holds a GuideInUse for as long as it runs; whatever would replace the guide
// (opening a file, a new guide, a dropped or recent file) asks IsGuideInUse()
// first and does nothing while it is true. Used on the user-interface thread.
class GuideInUse {
public:
    GuideInUse();
    ~GuideInUse();
    GuideInUse(const GuideInUse&) = delete;
    GuideInUse& operator=(const GuideInUse&) = delete;
};

bool IsGuideInUse();

// Called each time the guide comes into use or goes out of it, so that the
// window enables its commands anew; an empty function calls nothing.
void SetGuideInUseListener(std::function<void()> listener);
