#!/usr/bin/env python3
"""Runs a command through scripts/with-runtime.sh as the test command does,
with the caller's XDG_RUNTIME_DIR naming a folder that does not exist: the
command must get a private runtime folder that exists, nothing may be printed
about runtime folders, and the folder must be gone afterwards."""
import os
import pathlib
import subprocess
import sys

root = pathlib.Path(sys.argv[1])
probe = sys.argv[2:]  # a program that prints its runtime folder's state
env = dict(os.environ, XDG_RUNTIME_DIR="/nonexistent/lv-runtime-of-nobody")
run = subprocess.run(["bash", str(root / "scripts" / "with-runtime.sh"), "sh", "-c",
                      'test -d "$XDG_RUNTIME_DIR" && test -O "$XDG_RUNTIME_DIR" && echo "$XDG_RUNTIME_DIR" && "$@"',
                      "probe"] + probe, env=env, capture_output=True, text=True, timeout=120)
faults = []
lines = run.stdout.splitlines()
folder = lines[0] if lines else ""
if run.returncode != 0:
    faults.append(f"the command failed ({run.returncode}): {run.stderr.strip()}")
if not folder.startswith("/") or folder.startswith("/nonexistent"):
    faults.append(f"no private runtime folder was made: {folder!r}")
elif os.path.exists(folder):
    faults.append(f"the runtime folder {folder} was left behind")
if "runtime" in run.stderr.lower() or "XDG_RUNTIME_DIR" in run.stderr:
    faults.append("a warning about the runtime folder: " + run.stderr.strip())
print("\n".join(faults) if faults else f"private runtime folder {folder} made and removed")
sys.exit(1 if faults else 0)
