#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (own build folder) and runs
# each for a short time (FUZZ_SECONDS, default 20). Fails when a target finds
# a crash; the input that crashed is left in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang libclang-rt-dev
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-20}
cmake -S fuzz -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD"

status=0
while read -r target; do
  [ -n "$target" ] || continue
  corpus="$BUILD/corpus/$target"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$target" ]; then cp -n fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true; fi
  echo "== $target (${SECONDS_EACH} s)"
  if ! (cd "$BUILD" && ASAN_OPTIONS=detect_leaks=0 "./$target" -max_total_time="$SECONDS_EACH" \
        -rss_limit_mb=2048 -max_len=20000 -print_final_stats=0 "corpus/$target" 2>"$target.log"); then
    echo "FAILED: $target (see $BUILD/$target.log)"
    tail -40 "$BUILD/$target.log"
    status=1
  else
    tail -1 "$BUILD/$target.log"
  fi
done < "$BUILD/fuzz-targets.txt"
exit $status
