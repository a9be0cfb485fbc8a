// The network set-up's services: the modem strings of modem.ini, the
// serial settings in the player details, the dial list, the messages of a
// failed modem dialogue, the panels and the message box, and hosting,
// listing and joining sessions over IPX on the in-memory bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "library/files.h"
#include "platform/dosmem.h"
#include "tests/net/ipx_peer.h"
#include "tests/shell/network_setup_fixture.h"

namespace {

using NetworkSetupTest = NetSetupTest;

// Copies the modem strings out of the service's state so that a whole set can be compared with one
// EXPECT_EQ. They keep the order the state holds them in, and the first lines of modem.ini fill
// that order in turn.
std::vector<std::string> modem_strings()
{
    std::vector<std::string> out;
    for (const auto& s : network_setup_state().modem_strings)
        out.emplace_back(s);
    return out;
}

// The defaults are ATZ, ATDT, ATH and ATS0=1. Each case replaces them line by line from the start
// of modem.ini, whatever key a line carries. For example, "A=1\r\nB=2" gives 1, 2, ATH, ATS0=1. A
// line with no '=' still uses up its slot, and a fifth line is never read.
TEST_F(NetworkSetupTest, ModemIniReplacesTheStringsWhoseValuesFit)
{
    // These two values sit on either side of the longest value that is accepted.
    const std::string v80(80, 'X');
    const std::string v81(81, 'Y');
    const struct {
        const char* what;
        const char* file; // null: no file
        std::vector<std::string> expected;
    } cases[] = {
        {"no file", nullptr, {"ATZ", "ATDT", "ATH", "ATS0=1"}},
        {"four lines", "INIT=AT&F\r\nDIAL=ATDP\r\nHANGUP=ATH0\r\nANSWER=ATA\r\n", {"AT&F", "ATDP", "ATH0", "ATA"}},
        {"keys are not examined", "A=1\r\nB=2\r\n", {"1", "2", "ATH", "ATS0=1"}},
        {"only the first = splits", "INIT=AT=1\r\n", {"AT=1", "ATDT", "ATH", "ATS0=1"}},
        {"a line without = keeps its string", "NOTHING\r\nDIAL=ATDP\r\n", {"ATZ", "ATDP", "ATH", "ATS0=1"}},
        {"an empty value", "INIT=\r\n", {"", "ATDT", "ATH", "ATS0=1"}},
        {"later lines are not read", "A=1\r\nB=2\r\nC=3\r\nD=4\r\nE=5\r\n", {"1", "2", "3", "4"}},
    };
    for (const auto& c : cases) {
        // The state is reset and the file deleted before each case, so no case sees strings or a
        // file left behind by the case before it.
        network_setup_state_reset();
        GaFileDelete("modem.ini");
        if (c.file) {
            const std::string text = c.file;
            // The file is written as raw bytes with CRLF line ends, and ASSERT stops the test if
            // it can't be written.
            ASSERT_TRUE(startup_files::write("modem.ini", std::vector<uint8_t>(text.begin(), text.end())));
        }
        read_modem_ini();
        EXPECT_EQ(modem_strings(), c.expected) << c.what;
    }
    // 80 characters are taken, 81 leave the default.
    network_setup_state_reset();
    // A kept line and a refused line go in one file so that a single read shows both. INIT takes
    // the 80 X's, while DIAL keeps ATDT. The file has only two lines, so HANGUP and ANSWER keep
    // their defaults.
    const std::string text = "INIT=" + v80 + "\r\nDIAL=" + v81 + "\r\n";
    ASSERT_TRUE(startup_files::write("modem.ini", std::vector<uint8_t>(text.begin(), text.end())));
    read_modem_ini();
    EXPECT_EQ(modem_strings(), (std::vector<std::string>{v80, "ATDT", "ATH", "ATS0=1"}));
}

// This starts with every IRQ and the port bit at zero. One call then sets the IRQs to 4, 3, 4, 3,
// the port bit to 2 and the baud index to 2, and the earlier baud index of 7 is replaced as well.
// In the second half, IRQ 0 is 7 and the port bit is 8, and a second call leaves both as they are.
TEST_F(NetworkSetupTest, SerialSettingsTakeTheirDefaultsOnlyWhenUnset)
{
    PlayerDetails& d = player_details();
    std::memset(d.serial_irq, 0, sizeof d.serial_irq);
    d.serial_port_bit = 0;
    d.baud_index = 7;
    default_network_settings();
    EXPECT_EQ(std::vector<uint8_t>(d.serial_irq, d.serial_irq + 4), (std::vector<uint8_t>{4, 3, 4, 3}));
    EXPECT_EQ(d.serial_port_bit, 2);
    EXPECT_EQ(d.baud_index, 2);
    d.serial_irq[0] = 7;
    d.serial_port_bit = 8;
    default_network_settings();
    EXPECT_EQ(d.serial_irq[0], 7);
    EXPECT_EQ(d.serial_port_bit, 8);
}

TEST_F(NetworkSetupTest, TheSerialParametersComeFromTheChosenPortRateAndLine)
{
    // Each row gives a port bit and a baud index, then what fill_serial_dev must produce. Going by
    // the rows, bit 1 gives com 0, bit 2 gives com 1 and bit 8 gives com 3. Index 0 gives 4800,
    // index 2 gives 14400 and index 7 gives 115200. A port bit of 0 fills nothing and returns
    // false.
    const struct {
        uint8_t port_bit;
        uint8_t baud_index;
        bool filled;
        uint32_t com;
        uint32_t baud;
        int32_t irq;
    } cases[] = {
        {2, 2, true, 1, 14400, 3},
        {1, 0, true, 0, 4800, 4},
        {8, 7, true, 3, 115200, 3},
        {0, 2, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        network_setup_state_reset();
        PlayerDetails& d = player_details();
        // The IRQ is read from the chosen com's slot. Port bit 8 gives com 3, so serial_irq[3] =
        // 3; port bit 1 gives com 0, so serial_irq[0] = 4.
        const uint8_t irq[4] = {4, 3, 4, 3};
        std::memcpy(d.serial_irq, irq, sizeof irq);
        d.serial_port_bit = c.port_bit;
        d.baud_index = c.baud_index;
        // The unary + promotes the uint8_t, so a failure prints the port bit as a number rather
        // than as a character.
        EXPECT_EQ(fill_serial_dev(), c.filled) << +c.port_bit;
        if (!c.filled)
            continue;
        const SerialDev& s = network_setup_state().serial;
        EXPECT_EQ(s.com_index, c.com);
        EXPECT_EQ(s.baud_rate, c.baud);
        EXPECT_EQ(s.irq, c.irq);
        // After the reset the modem strings are the defaults, so the initialise and answer
        // commands come out as ATZ and ATS0=1.
        EXPECT_STREQ(s.initialise_command, "ATZ");
        EXPECT_STREQ(s.answer_command, "ATS0=1");
    }
}

TEST_F(NetworkSetupTest, TheDialListKeepsFifteenNumbersOfTwelveDigits)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(type_dial_digit(static_cast<char>('0' + i % 10)));
    EXPECT_FALSE(type_dial_digit('9')) << "a thirteenth digit";
    EXPECT_STREQ(network_setup_state().typed_number, "012345678901");
    // Untyping removes only the last digit and reports that it did.
    EXPECT_TRUE(untype_dial_digit());
    EXPECT_STREQ(network_setup_state().typed_number, "01234567890");

    NetworkSetupState& n = network_setup_state();
    // An empty typed number is refused, and the list stays at zero entries.
    n.typed_number[0] = '\0';
    EXPECT_FALSE(add_dial_number()) << "an empty number";
    EXPECT_EQ(n.dial_count, 0);
    // The numbers 100 to 114 fill all fifteen slots, and each new number becomes the selected row
    // at its own index.
    for (int i = 0; i < 15; ++i) {
        std::snprintf(n.typed_number, sizeof n.typed_number, "%d", 100 + i);
        EXPECT_TRUE(add_dial_number());
        EXPECT_EQ(n.dial_selected, i);
    }
    // With the list full, the sixteenth number overwrites slot 0. The count stays 15, and the
    // second slot still holds 101.
    std::snprintf(n.typed_number, sizeof n.typed_number, "%s", "999");
    EXPECT_TRUE(add_dial_number());
    EXPECT_EQ(n.dial_count, 15);
    EXPECT_EQ(n.dial_selected, 0) << "a sixteenth number replaces the first";
    EXPECT_STREQ(n.dial_numbers[0], "999");
    EXPECT_STREQ(n.dial_numbers[1], "101");

    // Deleting row 1 moves the later numbers up, so 102 takes row 1. It also clears the selection
    // to -1 and lowers the scroll from 12 to 11.
    n.dial_selected = 1;
    n.dial_scroll = 12;
    EXPECT_TRUE(delete_dial_number());
    EXPECT_EQ(n.dial_count, 14);
    EXPECT_STREQ(n.dial_numbers[1], "102");
    EXPECT_EQ(n.dial_selected, -1);
    EXPECT_EQ(n.dial_scroll, 11);
    // A second delete fails, because the first one cleared the selection.
    EXPECT_FALSE(delete_dial_number()) << "nothing selected";
}

TEST_F(NetworkSetupTest, AFailedModemDialogueNamesItsCause)
{
    // Results 4 to 7 give texts 21 to 24, and -1 and -2 give 25 and 26. Every other result tried,
    // including 0, 3 and -7, gives 0, which means no text.
    const struct {
        int32_t result;
        int text;
    } cases[] = {{4, 21}, {5, 22}, {6, 23}, {7, 24}, {-1, 25}, {-2, 26}, {0, 0}, {-7, 0}, {3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(modem_failure_text(c.result), c.text) << c.result;
}

TEST_F(NetworkSetupTest, TheMessageBoxShowsAloneAndGivesThePanelsBack)
{
    // The panels open before the message are the set that closing the box must give back.
    init_zoom_boxes(PANEL_BASE | PANEL_SERVICE | PANEL_SERIAL);
    // While the message box shows, it is the only panel open, and it holds a copy of the chosen
    // text.
    show_network_message(NET_TEXT_SERIAL_FAILED);
    EXPECT_EQ(open_setup_panels(), PANEL_MESSAGE);
    EXPECT_EQ(std::string(network_setup_state().message), text(NET_TEXT_SERIAL_FAILED));
    show_network_message(NET_TEXT_MODEM_FAILED); // a second message keeps the panels under the first
    // Closing the box restores the panels saved by the first message, not the message-only set
    // that the second message found.
    close_message_box();
    EXPECT_EQ(open_setup_panels(), PANEL_BASE | PANEL_SERVICE | PANEL_SERIAL);

    // In the choosing phase, closing the box opens no panels.
    network_setup_state().phase = NET_PHASE_CHOOSING;
    show_network_message(NET_TEXT_HOST_CHOOSING);
    close_message_box();
    EXPECT_EQ(open_setup_panels(), 0u) << "not while the level is chosen";

    init_zoom_boxes(PANEL_BASE);
    // Toggling a panel adds it the first time and removes it the second time, and the base panel
    // stays open throughout.
    toggle_setup_panel(PANEL_SERIAL);
    EXPECT_EQ(open_setup_panels(), PANEL_BASE | PANEL_SERIAL);
    toggle_setup_panel(PANEL_SERIAL);
    EXPECT_EQ(open_setup_panels(), PANEL_BASE);
}

TEST_F(NetworkSetupTest, TheDefaultNameTakesALetterByThePlayersInTheSession)
{
    // For the name PLAYER, the letter is 'A' plus the number of players already in the session, so
    // 0 gives A, 1 gives B and 3 gives D. The name ANNE is left unchanged.
    const struct {
        const char* name;
        int players;
        const char* expected;
    } cases[] = {{"PLAYER", 0, "PLAYERA"}, {"PLAYER", 1, "PLAYERB"}, {"PLAYER", 3, "PLAYERD"}, {"ANNE", 1, "ANNE"}};
    for (const auto& c : cases) {
        std::snprintf(player_details().name, sizeof player_details().name, "%s", c.name);
        // The buffer has the session name's size, and that size is passed so the call knows how
        // much it may write.
        char out[SESSION_NAME_SIZE];
        session_player_name(out, sizeof out, c.players);
        EXPECT_STREQ(out, c.expected);
    }
}

// Hosts and a joiner on the in-memory IPX bus: the game's own service
// against scripted machines.
struct IpxSetupTest : NetSetupTest {
    // This is the in-memory bus shared by the game's own IPX service and every scripted peer.
    std::unique_ptr<platform::IpxBus> bus;
    // peers[i] plays the script for hosts[i]. The two vectors are filled together by
    // scripted_host, so their indices stay paired.
    std::vector<std::unique_ptr<ScriptedPeer>> peers;
    std::vector<std::unique_ptr<HostModel>> hosts;
    // This is the handle from register_transport, which TearDown needs in order to unregister the
    // pump.
    int pump_handle = -1;

    void SetUp() override
    {
        NetSetupTest::SetUp();
        // DOS memory is reset for each test, so nothing the service allocated in an earlier test
        // remains.
        platform::dos_memory_reset();
        bus = std::make_unique<platform::IpxBus>();
        // Whenever the game opens an IPX transport, it joins this test's bus.
        platform::set_ipx_transport_opener(
            [this](std::string*) -> std::unique_ptr<platform::IpxTransport> { return bus->join(); });
        platform::Transport t{};
        // The registered pump runs every scripted peer, so each peer's script can answer while the
        // game waits for traffic. The context is this fixture, cast back from void*.
        t.pump = [](void* self) {
            for (auto& p : static_cast<IpxSetupTest*>(self)->peers)
                p->pump();
        };
        t.context = this;
        pump_handle = platform::register_transport(t);
        // The default name PLAYER is what gives the local host and joiner their letter suffix.
        std::snprintf(player_details().name, sizeof player_details().name, "%s", "PLAYER");
    }
    void TearDown() override
    {
        // The order matters. The service stops first, then every script is detached and the pump
        // is unregistered before the peers it walks are destroyed. The bus is reset last, because
        // the peers were joined on it.
        stop_network_service();
        for (auto& p : peers)
            p->script = nullptr;
        platform::unregister_transport(pump_handle);
        peers.clear();
        hosts.clear();
        platform::set_ipx_transport_opener(nullptr);
        bus.reset();
        NetSetupTest::TearDown();
    }
    HostModel& scripted_host(const std::string& session)
    {
        // Each scripted host gets its own peer on the bus, and play_host attaches that peer's
        // script to the model. Changing the model afterwards, as the Ward test does, changes how
        // the peer answers.
        peers.push_back(std::make_unique<ScriptedPeer>(*bus, 0x5000, HOSPITAL_NET_APP_ID));
        hosts.push_back(std::make_unique<HostModel>());
        hosts.back()->session = session;
        play_host(*peers.back(), *hosts.back());
        return *hosts.back();
    }
    static std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        const NetworkSetupState& n = network_setup_state();
        // The names are copied in list order, which the tests expect to be sorted by name.
        for (int i = 0; i < n.session_count; ++i)
            names.emplace_back(n.sessions[i].name);
        return names;
    }
    // Lists the sessions until `count` are known, each pass `step_ms` of
    // the clock after the last.
    bool list_until(size_t count, uint32_t step_ms = 100)
    {
        // At most 60 passes are made. With the default step that covers 6 seconds of the test
        // clock, and with 1000 ms it covers 60 seconds. If the count is never reached, the result
        // is false.
        for (int i = 0; i < 60; ++i) {
            EXPECT_TRUE(refresh_sessions());
            if (listed().size() == count)
                return true;
            clock->advance_ms(step_ms);
            platform::wait_for_traffic(10);
        }
        return false;
    }
    static std::string selected()
    {
        const NetworkSetupState& n = network_setup_state();
        // An empty string stands for no selection, which is a session_selected below zero.
        return n.session_selected < 0 ? "" : n.sessions[n.session_selected].name;
    }
};

TEST_F(IpxSetupTest, AHostWithTheDefaultNameHostsAsThatNamePlusA)
{
    // The service starts with IPX and room for MAX_PLAYERS. The base, service and IPX panels are
    // then opened so that hosting can be seen to change them.
    ASSERT_TRUE(init_network_service(SERVICE_IPX, nullptr, MAX_PLAYERS));
    EXPECT_EQ(network_setup_state().service, SERVICE_IPX);
    init_zoom_boxes(PANEL_BASE | PANEL_SERVICE | PANEL_IPX);
    // Hosting returns 0 and puts this machine in the session as its only player. With no players
    // before it, the name PLAYER becomes PLAYERA.
    EXPECT_EQ(host_if_idle(), 0);
    EXPECT_EQ(network_setup_state().phase, NET_PHASE_IN_SESSION);
    EXPECT_EQ(count_network_players(), 1);
    EXPECT_STREQ(session_state().players[local_player()].name, "PLAYERA");
    // The host's own session shows up in the list of sessions.
    ASSERT_TRUE(refresh_sessions());
    EXPECT_EQ(listed(), std::vector<std::string>{"PLAYERA"});
    const uint32_t open = open_setup_panels();
    // Hosting closes the service panel and opens the chat, level-set and IPX panels. Other panel
    // bits are masked off and not checked.
    EXPECT_EQ(open & (PANEL_SERVICE | PANEL_CHAT | PANEL_LEVEL_SET | PANEL_IPX),
              PANEL_CHAT | PANEL_LEVEL_SET | PANEL_IPX);
    // Once in a session, both calls return 0 and do nothing.
    EXPECT_EQ(host_if_idle(), 0) << "only in phase 6";
    EXPECT_EQ(join_if_idle(), 0) << "only in phase 6";
}

TEST_F(IpxSetupTest, SessionsAreListedByNameAndTheSelectionFollowsItsName)
{
    // Two hosts share the name PLAYERA, and both rows are kept in the list.
    scripted_host("WARD");
    scripted_host("PLAYERA");
    scripted_host("PLAYERA");
    ASSERT_TRUE(init_network_service(SERVICE_IPX, nullptr, MAX_PLAYERS));
    ASSERT_TRUE(list_until(3));
    EXPECT_EQ(listed(), (std::vector<std::string>{"PLAYERA", "PLAYERA", "WARD"}));
    // With nothing selected, the first row is selected.
    EXPECT_EQ(selected(), "PLAYERA") << "none selected: the first";
    select_session(2);
    EXPECT_EQ(selected(), "WARD");

    // ALPHA sorts ahead of the others, so WARD moves from row 2 to row 3. The selection moves with
    // it, because it follows the name and not the row.
    scripted_host("ALPHA");
    ASSERT_TRUE(list_until(4));
    EXPECT_EQ(listed(), (std::vector<std::string>{"ALPHA", "PLAYERA", "PLAYERA", "WARD"}));
    EXPECT_EQ(selected(), "WARD");
    EXPECT_EQ(network_setup_state().session_selected, 3);

    // Ward stops answering: once its row has expired it leaves the list
    // and so does the selection.
    hosts[0]->answering = false;
    // Clearing the script stops peers[0], the WARD host, from sending any reply.
    peers[0]->script = nullptr;
    // A step of 1000 ms lets WARD's row pass its expiry within the 60 passes.
    ASSERT_TRUE(list_until(3, 1000));
    EXPECT_EQ(listed(), (std::vector<std::string>{"ALPHA", "PLAYERA", "PLAYERA"}));
    EXPECT_EQ(network_setup_state().session_selected, -1);
}

TEST_F(IpxSetupTest, AJoinerWithTheDefaultNameTakesTheLetterAfterThePlayersInTheSession)
{
    scripted_host("WARD");
    ASSERT_TRUE(init_network_service(SERVICE_IPX, nullptr, MAX_PLAYERS));
    ASSERT_TRUE(list_until(1));
    // Joining takes the only listed session, WARD, and asks the host for its players. The host
    // model lists only HOSTPEER.
    join_if_idle();
    EXPECT_EQ(network_setup_state().session_player_count, 1);
    EXPECT_STREQ(network_setup_state().session_players[0], "HOSTPEER");
    std::string asked;
    // This keeps the name from the last join request that the scripted host received. With one
    // player already in the session, the joiner asks to be PLAYERB.
    for (const PeerPacket& p : peers[0]->received)
        if (p.tag() == TAG_GNCJ)
            asked = p.as<IpxJoinRequest>().row.name;
    EXPECT_EQ(asked, "PLAYERB");
}

TEST_F(IpxSetupTest, APlayerNameOfTheLibraryIsCutToItsField)
{
    HostModel& host = scripted_host("WARD");
    ASSERT_TRUE(init_network_service(SERVICE_IPX, nullptr, MAX_PLAYERS));
    // add_rows gives the host six player rows. Row 1's name is then filled with 'Q' to its full
    // size, with no terminator.
    add_rows(host, 6);
    std::memset(host.rows[1].name, 'Q', sizeof host.rows[1].name);
    ASSERT_TRUE(list_until(1));
    refresh_session_players();
    const NetworkSetupState& n = network_setup_state();
    // Only the first SESSION_PLAYER_NAMES rows are copied. Row 1's name is cut to nine characters,
    // and row 2 keeps the P2 that add_rows gave it.
    EXPECT_EQ(n.session_player_count, SESSION_PLAYER_NAMES) << "four names at most";
    EXPECT_STREQ(n.session_players[0], "HOSTPEER");
    EXPECT_STREQ(n.session_players[1], "QQQQQQQQQ");
    EXPECT_STREQ(n.session_players[2], "P2");
}

} // namespace
