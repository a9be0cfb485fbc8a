// The keyboard controller and the mouse driver as the program sees them.
//
// Keyboard: every key going down or up arrives as the PC set-1 scan-code
// bytes a keyboard sends (0xE0 before extended keys, break codes with bit 7,
// typematic repeats as further make codes), one byte at a time, to the
// installed keyboard handler, as from port 0x60 on interrupt 9. Without a
// handler the bytes go to the BIOS, which keeps its shift flags and a key
// buffer (INT 16h).
//
// Mouse: the driver's horizontal and vertical motion counters (16-bit,
// wrapping) and its event handler (INT 33h functions 0 and 0Ch), called with
// the event bits and the counters on every movement and button change.
//
// Back ends feed events; nothing is delivered except by pump(), which runs
// on the main thread at clock reads and waits, so handlers never run beside
// the program.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Event bits of the mouse driver (the event mask of INT 33h function 0Ch).
constexpr uint16_t MOUSE_MOVED = 0x01;
constexpr uint16_t MOUSE_LEFT_DOWN = 0x02;
constexpr uint16_t MOUSE_LEFT_UP = 0x04;
constexpr uint16_t MOUSE_RIGHT_DOWN = 0x08;
constexpr uint16_t MOUSE_RIGHT_UP = 0x10;
constexpr uint16_t MOUSE_MIDDLE_DOWN = 0x20;
constexpr uint16_t MOUSE_MIDDLE_UP = 0x40;

enum class MouseButton : uint8_t { left, right, middle };

// One byte from the keyboard port.
using KeyboardHandler = void (*)(uint8_t byte);
// Event bits (AX), the horizontal and vertical motion counters (SI, DI).
using MouseEventHandler = void (*)(uint16_t events, uint16_t motion_x, uint16_t motion_y);

// A key of the PC keyboard: its set-1 make code, plus PC_KEY_EXTENDED for the
// keys sent after 0xE0. Two keys send sequences of their own: Print Screen
// (0xE0 0x2A 0xE0 0x37 down, 0xE0 0xB7 0xE0 0xAA up, the fake shift around
// it) and Pause (0xE1 0x1D 0x45 0xE1 0x9D 0xC5 down, nothing up).
constexpr uint16_t PC_KEY_EXTENDED = 0x100;
constexpr uint16_t PC_KEY_PRINT_SCREEN = PC_KEY_EXTENDED | 0x37;
constexpr uint16_t PC_KEY_PAUSE = 0x245;
constexpr int PC_KEY_MAX_BYTES = 6;

// The bytes a key sends going down (or repeating) or up; their number.
int pc_key_bytes(uint16_t key, bool down, uint8_t out[PC_KEY_MAX_BYTES]);
// A key by its name in input scripts ("A", "F1", "LSHIFT", "UP", "KP_ENTER",
// ...; case does not matter) or as a number ("0x1E", "0xE048" for an
// extended key); 0 when unknown.
uint16_t pc_key_from_name(std::string_view name);
// The script name of a key, or null for a key without one.
const char* pc_key_name(uint16_t key);
// Every named key in turn (for tests): false past the last.
bool pc_key_at(int index, uint16_t& key, const char*& name);

struct InputConfig {
    bool mouse = true; // false: no driver answers the reset, as on a machine without one
};

class Input {
public:
    explicit Input(const InputConfig& config = InputConfig{});
    virtual ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Interrupt 9: the handler of keyboard bytes; null gives them to the BIOS.
    KeyboardHandler keyboard_handler() const { return keyboard_handler_; }
    void set_keyboard_handler(KeyboardHandler handler) { keyboard_handler_ = handler; }

    // INT 16h function 12h, low byte: bit 0 right shift, 1 left shift, 2 ctrl, 3 alt.
    uint8_t bios_shift_flags() const;
    // Function 11h: true when a key waits; `key` (scan code << 8) is not taken.
    bool bios_key_waiting(uint16_t* key) const;
    // Function 10h without waiting: the next key (scan code << 8), 0 when none.
    // The character byte is not emulated and is 0.
    uint16_t bios_read_key();

    // INT 33h function 0: true when a driver answers (0xFFFF); drops the
    // event handler. Always false without a mouse.
    bool mouse_reset();
    // Function 0Ch: the handler is called for events with a bit in `mask`.
    void mouse_set_event_handler(uint16_t mask, MouseEventHandler handler);
    uint16_t motion_x() const { return motion_x_; }
    uint16_t motion_y() const { return motion_y_; }

    // Main-thread work: delivers what has arrived to the handlers.
    virtual void pump() {}
    // True once nothing more can arrive (a script played out, the window
    // closed), so a wait for a key would never end.
    virtual bool ended() const { return false; }

    // For back ends and tests: one byte from the keyboard; the bytes of a
    // key; mouse motion in driver units (mickeys) and button changes, given
    // to the event handler as one event.
    void key_byte(uint8_t byte);
    void key(uint16_t pc_key, bool down);
    void mouse_event(int dx, int dy, uint16_t buttons);

    // Tests: the display switched away from the game (a script's "display
    // off") until switched back; the game reads it as an inactive display.
    bool display_switched_off() const { return display_off_; }
    void switch_display(bool off) { display_off_ = off; }

private:
    void bios_byte(uint8_t byte);

    InputConfig config_;
    KeyboardHandler keyboard_handler_ = nullptr;
    MouseEventHandler mouse_handler_ = nullptr;
    uint16_t mouse_mask_ = 0;
    uint16_t motion_x_ = 0;
    uint16_t motion_y_ = 0;
    // The BIOS's own keyboard handler.
    uint8_t bios_held_ = 0; // 1 right shift, 2 left shift, 4/8 left/right ctrl, 16/32 left/right alt
    uint8_t bios_previous_ = 0;
    uint8_t bios_skip_ = 0; // bytes of a Pause sequence still to come
    uint16_t bios_buffer_[16] = {};
    uint8_t bios_head_ = 0;
    uint8_t bios_tail_ = 0;
    bool display_off_ = false;
};

// What an input script's named targets and waits ask the program, which
// alone knows its windows and screens (README.md, HOSPITAL_INPUT). Set
// before a script is read; without them a script that names a target or
// waits does not parse.
enum class ScriptWait : uint8_t { window, closed, screen };
struct ScriptQueries {
    // Whether the program knows the name: a target of `move to` (target
    // true) or what a wait of that kind names.
    bool (*known)(std::string_view name, bool target, ScriptWait kind) = nullptr;
    // Whether the wait is over: the window open, the window closed, the
    // screen shown.
    bool (*holds)(ScriptWait kind, std::string_view name) = nullptr;
    // The target's middle on the screen; false when it is not on show.
    bool (*place)(std::string_view target, int& x, int& y) = nullptr;
    // The mouse motion in driver units that takes the pointer to (x, y).
    void (*motion_to)(int x, int y, int& dx, int& dy) = nullptr;
};
void set_script_queries(const ScriptQueries& queries);

// Null back end: nothing ever arrives.
std::unique_ptr<Input> make_null_input(const InputConfig& config = InputConfig{});
// Null back end playing a script of timed events against the clock in use
// (the format is in README.md, HOSPITAL_INPUT). Null, with the line and the
// reason in `error`, when the script does not parse.
std::unique_ptr<Input> make_script_input(std::string_view script, const InputConfig& config, std::string* error);
// The same from a host file.
std::unique_ptr<Input> make_script_input_file(const std::string& path, const InputConfig& config, std::string* error);
// Real back end: the SDL display's key and mouse events (the display hands
// them over while it pumps).
std::unique_ptr<Input> make_sdl_input(const InputConfig& config = InputConfig{});

// The input in use: a null one until another is set.
Input& input();
void set_input(std::unique_ptr<Input> i);
// The input's main-thread work, for the clock's pump hook.
void pump_input();

// For tests of the real back end: synthetic SDL events on SDL's queue (SDL's
// video must be started). `scancode` is an SDL scancode (the USB usage of
// the key); `button` 1 left, 2 middle, 3 right. False when SDL refused.
bool sdl_push_key(int scancode, bool down, bool repeat = false);
bool sdl_push_mouse_motion(int x, int y, int xrel, int yrel);
bool sdl_push_mouse_button(int button, bool down);

} // namespace platform
