// The multiplayer set-up screen: what opens when it is entered, the service
// buttons and the failures they report, the keypad of the modem panel, and
// the ways out to the front end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/display/game_keyboard.h"
#include "game/display/main_loop_state.h"
#include "game/files/level_sets.h"
#include "game/frontend/front_end.h"
#include "game/frontend/frontend_hooks.h"
#include "game/frontend/network_setup_screen.h"
#include "game/view/zoom_boxes.h"
#include "library/screen.h"
#include "net/modem_sp.h"
#include "tests/net/test_provider.h"
#include "tests/shell/network_setup_fixture.h"

namespace {

// Key codes that game_keyboard_byte takes for the keys these tests press; key() sends each one and
// then its release, which is the same code with bit 7 set.
constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_1 = 2;
constexpr uint8_t KEY_2 = 3;
constexpr uint8_t KEY_ENTER = 28;
constexpr uint8_t KEY_BACKSPACE = 14;

// Enters the set-up screen with no IPX provider and runs it until its panels are up, so each test
// starts from the running step with the service and base panels open.
struct NetworkScreenTest : NetSetupTest {
    void SetUp() override
    {
        NetSetupTest::SetUp();
        main_loop_state().mode = MODE_NETWORK_SETUP;
        // Reset after the mode is set so the screen starts again from its entering step; the loop
        // below then runs frames until the step reaches running.
        network_setup_state_reset();
        provider_factories().ipx = nullptr; // this machine has no IPX network
        // The panels zoom open over a few frames.
        for (int frame = 0; frame < 100 && network_setup_state().step != NET_SETUP_RUNNING; ++frame)
            run_network_setup();
        // The loop stops after 100 frames, so a screen that never opens fails here instead of
        // hanging the test.
        ASSERT_EQ(network_setup_state().step, NET_SETUP_RUNNING);
    }
    void TearDown() override
    {
        // The level tests read level lists from disk; these are freed before the base fixture
        // tears down the host files.
        free_level_sets();
        NetSetupTest::TearDown();
    }
    // Runs the zoom boxes for up to 100 frames so no box is still moving, then puts a left-button
    // release at the centre of the region's rectangle and lets the screen handle it. For a
    // rectangle with left 10, right 30, top 4 and bottom 8, the release lands at (20, 6).
    static void click(int region)
    {
        // As a player would: once the panels have zoomed open.
        for (int frame = 0; frame < 100 && zoom_boxes_done() != 0; ++frame)
            run_zoom_boxes();
        const ButtonRect r = setup_region_rect(region);
        GaScreen& s = ga_screen();
        s.release_left = 1;
        s.last_release_x = (r.left + r.right) / 2;
        s.last_release_y = (r.top + r.bottom) / 2;
        network_setup_click();
    }
    // Feeds a press byte and a release byte, then lets the screen read keys once.
    static void key(uint8_t scan)
    {
        game_keyboard_byte(scan);
        game_keyboard_byte(static_cast<uint8_t>(scan | 0x80));
        network_setup_key();
    }
    // The message is returned as a std::string so EXPECT_EQ compares its text, not a pointer.
    static std::string shown_message() { return network_setup_state().message; }
};

TEST_F(NetworkScreenTest, EnteringOpensTheServicePanelWithTheDefaults)
{
    EXPECT_EQ(open_setup_panels(), PANEL_SERVICE | PANEL_BASE);
    EXPECT_EQ(network_setup_state().phase, NET_PHASE_IDLE);
    EXPECT_EQ(player_state().player_count, 1);
    EXPECT_EQ(player_details().serial_port_bit, 2);
    EXPECT_STREQ(network_setup_state().modem_strings[MODEM_ANSWER], "ATS0=1");
}

TEST_F(NetworkScreenTest, TheLinkButtonsOpenAndCloseTheirPanels)
{
    // Each link button toggles its panel and its IRQ panel: the second click on serial closes what
    // the first one opened.
    click(SETUP_SERVICE_SERIAL);
    EXPECT_EQ(open_setup_panels(), PANEL_SERVICE | PANEL_BASE | PANEL_SERIAL | PANEL_SERIAL_IRQ);
    click(SETUP_SERVICE_SERIAL);
    EXPECT_EQ(open_setup_panels(), PANEL_SERVICE | PANEL_BASE);
    click(SETUP_SERVICE_MODEM);
    EXPECT_EQ(open_setup_panels(), PANEL_SERVICE | PANEL_BASE | PANEL_MODEM | PANEL_MODEM_IRQ);
}

TEST_F(NetworkScreenTest, AServiceThatDoesNotStartSaysWhichAndTheMessageGivesThePanelsBack)
{
    // panel_button is the link panel to open before the action; IPX uses -1 because its button is
    // already on the service panel.
    const struct {
        const char* what;
        int panel_button; // -1 none
        int action;
        int text;
    } cases[] = {
        {"IPX", -1, SETUP_SERVICE_IPX, NET_TEXT_IPX_FAILED},
        {"serial host", SETUP_SERVICE_SERIAL, SETUP_SERIAL_HOST, NET_TEXT_SERIAL_FAILED},
        {"serial join", SETUP_SERVICE_SERIAL, SETUP_SERIAL_JOIN, NET_TEXT_SERIAL_FAILED},
        {"modem answer", SETUP_SERVICE_MODEM, SETUP_MODEM_ANSWER, NET_TEXT_MODEM_FAILED},
    };
    // Without the serial and modem factories, each of the four services fails to start, just as
    // IPX does on this machine.
    provider_factories().serial = nullptr;
    provider_factories().modem = nullptr;
    for (const auto& c : cases) {
        // Each case starts from the entering panels, because the previous case's message click
        // brought back that case's own panels.
        init_zoom_boxes(PANEL_SERVICE | PANEL_BASE);
        if (c.panel_button >= 0)
            click(c.panel_button);
        // Taken after the link panel is open, so the check after the message shows that the set-up
        // restores exactly these panels.
        const uint32_t before = open_setup_panels();
        click(c.action);
        EXPECT_EQ(shown_message(), text(c.text)) << c.what;
        EXPECT_EQ(open_setup_panels(), PANEL_MESSAGE) << c.what;
        EXPECT_EQ(network_setup_state().phase, NET_PHASE_IDLE) << c.what;
        EXPECT_EQ(network_state().provider, nullptr) << c.what;
        click(SETUP_MESSAGE);
        EXPECT_EQ(open_setup_panels(), before) << c.what;
    }
}

TEST_F(NetworkScreenTest, WithoutAChosenPortHostingDoesNothing)
{
    provider_factories().serial = nullptr;
    click(SETUP_SERVICE_SERIAL);
    // Cleared after the serial panel is open, so no port is chosen when Host is clicked.
    player_details().serial_port_bit = 0;
    click(SETUP_SERIAL_HOST);
    EXPECT_EQ(shown_message(), "");
    EXPECT_EQ(open_setup_panels() & PANEL_MESSAGE, 0u);
}

TEST_F(NetworkScreenTest, TheKeypadTypesAndStoresANumberAndDialNeedsOne)
{
    provider_factories().modem = nullptr;
    click(SETUP_SERVICE_MODEM);
    // The dial list is still empty here, so Dial has no number to use.
    click(SETUP_MODEM_DIAL);
    EXPECT_EQ(shown_message(), "") << "dial with no number selected does nothing";
    click(SETUP_MODEM_KEYPAD);
    EXPECT_TRUE(open_setup_panels() & PANEL_KEYPAD);
    // Trace: the keypad types 5; keys 1 and 2 give "512"; Backspace drops the 2; the keypad's 0
    // gives "510".
    click(SETUP_KEYPAD_FIRST + 4); // "5"
    key(KEY_1);
    key(KEY_2);
    key(KEY_BACKSPACE);
    click(SETUP_KEYPAD_FIRST + 9); // "0"
    EXPECT_STREQ(network_setup_state().typed_number, "510");
    // Enter stores the typed number as the first dial entry, selects it and closes the keypad.
    key(KEY_ENTER);
    EXPECT_FALSE(open_setup_panels() & PANEL_KEYPAD);
    EXPECT_EQ(network_setup_state().dial_count, 1);
    EXPECT_STREQ(network_setup_state().dial_numbers[0], "510");
    EXPECT_EQ(network_setup_state().dial_selected, 0);
    click(SETUP_MODEM_DIAL);
    // With a number selected Dial tries the modem, and the null factory makes it fail.
    EXPECT_EQ(shown_message(), text(NET_TEXT_MODEM_FAILED)) << "now it dials, on a machine without a modem";
}

TEST_F(NetworkScreenTest, EscOutsideASessionGoesBackToTheFrontEnd)
{
    key(KEY_ESC);
    EXPECT_EQ(main_loop_state().mode, MODE_FRONT_END);
    EXPECT_EQ(front_end_state().state, FRONT_END_ENTER);
    EXPECT_EQ(network_setup_state().step, NET_SETUP_ENTER);
}

TEST_F(NetworkScreenTest, EscInASessionLeavesItThroughTheLobby)
{
    // Two players seen from slot 1, so lines[1] is the local player's chat line.
    in_lobby(2, 1);
    init_zoom_boxes(PANEL_BASE | PANEL_SERIAL | PANEL_CHAT);
    lobby_state().lines[1].length = 1; // a line being typed: Esc clears it instead
    key(KEY_ESC);
    // The first Esc goes into the lobby record as a chat key, because a line is being typed; only
    // the second, with the line empty, sends the leave code.
    EXPECT_EQ(local_lobby_record().code, LOBBY_CHAT_KEY);
    lobby_state().lines[1].length = 0;
    key(KEY_ESC);
    EXPECT_EQ(local_lobby_record().code, LOBBY_LEAVE);
    // Leaving goes through the lobby exchange, so the screen has not yet returned to the front
    // end.
    EXPECT_EQ(main_loop_state().mode, MODE_NETWORK_SETUP);
}

// The lobby's exchange brings the level choice (the host's code 9): the
// host's level panel opens with a box for its frame and one for each level
// of the list, and every other machine's message box opens around the text
// it shows, as the set-up's own messages do.
TEST_F(NetworkScreenTest, TheLevelChoicesPanelsOpenAroundWhatTheyHold)
{
    // The list for two players holds two levels; the host's panel should show a button for each.
    ASSERT_EQ(GaDirCreate("levels"), 1);
    const std::string list = "#01\r\nFIRST\r\n&0ONE\r\n#02\r\nSECOND\r\n&0TWO\r\n";
    ASSERT_TRUE(startup_files::write("levels/net2.dat", std::vector<uint8_t>(list.begin(), list.end())));
    // The same frame is run once as the host, in slot 0, and once as the guest, in slot 1.
    for (const int local : {0, 1}) {
        SCOPED_TRACE(local == 0 ? "host" : "guest");
        in_lobby(2, local);
        lobby_state_reset();
        network_setup_state().message[0] = '\0';
        init_zoom_boxes(PANEL_BASE | PANEL_SERIAL | PANEL_CHAT);
        // The stub writes the level-choice code into slot 0's record of the composite, so both
        // machines see the host ask for a choice in this one frame.
        network_seam().exchange = [](void* buffer, int size, const void*) {
            ASSERT_EQ(size, static_cast<int>(sizeof(LobbyRecord)));
            static_cast<LobbyRecord*>(buffer)[0].code = LOBBY_LEVEL_CHOICE;
        };
        run_network_setup();
        // Cleared so that later frames do not run this stub again.
        network_seam().exchange = nullptr;
        ASSERT_EQ(network_setup_state().phase, NET_PHASE_CHOOSING);
        const uint32_t panel = local == 0 ? PANEL_NET_LEVEL : PANEL_MESSAGE;
        ASSERT_TRUE(open_setup_panels() & panel);
        std::vector<ZoomBox> boxes;
        // Counts the zoom boxes in use that belong to the panel this machine should have opened.
        for (const ZoomBox& b : zoom_box_state().slots)
            if (b.in_use && b.bit == panel)
                boxes.push_back(b);
        if (local == 0) {
            EXPECT_EQ(boxes.size(), 3u) << "the frame and the two levels' buttons";
            continue;
        }
        EXPECT_EQ(shown_message(), text(NET_TEXT_HOST_CHOOSING));
        const ButtonRect r = setup_region_rect(SETUP_MESSAGE);
        ASSERT_EQ(boxes.size(), 1u);
        // end holds left, top, width and height, and the edges are inclusive: a box from left 10
        // to right 19 is 11 wide... that is, 19 - 10 + 1 = 10 wide.
        EXPECT_EQ(boxes[0].end[0], r.left);
        EXPECT_EQ(boxes[0].end[1], r.top);
        EXPECT_EQ(boxes[0].end[2], r.right - r.left + 1);
        EXPECT_EQ(boxes[0].end[3], r.bottom - r.top + 1);
    }
}

// A guest of three goes while the host chooses: the host's level panel is
// laid out again around the levels for two.
TEST_F(NetworkScreenTest, TheHostsLevelPanelIsLaidOutAgainWhenAGuestGoes)
{
    // The list for three players holds two levels and the list for two holds one, so the number of
    // boxes shows which list the panel was laid out from.
    ASSERT_EQ(GaDirCreate("levels"), 1);
    const std::string three = "#02\r\nB\r\n&0THREE\r\n#03\r\nC\r\n&0OTHER\r\n";
    const std::string two = "#01\r\nA\r\n&0TWO\r\n";
    ASSERT_TRUE(startup_files::write("levels/net3.dat", std::vector<uint8_t>(three.begin(), three.end())));
    ASSERT_TRUE(startup_files::write("levels/net2.dat", std::vector<uint8_t>(two.begin(), two.end())));
    in_lobby(3, 0);
    lobby_state_reset();
    init_zoom_boxes(PANEL_BASE | PANEL_IPX | PANEL_CHAT);
    // Adds 1 for each box in use that belongs to the level panel.
    const auto panel_boxes = [] {
        size_t n = 0;
        for (const ZoomBox& b : zoom_box_state().slots)
            n += b.in_use && b.bit == PANEL_NET_LEVEL;
        return n;
    };
    network_seam().exchange = [](void* buffer, int, const void*) {
        static_cast<LobbyRecord*>(buffer)[0].code = LOBBY_LEVEL_CHOICE;
    };
    run_network_setup();
    // After the first frame the exchange leaves the buffer untouched, so no new code arrives from
    // the host's slot.
    network_seam().exchange = [](void*, int, const void*) {};
    ASSERT_TRUE(open_setup_panels() & PANEL_NET_LEVEL);
    ASSERT_EQ(panel_boxes(), 3u) << "the frame and the two levels for three";
    // Slot 2 drops out while the host is choosing; the next frame must lay the panel out for two
    // without leaving the choosing phase.
    session_state().players[2].active = 0;
    run_network_setup();
    network_seam().exchange = nullptr;
    EXPECT_EQ(network_setup_state().phase, NET_PHASE_CHOOSING);
    EXPECT_EQ(panel_boxes(), 2u) << "the frame and the one level for two";
}

// A modem provider that plays the dialogue through the start record as the
// real one does: the set-up wait first, the dial wait while dialling, and
// the result code left in the record; a wait that answers -7 aborts.
struct DialogueModem : TestProvider {
    // These are static because make is a plain function pointer with no state; the test sets bus
    // before any provider is made.
    static inline TestBus* bus = nullptr; // the test's
    static inline int32_t code = 0;       // what the modem answers
    static inline std::string number;     // what Join was asked to dial
    static inline std::vector<int> waits; // each wait callback's answer
    static inline bool had_dial_wait = false;

    DialogueModem() : TestProvider(*bus, 1) {}
    static ServiceProvider* make(const SerialDev*) { return new DialogueModem; }

    // Calls the set-up wait, and the dial wait too when dialling, and records each answer. An
    // abort answer stops there and leaves the abort in the record; otherwise the configured code
    // is left there, and only 2 counts as success.
    static int dialogue(ModemStartRecord& r, bool dialling)
    {
        // Records whether the record offered a dial wait at all, whichever call was made.
        had_dial_wait = r.dial_abort != nullptr;
        for (CommAbortCheck wait : {r.init_abort, dialling ? r.dial_abort : nullptr}) {
            if (!wait)
                continue;
            waits.push_back(wait());
            if (waits.back() == MODEM_WAIT_ABORT) {
                r.result = MODEM_WAIT_ABORT;
                return -1;
            }
        }
        r.result = code;
        return code == 2 ? 0 : -1; // 2: CONNECT
    }
    // The line always offers the one session at its other end.
    int EnumerateSessions(SessionCallback callback, uint32_t user) override
    {
        FindOrAddSession(9, "LINE");
        return TestProvider::EnumerateSessions(callback, user);
    }
    int Join(SessionEntry* s, const char* name, void* record) override
    {
        auto& r = *static_cast<ModemStartRecord*>(record);
        number = r.number;
        // The base Join runs only when the dialogue connects; any other result fails the call.
        return dialogue(r, true) == 0 ? TestProvider::Join(s, name, record) : -1;
    }
    int Start(const char* session, const char* name, uint32_t max_players, void* record) override
    {
        auto& r = *static_cast<ModemStartRecord*>(record);
        number = r.number;
        return dialogue(r, false) == 0 ? TestProvider::Start(session, name, max_players, record) : -1;
    }
};

struct ModemDialogueTest : NetworkScreenTest {
    // Holds the front end's inner-frame hook so TearDown can put it back.
    bool (*kept_frame)() = nullptr;
    std::unique_ptr<TestBus> bus = std::make_unique<TestBus>();
    void SetUp() override
    {
        NetworkScreenTest::SetUp();
        DialogueModem::bus = bus.get();
        kept_frame = frontend_hooks().run_inner_frame;
        // For the test, the hook returns true at once.
        frontend_hooks().run_inner_frame = [] { return true; };
        provider_factories().modem = DialogueModem::make;
        DialogueModem::waits.clear();
        DialogueModem::number.clear();
        click(SETUP_SERVICE_MODEM);
        click(SETUP_MODEM_KEYPAD);
        // Keypad regions run from 1 to 9 and then 0, so 0 maps to index 9 and any other digit d to
        // d - 1; this stores "5550".
        for (int digit : {5, 5, 5, 0})
            click(SETUP_KEYPAD_FIRST + (digit == 0 ? 9 : digit - 1));
        key(KEY_ENTER);
        ASSERT_EQ(network_setup_state().dial_selected, 0);
    }
    void TearDown() override
    {
        frontend_hooks().run_inner_frame = kept_frame;
        NetworkScreenTest::TearDown();
    }
};

TEST_F(ModemDialogueTest, AFailedDialogueShowsItsResultsMessageAndStopsTheService)
{
    const struct {
        int32_t code;
        int text; // 0: no message
    } cases[] = {
        {4, NET_TEXT_BUSY},
        {5, NET_TEXT_MODEM_ERROR},
        {6, NET_TEXT_NO_CARRIER},
        {7, NET_TEXT_NO_DIAL_TONE},
        {-1, NET_TEXT_NO_RESPONSE},
        {-2, NET_TEXT_NO_SESSION},
        {3, 0}, // RING: a code outside the list shows nothing
    };
    for (const auto& c : cases) {
        for (int region : {SETUP_MODEM_DIAL, SETUP_MODEM_ANSWER}) {
            const bool dial = region == SETUP_MODEM_DIAL;
            // Each case reopens the modem panels and clears the message, so what it checks comes
            // only from this click.
            init_zoom_boxes(PANEL_SERVICE | PANEL_BASE | PANEL_MODEM | PANEL_MODEM_IRQ);
            network_setup_state().message[0] = '\0';
            DialogueModem::code = c.code;
            DialogueModem::waits.clear();
            click(region);
            // Dial goes through Join with the stored number; Answer goes through Start, and its
            // record carries no number.
            EXPECT_EQ(DialogueModem::number, dial ? "5550" : "") << c.code << " dial " << dial;
            EXPECT_EQ(DialogueModem::had_dial_wait, dial) << c.code;
            // Every wait answers 1 here: Dial makes two calls (set-up and dial), Answer makes one.
            EXPECT_EQ(DialogueModem::waits, std::vector<int>(dial ? 2 : 1, 1)) << c.code << " dial " << dial;
            EXPECT_EQ(network_state().provider, nullptr) << c.code;
            EXPECT_EQ(network_setup_state().phase, NET_PHASE_IDLE) << c.code;
            if (c.text) {
                EXPECT_EQ(shown_message(), text(c.text)) << c.code;
                EXPECT_EQ(open_setup_panels(), PANEL_MESSAGE) << c.code;
            } else {
                EXPECT_EQ(shown_message(), "") << c.code;
                EXPECT_EQ(open_setup_panels(), PANEL_SERVICE | PANEL_BASE | PANEL_MODEM | PANEL_MODEM_IRQ) << c.code;
            }
        }
    }
}

TEST_F(ModemDialogueTest, EscDuringTheWaitAbortsAndTheSamePanelsComeBackWithoutAMessage)
{
    const uint32_t before = open_setup_panels();
    // Esc is pressed before the click, so the first wait answers the abort and the dial wait is
    // never called.
    game_keyboard_byte(KEY_ESC);
    game_keyboard_byte(static_cast<uint8_t>(KEY_ESC | 0x80));
    DialogueModem::code = 2;
    click(SETUP_MODEM_DIAL);
    EXPECT_EQ(DialogueModem::waits, std::vector<int>{MODEM_WAIT_ABORT});
    EXPECT_EQ(modem_dialogue_result(), MODEM_WAIT_ABORT);
    EXPECT_EQ(shown_message(), "");
    EXPECT_EQ(open_setup_panels(), before);
    EXPECT_EQ(network_state().provider, nullptr);
}

TEST_F(ModemDialogueTest, AConnectedDialogueJoinsTheSession)
{
    DialogueModem::code = 2;
    // Answer with CONNECT: one wait, the session starts, the provider is kept and the service and
    // wait panels are closed.
    click(SETUP_MODEM_ANSWER);
    EXPECT_EQ(DialogueModem::waits, std::vector<int>{1});
    EXPECT_EQ(network_setup_state().phase, NET_PHASE_IN_SESSION);
    EXPECT_NE(network_state().provider, nullptr);
    EXPECT_EQ(open_setup_panels() & (PANEL_SERVICE | PANEL_MODEM_WAIT), 0u);
}

} // namespace
