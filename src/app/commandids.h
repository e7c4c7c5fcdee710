#pragma once

// Command identifiers shared by menu items, toolbar buttons, shortcuts and
// their status-bar prompts. The numbers are the program's own and stay fixed.
enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FILE1 = 57616,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_CAPTURE = 32771,
    ID_FOREGROUND_WINDOW = 32777,
    ID_REGISTRY_REMOVE = 32780,
    ID_HELP_CONTENTS = 32782,
    ID_EXPORT = 32784,
    ID_LIST_DELETE = 32786,
    ID_MOVE_DOWN = 32787,
    ID_MOVE_UP = 32788,
    ID_BALLOON_COLOR = 32797,
    ID_LINE_COLOR = 32798,
    ID_FONT = 32800,
    ID_RECORD_STEPS = 32830,
    ID_CAPTURE_SETTINGS = 32831,
};
