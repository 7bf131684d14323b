#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as .clang-format
# says (Debian's clang-format). Lists the files that are not and fails; with
# --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang-format
FORMAT=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$FORMAT" -i "${files[@]}"
  exit 0
fi
# One run over every file; each place that differs is reported as
# "file:line:column: error: code should be clang-formatted".
if ! report=$("$FORMAT" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "These files are not formatted as .clang-format says (scripts/format-check.sh --fix formats them):"
  grep -oE '^[^:]+:[0-9]+:[0-9]+: (error|warning)' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /'
  exit 1
fi
echo "Every C++ file is formatted as .clang-format says."
