// The two releases of our own that the upgrade installer moves between,
// "Beta 4" (old) and "Beta 5" (new): the executables of both builds, as
// large as the real programs and made of text that compresses well, and
// data files of our own, the language files and animation tables among them
// RNC-packed on disk. The files new in the new release are missing from the
// old one; every other file differs between the two in checksum or size.
#pragma once
#include "tools/datakit/upgrade_release.h"

namespace datakit {

// The executables' sizes in the two releases.
constexpr uint32_t OLD_WINDOWS_EXECUTABLE_SIZE = 1067008;
constexpr uint32_t NEW_WINDOWS_EXECUTABLE_SIZE = 1074688;
constexpr uint32_t OLD_DOS_EXECUTABLE_SIZE = 1643223;
constexpr uint32_t NEW_DOS_EXECUTABLE_SIZE = 1655539;

ReleaseTree sample_release_tree(bool new_release);

// Makes both trees and their tables and blocks, and checks what it made:
// the two releases apart in every row they share, and each block decoding
// to its file. Throws std::runtime_error when a check fails.
void make_sample_releases(ReleaseTree& old_tree, ReleaseTree& new_tree, UpgradeRelease& release);

} // namespace datakit
