// The main window as start-up builds it: menus, toolbar, status bar, panes,
// balloon, the appearance commands, closing, and the application's commands.
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "app/manual.h"
#include "capture/balloontext.h"
#include "data/cdata.h"
#include "data/projectfile.h"
#include "platform/commondialogs.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/shellregistration.h"
#include "views/cnameview.h"
#include "views/cpictraview.h"
#include "views/ctutorialdlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <memory>

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Message boxes answered by the test; each records what it was asked.
struct Answers {
    QStringList texts;
    QList<QMessageBox::StandardButton> replies;
    bool balloonVisibleDuring = true;
};
Answers* g_answers = nullptr;
QStringList g_chosenPaths; // what the file dialogs answer, in order; none cancels

QString ChoosePath(const FileDialogRequest&) {
    return g_chosenPaths.isEmpty() ? QString() : g_chosenPaths.takeFirst();
}

QMessageBox::StandardButton Answer(const QString& text, QMessageBox::StandardButtons,
                                   const QString&) {
    g_answers->texts << text;
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_pBalloon)
        g_answers->balloonVisibleDuring = frame->m_pBalloon->isVisible();
    return g_answers->replies.isEmpty() ? QMessageBox::Ok : g_answers->replies.takeFirst();
}

CImage Picture(QColor color) {
    CImage image;
    image.Create(40, 30);
    image.image().fill(color);
    return image;
}

// Opens of a help file are caught here instead of starting a viewer.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};
} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
    std::unique_ptr<CPictraApp> app;
    Answers answers;
    QTemporaryDir dir;

    CMainFrame* frame() const { return app->GetMainWnd(); }
    CTutorialDlg* balloon() const { return frame()->m_pBalloon; }

    QString writeProject(const QString& name, int pages) {
        CData data;
        for (int i = 0; i < pages; ++i)
            data.pages.emplace_back(Picture(QColor::fromHsv(i * 100, 255, 255)), i,
                                    QStringLiteral("page %1").arg(i + 1));
        data.nextCaptureNumber = pages;
        const QString path = dir.filePath(name);
        if (!WriteProject(path, data).Ok())
            qFatal("cannot write the test project");
        return path;
    }

private slots:
    void init() {
        theData = CData();
        answers = Answers();
        g_answers = &answers;
        SetMessageBoxHook(Answer);
        g_chosenPaths.clear();
        SetFileDialogHook(ChoosePath);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, U("Nemor Pictra Application"),
                  U("Pictra"))
            .remove(QString());
        app = std::make_unique<CPictraApp>();
        QVERIFY(app->InitInstance({}));
    }
    void cleanup() {
        SetColorDialogHook({});
        SetFontDialogHook({});
        app.reset();
        SetMessageBoxHook(nullptr);
        SetFileDialogHook(nullptr);
    }

    void startsEmptyAtTheTopLeft() {
        QCOMPARE(frame()->windowTitle(), U("無題 - Nemor Pictra 0.9"));
        QCOMPARE(frame()->pos(), QPoint(0, 0));
        QCOMPARE(frame()->size(), QSize(300, 700));
        QCOMPARE(theData.PageCount(), 0);
        QVERIFY(frame()->isVisible());
        QVERIFY(frame()->acceptDrops());
        // The list above the picture, 200 pixels high.
        auto* splitter = qobject_cast<QSplitter*>(frame()->centralWidget());
        QVERIFY(splitter);
        QCOMPARE(splitter->orientation(), Qt::Vertical);
        QCOMPARE(splitter->widget(0), frame()->m_pListView);
        QCOMPARE(splitter->widget(1), frame()->m_pImageView);
        QCOMPARE(splitter->sizes().value(0), 200);
        QVERIFY(!frame()->m_pTargetWnd);
        QCOMPARE(frame()->m_hTargetWnd, WId(0));
    }

    void balloonShowsTheStartupLines() {
        QVERIFY(balloon()->isVisible());
        QCOMPARE(balloon()->m_lines.size(), 7);
        QCOMPARE(balloon()->m_lines.first(),
                 U("マニュアルを作りたいプログラムを起動してください。"));
        QCOMPARE(balloon()->m_lines.last(),
                 U("「キャプチャ」ボタンでウィンドウとフキダシをキャプチャします。"));
        QVERIFY(balloon()->m_strEdit.isEmpty());
    }

    void menusHaveEveryItem_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items"); // "-" for a separator
        QTest::newRow("file") << 0 << U("ファイル(&F)")
                              << QStringList{U("新規作成(&N)\tCtrl+N"),
                                             U("開く(&O)...\tCtrl+O"),
                                             U("上書き保存(&S)\tCtrl+S"),
                                             U("名前を付けて保存(&A)..."),
                                             U("-"),
                                             U("書き出し(&E)"),
                                             U("-"),
                                             U("最近使ったファイル"),
                                             U("-"),
                                             U("アプリケーションの終了(&X)")};
        // The Edit menu comes after the File menu.
        QTest::newRow("edit") << 1 << U("編集(&E)")
                              << QStringList{U("元に戻す(&U)"),
                                             U("やり直し(&R)"),
                                             U("-"),
                                             U("画像をページとして読み込む(&I)..."),
                                             U("ページの複製(&D)"),
                                             U("再キャプチャ(&C)"),
                                             U("-"),
                                             U("画像の編集(&M)"),
                                             U("ツール(&T)"),
                                             U("選択した印の削除"),
                                             U("番号の開始値(&S)..."),
                                             U("印の色(&K)..."),
                                             U("線の太さ(&W)...")};
        QTest::newRow("settings")
            << 2 << U("設定(&S)")
            << QStringList{U("キャプチャ(&C)"),           U("最前面ウィンドウ(&A)"),     U("-"),
                           U("リストの画像を上げる(&U)"), U("リストの画像を下げる(&D)"), U("-"),
                           U("操作の記録(&R)"),           U("キャプチャの設定(&O)...")};
        QTest::newRow("view") << 3 << U("表示(&V)")
                              << QStringList{U("フォント(&F)"),
                                             U("フキダシの色(&K)"),
                                             U("ラインの色(&L)"),
                                             U("-"),
                                             U("ツール バー(&T)"),
                                             U("ステータス バー(&S)"),
                                             U("-"),
                                             U("言語(&G)")};
        QTest::newRow("help") << 4 << U("ヘルプ(&H)")
                              << QStringList{U("目次(&H)"), U("-"), U("レジストリの削除(&U)"),
                                             U("-"), U("バージョン情報 Nemor Pictra(&A)...")};
    }
    void menusHaveEveryItem() {
        QFETCH(int, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        const QList<QAction*> menus = frame()->menuBar()->actions();
        QCOMPARE(menus.size(), 5);
        QCOMPARE(menus[menu]->text(), title);
        QStringList shown;
        for (QAction* a : menus[menu]->menu()->actions())
            if (a->isVisible())
                shown << (a->isSeparator() ? U("-") : a->text());
        QCOMPARE(shown, items);
    }

    void shortcutsAndPrompts_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("tip");
        QTest::newRow("new") << 57600 << "Ctrl+N" << U("新規にファイルを作成") << U("新規ファイル");
        QTest::newRow("open") << 57601 << "Ctrl+O" << U("既存のファイルを開く") << U("開く");
        QTest::newRow("save") << 57603 << "Ctrl+S" << QString() << QString();
        QTest::newRow("next pane") << 57680 << "F6" << QString() << QString();
        QTest::newRow("prev pane") << 57681 << "Shift+F6" << QString() << QString();
        QTest::newRow("font") << 32800 << "" << U("フォントの種類やサイズや色を変更")
                              << U("フォント変更");
        QTest::newRow("balloon colour")
            << 32797 << "" << U("フキダシの色を変更") << U("フキダシカラー");
        QTest::newRow("line colour") << 32798 << "" << U("ラインの色を変更") << U("ラインカラー");
        QTest::newRow("about") << 57664 << ""
                               << U("プログラム情報、バージョン、著作権を表示します。")
                               << U("バージョン情報");
        QTest::newRow("help") << 32782 << "" << U("ヘルプファイルを開く") << U("ヘルプファイル");
        QTest::newRow("registry") << 32780 << "" << U("レジストリの削除") << U("レジストリ削除");
    }
    void shortcutsAndPrompts() {
        QFETCH(int, id);
        QFETCH(QString, keys);
        QFETCH(QString, prompt);
        QFETCH(QString, tip);
        QAction* action = frame()->Action(id);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(keys));
        if (!prompt.isEmpty()) {
            QCOMPARE(action->statusTip(), prompt);
            QCOMPARE(action->toolTip(), tip);
        }
    }

    void toolbarHasFiveLabelledButtons() {
        QToolBar* bar = frame()->ToolBar();
        QVERIFY(!bar->isMovable());
        QVERIFY(!bar->isFloatable());
        struct Item {
            int id;
            const char *label, *prompt, *tip;
        };
        const Item items[] = {
            {32784, "書出し", "HTML・JPGファイルに書き出し", "HTML書き出し"},
            {0, "", "", ""},
            {32788, "上げる", "リストの画像を上げる", "画像上げる"},
            {32787, "下げる", "リストの画像を下げる", "画像下げる"},
            {0, "", "", ""},
            {32771, "ｷｬﾌﾟﾁｬ", "画面をキャプチャする", "画面キャプチャ"},
            {32777, "ｳｨﾝﾄﾞｳ", "アクティブな最前面のウィンドウを取得", "最前面ウィンドウ取得"},
        };
        const QList<QAction*> actions = bar->actions();
        QCOMPARE(actions.size(), int(std::size(items)));
        QSize firstSize;
        for (int i = 0; i < int(std::size(items)); ++i) {
            if (!items[i].id) {
                QVERIFY(actions[i]->isSeparator());
                continue;
            }
            // The toolbar button is the menu item's own action.
            QCOMPARE(actions[i], frame()->Action(items[i].id));
            QCOMPARE(actions[i]->iconText(), U(items[i].label));
            QCOMPARE(actions[i]->statusTip(), U(items[i].prompt));
            QCOMPARE(actions[i]->toolTip(), U(items[i].tip));
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(actions[i]));
            QVERIFY(button);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY(!actions[i]->icon().isNull());
            if (firstSize.isEmpty())
                firstSize = button->size();
            QCOMPARE(button->size(), firstSize);
        }
        // Step recording's toggle stands on a row of its own below.
        auto* recording = frame()->findChild<QToolBar*>(QStringLiteral("recording"));
        QVERIFY(recording);
        QCOMPARE(recording->actions(), QList<QAction*>{frame()->Action(32830)});
        QCOMPARE(frame()->Action(32830)->iconText(), U("記録"));
        QCOMPARE(frame()->Action(32830)->toolTip(), U("操作の記録"));
        QVERIFY(frame()->Action(32830)->isCheckable());
        QVERIFY(recording->geometry().top() >= bar->geometry().bottom());
        // The view menu hides and shows the bars.
        frame()->Action(59392)->trigger();
        QVERIFY(!bar->isVisible());
        frame()->Action(59392)->trigger();
        QVERIFY(bar->isVisible());
        frame()->Action(59393)->trigger();
        QVERIFY(!frame()->statusBar()->isVisible());
        QVERIFY(!frame()->Action(59393)->isChecked());
    }

    void statusBarShowsPromptsAndReady() {
        QStatusBar* bar = frame()->statusBar();
        QCOMPARE(bar->currentMessage(), U("レディ"));
        QStatusTipEvent hover(frame()->Action(32797)->statusTip());
        QApplication::sendEvent(frame(), &hover);
        QCOMPARE(bar->currentMessage(), U("フキダシの色を変更"));
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(frame(), &leave);
        QCOMPARE(bar->currentMessage(), U("レディ"));
        QStringList indicators;
        for (int id : {59137, 59138, 59139})
            QVERIFY(bar->findChild<QWidget*>(QString::number(id)));
    }

    void moveCommandsFollowTheSelection_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("empty guide") << 0 << -1 << false << false;
        QTest::newRow("no selection") << 3 << -1 << false << false;
        QTest::newRow("first") << 3 << 0 << false << true;
        QTest::newRow("middle") << 3 << 1 << true << true;
        QTest::newRow("last") << 3 << 2 << true << false;
        QTest::newRow("stale index") << 3 << 3 << false << false;
    }
    void moveCommandsFollowTheSelection() {
        QFETCH(int, pages);
        QFETCH(int, selected);
        QFETCH(bool, up);
        QFETCH(bool, down);
        for (int i = 0; i < pages; ++i)
            theData.pages.emplace_back(Picture(Qt::red), i, QStringLiteral("p%1").arg(i));
        theData.selectedIndex = selected;
        frame()->GetDocument()->UpdateAllViews();
        QAction* upAction = frame()->Action(32788);
        QAction* downAction = frame()->Action(32787);
        QCOMPARE(upAction->isEnabled(), up);
        QCOMPARE(downAction->isEnabled(), down);
        QCOMPARE(frame()->ToolBar()->widgetForAction(upAction)->isEnabled(), up);
        QCOMPARE(frame()->ToolBar()->widgetForAction(downAction)->isEnabled(), down);
        // The rules run again before a menu opens.
        theData.selectedIndex = -1;
        QMenu* settings = frame()->menuBar()->actions()[2]->menu();
        QMetaObject::invokeMethod(settings, "aboutToShow");
        QVERIFY(!upAction->isEnabled());
        QVERIFY(!downAction->isEnabled());
    }

    // PNG, JPEG and BMP files become pages after the last, from the Edit
    // menu's file dialog and dropped on the list; a file that is no picture
    // is named, the others come all the same; undo takes them away.
    void picturesAreImportedAsPages() {
        theData.pages.emplace_back(Picture(Qt::red), 4, QStringLiteral("captured"));
        theData.nextCaptureNumber = 5;
        theData.selectedIndex = 0;
        frame()->GetDocument()->UpdateAllViews();
        QImage png(30, 20, QImage::Format_RGB32);
        png.fill(Qt::green);
        QImage jpg(40, 25, QImage::Format_RGB32);
        jpg.fill(Qt::blue);
        QImage bmp(50, 30, QImage::Format_RGB32);
        bmp.fill(Qt::yellow);
        const QString pngFile = dir.filePath(QStringLiteral("a.png"));
        const QString jpgFile = dir.filePath(QStringLiteral("b.jpg"));
        const QString bmpFile = dir.filePath(QStringLiteral("c.bmp"));
        const QString broken = dir.filePath(QStringLiteral("broken.png"));
        QVERIFY(png.save(pngFile) && jpg.save(jpgFile) && bmp.save(bmpFile));
        QFile text(broken);
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a picture") > 0);
        text.close();

        g_chosenPaths << pngFile;
        auto* import = frame()->findChild<QAction*>(QStringLiteral("importPictures"));
        QVERIFY(import && import->isEnabled());
        import->trigger();
        QCOMPARE(theData.PageCount(), 2);
        QCOMPARE(theData.pages[1].captureNumber, 5);
        QVERIFY(theData.pages[1].description.isEmpty());
        QCOMPARE(theData.pages[1].image.Pixels().image().pixelColor(3, 3), QColor(Qt::green));
        QCOMPARE(theData.selectedIndex, 1);

        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(jpgFile), QUrl::fromLocalFile(broken),
                       QUrl::fromLocalFile(bmpFile)});
        CNameView* list = frame()->m_pListView;
        const QPoint at = list->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &drop);
        QCOMPARE(theData.PageCount(), 4);
        QCOMPARE(theData.pages[2].captureNumber, 6);
        QCOMPARE(theData.pages[3].captureNumber, 7);
        QCOMPARE(theData.pages[2].image.Size(), QSize(40, 25));
        QCOMPARE(theData.pages[3].image.Pixels().image().pixelColor(3, 3), QColor(Qt::yellow));
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts[0].contains(QDir::toNativeSeparators(broken)));
        QVERIFY(frame()->GetDocument()->IsModified());

        frame()->findChild<QAction*>(QStringLiteral("undo"))->trigger();
        QCOMPARE(theData.PageCount(), 2);
        frame()->findChild<QAction*>(QStringLiteral("undo"))->trigger();
        QCOMPARE(theData.PageCount(), 1);
        QCOMPARE(theData.pages[0].description, QStringLiteral("captured"));
        delete data;
    }

    void clickInTheListUpdatesTheRules() {
        for (int i = 0; i < 3; ++i)
            theData.pages.emplace_back(Picture(Qt::red), i, QStringLiteral("p%1").arg(i));
        frame()->GetDocument()->UpdateAllViews();
        CNameView* list = frame()->m_pListView;
        QTRY_VERIFY(list->topLevelItemCount() == 3);
        const QRect row = list->visualItemRect(list->topLevelItem(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(theData.selectedIndex, 2);
        QTRY_VERIFY(frame()->Action(32788)->isEnabled());
        QVERIFY(!frame()->Action(32787)->isEnabled());
        // Moving up goes through the same action as the toolbar button.
        frame()->Action(32788)->trigger();
        QCOMPARE(theData.selectedIndex, 1);
        QCOMPARE(theData.pages[1].description, U("p2"));
        QVERIFY(frame()->Action(32787)->isEnabled());
    }

    void colourCommandCommitsTheBalloonEvenWhenCancelled_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("choose");
        QTest::newRow("balloon, cancelled") << 32797 << false;
        QTest::newRow("balloon, chosen") << 32797 << true;
        QTest::newRow("line, cancelled") << 32798 << false;
        QTest::newRow("line, chosen") << 32798 << true;
    }
    void colourCommandCommitsTheBalloonEvenWhenCancelled() {
        QFETCH(int, id);
        QFETCH(bool, choose);
        COLORREF& field = id == 32797 ? theData.balloonColor : theData.lineColor;
        const COLORREF before = field;
        // The user has the edit box open with a typed description.
        balloon()->OnNcLButtonDblClk();
        QVERIFY(balloon()->EditBox()->isVisible());
        balloon()->EditBox()->setPlainText(U("一行目\n二行目"));
        QColor seen;
        bool hiddenDuring = false;
        SetColorDialogHook([&](const QColor& initial) -> std::optional<QColor> {
            seen = initial;
            hiddenDuring = !balloon()->isVisible();
            if (!choose)
                return std::nullopt;
            return QColor(0x11, 0x22, 0x33);
        });
        frame()->Action(id)->trigger();
        QCOMPARE(seen.red(), int(before & 0xFF));
        QCOMPARE(seen.blue(), int((before >> 16) & 0xFF));
        QVERIFY(hiddenDuring);
        QCOMPARE(field, choose ? COLORREF(0x00332211) : before);
        // Committed: box closed, text taken, balloon laid out for it and shown.
        QVERIFY(balloon()->isVisible());
        QVERIFY(!balloon()->EditBox()->isVisible());
        QCOMPARE(balloon()->m_strEdit, U("一行目\r\n二行目"));
        QCOMPARE(balloon()->m_lines, (QStringList{U("一行目\r"), U("二行目")}));
        QVERIFY(!frame()->GetDocument()->IsModified());
    }

    void firstCommitReplacesTheInstructions() {
        SetColorDialogHook([](const QColor&) { return std::nullopt; });
        frame()->Action(32797)->trigger();
        QCOMPARE(balloon()->m_lines, QStringList{QString()});
    }

    void fontCommandStoresWhatTheGuideKeeps_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("storedPoints");
        QTest::newRow("10.5 points") << 10.5 << 400 << false << 10;
        QTest::newRow("9 points") << 9.0 << 400 << false << 9;
        QTest::newRow("bold") << 12.0 << 700 << false << 12;
        QTest::newRow("italic is not kept") << 14.0 << 400 << true << 14;
    }
    void fontCommandStoresWhatTheGuideKeeps() {
        QFETCH(double, points);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(int, storedPoints);
        QTRY_VERIFY(theData.balloonFont.has_value()); // the balloon has painted
        QFont initialSeen;
        SetFontDialogHook([&](const QFont& initial, const QColor&) -> std::optional<FontChoice> {
            initialSeen = initial;
            QFont font(U("Noto Sans CJK JP"));
            font.setPointSizeF(points);
            font.setWeight(QFont::Weight(weight));
            font.setItalic(italic);
            return FontChoice{font, QColor(0x40, 0x50, 0x60)};
        });
        const CData before = theData;
        frame()->Action(32800)->trigger();
        QCOMPARE(initialSeen.family(), theData.balloonFont ? initialSeen.family() : QString());
        QCOMPARE(theData.fontPointSize, storedPoints);
        QCOMPARE(theData.fontWeight, weight);
        QCOMPARE(theData.fontFaceName, U("Noto Sans CJK JP"));
        QCOMPARE(theData.fontColor, COLORREF(0x00605040));
        QCOMPARE(theData.balloonColor, before.balloonColor);
        QCOMPARE(theData.lineColor, before.lineColor);
        QVERIFY(balloon()->isVisible());
        QVERIFY(!frame()->GetDocument()->IsModified());
    }

    void fontCommandCancelledKeepsTheFont() {
        QTRY_VERIFY(theData.balloonFont.has_value());
        SetFontDialogHook([](const QFont&, const QColor&) { return std::nullopt; });
        const CData before = theData;
        frame()->Action(32800)->trigger();
        QCOMPARE(theData.fontPointSize, before.fontPointSize);
        QCOMPARE(theData.fontFaceName, before.fontFaceName);
        QCOMPARE(theData.fontWeight, before.fontWeight);
        QVERIFY(balloon()->isVisible());
        QCOMPARE(balloon()->m_lines, QStringList{QString()}); // committed all the same
    }

    void fontCommandWithoutAFontDoesNothing() {
        theData.balloonFont.reset();
        bool asked = false;
        SetFontDialogHook([&](const QFont&, const QColor&) {
            asked = true;
            return std::nullopt;
        });
        frame()->OnFont();
        QVERIFY(!asked);
        QCOMPARE(balloon()->m_lines.size(), 7); // not even committed
    }

    // The real dialogs behind the commands, answered as a user would.
    void realColorAndFontDialogs() {
        QString colorTitle, fontTitle;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            colorTitle = dialog->windowTitle();
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            dialog->accept();
        });
        frame()->Action(32798)->trigger();
        QCOMPARE(theData.lineColor, COLORREF(0x00563412));

        QTRY_VERIFY(theData.balloonFont.has_value());
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            fontTitle = dialog->windowTitle();
            QFont font(U("Noto Sans CJK JP"));
            font.setPointSize(9); // Qt's dialog offers whole sizes only
            font.setBold(true);
            font.setStyleName(QStringLiteral("Bold")); // as picked from the list of styles
            dialog->setCurrentFont(font);
            // The text colour comes from the colour button beside the effects.
            SetColorDialogHook([](const QColor&) { return QColor(0, 0x80, 0); });
            auto* color = dialog->findChild<QPushButton*>(QStringLiteral("fontColor"));
            QVERIFY(color);
            color->click();
            SetColorDialogHook({});
            dialog->accept();
        });
        frame()->Action(32800)->trigger();
        QCOMPARE(theData.fontPointSize, 9);
        QCOMPARE(theData.fontWeight, 700);
        QCOMPARE(theData.fontColor, COLORREF(0x00008000));
        QCOMPARE(colorTitle, U("色を選択"));
        QCOMPARE(fontTitle, U("フォントの選択"));

        // Opened again on the bold font and left as it is, the dialog keeps
        // it bold, also with Qt's texts in Japanese.
        QTRY_VERIFY(theData.balloonFont && theData.balloonFont->weight() == QFont::Bold);
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->accept();
        });
        frame()->Action(32800)->trigger();
        QCOMPARE(theData.fontWeight, 700);
        QCOMPARE(theData.fontPointSize, 9);
        QCOMPARE(theData.fontFaceName, U("Noto Sans CJK JP"));
    }

    void closeRefusedKeepsWindowAndBalloon() {
        frame()->GetDocument()->SetModifiedFlag(true);
        answers.replies = {QMessageBox::Cancel};
        QVERIFY(!frame()->close());
        QCOMPARE(answers.texts, QStringList{U("無題 への変更を保存しますか?")});
        QVERIFY(!answers.balloonVisibleDuring);
        QVERIFY(frame()->isVisible());
        QVERIFY(balloon()->isVisible());
        // Exit asks the same; No lets the window close.
        answers.replies = {QMessageBox::No};
        frame()->Action(57665)->trigger();
        QVERIFY(!frame()->isVisible());
        QVERIFY(!balloon()->isVisible());
    }

    void unmodifiedGuideClosesWithoutAQuestion() {
        QVERIFY(frame()->close());
        QVERIFY(answers.texts.isEmpty());
    }

    void aboutBoxHidesTheBalloon() {
        bool hidden = false;
        QString caption;
        QTimer::singleShot(0, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            caption = box->windowTitle();
            hidden = !balloon()->isVisible();
            auto* ok = box->findChild<QAbstractButton*>(QStringLiteral("1"));
            QVERIFY(ok);
            ok->click();
        });
        frame()->Action(57664)->trigger();
        QCOMPARE(caption, U("バージョン情報 Nemor Pictra"));
        QVERIFY(hidden);
        QVERIFY(balloon()->isVisible());
    }

    // Help opens the manual beside the program in the browser; where there is
    // none, or nothing takes it, a message says so with the balloon away.
    void helpOpensTheManual() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        app->OpenManual(QStringLiteral(PICTRA_BINARY_DIR "/"));
        QCOMPARE(catcher.urls.size(), 1);
        const QString page = catcher.urls[0].toLocalFile();
        QCOMPARE(page, QStringLiteral(PICTRA_BINARY_DIR "/manual/index.html"));
        QVERIFY(QFileInfo(page).isFile());
        QVERIFY(answers.texts.isEmpty());

        // The test program's folder has no manual.
        frame()->Action(32782)->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY2(answers.texts[0].contains(U("が見つかりませんでした")),
                 qPrintable(answers.texts[0]));
        QVERIFY(answers.texts[0].contains(InstalledManualPath(ModuleDirectory())));
        QVERIFY(!answers.balloonVisibleDuring);
        QVERIFY(balloon()->isVisible());

        // No browser: the offscreen platform opens no address.
        answers = Answers();
        app->OpenManual(QStringLiteral(PICTRA_BINARY_DIR "/"));
        QCOMPARE(answers.texts, QStringList{U("マニュアル %1 をブラウザーで開けませんでした。")
                                                .arg(PICTRA_BINARY_DIR "/manual/index.html")});
        QVERIFY(!answers.balloonVisibleDuring);
    }

    void removingTheRegistrationTwiceSaysTheSame() {
        // Registered once the window is up.
        QTRY_VERIFY(QFile::exists(shell::DesktopEntryPath()));
        QVERIFY(QFile::exists(shell::MimePackagePath()));
        frame()->Action(32780)->trigger();
        frame()->Action(32780)->trigger();
        QCOMPARE(answers.texts,
                 (QStringList{U("レジストリを削除しました。"), U("レジストリを削除しました。")}));
        QVERIFY(!QFile::exists(shell::DesktopEntryPath()));
        QVERIFY(!QFile::exists(shell::MimePackagePath()));
    }

    void recentFilesAreListedAndKept() {
        const QString a = writeProject(QStringLiteral("a.pictra"), 1);
        const QString b = writeProject(QStringLiteral("a-guide-with-a-rather-long-name.pictra"), 2);
        QVERIFY(app->OpenDocumentFile(a));
        QVERIFY(app->OpenDocumentFile(b));
        QCOMPARE(frame()->windowTitle(), QFileInfo(b).fileName() + U(" - Nemor Pictra 0.9"));
        QMenu* file = frame()->menuBar()->actions()[0]->menu();
        QStringList entries;
        for (QAction* action : file->actions())
            if (action->text().startsWith(QLatin1Char('&')) && action->isVisible())
                entries << action->text();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0], U("&1 a-guide-with-a-rather-long-name.pictra"));
        QVERIFY(entries[1].startsWith(U("&2 ")));
        QVERIFY(entries[1].endsWith(U("/a.pictra")));
        QVERIFY(entries[1].size() <= 3 + 30);
        QVERIFY(!frame()->Action(57616)->isVisible());
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           U("Nemor Pictra Application"), U("Pictra"));
        QCOMPARE(settings.value(U("Recent File List/File1")).toString(), b);
        QCOMPARE(settings.value(U("Recent File List/File2")).toString(), a);

        // Choosing the second entry opens it; an entry that fails leaves the list.
        app->OnOpenRecentFile(1);
        QCOMPARE(theData.PageCount(), 1);
        QFile::remove(b);
        app->OnOpenRecentFile(1);
        QCOMPARE(app->RecentFiles().Files(), QStringList{a});
        QCOMPARE(answers.texts.size(), 1); // the not-found message
        QVERIFY(answers.texts[0].contains(b));
        QVERIFY(!answers.balloonVisibleDuring);
        QVERIFY(balloon()->isVisible());
    }

    void droppedFilesOpenInTurn() {
        const QString a = writeProject(QStringLiteral("one.pictra"), 1);
        const QString b = writeProject(QStringLiteral("three.pictra"), 3);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(frame(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(frame(), &drop);
        QTRY_COMPARE(theData.PageCount(), 3);
        QCOMPARE(frame()->GetDocument()->GetPathName(), b);
        QCOMPARE(app->RecentFiles().Files(), (QStringList{b, a}));
    }

    void projectOnTheCommandLine() {
        const QString path = writeProject(QStringLiteral("guide.pictra"), 3);
        app.reset();
        app = std::make_unique<CPictraApp>();
        QVERIFY(app->InitInstance({path}));
        QCOMPARE(frame()->windowTitle(), U("guide.pictra - Nemor Pictra 0.9"));
        QTRY_COMPARE(frame()->m_pListView->topLevelItemCount(), 3);
        QVERIFY(balloon()->isVisible());
        // The guide is kept among the recent files once the window is up.
        const auto firstRecent = [] {
            return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                             U("Nemor Pictra Application"), U("Pictra"))
                .value(U("Recent File List/File1"))
                .toString();
        };
        QTRY_COMPARE(firstRecent(), path);
        // A project that cannot be opened ends the start-up after its message,
        // which the balloon does not cover.
        app.reset();
        app = std::make_unique<CPictraApp>();
        QVERIFY(!app->InitInstance({dir.filePath(QStringLiteral("missing.pictra"))}));
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(!answers.balloonVisibleDuring);
    }

    // The guide named on the command line is read while the window is built:
    // the window shows what that read found, and a file changed after it is
    // noticed at the next save as a change another program made. A read of
    // another file is not taken for the one named.
    void projectReadAheadOnTheCommandLine() {
        const QString path = writeProject(QStringLiteral("ahead.pictra"), 3);
        auto ahead = std::make_unique<GuideReadAhead>(path);
        QTRY_VERIFY(ahead->Done());
        writeProject(QStringLiteral("ahead.pictra"), 5); // after the read
        app.reset();
        app = std::make_unique<CPictraApp>();
        QVERIFY(app->InitInstance({path}, std::move(ahead)));
        QCOMPARE(frame()->m_pListView->topLevelItemCount(), 3);
        QVERIFY(balloon()->isVisible());
        QVERIFY(answers.texts.isEmpty());
        answers.replies = {QMessageBox::No};
        QVERIFY(!frame()->GetDocument()->OnSaveDocument(path));
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts[0].contains(U("ほかのプログラムによって変更されています")));

        const QString other = writeProject(QStringLiteral("other.pictra"), 2);
        app.reset();
        app = std::make_unique<CPictraApp>();
        QVERIFY(app->InitInstance({other}, std::make_unique<GuideReadAhead>(path)));
        QCOMPARE(frame()->m_pListView->topLevelItemCount(), 2);
        QCOMPARE(frame()->GetDocument()->GetPathName(), other);
    }

    // The start-up lines are laid out for the font of the guide opened at
    // start-up, and again for each guide opened later.
    void balloonFollowsTheFontOfTheGuide_data() {
        QTest::addColumn<int>("points");
        QTest::newRow("larger") << 20;
        QTest::newRow("smaller") << 9;
    }
    void balloonFollowsTheFontOfTheGuide() {
        QFETCH(int, points);
        CData guide;
        guide.fontPointSize = points;
        guide.fontFaceName = U("Noto Sans CJK JP");
        const QString path = dir.filePath(QStringLiteral("font.pictra"));
        QVERIFY(WriteProject(path, guide).Ok());
        const QStringList lines = StartupInstructions().split(QLatin1Char('\n'));
        app.reset();
        app = std::make_unique<CPictraApp>();
        QVERIFY(app->InitInstance({path}));
        QCOMPARE(balloon()->m_lines, lines);
        QCOMPARE(balloon()->size(), MeasureBalloonText(lines, points));
        QVERIFY(balloon()->isVisible());
        // A guide with the default font, opened from the recent files.
        const QString other = writeProject(QStringLiteral("plain.pictra"), 1);
        QVERIFY(app->OpenDocumentFile(other));
        QCOMPARE(balloon()->size(), MeasureBalloonText(lines, 12));
        QCOMPARE(balloon()->pos(), QPoint(100, 200)); // the corner stays
    }

    // Qt's own texts are Japanese like the program's.
    void qtTextsAreJapanese() {
        QMessageBox box(QMessageBox::Question, U("Pictra"), U("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), U("はい(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), U("いいえ(&N)"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), U("キャンセル"));
        // The menu of the balloon's edit box.
        const std::unique_ptr<QMenu> menu(balloon()->EditBox()->createStandardContextMenu());
        QStringList items;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text().section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(items,
                 (QStringList{U("元に戻す(&U)"), U("やり直す(&R)"), U("切り取り(&T)"),
                              U("コピー(&C)"), U("貼り付け(&P)"), U("削除"), U("すべてを選択")}));
    }

    // The real file dialogs speak Japanese and offer the program's own filter.
    void fileDialogsInJapaneseWithTheProgramsFilter_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("filters");
        const QStringList project{U("Nemor Pictraファイル(*.pictra)")};
        QTest::newRow("open") << 57601 << U("開く") << project;
        QTest::newRow("save as") << 57604 << U("名前を付けて保存") << project;
        // The save that closing asks for, of a guide never saved.
        QTest::newRow("save before closing")
            << 0 << U("名前を付けて保存") << QStringList{U("Nemor Pictra Files (*.pictra)")};
        QTest::newRow("export") << 32784 << U("名前を付けて保存")
                                << QStringList{U("HTMLファイル(*.html)"),
                                               U("AVIビデオファイル(*.avi)"),
                                               U("HTMLファイル (1ファイル)(*.html)"),
                                               U("Markdown(*.md)"),
                                               U("PDF(*.pdf)"),
                                               U("ODT文書(*.odt)"),
                                               U("MP4ビデオ(*.mp4)"),
                                               U("WebMビデオ(*.webm)"),
                                               U("GIFアニメーション(*.gif)")};
    }
    void fileDialogsInJapaneseWithTheProgramsFilter() {
        QFETCH(int, command);
        QFETCH(QString, title);
        QFETCH(QStringList, filters);
        SetFileDialogHook(nullptr);                                              // the real dialog
        theData.pages.emplace_back(Picture(Qt::red), 0, QStringLiteral("page")); // to export
        frame()->GetDocument()->UpdateAllViews();
        QString shownTitle, lookIn;
        QStringList shownFilters;
        bool seen = false;
        QTimer answer; // goes with this test, whatever happens
        answer.setSingleShot(true);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            shownTitle = dialog->windowTitle();
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
                lookIn = label->text();
            if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < combo->count(); ++i)
                    shownFilters << combo->itemText(i);
            dialog->reject();
        });
        answer.start(0);
        if (command) {
            frame()->Action(command)->trigger();
        } else {
            frame()->GetDocument()->SetModifiedFlag(true);
            answers.replies = {QMessageBox::Yes};
            QVERIFY(!frame()->close());
        }
        QVERIFY(seen);
        QCOMPARE(shownTitle, title);
        QCOMPARE(lookIn, U("アドレス:"));
        QCOMPARE(shownFilters, filters);
    }

    // Choosing a recent file and then calling the open off (or failing to save
    // the guide in use first) keeps the entry; only a file that fails to open
    // leaves the list.
    void recentEntryStaysWhenTheOpenIsCalledOff_data() {
        QTest::addColumn<QList<int>>("replies"); // to the save question, then any message
        QTest::addColumn<bool>("kept");
        QTest::newRow("cancel") << QList<int>{QMessageBox::Cancel} << true;
        QTest::newRow("save first fails") << QList<int>{QMessageBox::Yes, QMessageBox::Ok} << true;
        QTest::newRow("no, file missing") << QList<int>{QMessageBox::No, QMessageBox::Ok} << false;
    }
    void recentEntryStaysWhenTheOpenIsCalledOff() {
        QFETCH(QList<int>, replies);
        QFETCH(bool, kept);
        const QString wanted = writeProject(QStringLiteral("wanted.pictra"), 2);
        const QString mine = writeProject(QStringLiteral("mine.pictra"), 1);
        QVERIFY(app->OpenDocumentFile(wanted));
        QVERIFY(app->OpenDocumentFile(mine));
        // Its pictures read in the background before their folder goes.
        QTRY_VERIFY(!frame()->GetDocument()->Loader().IsLoading());
        if (!kept)
            QVERIFY(QFile::remove(wanted));
        // The guide in use has changes; its save fails (a file where its folder goes).
        QVERIFY(QFile::remove(mine));
        QVERIFY(QDir(dir.filePath(QStringLiteral("mine"))).removeRecursively());
        QFile blocker(dir.filePath(QStringLiteral("mine")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        frame()->GetDocument()->SetModifiedFlag(true);
        for (int reply : replies)
            answers.replies << QMessageBox::StandardButton(reply);

        app->OnOpenRecentFile(1); // "wanted", below "mine"

        QCOMPARE(answers.texts.value(0), U("mine.pictra への変更を保存しますか?"));
        QCOMPARE(answers.texts.size(), replies.size());
        QCOMPARE(app->RecentFiles().Files(),
                 kept ? (QStringList{mine, wanted}) : QStringList{mine});
        QCOMPARE(frame()->GetDocument()->GetPathName(), mine);
        QFile::remove(dir.filePath(QStringLiteral("mine")));
    }

    // The caption shows unsaved changes; a save clears the mark and says
    // where it went; New names no file any more.
    void captionAndStatusFollowTheGuide() {
        QCOMPARE(frame()->windowTitle(), U("無題 - Nemor Pictra 0.9"));
        frame()->GetDocument()->SetModifiedFlag(true);
        QCOMPARE(frame()->windowTitle(), U("*無題 - Nemor Pictra 0.9"));

        const QString file = dir.filePath(QStringLiteral("saved.pictra"));
        g_chosenPaths << file;
        frame()->Action(57603)->trigger(); // Save of a guide never saved asks for a name
        QCOMPARE(frame()->windowTitle(), U("saved.pictra - Nemor Pictra 0.9"));
        QCOMPARE(frame()->statusBar()->currentMessage(), U("保存しました: ") + file);
        QVERIFY(QFileInfo(file).isFile());

        answers.replies = {QMessageBox::No};
        frame()->Action(57600)->trigger(); // New
        QCOMPARE(frame()->windowTitle(), U("無題 - Nemor Pictra 0.9"));
        frame()->GetDocument()->SetModifiedFlag(true);
        answers.replies = {QMessageBox::Cancel};
        QVERIFY(!frame()->close());
        QCOMPARE(answers.texts.last(), U("無題 への変更を保存しますか?"));
    }

    void f6MovesTheFocusBetweenThePanes() {
        frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame()));
        frame()->m_pListView->setFocus();
        QTRY_VERIFY(frame()->m_pListView->hasFocus());
        frame()->Action(57680)->trigger();
        QVERIFY(frame()->m_pImageView->hasFocus());
        frame()->Action(57680)->trigger();
        QVERIFY(frame()->m_pListView->hasFocus());
        frame()->Action(57681)->trigger();
        QVERIFY(frame()->m_pImageView->hasFocus());
    }
};

QTEST_MAIN(TestMainFrame)
#include "test_mainframe.moc"
