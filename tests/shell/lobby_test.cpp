// The lobby: chat keys and the history, the exchange of one record a frame
// applied in player order on every machine, a player leaving, the start and
// the level choice, and the player queries over the session's rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/rodadezi.h"
#include "tests/shell/network_setup_fixture.h"

namespace {

// Key codes as the lobby takes them; ESC, ENTER and the rest are the codes these tests send.
constexpr uint8_t ESC = 1;
constexpr uint8_t BACKSPACE = 14;
constexpr uint8_t ENTER = 28;
constexpr uint8_t DELETE_KEY = 83;
constexpr uint8_t KEY_A = 30;
constexpr uint8_t KEY_B = 48;
constexpr uint8_t KEY_H = 35;
constexpr uint8_t KEY_I = 23;
constexpr uint8_t KEY_1 = 2;
constexpr uint8_t TAB = 15;

// One step of a chat case: a key code and whether shift is held with it.
struct Key {
    uint8_t code;
    bool shifted;
};

// The panels every lobby machine has open in three_at_the_level_choice; the host adds
// PANEL_LEVEL_SET.
constexpr uint32_t LOBBY_PANELS = PANEL_BASE | PANEL_IPX | PANEL_CHAT;

struct LobbyTest : NetSetupTest {
    // Three machines of an IPX lobby, machine 0 the host, after the frame
    // in which the host opened the level choice; machine 0 is loaded.
    static std::vector<LobbyMachine> three_at_the_level_choice()
    {
        // Each machine is set up in turn in the one shared state and then saved, so its setup must
        // end before the next machine's in_lobby.
        std::vector<LobbyMachine> machines(3);
        for (int m = 0; m < 3; ++m) {
            in_lobby(3, m);
            lobby_state_reset();
            network_setup_state().message[0] = '\0';
            init_zoom_boxes(LOBBY_PANELS | (m == 0 ? PANEL_LEVEL_SET : 0u));
            machines[m].save();
        }
        // Only the loaded machine's state is live: the host's code is set between its load and
        // save, and exchange_frame delivers it to all three, leaving each at the level choice.
        machines[0].load();
        local_lobby_record().code = LOBBY_LEVEL_CHOICE;
        machines[0].save();
        exchange_frame(machines);
        machines[0].load();
        return machines;
    }
};

// The line player is typing, as every machine shows it.
std::string line_of(int player) { return lobby_state().lines[player].text; }

// The history lines in stored order, oldest first, up to history_count.
std::vector<std::string> history()
{
    std::vector<std::string> lines;
    const LobbyState& l = lobby_state();
    for (int i = 0; i < l.history_count; ++i)
        lines.emplace_back(l.history[i]);
    return lines;
}

TEST_F(LobbyTest, ChatKeysEditTheirPlayersLine)
{
    const struct {
        const char* what;
        std::vector<Key> keys;
        const char* line;
    } cases[] = {
        {"letters in capitals", {{KEY_H, false}, {KEY_I, false}}, "HI"},
        {"shift picks the shifted table", {{KEY_1, true}, {KEY_1, false}}, "!1"},
        {"backspace takes the last", {{KEY_A, false}, {KEY_B, false}, {BACKSPACE, false}}, "A"},
        {"delete takes the last", {{KEY_A, false}, {KEY_B, false}, {DELETE_KEY, false}}, "A"},
        {"backspace on nothing", {{BACKSPACE, false}}, ""},
        {"esc clears", {{KEY_A, false}, {KEY_B, false}, {ESC, false}}, ""},
        {"control characters are ignored", {{TAB, false}, {KEY_A, false}}, "A"},
        {"keys outside the tables are ignored", {{200, false}, {128, true}, {KEY_B, false}}, "B"},
    };
    // Each case begins again in a two-player lobby seen from machine 0, and sends its keys to
    // player 1's line only: the length must match the text, and player 0's line must stay empty.
    for (const auto& c : cases) {
        in_lobby(2, 0);
        lobby_state_reset();
        for (const Key& k : c.keys)
            apply_chat_key(k.code, k.shifted, 1);
        EXPECT_EQ(line_of(1), c.line) << c.what;
        EXPECT_EQ(lobby_state().lines[1].length, std::strlen(c.line)) << c.what;
        EXPECT_EQ(line_of(0), "") << c.what;
    }
}

// 35 presses of A leave LOBBY_TYPED_CHARS of them; the presses past the limit are dropped.
TEST_F(LobbyTest, ALineHoldsThirtyTypedCharacters)
{
    in_lobby(2, 0);
    for (int i = 0; i < 35; ++i)
        apply_chat_key(KEY_A, false, 0);
    EXPECT_EQ(line_of(0), std::string(LOBBY_TYPED_CHARS, 'A'));
}

// Enter on an empty line adds nothing to the history; on player 1's line "HI" it adds "P1:HI" and
// empties the line.
TEST_F(LobbyTest, EnterMovesTheLineIntoTheHistoryAsNameColonText)
{
    in_lobby(2, 0);
    apply_chat_key(ENTER, false, 0);
    EXPECT_TRUE(history().empty()) << "an empty line adds nothing";
    apply_chat_key(KEY_H, false, 1);
    apply_chat_key(KEY_I, false, 1);
    apply_chat_key(ENTER, false, 1);
    EXPECT_EQ(history(), std::vector<std::string>{"P1:HI"});
    EXPECT_EQ(line_of(1), "");
    EXPECT_EQ(lobby_state().first_shown, 0);
}

// Eleven lines, the digits 1 to 9 and then 1 and 2 again (KEY_1 + i % 9). The history holds
// LOBBY_HISTORY_LINES, so the first "1" and "2" are dropped, leaving "3" to "2". first_shown is
// the history length less LOBBY_SHOWN_LINES, so only the last lines show.
TEST_F(LobbyTest, AFullHistoryDropsItsOldestLineAndShowsTheLastThree)
{
    in_lobby(2, 0);
    for (int i = 0; i < 11; ++i) {
        apply_chat_key(static_cast<uint8_t>(KEY_1 + i % 9), false, 0);
        apply_chat_key(ENTER, false, 0);
    }
    const std::vector<std::string> expected = {"P0:3", "P0:4", "P0:5", "P0:6", "P0:7", "P0:8", "P0:9", "P0:1", "P0:2"};
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(lobby_state().history_count, LOBBY_HISTORY_LINES);
    EXPECT_EQ(lobby_state().first_shown, LOBBY_HISTORY_LINES - LOBBY_SHOWN_LINES);
}

// With no end in the name field, the whole SESSION_NAME_SIZE of N goes into the history line, then
// the colon and the 30 A; the result is cut to 39 characters.
TEST_F(LobbyTest, AHistoryLineIsCutToItsFortyBytes)
{
    in_lobby(2, 0);
    std::memset(session_state().players[1].name, 'N', SESSION_NAME_SIZE); // no end within the field
    for (int i = 0; i < LOBBY_TYPED_CHARS; ++i)
        apply_chat_key(KEY_A, false, 1);
    apply_chat_key(ENTER, false, 1);
    ASSERT_EQ(history().size(), 1u);
    const std::string expected = (std::string(SESSION_NAME_SIZE, 'N') + ":" + std::string(30, 'A')).substr(0, 39);
    EXPECT_EQ(history()[0], expected);
}

TEST_F(LobbyTest, KeysTypedOnTwoMachinesInOneFrameAppearOnBothInPlayerOrder)
{
    std::vector<LobbyMachine> machines(2);
    for (int m = 0; m < 2; ++m) {
        in_lobby(2, m);
        lobby_state_reset();
        machines[m].save();
    }
    // Machine 1 types B and machine 0 types A in the same frame, then both
    // press Enter in the same frame.
    machines[1].load();
    lobby_chat_key(KEY_B, false);
    machines[1].save();
    machines[0].load();
    lobby_chat_key(KEY_A, false);
    machines[0].save();
    exchange_frame(machines);
    for (int m = 0; m < 2; ++m) {
        machines[m].load();
        EXPECT_EQ(line_of(0), "A") << m;
        EXPECT_EQ(line_of(1), "B") << m;
    }
    // Both machines press Enter in one frame; each must be loaded before send_chat_enter and saved
    // after, or its code is lost.
    for (int m = 0; m < 2; ++m) {
        machines[m].load();
        send_chat_enter();
        machines[m].save();
    }
    exchange_frame(machines);
    for (int m = 0; m < 2; ++m) {
        machines[m].load();
        EXPECT_EQ(history(), (std::vector<std::string>{"P0:A", "P1:B"})) << m;
        // A code is cleared once the frame has applied it, so it is not applied again in the next
        // frame.
        EXPECT_EQ(local_lobby_record().code, LOBBY_NONE) << "codes are cleared once applied";
    }
}

TEST_F(LobbyTest, TheKeypadTypesDigitsAndShiftRidesInBitSeven)
{
    const struct {
        uint8_t key;
        bool shifted;
        uint8_t sent;
    } cases[] = {
        {79, false, 2},       {81, false, 4},  {75, false, 5},      {77, true, 7},    {71, false, 8},
        {73, false, 10},      {82, false, 11}, {156, false, ENTER}, {181, false, 53}, {KEY_A, true, KEY_A | 0x80},
        {KEY_A, false, KEY_A}};
    // Keypad keys go out as the main row's codes: 79 as 2 (KEY_1), 156 as ENTER. Shift goes out as
    // bit seven for A (KEY_A | 0x80), but shifted 77 goes out as 7 with no bit seven.
    for (const auto& c : cases) {
        in_lobby(2, 1);
        lobby_state_reset();
        lobby_chat_key(c.key, c.shifted);
        EXPECT_EQ(local_lobby_record().code, LOBBY_CHAT_KEY) << +c.key;
        EXPECT_EQ(local_lobby_record().chat_key, c.sent) << +c.key;
    }
    lobby_state_reset();
    // Key code 0 puts no code in the local record.
    lobby_chat_key(0, false);
    EXPECT_EQ(local_lobby_record().code, LOBBY_NONE) << "no key sends nothing";
}

TEST_F(LobbyTest, LeavingStopsOnlyTheMachineThatLeftOrASerialGuestWhoseHostLeft)
{
    const struct {
        const char* what;
        int local;
        int leaver;
        uint32_t panel; // the service's panel open on the machine
        bool stops;
        int host_after;
    } cases[] = {
        {"a guest's own leave", 1, 1, PANEL_SERIAL, true, 0},
        {"the host sees a guest leave", 0, 1, PANEL_IPX, false, 0},
        {"an IPX guest sees the host leave", 1, 0, PANEL_IPX, false, 1},
        {"a serial guest sees the host leave", 1, 0, PANEL_SERIAL, true, 0},
        {"a modem guest sees the host leave", 1, 0, PANEL_MODEM, true, 0},
    };
    // Each case builds three machines, but only the leaver and the one looked at take part in the
    // frame. A machine that stops is idle at the service panel with no players; one that stays is
    // still in the session, and an IPX guest whose host left becomes host 1.
    for (const auto& c : cases) {
        std::vector<LobbyMachine> machines(3);
        for (int m = 0; m < 3; ++m) {
            in_lobby(3, m);
            lobby_state_reset();
            init_zoom_boxes(PANEL_BASE | c.panel | PANEL_CHAT | PANEL_LEVEL_SET);
            machines[m].save();
        }
        machines[c.leaver].load();
        local_lobby_record().code = LOBBY_LEAVE;
        machines[c.leaver].save();
        // Only the two machines of the case take part in this frame.
        std::vector<LobbyMachine> pair = {machines[c.leaver]};
        if (c.local != c.leaver)
            pair.push_back(machines[c.local]);
        exchange_frame(pair);
        pair.back().load();
        const uint32_t open = open_setup_panels();
        if (c.stops) {
            EXPECT_EQ(network_setup_state().phase, NET_PHASE_IDLE) << c.what;
            EXPECT_TRUE(open & PANEL_SERVICE) << c.what;
            EXPECT_FALSE(open & (PANEL_CHAT | PANEL_LEVEL_SET)) << c.what;
            EXPECT_EQ(count_network_players(), 0) << c.what;
        } else {
            EXPECT_EQ(network_setup_state().phase, NET_PHASE_IN_SESSION) << c.what;
            EXPECT_TRUE(open & PANEL_CHAT) << c.what;
            EXPECT_EQ(+session_state().host_index, c.host_after) << c.what;
        }
    }
}

// Hosting or joining over a serial line or a modem closes the link's
// interrupt list; a machine that stops in the lobby (its own leave, or a
// guest whose host left) is back at its link's settings, the list among
// them. A host whose guest left stays in the session, its list closed.
TEST_F(LobbyTest, AMachineThatStopsInTheLobbyGetsItsLinksInterruptListBack)
{
    const struct {
        const char* what;
        uint32_t panel;
        uint32_t list;
        int local;
        int leaver;
        bool list_open;
    } cases[] = {
        {"a serial guest's own leave", PANEL_SERIAL, PANEL_SERIAL_IRQ, 1, 1, true},
        {"a serial guest whose host left", PANEL_SERIAL, PANEL_SERIAL_IRQ, 1, 0, true},
        {"a serial host's own leave", PANEL_SERIAL, PANEL_SERIAL_IRQ, 0, 0, true},
        {"a modem guest's own leave", PANEL_MODEM, PANEL_MODEM_IRQ, 1, 1, true},
        {"a modem host whose guest left", PANEL_MODEM, PANEL_MODEM_IRQ, 0, 1, false},
    };
    // The two machines open the same link's panel, and only the host has the level set. After one
    // frame with the leave code, the machine looked at must have its link's panel, and that link's
    // interrupt list only when the case says so.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LobbyMachine> machines(2);
        for (int m = 0; m < 2; ++m) {
            in_lobby(2, m);
            lobby_state_reset();
            init_zoom_boxes(PANEL_BASE | c.panel | PANEL_CHAT | (m == 0 ? PANEL_LEVEL_SET : 0u));
            machines[m].save();
        }
        machines[c.leaver].load();
        local_lobby_record().code = LOBBY_LEAVE;
        machines[c.leaver].save();
        exchange_frame(machines);
        machines[c.local].load();
        const uint32_t open = open_setup_panels();
        EXPECT_TRUE(open & c.panel);
        EXPECT_EQ((open & c.list) != 0, c.list_open);
        // Another link's interrupt list must never be open.
        EXPECT_FALSE(open & (PANEL_SERIAL_IRQ | PANEL_MODEM_IRQ) & ~c.list) << "the other link's list";
    }
}

TEST_F(LobbyTest, AnIpxServiceThatCannotRestartAfterLeavingSaysSo)
{
    // With no IPX factory, the service cannot restart after the leave. The message box is then the
    // only panel open; closing it shows the service panel and not the IPX one.
    provider_factories().ipx = nullptr;
    in_lobby(2, 1);
    init_zoom_boxes(PANEL_BASE | PANEL_IPX | PANEL_CHAT);
    std::vector<LobbyMachine> machines(1);
    local_lobby_record().code = LOBBY_LEAVE;
    machines[0].save();
    exchange_frame(machines);
    machines[0].load();
    EXPECT_EQ(network_setup_state().phase, NET_PHASE_IDLE);
    EXPECT_EQ(std::string(network_setup_state().message), text(NET_TEXT_IPX_FAILED));
    EXPECT_EQ(open_setup_panels(), PANEL_MESSAGE);
    close_message_box();
    EXPECT_TRUE(open_setup_panels() & PANEL_SERVICE);
    EXPECT_FALSE(open_setup_panels() & PANEL_IPX);
}

TEST_F(LobbyTest, TheLevelChoiceOpensTheHostsPanelAndTellsTheOthersToWait)
{
    std::vector<LobbyMachine> machines(2);
    for (int m = 0; m < 2; ++m) {
        in_lobby(2, m);
        lobby_state_reset();
        init_zoom_boxes(PANEL_BASE | PANEL_IPX | PANEL_CHAT);
        machines[m].save();
    }
    // The host's level-choice code moves both machines into the choosing phase. Only the host gets
    // the level panel; the guest gets the waiting message.
    machines[0].load();
    local_lobby_record().code = LOBBY_LEVEL_CHOICE;
    machines[0].save();
    exchange_frame(machines);
    machines[0].load();
    EXPECT_EQ(network_setup_state().phase, NET_PHASE_CHOOSING);
    EXPECT_TRUE(open_setup_panels() & PANEL_NET_LEVEL);
    machines[1].load();
    EXPECT_EQ(network_setup_state().phase, NET_PHASE_CHOOSING);
    EXPECT_EQ(std::string(network_setup_state().message), text(NET_TEXT_HOST_CHOOSING));
    EXPECT_FALSE(open_setup_panels() & PANEL_NET_LEVEL);
}

// The other machine goes (its line cut, its program ended) while the host
// chooses the level: the one left cannot start a game alone and does not
// wait for ever; it leaves the session as a machine that leaves does, back
// at the service panel with its link's settings, whichever role it had.
TEST_F(LobbyTest, ALevelChoiceLeftWithOnePlayerGoesBackToTheServicePanel)
{
    // Run once with the host left and once with the guest left. The other player's row is marked
    // inactive on the one machine left, and a frame with that machine alone must bring it back to
    // idle.
    for (const int left : {0, 1}) {
        SCOPED_TRACE(left == 0 ? "the host is left" : "the guest is left");
        std::vector<LobbyMachine> machines(2);
        for (int m = 0; m < 2; ++m) {
            in_lobby(2, m);
            lobby_state_reset();
            init_zoom_boxes(PANEL_BASE | PANEL_SERIAL | PANEL_CHAT | (m == 0 ? PANEL_LEVEL_SET : 0u));
            machines[m].save();
        }
        machines[0].load();
        local_lobby_record().code = LOBBY_LEVEL_CHOICE;
        machines[0].save();
        exchange_frame(machines);
        std::vector<LobbyMachine> alone = {machines[left]};
        alone[0].load();
        ASSERT_EQ(network_setup_state().phase, NET_PHASE_CHOOSING);
        // A machine that is gone shows here only as its row made inactive.
        session_state().players[1 - left].active = 0;
        alone[0].save();
        exchange_frame(alone);
        alone[0].load();
        const uint32_t open = open_setup_panels();
        EXPECT_EQ(network_setup_state().phase, NET_PHASE_IDLE);
        EXPECT_EQ(open & (PANEL_SERVICE | PANEL_SERIAL), PANEL_SERVICE | PANEL_SERIAL);
        EXPECT_FALSE(open & (PANEL_MESSAGE | PANEL_NET_LEVEL | PANEL_CHAT | PANEL_LEVEL_SET));
        EXPECT_EQ(count_network_players(), 0);
    }
}

// The host goes (its program ended, its line cut) while it chooses the
// level of a game of three on IPX: the two left can still play. The first
// of them, which the library makes the host, takes over the choice: its
// waiting message gives way to the panels it had and the level panel, read
// for two players; the other goes on waiting. The new host's level button
// then starts both with two players.
TEST_F(LobbyTest, WhenTheHostGoesDuringTheLevelChoiceTheNextPlayerChoosesForThoseLeft)
{
    // Two level lists: the one for two players holds one level (level 1), the one for three holds
    // two, as the counts checked below show.
    ASSERT_EQ(GaDirCreate("levels"), 1);
    for (const auto& [file, list] : {std::pair<const char*, std::string>{"levels/net2.dat", "#01\r\nA\r\n&0TWO\r\n"},
                                     {"levels/net3.dat", "#02\r\nB\r\n&0THREE\r\n#03\r\nC\r\n&0OTHER\r\n"}})
        ASSERT_TRUE(startup_files::write(file, std::vector<uint8_t>(list.begin(), list.end())));
    std::vector<LobbyMachine> machines = three_at_the_level_choice();
    ASSERT_EQ(net_level_state().count, 2) << "the host's panel lists the levels for three";

    std::vector<LobbyMachine> left = {machines[1], machines[2]};
    for (LobbyMachine& m : left) {
        m.load();
        ASSERT_EQ(network_setup_state().phase, NET_PHASE_CHOOSING);
        ASSERT_EQ(open_setup_panels(), PANEL_MESSAGE);
        // Both machines left drop the host's row before the same frame, as a host that is gone
        // would leave them.
        session_state().players[0].active = 0;
        m.save();
    }
    exchange_frame(left);
    left[0].load();
    // Player 1, the first active row left, becomes host.
    EXPECT_EQ(+session_state().host_index, 1);
    EXPECT_EQ(network_setup_state().phase, NET_PHASE_CHOOSING);
    // The new host gets back the lobby panels with the level panel, without PANEL_LEVEL_SET, and
    // the level panel now lists the one level for two.
    EXPECT_EQ(open_setup_panels(), LOBBY_PANELS | PANEL_NET_LEVEL);
    ASSERT_EQ(net_level_state().count, 1) << "the levels for two";
    EXPECT_EQ(net_level_state().entries[0].level, 1);
    // The choice goes out only with the next exchange, so the new host's state is saved before
    // machine 1 is looked at.
    net_level_button(0);
    left[0].save();
    left[1].load();
    EXPECT_EQ(network_setup_state().phase, NET_PHASE_CHOOSING);
    EXPECT_EQ(open_setup_panels(), PANEL_MESSAGE);
    EXPECT_EQ(std::string(network_setup_state().message), text(NET_TEXT_HOST_CHOOSING));

    exchange_frame(left);
    for (LobbyMachine& m : left) {
        m.load();
        EXPECT_EQ(network_setup_state().phase, NET_PHASE_STARTING);
        EXPECT_EQ(player_state().player_count, 2);
    }
}

// A guest goes while the host of a game of three on IPX chooses the level,
// by its Esc (code 8) or by its program ending: the host's panel lists the
// levels for the two left, and none at all when there is no list for two.
TEST_F(LobbyTest, AGuestLeavingDuringTheLevelChoiceLeavesTheHostTheLevelsForThoseLeft)
{
    ASSERT_EQ(GaDirCreate("levels"), 1);
    const std::string three = "#02\r\nB\r\n&0THREE\r\n#03\r\nC\r\n&0OTHER\r\n";
    ASSERT_TRUE(startup_files::write("levels/net3.dat", std::vector<uint8_t>(three.begin(), three.end())));
    const struct {
        const char* how;
        bool by_code;
        const char* list_for_two; // nullptr: no file
        int count;
        int first_level;
    } cases[] = {
        {"Esc, a list for two", true, "#01\r\nA\r\n&0TWO\r\n", 1, 1},
        {"program ended, a list for two", false, "#01\r\nA\r\n&0TWO\r\n", 1, 1},
        {"Esc, no list for two", true, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts with no list for two, and writes one only when it has one.
        GaFileDelete("levels/net2.dat");
        if (c.list_for_two) {
            const std::string two = c.list_for_two;
            ASSERT_TRUE(startup_files::write("levels/net2.dat", std::vector<uint8_t>(two.begin(), two.end())));
        }
        // Resets the level panel's state so a count from the case before cannot carry over.
        net_level_state_reset();
        std::vector<LobbyMachine> machines = three_at_the_level_choice();
        ASSERT_EQ(net_level_state().count, 2) << "the levels for three";

        std::vector<LobbyMachine> left = {machines[0], machines[1]};
        // By Esc, the guest's leave code goes out in one frame of all three, and its row is
        // dropped in the next frame. By its program ending, only the row is dropped.
        if (c.by_code) {
            // The guest's last frame carries its code 8; its row goes after.
            std::vector<LobbyMachine> all = {machines[0], machines[1], machines[2]};
            all[2].load();
            local_lobby_record().code = LOBBY_LEAVE;
            all[2].save();
            exchange_frame(all);
            left = {all[0], all[1]};
        }
        for (LobbyMachine& m : left) {
            m.load();
            session_state().players[2].active = 0;
            m.save();
        }
        exchange_frame(left);
        left[0].load();
        EXPECT_EQ(network_setup_state().phase, NET_PHASE_CHOOSING);
        EXPECT_TRUE(open_setup_panels() & PANEL_NET_LEVEL);
        // With no list for two, the host's panel shows no level, and nothing is chosen or started.
        EXPECT_EQ(shown_net_levels(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(net_level_state().entries[0].level, c.first_level);
            net_level_button(0);
            left[0].save();
            exchange_frame(left);
            for (LobbyMachine& m : left) {
                m.load();
                EXPECT_EQ(network_setup_state().phase, NET_PHASE_STARTING);
                EXPECT_EQ(player_state().player_count, 2);
            }
        }
    }
}

TEST_F(LobbyTest, TheStartCodeStartsEveryMachineWithTheNumberOfPlayers)
{
    // Each machine starts with a player count of 1, so the count of 3 after the frame can only
    // come from the start code.
    std::vector<LobbyMachine> machines(3);
    for (int m = 0; m < 3; ++m) {
        in_lobby(3, m);
        player_state().player_count = 1;
        machines[m].save();
    }
    machines[0].load();
    local_lobby_record().code = LOBBY_START;
    machines[0].save();
    exchange_frame(machines);
    for (int m = 0; m < 3; ++m) {
        machines[m].load();
        EXPECT_EQ(network_setup_state().phase, NET_PHASE_STARTING) << m;
        EXPECT_EQ(player_state().player_count, 3) << m;
    }
    // The timeout is checked on machine 2, the last one loaded.
    EXPECT_EQ(network_state().timeout_override_ms, 30000u);
}

TEST_F(LobbyTest, PlayerQueriesCountTheActiveRows)
{
    const struct {
        uint8_t active; // bit per slot
        int local;
        int count;
        int nth[4];
        int nth_other[3];
    } cases[] = {
        {0x0, 0, 0, {-1, -1, -1, -1}, {-1, -1, -1}},
        {0xF, 0, 4, {0, 1, 2, 3}, {1, 2, 3}},
        {0xD, 2, 3, {0, 2, 3, -1}, {0, 3, -1}},
        {0xA, 1, 2, {1, 3, -1, -1}, {3, -1, -1}},
    };
    for (const auto& c : cases) {
        // Bit p of active sets slot p. For example, 0xD (binary 1101) makes slots 0, 2 and 3
        // active. With local player 2, the count is 3, the nth players are 0, 2 and 3 with -1 past
        // them, and the others skip slot 2, giving 0, 3 and -1.
        for (int p = 0; p < MAX_PLAYERS; ++p)
            session_state().players[p].active = (c.active >> p) & 1;
        player_state().local_player = c.local;
        EXPECT_EQ(count_network_players(), c.count) << +c.active;
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(nth_active_player(n), c.nth[n - 1]) << +c.active << " " << n;
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(nth_other_active_player(n), c.nth_other[n - 1]) << +c.active << " " << n;
    }
}

TEST_F(LobbyTest, PlayerNamesBecomeTheirHospitalsNames)
{
    in_lobby(3, 0);
    // Slot 1 leaves the session and slot 3 was never in it; their record names must stay as they
    // were.
    session_state().players[1].active = 0;
    // With no end in the field, the whole SESSION_NAME_SIZE of Z must reach record 2, so the
    // record's name holds more than the field.
    std::memset(session_state().players[2].name, 'Z', SESSION_NAME_SIZE); // no end within the field
    for (int p = 0; p < MAX_PLAYERS; ++p)
        std::snprintf(rodadezi_record(p)->name, sizeof rodadezi_record(p)->name, "OLD%d", p);
    copy_player_names();
    EXPECT_STREQ(rodadezi_record(0)->name, "P0");
    EXPECT_STREQ(rodadezi_record(1)->name, "OLD1");
    EXPECT_EQ(std::string(rodadezi_record(2)->name), std::string(SESSION_NAME_SIZE, 'Z'));
    EXPECT_STREQ(rodadezi_record(3)->name, "OLD3");
    // The player type is set to 1 in every record, the inactive ones included.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        EXPECT_EQ(rodadezi_record(p)->player_type, 1) << p;
}

} // namespace
