#include "library/assert.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

namespace {

constexpr char HEADER[] = "\nWarning a library assertion occured:";
constexpr char PROMPT[] = "\n\nEnter 'K' to Kill the Application or 'C' to Continue : ";

// Text mode: the whole question on standard output.
void print_question(const char* message, const char* source, uint32_t line)
{
    std::printf("%s\n%s\n\nIn   : %s\nline : %u%s\n", HEADER, message, source, static_cast<unsigned>(line), PROMPT);
    std::fflush(stdout);
}

// 'K' or 'C', read from the console; other keys are ignored. Without a
// terminal, or once input has ended, the answer is K.
char wait_for_answer()
{
    platform::Console& console = platform::console();
    if (!console.interactive())
        return 'K';
    for (;;) {
        const int c = console.read_key();
        if (c < 0 || c == 'k' || c == 'K')
            return 'K';
        if (c == 'c' || c == 'C')
            return 'C';
    }
}

} // namespace

int GaAssert(const char* message, const char* source, uint32_t line)
{
    // With a screen mode set the question is drawn on screen and the answer
    // read through the library keyboard; both belong to their modules, so
    // here it is always asked in text mode at the console.
    print_question(message ? message : "", source ? source : "", line);
    if (wait_for_answer() == 'C')
        return 0;
    std::fflush(stdout);
    std::exit(1);
}
