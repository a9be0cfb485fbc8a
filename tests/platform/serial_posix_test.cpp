// The host's serial lines: the HOSPITAL_COMn values, the messages of lines
// that cannot open, and 64 KB carried between two processes over a
// pseudo-terminal and a TCP null-modem into the port handler's ring.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <chrono>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "net/serial_handler.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/serial_posix.h"
#include "platform/transports.h"
#include "tests/platform/loopback_port.h"

namespace {

using platform::SerialSettingKind;

struct SettingCase {
    const char* value;
    bool ok;
    SerialSettingKind kind;
    const char* path;
    const char* host;
    uint16_t port;
};

class SerialSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SerialSettingTest, ParsesOrNamesTheSetting)
{
    const SettingCase& c = GetParam();
    platform::SerialSetting s;
    std::string error;
    ASSERT_EQ(platform::parse_serial_setting("HOSPITAL_COM2", c.value, s, error), c.ok) << error;
    if (!c.ok) {
        EXPECT_EQ(error.rfind(std::string("HOSPITAL_COM2=") + c.value + ": ", 0), 0u) << error;
        return;
    }
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.path, c.path);
    EXPECT_EQ(s.host, c.host);
    EXPECT_EQ(s.port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SerialSettingTest,
    ::testing::Values(SettingCase{"/dev/ttyS0", true, SerialSettingKind::device, "/dev/ttyS0", "", 0},
                      SettingCase{"pty:/tmp/line", true, SerialSettingKind::pty, "/tmp/line", "", 0},
                      SettingCase{"tcp:127.0.0.1:5000", true, SerialSettingKind::tcp, "", "127.0.0.1", 5000},
                      SettingCase{"tcp:::1:65535", true, SerialSettingKind::tcp, "", "::1", 65535},
                      SettingCase{"tcp-listen:1", true, SerialSettingKind::tcp_listen, "", "", 1},
                      SettingCase{"pty:", false, {}, "", "", 0}, SettingCase{"tcp:host", false, {}, "", "", 0},
                      SettingCase{"tcp::80", false, {}, "", "", 0}, SettingCase{"tcp:h:0", false, {}, "", "", 0},
                      SettingCase{"tcp:h:65536", false, {}, "", "", 0},
                      SettingCase{"tcp:h:12a", false, {}, "", "", 0},
                      SettingCase{"tcp-listen:", false, {}, "", "", 0},
                      SettingCase{"tcp-listen:-5", false, {}, "", "", 0},
                      SettingCase{"tcp-listen:999999", false, {}, "", "", 0},
                      SettingCase{"COM1", false, {}, "", "", 0}, SettingCase{"", false, {}, "", "", 0}));

std::string temp_path(const char* stem)
{
    return std::string(::testing::TempDir()) + stem + std::to_string(getpid());
}

TEST(SerialOpenTest, LinesThatCannotOpenNameTheSetting)
{
    const std::string taken = temp_path("serial_taken");
    { FILE* f = std::fopen(taken.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    struct Case {
        std::string value;
        std::string says;
    };
    const Case cases[] = {{"/nonexistent/ttyS9", "cannot open /nonexistent/ttyS9"},
                          {"/dev/null", "/dev/null is not a terminal device"},
                          {"pty:" + taken, "cannot link the pseudo-terminal at " + taken}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        platform::SerialSetting s;
        std::string error;
        ASSERT_TRUE(platform::parse_serial_setting("HOSPITAL_COM3", c.value, s, error));
        EXPECT_EQ(platform::open_host_serial_line("HOSPITAL_COM3", s, error), nullptr);
        EXPECT_EQ(error.rfind("HOSPITAL_COM3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The existing file was not replaced by the link.
    struct stat st;
    ASSERT_EQ(lstat(taken.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    std::remove(taken.c_str());
}

TEST(SerialOpenTest, TheEnvironmentOpenerGivesNoLineForAnUnsetOrBadSetting)
{
    std::string error;
    unsetenv("HOSPITAL_COM4");
    EXPECT_EQ(platform::serial_line_from_environment(3, error), nullptr);
    EXPECT_EQ(error, "");
    setenv("HOSPITAL_COM4", "serial please", 1);
    EXPECT_EQ(platform::serial_line_from_environment(3, error), nullptr);
    EXPECT_EQ(error.rfind("HOSPITAL_COM4=serial please: ", 0), 0u) << error;
    unsetenv("HOSPITAL_COM4");
}

// A TCP null-modem line opens at once and connects while the program runs
// on: where nobody listens it is gone once refused, and a peer that does
// not take the call (a full listening queue) leaves it waiting, not the
// program.
TEST(SerialOpenTest, ATcpLineOpensWithoutWaitingForItsPeer)
{
    platform::SerialSetting s;
    std::string error;
    ASSERT_TRUE(platform::parse_serial_setting("HOSPITAL_COM3", "tcp:127.0.0.1:" + std::to_string(free_loopback_port()),
                                               s, error));
    auto refused = platform::open_host_serial_line("HOSPITAL_COM3", s, error);
    ASSERT_NE(refused, nullptr) << error;
    uint8_t b;
    int got = 0;
    for (int i = 0; i < 200 && (got = refused->read(&b, 1)) == 0; ++i)
        refused->wait(10);
    EXPECT_EQ(got, -1) << "refused: the line is gone";
    EXPECT_EQ(refused->write(&b, 1), -1);

    // A listener whose queue is full does not complete the connection.
    const uint16_t port = free_loopback_port();
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        (void)::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(f);
    }
    ASSERT_TRUE(platform::parse_serial_setting("HOSPITAL_COM3", "tcp:127.0.0.1:" + std::to_string(port), s, error));
    const auto before = std::chrono::steady_clock::now();
    auto waiting = platform::open_host_serial_line("HOSPITAL_COM3", s, error);
    ASSERT_NE(waiting, nullptr) << error;
    EXPECT_EQ(waiting->write(reinterpret_cast<const uint8_t*>("x"), 1), 1) << "queued";
    EXPECT_EQ(waiting->read(&b, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    waiting.reset();
    for (int f : fillers)
        ::close(f);
    ::close(listener);
}

// A pseudo-terminal stands for a cable: the program at its other end may
// close its port and open it again (a player who left a session joins
// again). While nobody holds the other end the line reads nothing and takes
// what is written; it is not gone, and carries both ways once the other end
// is opened again.
TEST(SerialOpenTest, APseudoTerminalOutlivesItsOtherEndClosingAndOpeningAgain)
{
    const std::string link = temp_path("serial_pty_reopen");
    platform::SerialSetting s;
    std::string error;
    ASSERT_TRUE(platform::parse_serial_setting("HOSPITAL_COM1", "pty:" + link, s, error));
    auto line = platform::open_host_serial_line("HOSPITAL_COM1", s, error);
    ASSERT_NE(line, nullptr) << error;
    const auto open_other_end = [&] {
        const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios t;
        if (fd >= 0 && tcgetattr(fd, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd, TCSANOW, &t);
        }
        return fd;
    };
    // What the line reads within a second, or -1 once it is gone.
    const auto read_all = [&](size_t n) {
        std::string got;
        uint8_t b[64];
        for (int i = 0; i < 100 && got.size() < n; ++i) {
            const int k = line->read(b, sizeof b);
            if (k < 0)
                return std::string("gone");
            got.append(reinterpret_cast<const char*>(b), static_cast<size_t>(k));
            line->wait(10);
        }
        return got;
    };
    for (const char* word : {"first", "again"}) {
        SCOPED_TRACE(word);
        const int other = open_other_end();
        ASSERT_GE(other, 0) << std::strerror(errno);
        ASSERT_EQ(::write(other, word, std::strlen(word)), static_cast<ssize_t>(std::strlen(word)));
        EXPECT_EQ(read_all(std::strlen(word)), word);
        ::close(other);
        uint8_t b;
        EXPECT_EQ(line->read(&b, 1), 0) << "the line went with its other end";
        EXPECT_EQ(line->write(reinterpret_cast<const uint8_t*>("x"), 1), 1);
    }
    line.reset();
    struct stat st;
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link goes with the line";
}

// The far side of a line between two processes: once the near side's line
// is open (a byte on `ready`), writes `bytes`, keeps the line flushed, and
// exits 0 once the near side has closed (its read gives -1), 2 when that
// never happens, 3 when its line does not open.
[[noreturn]] void far_side(const std::string& value, const std::vector<uint8_t>& bytes, int ready)
{
    char go = 0;
    if (::read(ready, &go, 1) != 1)
        _exit(3);
    platform::SerialSetting s;
    std::string error;
    std::unique_ptr<platform::SerialLine> line;
    for (int tries = 0; tries < 200 && !line; ++tries) {
        if (platform::parse_serial_setting("FAR", value, s, error))
            line = platform::open_host_serial_line("FAR", s, error);
        if (!line)
            usleep(10000);
    }
    if (!line)
        _exit(3);
    size_t sent = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    uint8_t sink[256];
    while (std::chrono::steady_clock::now() < deadline) {
        if (sent < bytes.size()) {
            const int n = line->write(bytes.data() + sent, static_cast<int>(bytes.size() - sent));
            if (n > 0)
                sent += static_cast<size_t>(n);
        } else {
            line->write(nullptr, 0);
        }
        if (line->read(sink, sizeof sink) < 0)
            _exit(sent == bytes.size() ? 0 : 4);
        line->wait(5);
    }
    _exit(2);
}

struct LineCase {
    const char* name;
    std::string near_value; // the port handler's side
    std::string far_value;  // the second process
};

class SerialLineBetweenProcessesTest : public ::testing::TestWithParam<LineCase> {
protected:
    void SetUp() override
    {
        platform::set_clock(platform::make_real_clock());
        serial_handler_reset();
        platform::transports_reset();
        platform::dos_memory_reset();
    }
    void TearDown() override
    {
        serial_handler_reset();
        platform::serial_lines_reset();
        platform::transports_reset();
        unsetenv("HOSPITAL_COM1");
    }
};

TEST_P(SerialLineBetweenProcessesTest, CarriesSixtyFourKilobytesInOrderAndSeesTheCloseOnTheOtherSide)
{
    const LineCase& c = GetParam();
    std::vector<uint8_t> bytes(65536);
    std::mt19937 gen(34);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(gen());

    setenv("HOSPITAL_COM1", c.near_value.c_str(), 1);
    platform::set_serial_opener(platform::serial_line_from_environment);
    SerialHandler& h = serial_handler();
    // The second process starts first, so it holds none of this side's
    // descriptors; it waits until the line is open.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[1]);
        far_side(c.far_value, bytes, ready[0]);
    }
    ::close(ready[0]);
    EXPECT_NE(h.Open(0), 0u);
    const char go = 1;
    EXPECT_EQ(::write(ready[1], &go, 1), 1);
    ::close(ready[1]);

    std::vector<uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < bytes.size() && std::chrono::steady_clock::now() < deadline) {
        h.Poll(0);
        for (int b; (b = h.ReadByte(0)) >= 0;)
            got.push_back(static_cast<uint8_t>(b));
        if (h.Received(0) == 0)
            platform::wait_for_traffic(10);
    }
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes);
    EXPECT_EQ(h.Close(0), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A pseudo-terminal's link goes with the port.
    if (c.near_value.rfind("pty:", 0) == 0) {
        struct stat st;
        EXPECT_NE(lstat(c.near_value.substr(4).c_str(), &st), 0);
    }
}

LineCase pty_case()
{
    const std::string link = temp_path("serial_pty");
    return {"pty", "pty:" + link, link};
}

LineCase tcp_case()
{
    const std::string port = std::to_string(free_loopback_port());
    return {"tcp", "tcp-listen:" + port, "tcp:127.0.0.1:" + port};
}

INSTANTIATE_TEST_SUITE_P(Lines, SerialLineBetweenProcessesTest, ::testing::Values(pty_case(), tcp_case()),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
