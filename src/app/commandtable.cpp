#include "app/commandtable.h"

#include "app/commandids.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <array>

namespace {
// Prompts of the file, exit, bar and pane commands are the usual framework texts.
// The texts are marked for translation; the window translates them as it shows them.
const std::array<CommandInfo, 21> kCommands{{
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("Command", "新規作成(&N)\tCtrl+N"),
     QT_TRANSLATE_NOOP("Command", "新規にファイルを作成"),
     QT_TRANSLATE_NOOP("Command", "新規ファイル"), "Ctrl+N"},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("Command", "開く(&O)...\tCtrl+O"),
     QT_TRANSLATE_NOOP("Command", "既存のファイルを開く"), QT_TRANSLATE_NOOP("Command", "開く"),
     "Ctrl+O"},
    {ID_FILE_SAVE, QT_TRANSLATE_NOOP("Command", "上書き保存(&S)\tCtrl+S"),
     QT_TRANSLATE_NOOP("Command", "作業中のドキュメントを上書きして保存"),
     QT_TRANSLATE_NOOP("Command", "上書き保存"), "Ctrl+S"},
    {ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("Command", "名前を付けて保存(&A)..."),
     QT_TRANSLATE_NOOP("Command", "作業中のドキュメントを新しい名前で保存"),
     QT_TRANSLATE_NOOP("Command", "名前を付けて保存"), ""},
    {ID_EXPORT, QT_TRANSLATE_NOOP("Command", "書き出し(&E)"),
     QT_TRANSLATE_NOOP("Command", "HTML・JPGファイルに書き出し"),
     QT_TRANSLATE_NOOP("Command", "HTML書き出し"), "", QT_TRANSLATE_NOOP("Command", "書出し")},
    {ID_FILE_MRU_FILE1, QT_TRANSLATE_NOOP("Command", "最近使ったファイル"),
     QT_TRANSLATE_NOOP("Command", "このドキュメントを開く"), "", ""},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("Command", "アプリケーションの終了(&X)"),
     QT_TRANSLATE_NOOP("Command", "アプリケーションを終了し、ファイルの保存を指示"),
     QT_TRANSLATE_NOOP("Command", "終了"), ""},
    {ID_CAPTURE, QT_TRANSLATE_NOOP("Command", "キャプチャ(&C)"),
     QT_TRANSLATE_NOOP("Command", "画面をキャプチャする"),
     QT_TRANSLATE_NOOP("Command", "画面キャプチャ"), "", QT_TRANSLATE_NOOP("Command", "ｷｬﾌﾟﾁｬ")},
    {ID_FOREGROUND_WINDOW, QT_TRANSLATE_NOOP("Command", "最前面ウィンドウ(&A)"),
     QT_TRANSLATE_NOOP("Command", "アクティブな最前面のウィンドウを取得"),
     QT_TRANSLATE_NOOP("Command", "最前面ウィンドウ取得"), "",
     QT_TRANSLATE_NOOP("Command", "ｳｨﾝﾄﾞｳ")},
    {ID_MOVE_UP, QT_TRANSLATE_NOOP("Command", "リストの画像を上げる(&U)"),
     QT_TRANSLATE_NOOP("Command", "リストの画像を上げる"),
     QT_TRANSLATE_NOOP("Command", "画像上げる"), "", QT_TRANSLATE_NOOP("Command", "上げる")},
    {ID_MOVE_DOWN, QT_TRANSLATE_NOOP("Command", "リストの画像を下げる(&D)"),
     QT_TRANSLATE_NOOP("Command", "リストの画像を下げる"),
     QT_TRANSLATE_NOOP("Command", "画像下げる"), "", QT_TRANSLATE_NOOP("Command", "下げる")},
    {ID_FONT, QT_TRANSLATE_NOOP("Command", "フォント(&F)"),
     QT_TRANSLATE_NOOP("Command", "フォントの種類やサイズや色を変更"),
     QT_TRANSLATE_NOOP("Command", "フォント変更"), ""},
    {ID_BALLOON_COLOR, QT_TRANSLATE_NOOP("Command", "フキダシの色(&K)"),
     QT_TRANSLATE_NOOP("Command", "フキダシの色を変更"),
     QT_TRANSLATE_NOOP("Command", "フキダシカラー"), ""},
    {ID_LINE_COLOR, QT_TRANSLATE_NOOP("Command", "ラインの色(&L)"),
     QT_TRANSLATE_NOOP("Command", "ラインの色を変更"), QT_TRANSLATE_NOOP("Command", "ラインカラー"),
     ""},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("Command", "ツール バー(&T)"),
     QT_TRANSLATE_NOOP("Command", "ツール バーの 表示/非表示"),
     QT_TRANSLATE_NOOP("Command", "ツール バーの表示切り替え"), "", "", true},
    {ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("Command", "ステータス バー(&S)"),
     QT_TRANSLATE_NOOP("Command", "ステータス バーの 表示/非表示"),
     QT_TRANSLATE_NOOP("Command", "ステータス バーの表示切り替え"), "", "", true},
    {ID_HELP_CONTENTS, QT_TRANSLATE_NOOP("Command", "目次(&H)"),
     QT_TRANSLATE_NOOP("Command", "ヘルプファイルを開く"),
     QT_TRANSLATE_NOOP("Command", "ヘルプファイル"), ""},
    {ID_REGISTRY_REMOVE, QT_TRANSLATE_NOOP("Command", "レジストリの削除(&U)"),
     QT_TRANSLATE_NOOP("Command", "レジストリの削除"),
     QT_TRANSLATE_NOOP("Command", "レジストリ削除"), ""},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("Command", "バージョン情報 Nemor Pictra(&A)..."),
     QT_TRANSLATE_NOOP("Command", "プログラム情報、バージョン、著作権を表示します。"),
     QT_TRANSLATE_NOOP("Command", "バージョン情報"), ""},
    {ID_NEXT_PANE, "", QT_TRANSLATE_NOOP("Command", "次のウィンドウ ペインに切り替え"),
     QT_TRANSLATE_NOOP("Command", "次のペイン"), "F6"},
    {ID_PREV_PANE, "", QT_TRANSLATE_NOOP("Command", "前のウィンドウ ペインに戻る"),
     QT_TRANSLATE_NOOP("Command", "前のペイン"), "Shift+F6"},
}};

const int kFileMenu[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0, ID_EXPORT, 0, ID_FILE_MRU_FILE1,
    0,           ID_APP_EXIT};
const int kSettingsMenu[] = {ID_CAPTURE, ID_FOREGROUND_WINDOW, 0, ID_MOVE_UP, ID_MOVE_DOWN};
const int kViewMenu[] = {ID_FONT, ID_BALLOON_COLOR, ID_LINE_COLOR,
                         0,       ID_VIEW_TOOLBAR,  ID_VIEW_STATUS_BAR};
const int kHelpMenu[] = {ID_HELP_CONTENTS, 0, ID_REGISTRY_REMOVE, 0, ID_APP_ABOUT};

const std::array<MenuInfo, 4> kMenus{{
    {QT_TRANSLATE_NOOP("Menu", "ファイル(&F)"), kFileMenu},
    {QT_TRANSLATE_NOOP("Menu", "設定(&S)"), kSettingsMenu},
    {QT_TRANSLATE_NOOP("Menu", "表示(&V)"), kViewMenu},
    {QT_TRANSLATE_NOOP("Menu", "ヘルプ(&H)"), kHelpMenu},
}};

const int kToolbar[] = {ID_EXPORT, 0,          ID_MOVE_UP,          ID_MOVE_DOWN,
                        0,         ID_CAPTURE, ID_FOREGROUND_WINDOW};
} // namespace

QString CommandText(const char* text) {
    return *text ? QCoreApplication::translate("Command", text) : QString();
}
QString MenuText(const char* text) {
    return *text ? QCoreApplication::translate("Menu", text) : QString();
}

std::span<const CommandInfo> CommandTable() {
    return kCommands;
}

const CommandInfo* FindCommand(int id) {
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [id](const CommandInfo& c) { return c.id == id; });
    return it == kCommands.end() ? nullptr : &*it;
}

std::span<const MenuInfo> MenuLayout() {
    return kMenus;
}
std::span<const int> ToolbarLayout() {
    return kToolbar;
}
