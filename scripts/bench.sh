#!/usr/bin/env bash
# Builds the benchmarks (build-bench/, optimised) and runs lv_bench; any
# arguments go to it (e.g. --benchmark_filter=ReadEveryRecord).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_BENCH=ON -DLV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target lv_bench lv_bench_generate
exec "$BUILD/bench/lv_bench" "$@"
