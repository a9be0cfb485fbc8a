// Network games between whole headless programs: the machines meet through
// the set-up screens and play one network level in lock-step, over IPX on
// loopback and over a serial line; the state that every machine shares
// must be the same on each at the same tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/netgame/game_processes.h"

namespace {

using namespace netgame;

const char* const NAMES[] = {"ANN", "BOB", "CAT", "DOT"};

// Every process ended by itself at tick `tick` of a game of `players`,
// each in its own slot, all with the same hash of the shared state. A game
// that runs several ticks a frame may pass `tick` by up to `slack` ticks,
// all machines alike.
void expect_lock_step(const std::vector<Outcome>& o, int players, uint32_t tick, uint32_t slack = 0)
{
    std::set<int> slots;
    for (size_t i = 0; i < o.size(); ++i) {
        SCOPED_TRACE("machine " + std::to_string(i) + ":\n" + o[i].output);
        EXPECT_EQ(o[i].exit_code, 0);
        EXPECT_EQ(o[i].players, players);
        EXPECT_GE(o[i].tick, tick);
        EXPECT_LE(o[i].tick, tick + slack);
        EXPECT_EQ(o[i].tick, o[0].tick);
        EXPECT_FALSE(o[i].hash.empty());
        EXPECT_EQ(o[i].hash, o[0].hash);
        slots.insert(o[i].local);
    }
    EXPECT_EQ(slots.size(), o.size());
}

constexpr uint32_t LIMIT_MS = 240000; // a sanitizer build on a busy machine is slow

// The rows of the chat ticker's line of text.
constexpr int TICKER_TOP = 60;
constexpr int TICKER_BOTTOM = 100;

// Two to four machines on IPX: machine 0 hosts, the others join. Each
// gets `extra` settings of its own.
std::vector<Outcome> play_ipx(const std::string& name, size_t count, const std::vector<std::string>& common,
                              const std::vector<std::vector<std::string>>& extra = {},
                              const std::vector<Script>& scripts = {})
{
    Game game(name);
    IpxPorts ports(count);
    for (size_t i = 0; i < count; ++i) {
        std::vector<std::string> settings = ports.settings(i);
        settings.insert(settings.end(), common.begin(), common.end());
        if (i < extra.size())
            settings.insert(settings.end(), extra[i].begin(), extra[i].end());
        const Script script = i < scripts.size() ? scripts[i]
                              : i == 0           ? host_script(NAMES[i], IPX_SERVICE)
                                                 : join_script(NAMES[i], IPX_SERVICE);
        game.start(script, settings);
    }
    EXPECT_TRUE(ports.gather(game, 60000)) << "not every machine reached the IPX panel";
    std::vector<Outcome> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(outcome_of(game.process(i), LIMIT_MS, game.folder(i)));
    return out;
}

struct IpxGame : testing::TestWithParam<size_t> {};

TEST_P(IpxGame, TheMachinesMeetAndStayInLockStep)
{
    const size_t count = GetParam();
    const std::vector<Outcome> o = play_ipx("ipx" + std::to_string(count), count, {"HOSPITAL_TICKS=400"});
    expect_lock_step(o, static_cast<int>(count), 400);
    for (const Outcome& m : o)
        EXPECT_EQ(m.resent, 0u) << "a resynchronisation ran";
}

INSTANTIATE_TEST_SUITE_P(Players, IpxGame, testing::Values(size_t{2}, size_t{4}));

// Three machines on IPX that come into the host's session one after the
// other, each playing to tick 400. The order of joining gives the player
// indices, so the second guest is held stopped until the host counts the
// first in its session; the test checks that the host then counts all
// three. The second guest's join tries must go on for long (its clock runs
// far faster than the host's answers while it lists sessions alone), and
// what the scripts do in the lobby after it came in must lie far on in
// their clocks: the lobby's frames, paced by its exchanges, take seconds to
// get there, where the second guest comes in within a quarter of one.
std::vector<Outcome> play_ipx_in_order(const std::string& name, const std::vector<Script>& scripts)
{
    Game game(name);
    IpxPorts ports(scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
        std::vector<std::string> settings = ports.settings(i);
        settings.push_back("HOSPITAL_TICKS=400");
        game.start(scripts[i], settings);
    }
    EXPECT_TRUE(ports.gather(game, 60000, {2})) << "not every machine reached the IPX panel";
    EXPECT_TRUE(ports.wait_for_players(0, 2, 60000)) << "the first guest did not join";
    game.process(2).signal(SIGCONT);
    EXPECT_TRUE(ports.wait_for_players(0, 3, 60000)) << "the second guest did not join in time";
    std::vector<Outcome> o;
    for (size_t i = 0; i < scripts.size(); ++i)
        o.push_back(outcome_of(game.process(i), LIMIT_MS, game.folder(i)));
    return o;
}

// The second guest's join tries: from CONNECT_MS to about 75 s of its clock.
constexpr int LATE_JOIN_TRIES = 130;

// Three machines meet in the lobby; the last to join leaves it with Esc
// before the host starts. Only that guest stops: the host and the other
// guest start a game of two and play it in step, and the one who left goes
// back through the main menu (Esc again) and ends there. Without its Esc
// the same scripts start a game of three.
TEST(NetworkLobby, AGuestWhoLeavesTheLobbyStopsAloneAndTheOthersPlayOn)
{
    std::vector<Script> scripts = {host_script(NAMES[0], IPX_SERVICE, 40, 140000), join_script(NAMES[1], IPX_SERVICE),
                                   join_script(NAMES[2], IPX_SERVICE, LATE_JOIN_TRIES)};
    expect_lock_step(play_ipx_in_order("lobby-stay", scripts), 3, 400);
    scripts[2].key(80000, "ESCAPE").key(83000, "ESCAPE").key(87000, "ESCAPE");
    const std::vector<Outcome> o = play_ipx_in_order("lobby-leave", scripts);
    expect_lock_step({o[0], o[1]}, 2, 400);
    EXPECT_EQ(o[2].exit_code, 0) << o[2].output;
    EXPECT_EQ(o[2].players, 0) << "the guest who left played:\n" << o[2].output;
}

// Three machines meet in the lobby and the host leaves it (Esc) before
// starting. On IPX the others stay in the session, and the host's role
// passes to the first player left: the first guest, whose start and level
// buttons (which do nothing while it is a guest) then start a game of two
// with the other guest. The second guest never presses start, so no game
// would start had the role passed to it. The host goes back through the
// main menu and ends there.
TEST(NetworkLobby, WhenTheHostLeavesTheFirstPlayerLeftHostsOnIpx)
{
    constexpr uint32_t HOST_LEAVES_MS = 120000;
    Script host = host_script(NAMES[0], IPX_SERVICE, 0);
    host.key(HOST_LEAVES_MS, "ESCAPE").key(HOST_LEAVES_MS + 3000, "ESCAPE").key(HOST_LEAVES_MS + 6000, "ESCAPE");
    Script first = join_script(NAMES[1], IPX_SERVICE);
    for (uint32_t t = 22000; t < HOST_LEAVES_MS + 60000; t += 1000)
        first.click(t, SECOND_BUTTON).click(t + 400, LEVEL_BUTTON);
    const std::vector<Outcome> o =
        play_ipx_in_order("lobby-host-leaves", {host, first, join_script(NAMES[2], IPX_SERVICE, LATE_JOIN_TRIES)});
    EXPECT_EQ(o[0].exit_code, 0) << o[0].output;
    EXPECT_EQ(o[0].players, 0) << "the host who left played:\n" << o[0].output;
    expect_lock_step({o[1], o[2]}, 2, 400);
    EXPECT_EQ(o[1].local, 1);
    EXPECT_EQ(o[2].local, 2);
}

// Three machines meet in the lobby, the host begins the level choice and
// goes (killed, without a word) before it chooses. The two left drop it
// after the library's time-outs; the first guest takes the host's role and
// the choice, and its level button (which did nothing while it was a guest
// but close its waiting message) starts a game of two with the other guest,
// which they play in step. The host's library log tells the test when the
// choice has begun: the host then takes no more players (nor answers a
// joiner's query; it counted three before).
TEST(NetworkLobby, WhenTheHostGoesDuringTheLevelChoiceTheFirstGuestChoosesAndTheTwoPlay)
{
    Game game("choice-host-goes");
    IpxPorts ports(3);
    const std::string log_prefix =
        (fs::temp_directory_path() / ("netgame-choice-host-" + std::to_string(::getpid()) + "-")).string();
    Script host = host_script(NAMES[0], IPX_SERVICE, 0);
    for (int i = 0; i < 40; ++i)
        host.click(140000 + 1000 * i, SECOND_BUTTON);
    Script first = join_script(NAMES[1], IPX_SERVICE);
    for (uint32_t t = 22000; t < 900000; t += 1000)
        first.click(t, LEVEL_BUTTON);
    const Script scripts[] = {host, first, join_script(NAMES[2], IPX_SERVICE, LATE_JOIN_TRIES)};
    for (size_t i = 0; i < 3; ++i) {
        std::vector<std::string> settings = ports.settings(i);
        settings.push_back(i == 0 ? "HOSPITAL_NET_LOG=" + log_prefix : "HOSPITAL_TICKS=400");
        game.start(scripts[i], settings);
    }
    harness::Process& h = game.process(0);
    const fs::path log = log_prefix + std::to_string(h.pid()) + ".log";
    ASSERT_TRUE(ports.gather(game, 60000, {2}));
    ASSERT_TRUE(ports.wait_for_players(0, 2, 120000)) << "the first guest did not join";
    game.process(2).signal(SIGCONT);
    ASSERT_TRUE(ports.wait_for_players(0, 3, 120000)) << "the second guest did not join in time";
    const auto choosing = [&] {
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("NEW PLAYERS ARE NOT ALLOWED TO JOIN") != std::string::npos;
    };
    const bool began = wait_until(choosing, LIMIT_MS);
    h.signal(SIGKILL);
    fs::remove(log);
    ASSERT_TRUE(began) << "the host never began the level choice:\n" << h.output();
    const std::vector<Outcome> o = {outcome_of(game.process(1), LIMIT_MS), outcome_of(game.process(2), LIMIT_MS)};
    expect_lock_step(o, 2, 400);
    EXPECT_EQ(o[0].local, 1);
    EXPECT_EQ(o[1].local, 2);
}

// The lobby's chat history box on the set-up screen.
constexpr int HISTORY_LEFT = 30, HISTORY_TOP = 375, HISTORY_RIGHT = 560, HISTORY_BOTTOM = 431;

// Machines in the lobby, each with its last frame: the last one, a guest,
// ends after `guest_frames`, while the others are still there (their own
// limit is far off: a host's frame count runs ahead of a guest's by the
// frames it ran alone before the guest came, each far shorter than its
// 40 ms of clock, and many more on a loaded machine; with equal limits the
// host would leave first and the guest's last frames would show the lobby
// it was left in, its panels opening again for its new role). The others
// end after it.
std::vector<Outcome> lobby_run(const std::string& name, const std::vector<Script>& scripts, uint32_t guest_frames)
{
    Game game(name);
    const size_t count = scripts.size();
    IpxPorts ports(count);
    for (size_t i = 0; i < count; ++i) {
        std::vector<std::string> settings = ports.settings(i);
        const uint32_t frames = i + 1 == count ? guest_frames : guest_frames * 10;
        settings.insert(settings.end(), {"HOSPITAL_FRAMES=" + std::to_string(frames), FRAME_DUMP});
        game.start(scripts[i], settings);
    }
    EXPECT_TRUE(ports.gather(game, 60000)) << "not every machine reached the IPX panel";
    std::vector<Outcome> out(count);
    out[count - 1] = outcome_of(game.process(count - 1), LIMIT_MS, game.folder(count - 1));
    for (size_t i = 0; i + 1 < count; ++i)
        EXPECT_TRUE(still_running(game.process(i).pid())) << "machine " << i << " left before the last one's end";
    for (size_t i = 0; i + 1 < count; ++i)
        out[i] = outcome_of(game.process(i), LIMIT_MS, game.folder(i));
    return out;
}

// Lines typed in the lobby on both machines at once (Enter sends each)
// reach both histories alike: at the guest's end, both still in the lobby,
// the history box of each machine shows the same lines, and differs from
// that of a lobby where nobody typed.
TEST(NetworkLobby, LinesTypedOnBothMachinesAppearInBothHistories)
{
    std::vector<Script> scripts = {host_script(NAMES[0], IPX_SERVICE, 0), join_script(NAMES[1], IPX_SERVICE)};
    const std::vector<Outcome> quiet = lobby_run("lobby-quiet", scripts, 900);
    scripts[0].type(22000, "YO").at(23000, "tap ENTER");
    scripts[1].type(22000, "HI").at(22500, "tap ENTER");
    const std::vector<Outcome> chat = lobby_run("lobby-chat", scripts, 900);
    std::vector<const Dump*> dumps = {&quiet[0].frame_dump, &chat[0].frame_dump, &chat[1].frame_dump};
    for (const Dump* d : dumps)
        ASSERT_EQ(d->width, 640);
    int differ_from_quiet = 0, differ_between = 0;
    for (int y = HISTORY_TOP; y < HISTORY_BOTTOM; ++y)
        for (int x = HISTORY_LEFT; x < HISTORY_RIGHT; ++x) {
            differ_from_quiet += chat[0].frame_dump.at(x, y) != quiet[0].frame_dump.at(x, y);
            differ_between += chat[0].frame_dump.at(x, y) != chat[1].frame_dump.at(x, y);
        }
    EXPECT_GT(differ_from_quiet, 40) << "no lines in the host's history";
    EXPECT_EQ(differ_between, 0) << "the machines' histories differ";
    for (const Outcome& m : chat) {
        EXPECT_EQ(m.exit_code, 0) << m.output;
        EXPECT_EQ(m.players, 0) << "a game started";
    }
}

// The player list of the IPX panel on the set-up screen.
constexpr int PLAYERS_LEFT = 420, PLAYERS_TOP = 70, PLAYERS_RIGHT = 590, PLAYERS_BOTTOM = 140;

// The pixels of the player list that differ between two frames, and those
// of the first frame's list that are not its background (its text).
int differing_player_pixels(const Dump& a, const Dump& b)
{
    int differ = 0;
    for (int y = PLAYERS_TOP; y < PLAYERS_BOTTOM; ++y)
        for (int x = PLAYERS_LEFT; x < PLAYERS_RIGHT; ++x)
            differ += a.at(x, y) != b.at(x, y);
    return differ;
}
int player_text_pixels(const Dump& a)
{
    int text = 0;
    for (int y = PLAYERS_TOP; y < PLAYERS_BOTTOM; ++y)
        for (int x = PLAYERS_LEFT; x < PLAYERS_RIGHT; ++x)
            text += a.at(x, y) != a.at(PLAYERS_LEFT, PLAYERS_TOP);
    return text;
}

// Players who keep the default name (nothing typed on the name page) are
// told apart by a letter, the number of players already in the session:
// the host becomes the default name plus "A", a guest joining it the
// default name plus "B". Their lists show exactly what they show when the
// players type those names themselves.
TEST(NetworkLobby, PlayersWhoKeepTheDefaultNameAreToldApartByALetter)
{
    const std::string default_name = "PLAYER";
    // A guest listing sessions runs its frames far faster than the host
    // answers on a loaded machine: its join tries go on for a minute of its
    // clock, and its last frame comes a minute after them.
    constexpr int TRIES = 120;
    constexpr uint32_t GUEST_FRAMES = 3000;
    const std::vector<Outcome> kept =
        lobby_run("names-kept", {host_script("", IPX_SERVICE, 0), join_script("", IPX_SERVICE, TRIES)}, GUEST_FRAMES);
    const std::vector<Outcome> typed = lobby_run(
        "names-typed",
        {host_script(default_name + "A", IPX_SERVICE, 0), join_script(default_name + "B", IPX_SERVICE, TRIES)},
        GUEST_FRAMES);
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE("machine " + std::to_string(i));
        ASSERT_EQ(kept[i].frame_dump.width, 640);
        ASSERT_EQ(typed[i].frame_dump.width, 640);
        EXPECT_GT(player_text_pixels(kept[i].frame_dump), 20) << "no names listed";
        EXPECT_EQ(differing_player_pixels(kept[i].frame_dump, typed[i].frame_dump), 0);
    }
    // The guest lists both players; the host, after the guest left, itself.
    EXPECT_GT(player_text_pixels(kept[1].frame_dump), player_text_pixels(kept[0].frame_dump));
}

// One machine's shared state changes (HOSPITAL_DRIFT_TICK): the next
// exchange finds the sync values apart, the host resends what differs, and
// at the end both hold the same state again.
TEST(NetworkResync, ADriftedMachineIsBroughtBackToTheHostsState)
{
    const std::vector<Outcome> o = play_ipx("resync", 2, {"HOSPITAL_TICKS=400"}, {{}, {"HOSPITAL_DRIFT_TICK=150"}});
    expect_lock_step(o, 2, 400);
    for (const Outcome& m : o)
        EXPECT_GT(m.resent, 0u) << "no resynchronisation ran";
}

// The longest time a machine's game clock stood still: the tick it stood
// at and the frames from the frame that reached it to the one that passed
// it, from a report of every tick (HOSPITAL_TICK_REPORT=1).
struct Standstill {
    uint32_t tick = 0;
    uint32_t frames = 0;
};
Standstill longest_standstill(const Outcome& o)
{
    const std::vector<TickReport> r = tick_reports(o.output);
    Standstill longest;
    for (size_t i = 1; i < r.size(); ++i)
        if (r[i].frame - r[i - 1].frame > longest.frames)
            longest = Standstill{r[i - 1].tick, r[i].frame - r[i - 1].frame};
    return longest;
}

// The guest's display goes away in the game, at a tick of its clock, for a
// number of frames (HOSPITAL_DISPLAY_AWAY: a moment of game time, however
// long the machines took to meet), and comes back. Every machine waits for
// it: each one's clock stands still at the same tick for as many frames,
// where every frame of the same game without the pause is a tick (only the
// level's first frames may pass without one), and they go on in step
// afterwards to the state of the game without the pause.
TEST(NetworkPause, AMachineWhoseDisplayGoesAwayPausesTheGameAndResumesItInStep)
{
    constexpr uint32_t END_TICK = 800;
    constexpr uint32_t AWAY_TICK = 300;
    constexpr uint32_t AWAY_FRAMES = 250;
    // The frames of a standstill beyond the pause's own: the one in which
    // the pause is sent and the one in which the resume is.
    constexpr uint32_t SLACK = 4;
    const std::vector<std::string> common = {"HOSPITAL_TICKS=" + std::to_string(END_TICK), "HOSPITAL_TICK_REPORT=1"};
    const std::vector<Outcome> plain = play_ipx("unpaused", 2, common);
    expect_lock_step(plain, 2, END_TICK);
    const std::vector<Outcome> paused = play_ipx(
        "paused", 2, common,
        {{}, {"HOSPITAL_DISPLAY_AWAY=" + std::to_string(AWAY_TICK) + "," + std::to_string(AWAY_FRAMES)}});
    expect_lock_step(paused, 2, END_TICK);
    for (size_t i = 0; i < paused.size(); ++i) {
        SCOPED_TRACE("machine " + std::to_string(i));
        EXPECT_EQ(plain[i].resent, 0u) << "a resynchronisation ran";
        EXPECT_EQ(paused[i].resent, 0u) << "a resynchronisation ran";
        const Standstill without = longest_standstill(plain[i]);
        EXPECT_LT(without.frames, SLACK) << "the clock stood still at tick " << without.tick << " without a pause";
        const Standstill with = longest_standstill(paused[i]);
        EXPECT_GE(with.tick, AWAY_TICK);
        EXPECT_LE(with.tick, AWAY_TICK + 2);
        EXPECT_EQ(with.tick, longest_standstill(paused[0]).tick) << "the machines paused at different ticks";
        EXPECT_GE(with.frames, AWAY_FRAMES) << "the clock ran on in the pause";
        EXPECT_LE(with.frames, AWAY_FRAMES + SLACK) << "the game did not resume when the display came back";
    }
    EXPECT_EQ(paused[0].hash, plain[0].hash) << "the pause changed the game";
}

// The town map's plan at 640 x 480: tile (x, y) at (230 + 3x, 25 + 3y).
Point plan_tile(int x, int y) { return Point{230 + 3 * x, 25 + 3 * y}; }
// The network level's plot for sale (tiles 12..21 by 44..53), a tile of the
// first hospital's lawn and one of the second's.
constexpr int PLOT_LEFT = 12, PLOT_TOP = 44, PLOT_SIDE = 10;
const Point PLOT = plan_tile(PLOT_LEFT + 4, PLOT_TOP + 4);
const Point FIRST_LAWN = plan_tile(14, 40);
const Point SECOND_LAWN = plan_tile(80, 40);
// The bid screen's two bid buttons; where the second lies the town map
// has nothing to click.
constexpr Point BID{100, 440};
constexpr Point OTHER_BID{540, 445};

// The pixels of the plot's tiles on a town map frame that have the colour
// at `land`.
int plot_pixels_like(const Dump& d, Point land)
{
    const Point from = plan_tile(PLOT_LEFT, PLOT_TOP);
    int n = 0;
    for (int y = from.y; y < from.y + 3 * PLOT_SIDE; ++y)
        for (int x = from.x; x < from.x + 3 * PLOT_SIDE; ++x)
            n += d.at(x, y) == d.at(land.x, land.y);
    return n;
}

// Both players open the town map (T). The guest clicks the plot for sale,
// which takes both machines into its auction, and bids. In one game the
// host bids as well, every second for a while (on the town map its clicks
// fall where nothing is), and so outbids the guest. When the gavel falls
// the plot joins the highest bidder's hospital on both machines: each one's
// town map shows the plot in the colour of the winner's own land, and the
// machines end in step.
TEST(NetworkAuction, ThePlotForSaleJoinsTheHighestBiddersHospitalOnEveryMachine)
{
    constexpr uint32_t END_TICK = 3000;
    constexpr int PLOT_PIXELS = 9 * PLOT_SIDE * PLOT_SIDE;
    const struct {
        const char* name;
        bool host_bids;
        Point winner, loser;
    } cases[] = {{"auction-guest", false, SECOND_LAWN, FIRST_LAWN}, {"auction-host", true, FIRST_LAWN, SECOND_LAWN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Script> scripts = {host_script(NAMES[0], IPX_SERVICE), join_script(NAMES[1], IPX_SERVICE)};
        // Space closes the level's opening box.
        for (Script& s : scripts)
            for (uint32_t t = 30000; t < 40000; t += 2000)
                s.key(t, "SPACE");
        scripts[0].key(41000, "T");
        scripts[1].key(44000, "T").hold(47000, PLOT).hold(50000, BID);
        if (c.host_bids)
            for (uint32_t t = 42000; t < 80000; t += 1000)
                scripts[0].hold(t, OTHER_BID);
        // The auction goes back to the screen each machine came from: a
        // host whose clock ran behind may have entered it from the game.
        // T opens the town map there, and does nothing on it.
        for (Script& s : scripts)
            s.key(110000, "T");
        const std::vector<Outcome> o =
            play_ipx(c.name, 2, {"HOSPITAL_TICKS=" + std::to_string(END_TICK), FRAME_DUMP}, {}, scripts);
        expect_lock_step(o, 2, END_TICK);
        for (size_t i = 0; i < o.size(); ++i) {
            SCOPED_TRACE("machine " + std::to_string(i));
            EXPECT_EQ(o[i].resent, 0u) << "a resynchronisation ran";
            const Dump& d = o[i].frame_dump;
            ASSERT_EQ(d.width, 640);
            ASSERT_NE(d.at(c.winner.x, c.winner.y), d.at(c.loser.x, c.loser.y)) << "not the town map";
            EXPECT_GT(plot_pixels_like(d, c.winner), PLOT_PIXELS / 2) << "the plot is not the winner's";
            EXPECT_EQ(plot_pixels_like(d, c.loser), 0);
        }
    }
}

// A player's script that builds a consulting room in its hospital through
// the windows, from `ms` on its clock: the panel's build button, the room's
// category and kind, the floor dragged out, next, the door, next (the
// walls), the three objects the room needs each put where it fits, one
// more object bought through the furnish window and put down, and the tick
// that finishes the room (Space closes its introduction). Each click holds
// the button a while, and each step waits for the one before it.
void build_a_room(Script& s, uint32_t ms)
{
    const auto step = [&](Point p, uint32_t wait = 1500) {
        s.hold(ms, p);
        ms += wait;
    };
    constexpr Point NEXT{589, 101};
    step({255, 455});
    step({233, 81});
    step({246, 198});
    s.at(ms, "move -5000 -5000").at(ms, "move 330 100").at(ms + 100, "down left");
    for (uint32_t t = ms + 300; t <= ms + 900; t += 200)
        s.at(t, "move 0 25");
    s.at(ms + 1100, "up left");
    ms += 3000;
    step(NEXT);
    step({349, 201});
    step(NEXT, 3000);
    for (Point p : {Point{380, 130}, Point{280, 150}, Point{305, 170}})
        step(p, 2000);
    step({497, 101});
    step({379, 77});
    step({490, 295});
    step({250, 140}, 2000);
    step(NEXT, 2000);
    s.key(ms, "SPACE");
}

// The town map's plan, and the tiles of the second hospital's building.
constexpr int PLAN_LEFT = 230, PLAN_TOP = 25, PLAN_SIDE = 3 * 128;
constexpr int SECOND_BUILDING_LEFT = 84, SECOND_BUILDING_RIGHT = 103, BUILDING_TOP = 22, BUILDING_BOTTOM = 35;

// The guest builds a room to its end while the host plays on. Near the end
// both open the town map and switch its five layers off, so that the plan
// shows land and walls: the host's plan, like the guest's, shows the new
// room's walls inside the guest's building and differs from the plan of
// the same game without the room nowhere else; the machines end in step.
TEST(NetworkBuilding, ARoomAGuestBuildsToItsEndIsOnEveryMachine)
{
    constexpr uint32_t END_TICK = 4000;
    std::vector<Outcome> games[2];
    for (const bool build : {false, true}) {
        std::vector<Script> scripts = {host_script(NAMES[0], IPX_SERVICE), join_script(NAMES[1], IPX_SERVICE)};
        for (Script& s : scripts) {
            for (uint32_t t = 30000; t < 40000; t += 2000)
                s.key(t, "SPACE");
            s.key(120000, "T");
            for (int i = 0; i < 5; ++i)
                s.hold(122000 + 1000 * static_cast<uint32_t>(i), Point{35, 77 + 40 * i});
        }
        if (build)
            build_a_room(scripts[1], 45000);
        games[build] = play_ipx(build ? "room" : "no-room", 2,
                                {"HOSPITAL_TICKS=" + std::to_string(END_TICK), FRAME_DUMP}, {}, scripts);
        expect_lock_step(games[build], 2, END_TICK);
        for (const Outcome& m : games[build]) {
            EXPECT_EQ(m.resent, 0u) << "a resynchronisation ran";
            ASSERT_EQ(m.frame_dump.width, 640);
        }
    }
    const Dump& host = games[1][0].frame_dump;
    const Dump& guest = games[1][1].frame_dump;
    const Dump& without = games[0][0].frame_dump;
    int apart = 0, room = 0, elsewhere = 0;
    for (int y = PLAN_TOP; y < PLAN_TOP + PLAN_SIDE; ++y)
        for (int x = PLAN_LEFT; x < PLAN_LEFT + PLAN_SIDE; ++x) {
            apart += host.at(x, y) != guest.at(x, y);
            if (host.at(x, y) == without.at(x, y))
                continue;
            const int tx = (x - PLAN_LEFT) / 3, ty = (y - PLAN_TOP) / 3;
            ++(tx >= SECOND_BUILDING_LEFT && tx <= SECOND_BUILDING_RIGHT && ty >= BUILDING_TOP && ty <= BUILDING_BOTTOM
                   ? room
                   : elsewhere);
        }
    EXPECT_EQ(apart, 0) << "the machines' plans differ";
    EXPECT_GT(room, 20) << "no room in the guest's building on the host's plan";
    EXPECT_EQ(elsewhere, 0);
}

// A line typed on one machine (Alt+4 opens the chat to all, F4 keeps every
// other player as its recipients, Enter sends) runs across the ticker of
// the other: its last frame differs from that of the same game without the
// line only in the ticker's rows. The world is the same in both games.
TEST(NetworkChat, ALineTypedOnOneMachineRunsAcrossTheOthersTicker)
{
    const std::vector<Outcome> quiet = play_ipx("quiet", 2, {"HOSPITAL_TICKS=800", FRAME_DUMP});
    // The lobby's exchanges move each machine's clock on by the time it
    // waited for the others, so when the game starts by a script's clock
    // varies: the line goes every 4 s, and one of the last is on the
    // ticker when the game ends (a line crosses the screen in about 18 s).
    // Those typed in the lobby go to its chat.
    Script guest = join_script(NAMES[1], IPX_SERVICE);
    for (uint32_t t = 30000; t < 120000; t += 4000) {
        // Space first: it closes the level's opening box, which holds the
        // game's keys while it shows, and does nothing once it is closed.
        guest.key(t - 400, "SPACE");
        guest.at(t, "press LALT").key(t + 100, "4").at(t + 400, "release LALT");
        guest.key(t + 600, "F4").key(t + 900, "H").key(t + 1200, "I").key(t + 1500, "ENTER");
    }
    const std::vector<Outcome> chat =
        play_ipx("chat", 2, {"HOSPITAL_TICKS=800", FRAME_DUMP}, {}, {host_script(NAMES[0], IPX_SERVICE), guest});
    expect_lock_step(quiet, 2, 800);
    expect_lock_step(chat, 2, 800);
    EXPECT_EQ(chat[0].hash, quiet[0].hash);
    const Dump& before = quiet[0].frame_dump;
    const Dump& after = chat[0].frame_dump;
    ASSERT_EQ(before.width, 640);
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    int ticker = 0, elsewhere = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (after.at(x, y) != before.at(x, y))
                ++(y >= TICKER_TOP && y < TICKER_BOTTOM ? ticker : elsewhere);
    EXPECT_GT(ticker, 20) << "no line on the host's ticker";
    EXPECT_EQ(elsewhere, 0);
}

// A network game crosses December into January: every
// machine shows the year end (the year's awards, which stop the game's
// clock until every player has left them) and the machines go on in step.
// When the guest keeps looking at the awards (moving its pointer) the year
// end lasts longer on both, and the game is the same.
TEST(NetworkYearEnd, BothMachinesShowTheYearEndAndGoOnInStep)
{
    // The year ends at tick 365 x 50; the clock stops there while the
    // awards show (at least 1,200 frames with nobody moving the pointer).
    // The game keeps its starting speed: a speed key would fall at a time
    // of the script's clock, which the lobby's waits move, so the two games
    // would go at different paces and end apart.
    constexpr uint32_t END_TICK = 365 * 50 + 150;
    constexpr uint32_t OVERSHOOT = 2; // ticks a last frame may run past the end
    std::vector<Script> scripts = {host_script(NAMES[0], IPX_SERVICE), join_script(NAMES[1], IPX_SERVICE)};
    // Space closes the level's opening box.
    for (uint32_t t = 30000; t < 40000; t += 2000)
        scripts[1].key(t, "SPACE");
    const std::vector<Outcome> plain =
        play_ipx("yearend", 2, {"HOSPITAL_TICKS=" + std::to_string(END_TICK)}, {}, scripts);
    expect_lock_step(plain, 2, END_TICK, OVERSHOOT);
    // The year end comes about 800 s into the guest's script clock (the
    // lobby's waits move it on a little): the pointer moves through it.
    Script& guest = scripts[1];
    for (uint32_t t = 650000; t < 1000000; t += 1000)
        guest.at(t, t % 2000 ? "move 20 0" : "move -20 0");
    const std::vector<Outcome> watched =
        play_ipx("yearend-watched", 2, {"HOSPITAL_TICKS=" + std::to_string(END_TICK)}, {}, scripts);
    expect_lock_step(watched, 2, END_TICK, OVERSHOOT);
    for (size_t i = 0; i < watched.size(); ++i) {
        EXPECT_EQ(plain[i].resent, 0u) << "a resynchronisation ran";
        EXPECT_EQ(watched[i].resent, 0u) << "a resynchronisation ran";
        EXPECT_GT(watched[i].frame, plain[i].frame + 1000) << "machine " << i << " did not wait at the year end";
    }
    // At one pace the two games end at the same tick, alike.
    EXPECT_EQ(watched[0].tick, plain[0].tick);
    EXPECT_EQ(watched[0].hash, plain[0].hash) << "watching the awards changed the game";
}

// Two machines on a serial line: the host's line is a pseudo-terminal
// whose other end the guest opens as its device.
TEST(SerialGame, TwoMachinesOnAPseudoTerminalStayInLockStep)
{
    Game game("serial");
    const fs::path line = fs::temp_directory_path() / ("netgame-line-" + std::to_string(::getpid()));
    fs::remove(line);
    harness::Process& host =
        game.start(host_script(NAMES[0], SERIAL_SERVICE), {"HOSPITAL_COM1=pty:" + line.string(), "HOSPITAL_TICKS=400"});
    // The line exists once the host's port is open, at its host button;
    // the host waits there until the guest has opened its end, so that
    // the scripts meet.
    ASSERT_TRUE(wait_until([&] { return fs::exists(line); }, 60000)) << host.output();
    host.signal(SIGSTOP);
    harness::Process& guest =
        game.start(join_script(NAMES[1], SERIAL_SERVICE, 1), {"HOSPITAL_COM1=" + line.string(), "HOSPITAL_TICKS=400"});
    const bool opened = wait_until([&] { return holds_open(guest.pid(), line); }, 60000);
    host.signal(SIGCONT);
    ASSERT_TRUE(opened) << guest.output();
    const std::vector<Outcome> o = {outcome_of(host, LIMIT_MS), outcome_of(guest, LIMIT_MS)};
    expect_lock_step(o, 2, 400);
    for (const Outcome& m : o)
        EXPECT_EQ(m.resent, 0u) << "a resynchronisation ran";
    if (HasFailure())
        ADD_FAILURE() << "host " << (host.killed() ? "killed at its limit" : "ended") << ":\n"
                      << o[0].output << "\nguest " << (guest.killed() ? "killed at its limit" : "ended") << ":\n"
                      << o[1].output;
}

// Two machines with emulated modems: the host answers (its modem then takes
// the call by itself), the guest stores the host's number with the keypad
// and dials it; the modems connect, the machines meet in the lobby and play
// in step.
TEST(ModemGame, AMachineDialsTheAnsweringHostAndTheyStayInLockStep)
{
    Game game("modem");
    const std::vector<uint16_t> ports = harness::free_ports(2, SOCK_STREAM);
    Script host = with_service(NAMES[0], MODEM_SERVICE);
    host.click(CONNECT_MS, FIRST_BUTTON);
    // In a session the answer button starts the game (dial hangs up). The
    // host alone runs its frames, and so its script's clock, far faster
    // than the real time the guest's call takes: on a loaded machine it ran
    // tens of thousands of frames before the guest was in, so its tries go
    // on for an hour of its clock (those that fall in the game click the
    // middle of the view, which changes nothing the machines share).
    for (int i = 0; i < 3600; ++i) {
        host.click(START_MS + 1000 * i, FIRST_BUTTON);
        host.click(START_MS + 1000 * i + 400, LEVEL_BUTTON);
    }
    harness::Process& answering =
        game.start(host, {"HOSPITAL_COM1=modem:" + std::to_string(ports[0]), "HOSPITAL_TICKS=400"});
    // The host's modem listens for calls once its port is open (at the
    // answer button): the host waits there, stopped, until the guest's call
    // has reached the modem, so that their scripts meet.
    const auto listening = [&] {
        const std::vector<int> s = tcp_port_states(ports[0]).local;
        return std::find(s.begin(), s.end(), TCP_LISTEN) != s.end();
    };
    ASSERT_TRUE(wait_until(listening, 60000)) << answering.output();
    answering.signal(SIGSTOP);
    Script guest = with_service(NAMES[1], MODEM_SERVICE);
    guest.click(SERVICE_MS + 1500, KEYPAD).type(SERVICE_MS + 2000, "5550").at(SERVICE_MS + 2400, "tap ENTER");
    guest.click(CONNECT_MS + 1500, SECOND_BUTTON);
    harness::Process& dialling =
        game.start(guest, {"HOSPITAL_COM1=modem:" + std::to_string(ports[1]),
                           "HOSPITAL_MODEM_BOOK=5550=" + harness::endpoint(ports[0]), "HOSPITAL_TICKS=400"});
    const auto called = [&] {
        const std::vector<int> s = tcp_port_states(ports[0]).remote;
        return std::find(s.begin(), s.end(), TCP_ESTABLISHED) != s.end();
    };
    const bool reached = wait_until(called, 60000);
    answering.signal(SIGCONT);
    ASSERT_TRUE(reached) << dialling.output();
    const std::vector<Outcome> o = {outcome_of(answering, LIMIT_MS), outcome_of(dialling, LIMIT_MS)};
    expect_lock_step(o, 2, 400);
    for (const Outcome& m : o)
        EXPECT_EQ(m.resent, 0u) << "a resynchronisation ran";
}

// A modem game that the guest leaves (Shift+Esc, yes) early on: the guest
// hangs up and ends by its own keys through the letter and the main menu;
// the host, left alone, drops to a single-player game and stops its
// service, so that its modem's line closes (its port takes no more calls)
// while its program runs on.
TEST(ModemGame, WhenTheGuestLeavesTheGameTheHostDropsItAndHangsUp)
{
    Game game("modem-leave");
    const std::vector<uint16_t> ports = harness::free_ports(2, SOCK_STREAM);
    Script host = with_service(NAMES[0], MODEM_SERVICE);
    host.click(CONNECT_MS, FIRST_BUTTON);
    // The host's clock runs far ahead while the call is made (see the test
    // above): its start tries go on for long, and end before the letter
    // it reads once alone could take one of them.
    for (int i = 0; i < 900; ++i) {
        host.click(START_MS + 1000 * i, FIRST_BUTTON);
        host.click(START_MS + 1000 * i + 400, LEVEL_BUTTON);
    }
    harness::Process& answering =
        game.start(host, {"HOSPITAL_COM1=modem:" + std::to_string(ports[0]), "HOSPITAL_TICK_REPORT=100"});
    const auto listening = [&] {
        const std::vector<int> s = tcp_port_states(ports[0]).local;
        return std::find(s.begin(), s.end(), TCP_LISTEN) != s.end();
    };
    ASSERT_TRUE(wait_until(listening, 60000)) << answering.output();
    answering.signal(SIGSTOP);
    Script guest = with_service(NAMES[1], MODEM_SERVICE);
    guest.click(SERVICE_MS + 1500, KEYPAD).type(SERVICE_MS + 2000, "5550").at(SERVICE_MS + 2400, "tap ENTER");
    guest.click(CONNECT_MS + 1500, SECOND_BUTTON);
    for (uint32_t t = 30000; t < 40000; t += 2000)
        guest.key(t, "SPACE");
    guest.at(80000, "press LSHIFT").key(80100, "ESCAPE").at(80400, "release LSHIFT");
    guest.hold(81500, Point{285, 282});
    for (uint32_t t = 90000; t < 200000; t += 4000)
        guest.key(t, "ESCAPE").click(t + 2000, Point{230, 410});
    harness::Process& dialling =
        game.start(guest, {"HOSPITAL_COM1=modem:" + std::to_string(ports[1]),
                           "HOSPITAL_MODEM_BOOK=5550=" + harness::endpoint(ports[0]), "HOSPITAL_TICK_REPORT=100"});
    const auto called = [&] {
        const std::vector<int> s = tcp_port_states(ports[0]).remote;
        return std::find(s.begin(), s.end(), TCP_ESTABLISHED) != s.end();
    };
    const bool reached = wait_until(called, 60000);
    answering.signal(SIGCONT);
    ASSERT_TRUE(reached) << dialling.output();
    const Outcome g = outcome_of(dialling, LIMIT_MS);
    EXPECT_EQ(g.exit_code, 0) << g.output;
    EXPECT_FALSE(dialling.killed()) << g.output;
    EXPECT_EQ(g.players, 0) << "the guest was still in a network game at its end";
    EXPECT_FALSE(tick_reports(g.output).empty()) << "the guest's game never started:\n" << g.output;
    EXPECT_TRUE(wait_until([&] { return !listening() || !still_running(answering.pid()); }, LIMIT_MS));
    EXPECT_TRUE(still_running(answering.pid())) << answering.output();
    const std::vector<TickReport> h = tick_reports(answering);
    ASSERT_FALSE(h.empty()) << answering.output();
    EXPECT_TRUE(std::all_of(h.begin(), h.end(), [](const TickReport& r) { return r.players == 2; }));
}

// Two machines in the lobby over a serial line; the host leaves it (Esc).
// Over a cable the guest cannot go on without that host: it stops its
// service too (its line closes) and is back at the service panel while its
// program still runs; its Esc then leaves the set-up and the main menu.
TEST(SerialGame, WhenTheHostLeavesTheLobbyTheGuestStopsToo)
{
    Game game("serial-host-leaves");
    const fs::path line = fs::temp_directory_path() / ("netgame-leave-" + std::to_string(::getpid()));
    fs::remove(line);
    Script host = host_script(NAMES[0], SERIAL_SERVICE, 0);
    host.key(20000, "ESCAPE").key(23000, "ESCAPE").key(26000, "ESCAPE");
    harness::Process& h = game.start(host, {"HOSPITAL_COM1=pty:" + line.string()});
    ASSERT_TRUE(wait_until([&] { return fs::exists(line); }, 60000)) << h.output();
    h.signal(SIGSTOP);
    // The guest's frame limit is far off: it ends by its own Esc keys,
    // which come long after the host has gone. Its clock is virtual (a
    // frame is 40 ms of it and takes far less real time), so they come
    // 30,000 frames on: on a loaded machine the test must still see the
    // guest run on after it has let the line go.
    Script guest = join_script(NAMES[1], SERIAL_SERVICE, 1);
    guest.key(1200000, "ESCAPE").key(1203000, "ESCAPE");
    harness::Process& g = game.start(guest, {"HOSPITAL_COM1=" + line.string()});
    const bool opened = wait_until([&] { return holds_open(g.pid(), line); }, 60000);
    h.signal(SIGCONT);
    ASSERT_TRUE(opened) << g.output();
    std::error_code e;
    const std::string device = fs::canonical(line, e).string();
    ASSERT_FALSE(e) << "the host's line went before the guest had joined";
    const Outcome left = outcome_of(h, LIMIT_MS);
    EXPECT_EQ(left.exit_code, 0) << left.output;
    // The guest's end of the line outlives the host's: the guest lets it
    // go when it stops its service.
    EXPECT_TRUE(wait_until([&] { return !holds_device(g.pid(), device) || !still_running(g.pid()); }, 60000));
    EXPECT_TRUE(still_running(g.pid())) << "the guest stopped only at its own end";
    const Outcome o = outcome_of(g, LIMIT_MS);
    EXPECT_EQ(o.exit_code, 0) << o.output;
    EXPECT_FALSE(g.killed());
    EXPECT_EQ(o.players, 0) << "a network game started";
}

// A dial that fails: the modem answers BUSY (the number's far end refuses
// the call), NO CARRIER (a number the phone book lacks) or NO DIALTONE. The
// set-up shows its message for each and stops the service: the modem's
// line closes (its port takes no more calls) while the program runs on,
// and the last frame shows the message box, a different text for each.
// The frame limit is far off (a headless frame takes far less real time
// than its 40 ms of virtual clock), so that a loaded machine still shows
// the program running after its line has closed.
TEST(ModemGame, ADialThatFailsShowsItsMessageAndStopsTheService)
{
    const uint16_t refusing = harness::free_ports(1, SOCK_STREAM)[0];
    const std::vector<std::string> books = {"5550=" + harness::endpoint(refusing), "5551=nodialtone",
                                            "5551=nodialtone"};
    const std::vector<std::string> numbers = {"5550", "5550", "5551"};
    std::vector<Dump> dumps;
    for (size_t c = 0; c < numbers.size(); ++c) {
        SCOPED_TRACE("case " + std::to_string(c));
        Game game("modem-fails-" + std::to_string(c));
        const uint16_t port = harness::free_ports(1, SOCK_STREAM)[0];
        Script s = with_service(NAMES[1], MODEM_SERVICE);
        s.click(SERVICE_MS + 1500, KEYPAD).type(SERVICE_MS + 2000, numbers[c]).at(SERVICE_MS + 2400, "tap ENTER");
        s.click(CONNECT_MS + 1500, SECOND_BUTTON);
        harness::Process& p =
            game.start(s, {"HOSPITAL_COM1=modem:" + std::to_string(port), "HOSPITAL_MODEM_BOOK=" + books[c],
                           "HOSPITAL_FRAMES=30000", FRAME_DUMP});
        const auto listening = [&] {
            const std::vector<int> st = tcp_port_states(port).local;
            return std::find(st.begin(), st.end(), TCP_LISTEN) != st.end();
        };
        ASSERT_TRUE(wait_until(listening, 60000)) << p.output();
        EXPECT_TRUE(wait_until([&] { return !listening() || !still_running(p.pid()); }, LIMIT_MS));
        EXPECT_TRUE(still_running(p.pid())) << "the line stayed open to the program's end";
        const Outcome o = outcome_of(p, LIMIT_MS, game.folder(0));
        EXPECT_EQ(o.exit_code, 0) << o.output;
        ASSERT_EQ(o.frame_dump.width, 640);
        dumps.push_back(o.frame_dump);
    }
    // The message box in the middle of the screen: another text for each
    // failure.
    const auto differ = [](const Dump& a, const Dump& b) {
        int n = 0;
        for (int y = MESSAGE.y - 40; y < MESSAGE.y + 40; ++y)
            for (int x = MESSAGE.x - 170; x < MESSAGE.x + 170; ++x)
                n += a.at(x, y) != b.at(x, y);
        return n;
    };
    EXPECT_GT(differ(dumps[0], dumps[1]), 40) << "busy and no carrier show the same";
    EXPECT_GT(differ(dumps[0], dumps[2]), 40) << "busy and no dial tone show the same";
    EXPECT_GT(differ(dumps[1], dumps[2]), 40) << "no carrier and no dial tone show the same";
}

// A serial join with nobody at the other end of the line: the add-player
// frame goes unanswered nine times, about 22.5 s, then the set-up shows its
// message and is back where it was: Esc leaves it, Esc in the main menu
// ends the program.
TEST(SerialGame, AJoinWithNobodyAtTheOtherEndTimesOutAndTheSetUpGoesOn)
{
    Game game("serial-alone");
    const fs::path line = fs::temp_directory_path() / ("netgame-alone-" + std::to_string(::getpid()));
    fs::remove(line);
    Script s = join_script(NAMES[1], SERIAL_SERVICE, 1);
    // The waits of the join pass on the virtual clock as the real time
    // they took: these come after it.
    s.click(40000, MESSAGE).key(42000, "ESCAPE").key(46000, "ESCAPE");
    harness::Process& p = game.start(s, {"HOSPITAL_COM1=pty:" + line.string()});
    // The join's wait is timed from the moment the line opens (the serial
    // service chosen, a second of the script before the join): the start-up
    // and the screens before it take what a loaded machine gives them. What
    // follows the wait is a few hundred short frames.
    ASSERT_TRUE(wait_until([&] { return fs::exists(line); }, LIMIT_MS)) << p.output();
    const uint64_t started = harness::now_ms();
    const Outcome o = outcome_of(p, LIMIT_MS);
    const uint64_t took = harness::now_ms() - started;
    EXPECT_EQ(o.exit_code, 0) << o.output;
    EXPECT_FALSE(p.killed());
    EXPECT_EQ(o.players, 0) << "a network game started";
    EXPECT_GE(took, 20000u);
    EXPECT_LT(took, 60000u);
}

// Two machines on a serial line, the host's line a pseudo-terminal whose
// other end the guest opens as its device; each machine's own settings
// follow the line's.
std::vector<Outcome> play_serial(const std::string& name, const Script& host_script, const Script& guest_script,
                                 const std::vector<std::string>& settings)
{
    Game game(name);
    const fs::path line = fs::temp_directory_path() / ("netgame-" + name + "-" + std::to_string(::getpid()));
    fs::remove(line);
    std::vector<std::string> host_settings = {"HOSPITAL_COM1=pty:" + line.string()};
    std::vector<std::string> guest_settings = {"HOSPITAL_COM1=" + line.string()};
    for (std::vector<std::string>* s : {&host_settings, &guest_settings})
        s->insert(s->end(), settings.begin(), settings.end());
    harness::Process& host = game.start(host_script, host_settings);
    // The host waits at its host button, stopped, until the guest has
    // opened its end, so that the scripts meet.
    if (!wait_until([&] { return fs::exists(line); }, 60000)) {
        ADD_FAILURE() << "the host's line never opened:\n" << host.output();
        return {};
    }
    host.signal(SIGSTOP);
    harness::Process& guest = game.start(guest_script, guest_settings);
    const bool opened = wait_until([&] { return holds_open(guest.pid(), line); }, 60000);
    host.signal(SIGCONT);
    EXPECT_TRUE(opened) << guest.output();
    std::vector<Outcome> o = {outcome_of(host, LIMIT_MS), outcome_of(guest, LIMIT_MS)};
    EXPECT_FALSE(host.killed()) << o[0].output;
    EXPECT_FALSE(guest.killed()) << o[1].output;
    return o;
}

// A whole year over a serial cable. In the lobby each player types a line;
// the host starts and picks the level. In the game each player builds a
// room and hires a doctor and a receptionist, the guest sends a chat line
// and sets the fastest speed, and the host pauses the game a while. Past
// the month ends and the year end (the awards hold both clocks until both
// have left them) the machines hold the same state at the same tick, and
// no resynchronisation was needed. In a second game the same players go
// on after the year end until the guest leaves the game (Shift+Esc, yes):
// the host, left alone, drops to a single-player game and goes back to the
// front end, and both programs end by their own keys.
TEST(SerialGame, AYearOfPlayOnASerialLineEndsInStepAndAGuestLeavingEndsTheGame)
{
    constexpr uint32_t YEAR_END_TICK = 365 * 50;
    constexpr uint32_t END_TICK = YEAR_END_TICK + 300;
    constexpr uint32_t OVERSHOOT = 2; // ticks a last frame may run past the end at the fastest speed
    Script host = host_script(NAMES[0], SERIAL_SERVICE);
    Script guest = join_script(NAMES[1], SERIAL_SERVICE, 1);
    host.type(14000, "HELLO").key(14400, "ENTER");
    guest.type(14000, "HI").key(14200, "ENTER");
    // Space closes the level's opening box.
    for (Script* s : {&host, &guest})
        for (uint32_t t = 30000; t < 40000; t += 2000)
            s->key(t, "SPACE");
    // The host's start tries click the middle of the screen until 59.4 s:
    // its building starts after them, so that none falls on its windows.
    build_a_room(guest, 45000);
    build_a_room(host, 61000);
    // The hire window from the panel, a category (doctors, receptionists),
    // hire, and the new member put down on the floor.
    const auto hire = [](Script& s, uint32_t ms, int category_y) {
        s.hold(ms, Point{405, 455})
            .hold(ms + 1000, Point{235, category_y})
            .hold(ms + 2000, Point{290, 322})
            .hold(ms + 3000, Point{150, 150});
    };
    constexpr int DOCTORS = 79, RECEPTIONISTS = 199;
    hire(guest, 85000, DOCTORS);
    hire(guest, 90000, RECEPTIONISTS);
    hire(host, 92000, RECEPTIONISTS);
    hire(host, 97000, DOCTORS);
    // Alt+4 opens the chat to every other player, F4 keeps them, Enter sends.
    guest.at(95000, "press LALT").key(95100, "4").at(95400, "release LALT");
    guest.key(95600, "F4").key(95900, "H").key(96200, "I").key(96500, "ENTER");
    host.key(102000, "P").key(106000, "P");
    guest.key(110000, "5");

    const std::vector<std::string> common = {"HOSPITAL_TICK_REPORT=1000"};
    std::vector<std::string> to_end = common;
    to_end.push_back("HOSPITAL_TICKS=" + std::to_string(END_TICK));
    const std::vector<Outcome> year = play_serial("serial-year", host, guest, to_end);
    ASSERT_EQ(year.size(), 2u);
    expect_lock_step(year, 2, END_TICK, OVERSHOOT);
    for (const Outcome& m : year)
        EXPECT_EQ(m.resent, 0u) << "a resynchronisation ran";
    // The year's awards held the clock: from the last report before the
    // year end to the end the game ran a thousand frames more than its
    // ticks take at the fastest speed (three a frame).
    for (const Outcome& m : year) {
        const std::vector<TickReport> reports = tick_reports(m.output);
        ASSERT_FALSE(reports.empty()) << m.output;
        const TickReport& before = reports.back();
        ASSERT_LT(before.tick, YEAR_END_TICK);
        EXPECT_GT(m.frame - before.frame, (m.tick - before.tick) / 3 + 1000) << "the year end did not hold the game";
    }

    // The guest leaves once the year end lies behind (about 9,400 frames of
    // 40 ms into the game); then both go through the end-of-game letter
    // (its accept button) and leave the main menu with Esc.
    guest.at(440000, "press LSHIFT").key(440100, "ESCAPE").at(440400, "release LSHIFT");
    guest.hold(441500, Point{285, 282});
    for (Script* s : {&host, &guest})
        for (uint32_t t = 450000; t < 600000; t += 4000)
            s->key(t, "ESCAPE").click(t + 2000, Point{230, 410});
    const std::vector<Outcome> left = play_serial("serial-leave", host, guest, common);
    ASSERT_EQ(left.size(), 2u);
    for (const Outcome& m : left) {
        EXPECT_EQ(m.exit_code, 0) << m.output;
        EXPECT_EQ(m.players, 0) << "still in a network game at the end:\n" << m.output;
    }
    const std::vector<TickReport> host_ticks = tick_reports(left[0].output);
    ASSERT_FALSE(host_ticks.empty()) << left[0].output;
    EXPECT_GT(host_ticks.back().tick, YEAR_END_TICK) << "the guest left before the year end";
    EXPECT_TRUE(std::all_of(host_ticks.begin(), host_ticks.end(), [](const TickReport& r) { return r.players == 2; }));
}

// A guest leaves the lobby (Esc) and joins again over the same line, as a
// player may on a cable: the host's line stays good while nobody holds its
// other end, the second join comes in, and the two play in step. The host,
// alone in the meantime, runs its clock far ahead, so its start tries go
// on for long.
TEST(SerialGame, AGuestWhoLeftTheLobbyJoinsAgainAndTheyPlayInStep)
{
    Script host = host_script(NAMES[0], SERIAL_SERVICE, 3000, 30000);
    Script guest = join_script(NAMES[1], SERIAL_SERVICE, 1);
    guest.key(16000, "ESCAPE").click(20000, SECOND_BUTTON);
    const std::vector<Outcome> o = play_serial("serial-rejoin", host, guest, {"HOSPITAL_TICKS=300"});
    ASSERT_EQ(o.size(), 2u);
    expect_lock_step(o, 2, 300);
}

// The other machines go away in the game (killed, without a word): the
// rest play on; a machine left alone drops to a single-player game, goes
// back to the front end, and its script ends it there.
//
// Three machines; one is killed once its own game clock has reached
// KILL_TICK (its tick report says so, after the frame). The two left cannot
// pass that tick before each has dropped it, after the library's
// time-outs: their reports show the drop (two players) between the kill and
// the end, and they end in step at END_TICK. The three come into the
// host's session as in the lobby tests that play three (the second guest
// held until the host counts the first, the host's start far on in its
// clock), so that the host never starts a game of two.
// When the machines are killed and how far the two left play: by default
// early in the game at its usual pace; `fastest` has the first guest set the
// fastest speed (three ticks a frame).
struct KillAt {
    uint32_t report_step = 20;
    uint32_t kill_tick = 100;
    uint32_t end_tick = 200;
    bool fastest = false;
    // When not 0: the victim's display goes away at the kill tick for this
    // many frames (every machine waits for it), and it is killed while away.
    uint32_t away_frames = 0;
};

void two_play_on_after_one_is_killed(const std::string& name, size_t victim_index, const KillAt& at = {})
{
    const uint32_t REPORT_STEP = at.report_step;
    const uint32_t KILL_TICK = at.kill_tick;
    const uint32_t END_TICK = at.end_tick;
    Game game(name);
    IpxPorts ports(3);
    // Both guests try to join for long: on a loaded machine the first one's
    // usual tries, too, can run out before the host's session is listed.
    Script scripts[] = {host_script(NAMES[0], IPX_SERVICE, 40, 140000),
                        join_script(NAMES[1], IPX_SERVICE, LATE_JOIN_TRIES),
                        join_script(NAMES[2], IPX_SERVICE, LATE_JOIN_TRIES)};
    // Space closes the level's opening box and 5 is the fastest speed, a
    // command every machine executes; when the game starts by the guest's
    // clock depends on the lobby's waits, so the keys go on for long (in
    // the lobby they only type into its chat line, which is never sent).
    if (at.fastest)
        for (uint32_t t = 30000; t < 400000; t += 2000)
            scripts[1].key(t, "SPACE").key(t + 500, "5");
    for (size_t i = 0; i < 3; ++i) {
        std::vector<std::string> settings = ports.settings(i);
        settings.push_back("HOSPITAL_TICKS=" + std::to_string(END_TICK));
        settings.push_back("HOSPITAL_TICK_REPORT=" + std::to_string(REPORT_STEP));
        if (at.away_frames && i == victim_index)
            settings.push_back("HOSPITAL_DISPLAY_AWAY=" + std::to_string(KILL_TICK) + "," +
                               std::to_string(at.away_frames));
        game.start(scripts[i], settings);
    }
    ASSERT_TRUE(ports.gather(game, 60000, {2}));
    ASSERT_TRUE(ports.wait_for_players(0, 2, 120000)) << "the first guest did not join";
    game.process(2).signal(SIGCONT);
    ASSERT_TRUE(ports.wait_for_players(0, 3, 120000)) << "the second guest did not join in time";
    harness::Process& victim = game.process(victim_index);
    const auto victim_at_kill_tick = [&] {
        const std::vector<TickReport> r = tick_reports(victim);
        return !r.empty() && r.back().tick >= KILL_TICK;
    };
    ASSERT_TRUE(wait_until(victim_at_kill_tick, LIMIT_MS)) << victim.output();
    // A display that went away sends its pause in the next frame: the
    // others take it in before the victim goes.
    if (at.away_frames)
        ::usleep(2000000);
    victim.signal(SIGKILL);
    const uint64_t killed_at = harness::now_ms();
    const std::vector<TickReport> last_seen = tick_reports(victim);
    EXPECT_LT(last_seen.back().tick, END_TICK);
    EXPECT_EQ(last_seen.back().players, 3);
    std::vector<size_t> left;
    for (size_t i = 0; i < 3; ++i)
        if (i != victim_index)
            left.push_back(i);
    // A dead host is replaced within 10 s of its last packet (checked
    // between driver processes, tests/netgame/exchange_processes_test.cpp);
    // here the two left must also play to their next report, on a loaded
    // machine: they report a game of two within 20 s of the kill (a minute,
    // once).
    const auto reports_two = [&](size_t i) {
        const std::vector<TickReport> r = tick_reports(game.process(i));
        return std::any_of(r.begin(), r.end(), [](const TickReport& t) { return t.players == 2; });
    };
    ASSERT_TRUE(wait_until([&] { return reports_two(left[0]) && reports_two(left[1]); }, LIMIT_MS));
    const uint64_t replaced_ms = harness::now_ms() - killed_at;
    std::printf("the two left reported a game of two %llu ms after the kill\n",
                static_cast<unsigned long long>(replaced_ms));
    if (victim_index == 0) {
        EXPECT_LT(replaced_ms, 20000u);
    }
    const std::vector<Outcome> o = {outcome_of(game.process(left[0]), LIMIT_MS),
                                    outcome_of(game.process(left[1]), LIMIT_MS)};
    expect_lock_step(o, 3, END_TICK, at.fastest ? 2 : 0);
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE("machine " + std::to_string(left[k]) + ":\n" + o[k].output);
        const std::vector<TickReport> r = tick_reports(game.process(left[k]));
        ASSERT_FALSE(r.empty());
        // Three in the game up to the kill, two from the drop to the end.
        const auto dropped = std::find_if(r.begin(), r.end(), [](const TickReport& t) { return t.players == 2; });
        ASSERT_NE(dropped, r.end()) << "the killed machine was never dropped";
        EXPECT_GE(dropped->tick, KILL_TICK);
        EXPECT_LT(dropped->tick, END_TICK);
        EXPECT_TRUE(std::all_of(r.begin(), dropped, [](const TickReport& t) { return t.players == 3; }));
        EXPECT_TRUE(std::all_of(dropped, r.end(), [](const TickReport& t) { return t.players == 2; }));
        EXPECT_GE(r.back().tick, END_TICK);
    }
}

// The host is killed: both guests then hold its last composite; the first
// of them takes its role.
TEST(DesertedGame, TheMachinesLeftPlayOnInStep) { two_play_on_after_one_is_killed("deserted3", 0); }

// A guest is killed: while the host waits out the silent guest's
// time-outs, the other guest's wait for the composite runs through a series
// of the same length; the host answers its requests with the composite
// before, which tells it that the host lives, and it keeps the host until
// the composite without the dead guest comes.
TEST(DesertedGame, WhenAGuestDiesTheHostAndTheOtherGuestPlayOnInStep)
{
    two_play_on_after_one_is_killed("deserted3guest", 2);
}

// A guest is killed at the year end, while every machine shows the year's
// awards, which stop the game's clock until every player has left them:
// the killed one never will. The two left leave them by themselves (nobody
// moves the pointer) and play on in step past the year end.
TEST(DesertedGame, AGuestKilledAtTheYearEndDoesNotHoldTheOthers)
{
    KillAt at;
    at.report_step = 250;
    at.kill_tick = 365 * 50; // the clock stands there while the awards show
    at.end_tick = at.kill_tick + 2 * at.report_step; // a report at the end
    at.fastest = true;
    two_play_on_after_one_is_killed("deserted3yearend", 2, at);
}

// A guest's display goes away (every machine waits for it) and the guest
// is killed before it comes back: its resume never comes, and the two left
// stop waiting for it once they have dropped it and play on in step.
TEST(DesertedGame, AGuestKilledWhileTheOthersWaitForItsDisplayDoesNotHoldThem)
{
    KillAt at;
    at.away_frames = 1000000;
    two_play_on_after_one_is_killed("deserted3away", 2, at);
}

TEST(DesertedGame, AMachineLeftAloneDropsToASinglePlayerGame)
{
    Game game("deserted2");
    IpxPorts ports(2);
    // The host's Esc in the game only leaves a build mode; in the main
    // menu it ends the program. Left alone, the host reads the final
    // letter until a click on its accept button (at 640 x 480, 150 to 309
    // by 392 to 431) lets it go on to the main menu.
    Script host = host_script(NAMES[0], IPX_SERVICE);
    for (uint32_t t = 40000; t < 400000; t += 4000) {
        host.key(t, "ESCAPE");
        host.click(t + 2000, Point{230, 410});
    }
    std::vector<std::string> guest_settings = ports.settings(1);
    guest_settings.push_back("HOSPITAL_TICK_REPORT=50");
    game.start(host, ports.settings(0));
    harness::Process& guest = game.start(join_script(NAMES[1], IPX_SERVICE), guest_settings);
    ASSERT_TRUE(ports.gather(game, 60000)) << game.process(0).output();
    // Killed once the game has run a while on its clock.
    const auto guest_playing = [&] { return !tick_reports(guest).empty(); };
    ASSERT_TRUE(wait_until(guest_playing, LIMIT_MS)) << guest.output();
    guest.signal(SIGKILL);
    const Outcome o = outcome_of(game.process(0), LIMIT_MS);
    EXPECT_EQ(o.exit_code, 0) << o.output;
    EXPECT_FALSE(game.process(0).killed()) << o.output;
    EXPECT_FALSE(o.hash.empty()) << o.output;
    EXPECT_EQ(o.players, 0) << "still a network game:\n" << o.output;
}

} // namespace
