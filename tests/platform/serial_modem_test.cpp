// The emulated modem on loopback: its command dialogue (table of cases)
// and two modems calling each other under the modem handler's dialogue.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "net/comm_handler.h"
#include "net/serial_handler.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/serial_posix.h"
#include "platform/transports.h"
#include "tests/platform/loopback_port.h"

namespace {

std::string exchange(platform::SerialLine& modem, const std::string& typed)
{
    modem.write(reinterpret_cast<const uint8_t*>(typed.data()), static_cast<int>(typed.size()));
    std::string got;
    uint8_t buf[256];
    for (int n; (n = modem.read(buf, sizeof buf)) > 0;)
        got.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    return got;
}

struct ModemTest : ::testing::Test {
    uint16_t port_a = free_loopback_port();
    uint16_t port_b = free_loopback_port();
    uint16_t nobody = free_loopback_port();
    void SetUp() override
    {
        platform::set_clock(platform::make_real_clock());
        serial_handler_reset();
        platform::transports_reset();
        platform::dos_memory_reset();
        const std::string book = "5550001=127.0.0.1:" + std::to_string(port_a) + ",5550009=127.0.0.1:" +
                                 std::to_string(nobody) + ",5550006=nodialtone";
        setenv("HOSPITAL_MODEM_BOOK", book.c_str(), 1);
        setenv("HOSPITAL_COM1", ("modem:" + std::to_string(port_a)).c_str(), 1);
        setenv("HOSPITAL_COM2", ("modem:" + std::to_string(port_b)).c_str(), 1);
        platform::set_serial_opener(platform::serial_line_from_environment);
    }
    void TearDown() override
    {
        serial_handler_reset();
        platform::serial_lines_reset();
        platform::transports_reset();
        for (const char* name : {"HOSPITAL_MODEM_BOOK", "HOSPITAL_COM1", "HOSPITAL_COM2"})
            unsetenv(name);
    }
};

struct CommandCase {
    const char* typed;
    const char* answer;
};

TEST_F(ModemTest, CommandModeAnswersAsATable)
{
    std::string error;
    auto modem = platform::open_modem_line("HOSPITAL_COM1", port_b, error);
    ASSERT_NE(modem, nullptr) << error;
    const CommandCase cases[] = {
        {"ATZ\r", "ATZ\r\r\nOK\r\n"},
        {"at e0\r", "at e0\r\r\nOK\r\n"}, // echo turns off after this line
        {"ATS0=1\r", "\r\nOK\r\n"},
        {"ATS0\r", "\r\nERROR\r\n"},
        {"ATG\r", "\r\nERROR\r\n"},
        // A player's own init string: every command taken.
        {"AT&F&C1&D2M0L0Q0X4S7=60&K3\r", "\r\nOK\r\n"},
        {"ATE0\r", "ATE0\r\r\nOK\r\n"}, // &F turned the echo back on
        {"ATS7?\r", "\r\n060\r\n\r\nOK\r\n"},
        {"ATI\r", "\r\n9600\r\n\r\nOK\r\n"},
        {"ATH1\r", "\r\nOK\r\n"},
        {"ATQ1\r", ""},
        {"ATL9\r", ""}, // quiet: not even ERROR
        {"ATQ0\r", "\r\nOK\r\n"},
        {"AT&Z\r", "\r\nERROR\r\n"},
        {"ATM4\r", "\r\nERROR\r\n"},
        {"hello\r", ""},
        {"+++ATH\r", "\r\nOK\r\n"},
        {"ATV0\r", "0\r"},
        {"ATJ\r", "4\r"},
        {"ATX4\r", "0\r"},
        {"ATDT 555-0006\r", "6\r"},
        {"ATDT5550009\r", "7\r"}, // nobody listens: busy
        {"ATDT5551234\r", "3\r"}, // not in the book
        {"ATO\r", "3\r"},
        {"ATV1E1\r", "\r\nOK\r\n"}, // echo is back from the next line
        {"ATS0=0\r", "ATS0=0\r\r\nOK\r\n"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(exchange(*modem, c.typed), c.answer);
    }
    // A line longer than the modem holds answers ERROR.
    const std::string long_line = "AT" + std::string(300, ' ') + "\r";
    const std::string got = exchange(*modem, long_line);
    EXPECT_EQ(got.substr(got.size() - 9), "\r\nERROR\r\n");
}

TEST_F(ModemTest, TwoModemsCallEachOtherAndHangUp)
{
    static CommHandler* caller;
    static int dial_result;
    CommHandler answerer;
    CommHandler dialler;
    caller = &dialler;
    dial_result = 0;
    ASSERT_NE(answerer.Init(0), 0u);
    ASSERT_NE(dialler.Init(1), 0u);
    EXPECT_EQ(answerer.InitModem(), 1);
    EXPECT_EQ(dialler.InitModem(), 1);
    // The answer wait dials from its abort check, once.
    answerer.SetAnswerAbortCallback([]() {
        if (dial_result == 0)
            dial_result = caller->Dial("5550001");
        return 0;
    });
    answerer.current_abort = nullptr;
    EXPECT_EQ(answerer.AutoAnswer(), 2);
    EXPECT_EQ(dial_result, 2);
    EXPECT_EQ(answerer.connected, 1);
    EXPECT_EQ(dialler.connected, 1);

    const auto carry = [](CommHandler& from, CommHandler& to, const std::string& text) {
        from.WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
        // The line feed after the CONNECT line's carriage return is still
        // waiting: the dialogue stops at the carriage return.
        std::string got;
        bool first = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (got.size() < text.size() && std::chrono::steady_clock::now() < deadline) {
            to.Poll();
            for (int c; (c = to.ReadByte()) >= 0; first = false)
                if (!(first && c == '\n'))
                    got.push_back(static_cast<char>(c));
            platform::wait_for_traffic(10);
        }
        return got;
    };
    EXPECT_EQ(carry(dialler, answerer, "ward 7 calling"), "ward 7 calling");
    EXPECT_EQ(carry(answerer, dialler, std::string("\0\xff+++AT\r", 8)), std::string("\0\xff+++AT\r", 8));

    // "+++" between a second of silence on each side returns to command
    // mode; the call stays up, and ATO goes back to it.
    const auto pause = [](uint32_t hundredths) {
        const uint32_t start = platform::clock().hundredths();
        while (platform::clock().hundredths() - start < hundredths)
            platform::wait_for_traffic(10);
    };
    pause(105);
    dialler.WriteBytes(reinterpret_cast<const uint8_t*>("+++"), 3);
    EXPECT_EQ(dialler.WaitForResponse(300), 1);
    dialler.SendCommand("ATO");
    EXPECT_EQ(dialler.WaitForResponse(300), 2);
    EXPECT_EQ(carry(answerer, dialler, "still here"), "still here");

    const uint32_t before = platform::clock().hundredths();
    EXPECT_EQ(dialler.HangUp(), -1);
    EXPECT_GE(platform::clock().hundredths() - before, 200u);
    EXPECT_EQ(dialler.connected, 0);
    EXPECT_EQ(answerer.WaitForResponse(500), 6);
}

// What a line says within `ms` of real time, read until `until` shows.
std::string listen_for(platform::SerialLine& line, const std::string& until, int ms,
                       platform::SerialLine* also = nullptr)
{
    std::string got;
    uint8_t buf[256];
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
        if (also) // the other end's modem works only when its line is used
            also->read(buf, 0);
        for (int n; (n = line.read(buf, sizeof buf)) > 0;)
            got.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
        line.wait(10);
    }
    return got;
}

// A called modem set never to answer rings, and the caller waits without
// CONNECT (its data going nowhere) until the call is answered; a third
// caller finds the line busy.
TEST_F(ModemTest, TheCallerConnectsOnlyWhenTheCalledModemAnswers)
{
    std::string error;
    auto called = platform::open_modem_line("HOSPITAL_COM1", port_a, error);
    auto caller = platform::open_modem_line("HOSPITAL_COM2", port_b, error);
    auto third = platform::open_modem_line("HOSPITAL_COM3", free_loopback_port(), error);
    ASSERT_TRUE(called && caller && third) << error;
    for (auto* m : {called.get(), caller.get(), third.get()})
        EXPECT_EQ(exchange(*m, "ATE0S0=0\r"), "ATE0S0=0\r\r\nOK\r\n");

    exchange(*caller, "ATDT5550001\r");
    EXPECT_NE(listen_for(*called, "RING", 2000, caller.get()).find("RING"), std::string::npos);
    const std::string early = "before the answer";
    caller->write(reinterpret_cast<const uint8_t*>(early.data()), static_cast<int>(early.size()));
    EXPECT_EQ(listen_for(*caller, "CONNECT", 300, called.get()), "") << "no answer yet";

    // The line rings: a third caller is busy.
    exchange(*third, "ATDT5550001\r");
    EXPECT_EQ(listen_for(*third, "BUSY", 2000, called.get()), "\r\nBUSY\r\n");

    EXPECT_EQ(exchange(*called, "ATA\r"), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(listen_for(*caller, "CONNECT", 2000, called.get()), "\r\nCONNECT 9600\r\n");
    const std::string data = "ward 7";
    caller->write(reinterpret_cast<const uint8_t*>(data.data()), static_cast<int>(data.size()));
    EXPECT_EQ(listen_for(*called, data, 2000, caller.get()), data) << "only what was sent in the call";

    // In a call, a third caller is busy too.
    exchange(*third, "ATDT5550001\r");
    EXPECT_EQ(listen_for(*third, "BUSY", 2000, called.get()), "\r\nBUSY\r\n");
}

// A call nobody answers: when the caller gives up the ringing stops, and
// the called modem's next caller rings afresh.
TEST_F(ModemTest, ACallerThatHangsUpStopsTheRinging)
{
    std::string error;
    auto called = platform::open_modem_line("HOSPITAL_COM1", port_a, error);
    auto caller = platform::open_modem_line("HOSPITAL_COM2", port_b, error);
    ASSERT_TRUE(called && caller) << error;
    exchange(*called, "ATE0\r");
    exchange(*caller, "ATE0\r");
    exchange(*caller, "ATDT5550001\r");
    EXPECT_NE(listen_for(*called, "RING", 2000, caller.get()).find("RING"), std::string::npos);
    caller->set_dtr(false);
    EXPECT_EQ(listen_for(*caller, "NO CARRIER", 1000), "\r\nNO CARRIER\r\n");
    caller->set_dtr(true);
    listen_for(*called, "-", 300);
    EXPECT_EQ(exchange(*called, "ATA\r"), "\r\nNO CARRIER\r\n") << "nothing left to answer";
}

TEST_F(ModemTest, DiallingWhereNobodyListensIsBusy)
{
    CommHandler dialler;
    ASSERT_NE(dialler.Init(1), 0u);
    EXPECT_EQ(dialler.Dial("5550009"), 4);
    EXPECT_EQ(dialler.Dial("5550006"), 7);
    EXPECT_EQ(dialler.connected, 0);
}

TEST_F(ModemTest, ABadPhoneBookOrATakenPortKeepsThePortClosed)
{
    setenv("HOSPITAL_MODEM_BOOK", "5550001=somewhere", 1);
    EXPECT_EQ(serial_handler().Open(0), 0u);
    unsetenv("HOSPITAL_MODEM_BOOK");
    ASSERT_NE(serial_handler().Open(0), 0u);
    setenv("HOSPITAL_COM2", ("modem:" + std::to_string(port_a)).c_str(), 1);
    EXPECT_EQ(serial_handler().Open(1), 0u);
}

} // namespace
