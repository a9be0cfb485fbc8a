// The keys of the PC keyboard: their scan-code bytes and their names in
// input scripts. The script back end and the SDL back end both send keys
// through this table, so the same key gives the same bytes from either.
#include <cctype>
#include <cstring>

#include "platform/input.h"

namespace platform {

namespace {

// A script name and its key value. The low 7 bits are the make code, and PC_KEY_EXTENDED is set
// for keys that pc_key_bytes prefixes with 0xE0.
struct NamedKey {
    const char* name;
    uint16_t key;
};

constexpr uint16_t E = PC_KEY_EXTENDED;

// Order matters: name and value lookups return the first match, and pc_key_at indexes this array
// directly. Extended entries such as HOME share low codes with keypad keys and differ only by the
// flag.
constexpr NamedKey KEYS[] = {
    {"ESCAPE", 0x01},      {"1", 0x02},           {"2", 0x03},         {"3", 0x04},          {"4", 0x05},
    {"5", 0x06},           {"6", 0x07},           {"7", 0x08},         {"8", 0x09},          {"9", 0x0A},
    {"0", 0x0B},           {"MINUS", 0x0C},       {"EQUALS", 0x0D},    {"BACKSPACE", 0x0E},  {"TAB", 0x0F},
    {"Q", 0x10},           {"W", 0x11},           {"E", 0x12},         {"R", 0x13},          {"T", 0x14},
    {"Y", 0x15},           {"U", 0x16},           {"I", 0x17},         {"O", 0x18},          {"P", 0x19},
    {"LBRACKET", 0x1A},    {"RBRACKET", 0x1B},    {"ENTER", 0x1C},     {"LCTRL", 0x1D},      {"A", 0x1E},
    {"S", 0x1F},           {"D", 0x20},           {"F", 0x21},         {"G", 0x22},          {"H", 0x23},
    {"J", 0x24},           {"K", 0x25},           {"L", 0x26},         {"SEMICOLON", 0x27},  {"APOSTROPHE", 0x28},
    {"GRAVE", 0x29},       {"LSHIFT", 0x2A},      {"HASH", 0x2B},      {"Z", 0x2C},          {"X", 0x2D},
    {"C", 0x2E},           {"V", 0x2F},           {"B", 0x30},         {"N", 0x31},          {"M", 0x32},
    {"COMMA", 0x33},       {"PERIOD", 0x34},      {"SLASH", 0x35},     {"RSHIFT", 0x36},     {"KP_MULTIPLY", 0x37},
    {"LALT", 0x38},        {"SPACE", 0x39},       {"CAPSLOCK", 0x3A},  {"F1", 0x3B},         {"F2", 0x3C},
    {"F3", 0x3D},          {"F4", 0x3E},          {"F5", 0x3F},        {"F6", 0x40},         {"F7", 0x41},
    {"F8", 0x42},          {"F9", 0x43},          {"F10", 0x44},       {"NUMLOCK", 0x45},    {"SCROLLLOCK", 0x46},
    {"KP_7", 0x47},        {"KP_8", 0x48},        {"KP_9", 0x49},      {"KP_MINUS", 0x4A},   {"KP_4", 0x4B},
    {"KP_5", 0x4C},        {"KP_6", 0x4D},        {"KP_PLUS", 0x4E},   {"KP_1", 0x4F},       {"KP_2", 0x50},
    {"KP_3", 0x51},        {"KP_0", 0x52},        {"KP_PERIOD", 0x53}, {"BACKSLASH", 0x56},  {"F11", 0x57},
    {"F12", 0x58},         {"KP_ENTER", E | 0x1C}, {"RCTRL", E | 0x1D}, {"KP_DIVIDE", E | 0x35},
    {"RALT", E | 0x38},    {"HOME", E | 0x47},    {"UP", E | 0x48},    {"PAGEUP", E | 0x49}, {"LEFT", E | 0x4B},
    {"RIGHT", E | 0x4D},   {"END", E | 0x4F},     {"DOWN", E | 0x50},  {"PAGEDOWN", E | 0x51},
    {"INSERT", E | 0x52},  {"DELETE", E | 0x53},  {"LGUI", E | 0x5B},  {"RGUI", E | 0x5C},   {"MENU", E | 0x5D},
    {"PRINTSCREEN", PC_KEY_PRINT_SCREEN},         {"PAUSE", PC_KEY_PAUSE},
};

// Other spellings a script may use.
constexpr NamedKey ALIASES[] = {
    {"ESC", 0x01},       {"RETURN", 0x1C},  {"CTRL", 0x1D},    {"SHIFT", 0x2A},       {"ALT", 0x38},
    {"PGUP", E | 0x49},  {"PGDN", E | 0x51}, {"DEL", E | 0x53}, {"INS", E | 0x52},
};

// Only a is uppercased, so a script's "esc" matches the table's all-uppercase "ESC".
bool same_name(std::string_view a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

// "0x1E" or "0xE048": a make code, or an extended one.
uint16_t key_from_number(std::string_view name)
{
    // Needs "0x" and at least one hex digit. A fifth digit (i above 5) makes the name invalid.
    if (name.size() < 3 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X'))
        return 0;
    uint32_t v = 0;
    for (size_t i = 2; i < name.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(name[i]));
        if (!std::isxdigit(c) || i > 5)
            return 0;
        v = v * 16 + static_cast<uint32_t>(std::isdigit(c) ? c - '0' : c - 'a' + 10);
    }
    // Worked: "0x1E" gives 0x1E, and "0xE048" gives the extended flag with 0x48, the same key as
    // UP. "0x80", "0x0" and "0xE100" all give 0, no key.
    if (v >= 1 && v < 0x80)
        return static_cast<uint16_t>(v);
    if ((v >> 8) == 0xE0 && (v & 0xFF) >= 1 && (v & 0xFF) < 0x80)
        return static_cast<uint16_t>(E | (v & 0xFF));
    return 0;
}

} // namespace

// Fills out with the bytes the keyboard sends for a press or release and returns their count; 0
// means nothing to send.
int pc_key_bytes(uint16_t key, bool down, uint8_t out[PC_KEY_MAX_BYTES])
{
    // Pause sends its whole six-byte sequence on press only; its release sends nothing.
    if (key == PC_KEY_PAUSE) {
        if (!down)
            return 0;
        const uint8_t seq[6] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
        std::memcpy(out, seq, sizeof seq);
        return 6;
    }
    // Print screen sends two prefixed pairs on press and another two on release.
    if (key == PC_KEY_PRINT_SCREEN) {
        const uint8_t make[4] = {0xE0, 0x2A, 0xE0, 0x37};
        const uint8_t brk[4] = {0xE0, 0xB7, 0xE0, 0xAA};
        std::memcpy(out, down ? make : brk, 4);
        return 4;
    }
    // A release is the make code with bit 7 set. For example, A (0x1E) sends 0x1E down and 0x9E
    // up, and RCTRL up sends E0 9D.
    const uint8_t code = key & 0x7F;
    // Any other key whose low seven bits are zero sends nothing.
    if (code == 0)
        return 0;
    int n = 0;
    if (key & PC_KEY_EXTENDED)
        out[n++] = 0xE0;
    out[n++] = down ? code : static_cast<uint8_t>(code | 0x80);
    return n;
}

// Table names are tried before aliases, then the hex form. A result of 0 means the name is
// unknown.
uint16_t pc_key_from_name(std::string_view name)
{
    for (const NamedKey& k : KEYS)
        if (same_name(name, k.name))
            return k.key;
    for (const NamedKey& k : ALIASES)
        if (same_name(name, k.name))
            return k.key;
    return key_from_number(name);
}

// Only KEYS is searched, so a key named by an alias reports its table name: "ESC" comes back as
// "ESCAPE". Keys not in the table give null.
const char* pc_key_name(uint16_t key)
{
    for (const NamedKey& k : KEYS)
        if (k.key == key)
            return k.name;
    return nullptr;
}

// Lets a caller walk every named key by counting up from 0 until this returns false.
bool pc_key_at(int index, uint16_t& key, const char*& name)
{
    if (index < 0 || index >= static_cast<int>(std::size(KEYS)))
        return false;
    key = KEYS[index].key;
    name = KEYS[index].name;
    return true;
}

} // namespace platform
