#include "export/exportbudget.h"

#include <algorithm>
#include <unistd.h>

int64_t DefaultExportBudget() {
    constexpr int64_t kLeast = int64_t(256) << 20;
    constexpr int64_t kMost = int64_t(4) << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kLeast;
    return std::clamp(int64_t(pages) * pageSize / 8, kLeast, kMost);
}

int PicturesWithin(int64_t budget, int64_t bytes, int most) {
    most = std::max(most, 1);
    if (bytes <= 0)
        return most;
    return int(std::clamp<int64_t>(budget / bytes, 1, most));
}
