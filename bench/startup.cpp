// Start-up, from the process's start to its first frame: the program started
// headless on the generated data set (level 1 from the command line, one
// frame) beside a trivial program linked to the same libraries, each started
// as a process of its own, one after the other. The time is the child's CPU
// time (user and system) per start of the program; `in_trivial_starts` is
// the same in starts of the trivial program measured in the same run, which
// a busy machine moves less than the time itself.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// CPU seconds of one run of the command in `folder`; negative when it did
// not end well.
double child_seconds(const std::string& command, const fs::path& folder)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_StartUpToTheFirstFrame(benchmark::State& state)
{
    const fs::path build(HOSPITAL_BUILD_DIR);
    const fs::path folder = fs::temp_directory_path() / ("bench-startup-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::copy(build / "data", folder, fs::copy_options::recursive);
    // Appended piece by piece: a literal + string&& trips a false -Wrestrict
    // in release builds of this compiler.
    std::string program = "env HOSPITAL_HEADLESS=1 HOSPITAL_FRAMES=1 '";
    program += (build / "hospital").string();
    program += "' -Q -L1";
    std::string trivial = "'";
    trivial += (build / "bench" / "trivial_program").string();
    trivial += "'";
    double program_s = 0;
    double trivial_s = 0;
    for (auto _ : state) {
        const double p = child_seconds(program, folder);
        const double t = child_seconds(trivial, folder);
        if (p < 0 || t < 0) {
            state.SkipWithError("a start failed");
            break;
        }
        state.SetIterationTime(p);
        program_s += p;
        trivial_s += t;
    }
    fs::remove_all(folder);
    if (trivial_s > 0)
        state.counters["in_trivial_starts"] = program_s / trivial_s;
}
BENCHMARK(BM_StartUpToTheFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
