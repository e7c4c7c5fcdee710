// Feeds arbitrary bytes to the project file reader. Whatever the bytes, reading
// must end with a value or an error, in bounded memory, and a guide that was
// read must write back and read again to the same record.
#include "data/archive.h"
#include "data/cdata.h"
#include "data/projectfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CData guide;
    CArchive in(reinterpret_cast<const char*>(data), qint64(size));
    SerializeProject(in, guide);
    if (!in.Ok())
        return 0;

    CArchive out;
    SerializeProject(out, guide);
    CData again;
    CArchive back(out.Buffer().constData(), out.Buffer().size());
    SerializeProject(back, again);
    if (!back.Ok() || again.PageCount() != guide.PageCount() || again.title != guide.title ||
        again.fontFaceName != guide.fontFaceName)
        std::abort();
    for (int i = 0; i < guide.PageCount(); ++i)
        if (again.pages[size_t(i)].description != guide.pages[size_t(i)].description)
            std::abort();
    return 0;
}
