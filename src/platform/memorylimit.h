#pragma once

#include <QtGlobal>

// How many more bytes this process can hope to have: the machine's physical
// memory, or less when the process's address-space or data limit leaves less
// beyond what it uses now. Reading a file bounds what it allocates by this,
// so that a file claiming more than can be had fails with a memory error
// instead of exhausting the machine.
qint64 AvailableMemory();

// Makes the allocator give every large block (a picture) back to the system
// as soon as it is freed, rather than keep it for later allocations: the
// memory the process shows then follows the pictures it holds.
void ReturnLargeBlocksToSystem();
