#!/usr/bin/env bash
# Builds the libFuzzer targets (the project built with clang and
# -DLV_BUILD_FUZZ=ON in a build folder of its own, only the target lv_fuzz)
# and runs each for a short time (FUZZ_SECONDS, default 20). Fails when a
# target finds a crash; the input that crashed is left in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang libclang-rt-dev
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-20}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLV_BUILD_FUZZ=ON ${LV_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" --target lv_fuzz -j"${LV_JOBS:-$(nproc)}"

FUZZ="$BUILD/fuzz"
status=0
while read -r target; do
  [ -n "$target" ] || continue
  corpus="$FUZZ/corpus/$target"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$target" ]; then cp -n fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true; fi
  echo "== $target (${SECONDS_EACH} s)"
  if ! (cd "$FUZZ" && ASAN_OPTIONS=detect_leaks=0 "./$target" -max_total_time="$SECONDS_EACH" \
        -rss_limit_mb=2048 -max_len=20000 -print_final_stats=0 "corpus/$target" 2>"$target.log"); then
    echo "FAILED: $target (see $FUZZ/$target.log)"
    tail -40 "$FUZZ/$target.log"
    status=1
  else
    tail -1 "$FUZZ/$target.log"
  fi
done < "$FUZZ/fuzz-targets.txt"
exit $status
