#!/usr/bin/env bash
# Sets up what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Each stage prints its wall
# time and CPU-seconds at its end (tools/stage_times.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tools/stage_times.sh"
stage_begin packages
"$here/tools/install-packages.sh"
stage_end
jobs=$(nproc 2>/dev/null || echo 2)
stage_begin "sanitizer build"
# Line tables (-g1) are what the sanitizers' reports need to name functions,
# files and lines; full debug information would cost a third more to build.
# The benchmarks build in release builds (.ci/run builds and runs them).
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DHOSPITAL_SANITIZE=ON -DHOSPITAL_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
cmake --build "$here/build-asan" -j "$jobs"
stage_end
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Reports name functions and lines through llvm-14's symbolizer.
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$symbolizer}
cd "$here/build-asan"
stage_begin tests
status=0
ctest --output-on-failure -j "$jobs" "$@" || status=$?
stage_end
stage_table test.sh
exit "$status"
