#include "app/commandtable.h"

#include "app/commandids.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {
// Prompts of the file, exit, bar and pane commands are the usual framework texts.
const std::array<CommandInfo, 23> kCommands{{
    {ID_FILE_NEW, "新規作成(&N)\tCtrl+N", "新規にファイルを作成", "新規ファイル", "Ctrl+N"},
    {ID_FILE_OPEN, "開く(&O)...\tCtrl+O", "既存のファイルを開く", "開く", "Ctrl+O"},
    {ID_FILE_SAVE, "上書き保存(&S)\tCtrl+S", "作業中のドキュメントを上書きして保存", "上書き保存",
     "Ctrl+S"},
    {ID_FILE_SAVE_AS, "名前を付けて保存(&A)...", "作業中のドキュメントを新しい名前で保存",
     "名前を付けて保存", ""},
    {ID_EXPORT, "書き出し(&E)", "HTML・JPGファイルに書き出し", "HTML書き出し", "", "書出し"},
    {ID_FILE_MRU_FILE1, "最近使ったファイル", "このドキュメントを開く", "", ""},
    {ID_APP_EXIT, "アプリケーションの終了(&X)", "アプリケーションを終了し、ファイルの保存を指示",
     "終了", ""},
    {ID_CAPTURE, "キャプチャ(&C)", "画面をキャプチャする", "画面キャプチャ", "", "ｷｬﾌﾟﾁｬ"},
    {ID_FOREGROUND_WINDOW, "最前面ウィンドウ(&A)", "アクティブな最前面のウィンドウを取得",
     "最前面ウィンドウ取得", "", "ｳｨﾝﾄﾞｳ"},
    {ID_RECORD_STEPS, QT_TRANSLATE_NOOP("CommandTable", "操作の記録(&R)"),
     QT_TRANSLATE_NOOP("CommandTable",
                       "オンの間、ターゲットの中をクリックするたびにページを追加する"),
     QT_TRANSLATE_NOOP("CommandTable", "操作の記録"), "", QT_TRANSLATE_NOOP("CommandTable", "記録"),
     true},
    {ID_CAPTURE_SETTINGS, QT_TRANSLATE_NOOP("CommandTable", "キャプチャの設定(&O)..."),
     QT_TRANSLATE_NOOP("CommandTable", "キャプチャのショートカットと待ち時間を設定する"),
     QT_TRANSLATE_NOOP("CommandTable", "キャプチャの設定"), ""},
    {ID_MOVE_UP, "リストの画像を上げる(&U)", "リストの画像を上げる", "画像上げる", "", "上げる"},
    {ID_MOVE_DOWN, "リストの画像を下げる(&D)", "リストの画像を下げる", "画像下げる", "", "下げる"},
    {ID_FONT, "フォント(&F)", "フォントの種類やサイズや色を変更", "フォント変更", ""},
    {ID_BALLOON_COLOR, "フキダシの色(&K)", "フキダシの色を変更", "フキダシカラー", ""},
    {ID_LINE_COLOR, "ラインの色(&L)", "ラインの色を変更", "ラインカラー", ""},
    {ID_VIEW_TOOLBAR, "ツール バー(&T)", "ツール バーの 表示/非表示", "ツール バーの表示切り替え",
     "", "", true},
    {ID_VIEW_STATUS_BAR, "ステータス バー(&S)", "ステータス バーの 表示/非表示",
     "ステータス バーの表示切り替え", "", "", true},
    {ID_HELP_CONTENTS, "目次(&H)", "ヘルプファイルを開く", "ヘルプファイル", ""},
    {ID_REGISTRY_REMOVE, "レジストリの削除(&U)", "レジストリの削除", "レジストリ削除", ""},
    {ID_APP_ABOUT, "バージョン情報 Nemor Pictra(&A)...",
     "プログラム情報、バージョン、著作権を表示します。", "バージョン情報", ""},
    {ID_NEXT_PANE, "", "次のウィンドウ ペインに切り替え", "次のペイン", "F6"},
    {ID_PREV_PANE, "", "前のウィンドウ ペインに戻る", "前のペイン", "Shift+F6"},
}};

const int kFileMenu[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0, ID_EXPORT, 0, ID_FILE_MRU_FILE1,
    0,           ID_APP_EXIT};
const int kSettingsMenu[] = {ID_CAPTURE,      ID_FOREGROUND_WINDOW, 0, ID_MOVE_UP, ID_MOVE_DOWN, 0,
                             ID_RECORD_STEPS, ID_CAPTURE_SETTINGS};
const int kViewMenu[] = {ID_FONT, ID_BALLOON_COLOR, ID_LINE_COLOR,
                         0,       ID_VIEW_TOOLBAR,  ID_VIEW_STATUS_BAR};
const int kHelpMenu[] = {ID_HELP_CONTENTS, 0, ID_REGISTRY_REMOVE, 0, ID_APP_ABOUT};

const std::array<MenuInfo, 4> kMenus{{
    {"ファイル(&F)", kFileMenu},
    {"設定(&S)", kSettingsMenu},
    {"表示(&V)", kViewMenu},
    {"ヘルプ(&H)", kHelpMenu},
}};

const int kToolbar[] = {ID_EXPORT, 0,          ID_MOVE_UP,           ID_MOVE_DOWN,
                        0,         ID_CAPTURE, ID_FOREGROUND_WINDOW, ID_RECORD_STEPS};
} // namespace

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

QString CommandText(const char* text) {
    return QCoreApplication::translate("CommandTable", text);
}
