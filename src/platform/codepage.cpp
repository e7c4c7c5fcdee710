#include "platform/codepage.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace {
bool isHighSurrogate(const char* utf16le) {
    const auto hi = uint8_t(utf16le[1]);
    return hi >= 0xD8 && hi <= 0xDB;
}

// One converter per direction and thread would be faster, but conversions are
// short and rare; a lock keeps the shared descriptors safe.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; with lossy, an unconvertible character becomes
    // replacement (skipping unitSize input bytes); without it, fails.
    std::optional<QByteArray> run(const char* in, size_t inSize, bool lossy,
                                  const QByteArray& replacement, size_t unitSize) {
        std::lock_guard lock(m_mutex);
        if (m_cd == iconv_t(-1))
            return std::nullopt;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray out;
        out.resize(qsizetype(inSize * 2 + 16));
        char* src = const_cast<char*>(in);
        size_t srcLeft = inSize;
        size_t used = 0;
        while (true) {
            char* dst = out.data() + used;
            size_t dstLeft = size_t(out.size()) - used;
            const size_t r = iconv(m_cd, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
            used = size_t(dst - out.data());
            if (r != size_t(-1) && srcLeft == 0)
                break;
            if (r == size_t(-1) && errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            if (r == size_t(-1) && (errno == EILSEQ || errno == EINVAL) && lossy) {
                size_t skip = std::min(unitSize, srcLeft);
                // A character outside the basic plane is one character, not two.
                if (unitSize == 2 && srcLeft >= 4 && isHighSurrogate(src))
                    skip = 4;
                src += skip;
                srcLeft -= skip;
                if (size_t(out.size()) - used < size_t(replacement.size()))
                    out.resize(out.size() * 2 + replacement.size());
                std::copy(replacement.begin(), replacement.end(), out.data() + used);
                used += size_t(replacement.size());
                continue;
            }
            if (r == size_t(-1))
                return std::nullopt;
        }
        out.resize(qsizetype(used));
        return out;
    }

private:
    iconv_t m_cd;
    std::mutex m_mutex;
};

Converter& toCp932() {
    static Converter c("CP932", "UTF-16LE");
    return c;
}
Converter& fromCp932() {
    static Converter c("UTF-16LE", "CP932");
    return c;
}

QString fromUtf16Bytes(const QByteArray& bytes) {
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

std::optional<QByteArray> encode(const QString& text, bool lossy) {
    // QString is UTF-16 in host order; this program runs on little-endian hosts.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    return toCp932().run(reinterpret_cast<const char*>(text.utf16()), size_t(text.size()) * 2,
                         lossy, QByteArray("?"), 2);
}
} // namespace

std::optional<QByteArray> ToCp932(const QString& text) {
    if (text.isEmpty())
        return QByteArray();
    auto bytes = encode(text, false);
    // iconv folds some characters into others (U+00A5 into "\"): such text
    // does not survive the trip, so it does not count as held.
    if (!bytes || FromCp932(*bytes) != text)
        return std::nullopt;
    return bytes;
}

QByteArray ToCp932Lossy(const QString& text) {
    if (text.isEmpty())
        return QByteArray();
    return encode(text, true).value_or(QByteArray());
}

QString FromCp932(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return QString();
    const QByteArray replacement("\xFD\xFF", 2); // U+FFFD in UTF-16LE
    const auto utf16 =
        fromCp932().run(bytes.constData(), size_t(bytes.size()), true, replacement, 1);
    return utf16 ? fromUtf16Bytes(*utf16) : QString();
}

qsizetype Cp932Length(const QString& text) {
    return ToCp932Lossy(text).size();
}
