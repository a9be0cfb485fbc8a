/*
 * Tests keyboard and mouse input: PC scan-code bytes for named keys, the timed script back end
 * played against a virtual clock, script waits and moves that ask the program through
 * ScriptQueries, the BIOS shift flags and key buffer, and the SDL back end fed synthetic events
 * under SDL's dummy video driver. Handlers are free functions that record into one static
 * Received, which each fixture test clears in SetUp. The fixture hands its clock to set_clock and
 * keeps a raw pointer to advance it. Tests advance the clock, pump, then check what arrived, so
 * events due by the current time arrive on the next pump.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

// What reached the keyboard and mouse handlers.
struct Received {
    std::vector<uint8_t> bytes;
    struct MouseCall {
        uint16_t events;
        uint16_t x;
        uint16_t y;
    };
    // One entry per handler call, with the driver's 16-bit counters as x and y.
    std::vector<MouseCall> mouse;
};

Received& received()
{
    // A function-local static, so the free handler functions can record without any context; SetUp
    // resets it.
    static Received r;
    return r;
}

void keep_byte(uint8_t b) { received().bytes.push_back(b); }
void keep_mouse(uint16_t events, uint16_t x, uint16_t y) { received().mouse.push_back({events, x, y}); }

struct InputTest : ::testing::Test {
    // Points into the clock handed to set_clock; it stays valid until TearDown clears the clock.
    platform::VirtualClock* clock = nullptr;

    void SetUp() override
    {
        received() = Received{};
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        clock = c.get();
        platform::set_clock(std::move(c));
    }

    void TearDown() override
    {
        // Input, display and clock are removed in that order after each test.
        platform::set_input(nullptr);
        platform::set_display(nullptr);
        platform::set_clock(nullptr);
    }

    // A script input with both handlers in place.
    platform::Input& script(const std::string& text, platform::InputConfig config = {})
    {
        std::string error;
        auto in = platform::make_script_input(text, config, &error);
        EXPECT_TRUE(in) << error;
        // On a script error the test goes on with a null input, so the failure shows as an
        // expectation rather than a crash.
        if (!in)
            in = platform::make_null_input(config);
        platform::set_input(std::move(in));
        platform::Input& i = platform::input();
        i.set_keyboard_handler(keep_byte);
        // mouse_reset reports whether a mouse is present, which the config decides.
        EXPECT_EQ(i.mouse_reset(), config.mouse);
        // Mask 0x7F passes every event kind used here to keep_mouse.
        i.mouse_set_event_handler(0x7F, keep_mouse);
        return i;
    }
};

std::vector<uint8_t> bytes_of(uint16_t key, bool down)
{
    uint8_t b[platform::PC_KEY_MAX_BYTES];
    // The buffer is sized for the longest sequence; n is how many bytes this key gives.
    const int n = platform::pc_key_bytes(key, down, b);
    return std::vector<uint8_t>(b, b + n);
}

TEST(PcKeys, BytesOfOrdinaryExtendedAndSpecialKeys)
{
    using V = std::vector<uint8_t>;
    struct Case {
        const char* name;
        V down;
        V up;
    } cases[] = {
        {"A", {0x1E}, {0x9E}},
        {"esc", {0x01}, {0x81}},
        {"LSHIFT", {0x2A}, {0xAA}},
        {"UP", {0xE0, 0x48}, {0xE0, 0xC8}},
        {"RCTRL", {0xE0, 0x1D}, {0xE0, 0x9D}},
        {"KP_ENTER", {0xE0, 0x1C}, {0xE0, 0x9C}},
        {"0x25", {0x25}, {0xA5}},
        {"0xE053", {0xE0, 0x53}, {0xE0, 0xD3}},
        {"PRINTSCREEN", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        {"PAUSE", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
    };
    // Names match regardless of case, and hex names give raw codes. A key-up sets bit 7 of the
    // last code byte and keeps any E0 prefix, so UP is E0 48 down and E0 C8 up. Print Screen wraps
    // its code in fake shift bytes, reversed on release, and Pause sends its six bytes on press
    // and nothing on release.
    for (const Case& c : cases) {
        const uint16_t key = platform::pc_key_from_name(c.name);
        ASSERT_NE(key, 0) << c.name;
        EXPECT_EQ(bytes_of(key, true), c.down) << c.name;
        EXPECT_EQ(bytes_of(key, false), c.up) << c.name;
    }
    // Each of these names gives 0, the value for no key.
    for (const char* bad : {"", "NOPE", "0x80", "0xE000", "0xE180", "0x", "0x1FFFF"})
        EXPECT_EQ(platform::pc_key_from_name(bad), 0) << bad;
}

TEST(PcKeys, EveryNamedKeyHasItsOwnBytes)
{
    std::vector<std::vector<uint8_t>> seen;
    uint16_t key = 0;
    const char* name = nullptr;
    // pc_key_at walks the named keys until it returns false; each name must round-trip both ways
    // and give press bytes that no other named key gives.
    for (int i = 0; platform::pc_key_at(i, key, name); ++i) {
        EXPECT_EQ(platform::pc_key_from_name(name), key) << name;
        EXPECT_STREQ(platform::pc_key_name(key), name);
        const std::vector<uint8_t> down = bytes_of(key, true);
        ASSERT_FALSE(down.empty()) << name;
        for (const auto& other : seen)
            EXPECT_NE(other, down) << name;
        seen.push_back(down);
    }
    EXPECT_GT(seen.size(), 100u);
}

TEST_F(InputTest, ScriptPlaysAgainstTheClock)
{
    platform::Input& in = script("# a comment line\n"
                                 "\n"
                                 "40 press LSHIFT\n"
                                 "+0 tap a\n"
                                 "+40 release LSHIFT\n"
                                 "120 bytes E0 2a e0 37\n"
                                 "120 move 5 -3\n"
                                 "+10 click left\n"
                                 "200 down right\n");
    // Times are milliseconds on the virtual clock, absolute or, with "+", after the previous line;
    // at 0 nothing is due yet.
    in.pump();
    EXPECT_TRUE(received().bytes.empty());
    EXPECT_FALSE(in.ended());

    clock->advance_ms(40);
    in.pump();
    // At 40 the shift press and the tap's press and release of A arrive in script order.
    EXPECT_EQ(received().bytes, (std::vector<uint8_t>{0x2A, 0x1E, 0x9E}));

    clock->advance_ms(39);
    in.pump();
    EXPECT_EQ(received().bytes.size(), 3u) << "79 ms: the release is due at 80";
    clock->advance_ms(1);
    in.pump();
    EXPECT_EQ(received().bytes.back(), 0xAA);

    // At 130 the raw bytes, the move and the click due at 120 + 10 arrive; a click gives a
    // left-down and a left-up event, both carrying the counter x of 5.
    clock->advance_ms(50);
    in.pump();
    EXPECT_EQ(received().bytes, (std::vector<uint8_t>{0x2A, 0x1E, 0x9E, 0xAA, 0xE0, 0x2A, 0xE0, 0x37}));
    ASSERT_EQ(received().mouse.size(), 3u);
    EXPECT_EQ(received().mouse[0].events, platform::MOUSE_MOVED);
    EXPECT_EQ(received().mouse[0].x, 5);
    EXPECT_EQ(received().mouse[0].y, 0xFFFD) << "the driver's counters are 16-bit and wrap";
    EXPECT_EQ(received().mouse[1].events, platform::MOUSE_LEFT_DOWN);
    EXPECT_EQ(received().mouse[2].events, platform::MOUSE_LEFT_UP);
    EXPECT_EQ(received().mouse[2].x, 5);
    EXPECT_FALSE(in.ended());

    // The right press at 200 is the last line, so after it the script reports that it has ended.
    clock->advance_ms(100);
    in.pump();
    ASSERT_EQ(received().mouse.size(), 4u);
    EXPECT_EQ(received().mouse[3].events, platform::MOUSE_RIGHT_DOWN);
    EXPECT_TRUE(in.ended());
}

TEST_F(InputTest, ScriptSwitchesTheDisplayOffAndOnAgainstTheClock)
{
    platform::Input& in = script("40 display off\n+0 tap a\n80 display on\n");
    in.pump();
    EXPECT_FALSE(in.display_switched_off());
    // At 40 the display goes off and at 80 it comes back on; display_switched_off follows the last
    // switch played.
    clock->advance_ms(40);
    in.pump();
    EXPECT_TRUE(in.display_switched_off());
    EXPECT_EQ(received().bytes, (std::vector<uint8_t>{0x1E, 0x9E})) << "the key beside it still arrives";
    EXPECT_TRUE(received().mouse.empty()) << "no mouse event comes of it";
    clock->advance_ms(40);
    in.pump();
    EXPECT_FALSE(in.display_switched_off());
    EXPECT_TRUE(in.ended());
}

// The program's side of named targets and waits, as a test sets it: one
// window "w" (shut until the test opens it), one target "t" at (100, 50),
// and a pointer at (10, 10) that every motion starts from.
struct FakeProgram {
    bool open = false;
    int pointer_x = 10;
    int pointer_y = 10;
};

FakeProgram& fake_program()
{
    static FakeProgram p;
    return p;
}

platform::ScriptQueries fake_queries()
{
    platform::ScriptQueries q;
    // known is asked when a script is parsed: targets are only t, screens only game, windows only
    // w.
    q.known = [](std::string_view name, bool target, platform::ScriptWait kind) {
        return target ? name == "t" : kind == platform::ScriptWait::screen ? name == "game" : name == "w";
    };
    q.holds = [](platform::ScriptWait kind, std::string_view name) {
        if (kind == platform::ScriptWait::screen)
            return name == "game";
        // wait window w holds while open is true, and wait closed w while it is false.
        return name == "w" && fake_program().open == (kind == platform::ScriptWait::window);
    };
    q.place = [](std::string_view target, int& x, int& y) {
        x = 100;
        y = 50;
        // place always gives (100, 50) but succeeds only for t while the window is open.
        return target == "t" && fake_program().open;
    };
    q.motion_to = [](int x, int y, int& dx, int& dy) {
        // The pointer is never moved here, so every motion is measured from (10, 10).
        dx = x - fake_program().pointer_x;
        dy = y - fake_program().pointer_y;
    };
    return q;
}

struct ScriptQueryTest : InputTest {
    void SetUp() override
    {
        InputTest::SetUp();
        fake_program() = FakeProgram{};
        // Queries are installed before any script is made, since names are checked when the script
        // is parsed.
        platform::set_script_queries(fake_queries());
    }
    void TearDown() override
    {
        // Clearing the queries leaves later tests with no program answers.
        platform::set_script_queries({});
        InputTest::TearDown();
    }
};

// A wait stops the script's clock until what it waits for holds; the lines
// after it keep their distance from the moment it did.
TEST_F(ScriptQueryTest, AWaitHoldsTheScriptsClockAndAMoveGoesToTheNamedPlace)
{
    platform::Input& in = script("40 wait window w\n+40 move to t\n+0 tap a\n+40 move to 7 9\n"
                                 "+0 wait closed w\n+0 tap b\n+0 wait screen game\n+0 tap c\n");
    // At 1000 ms the window is still shut, so the wait due at 40 holds back everything after it.
    clock->advance_ms(1000);
    in.pump();
    EXPECT_TRUE(received().mouse.empty() && received().bytes.empty()) << "the window never opened";
    EXPECT_FALSE(in.ended());

    fake_program().open = true;
    // The wait ends at the current 1000 ms, so the +40 lines fall due at 1040, with the +0 lines
    // alongside them.
    in.pump();
    EXPECT_TRUE(received().mouse.empty()) << "due 40 ms after the wait ended";
    clock->advance_ms(39);
    in.pump();
    EXPECT_TRUE(received().mouse.empty());
    clock->advance_ms(1);
    in.pump();
    ASSERT_EQ(received().mouse.size(), 1u);
    EXPECT_EQ(received().mouse[0].events, platform::MOUSE_MOVED);
    // Moving to t gives a motion of (100 - 10, 50 - 10) = (90, 40), reported as the running
    // counters.
    EXPECT_EQ(received().mouse[0].x, 90);
    EXPECT_EQ(received().mouse[0].y, 40);
    EXPECT_EQ(received().bytes, (std::vector<uint8_t>{0x1E, 0x9E}));

    clock->advance_ms(40);
    in.pump();
    ASSERT_EQ(received().mouse.size(), 2u);
    EXPECT_EQ(received().mouse[1].x, static_cast<uint16_t>(90 - 3)) << "from (10, 10) to (7, 9)";
    EXPECT_EQ(received().mouse[1].y, static_cast<uint16_t>(40 - 1));
    EXPECT_EQ(received().bytes.size(), 2u) << "b waits for the window to close";

    // Closing the window lets b through; the screen wait holds at once, and c follows on the same
    // pump: B is 30 B0 and C is 2E AE.
    fake_program().open = false;
    in.pump();
    EXPECT_EQ(received().bytes, (std::vector<uint8_t>{0x1E, 0x9E, 0x30, 0xB0, 0x2E, 0xAE}));
    EXPECT_TRUE(in.ended());
}

TEST_F(ScriptQueryTest, ATargetNotOnShowStopsTheRunWithItsLine)
{
    platform::Input& in = script("40 tap a\n80 move to t\n");
    clock->advance_ms(80);
    EXPECT_EXIT(in.pump(), ::testing::ExitedWithCode(1), "HOSPITAL_INPUT: line 2: t is not on show");
}

TEST_F(ScriptQueryTest, NamesTheProgramDoesNotKnowAreRefusedWithTheLine)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"10 move to nowhere\n", "line 1: no target named nowhere"},
        {"10 move to\n", "line 1: move to needs a target's name or a point"},
        {"10 move to 1 2 3\n", "line 1: move to needs a target's name or a point"},
        {"10 move to -1 5\n", "line 1: move to needs a point from 0 to 32767 across and down"},
        {"10 tap a\n20 wait window t\n", "line 2: no window named t"},
        {"10 wait closed nowhere\n", "line 1: no window named nowhere"},
        {"10 wait screen w\n", "line 1: no screen named w"},
        {"10 wait window\n", "line 1: wait needs window, closed or screen and a name"},
        {"10 wait for w\n", "line 1: wait needs window, closed or screen and a name"},
    };
    // Each script is refused when it is parsed, with the error naming the script line; a point
    // must lie from 0 to 32767 on each axis.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::make_script_input(c.script, {}, &error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
    // Without the program's answers no name is known.
    platform::set_script_queries({});
    std::string error;
    // With no queries installed, no window is known, and even a move to a point is refused.
    EXPECT_FALSE(platform::make_script_input("10 wait window w\n", {}, &error));
    EXPECT_EQ(error, "line 1: no window named w");
    EXPECT_FALSE(platform::make_script_input("10 move to 5 5\n", {}, &error));
    EXPECT_EQ(error, "line 1: move to needs the program's windows");
}

TEST_F(InputTest, ScriptErrorsNameTheLine)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"10 press A\n20 jump\n", "line 2: unknown command jump"},
        {"10 press NOKEY\n", "line 1: unknown key NOKEY"},
        {"20 tap A\n10 tap B\n", "line 2: time goes backwards"},
        {"x tap A\n", "line 1: bad time"},
        {"10\n", "line 1: a time and a command are needed"},
        {"10 bytes 1FF\n", "line 1: bad byte 1FF"},
        {"10 bytes\n", "line 1: bytes are needed"},
        {"10 move 1\n", "line 1: move needs two counts from -32768 to 32767"},
        {"10 move 1 40000\n", "line 1: move needs two counts from -32768 to 32767"},
        {"10 click wheel\n", "line 1: a button (left, right, middle) is needed"},
        {"10 press A B\n", "line 1: one key is needed"},
        {"10 display\n", "line 1: display needs off or on"},
        {"10 display dim\n", "line 1: display needs off or on"},
        {"10 display off on\n", "line 1: display needs off or on"},
    };
    // Errors name the offending script line: times must not decrease, bytes are hex up to FF, move
    // counts lie from -32768 to 32767, and each command takes its exact number of arguments.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::make_script_input(c.script, {}, &error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
    std::string error;
    // A file that cannot be read is reported with its path.
    EXPECT_FALSE(platform::make_script_input_file("/nonexistent/input.txt", {}, &error));
    EXPECT_EQ(error, "cannot read /nonexistent/input.txt");
}

TEST_F(InputTest, WithoutAMouseTheResetFailsAndNothingArrives)
{
    platform::InputConfig no_mouse;
    no_mouse.mouse = false;
    platform::Input& in = script("0 move 3 3\n0 click left\n0 tap A\n", no_mouse);
    // With mouse false the reset fails, so motion and clicks neither reach a handler nor move the
    // counter, while keys still arrive.
    in.pump();
    EXPECT_TRUE(received().mouse.empty());
    EXPECT_EQ(in.motion_x(), 0);
    EXPECT_EQ(received().bytes, (std::vector<uint8_t>{0x1E, 0x9E})) << "the keyboard still works";
}

TEST_F(InputTest, MouseHandlerSeesOnlyMaskedEventsButCountersAlwaysMove)
{
    platform::Input& in = script("0 move 2 0\n0 click middle\n");
    // The new handler's mask has only MOUSE_MIDDLE_UP, and it replaces the earlier handler; the
    // move is not delivered, but the counter still moved, so the middle-up carries x = 2.
    in.mouse_set_event_handler(platform::MOUSE_MIDDLE_UP, keep_mouse);
    in.pump();
    ASSERT_EQ(received().mouse.size(), 1u);
    EXPECT_EQ(received().mouse[0].events, platform::MOUSE_MIDDLE_UP);
    EXPECT_EQ(received().mouse[0].x, 2);
    // A reset drops the handler and the counters.
    EXPECT_TRUE(in.mouse_reset());
    EXPECT_EQ(in.motion_x(), 0);
    // After the reset no handler is set, so even a middle-up goes nowhere.
    in.mouse_event(1, 1, platform::MOUSE_MIDDLE_UP);
    EXPECT_EQ(received().mouse.size(), 1u);
}

// Without a handler of its own, keys go to the BIOS: shift flags and a key
// buffer of fifteen keys; modifiers, lock keys, fake shifts and key-ups are
// not buffered.
TEST_F(InputTest, BiosKeepsShiftFlagsAndFifteenKeys)
{
    // The null input has no keyboard handler installed, so keys take the BIOS path.
    platform::set_input(platform::make_null_input());
    platform::Input& in = platform::input();
    in.key(platform::pc_key_from_name("LSHIFT"), true);
    in.key(platform::pc_key_from_name("RALT"), true);
    // Left Shift is bit 0x02, Ctrl 0x04 and Alt 0x08, and the right-hand keys set the same bits;
    // releasing right Alt clears its bit.
    EXPECT_EQ(in.bios_shift_flags(), 0x02 | 0x08);
    in.key(platform::pc_key_from_name("RALT"), false);
    in.key(platform::pc_key_from_name("RCTRL"), true);
    EXPECT_EQ(in.bios_shift_flags(), 0x02 | 0x04);
    EXPECT_FALSE(in.bios_key_waiting(nullptr));

    in.key(platform::PC_KEY_PRINT_SCREEN, true);
    in.key(platform::PC_KEY_PRINT_SCREEN, false);
    EXPECT_EQ(in.bios_shift_flags(), 0x02 | 0x04) << "the fake shifts change no flag";
    uint16_t key = 0;
    ASSERT_TRUE(in.bios_key_waiting(&key));
    // Print Screen is buffered as scan code 0x37 in the high byte with 0 in the low byte;
    // bios_key_waiting peeks without removing the key, and bios_read_key removes it.
    EXPECT_EQ(key, 0x3700);
    EXPECT_EQ(in.bios_read_key(), 0x3700);

    in.key(platform::PC_KEY_PAUSE, true);
    EXPECT_EQ(in.bios_shift_flags(), 0x02 | 0x04) << "Pause's ctrl bytes are not a ctrl key";
    EXPECT_FALSE(in.bios_key_waiting(nullptr));

    // Q to ] and A to G: seventeen keys, no modifier among them.
    std::vector<uint16_t> codes;
    for (uint16_t c = 0x10; c <= 0x1B; ++c)
        codes.push_back(c);
    for (uint16_t c = 0x1E; c <= 0x22; ++c)
        codes.push_back(c);
    // Seventeen presses overfill the fifteen-key buffer: the first fifteen come back in order, the
    // last two are dropped, and an empty buffer reads 0.
    for (uint16_t c : codes)
        in.key(c, true);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(in.bios_read_key(), codes[i] << 8);
    EXPECT_EQ(in.bios_read_key(), 0);
}

// The real back end under SDL's dummy video driver: synthetic SDL key
// events give exactly the bytes a script gives for the same keys.
TEST_F(InputTest, SdlKeysGiveTheSameBytesAsTheScript)
{
    // SDL_VIDEODRIVER is set before the SDL display is made, so SDL starts its dummy driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<platform::Display> window = platform::make_sdl_display(&error);
    ASSERT_TRUE(window) << error;
    platform::set_display(std::move(window));
    platform::set_input(platform::make_sdl_input());
    platform::input().set_keyboard_handler(keep_byte);

    // SDL scancodes are the USB usage numbers of the key positions.
    struct Key {
        int sdl;
        const char* name;
    } keys[] = {
        {4, "A"},          {29, "Z"},         {30, "1"},         {39, "0"},         {40, "ENTER"},
        {41, "ESCAPE"},    {42, "BACKSPACE"}, {43, "TAB"},       {44, "SPACE"},     {45, "MINUS"},
        {49, "HASH"},      {51, "SEMICOLON"}, {53, "GRAVE"},     {56, "SLASH"},     {58, "F1"},
        {67, "F10"},       {68, "F11"},       {69, "F12"},       {70, "PRINTSCREEN"}, {72, "PAUSE"},
        {73, "INSERT"},    {74, "HOME"},      {75, "PAGEUP"},    {76, "DELETE"},    {79, "RIGHT"},
        {80, "LEFT"},      {81, "DOWN"},      {82, "UP"},        {84, "KP_DIVIDE"}, {85, "KP_MULTIPLY"},
        {88, "KP_ENTER"},  {89, "KP_1"},      {98, "KP_0"},      {100, "BACKSLASH"}, {224, "LCTRL"},
        {225, "LSHIFT"},   {226, "LALT"},     {228, "RCTRL"},    {229, "RSHIFT"},   {230, "RALT"},
    };
    // Each key goes through SDL as press, typematic repeat and release, then through a script as
    // press, press and release; the two byte sequences must match and must not be empty.
    for (const Key& k : keys) {
        received().bytes.clear();
        ASSERT_TRUE(platform::sdl_push_key(k.sdl, true));
        ASSERT_TRUE(platform::sdl_push_key(k.sdl, true, true)); // typematic repeat
        ASSERT_TRUE(platform::sdl_push_key(k.sdl, false));
        platform::pump_display();
        const std::vector<uint8_t> from_sdl = received().bytes;

        received().bytes.clear();
        std::string text = std::string("0 press ") + k.name + "\n0 press " + k.name + "\n0 release " + k.name + "\n";
        // The scripted input is not installed; it is pumped directly, with its own handler set to
        // the same recorder.
        auto scripted = platform::make_script_input(text, {}, &error);
        ASSERT_TRUE(scripted) << error;
        scripted->set_keyboard_handler(keep_byte);
        scripted->pump();
        EXPECT_EQ(from_sdl, received().bytes) << k.name;
        EXPECT_FALSE(from_sdl.empty()) << k.name;
    }
    // Pinned beside the property: A, its repeat and its release.
    received().bytes.clear();
    platform::sdl_push_key(4, true);
    platform::sdl_push_key(4, true, true);
    platform::sdl_push_key(4, false);
    platform::pump_display();
    // A repeat sends the make code again, so A gives 1E 1E 9E.
    EXPECT_EQ(received().bytes, (std::vector<uint8_t>{0x1E, 0x1E, 0x9E}));
}

// Window motion becomes frame pixels: a 320 x 200 frame shown 640 x 480, so
// two window pixels across are one driver unit, the odd one kept.
TEST_F(InputTest, SdlMouseMotionInFramePixelsAndButtons)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<platform::Display> window = platform::make_sdl_display(&error);
    ASSERT_TRUE(window) << error;
    // Mode 0x13 gives a 320 x 200 frame shown in a 640 x 480 window, which sets the motion scale.
    window->bios_set_mode(0x13);
    platform::set_display(std::move(window));
    platform::set_input(platform::make_sdl_input());
    platform::Input& in = platform::input();
    ASSERT_TRUE(in.mouse_reset());
    in.mouse_set_event_handler(0x7F, keep_mouse);

    // The arguments are the position, then the relative motion; one window pixel across is half a
    // frame pixel, so no event comes and the half is kept.
    ASSERT_TRUE(platform::sdl_push_mouse_motion(10, 10, 1, 0));
    platform::pump_display();
    EXPECT_TRUE(received().mouse.empty()) << "half a unit is kept";
    // Together with the kept half this gives x = 1; 12 window rows at 2.4 each give y = 5; -10
    // across is -5 units, taking the counter from 1 to -4.
    ASSERT_TRUE(platform::sdl_push_mouse_motion(11, 10, 1, 0));
    ASSERT_TRUE(platform::sdl_push_mouse_motion(11, 22, 0, 12));
    ASSERT_TRUE(platform::sdl_push_mouse_motion(1, 22, -10, 0));
    // SDL numbers its buttons 1 left, 2 middle and 3 right, giving left-down, right-down and
    // middle-up events.
    ASSERT_TRUE(platform::sdl_push_mouse_button(1, true));
    ASSERT_TRUE(platform::sdl_push_mouse_button(3, true));
    ASSERT_TRUE(platform::sdl_push_mouse_button(2, false));
    platform::pump_display();
    ASSERT_EQ(received().mouse.size(), 6u);
    EXPECT_EQ(received().mouse[0].x, 1);
    EXPECT_EQ(received().mouse[1].y, 5) << "12 window rows of 2.4 each";
    EXPECT_EQ(received().mouse[2].x, static_cast<uint16_t>(-4));
    EXPECT_EQ(received().mouse[3].events, platform::MOUSE_LEFT_DOWN);
    EXPECT_EQ(received().mouse[4].events, platform::MOUSE_RIGHT_DOWN);
    EXPECT_EQ(received().mouse[5].events, platform::MOUSE_MIDDLE_UP);
    EXPECT_FALSE(in.ended());
}

} // namespace
