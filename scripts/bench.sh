#!/usr/bin/env bash
# Builds the benchmarks (build-bench/, optimised) and runs lv_bench; any
# arguments go to it (e.g. --benchmark_filter=ReadEveryRecord). The window
# cases (start-up, country card) paint real windows: without a display the
# run gets its own X server (xvfb-run) when one is installed, else the
# windows draw off screen. Each case that has a goal prints a line with its
# figure and the goal, and "FAIL" when it misses.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_BENCH=ON -DLV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target lv_bench lv_bench_generate
if [[ -z "${DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]] && command -v xvfb-run >/dev/null; then
  export QT_QPA_PLATFORM=xcb
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$BUILD/bench/lv_bench" "$@"
fi
exec "$BUILD/bench/lv_bench" "$@"
