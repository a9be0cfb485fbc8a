// The modem dialogue byte by byte against a scripted in-memory line: the
// response table, line limits, time-outs and abort checks, the answer wait,
// the hang-up order, the SerialDev record and the modem configuration file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/comm_handler.h"
#include "net/debug_print.h"
#include "net/serial_handler.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/serial_line.h"
#include "platform/transports.h"
#include "tests/net/serial_fixture.h"

namespace {

// What the modem says, and when (hundredths after the script starts).
struct Said {
    // Hundredths of a second after Script::start; a line is written at the first abort check whose
    // elapsed time has reached this value.
    uint32_t at;
    std::string text;
};

// Holds the state shared by the opener, the abort check and the fixture. It lives in a
// function-local static because scripted_opener and play_script are plain functions with no
// context argument.
struct Script {
    // The far end of the in-memory line: writing here reaches the CommHandler, and reading returns
    // what the handler sent.
    std::unique_ptr<platform::SerialLine> modem;
    std::vector<Said> lines;
    // Index of the first line not yet written. The lines must be in ascending order of `at`,
    // because the loop in play_script stops at the first one not yet due.
    size_t next = 0;
    uint32_t start = 0;
    // Returned by every abort check: COMM_ABORTED ends a wait at once, while any other value lets
    // it go on.
    int abort_result = 0;
    int abort_calls = 0;
};

Script& script()
{
    static Script s;
    return s;
}

// Handed to serial_state_reset as the way to open a port. It keeps end b as the modem and gives
// end a to the serial layer, ignoring both arguments.
std::unique_ptr<platform::SerialLine> scripted_opener(int, std::string&)
{
    auto pair = platform::make_memory_line_pair();
    script().modem = std::move(pair.b);
    return std::move(pair.a);
}

// Runs as the abort check: says what is due, then answers as set.
int play_script()
{
    Script& s = script();
    ++s.abort_calls;
    // The time is taken relative to start, so a test that begins a second script must reset start
    // first.
    const uint32_t now = platform::clock().hundredths() - s.start;
    // Writes every line now due in one call. The script only advances when the handler runs its
    // abort check, so a line due at 1000 goes out at the first check at or after 1000 hundredths.
    while (s.next < s.lines.size() && s.lines[s.next].at <= now) {
        const std::string& t = s.lines[s.next++].text;
        s.modem->write(reinterpret_cast<const uint8_t*>(t.data()), static_cast<int>(t.size()));
    }
    return s.abort_result;
}

struct CommHandlerTest : ::testing::Test {
    platform::VirtualClock* clock = nullptr;
    std::unique_ptr<CommHandler> comm;

    void SetUp() override
    {
        net_debug_output_reset();
        // The script is cleared before the serial reset, because Init's call to scripted_opener
        // fills in modem.
        script() = Script{};
        clock = serial_state_reset(scripted_opener);
        comm = std::make_unique<CommHandler>();
        // Init(1) opens port 1 through scripted_opener; modem is only set after this call.
        ASSERT_NE(comm->Init(1), 0u);
        // Taken after Init, so time spent in Init does not count against the scripted times.
        script().start = clock->hundredths();
        // All four hooks run play_script, so whichever dialogue is running advances the same
        // script.
        for (CommAbortCheck* check : {&comm->init_abort, &comm->dial_abort, &comm->answer_abort, &comm->hang_up_abort})
            *check = play_script;
    }
    void TearDown() override
    {
        // The handler is destroyed before the serial state is cleared under it.
        comm.reset();
        serial_state_clear();
        script() = Script{};
    }
    std::string sent_to_modem()
    {
        std::string got;
        uint8_t buf[256];
        // Drains everything the handler has written; each call returns only what was sent since
        // the previous call.
        for (int n; (n = script().modem->read(buf, sizeof buf)) > 0;)
            got.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
        return got;
    }
};

TEST(CommResponseTable, ClassifiesLines)
{
    // Words match without regard to case, and CONNECT also matches by prefix ("Connected"). Bare
    // digits map as listed, with 10 and 12 giving 2 and 8 and 13 giving 0. A trailing space, an
    // empty line or a command echo gives 0.
    const std::pair<const char*, int> cases[] = {
        {"OK", 1},           {"ok", 1},          {"CONNECT 9600", 2},      {"connect 9600", 2},
        {"CONNECT 0600", 2}, {"CONNECT", 2},     {"CONNECT 31200/ARQ", 2}, {"Connected", 2},
        {"CONNEC", 0},       {"RING", 3},        {"BUSY", 4},              {"ERROR", 5},
        {"NO CARRIER", 6},   {"No Dialtone", 7}, {"NO DIAL TONE", 7},      {"0", 1},
        {"1", 2},            {"2", 3},           {"3", 6},                 {"4", 5},
        {"5", 2},            {"6", 7},           {"7", 4},                 {"8", 0},
        {"10", 2},           {"12", 2},          {"13", 0},                {"", 0},
        {"OK ", 0},          {"ATDT5550001", 0}};
    // The line is added to the failure message so the failing case is named.
    for (const auto& [line, code] : cases)
        EXPECT_EQ(comm_classify_response(line), code) << '"' << line << '"';
}

enum class Op { initialise, dial };

struct DialogueCase {
    const char* name;
    Op op;
    std::vector<Said> modem;
    int result;
    std::string response;
};

class CommDialogueTest : public CommHandlerTest, public ::testing::WithParamInterface<DialogueCase> {};

TEST_P(CommDialogueTest, ClassifiesTheFirstRecognisedLine)
{
    const DialogueCase& c = GetParam();
    script().lines = c.modem;
    // Both calls read lines until one is recognised or the wait times out.
    const int result = c.op == Op::initialise ? comm->InitModem() : comm->Dial("5550001");
    EXPECT_EQ(result, c.result);
    // The response is checked only when a line was recognised.
    if (c.result > 0) {
        EXPECT_STREQ(comm->response, c.response.c_str());
    }
    // Only a CONNECT in answer to a dial marks the handler as connected; a CONNECT during
    // initialisation does not.
    EXPECT_EQ(comm->connected, c.result == COMM_CONNECT && c.op == Op::dial ? 1 : 0);
    // The abort hook in use is cleared after every dialogue, whatever its result.
    EXPECT_EQ(comm->current_abort, nullptr);
}

// X80 fills a whole 80-character line. CONNECT80 is 80 characters beginning with CONNECT, of which
// 79 are kept.
const std::string X80(80, 'x');
const std::string CONNECT80 = "CONNECT" + std::string(73, 'y');

// The just_in_time and too_late cases bracket the initialisation time-out: a line due at 1000
// hundredths is still read, but one due at 1002 is not.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommDialogueTest,
    ::testing::Values(
        DialogueCase{"echo_then_ok", Op::initialise, {{0, "ATZ\r"}, {5, "\r\nOK\r\n"}}, 1, "OK"},
        DialogueCase{"numeric_ok", Op::initialise, {{0, "0\r"}}, 1, "0"},
        DialogueCase{"echo_then_odd_connect",
                     Op::dial,
                     {{0, "ATDT5550001\r"}, {300, "\r\nCONNECT 31200/ARQ/V42BIS\r\n"}},
                     2,
                     "CONNECT 31200/ARQ/V42BIS"},
        DialogueCase{"lower_case_connect", Op::dial, {{10, "connect 9600\r"}}, 2, "connect 9600"},
        DialogueCase{"numeric_busy", Op::dial, {{10, "7\r"}}, 4, "7"},
        DialogueCase{"no_carrier", Op::dial, {{10, "NO CARRIER\r"}}, 6, "NO CARRIER"},
        DialogueCase{"nothing_times_out", Op::initialise, {}, -1, ""},
        DialogueCase{"too_late_times_out", Op::initialise, {{1002, "OK\r"}}, -1, ""},
        DialogueCase{"just_in_time", Op::initialise, {{1000, "OK\r"}}, 1, "OK"},
        // The 81st character ends the line and is lost: the "O" here.
        DialogueCase{"eighty_first_dropped", Op::initialise, {{0, X80 + "OK\r"}}, -1, ""},
        DialogueCase{"eighty_character_connect", Op::dial, {{0, CONNECT80 + "Z"}}, 2, CONNECT80.substr(0, 79)},
        DialogueCase{"unknown_lines_passed_over", Op::initialise, {{0, "HELLO\r\n\r\nERROR\r"}}, 5, "ERROR"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CommHandlerTest, CommandsGoOutWithACarriageReturnAndAreRemembered)
{
    comm->InitModem();
    EXPECT_EQ(sent_to_modem(), "ATZ\r");
    EXPECT_STREQ(comm->last_command, "ATZ\r");
    comm->Dial("5550001");
    EXPECT_EQ(sent_to_modem(), "ATDT5550001\r");
    // Prefix and number together are cut to 78 characters.
    const std::string number(100, '9');
    comm->Dial(number.c_str());
    // "ATDT" plus 74 digits is 78 characters, and with the carriage return it makes the 79 that
    // last_command holds.
    EXPECT_EQ(sent_to_modem(), "ATDT" + std::string(74, '9') + "\r");
    EXPECT_EQ(std::strlen(comm->last_command), 79u);
}

TEST_F(CommHandlerTest, RingsKeepTheAnswerWaitGoingEachWithAFreshTimeOut)
{
    // Each gap is under the 40 s connect time-out; the whole is well over it.
    script().lines = {{0, "ATS0=1\r"}, {10, "OK\r"}, {3000, "RING\r"}, {6000, "RING\r"}, {9000, "CONNECT 9600\r"}};
    // The answer command gets OK, and each RING then restarts the time-out. Every gap of 3000
    // hundredths stays under 4000.
    EXPECT_EQ(comm->AutoAnswer(), 2);
    EXPECT_EQ(comm->connected, 1);
    // The whole wait, at least 9000 hundredths, is longer than one time-out, which shows the rings
    // reset it.
    EXPECT_GE(clock->hundredths() - script().start, 9000u);
    EXPECT_EQ(sent_to_modem(), "ATS0=1\r");
}

TEST_F(CommHandlerTest, TheAnswerWaitEndsAfterATimeOutWithoutRing)
{
    script().lines = {{0, "OK\r"}, {3000, "RING\r"}};
    EXPECT_EQ(comm->AutoAnswer(), -1);
    EXPECT_EQ(comm->connected, 0);
    // Nothing follows the RING at 3000, so the wait ends one time-out later: after more than 3000
    // + 4000 = 7000.
    EXPECT_GT(clock->hundredths() - script().start, 7000u);
}

TEST_F(CommHandlerTest, AnAbortCheckReturningMinusSevenEndsTheWaitAtOnce)
{
    script().abort_result = COMM_ABORTED;
    const uint32_t before = clock->hundredths();
    EXPECT_EQ(comm->AutoAnswer(), COMM_ABORTED);
    // The first check already answered abort, so the clock never moved.
    EXPECT_EQ(clock->hundredths(), before);
    EXPECT_EQ(script().abort_calls, 1);
    EXPECT_EQ(comm->current_abort, nullptr);
    // Another value goes on waiting.
    script().abort_result = 3;
    script().lines = {{0, "OK\r"}};
    // Restarts the script clock so that the OK due at 0 is timed from this second dialogue.
    script().start = clock->hundredths();
    EXPECT_EQ(comm->InitModem(), 1);
}

TEST_F(CommHandlerTest, HangUpPulsesDtrEscapesAndSendsItsCommandsInOrder)
{
    script().lines = {{210, "OK\r"}, {220, "OK\r"}};
    // The control state of port 1's line, read after HangUp to show that DTR and RTS were left
    // low.
    const platform::MemoryLineControl* line = platform::memory_line_control(*serial_handler().Port(1).line);
    // Set by hand so that HangUp runs as if a call were up; it must be cleared afterwards.
    comm->connected = 1;
    const uint32_t before = clock->hundredths();
    EXPECT_EQ(comm->HangUp(), -1);
    // At least 200 hundredths pass before the escape, which is why the OKs are scheduled after
    // 200.
    EXPECT_GE(clock->hundredths() - before, 200u);
    EXPECT_EQ(sent_to_modem(), "+++ATH\rATS0=0\r");
    EXPECT_EQ(comm->connected, 0);
    EXPECT_FALSE(line->dtr);
    EXPECT_FALSE(line->rts);
    EXPECT_EQ(comm->current_abort, nullptr);
}

TEST_F(CommHandlerTest, ReadSerialDevKindOneChangesOnlyTheIrqAndVector)
{
    // A cable entry takes only the irq. The vector is the irq plus 8 (5 gives 13, and the default
    // 4 gives 0x0C), and all four commands keep their defaults.
    SerialDev dev{2, 9600, 5, SERIAL_KIND_CABLE, "ATX", "ATDP", "ATH1", "ATA"};
    comm->ReadSerialDev(&dev);
    EXPECT_EQ(serial_handler().Port(2).irq, 5);
    EXPECT_EQ(serial_handler().Port(2).vector, 13);
    EXPECT_STREQ(comm->initialise_command, "ATZ");
    EXPECT_STREQ(comm->dial_prefix, "ATDT");
    EXPECT_STREQ(comm->hang_up_command, "ATH");
    EXPECT_STREQ(comm->answer_command, "ATS0=1");
}

TEST_F(CommHandlerTest, ReadSerialDevKindTwoReplacesGivenStringsAndShowsTheOthers)
{
    const std::string long_init(120, 'I');
    // In a modem entry, a null string keeps the handler's current command, and the entry's pointer
    // is set to point at that command.
    SerialDev dev{0, 9600, -1, SERIAL_KIND_MODEM, long_init.c_str(), nullptr, "ATH0", nullptr};
    comm->ReadSerialDev(&dev);
    EXPECT_EQ(serial_handler().Port(0).irq, 4); // -1 keeps the default
    EXPECT_EQ(serial_handler().Port(0).vector, 0x0C);
    // Strings longer than the buffer are cut to 79 characters.
    EXPECT_EQ(std::string(comm->initialise_command), long_init.substr(0, 79));
    EXPECT_EQ(dev.dial_prefix, comm->dial_prefix);
    EXPECT_STREQ(comm->hang_up_command, "ATH0");
    EXPECT_EQ(dev.answer_command, comm->answer_command);

    // Port 4 lies outside the range and the null entry is ignored; neither may change the irq of
    // ports 1 to 3.
    SerialDev far{4, 9600, 7, SERIAL_KIND_CABLE, nullptr, nullptr, nullptr, nullptr};
    comm->ReadSerialDev(&far);
    comm->ReadSerialDev(nullptr);
    for (uint32_t com = 1; com < 4; ++com)
        EXPECT_NE(serial_handler().Port(com).irq, 7);
}

// Writes in binary mode so that "\n" and "\r\n" reach the file exactly as given; the file is
// removed when the object is destroyed.
struct ConfigFile {
    std::string path = std::string(::testing::TempDir()) + "modem_ini_test.txt";
    explicit ConfigFile(const std::string& text)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    ~ConfigFile() { std::remove(path.c_str()); }
};

// Thirteen filler lines that ReadConfigFile passes over, so the commands start on the fourteenth
// line.
std::string thirteen_lines(const char* end)
{
    std::string s;
    for (int i = 0; i < 13; ++i)
        s += "comment " + std::to_string(i) + end;
    return s;
}

TEST_F(CommHandlerTest, ConfigFileKeepsSeventyNineCharactersOfALongLineAndReadsTheNextWhole)
{
    const std::string long_line(300, 'L');
    // After the filler come the initialise command, dial prefix, hang-up command and answer
    // command, in that order.
    ConfigFile file(thirteen_lines("\n") + long_line + "\nATDP\nATH2\nATS0=2\n");
    EXPECT_EQ(comm->ReadConfigFile(file.path.c_str()), 0);
    // The first 79 characters of the 300-character line are kept and the rest is discarded, so
    // "ATDP" is read whole as the next line.
    EXPECT_EQ(std::string(comm->initialise_command), long_line.substr(0, 79));
    EXPECT_STREQ(comm->dial_prefix, "ATDP");
    EXPECT_STREQ(comm->hang_up_command, "ATH2");
    EXPECT_STREQ(comm->answer_command, "ATS0=2");
}

TEST_F(CommHandlerTest, ConfigFileTakesCrLfLinesAndStopsAtTheEnd)
{
    // CR LF endings are stripped, and a last line without an ending is still read.
    ConfigFile file(thirteen_lines("\r\n") + "AT&F\r\nATD");
    EXPECT_EQ(comm->ReadConfigFile(file.path.c_str()), 0);
    EXPECT_STREQ(comm->initialise_command, "AT&F");
    EXPECT_STREQ(comm->dial_prefix, "ATD");
    EXPECT_STREQ(comm->hang_up_command, "ATH"); // the file ended before it
    // A null path and a file that cannot be opened both return -1.
    EXPECT_EQ(comm->ReadConfigFile(nullptr), -1);
    EXPECT_EQ(comm->ReadConfigFile("/nonexistent/modem.ini"), -1);
}

TEST_F(CommHandlerTest, ReadBytesStopsWhenNothingWaits)
{
    script().modem->write(reinterpret_cast<const uint8_t*>("abc"), 3);
    // Poll takes the waiting bytes from the line before ReadBytes hands them out.
    comm->Poll();
    uint8_t buf[8];
    EXPECT_EQ(comm->ReadBytes(buf, 8), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "abc");
    // With nothing waiting, ReadBytes returns 0 instead of waiting.
    EXPECT_EQ(comm->ReadBytes(buf, 8), 0);
}

} // namespace
