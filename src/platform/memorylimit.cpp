#include "platform/memorylimit.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// The process's virtual size and data size, in bytes (0 when unknown).
void usage(qint64& virtualBytes, qint64& dataBytes) {
    virtualBytes = dataBytes = 0;
    FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return;
    long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    const int got = std::fscanf(statm, "%lld %lld %lld %lld %lld %lld", &size, &resident, &shared,
                                &text, &lib, &data);
    std::fclose(statm);
    if (got != 6)
        return;
    const qint64 page = sysconf(_SC_PAGESIZE);
    virtualBytes = qint64(size) * page;
    dataBytes = qint64(data) * page;
}

// What the limit leaves beyond what is used; the largest value without one.
qint64 leftUnder(int resource, qint64 used) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > rlim_t(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return std::max<qint64>(0, qint64(limit.rlim_cur) - used);
}
} // namespace

qint64 AvailableMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    qint64 result =
        pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : std::numeric_limits<qint64>::max();
    qint64 virtualBytes, dataBytes;
    usage(virtualBytes, dataBytes);
    result = std::min(result, leftUnder(RLIMIT_AS, virtualBytes));
    result = std::min(result, leftUnder(RLIMIT_DATA, dataBytes));
    return result;
}

void ReturnLargeBlocksToSystem() {
    // A fixed threshold also ends the allocator's habit of raising it after
    // large blocks are freed, which would keep the next pictures on the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}
