/*
 * Keeps one shared key record, reached through ga_keyboard_state, and builds the UK character
 * tables at compile time. GaKeyboardInstall puts ga_keyboard_byte into the input's handler slot,
 * and each byte then passes through ga_key_decode. GaKeyboardRemove or GaKeyboardStateReset puts
 * the earlier handler back. GaKeyboardReadBios and GaKeyToAscii read the BIOS instead, and change
 * only the shift state and the last scan code.
 */
#include "library/keyboard.h"

#include "platform/clock.h"

namespace {

constexpr uint8_t PREFIX = 0xE0;

// Walks the rows. A row covers codes from first to first plus its length minus one, so code 17 is
// at offset 1 of the row from 16 and gives 'w' ('W' shifted). A code in no row gives 0.
constexpr uint8_t table(int code, bool shifted)
{
    // Rows of the UK keyboard from the scan code they start at.
    constexpr struct {
        int first;
        const char* unshifted;
        const char* shifted;
    } ROWS[] = {
        {2, "1234567890-=", "!\"\x9c$%^&*()_+"},
        {14, "\b\t", "\b\t"},
        {16, "qwertyuiop[]", "QWERTYUIOP{}"},
        {30, "asdfghjkl;'`", "ASDFGHJKL:@~"},
        {43, "#zxcvbnm,./", "~ZXCVBNM<>?"},
        {55, "*", "*"},
        {57, " ", " "},
        {74, "-", "-"},
        {78, "+", "+"},
        {86, "\\", "|"},
        {96, "/", "/"},
        {99, "()/*", "()/*"},
        {113, ".", "."},
    };
    for (const auto& row : ROWS) {
        const char* s = shifted ? row.shifted : row.unshifted;
        for (int i = 0; s[i]; ++i)
            if (row.first + i == code)
                return static_cast<uint8_t>(s[i]);
    }
    return 0;
}

template <bool Shifted>
struct KeyTable {
    uint8_t bytes[128];
    constexpr KeyTable() : bytes{}
    {
        for (int i = 0; i < 128; ++i)
            bytes[i] = table(i, Shifted);
    }
};

constexpr KeyTable<false> UNSHIFTED;
constexpr KeyTable<true> SHIFTED;

} // namespace

const uint8_t GaKeyTableUnshifted[128] = {
#define K(i) UNSHIFTED.bytes[i]
#define K8(i) K(i), K(i + 1), K(i + 2), K(i + 3), K(i + 4), K(i + 5), K(i + 6), K(i + 7)
    K8(0), K8(8), K8(16), K8(24), K8(32), K8(40), K8(48), K8(56),
    K8(64), K8(72), K8(80), K8(88), K8(96), K8(104), K8(112), K8(120),
#undef K
#define K(i) SHIFTED.bytes[i]
};
// K was redefined at the end of the previous initializer, so the same K8 rows here read SHIFTED.
const uint8_t GaKeyTableShifted[128] = {
    K8(0), K8(8), K8(16), K8(24), K8(32), K8(40), K8(48), K8(56),
    K8(64), K8(72), K8(80), K8(88), K8(96), K8(104), K8(112), K8(120),
#undef K
#undef K8
};

GaKeyboardState& ga_keyboard_state()
{
    static GaKeyboardState state;
    return state;
}

void GaKeyboardStateReset()
{
    // The handler comes out while the slot still holds the one it displaced. Wiping the record
    // first would lose that handler and leave the library's in force.
    if (ga_keyboard_state().slot.installed)
        GaKeyboardRemove();
    ga_keyboard_state() = GaKeyboardState{};
}

uint8_t ga_key_modifiers(const GaKeyState& k)
{
    uint8_t m = 0;
    if (k.keys[42] || k.keys[54])
        m |= GA_KEY_SHIFT;
    if (k.keys[29] || k.keys[157])
        m |= GA_KEY_CTRL;
    if (k.keys[56] || k.keys[184])
        m |= GA_KEY_ALT;
    return m;
}

int ga_key_decode(GaKeyDecoder& d, GaKeyState& k, uint8_t c)
{
    k.last_scan_code = c;
    int written = -1;
    if (d.previous_byte == PREFIX) {
        d.extended = 1;
        if ((c & 0x7F) == 0x2A) {
            k.last_scan_code = GA_KEY_IGNORED; // the keyboard's fake shift
        } else {
            // The mask above catches both halves of a fake shift (0x2A and 0xAA). Make and break
            // after 0xE0 share one index: 0xE0 0x1D and 0xE0 0x9D both give 157.
            written = c | 0x80;
            k.keys[written] = (c & 0x80) ? 0 : GA_KEY_DOWN;
        }
    } else {
        d.extended = 0;
        written = c & 0x7F;
        k.keys[written] = (c & 0x80) ? 0 : GA_KEY_DOWN;
    }
    // After a fake shift this becomes 0x80 rather than 0xE0, so the next byte is read unprefixed.
    d.previous_byte = k.last_scan_code;
    // Recomputed after the key changes, so a shift press counts itself: pressing left shift leaves
    // keys[42] at 0x11.
    k.modifiers = ga_key_modifiers(k);
    if (written >= 0 && k.keys[written])
        k.keys[written] |= k.modifiers;
    // Taken from the last scan code, so a fake shift (128) is no press.
    if (!(k.last_scan_code & 0x80) && k.first_press == 0) {
        // This is the raw byte, so an extended key is noted without its +128, the same as its
        // unprefixed twin.
        k.first_press = k.last_scan_code;
        k.first_press_modifiers = k.modifiers;
    }
    return written;
}

void ga_handler_install(GaHandlerSlot& slot, platform::KeyboardHandler handler)
{
    if (slot.installed)
        return;
    platform::Input& in = platform::input();
    slot.saved_handler = in.keyboard_handler();
    in.set_keyboard_handler(handler);
    slot.installed = 1;
}

void ga_handler_remove(GaHandlerSlot& slot, platform::KeyboardHandler handler)
{
    if (!slot.installed)
        return;
    platform::Input& in = platform::input();
    // If another handler has replaced this one in the meantime, that handler stays in force and
    // the kept one is dropped.
    if (in.keyboard_handler() == handler)
        in.set_keyboard_handler(slot.saved_handler);
    slot.saved_handler = nullptr;
    slot.installed = 0;
}

void ga_keyboard_byte(uint8_t c)
{
    GaKeyboardState& s = ga_keyboard_state();
    ga_key_decode(s.decoder, s.key_state, c);
}

int GaKeyboardInstall()
{
    GaKeyboardState& s = ga_keyboard_state();
    if (!s.slot.installed)
        for (uint8_t& key : s.key_state.keys)
            key = 0;
    ga_handler_install(s.slot, ga_keyboard_byte);
    return 1;
}

int GaKeyboardRemove()
{
    ga_handler_remove(ga_keyboard_state().slot, ga_keyboard_byte);
    return 1;
}

int GaKeyboardIsInstalled() { return ga_keyboard_state().slot.installed ? 1 : 0; }

int GaKeyboardReadBios()
{
    GaKeyState& k = ga_keyboard_state().key_state;
    platform::pump(); // what the keyboard sent meanwhile reaches the BIOS
    platform::Input& in = platform::input();
    const uint8_t flags = in.bios_shift_flags();
    uint8_t state = 0;
    // BIOS flag bits 0 and 1 are the two shifts, bit 2 is ctrl and bit 3 is alt. Flags 0x0A (left
    // shift and alt) give state 5.
    if (flags & 0x03)
        state |= 1;
    if (flags & 0x04)
        state |= 2;
    if (flags & 0x08)
        state |= 4;
    k.bios_shift_state = state;
    k.last_scan_code = 0;
    if (in.bios_key_waiting(nullptr))
        k.last_scan_code = static_cast<uint8_t>(in.bios_read_key() >> 8);
    return 1;
}

int GaKeyToAscii()
{
    GaKeyboardReadBios();
    const uint8_t code = ga_keyboard_state().key_state.last_scan_code;
    // The unshifted table is used whatever the shift state, so scan code 16 gives 'q' even with
    // shift held.
    return code < 128 ? GaKeyTableUnshifted[code] : 0;
}
