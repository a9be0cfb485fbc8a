// The console back ends: the script, and the real one reading a pipe.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/console.h"

namespace {

TEST(Console, ScriptAnswersInTurnThenEnds)
{
    // Keys come from the string in order, and the flag sets what interactive() reports; once the
    // string is used up, read_key returns -1.
    auto c = platform::make_scripted_console("kC", true);
    EXPECT_TRUE(c->interactive());
    EXPECT_EQ(c->read_key(), 'k');
    EXPECT_EQ(c->read_key(), 'C');
    EXPECT_EQ(c->read_key(), -1);
    EXPECT_FALSE(platform::make_scripted_console("", false)->interactive());
}

TEST(Console, RealConsoleReadsStandardInput)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Standard input is saved, then replaced by the pipe's read end.
    const int saved = dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(dup2(fds[0], STDIN_FILENO), STDIN_FILENO);
    ASSERT_EQ(write(fds[1], "xc", 2), 2);
    // Closing the write end lets the reader see end of file after both bytes, which produces the
    // -1 below.
    close(fds[1]);

    auto c = platform::make_real_console();
    EXPECT_FALSE(c->interactive()) << "a pipe is no terminal";
    EXPECT_EQ(c->read_key(), 'x');
    EXPECT_EQ(c->read_key(), 'c');
    EXPECT_EQ(c->read_key(), -1);

    // Puts the saved standard input back so later tests read the original one.
    dup2(saved, STDIN_FILENO);
    close(saved);
    close(fds[0]);
}

} // namespace
