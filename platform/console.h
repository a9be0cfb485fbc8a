// The text console the program was started from: whether someone can type
// at it, and the next key typed there. The real back end reads standard
// input a key at a time (no Enter, no echo) when it is a terminal; the null
// back end answers from a script.
#pragma once
#include <memory>
#include <string>

namespace platform {

class Console {
public:
    virtual ~Console() = default;
    // True when standard input is a terminal, so a person can answer.
    virtual bool interactive() = 0;
    // The next character typed; -1 when standard input has ended.
    virtual int read_key() = 0;
};

// Real back end: standard input.
std::unique_ptr<Console> make_real_console();
// Null back end: the characters of `keys` in turn, then -1.
std::unique_ptr<Console> make_scripted_console(std::string keys, bool interactive = true);

// The console in use; the real one unless another was installed.
Console& console();
void set_console(std::unique_ptr<Console> c);

} // namespace platform
