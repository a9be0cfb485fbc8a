/*
 * Implements the keyboard and mouse side of Input, the script back end and the process-wide input
 * in use. Keyboard bytes go through key_byte to an installed handler or to the built-in BIOS
 * handler, which tracks modifiers and queues make codes in a 16-slot ring that the bios_* queries
 * read. Mouse events move the wrapping motion counters and reach the event handler through its
 * mask. A script is parsed line by line into timed ScriptEvents up front; ScriptInput::pump then
 * replays those that are due against the clock, stalling at waits until the program's
 * ScriptQueries say they hold. ScriptQueries must be set before parsing, since named targets and
 * waits are checked then.
 */
#include "platform/input.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/clock.h"

namespace platform {

Input::Input(const InputConfig& config) : config_(config) {}

Input::~Input() = default;

// Every keyboard byte, from key() or from a back end, funnels through here; while a handler is
// installed it takes all of them, and the BIOS state below sees none.
void Input::key_byte(uint8_t byte)
{
    if (keyboard_handler_)
        keyboard_handler_(byte);
    else
        bios_byte(byte);
}

// Expands one key change into its whole scan-code sequence and delivers the bytes in order; when
// pc_key_bytes gives zero bytes nothing is delivered.
void Input::key(uint16_t pc_key, bool down)
{
    uint8_t bytes[PC_KEY_MAX_BYTES];
    const int n = pc_key_bytes(pc_key, down, bytes);
    for (int i = 0; i < n; ++i)
        key_byte(bytes[i]);
}

// The BIOS's keyboard handler: shift flags and a 16-slot key buffer that
// holds fifteen keys. Modifier and lock keys go into no buffer; the fake
// shifts around extended keys and the Pause sequence are passed over.
void Input::bios_byte(uint8_t byte)
{
    // The flag comes from the byte before this one, so it must be read before bios_previous_ is
    // overwritten: in 0xE0 0x1D the 0x1D is read as extended and sets bit 8.
    const bool extended = bios_previous_ == 0xE0;
    bios_previous_ = byte;
    if (bios_skip_) {
        --bios_skip_;
        return;
    }
    // Pause sends 0xE1 0x1D 0x45 0xE1 0x9D 0xC5, which is this 0xE1 plus the five skipped bytes,
    // so none of them shifts or queues anything.
    if (byte == 0xE1) {
        bios_skip_ = 5;
        return;
    }
    if (byte == 0xE0)
        return;
    const uint8_t code = byte & 0x7F;
    const bool down = !(byte & 0x80);
    // Print Screen's 0xE0 0x2A and 0xE0 0xAA end here and leave the left shift bit alone.
    if (extended && (code == 0x2A || code == 0x36))
        return;
    // The bit follows bios_held_'s layout: shifts 1 and 2, and ctrl 4 or 8 and alt 16 or 32 by
    // whether 0xE0 came first.
    uint8_t bit = 0;
    switch (code) {
    case 0x36:
        bit = 1;
        break;
    case 0x2A:
        bit = 2;
        break;
    case 0x1D:
        bit = extended ? 8 : 4;
        break;
    case 0x38:
        bit = extended ? 32 : 16;
        break;
    default:
        break;
    }
    // Modifiers only set or clear their bit, on press and on release, and never reach the buffer.
    if (bit) {
        bios_held_ = down ? static_cast<uint8_t>(bios_held_ | bit) : static_cast<uint8_t>(bios_held_ & ~bit);
        return;
    }
    // Releases are not queued, nor are the codes 0x3A, 0x45 and 0x46, which SdlInput maps from
    // Caps Lock, Num Lock and Scroll Lock.
    if (!down || code == 0x3A || code == 0x45 || code == 0x46)
        return;
    // One slot always stays empty so that head == tail means empty: with head 0 and tail 15 the
    // next tail would be 0, so a sixteenth key is dropped.
    const uint8_t next = static_cast<uint8_t>((bios_tail_ + 1) % 16);
    if (next == bios_head_)
        return; // full: the BIOS beeps and drops the key
    // Only the scan code goes in, in the high byte; the 0xE0 prefix is not kept, so Right and
    // keypad 6 both queue 0x4D00.
    bios_buffer_[bios_tail_] = static_cast<uint16_t>(code << 8);
    bios_tail_ = next;
}

// Folds left and right ctrl and alt into one bit each: with right ctrl and left shift held
// (bios_held_ 8|2 = 10) the flags are 2|4 = 6.
uint8_t Input::bios_shift_flags() const
{
    uint8_t flags = bios_held_ & 3;
    if (bios_held_ & 12)
        flags |= 4;
    if (bios_held_ & 48)
        flags |= 8;
    return flags;
}

// Peeks without moving bios_head_, so the same key stays for bios_read_key; key may be null to ask
// only whether one waits.
bool Input::bios_key_waiting(uint16_t* key) const
{
    if (bios_head_ == bios_tail_)
        return false;
    if (key)
        *key = bios_buffer_[bios_head_];
    return true;
}

// Takes the oldest key and advances the head modulo 16.
uint16_t Input::bios_read_key()
{
    if (bios_head_ == bios_tail_)
        return 0;
    const uint16_t key = bios_buffer_[bios_head_];
    bios_head_ = static_cast<uint8_t>((bios_head_ + 1) % 16);
    return key;
}

// Without a mouse nothing is touched; with one, the handler, its mask and both counters go back to
// zero.
bool Input::mouse_reset()
{
    if (!config_.mouse)
        return false;
    mouse_handler_ = nullptr;
    mouse_mask_ = 0;
    motion_x_ = 0;
    motion_y_ = 0;
    return true;
}

// Ignored without a mouse, so no handler is ever installed then.
void Input::mouse_set_event_handler(uint16_t mask, MouseEventHandler handler)
{
    if (!config_.mouse)
        return;
    mouse_mask_ = mask;
    mouse_handler_ = handler;
}

// Counters wrap at 16 bits: motion_x_ 2 plus dx -5 gives 65533. The event bits are MOUSE_MOVED for
// any motion plus the button bits as given; the handler runs only when one of them is in the mask,
// but the counters move either way.
void Input::mouse_event(int dx, int dy, uint16_t buttons)
{
    if (!config_.mouse)
        return;
    motion_x_ = static_cast<uint16_t>(motion_x_ + dx);
    motion_y_ = static_cast<uint16_t>(motion_y_ + dy);
    const uint16_t events = static_cast<uint16_t>(((dx || dy) ? MOUSE_MOVED : 0) | buttons);
    if (mouse_handler_ && (events & mouse_mask_))
        mouse_handler_(events, motion_x_, motion_y_);
}

namespace {

// A back end from which nothing arrives; ended() is true at once, so a wait for a key gives up.
class NullInput : public Input {
public:
    using Input::Input;
    bool ended() const override { return true; }
};

// One set of queries for the whole process, all null until set_script_queries; parse_line and
// ScriptInput both read it.
ScriptQueries& script_queries()
{
    static ScriptQueries queries;
    return queries;
}

// Screen, and any value outside the enum, fall through to the last return.
const char* wait_word(ScriptWait kind)
{
    switch (kind) {
    case ScriptWait::window:
        return "window";
    case ScriptWait::closed:
        return "closed";
    case ScriptWait::screen:
        break;
    }
    return "screen";
}

// A scripted event: key bytes, mouse motion and buttons, the display
// switched off (1) or on (0), the pointer moved to a place (a named target
// or a point), or a wait.
struct ScriptEvent {
    // Script time in milliseconds, compared in pump against clock().milliseconds() once the time
    // taken by waits is added.
    uint64_t at;
    // The script line it came from, set by make_script_input for messages.
    int line = 0;
    // When non-empty the event is a keyboard one, and dx, dy and buttons are not used.
    std::vector<uint8_t> bytes;
    int dx = 0;
    int dy = 0;
    // Mouse event bits; each script event carries one button change.
    uint16_t buttons = 0;
    int8_t display = -1; // -1: not a display event
    bool move_to = false; // to `name`, or to (dx, dy) when it is empty
    bool wait = false;    // until `wait_kind` of `name` holds
    ScriptWait wait_kind = ScriptWait::window;
    std::string name;
};

// Plays the parsed events in order: next_ only moves forward, and each event runs once, when its
// time plus shift_ has come.
class ScriptInput : public Input {
public:
    ScriptInput(std::vector<ScriptEvent> events, const InputConfig& config)
        : Input(config), events_(std::move(events))
    {
    }

    // A run that ends inside a wait says what it waited for, so that a test
    // whose window never came shows why.
    ~ScriptInput() override
    {
        // Reports only when pump reached the wait and found it not yet holding; a wait that was
        // never due stays silent.
        if (next_ < events_.size() && events_[next_].wait && waiting_)
            std::fprintf(stderr, "HOSPITAL_INPUT: line %d: the run ended while waiting for %s %s\n",
                         events_[next_].line, wait_word(events_[next_].wait_kind), events_[next_].name.c_str());
    }

    void pump() override
    {
        // Handlers called below may read the clock, which pumps again; the guard keeps that nested
        // call from delivering events out of order.
        if (in_pump_)
            return;
        in_pump_ = true;
        const uint64_t now = clock().milliseconds();
        // Every due event runs in one call, so a press and a release at the same time arrive
        // together.
        while (next_ < events_.size() && events_[next_].at + shift_ <= now) {
            const ScriptEvent& e = events_[next_];
            if (e.wait) {
                waiting_ = true;
                // Not yet: next_ stays on the wait, and later pumps ask again.
                if (!script_queries().holds(e.wait_kind, e.name))
                    break;
                // The script's clock stood still while it waited: the lines
                // after the wait keep their distance from it.
                shift_ = now - e.at;
                // A wait at 1000 that holds when the clock reads 4500 sets shift_ to 3500, so a
                // line at 1200 runs at 4700.
                waiting_ = false;
                ++next_;
                continue;
            }
            // next_ moves before the event is dispatched; e stays valid because events_ never
            // changes while playing.
            ++next_;
            if (e.display >= 0) {
                switch_display(e.display == 1);
                continue;
            }
            if (e.move_to) {
                move_pointer_to(e);
                continue;
            }
            // A key event's bytes each go through key_byte; an event without bytes is a mouse
            // event, either a button change or a plain move.
            for (uint8_t b : e.bytes)
                key_byte(b);
            if (e.bytes.empty())
                mouse_event(e.dx, e.dy, e.buttons);
        }
        in_pump_ = false;
    }

    // A wait that never holds keeps this false.
    bool ended() const override { return next_ >= events_.size(); }

private:
    // A target that is not on show stops the run, as a script that does not
    // parse does: clicking on past it would test nothing.
    void move_pointer_to(const ScriptEvent& e)
    {
        // Without a name, dx and dy hold the point itself; place() overwrites them with the
        // target's middle.
        int x = e.dx;
        int y = e.dy;
        if (!e.name.empty() && !script_queries().place(e.name, x, y)) {
            std::fprintf(stderr, "HOSPITAL_INPUT: line %d: %s is not on show\n", e.line, e.name.c_str());
            std::fflush(nullptr);
            // All streams are flushed first because _Exit runs no destructors and flushes nothing.
            std::_Exit(1);
        }
        int dx = 0;
        int dy = 0;
        // The queries turn the screen point into driver motion, delivered with no buttons as one
        // moved event.
        script_queries().motion_to(x, y, dx, dy);
        mouse_event(dx, dy, 0);
    }

    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    uint64_t shift_ = 0; // the time the waits so far took
    // True while the event at next_ is a wait that has not yet held; the destructor reads it.
    bool waiting_ = false;
    bool in_pump_ = false;
};

// Splits on whitespace into views of line, which must outlive them; a trailing \r from a CRLF file
// is dropped as whitespace.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        const size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Accepts a word only when all of it parses: one leading + is allowed, and 0x or 0X in base 16; a
// minus sign parses only for a signed T, and "12x" or "+" alone fail.
template <class T>
bool number(std::string_view s, T& out, int base = 10)
{
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (base == 16 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.remove_prefix(2);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// Gives the down and up event bits of a named button; the names are case sensitive.
bool button_bits(std::string_view name, uint16_t& down, uint16_t& up)
{
    if (name == "left") {
        down = MOUSE_LEFT_DOWN;
        up = MOUSE_LEFT_UP;
    } else if (name == "right") {
        down = MOUSE_RIGHT_DOWN;
        up = MOUSE_RIGHT_UP;
    } else if (name == "middle") {
        down = MOUSE_MIDDLE_DOWN;
        up = MOUSE_MIDDLE_UP;
    } else {
        return false;
    }
    return true;
}

// Caps each time word at 2^40 before a relative time is added.
constexpr uint64_t SCRIPT_TIME_LIMIT = uint64_t{1} << 40;

// One line; false with the reason in `why`.
bool parse_line(std::string_view line, uint64_t& time, std::vector<ScriptEvent>& out, std::string& why)
{
    // time carries the last event time from line to line; blank lines and lines whose first word
    // starts with # add nothing.
    const std::vector<std::string_view> w = words(line);
    if (w.empty() || w[0][0] == '#')
        return true;
    if (w.size() < 2) {
        why = "a time and a command are needed";
        return false;
    }
    uint64_t t = 0;
    if (!number(w[0], t) || t > SCRIPT_TIME_LIMIT) {
        why = "bad time";
        return false;
    }
    // A + time counts from the previous line: after 500, +250 gives 750. An absolute time may
    // repeat the previous one but not go below it.
    if (w[0][0] == '+') {
        t += time;
    } else if (t < time) {
        why = "time goes backwards";
        return false;
    }
    // time is updated before the command is checked; a failing line stops the whole script, so
    // that value is never used.
    time = t;
    const std::string_view cmd = w[1];
    // Appends a blank event at the current time; the pointer lasts only until the next push.
    auto event = [&] {
        out.push_back(ScriptEvent{});
        out.back().at = time;
        return &out.back();
    };
    // Nothing is added for a key that gives no bytes.
    auto key_event = [&](uint16_t key, bool down) {
        uint8_t bytes[PC_KEY_MAX_BYTES];
        const int n = pc_key_bytes(key, down, bytes);
        if (n > 0)
            event()->bytes.assign(bytes, bytes + n);
    };
    if (cmd == "press" || cmd == "release" || cmd == "tap") {
        if (w.size() != 3) {
            why = "one key is needed";
            return false;
        }
        const uint16_t key = pc_key_from_name(w[2]);
        if (!key) {
            why = "unknown key " + std::string(w[2]);
            return false;
        }
        // tap makes two events at the same time, down then up; press and release make one each.
        if (cmd != "release")
            key_event(key, true);
        if (cmd != "press")
            key_event(key, false);
        return true;
    }
    if (cmd == "bytes") {
        if (w.size() < 3) {
            why = "bytes are needed";
            return false;
        }
        ScriptEvent* e = event();
        // Each word is one hex byte from 0 to FF, with or without 0x; a single bad byte fails the
        // line.
        for (size_t i = 2; i < w.size(); ++i) {
            unsigned v = 0;
            if (!number(w[i], v, 16) || v > 0xFF) {
                why = "bad byte " + std::string(w[i]);
                return false;
            }
            e->bytes.push_back(static_cast<uint8_t>(v));
        }
        return true;
    }
    // Checked before plain move, which it would otherwise match; with four words the fourth is
    // taken as a target name, so "move to 5" names a target.
    if (cmd == "move" && w.size() >= 3 && w[2] == "to") {
        const ScriptQueries& q = script_queries();
        ScriptEvent e;
        e.move_to = true;
        if (w.size() == 5) {
            if (!number(w[3], e.dx) || !number(w[4], e.dy) || e.dx < 0 || e.dy < 0 || e.dx > 32767 || e.dy > 32767) {
                why = "move to needs a point from 0 to 32767 across and down";
                return false;
            }
        } else if (w.size() == 4) {
            e.name = std::string(w[3]);
            if (!q.known || !q.known(w[3], true, ScriptWait::window)) {
                why = "no target named " + e.name;
                return false;
            }
        } else {
            why = "move to needs a target's name or a point";
            return false;
        }
        // place and motion_to are required at parse time, so playing never meets a null query.
        if (!q.place || !q.motion_to) {
            why = "move to needs the program's windows";
            return false;
        }
        // Built locally rather than with event(), so the time is set here.
        e.at = time;
        out.push_back(std::move(e));
        return true;
    }
    if (cmd == "wait") {
        const ScriptQueries& q = script_queries();
        ScriptEvent e;
        e.wait = true;
        if (w.size() != 4 || (w[2] != "window" && w[2] != "closed" && w[2] != "screen")) {
            why = "wait needs window, closed or screen and a name";
            return false;
        }
        e.wait_kind = w[2] == "window" ? ScriptWait::window : w[2] == "closed" ? ScriptWait::closed : ScriptWait::screen;
        e.name = std::string(w[3]);
        if (!q.known || !q.holds || !q.known(w[3], false, e.wait_kind)) {
            // A closed wait still says window in this message.
            why = std::string("no ") + (e.wait_kind == ScriptWait::screen ? "screen" : "window") + " named " + e.name;
            return false;
        }
        e.at = time;
        out.push_back(std::move(e));
        return true;
    }
    if (cmd == "move") {
        int dx = 0;
        int dy = 0;
        if (w.size() != 4 || !number(w[2], dx) || !number(w[3], dy) || dx < -32768 || dx > 32767 || dy < -32768 ||
            dy > 32767) {
            why = "move needs two counts from -32768 to 32767";
            return false;
        }
        ScriptEvent* e = event();
        e->dx = dx;
        e->dy = dy;
        return true;
    }
    // click pushes two events at the same time, the down bits then the up bits.
    if (cmd == "down" || cmd == "up" || cmd == "click") {
        uint16_t down = 0;
        uint16_t up = 0;
        if (w.size() != 3 || !button_bits(w[2], down, up)) {
            why = "a button (left, right, middle) is needed";
            return false;
        }
        if (cmd != "up")
            event()->buttons = down;
        if (cmd != "down")
            event()->buttons = up;
        return true;
    }
    if (cmd == "display") {
        if (w.size() != 3 || (w[2] != "off" && w[2] != "on")) {
            why = "display needs off or on";
            return false;
        }
        // off is stored as 1 to match switch_display(e.display == 1) in pump.
        event()->display = w[2] == "off" ? 1 : 0;
        return true;
    }
    why = "unknown command " + std::string(cmd);
    return false;
}

// Owns the input in use; replacing it destroys the old one, which for a script may report an
// unfinished wait.
struct InputHolder {
    std::unique_ptr<Input> current;
};

InputHolder& holder()
{
    static InputHolder h;
    return h;
}

} // namespace

// Copies the queries; scripts parsed before this call saw the earlier set.
void set_script_queries(const ScriptQueries& queries) { script_queries() = queries; }

std::unique_ptr<Input> make_null_input(const InputConfig& config) { return std::make_unique<NullInput>(config); }

std::unique_ptr<Input> make_script_input(std::string_view script, const InputConfig& config, std::string* error)
{
    std::vector<ScriptEvent> events;
    uint64_t time = 0;
    int line_number = 0;
    while (!script.empty()) {
        ++line_number;
        // Lines end at \n and the last may lack one; a script ending in \n gets no empty line
        // after it. Lines count from 1.
        const size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        std::string why;
        const size_t before = events.size();
        const bool parsed = parse_line(line, time, events, why);
        // Every event of the line is stamped with its number for ScriptInput's messages.
        for (size_t i = before; i < events.size(); ++i)
            events[i].line = line_number;
        if (!parsed) {
            if (error)
                *error = "line " + std::to_string(line_number) + ": " + why;
            return nullptr;
        }
    }
    return std::make_unique<ScriptInput>(std::move(events), config);
}

std::unique_ptr<Input> make_script_input_file(const std::string& path, const InputConfig& config, std::string* error)
{
    // Read whole in binary mode; line ends are left to the parser, where \r counts as space.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto input = make_script_input(text.str(), config, &why);
    // The message becomes the path followed by the parser's line and reason.
    if (!input && error)
        *error = path + ", " + why;
    return input;
}

// Creates a null input on first use, so there is always one; the reference lasts until set_input
// replaces it.
Input& input()
{
    InputHolder& h = holder();
    if (!h.current)
        h.current = make_null_input();
    return *h.current;
}

void set_input(std::unique_ptr<Input> i) { holder().current = std::move(i); }

// Unlike input(), creates nothing, so with no input set it does nothing.
void pump_input()
{
    InputHolder& h = holder();
    if (h.current)
        h.current->pump();
}

} // namespace platform
