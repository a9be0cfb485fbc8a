// makedata: generates the sample data set and offers the data kit's tools
// to data authors.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/datakit/install_settings.h"

namespace {

namespace fs = std::filesystem;

int usage()
{
    std::fprintf(stderr,
                 "usage: makedata all OUTDIR SRCDIR   generate the sample data set in OUTDIR from SRCDIR\n");
    return 2;
}

int cmd_all(int argc, char** argv)
{
    if (argc != 2)
        return usage();
    std::error_code ec;
    const fs::path out = fs::absolute(argv[0], ec);
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "makedata: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    datakit::InstallSettingsFile cfg;
    cfg.install_path = out.string() + "/";
    cfg.install_type = "MAXIMUM";
    cfg.language = "ENGLISH";
    if (!datakit::write_rodadezi_cfg((out / "rodadezi.cfg").string(), cfg)) {
        std::fprintf(stderr, "makedata: cannot write %s\n", (out / "rodadezi.cfg").c_str());
        return 1;
    }
    return 0;
}

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
};

const Command commands[] = {
    {"all", cmd_all},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    for (const Command& c : commands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 2, argv + 2);
    return usage();
}
