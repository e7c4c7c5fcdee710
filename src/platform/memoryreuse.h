#pragma once

// For a process that makes one large picture after another on several
// threads until it ends (an export from the command line): memory given back
// by a picture is kept by the allocator for the next one, rather than handed
// back to the system and faulted in again page by page. A third of such an
// export's time went into those page faults. Not for the program's window,
// which should give memory back.
void KeepFreedMemoryForReuse();
