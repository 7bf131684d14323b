#!/usr/bin/env bash
# Builds everything and runs every test through CTest. GUI tests need an X
# server and sound tests a sound server: both are started here (Xvfb through
# xvfb-run, PulseAudio with a null sink) and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
# LV_CMAKE_ARGS: further options of the build, e.g. "-DLV_SANITIZE=ON".
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${LV_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

export QT_QPA_PLATFORM=xcb
# A private runtime folder for the sound server and the programs, removed at
# the end (scripts/with-runtime.sh).
exec bash scripts/with-runtime.sh \
  xvfb-run -a -s "-screen 0 1600x1200x24 -maxclients 512 -nolisten tcp -noreset" bash scripts/with-sound.sh \
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
