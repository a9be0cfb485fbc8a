// The two documents the installer leaves in the game's folder, readme.txt
// (what the upgrade changed) and netplay.txt (how to play with others),
// each in six languages and two variants: 0 for the Windows 95 build, in
// Windows code page 1252, and 1 for the DOS build, the same words in DOS
// code page 850. Lines end in CR LF; no terminator is written.
#pragma once
#include <cstdint>

constexpr int DOCUMENT_VARIANTS = 2;
constexpr int DOCUMENT_ENTRIES = 12; // variant × 6 + language

struct DocumentText {
    const char* bytes;
    uint32_t length;
};

DocumentText readme_text(int entry);
DocumentText netplay_text(int entry);

constexpr char README_FILE[] = "readme.txt";
constexpr char NETPLAY_FILE[] = "netplay.txt";

// Write the installed build's variant in the configured language to
// readme.txt or netplay.txt in the current folder: 1 when every byte was
// written, else -1.
int save_readme_file();
int save_netplay_file();
