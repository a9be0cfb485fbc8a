// What the installer keeps through its run: the settings read from
// rodadezi.cfg, which build is installed, the on-disk size of the file
// checked last, the decompression workspace while one is held, the releases
// it works from, and the file buffer that checksums and decoding share.
#pragma once
#include <cstdint>

#include "upgrader/install_config.h"
#include "upgrader/release.h"

// The largest file the installer reads or writes, before or after
// unpacking; the new DOS executable, the largest of the release, has
// 1,655,539 bytes.
constexpr uint32_t FILE_BUFFER_SIZE = 1700000;
// The buffer also has the room that unpacking a file in place may need
// beyond its unpacked size (an RNC header's leeway is at most 255 bytes).
constexpr uint32_t FILE_BUFFER_ROOM = FILE_BUFFER_SIZE + 256;

enum InstalledKind : int32_t {
    INSTALLED_UNKNOWN = 0,
    INSTALLED_WINDOWS_95 = 1,
    INSTALLED_DOS = 2,
};

struct UpgraderState {
    InstallConfig config;
    int32_t installed_kind;
    uint32_t last_size; // 0 when the file was missing or unreadable
    void* workspace;    // from the installer's allocator, while held
    const ReleaseData* release;
    uint8_t file_buffer[FILE_BUFFER_ROOM];
};
UpgraderState& upgrader_state();
// A fresh run over `release`. A workspace still held is not released.
void upgrader_state_reset(const ReleaseData& release);
