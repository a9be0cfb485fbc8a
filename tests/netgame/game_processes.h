// Whole-program network games: two to four headless `hospital` processes,
// each in its own copy of the generated data set, played from input
// scripts through the title, the name page, the main menu and the network
// set-up screen into one network game, over IPX on loopback UDP or over a
// serial line. Each process has a time limit; every one still running when
// a test ends is killed (tests/net/process_harness.h).
#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/session/network_setup.h"
#include "net/ipx_packets.h"
#include "tests/net/process_harness.h"
#include "tests/view/frame_dump.h"

namespace netgame {

namespace fs = std::filesystem;

// Where the screens put their buttons: the network set-up screen is
// 640 x 480, and so is the pointer there.
struct Point {
    int x, y;
};
constexpr Point IPX_SERVICE{95, 89};
constexpr Point SERIAL_SERVICE{95, 127};
constexpr Point MODEM_SERVICE{95, 165};
// The first and second button of a service's panel: host (answer) and
// join (dial), which in the lobby become leave and start.
constexpr Point FIRST_BUTTON{245, 265};
constexpr Point SECOND_BUTTON{365, 265};
// The first line of the serial panel's port list: COM1.
constexpr Point FIRST_PORT{200, 80};
// The modem panel: the first line of its port list (COM1), and the button
// that opens the keypad, where a number is typed and Enter stores it.
constexpr Point FIRST_MODEM_PORT{380, 80};
constexpr Point KEYPAD{245, 155};
// The one network level button for a panel with one level.
constexpr Point LEVEL_BUTTON{320, 237};
// The set-up's message box, in the middle of the screen.
constexpr Point MESSAGE{320, 240};

// An input script (README's format), in milliseconds of the virtual clock.
class Script {
public:
    Script& at(uint32_t ms, const std::string& command)
    {
        lines_.push_back(std::to_string(ms) + " " + command);
        return *this;
    }
    // The pointer to `p` (first to the top-left corner, where it stops),
    // then a click 100 ms later.
    Script& click(uint32_t ms, Point p)
    {
        at(ms, "move -5000 -5000");
        at(ms, "move " + std::to_string(p.x) + " " + std::to_string(p.y));
        return at(ms + 100, "click left");
    }
    // The left button held over `p` for 200 ms: a list picks the line
    // under a held button.
    Script& hold(uint32_t ms, Point p)
    {
        at(ms, "move -5000 -5000");
        at(ms, "move " + std::to_string(p.x) + " " + std::to_string(p.y));
        at(ms + 100, "down left");
        return at(ms + 300, "up left");
    }
    // Taps the keys of `text` (letters, digits, SPACE), 40 ms apart.
    Script& type(uint32_t ms, const std::string& text)
    {
        for (char c : text) {
            at(ms, std::string("tap ") + (c == ' ' ? std::string("SPACE") : std::string(1, c)));
            ms += 40;
        }
        return *this;
    }
    // A key held for 200 ms: the game's keyboard polls its table.
    Script& key(uint32_t ms, const std::string& name)
    {
        at(ms, "press " + name);
        return at(ms + 200, "release " + name);
    }
    // The lines in the order of their times (those of one time as they
    // were added): the program refuses a script whose time goes back, and
    // a test may add to a script after its start tries.
    std::string text() const
    {
        std::vector<std::string> lines = lines_;
        std::stable_sort(lines.begin(), lines.end(),
                         [](const std::string& a, const std::string& b) { return std::stoul(a) < std::stoul(b); });
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }

private:
    std::vector<std::string> lines_;
};

// The title, the player's name typed on the name page, and the main menu's
// network item: the set-up screen is open from about 7 s. The script's own
// events follow from 9 s.
inline Script to_setup_screen(const std::string& name)
{
    Script s;
    s.at(1000, "click left");
    s.type(3000, name);
    s.at(4000, "tap ENTER");
    // The pointer starts in the middle of the 320 x 200 menu; the network
    // item lies below the middle of its triangle picture.
    s.at(6000, "move -75 -10");
    s.at(6200, "click left");
    return s;
}

// The times at which the scripts below act.
constexpr uint32_t SERVICE_MS = 9000;
constexpr uint32_t CONNECT_MS = 11000;
constexpr uint32_t START_MS = 20000;

// Host: picks the service, hosts, and from START_MS presses start and the
// level button once a second (start does nothing until another player is
// in the session). A host alone in its session runs its frames, and so its
// script's clock, far faster than real time, while a joiner's join waits
// in real time for the host's answer: on a loaded machine the joiners come
// in many script seconds after the host's START_MS, so the tries go on for
// 40 s. Those that fall in the game click the middle of the view: a
// script that opens windows there does so after them.
// The service's button, and for a serial line its port, COM1.
inline Script with_service(const std::string& name, Point service)
{
    Script s = to_setup_screen(name);
    s.click(SERVICE_MS, service);
    if (service.y == SERIAL_SERVICE.y)
        s.hold(SERVICE_MS + 1000, FIRST_PORT);
    if (service.y == MODEM_SERVICE.y)
        s.hold(SERVICE_MS + 1000, FIRST_MODEM_PORT);
    return s;
}

inline Script host_script(const std::string& name, Point service, int start_tries = 40, uint32_t start_ms = START_MS)
{
    Script s = with_service(name, service);
    s.click(CONNECT_MS, FIRST_BUTTON);
    for (int i = 0; i < start_tries; ++i) {
        s.click(start_ms + 1000 * i, SECOND_BUTTON);
        s.click(start_ms + 1000 * i + 400, LEVEL_BUTTON);
    }
    return s;
}

// Joiner: picks the service and presses join a few times, until the
// host's session is listed (the first one listed is chosen by itself).
// The script's clock runs as fast as the frames, the host's answers come
// in real time: the tries reach to the host's start, so that a loaded
// machine still sees the session in time.
inline Script join_script(const std::string& name, Point service, int tries = 19)
{
    Script s = with_service(name, service);
    for (int i = 0; i < tries; ++i)
        s.click(CONNECT_MS + 500 * i, SECOND_BUTTON);
    return s;
}

// What a process printed at its end (HOSPITAL_STATE_HASH=1).
struct Outcome {
    int exit_code = -1;
    std::string hash; // "state hash: xxxxxxxx"
    int players = 0;  // of "network game: ..."; 0 without that line
    int local = -1;
    uint32_t tick = 0;
    uint32_t frame = 0; // frames the program ran
    uint32_t resent = 0;
    std::string output;
    Dump frame_dump; // the last frame, when the machine had HOSPITAL_FRAME_DUMP=frame.bmp
};

// The last frame, which a machine with this setting leaves in its folder.
constexpr const char* FRAME_DUMP = "HOSPITAL_FRAME_DUMP=frame.bmp";

inline Outcome outcome_of(harness::Process& p, uint32_t ms, const fs::path& folder = {})
{
    Outcome o;
    o.exit_code = p.finish(ms);
    if (!folder.empty() && fs::exists(folder / "frame.bmp"))
        o.frame_dump = read_dump(folder / "frame.bmp");
    o.output = p.output();
    const std::vector<std::string> hash = p.lines("state hash: ");
    if (!hash.empty())
        o.hash = hash.back();
    const std::vector<std::string> game = p.lines("network game: ");
    if (!game.empty()) {
        unsigned tick = 0, frame = 0, resent = 0;
        if (std::sscanf(game.back().c_str(),
                        "network game: %d players, player %d, tick %u, frame %u, %u regions resent", &o.players,
                        &o.local, &tick, &frame, &resent) == 5) {
            o.tick = tick;
            o.frame = frame;
            o.resent = resent;
        }
    }
    return o;
}

// The lines of a machine's tick report (HOSPITAL_TICK_REPORT): the tick
// reached, the players then in the game, and the frames run by then.
struct TickReport {
    uint32_t tick;
    int players;
    uint32_t frame;
};
inline std::vector<TickReport> tick_reports(const std::string& output)
{
    std::vector<TickReport> out;
    size_t at = 0;
    for (size_t end; (end = output.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string l = output.substr(at, end - at);
        unsigned tick = 0, frame = 0;
        int players = 0;
        if (l.rfind("tick ", 0) == 0 &&
            std::sscanf(l.c_str(), "tick %u: %d players, frame %u", &tick, &players, &frame) == 3)
            out.push_back(TickReport{tick, players, frame});
    }
    return out;
}
inline std::vector<TickReport> tick_reports(harness::Process& p) { return tick_reports(p.output()); }

// One machine: its data folder (a copy of the generated set) and process.
struct Machine {
    fs::path folder;
    std::unique_ptr<harness::Process> process;
};

// The machines of one test, their folders removed at the end.
class Game {
public:
    explicit Game(const std::string& name) : name_(name) {}
    ~Game()
    {
        for (Machine& m : machines)
            m.process.reset();
        for (Machine& m : machines)
            fs::remove_all(m.folder);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Starts a machine with its script and its own settings; the others
    // are those of every run: headless, the hash printed at the end.
    harness::Process& start(const Script& script, std::vector<std::string> settings)
    {
        Machine m;
        m.folder = fs::temp_directory_path() /
                   ("netgame-" + name_ + "-" + std::to_string(::getpid()) + "-" + std::to_string(machines.size()));
        fs::remove_all(m.folder);
        fs::copy(fs::path(HOSPITAL_BUILD_DIR) / "data", m.folder, fs::copy_options::recursive);
        std::ofstream(m.folder / "input.txt") << script.text();
        settings.insert(settings.end(), {"HOSPITAL_HEADLESS=1", "HOSPITAL_STATE_HASH=1", "HOSPITAL_INPUT=input.txt",
                                         "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
        m.process = std::make_unique<harness::Process>(
            std::vector<std::string>{std::string(HOSPITAL_BUILD_DIR) + "/hospital", "-Q"}, settings, m.folder.string());
        machines.push_back(std::move(m));
        return *machines.back().process;
    }
    fs::path folder(size_t i) const { return machines[i].folder; }
    harness::Process& process(size_t i) { return *machines[i].process; }

    std::vector<Machine> machines;

private:
    std::string name_;
};

// IPX on loopback: each machine its own node, every one (and the test's
// socket) a peer of every other.
struct IpxPorts {
    std::vector<uint16_t> nodes;
    std::vector<uint16_t> sockets; // each machine's game socket, once it asked for sessions
    harness::TestSocket watch;

    explicit IpxPorts(size_t n) : nodes(harness::free_ports(n)), sockets(n, 0) {}
    std::vector<std::string> settings(size_t i) const
    {
        std::string peers;
        for (uint16_t p : nodes)
            peers += harness::endpoint(p) + ",";
        peers += harness::endpoint(watch.port);
        return {"HOSPITAL_IPX_NODE=" + harness::endpoint(nodes[i]), "HOSPITAL_IPX_PEERS=" + peers};
    }
    // Each machine asks its peers for sessions once its IPX service runs:
    // the set-up screen is open and the service chosen. A machine that
    // asked is stopped until all have, so that they go on from the same
    // moment and their scripts meet; those in `held` stay stopped (the
    // test lets them go on later). False when one never asked.
    bool gather(Game& game, uint32_t ms, const std::set<size_t>& held = {})
    {
        std::set<uint16_t> asked;
        const uint64_t until = harness::now_ms() + ms;
        while (asked.size() < nodes.size() && harness::now_ms() < until) {
            for (const std::vector<uint8_t>& d : watch.take_until(20, [](const std::vector<uint8_t>&) { return true; }))
                if (d.size() >= 30) {
                    const uint16_t port = read_be16(&d[26]);
                    for (size_t i = 0; i < nodes.size(); ++i)
                        if (nodes[i] == port && asked.insert(port).second) {
                            game.process(i).signal(SIGSTOP);
                            sockets[i] = read_be16(&d[28]);
                        }
                }
        }
        for (size_t i = 0; i < game.machines.size(); ++i)
            if (!held.count(i))
                game.process(i).signal(SIGCONT);
        return asked.size() == nodes.size();
    }
    // The players in the session that machine `host` hosts, by its answer
    // to the query a joiner sends before it joins; -1 when no answer comes
    // within `ms` (it hosts no session, or no longer runs).
    int session_players(size_t host, uint32_t ms)
    {
        std::vector<uint8_t> query(IPX_QUERY_HOST_SIZE, 0);
        std::memcpy(query.data(), IPX_TAG_TEXT[TAG_GNQH], IPX_TAG_SIZE);
        for (int i = 0; i < 4; ++i)
            write_le32(&query[IPX_KEY_OFFSET + 4 * i], HOSPITAL_NET_APP_ID.words[i]);
        watch.send(nodes[host], sockets[host], QUERY_SOCKET, query);
        int players = -1;
        watch.take_until(ms, [&](const std::vector<uint8_t>& d) {
            if (d.size() < 30 + IPX_HOST_INFO_SIZE || read_be16(&d[26]) != nodes[host] ||
                ipx_packet_tag(&d[30], IPX_HOST_INFO_SIZE) != TAG_GNHI)
                return false;
            IpxHostInfo info;
            std::memcpy(&info, &d[30], sizeof info);
            players = info.player_count;
            return true;
        });
        return players;
    }
    // Waits until machine `host`'s session holds `players`, at most `ms`.
    bool wait_for_players(size_t host, int players, uint32_t ms);

private:
    static constexpr uint16_t QUERY_SOCKET = 0x4100;
};

// Waits until `done()` holds, at most `ms`; its last answer.
template <typename Done>
bool wait_until(Done done, uint32_t ms)
{
    const uint64_t until = harness::now_ms() + ms;
    while (!done()) {
        if (harness::now_ms() >= until)
            return done();
        ::usleep(10000);
    }
    return true;
}

inline bool IpxPorts::wait_for_players(size_t host, int players, uint32_t ms)
{
    return wait_until([&] { return session_players(host, 200) >= players; }, ms);
}

// Whether process `pid` has the file at `path` open (a device through a
// link: the link's target).
inline bool holds_open(pid_t pid, const fs::path& path)
{
    std::error_code e;
    const fs::path target = fs::canonical(path, e);
    if (e)
        return false;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", e))
        if (fs::read_symlink(fd.path(), e) == target)
            return true;
    return false;
}

// Whether process `pid` has the device at `device` (a path already
// resolved) open, also once the device has gone ("... (deleted)").
inline bool holds_device(pid_t pid, const std::string& device)
{
    std::error_code e;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", e)) {
        const std::string target = fs::read_symlink(fd.path(), e).string();
        if (target == device || target.rfind(device + " ", 0) == 0)
            return true;
    }
    return false;
}

// Whether process `pid` is still running (not yet ended, nor ended and
// waiting to be reaped).
inline bool still_running(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return false;
    const size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] != 'Z';
}

// The TCP connections of loopback port `port` in the kernel's table: the
// states of those whose local end it is (10: listening, 1: established)
// and of those whose remote end it is.
struct PortStates {
    std::vector<int> local, remote;
};
inline PortStates tcp_port_states(uint16_t port)
{
    PortStates out;
    std::ifstream in("/proc/net/tcp");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        unsigned local_port = 0, remote_port = 0;
        int state = 0;
        if (std::sscanf(line.c_str(), " %*d: %*8x:%x %*8x:%x %x", &local_port, &remote_port, &state) != 3)
            continue;
        if (local_port == port)
            out.local.push_back(state);
        if (remote_port == port)
            out.remote.push_back(state);
    }
    return out;
}
constexpr int TCP_ESTABLISHED = 1;
constexpr int TCP_LISTEN = 10;

// Tells when a machine opens a file of its levels folder: the network
// level's map is read when the game starts.
class LevelWatch {
public:
    explicit LevelWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK))
    {
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, (folder / "levels").c_str(), IN_OPEN);
    }
    ~LevelWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LevelWatch(const LevelWatch&) = delete;
    LevelWatch& operator=(const LevelWatch&) = delete;
    // True once a file named `name` was opened, waiting at most `ms`.
    bool opened(const std::string& name, uint32_t ms)
    {
        return wait_until(
            [&] {
                alignas(inotify_event) char buffer[4096];
                for (;;) {
                    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
                    if (got <= 0)
                        return seen_;
                    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                        if (e->len && name == e->name)
                            seen_ = true;
                        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                    }
                }
            },
            ms);
    }

private:
    int fd_;
    bool seen_ = false;
};

// The network level's map, which every machine reads as the game starts.
constexpr const char* NETWORK_LEVEL_MAP = "level.l15";

} // namespace netgame
