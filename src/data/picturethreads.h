#pragma once

#include <cstddef>
#include <functional>

// Runs job(0) ... job(count - 1), side by side on threads of its own (as many
// as the machine has cores, the calling thread among them), and returns when
// all have run. For the picture files of a guide being opened or saved: not
// Qt's global pool, which Qt's painting shares (a window must not wait for a
// slow disk to paint). A thread the system refuses (short of memory or of
// address space) leaves its share to the others: every job runs, at worst
// all on the calling thread.
void ForEachOnPictureThreads(size_t count, const std::function<void(size_t)>& job);
