#!/usr/bin/env bash
# Runs a command with a private runtime folder (XDG_RUNTIME_DIR) of its own,
# made here and removed when the command ends, whatever the caller's
# environment names (often a folder that does not exist on a build machine).
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/lv-runtime.XXXXXX") || exit 1
chmod 700 "$dir"
trap 'rm -rf "$dir"' EXIT
trap 'exit 130' INT TERM
export XDG_RUNTIME_DIR="$dir"
"$@"
