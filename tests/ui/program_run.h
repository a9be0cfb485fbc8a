// The whole program on the sample data set for the interface's program
// tests: level 1 started headless and recorded as replay 1, the level-start
// box closed with Space first, the keyboard and mouse played from a script
// (HOSPITAL_INPUT); what the local player's command record held read back
// from the replay's frames (code at byte 5, a1 at 6, flags at 8, a2 at 9;
// the pointer at 15 and 19, the tool mode at 23), and the last frame dumped.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/view/frame_dump.h"

namespace program_run {

namespace fs = std::filesystem;

constexpr size_t FRAME = 405;

struct Frame {
    uint8_t code;
    uint16_t a1;
    uint8_t flags;
    uint16_t a2;
    int32_t x, y;
    uint16_t tool;
};

inline std::vector<uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline int32_t i32(const uint8_t* p)
{
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

struct ProgramRun {
    std::vector<Frame> frames;
    Dump dump;
    std::string output;
    fs::path data;
};

// A copy of the data set per test, so the runs do not share files.
inline fs::path fresh_data(const std::string& name)
{
    const fs::path data = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::copy(fs::path(HOSPITAL_BUILD_DIR) / "data", data, fs::copy_options::recursive);
    fs::create_directories(data / "SAVE");
    return data;
}

// The program with its arguments as given: without -L it starts at its
// front end.
inline std::string run_hospital(const fs::path& data, const std::string& settings, const std::string& arguments)
{
    const fs::path out = data / "out.txt";
    const std::string command = "cd " + data.string() + " && HOSPITAL_HEADLESS=1 HOSPITAL_STATE_HASH=1 " + settings +
                                " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + HOSPITAL_BUILD_DIR + "/hospital " +
                                arguments + " >" + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const std::vector<uint8_t> text = read_file(out);
    return {text.begin(), text.end()};
}

inline std::string run_program(const fs::path& data, const std::string& settings, const std::string& options)
{
    return run_hospital(data, settings, "-Q -L1 " + options);
}

// A run of the program on the test's copy of the data set, recorded as
// replay 1 with the input script, for at most `frames` frames; the last
// frame dumped.
inline ProgramRun record_in(const fs::path& data, const std::string& script, int frames, const std::string& arguments)
{
    ProgramRun r;
    r.data = data;
    std::ofstream(r.data / "input.txt") << script;
    const fs::path dump = r.data / "frame.bmp";
    r.output = run_hospital(r.data,
                            "HOSPITAL_FRAMES=" + std::to_string(frames) + " HOSPITAL_INPUT=" +
                                (r.data / "input.txt").string() + " HOSPITAL_FRAME_DUMP=" + dump.string(),
                            arguments + " -R1");
    r.dump = read_dump(dump);
    const std::vector<uint8_t> replay = read_file(r.data / "SAVE" / "PLAY.R1");
    for (size_t at = 0; at + FRAME <= replay.size(); at += FRAME) {
        const uint8_t* f = &replay[at];
        r.frames.push_back(Frame{f[5], u16(f + 6), f[8], u16(f + 9), i32(f + 15), i32(f + 19), u16(f + 23)});
    }
    return r;
}

// Level 1 recorded as replay 1 with the input script (after Space closes
// the level-start box), for at most `frames` frames; `prepare` may change
// the test's copy of the data set first.
inline ProgramRun record(const std::string& name, const std::string& script, int frames,
                         const std::function<void(const fs::path&)>& prepare = {})
{
    const fs::path data = fresh_data(name);
    if (prepare)
        prepare(data);
    return record_in(data, "1000 press SPACE\n1100 release SPACE\n" + script, frames, "-Q -L1");
}

// A player's steps for scripts that name what they click (README.md,
// HOSPITAL_INPUT): the pointer moved onto a target (a layout's name, or a
// point "X Y") after a short rest and a click there; a key pressed and
// let go.
inline std::string click(const std::string& target, const std::string& button = "left")
{
    return "+300 move to " + target + "\n+100 click " + button + "\n";
}
inline std::string key(const std::string& name) { return "+300 press " + name + "\n+80 release " + name + "\n"; }
// The hire window opened from the panel and the first doctor on offer
// hired with its tick: he is on the pointer, to be put down with a click.
inline std::string hire_a_doctor()
{
    return click("panel.hire") + "+0 wait window hire\n" + click("hire.doctors") + click("hire.hire") +
           "+0 wait closed hire\n";
}

struct Posted {
    uint8_t code;
    uint16_t a1;
    bool operator==(const Posted&) const = default;
};

// The commands the recording holds, frame 0 (the level's start) left out.
inline std::vector<Posted> commands(const ProgramRun& r)
{
    std::vector<Posted> out;
    for (size_t i = 1; i < r.frames.size(); ++i)
        if (r.frames[i].code)
            out.push_back({r.frames[i].code, r.frames[i].a1});
    return out;
}

inline std::string hash_line(const std::string& output)
{
    const size_t at = output.find("state hash: ");
    return at == std::string::npos ? "" : output.substr(at, 20);
}

// Played back for `frames` frames, a recorded run keeps in step and ends
// in the recording's state.
inline void expect_plays_back(const ProgramRun& r, int frames)
{
    const std::string playback = run_program(r.data, "HOSPITAL_FRAMES=" + std::to_string(frames), "-P1");
    EXPECT_EQ(playback.find("PLAYBACK OUT OF SYNC"), std::string::npos) << playback;
    EXPECT_FALSE(hash_line(r.output).empty()) << r.output;
    EXPECT_EQ(hash_line(playback), hash_line(r.output));
}

} // namespace program_run
