// The emulated modem: a serial line whose far end is a Hayes-style modem
// that places and takes calls over TCP. In command mode it echoes, answers
// in words or short numeric codes, and takes the common Hayes commands
// (those without a counterpart here are accepted without effect); in data
// mode the bytes go to the peer, and "+++" between guard times of one
// second returns to command mode.
//
// A call is a TCP connection between two emulated modems. The called modem
// takes the connection at once and rings (RING every few seconds); it
// answers on ATA or, with S0 set, after that many rings, by sending the
// caller one ANSWER byte, and both then say CONNECT. A modem that is in a
// call or ringing already sends a third caller one BUSY byte and hangs up.
// The caller says CONNECT only on the answer, BUSY on the busy byte or a
// refused connection, and NO CARRIER when the far end hangs up or has not
// answered within the dial limit.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/serial_posix.h"

namespace platform {

namespace {

constexpr uint64_t GUARD_MS = 1000;
constexpr uint64_t DIAL_LIMIT_MS = 30000; // no answer: NO CARRIER
constexpr uint64_t RING_INTERVAL_MS = 6000;
// What the called modem tells the caller before any data.
constexpr uint8_t ANSWER_SIGNAL = 'A';
constexpr uint8_t BUSY_SIGNAL = 'B';
constexpr size_t COMMAND_LIMIT = 256;
constexpr size_t QUEUE_LIMIT = SERIAL_SEND_QUEUE_LIMIT;

enum class Result { ok, connect, ring, no_carrier, error, no_dial_tone, busy };

struct ResultText {
    const char* word;
    const char* code;
};

constexpr ResultText RESULT_TEXTS[] = {{"OK", "0"},          {"CONNECT 9600", "12"}, {"RING", "2"},
                                       {"NO CARRIER", "3"},  {"ERROR", "4"},         {"NO DIALTONE", "6"},
                                       {"BUSY", "7"}};

enum class Mode { command, dialling, data };

class ModemLine : public SerialLine {
public:
    ModemLine(int listen_fd, std::vector<PhoneBookEntry> book) : listen_fd_(listen_fd), book_(std::move(book))
    {
        reset_settings();
    }
    ~ModemLine() override
    {
        drop_peer();
        drop_incoming();
        ::close(listen_fd_);
    }

    int read(uint8_t* out, int n) override
    {
        service();
        int got = 0;
        while (got < n && !to_game_.empty()) {
            out[got++] = to_game_.front();
            to_game_.pop_front();
        }
        return got;
    }

    int write(const uint8_t* data, int n) override
    {
        service();
        int taken = 0;
        for (; taken < n; ++taken) {
            if (mode_ == Mode::data) {
                if (to_peer_.size() >= QUEUE_LIMIT)
                    break;
                watch_escape(data[taken]);
                to_peer_.push_back(data[taken]);
            } else if (mode_ == Mode::command) {
                if (to_game_.size() >= QUEUE_LIMIT)
                    break;
                command_byte(data[taken]);
            }
            // While dialling, bytes from the game are passed over.
        }
        flush_peer();
        return taken;
    }

    void set_baud(uint32_t) override {}
    void set_dtr(bool on) override
    {
        // Lowering DTR hangs up.
        if (dtr_ && !on && (mode_ != Mode::command || peer_fd_ >= 0)) {
            drop_peer();
            mode_ = Mode::command;
            say(Result::no_carrier);
        }
        if (!on)
            drop_incoming();
        dtr_ = on;
    }
    void set_rts(bool) override {}
    bool is_real() const override { return true; }
    void wait(uint32_t ms) override
    {
        pollfd p[3] = {{listen_fd_, POLLIN, 0},
                       {incoming_fd_, POLLIN, 0},
                       {peer_fd_, static_cast<short>(mode_ == Mode::dialling && !reached_ ? POLLOUT : POLLIN), 0}};
        // A ringing call rings again after its interval: wait no longer.
        const int longest =
            incoming_fd_ >= 0 ? static_cast<int>(std::min<uint64_t>(ms, RING_INTERVAL_MS)) : static_cast<int>(ms);
        ::poll(p, 3, longest);
    }

private:
    // Real time, not the program's clock: reading that runs the pumps,
    // which would come back into this line.
    static uint64_t now()
    {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }

    void say(Result r)
    {
        if (quiet_)
            return;
        const ResultText& t = RESULT_TEXTS[static_cast<int>(r)];
        const std::string text = verbose_ ? std::string("\r\n") + t.word + "\r\n" : std::string(t.code) + "\r";
        to_game_.insert(to_game_.end(), text.begin(), text.end());
    }

    void drop_peer()
    {
        if (peer_fd_ >= 0)
            ::close(peer_fd_);
        peer_fd_ = -1;
        reached_ = false;
        to_peer_.clear();
        pluses_ = 0;
    }

    void drop_incoming()
    {
        if (incoming_fd_ >= 0)
            ::close(incoming_fd_);
        incoming_fd_ = -1;
        registers_[1] = 0;
    }

    static void signal(int fd, uint8_t byte) { (void)::send(fd, &byte, 1, MSG_NOSIGNAL); }

    void enter_data()
    {
        const int one = 1;
        setsockopt(peer_fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        mode_ = Mode::data;
        last_data_ms_ = now();
        pluses_ = 0;
        say(Result::connect);
    }

    // New callers: the first while the line is free rings; any other is
    // told the line is busy.
    void take_calls()
    {
        for (;;) {
            const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            if (peer_fd_ >= 0 || incoming_fd_ >= 0 || mode_ != Mode::command || !dtr_) {
                signal(fd, BUSY_SIGNAL);
                ::close(fd);
                continue;
            }
            incoming_fd_ = fd;
            registers_[1] = 0;
            next_ring_ms_ = now();
        }
    }

    // A ringing call rings on until it is answered, or the caller gives up.
    void ring()
    {
        if (incoming_fd_ < 0)
            return;
        uint8_t byte;
        const ssize_t got = ::recv(incoming_fd_, &byte, 1, MSG_PEEK);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            drop_incoming();
            return;
        }
        if (now() < next_ring_ms_)
            return;
        next_ring_ms_ += RING_INTERVAL_MS;
        say(Result::ring);
        if (registers_[1] < 255)
            ++registers_[1];
        if (registers_[0] > 0 && registers_[1] >= registers_[0])
            answer();
    }

    void answer()
    {
        signal(incoming_fd_, ANSWER_SIGNAL);
        peer_fd_ = incoming_fd_;
        incoming_fd_ = -1;
        registers_[1] = 0;
        reached_ = true;
        enter_data();
    }

    void service()
    {
        take_calls();
        if (mode_ == Mode::command)
            ring();
        if (mode_ == Mode::dialling)
            service_dial();
        if (mode_ == Mode::data) {
            flush_peer();
            receive_peer();
            if (mode_ == Mode::data && pluses_ == 3 && now() - plus_ms_ >= GUARD_MS) {
                mode_ = Mode::command;
                pluses_ = 0;
                say(Result::ok);
            }
        }
    }

    // The connection first, then the called modem's word: its answer, or
    // that it is busy.
    void service_dial()
    {
        if (!reached_) {
            pollfd p{peer_fd_, POLLOUT, 0};
            if (::poll(&p, 1, 0) > 0) {
                int err = 0;
                socklen_t len = sizeof err;
                getsockopt(peer_fd_, SOL_SOCKET, SO_ERROR, &err, &len);
                if (err != 0) {
                    end_dial(err == ECONNREFUSED ? Result::busy : Result::no_carrier);
                    return;
                }
                reached_ = true;
            }
        }
        if (reached_) {
            uint8_t byte = 0;
            const ssize_t got = ::recv(peer_fd_, &byte, 1, 0);
            if (got == 1 && byte == ANSWER_SIGNAL) {
                enter_data();
                return;
            }
            if (got == 1 || got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                end_dial(got == 1 && byte == BUSY_SIGNAL ? Result::busy : Result::no_carrier);
                return;
            }
        }
        if (now() - dial_start_ms_ >= DIAL_LIMIT_MS)
            end_dial(Result::no_carrier);
    }

    void end_dial(Result r)
    {
        drop_peer();
        mode_ = Mode::command;
        say(r);
    }

    void receive_peer()
    {
        uint8_t buf[512];
        while (to_game_.size() < QUEUE_LIMIT) {
            const size_t room = std::min(sizeof buf, QUEUE_LIMIT - to_game_.size());
            const ssize_t got = ::recv(peer_fd_, buf, room, 0);
            if (got > 0) {
                to_game_.insert(to_game_.end(), buf, buf + got);
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            drop_peer();
            mode_ = Mode::command;
            say(Result::no_carrier);
            return;
        }
    }

    void flush_peer()
    {
        while (!to_peer_.empty() && peer_fd_ >= 0 && mode_ == Mode::data) {
            uint8_t chunk[512];
            const size_t n = std::min(to_peer_.size(), sizeof chunk);
            std::copy(to_peer_.begin(), to_peer_.begin() + static_cast<std::ptrdiff_t>(n), chunk);
            const ssize_t put = ::send(peer_fd_, chunk, n, MSG_NOSIGNAL);
            if (put <= 0)
                return;
            to_peer_.erase(to_peer_.begin(), to_peer_.begin() + put);
        }
    }

    // "+++" counts only after a second of silence, and only when a second
    // of silence follows it (checked in service).
    void watch_escape(uint8_t byte)
    {
        const uint64_t t = now();
        if (byte == '+' && pluses_ < 3 && (pluses_ > 0 || t - last_data_ms_ >= GUARD_MS)) {
            ++pluses_;
            plus_ms_ = t;
            return;
        }
        pluses_ = 0;
        last_data_ms_ = t;
    }

    void command_byte(uint8_t byte)
    {
        if (echo_)
            to_game_.push_back(byte);
        if (byte == '\n')
            return;
        if (byte != '\r') {
            if (command_.size() < COMMAND_LIMIT)
                command_.push_back(static_cast<char>(byte));
            else
                overflow_ = true;
            return;
        }
        std::string line;
        line.swap(command_);
        const bool overflow = overflow_;
        overflow_ = false;
        // The command line is what follows "AT"; a line without one is
        // passed over.
        size_t at = std::string::npos;
        for (size_t i = 0; i + 1 < line.size() && at == std::string::npos; ++i)
            if (std::toupper(static_cast<unsigned char>(line[i])) == 'A' &&
                std::toupper(static_cast<unsigned char>(line[i + 1])) == 'T')
                at = i;
        if (at == std::string::npos)
            return;
        if (overflow) {
            say(Result::error);
            return;
        }
        execute(line.substr(at + 2));
    }

    // A number after a command letter: the digits, none giving `none`.
    static int number_at(const std::string& s, size_t& i, int none)
    {
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
            return none;
        int v = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 1000)
            v = v * 10 + (s[i++] - '0');
        return v;
    }

    // The modem's settings as ATZ and AT&F leave them.
    void reset_settings()
    {
        drop_peer();
        echo_ = verbose_ = true;
        quiet_ = false;
        registers_.fill(0);
        registers_[2] = 43;  // escape character
        registers_[3] = 13;  // carriage return
        registers_[4] = 10;  // line feed
        registers_[5] = 8;   // backspace
        registers_[6] = 2;   // wait for dial tone
        registers_[7] = 50;  // wait for carrier
        registers_[8] = 2;   // comma pause
        registers_[10] = 14; // carrier loss
        registers_[12] = 50; // guard time
    }

    // Command letters and the highest value each takes (a missing value is
    // 0). Those without a counterpart in this modem are taken and do
    // nothing: B (protocol), C (carrier), L (speaker volume), M (speaker),
    // N (speed negotiation), P and T (pulse or tone dialling), W (connect
    // message), X (result-code set), Y (long-space disconnect).
    struct Letter {
        char letter;
        int highest;
    };
    static constexpr Letter BASIC[] = {{'B', 1}, {'C', 1}, {'E', 1}, {'H', 1}, {'I', 9}, {'L', 3}, {'M', 3}, {'N', 1},
                                       {'P', 0}, {'Q', 1}, {'T', 0}, {'V', 1}, {'W', 2}, {'X', 4}, {'Y', 1}, {'Z', 1}};
    // &-commands, all without effect here but &F: &C (carrier detect),
    // &D (DTR; lowering DTR always hangs up), &F (factory settings),
    // &K (flow control), &Q (line mode), &S (DSR), &V (show the profile),
    // &W (store the profile), &Y (profile at reset).
    static constexpr Letter AMPERSAND[] = {{'C', 1}, {'D', 3}, {'F', 0}, {'K', 6}, {'Q', 6},
                                           {'S', 1}, {'V', 0}, {'W', 1}, {'Y', 1}};

    static const Letter* find(const Letter* table, size_t count, char c)
    {
        for (size_t k = 0; k < count; ++k)
            if (table[k].letter == c)
                return &table[k];
        return nullptr;
    }

    void execute(const std::string& s)
    {
        size_t i = 0;
        std::string shown; // what I and S? print before the result
        while (i < s.size()) {
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
            if (c == ' ')
                continue;
            const bool ampersand = c == '&';
            if (ampersand) {
                if (i >= s.size()) {
                    say(Result::error);
                    return;
                }
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
            }
            if (!ampersand && c == 'S') {
                const int reg = number_at(s, i, -1);
                if (reg < 0 || reg >= static_cast<int>(registers_.size()) || i >= s.size()) {
                    say(Result::error);
                    return;
                }
                if (s[i] == '?') {
                    ++i;
                    char text[8];
                    std::snprintf(text, sizeof text, "%03d", registers_[static_cast<size_t>(reg)]);
                    shown += std::string("\r\n") + text + "\r\n";
                    continue;
                }
                if (s[i] != '=') {
                    say(Result::error);
                    return;
                }
                ++i;
                const int v = number_at(s, i, -1);
                if (v < 0 || v > 255) {
                    say(Result::error);
                    return;
                }
                registers_[static_cast<size_t>(reg)] = static_cast<uint8_t>(v);
                continue;
            }
            if (!ampersand && c == 'A') {
                if (incoming_fd_ < 0)
                    take_calls();
                if (incoming_fd_ >= 0)
                    answer();
                else
                    say(Result::no_carrier);
                return;
            }
            if (!ampersand && c == 'O') {
                if (peer_fd_ >= 0)
                    enter_data();
                else
                    say(Result::no_carrier);
                return;
            }
            if (!ampersand && c == 'D') {
                dial(s.substr(i));
                return;
            }
            const Letter* letter =
                ampersand ? find(AMPERSAND, std::size(AMPERSAND), c) : find(BASIC, std::size(BASIC), c);
            const int v = number_at(s, i, 0);
            if (!letter || v > letter->highest) {
                say(Result::error);
                return;
            }
            if (ampersand) {
                if (c == 'F')
                    reset_settings();
                continue;
            }
            switch (c) {
            case 'E':
                echo_ = v == 1;
                break;
            case 'V':
                verbose_ = v == 1;
                break;
            case 'Q':
                quiet_ = v == 1;
                break;
            case 'H':
                // On hook hangs up; off hook takes no call either.
                drop_peer();
                drop_incoming();
                break;
            case 'Z':
                reset_settings();
                break;
            case 'I':
                if (v == 0)
                    shown += "\r\n9600\r\n";
                break;
            default:
                break; // nothing here corresponds
            }
        }
        if (!quiet_)
            to_game_.insert(to_game_.end(), shown.begin(), shown.end());
        say(Result::ok);
    }

    void dial(const std::string& rest)
    {
        std::string number;
        for (char ch : rest)
            if (std::isdigit(static_cast<unsigned char>(ch)))
                number.push_back(ch);
        const auto entry = std::find_if(book_.begin(), book_.end(), [&](const PhoneBookEntry& e) { return e.number == number; });
        if (entry == book_.end()) {
            say(Result::no_carrier);
            return;
        }
        if (entry->no_dial_tone) {
            say(Result::no_dial_tone);
            return;
        }
        drop_peer();
        drop_incoming(); // off hook: a call that rang is lost
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(entry->port);
        if (getaddrinfo(entry->host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
            say(Result::no_carrier);
            return;
        }
        const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int rc = fd < 0 ? -1 : ::connect(fd, found->ai_addr, found->ai_addrlen);
        const int err = errno;
        freeaddrinfo(found);
        if (fd >= 0 && (rc == 0 || err == EINPROGRESS)) {
            peer_fd_ = fd;
            mode_ = Mode::dialling;
            dial_start_ms_ = now();
            service_dial();
            return;
        }
        if (fd >= 0)
            ::close(fd);
        say(err == ECONNREFUSED ? Result::busy : Result::no_carrier);
    }

    int listen_fd_;
    int peer_fd_ = -1;
    std::vector<PhoneBookEntry> book_;
    std::deque<uint8_t> to_game_;
    std::deque<uint8_t> to_peer_;
    std::string command_;
    bool overflow_ = false;
    bool echo_ = true;
    bool verbose_ = true;
    bool quiet_ = false;
    std::array<uint8_t, 38> registers_{}; // S0 rings to answer on (0 never), S1 rings so far
    int incoming_fd_ = -1;                // a call that rings, not answered yet
    uint64_t next_ring_ms_ = 0;
    bool reached_ = false; // the dialled modem took the connection
    bool dtr_ = true;
    Mode mode_ = Mode::command;
    uint64_t dial_start_ms_ = 0;
    uint64_t last_data_ms_ = 0;
    uint64_t plus_ms_ = 0;
    int pluses_ = 0;
};

} // namespace

std::unique_ptr<SerialLine> open_modem_line(const std::string& name, uint16_t port, std::string& error)
{
    std::vector<PhoneBookEntry> book;
    const char* value = std::getenv("HOSPITAL_MODEM_BOOK");
    if (value && !parse_phone_book(value, book, error))
        return nullptr;
    const int fd = listen_on_loopback(name, port, error);
    if (fd < 0)
        return nullptr;
    return std::make_unique<ModemLine>(fd, std::move(book));
}

} // namespace platform
