#include "platform/memoryreuse.h"

#include <malloc.h>

void KeepFreedMemoryForReuse() {
    // Blocks of a picture's size come from the heaps rather than from
    // mappings of their own, heaps are not cut back when blocks are freed,
    // and each grows by enough for a few pictures at once.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
}
