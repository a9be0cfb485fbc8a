// The installer's console messages: 18 rows in each of six languages, in
// DOS code page 850. Rows 2, 6, 7 and 15 hold one "%s"; rows 16 and 17, the
// names of the two releases, read the same in every language.
#pragma once

constexpr int LANGUAGES = 6; // 0 English, 1 French, 2 German, 3 Italian, 4 Spanish, 5 Swedish
constexpr int CONSOLE_ROWS = 18;

enum ConsoleRow {
    MSG_NO_CONFIGURATION = 0,
    MSG_RUN_AGAIN = 1,
    MSG_TITLE = 2,
    MSG_NEEDS_FULL_INSTALL = 3,
    MSG_USE_ORIGINAL_CD = 4,
    MSG_VERSION_NOT_RECOGNISED = 5,
    MSG_WINDOWS_VERSION = 6,
    MSG_DOS_VERSION = 7,
    MSG_CHECKING = 8,
    MSG_RECOGNISED_PATCHING = 9,
    MSG_ALREADY_PATCHED = 10,
    MSG_NOT_RECOGNISED = 11,
    MSG_PATCHED = 12,
    MSG_FILE_NOT_FOUND = 13,
    MSG_READ_ERROR = 14,
    MSG_UPGRADED = 15,
    MSG_OLD_RELEASE = 16,
    MSG_NEW_RELEASE = 17,
};

// The row's text in the language, code page 850; "" outside the table.
const char* console_message(int language, int row);
