// Makes the screenshot-like corpus the export benchmarks run on: full-HD
// pages of what real guides show, rendered by real Qt widgets without a
// display - a terminal with a shell session, an editor with this program's
// own sources, a document viewer with its manual, a file list, dialogs with
// Japanese labels, open menus and the balloon - in a monospace and a
// proportional font, different on every page. It writes the distinct pages
// once into FOLDER/pages and three guides beside them, Guide10, Guide100 and
// Guide500, whose picture folders are hard links to those pages (the 500
// pages repeat the distinct ones in turn).
//
//   bench_corpus FOLDER [DISTINCT]      (default: 100 distinct pages)
#include "data/archive.h"
#include "data/cdata.h"
#include "data/projectfile.h"
#include "platform/cimage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSpinBox>
#include <QSyntaxHighlighter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTitleBar = 30;

const QStringList kGuideSizes = {QStringLiteral("10"), QStringLiteral("100"),
                                 QStringLiteral("500")};

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The program's own sources, README and manual: real code and real prose.
struct Texts {
    QStringList sources; // contents of .cpp and .h files
    QStringList markdown;
    QString shell;     // a long shell session
    QStringList files; // names for the file list
};

QString lsLine(const QFileInfo& info) {
    const QString mode = info.isDir() ? QStringLiteral("drwxr-xr-x") : QStringLiteral("-rwxr-xr-x");
    return QStringLiteral("%1 1 root root %2 %3 %4")
        .arg(mode)
        .arg(info.size(), 9)
        .arg(info.lastModified().toString(QStringLiteral("MMM dd HH:mm")))
        .arg(info.fileName());
}

Texts gatherTexts() {
    Texts t;
    const QString root = QStringLiteral(PICTRA_SOURCE_DIR);
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        t.sources << readText(it.next());
    t.sources.sort();
    t.markdown << readText(root + QStringLiteral("/README.md"));
    for (const QFileInfo& f : QDir(root + QStringLiteral("/docs")).entryInfoList({"*.md"}))
        t.markdown << readText(f.filePath());

    // A shell session: listings of real folders, a source file shown with
    // line numbers, a build's output.
    QString s;
    const QString prompt = QStringLiteral("user@desktop:~/guide$ ");
    for (const QString& folder :
         {QStringLiteral("/usr/bin"), QStringLiteral("/usr/lib"), QStringLiteral("/etc")}) {
        s += prompt + QStringLiteral("ls -l ") + folder + u'\n';
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        s += QStringLiteral("total %1\n").arg(entries.size() * 4);
        for (const QFileInfo& e : entries) {
            s += lsLine(e) + u'\n';
            t.files << e.fileName();
        }
    }
    for (int n = 0; n < std::min<int>(6, int(t.sources.size())); ++n) {
        s += prompt + QStringLiteral("cat -n source%1.cpp\n").arg(n);
        const QStringList lines = t.sources[n * 7 % t.sources.size()].split(u'\n');
        for (int i = 0; i < lines.size(); ++i)
            s += QStringLiteral("%1\t%2\n").arg(i + 1, 6).arg(lines[i]);
    }
    s += prompt + QStringLiteral("cmake --build build --parallel 8\n");
    for (int i = 0; i < int(t.sources.size()); ++i)
        s += QStringLiteral("[%1/%2] Building CXX object src/CMakeFiles/pictra.dir/file%3.cpp.o\n")
                 .arg(i + 1)
                 .arg(t.sources.size())
                 .arg(i);
    t.shell = s;
    return t;
}

// Keywords, strings and comments in colours, as an editor shows code.
class CodeColours : public QSyntaxHighlighter {
public:
    explicit CodeColours(QTextDocument* document) : QSyntaxHighlighter(document) {}

protected:
    void highlightBlock(const QString& text) override {
        static const QRegularExpression keyword(QStringLiteral(
            "\\b(bool|int|const|return|if|else|for|while|class|struct|namespace|void|auto|"
            "static|include|private|public|template|double|char)\\b"));
        static const QRegularExpression string(QStringLiteral("\"[^\"]*\""));
        QTextCharFormat k, s, c;
        k.setForeground(QColor(0, 0, 192));
        k.setFontWeight(QFont::Bold);
        s.setForeground(QColor(163, 21, 21));
        c.setForeground(QColor(0, 128, 0));
        for (auto m = keyword.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            setFormat(int(hit.capturedStart()), int(hit.capturedLength()), k);
        }
        for (auto m = string.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            setFormat(int(hit.capturedStart()), int(hit.capturedLength()), s);
        }
        const int comment = int(text.indexOf(QLatin1String("//")));
        if (comment >= 0)
            setFormat(comment, int(text.size()) - comment, c);
    }
};

void settle(QWidget& w) {
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    QApplication::processEvents();
}

// A window frame with its title, the content rendered below it.
void drawWindow(QPainter& p, QWidget& content, const QRect& frame, const QString& title,
                bool active) {
    p.fillRect(frame.adjusted(4, 4, 4, 4), QColor(0, 0, 0, 60)); // shadow
    p.fillRect(frame, QColor(200, 200, 200));
    const QRect bar(frame.left(), frame.top(), frame.width(), kTitleBar);
    p.fillRect(bar, active ? QColor(60, 90, 150) : QColor(150, 150, 150));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Noto Sans CJK JP"), 10, QFont::Bold);
    p.setFont(f);
    p.drawText(bar.adjusted(10, 0, -100, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    for (int i = 0; i < 3; ++i) {
        const QRect b(bar.right() - 28 * (i + 1), bar.top() + 6, 20, 18);
        p.fillRect(b, i == 0 ? QColor(200, 70, 60) : QColor(220, 220, 220));
    }
    content.resize(frame.width() - 2, frame.height() - kTitleBar - 1);
    settle(content);
    content.render(&p, QPoint(frame.left() + 1, frame.top() + kTitleBar), QRegion(),
                   QWidget::DrawChildren | QWidget::DrawWindowBackground);
}

std::unique_ptr<QWidget> terminal(const Texts& t, int page) {
    auto w = std::make_unique<QPlainTextEdit>();
    w->setPlainText(t.shell);
    QFont mono(QStringLiteral("DejaVu Sans Mono"), 11);
    w->setFont(mono);
    QPalette pal = w->palette();
    const bool dark = page % 3 != 1;
    pal.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : QColor(255, 255, 255));
    pal.setColor(QPalette::Text, dark ? QColor(220, 220, 220) : QColor(20, 20, 20));
    w->setPalette(pal);
    w->setLineWrapMode(QPlainTextEdit::NoWrap);
    settle(*w);
    w->verticalScrollBar()->setValue(page * 47 % std::max(1, w->verticalScrollBar()->maximum()));
    return w;
}

std::unique_ptr<QWidget> editor(const Texts& t, int page) {
    auto w = std::make_unique<QPlainTextEdit>();
    w->setPlainText(t.sources.value(page % std::max<qsizetype>(1, t.sources.size())));
    w->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    new CodeColours(w->document());
    w->setLineWrapMode(QPlainTextEdit::NoWrap);
    settle(*w);
    w->verticalScrollBar()->setValue(page * 13 % std::max(1, w->verticalScrollBar()->maximum()));
    return w;
}

std::unique_ptr<QWidget> viewer(const Texts& t, int page) {
    auto w = std::make_unique<QTextBrowser>();
    w->setMarkdown(t.markdown.value(page % std::max<qsizetype>(1, t.markdown.size())));
    w->setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 11));
    settle(*w);
    w->verticalScrollBar()->setValue(page * 131 % std::max(1, w->verticalScrollBar()->maximum()));
    return w;
}

std::unique_ptr<QWidget> fileList(const Texts& t, int page) {
    auto w = std::make_unique<QTreeWidget>();
    w->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("サイズ"), QStringLiteral("種類"),
                        QStringLiteral("更新日時")});
    const int first = t.files.isEmpty() ? 0 : page * 37 % int(t.files.size());
    for (int i = 0; i < 60 && !t.files.isEmpty(); ++i) {
        const QString name = t.files[(first + i) % t.files.size()];
        auto* item = new QTreeWidgetItem(w.get());
        item->setText(0, name);
        item->setText(1, QStringLiteral("%1 KB").arg((name.size() * 977 + i * 31) % 9000));
        item->setText(2, name.contains(u'.') ? QStringLiteral("ファイル")
                                             : QStringLiteral("実行ファイル"));
        item->setText(3, QStringLiteral("2024/%1/%2 %3:%4")
                             .arg(1 + i % 12, 2, 10, QChar(u'0'))
                             .arg(1 + i % 28, 2, 10, QChar(u'0'))
                             .arg(i % 24, 2, 10, QChar(u'0'))
                             .arg(i * 7 % 60, 2, 10, QChar(u'0')));
        if (i == page % 20)
            item->setSelected(true);
    }
    w->header()->resizeSection(0, 320);
    return w;
}

std::unique_ptr<QWidget> dialog(int page) {
    auto w = std::make_unique<QWidget>();
    w->setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    auto* layout = new QVBoxLayout(w.get());
    auto* group = new QGroupBox(QStringLiteral("出力の設定"));
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("タイトル:"),
                 new QLineEdit(QStringLiteral("設定画面の使い方 %1").arg(page)));
    auto* combo = new QComboBox;
    combo->addItems(
        {QStringLiteral("HTML ページ"), QStringLiteral("AVI 動画"), QStringLiteral("PDF")});
    combo->setCurrentIndex(page % 3);
    form->addRow(QStringLiteral("形式:"), combo);
    auto* width = new QSpinBox;
    width->setRange(1, 10000);
    width->setValue(1920 - page % 7 * 160);
    form->addRow(QStringLiteral("幅:"), width);
    auto* height = new QSpinBox;
    height->setRange(1, 10000);
    height->setValue(1080 - page % 5 * 90);
    form->addRow(QStringLiteral("高さ:"), height);
    auto* keep = new QCheckBox(QStringLiteral("縦横比を保つ"));
    keep->setChecked(page % 2 == 0);
    form->addRow(QString(), keep);
    layout->addWidget(group);
    auto* bar = new QProgressBar;
    bar->setValue(page * 9 % 100);
    layout->addWidget(bar);
    layout->addWidget(
        new QLabel(QStringLiteral("書き出しています… %1 / %2 ページ").arg(page % 50).arg(50)));
    layout->addStretch();
    layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    return w;
}

// An open menu drawn where it would drop down.
void drawMenu(QPainter& p, QPoint at, int page) {
    QMenu menu;
    menu.setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    const QStringList items = {QStringLiteral("新規作成(&N)\tCtrl+N"),
                               QStringLiteral("開く(&O)...\tCtrl+O"),
                               QStringLiteral("上書き保存(&S)\tCtrl+S"),
                               QStringLiteral("名前を付けて保存(&A)..."),
                               QString(),
                               QStringLiteral("書き出し(&E)..."),
                               QStringLiteral("印刷(&P)...\tCtrl+P"),
                               QString(),
                               QStringLiteral("最近使ったファイル"),
                               QStringLiteral("終了(&X)")};
    for (const QString& item : items) {
        if (item.isEmpty())
            menu.addSeparator();
        else
            menu.addAction(item);
    }
    menu.setActiveAction(menu.actions().value(page % 4));
    menu.adjustSize();
    settle(menu);
    menu.render(&p, at, QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    menu.hide();
}

// The speech balloon a guide's picture shows, with its text.
void drawBalloon(QPainter& p, const QRect& box, const QString& text) {
    QPainterPath path;
    path.addRoundedRect(box, 18, 18);
    QPolygonF tail;
    tail << QPointF(box.left() + 40, box.bottom() - 2)
         << QPointF(box.left() + 10, box.bottom() + 50)
         << QPointF(box.left() + 80, box.bottom() - 2);
    path.addPolygon(tail);
    path.setFillRule(Qt::WindingFill);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 80, 0), 2));
    p.setBrush(QColor(255, 250, 230));
    p.drawPath(path.simplified());
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 12));
    p.drawText(box.adjusted(14, 10, -14, -10), Qt::TextWordWrap, text);
    p.setRenderHint(QPainter::Antialiasing, false);
}

QImage renderPage(const Texts& t, int page) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QRandomGenerator rng(quint32(page) * 2654435761u + 1);
    // The desktop and its top panel.
    p.fillRect(image.rect(), QColor(58, 110, 165));
    p.fillRect(QRect(0, 0, kWidth, 28), QColor(40, 40, 40));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    p.drawText(QRect(10, 0, 600, 28), Qt::AlignVCenter,
               QStringLiteral("アプリケーション   場所   システム"));
    p.drawText(QRect(kWidth - 260, 0, 250, 28), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("%1月%2日 %3:%4")
                   .arg(1 + page % 12)
                   .arg(1 + page % 28)
                   .arg(9 + page % 9)
                   .arg(page * 7 % 60, 2, 10, QChar(u'0')));

    const int kinds = 5;
    const int windows = 1 + page % 3;
    for (int i = 0; i < windows; ++i) {
        const int kind = (page + i * 2) % kinds;
        // The window the guide is about fills most of the screen, often all
        // of it; the others (dialogs, other programs) lie over it.
        QRect frame;
        if (i == 0 && page % 3 != 2) {
            frame = QRect(0, 28, kWidth, kHeight - 28);
        } else {
            const int w = (i == 0 ? 1300 : 700) + int(rng.bounded(i == 0 ? 600 : 700));
            const int h = (i == 0 ? 800 : 420) + int(rng.bounded(i == 0 ? 250 : 500));
            frame =
                QRect(int(rng.bounded(kWidth - w)), 28 + int(rng.bounded(kHeight - 28 - h)), w, h);
        }
        std::unique_ptr<QWidget> content;
        QString title;
        switch (kind) {
        case 0:
            content = terminal(t, page + i);
            title = QStringLiteral("端末 - user@desktop: ~/guide");
            break;
        case 1:
            content = editor(t, page + i);
            title = QStringLiteral("source%1.cpp - エディタ").arg(page);
            break;
        case 2:
            content = viewer(t, page + i);
            title = QStringLiteral("マニュアル - ビューア");
            break;
        case 3:
            content = fileList(t, page + i);
            title = QStringLiteral("ファイル - /usr/bin");
            break;
        default:
            content = dialog(page + i);
            title = QStringLiteral("書き出しの設定");
            break;
        }
        drawWindow(p, *content, frame, title, i + 1 == windows);
        if (i + 1 == windows && page % 4 == 1)
            drawMenu(p, frame.topLeft() + QPoint(8, kTitleBar + 2), page);
    }
    if (page % 2 == 0)
        drawBalloon(
            p, QRect(200 + page * 37 % 1200, 300 + page * 23 % 500, 360, 110),
            QStringLiteral("ここをクリックして、手順 %1 の設定を確かめます。").arg(page + 1));
    p.end();
    return image;
}

bool writeGuide(const QString& folder, int pages, int distinct) {
    const QString name = QStringLiteral("Guide%1").arg(pages);
    const QString pictures = folder + u'/' + name;
    QDir(pictures).removeRecursively();
    if (!QDir().mkpath(pictures))
        return false;
    CData data;
    data.title = QStringLiteral("画面の使い方 (%1 ページ)").arg(pages);
    data.targetRect = CRect::fromQRect(QRect(0, 0, kWidth, kHeight));
    data.outputWidth = kWidth;
    data.outputHeight = kHeight;
    for (int i = 0; i < pages; ++i) {
        const QString source = folder + QStringLiteral("/pages/Capture%1.bmp").arg(i % distinct);
        const QString link = pictures + QStringLiteral("/Capture%1.bmp").arg(i);
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()) != 0)
            return false;
        data.pages.emplace_back(CImage(), i,
                                QStringLiteral("手順 %1: 画面のこの部分を確かめます。").arg(i + 1));
    }
    data.nextCaptureNumber = pages;
    CArchive ar;
    SerializeProject(ar, data);
    QFile file(folder + u'/' + name + QStringLiteral(".pictra"));
    return ar.Ok() && file.open(QIODevice::WriteOnly) &&
           file.write(ar.Buffer()) == ar.Buffer().size();
}
} // namespace

int main(int argc, char** argv) {
    // The offscreen platform's notes about window requests it ignores.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && !text.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_corpus FOLDER [DISTINCT]\n");
        return 2;
    }
    const QString folder = QFileInfo(args[1]).absoluteFilePath();
    const int distinct = std::max(1, args.value(2, QStringLiteral("100")).toInt());
    const QString pages = folder + QStringLiteral("/pages");
    if (!QDir().mkpath(pages))
        return 1;
    const Texts texts = gatherTexts();
    for (int i = 0; i < distinct; ++i) {
        const QString file = pages + QStringLiteral("/Capture%1.bmp").arg(i);
        if (QFileInfo::exists(file))
            continue;
        CImage image;
        image.Attach(renderPage(texts, i));
        FileCause cause;
        if (!image.Save(file, &cause)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        if (i % 10 == 9)
            std::printf("%d of %d pages\n", i + 1, distinct);
    }
    for (const QString& size : kGuideSizes) {
        if (!writeGuide(folder, size.toInt(), distinct)) {
            std::fprintf(stderr, "cannot write Guide%s\n", qPrintable(size));
            return 1;
        }
    }
    std::printf("%d distinct pages of %dx%d in %s; guides of %s pages\n", distinct, kWidth, kHeight,
                qPrintable(pages), qPrintable(kGuideSizes.join(QStringLiteral(", "))));
    return 0;
}
