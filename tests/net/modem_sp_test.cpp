// The modem provider against a scripted modem on an in-memory line: how the
// dialogue's outcomes reach the start record, when the line is hung up, the
// record's time-outs and abort checks.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/comm_handler.h"
#include "net/modem_sp.h"
#include "net/serial_handler.h"
#include "serial_sp_fixture.h"

namespace {

// The far end as a Hayes modem: every command line is recorded with its
// time and answered from a table; after a CONNECT the peer acknowledges
// guaranteed frames, as the other machine's provider does before its
// session runs.
struct ScriptedModem {
    // One command line as the modem saw it: the clock time at its carriage return, and the text
    // from its first "AT".
    struct Line {
        uint64_t at_ms;
        std::string text; // from its "AT"
    };
    std::vector<Line> lines;
    // By default only the hang-up's two commands are answered, so every hang-up completes. Any
    // command without an entry gets no reply, and the provider meets silence.
    std::map<std::string, std::string> replies{{"ATH", "\r\nOK\r\n"}, {"ATS0=0", "\r\nOK\r\n"}};
    uint64_t escape_at = 0; // when "+++" came; 0: never
    // The characters received since the last carriage return.
    std::string partial;

    void attach(peer::SerialPeer& p)
    {
        p.on_bytes = [this](peer::SerialPeer& line, const uint8_t* data, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                const char c = static_cast<char>(data[i]);
                if (c != '\r') {
                    partial += c;
                    // The escape has no carriage return, so it is caught as it arrives. Only the
                    // first "+++" is timed, because escape_at is never overwritten once set.
                    if (!escape_at && partial.size() >= 3 && partial.compare(partial.size() - 3, 3, "+++") == 0)
                        escape_at = platform::clock().milliseconds();
                    continue;
                }
                // Whatever precedes "AT" on the line, such as the escape, is dropped. A line with
                // no "AT" is not recorded at all.
                const size_t at = partial.find("AT");
                if (at != std::string::npos) {
                    const std::string command = partial.substr(at);
                    lines.push_back({platform::clock().milliseconds(), command});
                    const auto reply = replies.find(command);
                    if (reply != replies.end())
                        line.write(peer::Bytes(reply->second.begin(), reply->second.end()));
                }
                // Cleared at every carriage return, whether or not the line held a command.
                partial.clear();
            }
        };
    }
    std::vector<std::string> commands() const
    {
        std::vector<std::string> out;
        for (const Line& l : lines)
            out.push_back(l.text);
        return out;
    }
    // Returns the time of the first matching command, or 0 when that command never came.
    uint64_t time_of(const std::string& command) const
    {
        for (const Line& l : lines)
            if (l.text == command)
                return l.at_ms;
        return 0;
    }
};

// Built on SerialTest, whose `other` end of the line carries the scripted modem.
struct ModemTest : SerialTest {
    ScriptedModem modem;
    std::unique_ptr<ModemSP> sp;
    ModemStartRecord record{};

    void SetUp() override
    {
        SerialTest::SetUp();
        sp = make<ModemSP>();
        modem.attach(*other);
        // Join dials this number, which is why the dial shows up as "ATDT5551234".
        std::strcpy(record.number, "5551234");
        // Writes 79 'x' and leaves the last byte zero from the record's value initialisation. The
        // tests can then tell a response the provider set or cleared from one it left alone.
        std::memset(record.response, 'x', sizeof record.response - 1);
    }
    void TearDown() override
    {
        // The provider is destroyed first, so its release runs before the base fixture tears down.
        sp.reset();
        SerialTest::TearDown();
    }
    // DTR of port 0's in-memory line. In these tests it drops exactly when the line is hung up.
    bool dtr() { return platform::memory_line_control(*serial_handler().Port(0).line)->dtr; }
};

// `answer` hosts through Start, which sets the modem to answer. `dial` joins through Join, which
// dials.
enum class Side { answer, dial };

// `returned` is the call's return value and `result` the code the record holds afterwards.
// `commands` lists the AT lines in order, and `hung_up` says whether the escape came and DTR
// dropped.
struct OutcomeCase {
    const char* name;
    Side side;
    std::map<std::string, std::string> replies;
    uint32_t max_players;
    int returned;
    int32_t result;
    const char* response; // null: all 80 bytes cleared; "-": as the caller left it
    std::vector<std::string> commands;
    bool hung_up;
};

class ModemOutcomeTest : public ModemTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ModemOutcomeTest, ReportsThroughTheRecord)
{
    const OutcomeCase& c = GetParam();
    // The case's replies are added on top of the hang-up defaults, and replace them where they
    // name the same command.
    for (const auto& [command, reply] : c.replies)
        modem.replies[command] = reply;
    const int returned =
        c.side == Side::answer ? sp->Start("S", "HOST", c.max_players, &record) : sp->Join(nullptr, "JOAN", &record);
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(record.result, c.result);
    if (c.response && std::string(c.response) == "-") {
        EXPECT_EQ(std::string(record.response), std::string(sizeof record.response - 1, 'x'));
    } else if (c.response) {
        EXPECT_STREQ(record.response, c.response);
    } else {
        EXPECT_EQ(std::string(record.response, sizeof record.response), std::string(sizeof record.response, '\0'));
    }
    // Lets the far end take in the bytes still on the line before its record of commands is
    // compared.
    other->poll();
    EXPECT_EQ(modem.commands(), c.commands);
    EXPECT_EQ(modem.escape_at != 0, c.hung_up);
    EXPECT_EQ(dtr(), !c.hung_up);
    // Only a call that returned 0 leaves the provider counted as started.
    EXPECT_EQ(sp->started, c.returned == 0 ? 1u : 0u);
}

const std::string OK = "\r\nOK\r\n";
const std::vector<std::string> HANG_UP = {"ATH", "ATS0=0"};

// Concatenates command lists. Taking `a` by value lets the result be built without touching the
// caller's list.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Worked readings of the table. Silence after ATZ gives result -1 and leaves the response
// untouched. The numeric reply "7" gives code 4 like BUSY, with "7" as the response. A dial that
// gets no reply ends with -1, keeps "OK" from ATZ and hangs up. CONNECT with no session gives -2,
// clears the response and hangs up. Hosting for four that gets OK sends a further ATZ without
// hanging up, while RING hangs up first.
INSTANTIATE_TEST_SUITE_P(
    Dialogues, ModemOutcomeTest,
    ::testing::Values(
        OutcomeCase{"answer_init_error", Side::answer, {{"ATZ", "\r\nERROR\r\n"}}, 2, -1, 5, "ERROR", {"ATZ"}, false},
        OutcomeCase{"dial_init_error", Side::dial, {{"ATZ", "\r\nERROR\r\n"}}, 2, -1, 5, "ERROR", {"ATZ"}, false},
        OutcomeCase{"dial_init_silent", Side::dial, {}, 2, -1, -1, "-", {"ATZ"}, false},
        OutcomeCase{"busy",
                    Side::dial,
                    {{"ATZ", OK}, {"ATDT5551234", "\r\nBUSY\r\n"}},
                    2,
                    -1,
                    4,
                    "BUSY",
                    {"ATZ", "ATDT5551234"},
                    false},
        OutcomeCase{"numeric_busy",
                    Side::dial,
                    {{"ATZ", "0\r"}, {"ATDT5551234", "7\r"}},
                    2,
                    -1,
                    4,
                    "7",
                    {"ATZ", "ATDT5551234"},
                    false},
        OutcomeCase{"no_dial_tone",
                    Side::dial,
                    {{"ATZ", OK}, {"ATDT5551234", "\r\nNO DIALTONE\r\n"}},
                    2,
                    -1,
                    7,
                    "NO DIALTONE",
                    {"ATZ", "ATDT5551234"},
                    false},
        OutcomeCase{"no_carrier",
                    Side::dial,
                    {{"ATZ", OK}, {"ATDT5551234", "\r\nNO CARRIER\r\n"}},
                    2,
                    -1,
                    6,
                    "NO CARRIER",
                    {"ATZ", "ATDT5551234"},
                    false},
        OutcomeCase{"dial_error",
                    Side::dial,
                    {{"ATZ", OK}, {"ATDT5551234", "\r\nERROR\r\n"}},
                    2,
                    -1,
                    5,
                    "ERROR",
                    {"ATZ", "ATDT5551234"},
                    false},
        OutcomeCase{"dial_unanswered",
                    Side::dial,
                    {{"ATZ", OK}},
                    2,
                    -1,
                    -1,
                    "OK",
                    std::vector<std::string>{"ATZ", "ATDT5551234"} + HANG_UP,
                    true},
        OutcomeCase{"connected_without_session",
                    Side::dial,
                    {{"ATZ", OK}, {"ATDT5551234", "\r\nCONNECT 9600\r\n"}},
                    2,
                    -1,
                    -2,
                    nullptr,
                    std::vector<std::string>{"ATZ", "ATDT5551234"} + HANG_UP,
                    true},
        OutcomeCase{"answering", Side::answer, {{"ATZ", OK}, {"ATS0=1", OK}}, 2, 0, 1, "OK", {"ATZ", "ATS0=1"}, false},
        OutcomeCase{"answer_error",
                    Side::answer,
                    {{"ATZ", OK}, {"ATS0=1", "\r\nERROR\r\n"}},
                    2,
                    -1,
                    5,
                    "ERROR",
                    {"ATZ", "ATS0=1"},
                    false},
        OutcomeCase{"answer_silent", Side::answer, {{"ATZ", OK}}, 2, -1, -1, "OK", {"ATZ", "ATS0=1"}, false},
        OutcomeCase{"answer_ok_no_session",
                    Side::answer,
                    {{"ATZ", OK}, {"ATS0=1", OK}},
                    4,
                    -1,
                    1,
                    "OK",
                    {"ATZ", "ATS0=1", "ATZ"},
                    false},
        OutcomeCase{"answer_ring_no_session",
                    Side::answer,
                    {{"ATZ", OK}, {"ATS0=1", "\r\nRING\r\n"}},
                    4,
                    -1,
                    1,
                    "OK",
                    std::vector<std::string>{"ATZ", "ATS0=1"} + HANG_UP + std::vector<std::string>{"ATZ"},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// After CONNECT, the joiner's add-player frame reaches the far end exactly once. The escape then
// follows between 11000 and 11200 ms later: the ten-second wait plus the hang-up's guard second.
TEST_F(ModemTest, AConnectionWithoutASessionWaitsTenSecondsForTheHost)
{
    modem.replies["ATZ"] = OK;
    modem.replies["ATDT5551234"] = "\r\nCONNECT 9600\r\n";
    EXPECT_EQ(sp->Join(nullptr, "JOAN", &record), -1);
    EXPECT_TRUE(said("NO SERVER FOUND HANGINGUP MODEM\n"));
    other->poll();
    // The joiner's player went out, was taken, and nobody answered.
    ASSERT_EQ(other->of(peer::GUARANTEED, ADD_PLAYER_MSG).size(), 1u);
    const uint64_t sent = other->of(peer::GUARANTEED, ADD_PLAYER_MSG)[0].at_ms;
    EXPECT_GE(modem.escape_at - sent, 10000u + 1000u); // the wait, then the hang-up's guard time
    EXPECT_LT(modem.escape_at - sent, 10000u + 1200u);
}

struct TimeoutCase {
    // The record's time-outs are in seconds. The comm handler holds them in hundredths.
    const char* name;
    uint32_t command_seconds, connect_seconds;
    uint32_t command_hundredths, connect_hundredths;
};

class ModemTimeoutTest : public ModemTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(ModemTimeoutTest, TheRecordReplacesOnlyTimeOutsItGives)
{
    const TimeoutCase& c = GetParam();
    record.command_timeout = c.command_seconds;
    record.connect_timeout = c.connect_seconds;
    // The initialisation is never answered: it waits the command time-out.
    uint64_t start = now();
    EXPECT_EQ(sp->Join(nullptr, "JOAN", &record), -1);
    EXPECT_EQ(record.result, -1);
    EXPECT_EQ(sp->comm_handler->command_timeout, c.command_hundredths);
    EXPECT_EQ(sp->comm_handler->connect_timeout, c.connect_hundredths);
    // Hundredths times 10 gives milliseconds. With 300 the initialisation must take over 3000 ms
    // and at most 3020.
    EXPECT_GT(now() - start, 10u * c.command_hundredths);
    EXPECT_LE(now() - start, 10u * c.command_hundredths + 20);
    // The dial is never answered: the connect time-out, then the hang-up's
    // guard second and the DTR pulse before its escape.
    modem.replies["ATZ"] = OK;
    EXPECT_EQ(sp->Join(nullptr, "JOAN", &record), -1);
    other->poll();
    const uint64_t waited = modem.escape_at - modem.time_of("ATDT5551234");
    // For "given", the connect time-out is 700 hundredths, so the escape must come between 8050
    // and 8100 ms after the dial.
    EXPECT_GT(waited, 10u * c.connect_hundredths + 1050);
    EXPECT_LE(waited, 10u * c.connect_hundredths + 1100);
}

// A zero in the record keeps the handler's 1000 and 4000 hundredths. Given seconds replace them.
INSTANTIATE_TEST_SUITE_P(Records, ModemTimeoutTest,
                         ::testing::Values(TimeoutCase{"zero_keeps_the_handlers", 0, 0, 1000, 4000},
                                           TimeoutCase{"given", 3, 7, 300, 700}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModemTest, AbortChecksEndTheInitialisationOrTheDial)
{
    // An init abort stops the dialogue after ATZ. Its return value becomes the result, nothing is
    // hung up, and the hook is removed from the comm handler afterwards.
    record.init_abort = [] { return -7; };
    EXPECT_EQ(sp->Join(nullptr, "JOAN", &record), -1);
    EXPECT_EQ(record.result, -7);
    other->poll();
    EXPECT_EQ(modem.commands(), std::vector<std::string>{"ATZ"});
    EXPECT_EQ(modem.escape_at, 0u);
    EXPECT_EQ(sp->comm_handler->init_abort, nullptr); // taken out again

    modem.replies["ATZ"] = OK;
    // The init abort must be cleared, or the second Join would stop at initialisation again. The
    // command list still holds the first run's ATZ. The dial abort ends the call after ATDT and
    // hangs up.
    record.init_abort = nullptr;
    record.dial_abort = [] { return -7; };
    EXPECT_EQ(sp->Join(nullptr, "JOAN", &record), -1);
    EXPECT_EQ(record.result, -7);
    other->poll();
    EXPECT_EQ(modem.commands(), (std::vector<std::string>{"ATZ", "ATZ", "ATDT5551234", "ATH", "ATS0=0"}));
    EXPECT_NE(modem.escape_at, 0u);
    EXPECT_EQ(sp->comm_handler->dial_abort, nullptr);
}

TEST_F(ModemTest, StopAndReleaseHangUpARunningSession)
{
    modem.replies["ATZ"] = OK;
    modem.replies["ATS0=1"] = OK;
    ASSERT_EQ(sp->Start("S", "HOST", 2, &record), 0);
    // The peer's add-player message must be taken through Receive before Stop. That leaves two
    // players, and Stop then sends the delete-player frame before hanging up.
    other->send_guaranteed(peer::add_player(1, "JOAN"));
    ASSERT_EQ(sp->Receive(RECEIVE_ALL), 0);
    ASSERT_EQ(sp->player_count, 2u);
    EXPECT_EQ(sp->Stop(), 0);
    EXPECT_TRUE(said("CALLING HANGUPMODEM\n"));
    other->poll();
    EXPECT_EQ(other->of(peer::GUARANTEED, DELETE_PLAYER_MSG).size(), 1u);
    EXPECT_EQ(modem.commands(), (std::vector<std::string>{"ATZ", "ATS0=1", "ATH", "ATS0=0"}));
    // Without a session Stop does nothing; Release hangs up only a running one.
    EXPECT_EQ(sp->Stop(), 0);
    ASSERT_EQ(sp->Start("S", "HOST", 2, &record), 0);
    EXPECT_EQ(sp->Release(), 0);
    EXPECT_TRUE(said("  GaNETWORK : Releasing ModemSP\n"));
    EXPECT_EQ(modem.commands(),
              (std::vector<std::string>{"ATZ", "ATS0=1", "ATH", "ATS0=0", "ATZ", "ATS0=1", "ATH", "ATS0=0"}));
    // Release also closes port 0.
    EXPECT_EQ(serial_handler().Port(0).open, 0);
}

TEST_F(ModemTest, WithoutARecordNothingIsSent)
{
    // With no record, both calls fail before anything is written, so the modem records no line at
    // all.
    EXPECT_EQ(sp->Start("S", "HOST", 2, nullptr), -1);
    EXPECT_EQ(sp->Join(nullptr, "JOAN", nullptr), -1);
    other->poll();
    EXPECT_TRUE(modem.lines.empty());
}

} // namespace
