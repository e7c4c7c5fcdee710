#include "export/pagepicture.h"

#include "platform/cimage.h"

void PutPagePicture(CImage& target, const CImage& page) {
    if (target.IsNull() || page.IsNull())
        return;
    if (page.GetWidth() == target.GetWidth())
        target.CopyFrom(page);
    else
        target.StretchFrom(page);
}
