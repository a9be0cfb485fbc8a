// Driver processes for the network tests: netpeer (tests/net/netpeer/)
// started with its own IPX node on a free loopback port, its output read as
// it comes, its standard input written to, signals sent, and every process
// killed when the test ends. A small UDP relay can stand between the
// processes and drop the datagrams its seed picks; a test's own UDP socket
// can speak to them. Processes on COM lines take their line settings from
// the test.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/byte_order.h"

namespace harness {

// Loopback ports (UDP, or TCP for SOCK_STREAM) nobody holds now: each is
// bound once to find it.
inline std::vector<uint16_t> free_ports(size_t n, int type = SOCK_DGRAM)
{
    std::vector<int> held;
    std::vector<uint16_t> ports;
    for (size_t i = 0; i < n; ++i) {
        const int fd = ::socket(AF_INET, type, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return {};
        held.push_back(fd);
        ports.push_back(ntohs(a.sin_port));
    }
    for (int fd : held)
        ::close(fd);
    return ports;
}

inline std::string endpoint(uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

inline uint64_t now_ms()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// One netpeer process.
class Process {
public:
    // `dir`, when given, is the process's working folder.
    Process(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& dir = "")
    {
        // Everything the child needs is made before the fork: a relay's
        // thread may hold the allocator's lock at that moment.
        std::vector<std::string> a = args;
        std::vector<char*> argv;
        for (std::string& s : a)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<std::string> e = env;
        for (char** p = environ; *p; ++p) {
            // The lines a test names are the only ones a process has.
            const std::string v = *p;
            if (v.rfind("HOSPITAL_IPX_", 0) != 0 && v.rfind("HOSPITAL_COM", 0) != 0 &&
                v.rfind("HOSPITAL_MODEM_", 0) != 0)
                e.push_back(v);
        }
        std::vector<char*> envp;
        for (std::string& s : e)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        int out[2];
        int in[2];
        if (::pipe(out) != 0 || ::pipe(in) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            if (!dir.empty() && ::chdir(dir.c_str()) != 0)
                _exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        out_ = out[0];
        in_ = in[1];
        ::fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Process()
    {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
        if (in_ >= 0)
            ::close(in_);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Reads what has come; true when the output holds `text`, waiting at
    // most `ms` for it.
    bool wait_for(const std::string& text, uint32_t ms)
    {
        const uint64_t until = now_ms() + ms;
        for (;;) {
            read_some(10);
            if (output_.find(text) != std::string::npos)
                return true;
            if (now_ms() >= until || (eof_ && !alive()))
                return output_.find(text) != std::string::npos;
        }
    }
    // Waits for the process to end (killing it after `ms`); its exit code,
    // or -signal.
    int finish(uint32_t ms)
    {
        const uint64_t until = now_ms() + ms;
        while (!exited_ && now_ms() < until) {
            read_some(10);
            alive();
        }
        if (!exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            exited_ = true;
            killed_ = true;
        }
        while (read_some(0)) {
        }
        if (WIFEXITED(status_))
            return WEXITSTATUS(status_);
        return -WTERMSIG(status_);
    }
    bool killed() const { return killed_; }
    void signal(int s) { ::kill(pid_, s); }
    pid_t pid() const { return pid_; }
    void say(const std::string& line)
    {
        const std::string l = line + "\n";
        (void)!::write(in_, l.data(), l.size());
    }
    const std::string& output()
    {
        read_some(0);
        return output_;
    }
    // The output's whole lines that begin with `prefix` (a line still being
    // written is not one yet).
    std::vector<std::string> lines(const std::string& prefix)
    {
        const std::string& all = output();
        std::istringstream in(all.substr(0, all.rfind('\n') + 1));
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }
    // Waits for a whole line that begins with `prefix`.
    bool wait_for_line(const std::string& prefix, uint32_t ms)
    {
        const uint64_t until = now_ms() + ms;
        while (lines(prefix).empty()) {
            if (now_ms() >= until || (eof_ && !alive()))
                return false;
            read_some(10);
        }
        return true;
    }

private:
    bool read_some(int wait_ms)
    {
        pollfd p{out_, POLLIN, 0};
        if (eof_ || ::poll(&p, 1, wait_ms) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got == 0)
            eof_ = true;
        if (got <= 0)
            return false;
        output_.append(buffer, static_cast<size_t>(got));
        return true;
    }
    bool alive()
    {
        if (exited_)
            return false;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_)
            exited_ = true;
        return !exited_;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    int status_ = 0;
    bool exited_ = false;
    bool killed_ = false;
    bool eof_ = false;
    std::string output_;
};

// A relay between processes 0..n-1: process i sends to the relay's port
// R(j) to reach process j, and hears the others from their relay ports.
// Each process names itself inside its packets with its own node; the
// relay writes R(i) for P(i) in every datagram it forwards, and P(j) for
// R(j) in those it gives to j, so that each process sees the others at the
// relay (a node is a 6-byte IPv4 address and port). It drops the datagrams
// that its seed picks.
class Relay {
public:
    Relay(const std::vector<uint16_t>& process_ports, const std::vector<uint16_t>& relay_ports, uint32_t seed,
          uint32_t loss_per_mille)
        : processes_(process_ports), relays_(relay_ports), random_(seed), loss_(loss_per_mille)
    {
        for (uint16_t port : relays_) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(port);
            ok_ = ok_ && fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            fds_.push_back(fd);
        }
        thread_ = std::thread([this] { run(); });
    }
    ~Relay()
    {
        stop_ = true;
        thread_.join();
        for (int fd : fds_)
            ::close(fd);
    }
    bool ok() const { return ok_; }
    uint32_t forwarded() const { return forwarded_; }
    uint32_t dropped() const { return dropped_; }
    // Sends IPX data to process `to`, socket `to_socket`, from process
    // `from`'s relay port: the receiver takes it for one of `from`'s own,
    // from its socket `from_socket`.
    void inject(size_t from, size_t to, uint16_t to_socket, uint16_t from_socket, const std::vector<uint8_t>& data)
    {
        std::vector<uint8_t> d(30 + data.size(), 0);
        write_be16(&d[2], static_cast<uint16_t>(d.size()));
        node_of(processes_[to], &d[10]);
        write_be16(&d[16], to_socket);
        node_of(relays_[from], &d[22]);
        write_be16(&d[28], from_socket);
        std::memcpy(&d[30], data.data(), data.size());
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(processes_[to]);
        (void)::sendto(fds_[from], d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // Datagrams whose IPX data began with `tag` and came again with the
    // same counter and sender: resends.
    uint32_t repeats(const char* tag)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return repeats_[tag];
    }

private:
    static void node_of(uint16_t port, uint8_t out[6])
    {
        write_be32(out, INADDR_LOOPBACK);
        write_be16(out + 4, port);
    }
    static void replace(std::vector<uint8_t>& d, const uint8_t from[6], const uint8_t to[6])
    {
        for (size_t i = 0; i + 6 <= d.size(); ++i)
            if (std::memcmp(&d[i], from, 6) == 0)
                std::memcpy(&d[i], to, 6);
    }
    void run()
    {
        std::vector<pollfd> polls;
        for (int fd : fds_)
            polls.push_back(pollfd{fd, POLLIN, 0});
        while (!stop_) {
            if (::poll(polls.data(), polls.size(), 20) <= 0)
                continue;
            for (size_t to = 0; to < fds_.size(); ++to) {
                if (!(polls[to].revents & POLLIN))
                    continue;
                for (;;) {
                    std::vector<uint8_t> d(2048);
                    sockaddr_in from{};
                    socklen_t length = sizeof from;
                    const ssize_t got =
                        ::recvfrom(fds_[to], d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
                    if (got < 0)
                        break;
                    d.resize(static_cast<size_t>(got));
                    carry(d, ntohs(from.sin_port), to);
                }
            }
        }
    }
    void carry(std::vector<uint8_t>& d, uint16_t from_port, size_t to)
    {
        size_t sender = processes_.size();
        for (size_t i = 0; i < processes_.size(); ++i)
            if (processes_[i] == from_port)
                sender = i;
        if (sender == processes_.size() || sender == to)
            return;
        note(d);
        if (random_() % 1000 < loss_) {
            ++dropped_;
            return;
        }
        uint8_t p[6], r[6];
        node_of(processes_[sender], p);
        node_of(relays_[sender], r);
        replace(d, p, r);
        node_of(relays_[to], r);
        node_of(processes_[to], p);
        replace(d, r, p);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(processes_[to]);
        // Sent from the sender's relay port: that is where the receiver
        // sees the sender.
        (void)::sendto(fds_[sender], d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ++forwarded_;
    }
    void note(const std::vector<uint8_t>& d)
    {
        constexpr size_t data = 30;
        if (d.size() < data + 12)
            return;
        const std::string tag(reinterpret_cast<const char*>(&d[data]), 4);
        const uint64_t key = uint64_t{read_le32(&d[data + 4])} << 8 | d[data + 10];
        std::lock_guard<std::mutex> lock(mutex_);
        // A counter seen again soon is a resend; one seen long ago has wrapped.
        const uint32_t n = ++count_[tag];
        std::map<uint64_t, uint32_t>& seen = seen_[tag];
        const auto it = seen.find(key);
        if (it != seen.end() && n - it->second < 64)
            ++repeats_[tag];
        seen[key] = n;
    }

    std::vector<uint16_t> processes_;
    std::vector<uint16_t> relays_;
    std::vector<int> fds_;
    std::mt19937 random_;
    uint32_t loss_;
    bool ok_ = true;
    std::atomic<bool> stop_{false};
    std::atomic<uint32_t> forwarded_{0};
    std::atomic<uint32_t> dropped_{0};
    std::mutex mutex_;
    std::map<std::string, std::map<uint64_t, uint32_t>> seen_;
    std::map<std::string, uint32_t> repeats_;
    std::map<std::string, uint32_t> count_;
    std::thread thread_;
};

// A set of processes: each has its own node, and hears the others either
// directly or through the relay (one with loss, or asked for).
struct Net {
    std::vector<uint16_t> nodes;
    std::vector<uint16_t> relay_ports;
    std::unique_ptr<harness::Relay> relay;
    std::vector<std::unique_ptr<Process>> processes;
    std::vector<uint16_t> extra_peers; // the test's own sockets, heard by every process
    uint32_t limit_ms = 30000;         // each process's time limit

    explicit Net(size_t n, uint32_t loss_per_mille = 0, uint32_t seed = 1, bool relayed = false)
    {
        relayed = relayed || loss_per_mille;
        nodes = harness::free_ports(relayed ? 2 * n : n);
        if (relayed) {
            relay_ports.assign(nodes.begin() + static_cast<long>(n), nodes.end());
            nodes.resize(n);
            relay = std::make_unique<harness::Relay>(nodes, relay_ports, seed, loss_per_mille);
        }
    }
    std::string peers() const
    {
        std::string list;
        for (uint16_t p : relay ? relay_ports : nodes)
            list += (list.empty() ? "" : ",") + endpoint(p);
        for (uint16_t p : extra_peers)
            list += "," + endpoint(p);
        return list;
    }
    Process& start(size_t i, std::vector<std::string> args)
    {
        args.insert(args.begin(), {NETPEER, "--limit", std::to_string(limit_ms)});
        processes.push_back(
            std::make_unique<Process>(args, std::vector<std::string>{"HOSPITAL_IPX_NODE=" + endpoint(nodes[i]),
                                                                     "HOSPITAL_IPX_PEERS=" + peers()}));
        return *processes.back();
    }
};

// What a driver's lockstep printed at its end.
struct LockstepSummary {
    uint32_t frames = 0, failed = 0, refused = 0, sequence = 0, fps = 0;
    std::string digest;
};

inline LockstepSummary lockstep_summary(Process& p)
{
    LockstepSummary s;
    const std::vector<std::string> l = p.lines("lockstep frames");
    if (l.empty())
        return s;
    std::istringstream in(l.back());
    std::string w;
    in >> w >> w >> s.frames >> w >> s.failed >> w >> s.refused >> w >> s.digest >> w >> s.sequence >> w >> s.fps;
    return s;
}

// Processes on COM lines (pseudo-terminals, TCP null-modems, emulated
// modems): each gets its own settings.
struct Lines {
    std::vector<std::unique_ptr<Process>> processes;
    uint32_t limit_ms = 30000; // each process's time limit

    Process& start(std::vector<std::string> args, const std::vector<std::string>& settings)
    {
        args.insert(args.begin(), {NETPEER, "--limit", std::to_string(limit_ms)});
        processes.push_back(std::make_unique<Process>(args, settings));
        return *processes.back();
    }
};

// A UDP socket of the test's own on loopback.
struct TestSocket {
    int fd = -1;
    uint16_t port = 0;
    TestSocket()
    {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
    }
    ~TestSocket() { ::close(fd); }
    void node(uint8_t out[6]) const
    {
        write_be32(out, INADDR_LOOPBACK);
        write_be16(out + 4, port);
    }
    // Sends IPX data from `from_socket` to the node at `to_port`, socket `to_socket`.
    void send(uint16_t to_port, uint16_t to_socket, uint16_t from_socket, const std::vector<uint8_t>& data) const
    {
        std::vector<uint8_t> d(30 + data.size(), 0);
        write_be16(&d[2], static_cast<uint16_t>(d.size()));
        write_be32(&d[10], INADDR_LOOPBACK);
        write_be16(&d[14], to_port);
        write_be16(&d[16], to_socket);
        node(&d[22]);
        write_be16(&d[28], from_socket);
        std::memcpy(&d[30], data.data(), data.size());
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(to_port);
        ::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // The datagrams that arrive within `ms`.
    std::vector<std::vector<uint8_t>> take(uint32_t ms) const
    {
        return take_until(ms, [](const std::vector<uint8_t>&) { return false; });
    }
    // The datagrams that arrive until one satisfies `done` (kept last), at
    // most `ms`: a process under load may take seconds to start.
    template <typename Done>
    std::vector<std::vector<uint8_t>> take_until(uint32_t ms, Done done) const
    {
        std::vector<std::vector<uint8_t>> out;
        const uint64_t until = harness::now_ms() + ms;
        while (harness::now_ms() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            std::vector<uint8_t> d(1024);
            const ssize_t got = ::recv(fd, d.data(), d.size(), 0);
            if (got > 0) {
                d.resize(static_cast<size_t>(got));
                out.push_back(d);
                if (done(out.back()))
                    break;
            }
        }
        return out;
    }
};

} // namespace harness
