#pragma once

class CImage;

// Puts a page's picture onto an export picture (a JPEG of the HTML export, a
// movie frame). A picture exactly as wide as the target is copied unscaled from
// the top-left corner: a taller one is cut off at the bottom, a shorter one
// leaves the target's rows below it as they were. A picture of any other width
// is stretched smoothly over the whole target, proportions or not.
void PutPagePicture(CImage& target, const CImage& page);
