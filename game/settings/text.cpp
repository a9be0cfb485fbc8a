/*
 * Provides the settings' text services on top of shared static state. The line reader keeps its
 * position in one TextReaderState, so only one text is read at a time. load_text_file returns a
 * heap block ending in TEXT_END; passing it to read_text_line as (nullptr, 0, text) starts
 * reading, and each later (buffer, count, nullptr) call takes one line. The key remap and the case
 * folding look at the player's language or at fixed tables. Console output flushes after each
 * write, and the banner reports the replay options.
 */
#include "game/settings/text.h"

#include <cstdarg>
#include <cstdio>

#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "library/files.h"
#include "library/memory.h"

TextReaderState& text_reader_state()
{
    static TextReaderState state;
    return state;
}

void text_reader_state_reset() { text_reader_state() = TextReaderState{}; }

const char* read_text_line(char* buffer, int count, const char* text)
{
    TextReaderState& r = text_reader_state();
    // A pending stop is used up by whatever call comes next; only a read
    // answers it with none.
    const bool stop = r.stop_requested != 0;
    // Cleared on every call, so a stop request is used up by the call right after it, whatever
    // that call is.
    r.stop_requested = 0;
    if (!buffer) {
        if (text) {
            r.position = text;
            return text;
        }
        // With no buffer and no text, only a count of 1 requests a stop; any other count just
        // returns null.
        if (count == 1)
            r.stop_requested = 1;
        return nullptr;
    }
    if (stop)
        return nullptr;
    // Reading before a start call, or with a count of 0 or less, gives null and leaves the
    // position as it is.
    if (!r.position || count <= 0)
        return nullptr;

    const char* p = r.position;
    int copied = 0;
    while (copied < count && *p != '\n' && static_cast<uint8_t>(*p) != TEXT_END)
        buffer[copied++] = *p++;
    // Nothing copied means the position sits on the end mark or on a bare LF. Either way it does
    // not move, so each later read also returns null.
    if (copied == 0)
        return nullptr;
    if (static_cast<uint8_t>(*p) == TEXT_END && copied < count) {
        // The position stays on the end mark: the next call finds nothing.
        buffer[copied - 1] = '\0';
    } else if (static_cast<uint8_t>(*p) == TEXT_END) {
        // The count was reached exactly at the end mark, so the terminator goes at buffer[count],
        // the extra byte the caller provides.
        buffer[copied] = '\0';
    } else {
        // Stopped at LF or at count: the last character copied (the CR before
        // the LF) gives way to the terminator, and the next one is skipped.
        buffer[copied - 1] = '\0';
        ++p;
    }
    r.position = p;
    return p;
}

int remap_scan_code(int code)
{
    switch (player_details().language) {
    // The swap is its own inverse: mapping a code twice gives it back.
    case 2: // German: Y and Z change places
        if (code == 21)
            return 44;
        if (code == 44)
            return 21;
        return code;
    case 1: // French
        // A permutation of six codes: 16 and 30 swap, 17 and 44 swap, and 39, 50 and 51 rotate (39
        // to 50, 50 to 51, 51 to 39).
        switch (code) {
        case 16:
            return 30;
        case 17:
            return 44;
        case 30:
            return 16;
        case 39:
            return 50;
        case 44:
            return 17;
        case 50:
            return 51;
        case 51:
            return 39;
        default:
            return code;
        }
    default:
        return code;
    }
}

uint8_t fold_upper_case(uint8_t c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<uint8_t>(c - 'a' + 'A');
    // Values not listed below, capitals and digits among them, come back unchanged.
    switch (c) {
    case 129:
        return 154;
    case 130:
        return 144;
    case 131:
    case 133:
    case 160:
        return 65;
    case 132:
        return 142;
    case 134:
        return 143;
    case 135:
        return 128;
    case 136:
    case 137:
    case 138:
        return 69;
    case 139:
    case 140:
    case 141:
    case 161:
        return 73;
    case 147:
    case 149:
    case 162:
        return 79;
    case 148:
        return 153;
    case 150:
    case 151:
    case 163:
        return 85;
    case 152:
        return 89;
    case 164:
        return 165;
    default:
        return c;
    }
}

void copy_upper_case(char* destination, const char* source, int mode, size_t capacity)
{
    // Any other mode, or a zero capacity, leaves the destination untouched, without even a
    // terminator.
    if ((mode != 0 && mode != 1) || capacity == 0)
        return;
    size_t i = 0;
    // Stops one byte short of capacity: capacity 4 with "ABCDEF" copies "ABC" and a terminator.
    for (; source[i] && i + 1 < capacity; ++i) {
        const auto c = static_cast<uint8_t>(source[i]);
        if (mode == 0)
            destination[i] = static_cast<char>(fold_upper_case(c));
        else
            destination[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    destination[i] = '\0';
}

void console_print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    // The flush makes each message appear at once even when standard output is buffered.
    std::fflush(stdout);
}

void print_banner()
{
    const ShellOptions& o = shell_options();
    console_print("A hospital to build and run, for one to four players.\n");
    console_print("This build plays its own sample data set.\n");
    console_print("Sanaveld v%d \n", GAME_VERSION);
    // Recording takes precedence: with both flags set, only the recording line prints.
    if (o.record_flag)
        console_print("Recording..%d..\n", o.replay_number);
    else if (o.playback_flag)
        console_print("PlayBack..%d..\n", o.replay_number);
}

char* load_text_file(const char* path, int most)
{
    const int length = GaFileLengthRnc(path);
    // A length of 0 or less, or above most, returns null before anything is allocated.
    if (length <= 0 || length > most)
        return nullptr;
    // One byte more than the file for the TEXT_END mark that read_text_line stops on.
    auto* text = static_cast<char*>(GaMemoryAlloc(static_cast<uint32_t>(length) + 1));
    if (!text)
        return nullptr;
    // A short load frees the block, so the caller never receives a partly filled text.
    if (GaFileLoadAt(path, text, static_cast<uint32_t>(length)) != length) {
        GaMemoryFree(text);
        return nullptr;
    }
    text[length] = static_cast<char>(TEXT_END);
    return text;
}
