#include "library/assert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/boxes.h"
#include "library/debugfont.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "library/screen.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/input.h"

namespace {

constexpr char HEADER[] = "Warning a library assertion occured:";
constexpr char QUESTION[] = "Enter 'K' to Kill the Application or 'C' to Continue : ";
constexpr int BAND_HEIGHT = 72;
constexpr int SCAN_K = 37;
constexpr int SCAN_C = 46;
constexpr uint32_t KEY_POLL_MS = 10;

// Text mode: the whole question on standard output.
void print_question(const char* message, const char* source, uint32_t line)
{
    std::printf("\n%s\n%s\n\nIn   : %s\nline : %u\n\n%s\n", HEADER, message, source, static_cast<unsigned>(line),
                QUESTION);
    std::fflush(stdout);
}

// Graphics mode: a black band across the top of the screen with the question
// in white, drawn with the built-in font so that neither the game's fonts nor
// its palette are needed. Palette entries 0 and 1 are borrowed; the two
// entries they held go to `saved`.
void draw_band(const char* message, const char* source, uint32_t line, uint8_t saved[6])
{
    uint8_t palette[768];
    GaPaletteGet(palette);
    std::memcpy(saved, palette, 6);
    const uint8_t black_white[6] = {0, 0, 0, 63, 63, 63};
    std::memcpy(palette, black_white, 6);
    GaPaletteSet(palette);

    GaDrawBox(0, 0, ga_screen().screen_width, BAND_HEIGHT, 0);
    char where[300];
    std::snprintf(where, sizeof where, "In   : %s\nline : %u", source, static_cast<unsigned>(line));
    GaDebugTextDraw(0, 12, HEADER, 1);
    GaDebugTextDraw(0, 24, message, 1);
    GaDebugTextDraw(0, 36, where, 1);
    GaDebugTextDraw(0, 48, QUESTION, 1);
    GaScreenSwap();
}

void restore_entries(const uint8_t saved[6])
{
    uint8_t palette[768];
    GaPaletteGet(palette);
    std::memcpy(palette, saved, 6);
    GaPaletteSet(palette);
}

// 'K' or 'C'. With the library's keyboard handler in, from the key table:
// the K key (scan code 37) or the C key (46) down, C winning when both are;
// once no key can arrive any more (a played-out script, a closed window)
// the answer is K. Otherwise from the console, other keys ignored; without
// a terminal, or once its input has ended, the answer is K.
char wait_for_answer(bool keyboard)
{
    if (keyboard) {
        const GaKeyState& k = ga_keyboard_state().key_state;
        for (;;) {
            if (k.keys[SCAN_C])
                return 'C';
            if (k.keys[SCAN_K])
                return 'K';
            if (platform::input().ended())
                return 'K';
            platform::clock().sleep_ms(KEY_POLL_MS); // the keyboard is pumped meanwhile
        }
    }
    platform::Console& console = platform::console();
    if (!console.interactive())
        return 'K';
    for (;;) {
        const int c = console.read_key();
        if (c < 0 || c == 'k' || c == 'K')
            return 'K';
        if (c == 'c' || c == 'C')
            return 'C';
    }
}

} // namespace

int GaAssert(const char* message, const char* source, uint32_t line)
{
    message = message ? message : "";
    source = source ? source : "";
    const bool keyboard = GaKeyboardIsInstalled() != 0;
    const bool graphics = GaScreenIsSetUp() != 0;
    uint8_t saved[6];
    if (graphics) {
        draw_band(message, source, line, saved);
        // Nobody can see the screen of a run without a terminal: the
        // question also goes to standard output, so its log says why the
        // program ended.
        if (!platform::console().interactive())
            print_question(message, source, line);
    } else {
        print_question(message, source, line);
    }

    if (wait_for_answer(keyboard) == 'C') {
        if (graphics)
            restore_entries(saved);
        return 0;
    }
    if (graphics)
        GaScreenReset();
    std::fflush(stdout);
    std::exit(1);
}
