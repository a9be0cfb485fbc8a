// The multiplayer set-up screen: what opens when it is entered, the service
// buttons and the failures they report, the keypad of the modem panel, and
// the ways out to the front end.
#include <gtest/gtest.h>

#include "game/view/zoom_boxes.h"

#include <string>

#include "game/display/game_keyboard.h"
#include "game/display/main_loop_state.h"
#include "game/files/level_sets.h"
#include "game/frontend/front_end.h"
#include "game/frontend/network_setup_screen.h"
#include "library/screen.h"
#include "tests/shell/network_setup_fixture.h"

namespace {

constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_1 = 2;
constexpr uint8_t KEY_2 = 3;
constexpr uint8_t KEY_ENTER = 28;
constexpr uint8_t KEY_BACKSPACE = 14;

struct NetworkScreenTest : NetSetupTest {
    void SetUp() override
    {
        NetSetupTest::SetUp();
        main_loop_state().mode = MODE_NETWORK_SETUP;
        network_setup_state_reset();
        provider_factories().ipx = nullptr; // this machine has no IPX network
        // The panels zoom open over a few frames.
        for (int frame = 0; frame < 100 && network_setup_state().step != NET_SETUP_RUNNING; ++frame)
            run_network_setup();
        ASSERT_EQ(network_setup_state().step, NET_SETUP_RUNNING);
    }
    void TearDown() override
    {
        free_level_sets();
        NetSetupTest::TearDown();
    }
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
    static void key(uint8_t scan)
    {
        game_keyboard_byte(scan);
        game_keyboard_byte(static_cast<uint8_t>(scan | 0x80));
        network_setup_key();
    }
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
    click(SETUP_SERVICE_SERIAL);
    EXPECT_EQ(open_setup_panels(), PANEL_SERVICE | PANEL_BASE | PANEL_SERIAL | PANEL_SERIAL_IRQ);
    click(SETUP_SERVICE_SERIAL);
    EXPECT_EQ(open_setup_panels(), PANEL_SERVICE | PANEL_BASE);
    click(SETUP_SERVICE_MODEM);
    EXPECT_EQ(open_setup_panels(), PANEL_SERVICE | PANEL_BASE | PANEL_MODEM | PANEL_MODEM_IRQ);
}

TEST_F(NetworkScreenTest, AServiceThatDoesNotStartSaysWhichAndTheMessageGivesThePanelsBack)
{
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
    provider_factories().serial = nullptr;
    provider_factories().modem = nullptr;
    for (const auto& c : cases) {
        init_zoom_boxes(PANEL_SERVICE | PANEL_BASE);
        if (c.panel_button >= 0)
            click(c.panel_button);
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
    player_details().serial_port_bit = 0;
    click(SETUP_SERIAL_HOST);
    EXPECT_EQ(shown_message(), "");
    EXPECT_EQ(open_setup_panels() & PANEL_MESSAGE, 0u);
}

TEST_F(NetworkScreenTest, TheKeypadTypesAndStoresANumberAndDialNeedsOne)
{
    provider_factories().modem = nullptr;
    click(SETUP_SERVICE_MODEM);
    click(SETUP_MODEM_DIAL);
    EXPECT_EQ(shown_message(), "") << "dial with no number selected does nothing";
    click(SETUP_MODEM_KEYPAD);
    EXPECT_TRUE(open_setup_panels() & PANEL_KEYPAD);
    click(SETUP_KEYPAD_FIRST + 4); // "5"
    key(KEY_1);
    key(KEY_2);
    key(KEY_BACKSPACE);
    click(SETUP_KEYPAD_FIRST + 9); // "0"
    EXPECT_STREQ(network_setup_state().typed_number, "510");
    key(KEY_ENTER);
    EXPECT_FALSE(open_setup_panels() & PANEL_KEYPAD);
    EXPECT_EQ(network_setup_state().dial_count, 1);
    EXPECT_STREQ(network_setup_state().dial_numbers[0], "510");
    EXPECT_EQ(network_setup_state().dial_selected, 0);
    click(SETUP_MODEM_DIAL);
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
    in_lobby(2, 1);
    init_zoom_boxes(PANEL_BASE | PANEL_SERIAL | PANEL_CHAT);
    lobby_state().lines[1].length = 1; // a line being typed: Esc clears it instead
    key(KEY_ESC);
    EXPECT_EQ(local_lobby_record().code, LOBBY_CHAT_KEY);
    lobby_state().lines[1].length = 0;
    key(KEY_ESC);
    EXPECT_EQ(local_lobby_record().code, LOBBY_LEAVE);
    EXPECT_EQ(main_loop_state().mode, MODE_NETWORK_SETUP);
}

} // namespace
