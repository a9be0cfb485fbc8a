/*
 * Holds the console in use and makes the real one on first use. The real console reads standard
 * input a byte at a time, switching a terminal out of line mode only for the length of each read.
 * The scripted console hands out a preset string so that runs need no person.
 */
#include "platform/console.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

class RealConsole : public Console {
public:
    bool interactive() override { return isatty(STDIN_FILENO) == 1; }

    int read_key() override
    {
        // A terminal gives each key as it is pressed: no line editing, no echo.
        termios saved{};
        // When standard input is not a terminal this fails, and the read goes ahead without any
        // mode change.
        const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
        if (terminal) {
            termios raw = saved;
            raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            // With VMIN 1 and VTIME 0, the read waits for exactly one byte.
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        }
        unsigned char c = 0;
        ssize_t n;
        // The read is retried when a signal interrupts it.
        do
            n = read(STDIN_FILENO, &c, 1);
        while (n < 0 && errno == EINTR);
        // The saved mode is restored after every key, so the terminal is not left raw between
        // calls.
        if (terminal)
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // End of input (0 bytes) or an error gives -1.
        return n == 1 ? c : -1;
    }
};

class ScriptedConsole : public Console {
public:
    ScriptedConsole(std::string keys, bool interactive) : keys_(std::move(keys)), interactive_(interactive) {}
    bool interactive() override { return interactive_; }
    // The cast to unsigned char makes bytes above 127 come back as 128 to 255, never as -1.
    int read_key() override { return next_ < keys_.size() ? static_cast<unsigned char>(keys_[next_++]) : -1; }

private:
    std::string keys_;
    size_t next_ = 0;
    bool interactive_;
};

std::unique_ptr<Console>& current_console()
{
    static std::unique_ptr<Console> c;
    return c;
}

} // namespace

std::unique_ptr<Console> make_real_console() { return std::make_unique<RealConsole>(); }

std::unique_ptr<Console> make_scripted_console(std::string keys, bool interactive)
{
    return std::make_unique<ScriptedConsole>(std::move(keys), interactive);
}

Console& console()
{
    auto& c = current_console();
    if (!c)
        c = make_real_console();
    return *c;
}

void set_console(std::unique_ptr<Console> c) { current_console() = std::move(c); }

} // namespace platform
