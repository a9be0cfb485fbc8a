// The upgrade installer's run: it reads rodadezi.cfg in the current folder,
// recognises the installed executable by its size and checksum, rewrites
// every file of the old release with the new release's, creates the files
// new in it, and leaves the two documents in the configured language,
// reporting each step on the console. Every path is relative to the current
// folder; a file is always written whole, and what was written before a
// failure stays written.
#pragma once
#include <cstdint>
#include <optional>

// The whole run over the releases that upgrader_state_reset gave. The
// workspace is released at the end whatever happened.
void run_upgrader();

// 1 when rodadezi.exe is one of the two builds in either release, after
// rewriting an old one; -1 otherwise. Sets the installed kind.
int identify_main_executable();

// Each data file from the last row down to row 2: 1 when every one is
// now the new release's, -1 at the first that is not.
int upgrade_data_files();

// Decodes row `row`'s patch block and writes it whole to `name`: 1, or -1
// after an English message.
int patch_file(const char* name, int row);

// The checksum of the file as loaded (unpacked when packed), with its size
// on disk recorded as the last size. Nothing, and a last size of 0, when
// the file is missing or cannot be read, or when it is larger than the
// file buffer on disk or once unpacked; a file that exists but cannot be
// read prints the language's row 14.
std::optional<uint32_t> setup_checksum(const char* name, uint8_t* buffer);

// Looks for a symbolic link in every path the run may touch; prints each
// link found, with the English message that nothing was changed, and
// returns true when there was one.
bool refuse_links_in_the_folder();

// True for a relative path that stays inside the current folder: no drive,
// no leading separator, and no empty, "." or ".." part.
bool is_name_inside_folder(const char* name);
