// The network set-up's tests: a started game with the texts the set-up
// shows (section 28 as "N0" .. "N34", so a test can tell which string a
// message is), and machines of a lobby in one process, whose exchanges the
// library's test seam carries: each machine's own record goes into every
// other machine's composite in the same frame.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/players.h"
#include "game/core/session.h"
#include "game/session/lobby.h"
#include "game/session/net_levels.h"
#include "game/session/network_setup.h"
#include "game/settings/language.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/view/zoom_boxes.h"
#include "net/network.h"
#include "tests/shell/front_end_fixture.h"
#include "tools/datakit/language_file.h"

namespace net_setup_files {

inline datakit::LanguageSections sections()
{
    datakit::LanguageSections s = front_end_files::sections();
    s[28].clear();
    for (int i = 0; i <= NET_TEXT_LEVEL_REFUSED; ++i)
        s[28].push_back("N" + std::to_string(i));
    s[29] = std::vector<std::string>(22, "S");
    s[29][19] = "CANCEL";
    return s;
}

} // namespace net_setup_files

// The state one machine of a lobby keeps.
struct LobbyMachine {
    LobbyState lobby{};
    PlayerState players{};
    SessionState session{};
    NetworkSetupState setup{};
    NetLevelState levels{};
    ZoomBoxState zoom{};
    ShellOptions options{};

    void save()
    {
        lobby = lobby_state();
        players = player_state();
        session = session_state();
        setup = network_setup_state();
        levels = net_level_state();
        zoom = zoom_box_state();
        options = shell_options();
    }
    void load() const
    {
        lobby_state() = lobby;
        player_state() = players;
        session_state() = session;
        network_setup_state() = setup;
        net_level_state() = levels;
        zoom_box_state() = zoom;
        shell_options() = options;
    }
};

struct NetSetupTest : FrontEndTest {
    // The records that the machines send in the running frame, by slot.
    static inline std::array<std::vector<uint8_t>, MAX_PLAYERS> sent;

    void SetUp() override
    {
        FrontEndTest::SetUp();
        ASSERT_TRUE(datakit::write_language_file(test_host_path("data/lang-0.dat"), net_setup_files::sections()));
        free_language_file();
        ASSERT_EQ(load_language_file(), 1);
        network_seam_reset();
        network_state_reset();
        provider_factories_reset();
        for (auto& s : sent)
            s.clear();
    }
    void TearDown() override
    {
        network_seam_reset();
        network_state_reset();
        provider_factories_reset();
        FrontEndTest::TearDown();
    }

    static std::string text(int index) { return "N" + std::to_string(index); }

    // A session of `count` players in slots 0 .. count - 1, named "P0",
    // "P1", ..., seen from the machine of slot `local`, in the lobby.
    static void in_lobby(int count, int local)
    {
        SessionState& s = session_state();
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            s.players[p] = SessionPlayer{};
            if (p < count) {
                std::snprintf(s.players[p].name, sizeof s.players[p].name, "P%d", p);
                s.players[p].active = 1;
            }
        }
        s.host_index = 0;
        player_state().local_player = local;
        player_state().player_count = static_cast<uint8_t>(count);
        network_setup_state().phase = NET_PHASE_IN_SESSION;
    }

    // Every machine's records of one frame: each first sends (its own
    // record), then each receives the composite of all of them.
    static void exchange_frame(std::vector<LobbyMachine>& machines)
    {
        network_seam().exchange = [](void* buffer, int size, const void* own) {
            (void)own;
            auto* bytes = static_cast<uint8_t*>(buffer);
            for (int p = 0; p < MAX_PLAYERS; ++p)
                if (!sent[p].empty() && static_cast<int>(sent[p].size()) == size)
                    std::memcpy(bytes + p * size, sent[p].data(), static_cast<size_t>(size));
        };
        // The records as each machine would send them: its own, after the
        // codes of this frame were put in.
        for (size_t m = 0; m < machines.size(); ++m) {
            machines[m].load();
            const int sending = local_player();
            const LobbyRecord own = [] {
                LobbyRecord r = local_lobby_record();
                r.present = 1;
                return r;
            }();
            sent[sending].assign(reinterpret_cast<const uint8_t*>(&own),
                                 reinterpret_cast<const uint8_t*>(&own) + sizeof own);
        }
        for (LobbyMachine& m : machines) {
            m.load();
            lobby_exchange();
            m.save();
        }
        for (auto& s : sent)
            s.clear();
    }
};
