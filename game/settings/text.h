// Small text services shared by start-up and the front end: a line reader
// over a loaded text file, the scan-code remap for national keyboards,
// upper-case folding, console output and the banner.
#pragma once
#include <cstddef>
#include <cstdint>

// The end mark that callers append behind a loaded text.
constexpr uint8_t TEXT_END = 0xFF;

struct TextReaderState {
    const char* position;
    uint8_t stop_requested;
};
TextReaderState& text_reader_state();
void text_reader_state_reset();

// Three uses: (nullptr, 0, text) starts reading at text and returns it;
// (buffer, count, nullptr) copies the next line into the buffer (which holds
// count + 1 bytes) and returns the new position, or nullptr when no line is
// left; (nullptr, 1, nullptr) makes the next read return nullptr.
const char* read_text_line(char* buffer, int count, const char* text);

// A whole text file in a block of the game heap, followed by TEXT_END, for
// read_text_line; null when it is missing, empty, longer than `most` bytes
// or cannot be read. The caller frees it with GaMemoryFree.
char* load_text_file(const char* path, int most);

// The scan code that the installed keyboard layout (by the language of the
// player details) puts at the given key position.
int remap_scan_code(int code);

// Mode 0 copies folding with fold_upper_case, mode 1 copies in lower case
// (ASCII letters), any other mode copies nothing. The copy is zero-ended and
// cut to fit `capacity` bytes.
void copy_upper_case(char* destination, const char* source, int mode, size_t capacity);

// ASCII and code-page-437 letters to capitals; other characters unchanged.
uint8_t fold_upper_case(uint8_t c);

// printf to standard output.
void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The notice lines, the version line and the replay line.
void print_banner();

constexpr int GAME_VERSION = 3;
