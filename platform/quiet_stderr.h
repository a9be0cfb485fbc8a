// Holds the standard error while a library starts a device: the sound
// libraries print their configuration errors there (sixteen lines of them
// on a machine without a sound card) and the session library its missing
// XDG_RUNTIME_DIR, before the program can say in one line of its own what
// failed and what it does instead.
#pragma once

namespace platform {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace platform
