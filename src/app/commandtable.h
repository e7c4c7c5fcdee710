#pragma once

#include <QKeySequence>
#include <QString>

#include <span>

// One command of the main window: what its menu item, toolbar button and
// status bar show. Texts are UTF-8 literals in the program's own language;
// CommandText gives them in the language of the interface.
struct CommandInfo {
    int id;
    const char* menuText;   // with mnemonic and, after a tab, the shortcut shown
    const char* prompt;     // status-bar prompt
    const char* toolTip;    // tooltip of the toolbar button (and menu item)
    const char* shortcut;   // portable key sequence text, "" for none
    const char* label = ""; // toolbar label, "" for commands without a button
    bool checkable = false;
};

std::span<const CommandInfo> CommandTable();
// The entry of a command id, nullptr when the table has none.
const CommandInfo* FindCommand(int id);

// The layout of the main menu: each menu's title and its command ids, 0 for a
// separator.
struct MenuInfo {
    const char* title;
    std::span<const int> commands;
};
std::span<const MenuInfo> MenuLayout();
// The toolbar's items in order, 0 for a separator.
std::span<const int> ToolbarLayout();

inline QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A text of the command table (context "Command") or of the menu layout
// ("Menu") in the language of the interface; "" stays empty.
QString CommandText(const char* text);
QString MenuText(const char* text);
