#include "export/gifpalette.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace {
uint32_t rgbAt(const uint8_t* p) {
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// Exactly: every colour its own entry. False when there are more than 256.
bool exactPalette(const uint8_t* rgb, ptrdiff_t rgbStride, int width, int height, uint8_t* indices,
                  ptrdiff_t indexStride, uint32_t palette[256], int& used) {
    std::unordered_map<uint32_t, uint8_t> index;
    index.reserve(512);
    uint32_t last = 0xFFFFFFFF;
    uint8_t lastIndex = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgb + y * rgbStride;
        uint8_t* out = indices + y * indexStride;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgbAt(row + 3 * x);
            if (c != last) {
                auto it = index.find(c);
                if (it == index.end()) {
                    if (index.size() == 256)
                        return false;
                    it = index.emplace(c, uint8_t(index.size())).first;
                    palette[it->second] = 0xFF000000u | c;
                }
                last = c;
                lastIndex = it->second;
            }
            out[x] = lastIndex;
        }
    }
    used = int(index.size());
    return true;
}

// Colours on a grid of 6 bits a channel.
constexpr int kBits = 6;
constexpr int kLevels = 1 << kBits;
uint32_t cell(const uint8_t* p) {
    return uint32_t(p[0] >> (8 - kBits)) << (2 * kBits) | uint32_t(p[1] >> (8 - kBits)) << kBits |
           uint32_t(p[2] >> (8 - kBits));
}
int channel(uint32_t c, int ch) {
    return int(c >> (kBits * (2 - ch))) & (kLevels - 1);
}

struct Colour {
    uint32_t cell;
    uint32_t count;
};
struct Box {
    size_t begin, end; // into the colours
    uint64_t pixels;
    int longest; // the channel of the longest side
    int extent;  // its length
};

Box measure(std::vector<Colour>& colours, size_t begin, size_t end) {
    int lo[3] = {kLevels, kLevels, kLevels}, hi[3] = {-1, -1, -1};
    uint64_t pixels = 0;
    for (size_t i = begin; i < end; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
            const int v = channel(colours[i].cell, ch);
            lo[ch] = std::min(lo[ch], v);
            hi[ch] = std::max(hi[ch], v);
        }
        pixels += colours[i].count;
    }
    Box box{begin, end, pixels, 0, hi[0] - lo[0]};
    for (int ch = 1; ch < 3; ++ch) {
        // Green counts most to the eye, then red, then blue.
        if (hi[ch] - lo[ch] > box.extent || (ch == 1 && hi[ch] - lo[ch] == box.extent)) {
            box.longest = ch;
            box.extent = hi[ch] - lo[ch];
        }
    }
    return box;
}
} // namespace

int MakeGifPalette(const uint8_t* rgb, ptrdiff_t rgbStride, int width, int height, uint8_t* indices,
                   ptrdiff_t indexStride, uint32_t palette[256]) {
    std::fill(palette, palette + 256, 0xFF000000u);
    if (width <= 0 || height <= 0)
        return 0;
    int used = 0;
    if (exactPalette(rgb, rgbStride, width, height, indices, indexStride, palette, used))
        return used;
    std::fill(palette, palette + 256, 0xFF000000u);

    // The colours present, with their pixel counts.
    std::vector<uint32_t> histogram(size_t(1) << (3 * kBits));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgb + y * rgbStride;
        for (int x = 0; x < width; ++x)
            ++histogram[cell(row + 3 * x)];
    }
    std::vector<Colour> colours;
    for (uint32_t c = 0; c < histogram.size(); ++c) {
        if (histogram[c])
            colours.push_back({c, histogram[c]});
    }

    // Median cut: split the box that is longest weighted by its pixels.
    std::vector<Box> boxes{measure(colours, 0, colours.size())};
    while (boxes.size() < 256) {
        size_t pick = boxes.size();
        double best = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            const double weight = double(boxes[b].extent) * double(boxes[b].pixels);
            if (boxes[b].end - boxes[b].begin > 1 && weight > best) {
                best = weight;
                pick = b;
            }
        }
        if (pick == boxes.size())
            break; // every box holds one colour
        const Box box = boxes[pick];
        const int ch = box.longest;
        std::sort(colours.begin() + ptrdiff_t(box.begin), colours.begin() + ptrdiff_t(box.end),
                  [ch](const Colour& a, const Colour& b) {
                      return channel(a.cell, ch) < channel(b.cell, ch);
                  });
        uint64_t half = 0;
        size_t split = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            half += colours[i].count;
            split = i + 1;
            if (half * 2 >= box.pixels)
                break;
        }
        boxes[pick] = measure(colours, box.begin, split);
        boxes.push_back(measure(colours, split, box.end));
    }

    // Each grid cell's entry; the entries then become the true means of the
    // pixels they were given.
    std::vector<uint8_t> entryOf(histogram.size());
    std::vector<std::array<double, 3>> centre(boxes.size());
    for (size_t b = 0; b < boxes.size(); ++b) {
        double sum[3] = {0, 0, 0};
        for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
            entryOf[colours[i].cell] = uint8_t(b);
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += (channel(colours[i].cell, ch) + 0.5) * colours[i].count;
        }
        for (int ch = 0; ch < 3; ++ch)
            centre[b][ch] =
                sum[ch] / double(std::max<uint64_t>(1, boxes[b].pixels)) * (256.0 / kLevels);
    }
    std::vector<std::array<uint64_t, 4>> sums(boxes.size(), {0, 0, 0, 0});
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgb + y * rgbStride;
        uint8_t* out = indices + y * indexStride;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + 3 * x;
            const uint8_t e = entryOf[cell(p)];
            out[x] = e;
            sums[e][0] += p[0];
            sums[e][1] += p[1];
            sums[e][2] += p[2];
            ++sums[e][3];
        }
    }
    for (size_t b = 0; b < boxes.size(); ++b) {
        uint32_t c[3];
        for (int ch = 0; ch < 3; ++ch) {
            const double v = sums[b][3] ? double(sums[b][ch]) / double(sums[b][3]) : centre[b][ch];
            c[ch] = uint32_t(std::clamp(v + 0.5, 0.0, 255.0));
        }
        palette[b] = 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2];
    }
    return int(boxes.size());
}
