#!/usr/bin/env bash
# Builds the programs, assembles the program folder with the demo database and
# starts Larkvale in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
echo "Program folder: $(cd "$BUILD/Larkvale" && pwd)"
exec "$BUILD/Larkvale/Larkvale" "$@"
