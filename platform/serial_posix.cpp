/*
 * Opens host serial lines of several kinds and wraps each one in FdLine, a non-blocking SerialLine
 * over one file descriptor. open_host_serial_line picks the opener from the setting's kind.
 * Terminal devices and pseudo-terminals are made raw and are used at once. A listening line holds
 * a loopback socket until accept_peer takes one peer, and a TCP line resolves its host up front,
 * then connects to one address after another through a Connector. Each read and write first
 * advances the accept or connect and drains the byte queue, so bytes written before a peer exists
 * wait, up to SERIAL_SEND_QUEUE_LIMIT of them. serial_line_from_environment reads the
 * HOSPITAL_COMn variables and prints any error.
 */
#include "platform/serial_posix.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Gives the highest table rate that does not exceed the requested baud. The table is in ascending
// order, so the last match wins: 14400 gives B9600, anything above 115200 gives B115200, and
// anything below 300 still gives B300.
speed_t speed_of(uint32_t baud)
{
    struct Rate {
        uint32_t baud;
        speed_t speed;
    };
    static const Rate rates[] = {{300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},
                                 {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400},
                                 {57600, B57600}, {115200, B115200}};
    speed_t best = B300;
    for (const Rate& r : rates)
        if (r.baud <= baud)
            best = r.speed;
    return best;
}

// Sets the terminal raw, ignores the modem control lines and enables the receiver, with one stop
// bit and no parity. VMIN and VTIME of 0 make read return at once with whatever is waiting, or 0.
// If tcgetattr fails, the terminal is left as it was.
void make_raw(int fd)
{
    termios t;
    if (tcgetattr(fd, &t) != 0)
        return;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

// Longest a TCP null-modem line tries to reach its peer.
constexpr uint64_t TCP_CONNECT_LIMIT_MS = 10000;

// The steady clock does not jump when the wall clock is changed, so the connect deadline measured
// with it cannot be cut short or stretched.
uint64_t real_milliseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Where a TCP line connects, address by address, without blocking: until
// the connection is made the line reads nothing and queues what is
// written; when no address answers within the limit the line is gone.
struct Connector {
    std::string name;  // the setting, for the message
    std::string where; // host:port
    // Each entry holds the raw sockaddr bytes copied out of getaddrinfo's list, so they stay valid
    // after freeaddrinfo; next is the index of the entry to try next.
    std::vector<std::vector<uint8_t>> addresses;
    size_t next = 0;
    // A single deadline, in real_milliseconds, that covers all the addresses together rather than
    // each one.
    uint64_t deadline = 0;
};

// A line over one file descriptor; a listening line waits for its peer on
// a second one, a connecting line reaches it through a Connector.
class FdLine : public SerialLine {
public:
    // An fd of -1 means no peer yet, and a listen_fd of -1 means not listening. terminal chooses
    // write over send and allows the baud and modem-bit calls. A non-empty link marks a
    // pseudo-terminal whose symlink is removed when the line is destroyed.
    FdLine(int fd, int listen_fd, bool terminal, std::string link)
        : fd_(fd), listen_fd_(listen_fd), terminal_(terminal), link_(std::move(link))
    {
    }
    ~FdLine() override
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (connecting_fd_ >= 0)
            ::close(connecting_fd_);
        if (listen_fd_ >= 0)
            ::close(listen_fd_);
        if (!link_.empty())
            ::unlink(link_.c_str());
    }

    // The deadline is set before the first attempt. If no address can even start connecting, the
    // line is gone from its construction.
    explicit FdLine(std::unique_ptr<Connector> connector) : FdLine(-1, -1, false, "")
    {
        connector_ = std::move(connector);
        connector_->deadline = real_milliseconds() + TCP_CONNECT_LIMIT_MS;
        try_next_address();
    }

    // Accepting, connecting and flushing come before the read, so a connection made just now sends
    // its queued bytes at once. The result is the count of bytes read, 0 when there is nothing
    // now, or -1 once the line is gone; gone_ is never cleared.
    int read(uint8_t* out, int n) override
    {
        accept_peer();
        connect_peer();
        flush();
        if (fd_ < 0)
            return gone_ ? -1 : 0;
        // All descriptors are opened non-blocking, so this read never waits.
        const ssize_t got = ::read(fd_, out, static_cast<size_t>(n));
        if (got > 0)
            return static_cast<int>(got);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return 0;
        // A pseudo-terminal's own end reads EIO (or hangs up) while no
        // process holds the other one. It stands for a cable: the program
        // at the other end may open it (again) at any time, so the line
        // never goes, and what is written meanwhile waits for that program.
        if (!link_.empty())
            return 0;
        // A raw terminal reads 0 both with nothing waiting and once hung up
        // (a pseudo-terminal whose other end closed); only the latter polls
        // as hung up.
        if (got == 0 && terminal_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLHUP))
                return 0;
        }
        // For a socket, a read of 0 means the peer closed, and any other error also ends the line.
        gone_ = true;
        return -1;
    }

    // Returns how many bytes were taken, sent or queued together, or -1 once gone. A direct send
    // is tried only while the queue is empty, so bytes never overtake queued ones. Example: with
    // 65530 bytes queued, a write of 10 queues 6 and returns 6.
    int write(const uint8_t* data, int n) override
    {
        accept_peer();
        connect_peer();
        if (gone_)
            return -1;
        flush();
        int taken = 0;
        if (queue_.empty() && fd_ >= 0) {
            // A partial send leaves the rest for the queue; -1 (such as EAGAIN) leaves taken at 0,
            // so all n bytes are queued.
            const ssize_t put = send_or_write(data, n);
            if (put > 0)
                taken = static_cast<int>(put);
        }
        while (taken < n && queue_.size() < SERIAL_SEND_QUEUE_LIMIT)
            queue_.push_back(data[taken++]);
        return taken;
    }

    // Only a terminal with an open descriptor takes a rate; sockets and unconnected lines ignore
    // it. Both directions get the same speed.
    void set_baud(uint32_t baud) override
    {
        if (!terminal_ || fd_ < 0)
            return;
        termios t;
        if (tcgetattr(fd_, &t) != 0)
            return;
        cfsetispeed(&t, speed_of(baud));
        cfsetospeed(&t, speed_of(baud));
        tcsetattr(fd_, TCSANOW, &t);
    }
    void set_dtr(bool on) override { set_modem_bit(TIOCM_DTR, on); }
    void set_rts(bool on) override { set_modem_bit(TIOCM_RTS, on); }

    bool is_real() const override { return true; }
    // While connecting, waits up to ms for the pending socket to become writable; with no pending
    // socket, poll on zero descriptors is a plain sleep. Otherwise waits for input on the peer or
    // the listening socket, and with neither it returns at once.
    void wait(uint32_t ms) override
    {
        if (connector_) {
            pollfd p{connecting_fd_, POLLOUT, 0};
            ::poll(&p, p.fd >= 0 ? 1 : 0, static_cast<int>(ms));
            return;
        }
        pollfd p{fd_ >= 0 ? fd_ : listen_fd_, POLLIN, 0};
        if (p.fd < 0)
            return;
        // A pseudo-terminal's own end polls as hung up at once while
        // nobody holds the other end: the wait is a plain sleep then.
        if (::poll(&p, 1, static_cast<int>(ms)) > 0 && !link_.empty() && !(p.revents & POLLIN))
            ::poll(nullptr, 0, static_cast<int>(ms));
    }

private:
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE signal.
    ssize_t send_or_write(const uint8_t* data, int n)
    {
        if (terminal_)
            return ::write(fd_, data, static_cast<size_t>(n));
        return ::send(fd_, data, static_cast<size_t>(n), MSG_NOSIGNAL);
    }
    // The deque's storage is not contiguous, so up to 512 bytes are copied into a buffer first.
    // Only the accepted bytes are erased, and the loop stops at the first send that takes nothing,
    // leaving the rest queued.
    void flush()
    {
        while (!queue_.empty() && fd_ >= 0) {
            uint8_t chunk[512];
            const size_t n = std::min(queue_.size(), sizeof chunk);
            std::copy(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n), chunk);
            const ssize_t put = send_or_write(chunk, static_cast<int>(n));
            if (put <= 0)
                return;
            queue_.erase(queue_.begin(), queue_.begin() + put);
        }
    }
    // Runs only while there is no peer and the socket is listening. It takes one peer, then closes
    // the listening socket so that no second connection is accepted. TCP_NODELAY makes small
    // writes go out at once.
    void accept_peer()
    {
        if (fd_ >= 0 || listen_fd_ < 0)
            return;
        const int peer = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0)
            return;
        const int one = 1;
        setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        fd_ = peer;
        ::close(listen_fd_);
        listen_fd_ = -1;
    }
    // Starts a connection to the next address; with none left, or past the
    // limit, the line is gone and says so once.
    void try_next_address()
    {
        // Each attempt uses up one address. A connect that returns 0 or EINPROGRESS is only
        // recorded as pending, and connect_peer confirms it later. If every address is used up or
        // the deadline has passed, the reason given is strerror of the current errno, or "no
        // answer" when errno is 0.
        Connector& c = *connector_;
        while (c.next < c.addresses.size() && real_milliseconds() < c.deadline) {
            const std::vector<uint8_t>& a = c.addresses[c.next++];
            const auto* address = reinterpret_cast<const sockaddr*>(a.data());
            const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                continue;
            if (::connect(fd, address, static_cast<socklen_t>(a.size())) == 0 || errno == EINPROGRESS) {
                connecting_fd_ = fd;
                return;
            }
            ::close(fd);
        }
        give_up(errno ? std::strerror(errno) : "no answer");
    }
    // connector_ is reset here, so connect_peer returns early from then on and the message prints
    // once. gone_ makes every later read and write return -1.
    void give_up(const std::string& why)
    {
        std::fprintf(stderr, "%s: cannot connect to %s: %s\n", connector_->name.c_str(), connector_->where.c_str(),
                     why.c_str());
        if (connecting_fd_ >= 0)
            ::close(connecting_fd_);
        connecting_fd_ = -1;
        connector_.reset();
        gone_ = true;
    }
    // The poll has a zero timeout: readiness means the connect has finished, either way, and
    // SO_ERROR tells which. On failure, errno is set to that error so that a give_up inside
    // try_next_address reports it. The deadline is checked only while the connect is still
    // pending.
    void connect_peer()
    {
        if (!connector_)
            return;
        pollfd p{connecting_fd_, POLLOUT, 0};
        if (::poll(&p, 1, 0) > 0) {
            int err = 0;
            socklen_t len = sizeof err;
            getsockopt(connecting_fd_, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err == 0) {
                const int one = 1;
                setsockopt(connecting_fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                fd_ = connecting_fd_;
                connecting_fd_ = -1;
                connector_.reset();
                return;
            }
            ::close(connecting_fd_);
            connecting_fd_ = -1;
            errno = err;
            try_next_address();
        } else if (real_milliseconds() >= connector_->deadline) {
            give_up("timed out");
        }
    }
    // TIOCMBIS sets and TIOCMBIC clears the named modem line. Sockets and unopened lines ignore
    // the call.
    void set_modem_bit(int bit, bool on)
    {
        if (terminal_ && fd_ >= 0)
            ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
    }

    int fd_;
    int listen_fd_;
    bool terminal_;
    std::string link_; // removed at close
    // Once set, it is never cleared; read and write return -1 from then on.
    bool gone_ = false;
    // Bytes taken by write but not yet sent, at most SERIAL_SEND_QUEUE_LIMIT.
    std::deque<uint8_t> queue_;
    std::unique_ptr<Connector> connector_;
    // The socket whose connect is pending, or -1.
    int connecting_fd_ = -1;
};

// Reads errno when it is called, so it must come before any call that could change errno, such as
// close.
std::string failure(const std::string& name, const std::string& what)
{
    return name + ": " + what + ": " + std::strerror(errno);
}

// O_NOCTTY keeps the device from becoming the program's controlling terminal. A path that opens
// but is not a terminal is refused.
std::unique_ptr<SerialLine> open_device(const std::string& name, const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = failure(name, "cannot open " + path);
        return nullptr;
    }
    if (!isatty(fd)) {
        ::close(fd);
        error = name + ": " + path + " is not a terminal device";
        return nullptr;
    }
    make_raw(fd);
    return std::make_unique<FdLine>(fd, -1, true, "");
}

// Opens the pseudo-terminal's own end and symlinks its other end's name at link, so another
// program can open that path. An existing file at link makes symlink fail and the open fail.
std::unique_ptr<SerialLine> open_pty(const std::string& name, const std::string& link, std::string& error)
{
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
        error = failure(name, "cannot make a pseudo-terminal");
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    char other[128];
    if (ptsname_r(fd, other, sizeof other) != 0 || ::symlink(other, link.c_str()) != 0) {
        error = failure(name, "cannot link the pseudo-terminal at " + link);
        ::close(fd);
        return nullptr;
    }
    make_raw(fd);
    return std::make_unique<FdLine>(fd, -1, true, link);
}

// The name lookup happens here and can block; the connect does not. AF_UNSPEC brings both IPv4 and
// IPv6 addresses, which are tried in the order getaddrinfo returns them.
std::unique_ptr<SerialLine> open_tcp(const std::string& name, const SerialSetting& s, std::string& error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(s.port);
    if (getaddrinfo(s.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        error = name + ": cannot find host " + s.host;
        return nullptr;
    }
    // The line opens at once and connects while the program runs on.
    auto connector = std::make_unique<Connector>();
    connector->name = name;
    connector->where = s.host + ":" + port;
    for (addrinfo* a = found; a; a = a->ai_next) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(a->ai_addr);
        connector->addresses.emplace_back(bytes, bytes + a->ai_addrlen);
    }
    freeaddrinfo(found);
    return std::make_unique<FdLine>(std::move(connector));
}

// terminal is false, so the accepted peer is written with send.
std::unique_ptr<SerialLine> open_tcp_listen(const std::string& name, uint16_t port, std::string& error)
{
    const int fd = listen_on_loopback(name, port, error);
    return fd < 0 ? nullptr : std::make_unique<FdLine>(-1, fd, false, "");
}

} // namespace

int listen_on_loopback(const std::string& name, uint16_t port, std::string& error)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0) {
        error = failure(name, "cannot listen on port " + std::to_string(port));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Each kind has its own opener; a value outside the enum gives null without setting error.
std::unique_ptr<SerialLine> open_host_serial_line(const std::string& name, const SerialSetting& setting,
                                                  std::string& error)
{
    switch (setting.kind) {
    case SerialSettingKind::device:
        return open_device(name, setting.path, error);
    case SerialSettingKind::pty:
        return open_pty(name, setting.path, error);
    case SerialSettingKind::tcp:
        return open_tcp(name, setting, error);
    case SerialSettingKind::tcp_listen:
        return open_tcp_listen(name, setting.port, error);
    case SerialSettingKind::modem:
        return open_modem_line(name, setting.port, error);
    }
    return nullptr;
}

// com_index counts from 0, so index 0 reads HOSPITAL_COM1. An unset variable gives null without
// printing anything. A parse failure or an open failure both print error once here.
std::unique_ptr<SerialLine> serial_line_from_environment(int com_index, std::string& error)
{
    const std::string name = "HOSPITAL_COM" + std::to_string(com_index + 1);
    const char* value = std::getenv(name.c_str());
    if (!value)
        return nullptr;
    SerialSetting setting;
    std::unique_ptr<SerialLine> line;
    if (parse_serial_setting(name, value, setting, error))
        line = open_host_serial_line(name, setting, error);
    if (!line)
        std::fprintf(stderr, "%s\n", error.c_str());
    return line;
}

} // namespace platform
