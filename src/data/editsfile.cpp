#include "data/editsfile.h"

#include "data/picturestore.h"
#include "data/projectfile.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <map>
#include <sys/stat.h>

QString EditsFile(const QString& folder) {
    return folder + QStringLiteral("/Edits.json");
}

QString OriginalFile(const QString& folder, int32_t captureNumber) {
    return folder + QStringLiteral("/Original%1.png").arg(captureNumber);
}

bool IsOriginalFileName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("^Original-?[0-9]+\\.png$"));
    return pattern.match(fileName).hasMatch();
}

namespace {
// The regular files (links followed) of folder named as originals are,
// in one pass over the folder: a guide's folder holds a file per page, and
// only the few whose names begin as an original's are looked at further.
int countOriginalFiles(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    static constexpr char kPrefix[] = "Original";
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, kPrefix, sizeof kPrefix - 1) != 0)
            continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            regular = ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular && IsOriginalFileName(QFile::decodeName(entry->d_name)))
            ++count;
    }
    ::closedir(dir);
    return count;
}

// The largest edits file read: far beyond any guide's marks.
constexpr qint64 kMaxEditsBytes = 64 << 20;
// Coordinates beyond this are no picture's.
constexpr int kMaxCoordinate = 1 << 20;

struct KindName {
    PageItemKind kind = PageItemKind::Redaction;
    const char* name;
};
constexpr std::array<KindName, 9> kKindNames{{
    {PageItemKind::Redaction, "redaction"},
    {PageItemKind::Pixelate, "pixelate"},
    {PageItemKind::Highlight, "highlight"},
    {PageItemKind::Frame, "frame"},
    {PageItemKind::Arrow, "arrow"},
    {PageItemKind::Line, "line"},
    {PageItemKind::Marker, "marker"},
    {PageItemKind::Text, "text"},
    {PageItemKind::Balloon, "balloon"},
}};

QString kindName(PageItemKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

bool kindFromName(const QString& name, PageItemKind& kind) {
    for (const KindName& k : kKindNames)
        if (name == QLatin1String(k.name)) {
            kind = k.kind;
            return true;
        }
    return false;
}

QJsonArray point(QPoint p) {
    return {p.x(), p.y()};
}

QString colorName(const QColor& color) {
    return color.isValid() ? color.name(QColor::HexArgb) : QString();
}

QJsonObject itemJson(const PageItem& item, int number) {
    QJsonObject o;
    o[QStringLiteral("kind")] = kindName(item.kind);
    o[QStringLiteral("start")] = point(item.start);
    o[QStringLiteral("end")] = point(item.end);
    if (item.color.isValid())
        o[QStringLiteral("color")] = colorName(item.color);
    o[QStringLiteral("width")] = item.width;
    if (item.kind == PageItemKind::Marker)
        o[QStringLiteral("number")] = number; // for other readers; derived when read
    if (item.kind == PageItemKind::Text || item.kind == PageItemKind::Balloon) {
        o[QStringLiteral("text")] = item.text;
        o[QStringLiteral("font")] = item.fontFamily;
        o[QStringLiteral("pointSize")] = item.pointSize;
        o[QStringLiteral("weight")] = item.fontWeight;
    }
    if (item.kind == PageItemKind::Balloon) {
        o[QStringLiteral("tail")] = item.tail;
        o[QStringLiteral("fill")] = colorName(item.fillColor);
        o[QStringLiteral("line")] = colorName(item.lineColor);
    }
    return o;
}

// Readers of what another program may have written: every value checked.
bool readInt(const QJsonValue& v, int low, int high, int& out) {
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!(d >= low && d <= high) || d != double(qint64(d)))
        return false;
    out = int(d);
    return true;
}

bool readPoint(const QJsonValue& v, QPoint& out) {
    const QJsonArray a = v.toArray();
    int x = 0, y = 0;
    if (!v.isArray() || a.size() != 2 || !readInt(a[0], -kMaxCoordinate, kMaxCoordinate, x) ||
        !readInt(a[1], -kMaxCoordinate, kMaxCoordinate, y))
        return false;
    out = QPoint(x, y);
    return true;
}

bool readColor(const QJsonObject& o, const char* key, QColor& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true; // the item's default
    if (!v.isString())
        return false;
    out = QColor::fromString(v.toString());
    return out.isValid();
}

bool readItem(const QJsonValue& v, PageItem& item) {
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    PageItemKind kind = PageItemKind::Redaction;
    QPoint start, end;
    if (!kindFromName(o.value(QStringLiteral("kind")).toString(), kind) ||
        !readPoint(o.value(QStringLiteral("start")), start) ||
        !readPoint(o.value(QStringLiteral("end")), end))
        return false;
    item = MakePageItem(kind, start, end);
    if (!readColor(o, "color", item.color) || !readColor(o, "fill", item.fillColor) ||
        !readColor(o, "line", item.lineColor))
        return false;
    if (o.contains(QStringLiteral("width")) &&
        !readInt(o.value(QStringLiteral("width")), 1, 1000, item.width))
        return false;
    if (kind == PageItemKind::Text || kind == PageItemKind::Balloon) {
        item.text = o.value(QStringLiteral("text")).toString();
        item.fontFamily = o.value(QStringLiteral("font")).toString();
        if (o.contains(QStringLiteral("pointSize")) &&
            !readInt(o.value(QStringLiteral("pointSize")), 1, 1000, item.pointSize))
            return false;
        if (o.contains(QStringLiteral("weight")) &&
            !readInt(o.value(QStringLiteral("weight")), 1, 1000, item.fontWeight))
            return false;
    }
    if (kind == PageItemKind::Balloon && o.contains(QStringLiteral("tail")) &&
        !readInt(o.value(QStringLiteral("tail")), 0, 4, item.tail))
        return false;
    return true;
}

// The page of each capture number whose picture a save keeps.
std::map<int32_t, size_t> savedPages(const CData& data) {
    std::map<int32_t, size_t> pages;
    for (size_t i = 0; i < data.pages.size(); ++i)
        if (!data.pages[i].image.IsNull())
            pages[data.pages[i].captureNumber] = i;
    return pages;
}
} // namespace

QByteArray EditsJson(const CData& data) {
    QJsonArray pages;
    for (const auto& [number, index] : savedPages(data)) {
        const CDataList& page = data.pages[index];
        if (!page.edits || page.edits->original.IsNull())
            continue;
        const PageEdits& edits = *page.edits;
        QJsonObject o;
        o[QStringLiteral("capture")] = number;
        o[QStringLiteral("original")] = QStringLiteral("Original%1.png").arg(number);
        o[QStringLiteral("width")] = page.image.GetWidth();
        o[QStringLiteral("height")] = page.image.GetHeight();
        if (!edits.crop.isEmpty())
            o[QStringLiteral("crop")] =
                QJsonArray{edits.crop.x(), edits.crop.y(), edits.crop.width(), edits.crop.height()};
        o[QStringLiteral("markerStart")] = edits.markerStart;
        QJsonArray items;
        for (size_t i = 0; i < edits.items.size(); ++i)
            items.append(itemJson(edits.items[i], edits.MarkerNumber(i)));
        o[QStringLiteral("items")] = items;
        pages.append(o);
    }
    QJsonObject root;
    root[QStringLiteral("format")] = QStringLiteral("Nemor Pictra page edits");
    root[QStringLiteral("version")] = kEditsVersion;
    root[QStringLiteral("pages")] = pages;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

EditsRead ParseEdits(const QByteArray& json, const QString& folder, CData& data,
                     PictureStore& store) {
    EditsRead read;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    int version = 0;
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        !readInt(doc.object().value(QStringLiteral("version")), 1, std::numeric_limits<int>::max(),
                 version) ||
        !doc.object().value(QStringLiteral("pages")).isArray()) {
        read.damaged = true;
        return read;
    }
    const QJsonArray entries = doc.object().value(QStringLiteral("pages")).toArray();
    if (version > kEditsVersion) {
        // Written by a later version, in a form this one does not know.
        read.damaged = true;
        read.lost = int(entries.size());
        return read;
    }
    const std::map<int32_t, size_t> pages = savedPages(data);
    for (const QJsonValue& value : entries) {
        const QJsonObject o = value.toObject();
        int number = 0, width = 0, height = 0, markerStart = 1;
        const bool header =
            value.isObject() &&
            readInt(o.value(QStringLiteral("capture")), std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max(), number) &&
            readInt(o.value(QStringLiteral("width")), 1, kMaxCoordinate, width) &&
            readInt(o.value(QStringLiteral("height")), 1, kMaxCoordinate, height) &&
            (!o.contains(QStringLiteral("markerStart")) ||
             readInt(o.value(QStringLiteral("markerStart")), -1000000, 1000000, markerStart));
        const auto page = header ? pages.find(number) : pages.end();
        if (page == pages.end()) {
            ++read.lost; // damaged, or its page is gone
            continue;
        }
        auto edits = std::make_shared<PageEdits>();
        edits->markerStart = markerStart;
        bool ok = o.value(QStringLiteral("items")).isArray();
        for (const QJsonValue& itemValue : o.value(QStringLiteral("items")).toArray()) {
            PageItem item;
            if (!(ok = readItem(itemValue, item)))
                break;
            edits->items.push_back(std::move(item));
        }
        if (ok && o.contains(QStringLiteral("crop"))) {
            const QJsonArray c = o.value(QStringLiteral("crop")).toArray();
            int x = 0, y = 0, w = 0, h = 0;
            ok = c.size() == 4 && readInt(c[0], 0, kMaxCoordinate, x) &&
                 readInt(c[1], 0, kMaxCoordinate, y) && readInt(c[2], 1, kMaxCoordinate, w) &&
                 readInt(c[3], 1, kMaxCoordinate, h);
            edits->crop = QRect(x, y, w, h);
        }
        CDataList& target = data.pages[page->second];
        // The original is always the file of the capture number: a name in
        // the file never leads elsewhere.
        if (ok)
            edits->original = store.Open(OriginalFile(folder, number));
        const QRect whole(QPoint(0, 0), edits->original.Size());
        // The result must be what the page's picture is: a picture changed by
        // another program, or edits of another picture, are not taken.
        ok = ok && !edits->original.IsNull() &&
             (edits->crop.isEmpty() || whole.contains(edits->crop)) &&
             edits->Shown().size() == QSize(width, height) &&
             target.image.Size() == QSize(width, height);
        if (!ok) {
            ++read.lost;
            continue;
        }
        // Every page of that capture number shows this picture.
        const PageEditsPtr shared = std::move(edits);
        for (CDataList& same : data.pages)
            if (same.captureNumber == number && same.image.SameAs(target.image))
                same.edits = shared;
        ++read.kept;
    }
    return read;
}

EditsRead LoadEdits(const QString& projectPath, CData& data, PictureStore& store) {
    const QString folder = ProjectFolder(projectPath);
    if (folder.isEmpty())
        return {};
    const QString file = EditsFile(folder);
    QByteArray json;
    RegularFile probe;
    if (!probe.Open(file)) {
        if (QFileInfo::exists(file))
            return {0, 0, true}; // there, but not readable
        // Missing: edits are lost only where originals say there were some.
        EditsRead read;
        read.lost = countOriginalFiles(folder);
        read.damaged = read.lost > 0;
        return read;
    }
    if (probe.Size() > kMaxEditsBytes)
        return {0, 0, true};
    probe.Close();
    FileCause cause = FileCause::none;
    if (!ReadRegularFile(file, json, &cause))
        return {0, 0, true};
    return ParseEdits(json, folder, data, store);
}

QString EditsLostMessage(const EditsRead& read) {
    if (read.Complete())
        return {};
    return QCoreApplication::translate(
        "PageEdits", "編集の情報が見つからないか壊れています。ページはその結果の絵のまま"
                     "開きましたが、それらの編集はもう変更できません。");
}
