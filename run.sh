#!/usr/bin/env bash
# Sets up what is missing, builds the release build, generates the sample data
# set and starts the game in it. Extra arguments go to the game.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/install-packages.sh"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DHOSPITAL_TESTS=OFF
cmake --build "$here/build" -j "$jobs"
cd "$here/build/data"
exec "$here/build/hospital" "$@"
