#pragma once

#include <cstdint>

// The memory that the pictures an export is making at the same time may take
// together, beside the guide itself: an eighth of the machine's memory, at
// least 256 MiB and at most 4 GiB. Pictures are started on more threads only
// while they fit it; a picture larger than all of it is made alone.
int64_t DefaultExportBudget();

// What the pages and frames under way in the one-file formats and the movies
// may take together: a fixed amount rather than a share of the machine, so
// that such an export keeps one modest peak however many cores and pages
// there are. More threads than fit it only wait. The H.264 and VP9 encoders
// of a movie's runs are bounded by DefaultExportBudget instead: one of them
// alone nearly fills this amount at full HD.
constexpr int64_t kSharedExportBudget = int64_t(96) << 20;

// How many pictures of `bytes` each fit `budget` at once: at least 1, at most
// `most`.
int PicturesWithin(int64_t budget, int64_t bytes, int most);
