#include "platform/bmprows.h"

#include "platform/regularfile.h"

#include <algorithm>

BmpFileRows::BmpFileRows(RegularFile& file, const BmpLayout& layout, int rows, int height)
    : m_file(file), m_layout(layout), m_rows(std::clamp(rows, 0, std::min(layout.height, height))),
      m_height(std::max(height, 0)) {
    if (m_rows < m_height)
        m_black.assign(size_t(layout.width) * 3, 0);
}

int BmpFileRows::Next(const uchar** rows, int most) {
    if (m_failed || most <= 0 || m_next >= m_height)
        return 0;
    if (m_next >= m_rows) { // below the page: black
        const int n = std::min(most, m_height - m_next);
        std::fill(rows, rows + n, m_black.data());
        m_next += n;
        return n;
    }
    const int n = std::min(most, m_rows - m_next);
    const size_t pitch = size_t(m_layout.pitch);
    if (m_strip.size() < pitch * size_t(n))
        m_strip.resize(pitch * size_t(n));
    // The strip's rows lie together in the file either way: from row m_next
    // down in a top-down file, from the strip's last row up in a bottom-up one.
    const qint64 first = m_layout.topDown ? m_next : m_layout.height - m_next - n;
    const qint64 bytes = qint64(pitch) * n;
    if (m_file.ReadAt(m_layout.offset + first * qint64(pitch), m_strip.data(), bytes) != bytes) {
        m_failed = true;
        return 0;
    }
    for (int i = 0; i < n; ++i)
        rows[i] = m_strip.data() + pitch * size_t(m_layout.topDown ? i : n - 1 - i);
    m_next += n;
    return n;
}
