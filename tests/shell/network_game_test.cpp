// The network game beside the lock-step: the in-game chat (keys to
// commands, the lines every machine keeps, the ticker), the year-end and
// network-criterion exchanges, the deserted game and the wait box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands_fixture.h"
#include "font_fixture.h"
#include "game/display/font_cache.h"
#include "game/display/utilities.h"
#include "game/session/game_chat.h"
#include "game/session/lobby.h"
#include "game/session/net_exchanges.h"
#include "game/settings/language.h"
#include "game/settings/options.h"
#include "game/sim/outcome.h"
#include "game/ui/key_commands.h"
#include "game/ui/ui_hooks.h"
#include "game/view/dirty_cells.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/text.h"
#include "tools/datakit/language_file.h"

namespace {

// Key numbers as chat_key takes them and as GaKeyTableUnshifted is indexed.
constexpr uint8_t ESC = 1;
constexpr uint8_t BACKSPACE = 14;
constexpr uint8_t ENTER = 28;
constexpr uint8_t DELETE_KEY = 83;
constexpr uint8_t F1 = 59;
constexpr uint8_t F2 = 60;
constexpr uint8_t F3 = 61;
constexpr uint8_t F4 = 62;
constexpr uint8_t LEFT = 75;
constexpr uint8_t RIGHT = 77;
constexpr uint8_t KEY_A = 30;
constexpr uint8_t KEY_B = 48;
constexpr uint8_t KEY_1 = 2;
// A modifier flag for chat_key's first argument, not a key number, so sharing the value 1 with ESC
// is no clash.
constexpr uint8_t SHIFT = 1;

// Names every hospital "HOSPn", so ticker lines read "HOSP2:...". It writes fonts 1 and 29 for
// both resolutions with the byte 40 + font, so font 1 draws colour 41, as a later test checks. The
// font cache is then reset so these files are the ones loaded.
struct NetworkGameTest : CommandsTest {
    void SetUp() override
    {
        CommandsTest::SetUp();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            std::snprintf(hospital(p).name, sizeof hospital(p).name, "HOSP%d", p);
        // The ticker's and the wait box's fonts: a space 3 pixels wide,
        // ' ' to 'Z' 4 (lower case has no glyphs).
        for (int resolution : {1, 13})
            for (int font : {1, 29})
                write_font(font_name_list(resolution)[font], static_cast<uint8_t>(40 + font));
        font_cache_state_reset();
    }
    static std::string line_of(int p) { return game_chat_state().lines[p]; }
    static std::string ticker() { return game_chat_state().ticker; }
    // Finds the first key number in 1..127 whose unshifted table entry is the character and feeds
    // it straight to player p's line through chat_type, bypassing the commands. A character with
    // no such key fails the test, which is why lower case is typed.
    static void type(int p, const std::string& text)
    {
        for (char c : text) {
            uint8_t key = 0;
            for (uint8_t k = 0; k < 128 && !key; ++k)
                if (GaKeyTableUnshifted[k] == static_cast<uint8_t>(c))
                    key = k;
            ASSERT_NE(key, 0) << c;
            chat_type(key, p);
        }
    }
    // Types the text and sends player p's line the way the command handler would, without going
    // through a frame.
    static void send(int p, const std::string& text)
    {
        type(p, text);
        chat_send(p);
    }
};

TEST_F(NetworkGameTest, ChatKeysBecomeTheLocalPlayersCommands)
{
    go_network(2, 1);
    const struct {
        const char* what;
        uint8_t modifiers;
        uint8_t key;
        // arg1 carries the key, with bit 7 set when shift is held (KEY_1 | 0x80). For enter it
        // carries the recipients mask set before the key, 0x05 here.
        uint8_t code; // CMD_NONE: no command
        uint16_t arg1;
        bool chat_stays;
    } cases[] = {
        {"no key this frame", 0, 0, CMD_NONE, 0, true},
        {"a letter", 0, KEY_A, CMD_CHAT_TYPE, KEY_A, true},
        {"shift sets bit 7", SHIFT, KEY_1, CMD_CHAT_TYPE, KEY_1 | 0x80, true},
        {"backspace", 0, BACKSPACE, CMD_CHAT_BACKSPACE, 0, true},
        {"delete", 0, DELETE_KEY, CMD_CHAT_BACKSPACE, 0, true},
        {"left arrow swallowed", 0, LEFT, CMD_NONE, 0, true},
        {"right arrow swallowed", 0, RIGHT, CMD_NONE, 0, true},
        {"keys from 127 on", 0, 127, CMD_NONE, 0, true},
        {"esc closes", 0, ESC, CMD_NONE, 0, false},
        {"enter sends to the recipients", 0, ENTER, CMD_CHAT_SEND, 0x05, false},
    };
    // Every case reopens the chat and clears the local record (player 1), so one case's key or
    // closing cannot leak into the next.
    for (const auto& c : cases) {
        key_command_state().chat_mode = 1;
        key_command_state().chat_targets = 0x05;
        record(1) = CommandRecord{};
        chat_key(c.modifiers, c.key);
        // The unary + turns the uint8_t into an int, so gtest prints a number rather than a
        // character.
        EXPECT_EQ(+record(1).code, c.code) << c.what;
        EXPECT_EQ(+record(1).arg1, c.arg1) << c.what;
        EXPECT_EQ(key_command_state().chat_mode != 0, c.chat_stays) << c.what;
    }
}

TEST_F(NetworkGameTest, AFullLineTakesNoMoreKeys)
{
    go_network(2, 0);
    key_command_state().chat_mode = 1;
    // CHAT_LINE_SIZE - 1 characters fill the line and leave room for its terminator. The extra "b"
    // is then dropped by the handler.
    type(0, std::string(CHAT_LINE_SIZE - 1, 'a'));
    EXPECT_EQ(line_of(0).size(), static_cast<size_t>(CHAT_LINE_SIZE - 1));
    type(0, "b");
    EXPECT_EQ(line_of(0), std::string(CHAT_LINE_SIZE - 1, 'a')) << "the handler keeps the line within its bytes";
    // The limit lives only in the handler: chat_key still posts a type command for a full line.
    chat_key(0, KEY_B);
    EXPECT_EQ(record(0).code, CMD_CHAT_TYPE) << "a line of 49 still takes a key on the sending side";
}

// F1 to F3 pick the first, second or third player other than the local one, and F4 picks all
// others. Take 4 players, local 2: the others are 0, 1 and 3, so F3 gives 0x08 and F4 gives 0x01 |
// 0x02 | 0x08 = 0x0B. A key past the others leaves 0x80. Alone, F4 gives CHAT_TO_ALL.
TEST_F(NetworkGameTest, FunctionKeysChooseTheRecipients)
{
    const struct {
        int players;
        int local;
        uint8_t key;
        uint8_t mask; // the mask after the key, from 0x80 before it
    } cases[] = {
        {1, 0, F4, CHAT_TO_ALL}, {1, 0, F1, 0x80}, {2, 0, F1, 0x02}, {2, 0, F4, 0x02},
        {2, 1, F4, 0x01},        {2, 0, F2, 0x80}, {3, 1, F1, 0x01}, {3, 1, F2, 0x04},
        {3, 1, F3, 0x80},        {4, 2, F3, 0x08}, {4, 2, F4, 0x0B},
    };
    for (const auto& c : cases) {
        // For one player only the count is set and no network game is begun.
        if (c.players > 1)
            go_network(c.players, c.local);
        else
            player_state().player_count = 1;
        key_command_state().chat_mode = 1;
        key_command_state().chat_targets = 0x80;
        chat_key(0, c.key);
        EXPECT_EQ(key_command_state().chat_targets, c.mask) << c.players << " players, key " << int(c.key);
        EXPECT_EQ(key_command_state().chat_mode, 1) << c.players;
        // Choosing recipients posts no command and keeps the chat open.
        EXPECT_EQ(record(c.local).code, CMD_NONE) << c.players;
    }
}

TEST_F(NetworkGameTest, HiddenChatCodesInASinglePlayerGame)
{
    // Resized to 44 so section 43, which holds the hidden codes, exists. Sections 0 and 1 get one
    // line each and the rest stay empty.
    datakit::LanguageSections sections = {{"first"}, {"second"}};
    sections.resize(44);
    sections[43] = {"alpha", "beta", "gamma", "delta", "eps", "x6", "x7", "x8", "nine", "..", "after"};
    ASSERT_TRUE(datakit::write_language_file(platform::files().host_path("data/lang-0.dat"), sections));
    free_language_file();
    ASSERT_EQ(load_language_file(), 1);
    // Static so the captureless hook lambda can record into it. The kept hook is put back at the
    // end of the test.
    static std::vector<int> masks;
    const auto kept = ui_hooks().apply_hidden_code;
    ui_hooks().apply_hidden_code = [](int mask) { masks.push_back(mask); };
    const struct {
        const char* line;
        int mask; // -1: no call, the line is sent
        bool sent;
    } cases[] = {
        {"alpha", 32, false}, {"beta", 64, false}, {"gamma", 128, false}, {"delta", 0, false},
        {"x6", -1, false},    {"nine", 0, false},  {"after", -1, true},   {"hello", -1, true},
    };
    player_state().player_count = 1;
    for (const auto& c : cases) {
        masks.clear();
        chat_clear_line(0);
        type(0, c.line);
        record(0) = CommandRecord{};
        key_command_state().chat_mode = 1;
        key_command_state().chat_targets = CHAT_TO_ALL;
        chat_key(0, ENTER);
        EXPECT_EQ(key_command_state().chat_mode, 0) << c.line;
        EXPECT_EQ(masks, c.mask >= 0 ? std::vector<int>{c.mask} : std::vector<int>{}) << c.line;
        EXPECT_EQ(record(0).code, c.sent ? CMD_CHAT_SEND : CMD_NONE) << c.line;
    }
    // In a network game the same line is sent.
    go_network(2, 0);
    masks.clear();
    chat_clear_line(0);
    type(0, "alpha");
    key_command_state().chat_mode = 1;
    chat_key(0, ENTER);
    EXPECT_TRUE(masks.empty());
    EXPECT_EQ(record(0).code, CMD_CHAT_SEND);
    ui_hooks().apply_hidden_code = kept;
}

TEST_F(NetworkGameTest, SentLinesGoOntoTheRecipientsTickersWithTheHospitalName)
{
    go_network(3, 1);
    // One lock-step frame: an empty composite with a single command composed for player p, then
    // processed as every machine would.
    auto frame = [](int p, uint8_t code, uint16_t a1 = 0) {
        std::memset(composite, 0, sizeof composite);
        compose(p, code, a1);
        process_commands();
    };
    // Player 2 types and sends to players 0 and 1 through the commands.
    frame(2, CMD_CHAT_TYPE, KEY_A);
    // Bit 7 is shift, so KEY_B arrives as "B" and the line reads "aB".
    frame(2, CMD_CHAT_TYPE, KEY_B | 0x80);
    EXPECT_EQ(line_of(2), "aB");
    EXPECT_EQ(line_of(1), "") << "each player has a line of his own";
    frame(2, CMD_CHAT_BACKSPACE);
    frame(2, CMD_CHAT_TYPE, KEY_1);
    // The backspace and "1" leave "a1". Mask 0x03 includes the local player 1, so this machine's
    // ticker takes "HOSP2:a1" and player 2's line is emptied.
    frame(2, CMD_CHAT_SEND, 0x03);
    EXPECT_EQ(ticker(), "HOSP2:a1");
    // ticker_x is in 16.16 fixed point, 65536 to a pixel, so a fresh ticker sits exactly at the
    // screen's right edge.
    EXPECT_EQ(game_chat_state().ticker_x, ga_screen().screen_width * 65536) << "an empty ticker starts at the right";
    EXPECT_EQ(game_chat_state().countdown, CHAT_COUNTDOWN);
    EXPECT_EQ(line_of(2), "");
    // Sent past this machine: only the line is cleared.
    frame(0, CMD_CHAT_TYPE, KEY_A);
    // Mask 0x04 names only player 2, not this machine's player 1, so the ticker is untouched.
    frame(0, CMD_CHAT_SEND, 0x04);
    EXPECT_EQ(ticker(), "HOSP2:a1");
    EXPECT_EQ(line_of(0), "");
    // The clear that opening the chat posts empties the line and leaves
    // the local player's chat input open.
    key_command_state().chat_mode = 1;
    // The local player's line is first given a character, so the clear has something to empty.
    frame(1, CMD_CHAT_TYPE, KEY_A);
    frame(1, CMD_CHAT_CLEAR);
    EXPECT_EQ(line_of(1), "");
    EXPECT_EQ(key_command_state().chat_mode, 1);
}

TEST_F(NetworkGameTest, AWaitingTickerTakesBlanksBeforeTheNextMessageAndAFullOneRefuses)
{
    go_network(2, 0);
    send(1, "one");
    // Still coming in from the right: the gap is the least, four blanks.
    send(1, "two");
    EXPECT_EQ(ticker(), "HOSP1:one    HOSP1:two");
    // Ending at the left edge: as many blanks as fill the screen, plus one.
    select_font(1);
    const int32_t space = GaTextStringWidth(" ");
    ASSERT_GT(space, 0);
    // Puts the ticker's right end exactly on the left edge, x = -width, so the next message starts
    // a fresh screen's worth of blanks.
    game_chat_state().ticker_x = -GaTextStringWidth(game_chat_state().ticker) * 65536;
    const size_t before = ticker().size();
    send(1, "x");
    const size_t blanks = ticker().size() - before - std::strlen("HOSP1:x");
    // For a screen 640 pixels wide and a 3-pixel space that is 640 / 3 + 1 = 214 blanks.
    EXPECT_EQ(blanks, static_cast<size_t>(ga_screen().screen_width / space + 1));
    // Nearly full: a message that does not fit whole is refused, and the
    // line is cleared all the same.
    const int32_t right = ga_screen().screen_width * 65536;
    // Leaves 13 characters free while the ticker is still coming in from the right, so four blanks
    // are needed. "long" needs 4 + 6 + 4 = 14 and is refused. "abc" needs 4 + 6 + 3 = 13 and fills
    // the ticker exactly.
    std::string full(CHAT_TICKER_CHARS - 4 - 9, 'z');
    std::memcpy(game_chat_state().ticker, full.c_str(), full.size() + 1);
    game_chat_state().ticker_x = right;
    game_chat_state().countdown = 0;
    send(1, "long");
    EXPECT_EQ(ticker(), full);
    EXPECT_EQ(line_of(1), "");
    // A refused message does not restart the countdown.
    EXPECT_EQ(game_chat_state().countdown, 0);
    send(1, "abc");
    EXPECT_EQ(ticker().size(), static_cast<size_t>(CHAT_TICKER_CHARS)) << "exactly full fits";
    EXPECT_EQ(ticker().substr(ticker().size() - 13), "    HOSP1:abc");
}

TEST_F(NetworkGameTest, ChatCommandsOutOfRangeChangeNothing)
{
    go_network(2, 0);
    // Copied whole so the memcmp below catches a change in any byte of the state, not only the
    // lines.
    const GameChatState before = game_chat_state();
    chat_type(KEY_A, 4);
    chat_type(KEY_A, -1);
    chat_backspace(7);
    chat_send(4);
    chat_clear_line(-3);
    EXPECT_EQ(std::memcmp(&before, &game_chat_state(), sizeof before), 0);
    // Keys whose table entry is not printable leave the line as it was.
    chat_type(0, 0);
    chat_type(0x0F, 0); // Tab
    chat_type(0xFF, 0);
    EXPECT_EQ(line_of(0), "");
}

TEST_F(NetworkGameTest, TheTickerMovesLeftAndDropsWhatHasPassed)
{
    go_network(2, 0);
    send(1, "ab");
    const char* shown = "HOSP1:ABCDEFGHIJKLMNOP"; // glyphs the test font has
    // The ticker is overwritten with upper-case letters because the test font has no lower-case
    // glyphs, so every width below is real.
    std::memcpy(game_chat_state().ticker, shown, std::strlen(shown) + 1);
    draw_chat_ticker();
    const int32_t start = game_chat_state().ticker_x;
    clock->advance_ms(1000);
    draw_chat_ticker();
    // After 1000 ms the ticker has moved by 1000 steps, in the same 16.16 units as ticker_x.
    EXPECT_EQ(start - game_chat_state().ticker_x, 1000 * CHAT_TICKER_STEP_PER_MS) << "35 pixels a second";
    select_font(1);
    const int32_t first = GaTextStringWidth("H");
    // Leaves one pixel of "H" on screen. last_draw_ms is set to now, so the draw moves nothing and
    // nothing is dropped yet.
    game_chat_state().ticker_x = -first * 65536 + 65536; // "H" still shows one pixel
    game_chat_state().last_draw_ms = GaTimerMilliseconds();
    draw_chat_ticker();
    EXPECT_EQ(ticker(), shown);
    clock->advance_ms(1000);
    draw_chat_ticker();
    EXPECT_NE(ticker().substr(0, 1), "H") << "the first character went off the left edge";
    // After dropping the passed characters, the rest of the ticker still reaches past the left
    // edge.
    EXPECT_GT(game_chat_state().ticker_x + GaTextStringWidth(game_chat_state().ticker) * 65536, 0);
}

// The main view and the panel leave their own text window, clip and
// alignment behind, and the frame copy takes only dirty cells: the ticker
// and the input line are drawn against the whole screen as one line, and
// mark the cells they drew.
TEST_F(NetworkGameTest, TheTickerAndTheInputLineReachTheScreenWhateverTextWindowWasLeft)
{
    go_network(2, 0);
    GaScreen& s = ga_screen();
    ASSERT_NE(s.work_buffer, nullptr);
    ASSERT_GE(s.screen_width, 640);
    // The work buffer and the dirty grid start empty, so every pixel and cell found below was put
    // there by the chat.
    std::memset(s.work_buffer, 0, static_cast<size_t>(s.buffer_width) * static_cast<size_t>(s.buffer_height));
    dirty_grid_reset();
    const char* shown = "HOSP1:AB                    CD"; // a gap wider than a narrow window
    std::memcpy(game_chat_state().ticker, shown, std::strlen(shown) + 1);
    game_chat_state().ticker_x = 100 * 65536;
    game_chat_state().last_draw_ms = GaTimerMilliseconds();
    key_command_state().chat_mode = 1;
    key_command_state().chat_targets = CHAT_TO_ALL;
    // A narrow, centred text window far from x 100, as the main view might leave it. Drawing
    // clipped to it or centred in it would miss the pixels checked below.
    GaTextSetWindow(300, 400, 60, 20);
    s.draw_flags = GA_DRAW_TEXT_CENTRE;
    draw_chat_ticker();
    EXPECT_EQ(s.draw_flags, GA_DRAW_TEXT_CENTRE) << "the caller's alignment is kept";
    select_font(1);
    // Where "CD" starts when the line is drawn in one piece from x 100, past a gap wider than that
    // window.
    const int cd = 100 + GaTextStringWidth("HOSP1:AB                    ");
    const auto pixel = [&](int x, int y) { return s.work_buffer[static_cast<size_t>(y) * s.buffer_width + x]; };
    const struct {
        const char* what;
        int x, y;
    } drawn[] = {{"the ticker's first glyph", 100, CHAT_TICKER_Y},
                 {"the ticker's glyph after the gap, on its row", cd, CHAT_TICKER_Y},
                 {"the input line", CHAT_INPUT_X, CHAT_INPUT_Y}};
    for (const auto& d : drawn) {
        SCOPED_TRACE(d.what);
        // Font 1 draws colour 41, so a glyph's inner pixel at one past the start shows that the
        // text reached the screen at that spot.
        EXPECT_EQ(pixel(d.x + 1, d.y + 1), 41);
        EXPECT_GT(dirty_count(d.x / DIRTY_CELL_SIZE, d.y / DIRTY_CELL_SIZE), 0);
    }
    // Nothing of the chat below its rows, nor in a cell it did not touch.
    for (int y = CHAT_TICKER_Y + TEST_FONT_LINE; y < CHAT_TICKER_Y + 3 * TEST_FONT_LINE; ++y)
        EXPECT_EQ(pixel(cd + 1, y), 0) << y;
    EXPECT_EQ(dirty_count(0, 10), 0);
}

// The exchanges: every machine's composite as the library hands it over,
// the local record taken from what the machine passes.
struct ExchangeTest : NetworkGameTest {
    // Every slot of the composite except the local one as the other machines send it. It must hold
    // at least size * MAX_PLAYERS bytes.
    static inline std::vector<uint8_t> peers; // the composite but the local slot

    static void exchange(void* buffer, int size, const void* own)
    {
        const auto* bytes = static_cast<const uint8_t*>(own);
        const std::vector<uint8_t> mine(bytes, bytes + size);
        // The whole composite is copied from peers first, then the local slot is overwritten with
        // a copy of what the machine passed in, as the library hands it back.
        std::memcpy(buffer, peers.data(), static_cast<size_t>(size) * MAX_PLAYERS);
        std::memcpy(static_cast<uint8_t*>(buffer) + local_player() * size, mine.data(), mine.size());
    }
};

TEST_F(ExchangeTest, AtTheYearEndEveryMachineHoldsEachPlayersStatisticsAsSent)
{
    go_network(3, 0);
    network_seam().exchange = exchange;
    std::vector<StatisticsRecord> sent(MAX_PLAYERS);
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        StatisticsRecord& s = sent[static_cast<size_t>(p)];
        s.score = 1000 + p;
        s.balance = -5000 * p;
        s.loan = 77 * p;
        s.cures = static_cast<uint16_t>(10 + p);
        s.deaths = static_cast<uint16_t>(20 + p);
        s.owned_cells = static_cast<uint16_t>(300 + p);
        s.reputation = 400 + p;
        s.heating_locked = static_cast<uint8_t>(p);
        s.staff_kind1 = static_cast<uint16_t>(p + 5);
        s.rat_holes_used = static_cast<uint8_t>(p);
        s.hospital_value = 123456 * p;
        s.reputation_count = 9 + p;
    }
    // More holes than RAT_HOLES, which the receiving side clamps: player 2 ends with RAT_HOLES
    // while player 1 keeps 1.
    sent[2].rat_holes_used = 200; // more than a hospital has rows for
    peers.assign(reinterpret_cast<uint8_t*>(sent.data()),
                 reinterpret_cast<uint8_t*>(sent.data()) + sizeof(StatisticsRecord) * MAX_PLAYERS);
    hospital(0).score = 4242;
    hospital(0).cures = 3;
    hospital(3).score = 99;
    // Three players, so slots 0 to 2 are taken over. Slot 0 is the local player, whose statistics
    // come from hospital(0) and not from peers; hospital(3) is outside the session.
    exchange_start_data();
    EXPECT_EQ(network_seam().exchanges, 1u);
    EXPECT_EQ(+hospital(0).score, 4242) << "the local player's own values";
    EXPECT_EQ(+hospital(0).cures, 3);
    EXPECT_EQ(+net_exchange_state().statistics[0].score, 4242) << "what the local machine sent";
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(+hospital(p).score, 1000 + p);
        EXPECT_EQ(+hospital(p).balance, -5000 * p);
        EXPECT_EQ(+hospital(p).loan, 77 * p);
        EXPECT_EQ(+hospital(p).cures, 10 + p);
        EXPECT_EQ(+hospital(p).deaths, 20 + p);
        EXPECT_EQ(+hospital(p).owned_cells, 300 + p);
        EXPECT_EQ(+hospital(p).reputation, 400 + p);
        EXPECT_EQ(+hospital(p).heating_locked, p);
        EXPECT_EQ(+hospital(p).staff_per_kind[1], p + 5);
        EXPECT_EQ(+hospital(p).hospital_value, 123456 * p);
        EXPECT_EQ(+hospital(p).reputation_count, 9 + p);
    }
    EXPECT_EQ(+hospital(1).rat_holes_used, 1);
    EXPECT_EQ(+hospital(2).rat_holes_used, RAT_HOLES);
    EXPECT_EQ(+hospital(3).score, 99) << "a player not in the session keeps its record";

    player_state().player_count = 1;
    // With one player the call returns without exchanging, so the count stays at 1.
    exchange_start_data();
    EXPECT_EQ(network_seam().exchanges, 1u) << "nothing is exchanged alone";
}

TEST_F(ExchangeTest, PlayerValuesSetTheFlagAndTheOutcome)
{
    const struct {
        const char* what;
        int players;
        std::vector<uint8_t> others; // values of players 1.. (local is 0)
        int value;
        int decide;
        uint16_t mixed;
        uint8_t outcome; // 0: left as it was
        // Value 0 counts as passed and 1 as failed; any other value, such as 7, counts as neither.
        // mixed_results is 2 when both passed and failed players are present. With decide 0 the
        // failed flags are still set but the outcome is left alone.
        std::vector<uint8_t> failed;
    } cases[] = {
        {"all passed, deciding", 3, {0, 0}, 0, 1, 0, NET_LOCAL_PASSED, {0, 0, 0, 0}},
        {"all failed, deciding", 2, {1}, 1, 1, 0, NET_NOBODY_PASSED, {1, 1, 0, 0}},
        {"local failed, another passed", 3, {0, 1}, 1, 1, 2, NET_LOCAL_FAILED, {1, 0, 1, 0}},
        {"local passed, another failed", 4, {1, 1, 1}, 0, 1, 2, NET_LOCAL_PASSED, {0, 1, 1, 1}},
        {"not deciding", 2, {1}, 0, 0, 2, 0, {0, 1, 0, 0}},
        {"other values are neither", 2, {7}, 1, 1, 0, NET_NOBODY_PASSED, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        net_exchange_state_reset();
        level_outcome().outcome = 0;
        go_network(c.players, 0);
        network_seam().exchange = exchange;
        std::vector<ValueRecord> values(MAX_PLAYERS);
        // Slot 0 stays zero here. The fake exchange replaces it with the local record built from
        // the value passed in.
        for (size_t i = 0; i < c.others.size(); ++i)
            values[i + 1].value = c.others[i];
        peers.assign(reinterpret_cast<uint8_t*>(values.data()),
                     reinterpret_cast<uint8_t*>(values.data()) + sizeof(ValueRecord) * MAX_PLAYERS);
        exchange_player_value(c.value, c.decide);
        EXPECT_EQ(net_exchange_state().mixed_results, c.mixed) << c.what;
        EXPECT_EQ(level_outcome().outcome, c.outcome) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(net_exchange_state().failed, net_exchange_state().failed + MAX_PLAYERS),
                  c.failed)
            << c.what;
    }
    net_exchange_state_reset();
    level_outcome().outcome = 0;
    player_state().player_count = 1;
    const uint32_t before = network_seam().exchanges;
    exchange_player_value(1, 1);
    // Alone, nothing is exchanged and the outcome is not set.
    EXPECT_EQ(network_seam().exchanges, before) << "alone nothing happens";
    EXPECT_EQ(level_outcome().outcome, 0);
}

TEST_F(NetworkGameTest, AGameWithOnePlayerLeftEndsForHim)
{
    go_network(3, 1);
    main_loop_state().mode = MODE_GAME;
    shell_options().level_number = 4;
    session_state().players[0].active = 0;
    // Players 1 and 2 are still active, so the game goes on unchanged.
    EXPECT_FALSE(drop_to_single_player()) << "two still play";
    EXPECT_EQ(main_loop_state().quit, QUIT_NONE);
    EXPECT_EQ(shell_options().level_number, 4);
    session_state().players[2].active = 0;
    // The final letter waits in its own loop for a click that never comes
    // here: the run's frame limit ends it.
    main_loop_state().frame_limit = main_loop_state().frames_run + 5;
    EXPECT_TRUE(drop_to_single_player());
    EXPECT_EQ(main_loop_state().frames_run, main_loop_state().frame_limit) << "the letter's passes";
    EXPECT_EQ(main_loop_state().quit, QUIT_TO_FRONT_END);
    // The test pins the level number and the outcome that dropping to one player sets. The local
    // player becomes player 0 of a one-player game.
    EXPECT_EQ(shell_options().level_number, 12);
    EXPECT_EQ(level_outcome().outcome, 6);
    EXPECT_EQ(+hospital(1).in_game, 0);
    EXPECT_EQ(player_state().player_count, 1);
    EXPECT_EQ(player_state().local_player, 0);
    EXPECT_FALSE(is_network_game());
}

TEST_F(NetworkGameTest, TheWaitBoxListsThePausedPlayersInOrder)
{
    go_network(4, 0);
    std::snprintf(hospital(1).name, sizeof hospital(1).name, "WIDE NAME HOSPITAL");
    std::snprintf(hospital(3).name, sizeof hospital(3).name, "B");
    // Players 3 and 1 are flagged as paused, in that order. The box lists them by player number,
    // so two name rows are expected.
    net_pause_state().flags[3] = 2;
    net_pause_state().flags[1] = 2;
    GaScreen& s = ga_screen();
    ASSERT_NE(s.work_buffer, nullptr);
    const uint8_t white = 15;
    const uint8_t black = 200;
    interface_colours().colours[INTERFACE_WHITE] = white;
    interface_colours().colours[INTERFACE_BLACK] = black;
    // Filled with 0xEE so pixels the box never touched stand out from its black and white.
    std::memset(s.work_buffer, 0xEE, static_cast<size_t>(s.buffer_width) * s.screen_height);
    draw_net_wait_box();
    select_font(29);
    const int32_t h = GaTextStringHeight("A");
    const int32_t w = GaTextStringWidth("WIDE NAME HOSPITAL");
    ASSERT_GT(w, GaTextStringWidth("B"));
    // Two rows of height h with a 10-pixel gap between them. The box adds 40 pixels on every side
    // and is centred on the screen, so it spans w + 80 by t + 80 with its far corner at +79.
    const int32_t t = 2 * (h + 10) - 10;
    const int32_t x = (s.screen_width - w) / 2 - 40;
    const int32_t y = (s.screen_height - t) / 2 - 40;
    auto at = [&s](int32_t px, int32_t py) { return s.work_buffer[py * s.buffer_width + px]; };
    EXPECT_EQ(at(x, y), black) << "the outline's corner";
    EXPECT_EQ(at(x + w + 79, y + t + 79), black) << "the far corner";
    EXPECT_EQ(at(x + 1, y + 1), white) << "inside";
    EXPECT_EQ(at(x - 1, y - 1), 0xEE) << "outside";
    EXPECT_EQ(at(x + w + 80, y + t + 80), 0xEE);
    // The names' rows: text in the first row and the second, none below.
    auto row_has_text = [&](int32_t from, int32_t to) {
        for (int32_t py = from; py < to; ++py)
            for (int32_t px = x + 40; px < x + 40 + w; ++px)
                if (at(px, py) != white)
                    return true;
        return false;
    };
    EXPECT_TRUE(row_has_text(y + 40, y + 40 + h));
    EXPECT_TRUE(row_has_text(y + 40 + h + 10, y + 40 + 2 * h + 10));
    EXPECT_FALSE(row_has_text(y + 40 + 2 * h + 10, y + t + 79));
}

} // namespace
