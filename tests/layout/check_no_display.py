#!/usr/bin/env python3
"""Without a display (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), a test
program whose tests show no window runs them and passes, and one whose tests
show windows runs none, says why and ends with the code CTest reports as
skipped (77): neither aborts.

usage: check_no_display.py <program without windows> <program with windows> [gtest arguments...]"""
import os
import subprocess
import sys

SKIPPED = 77
core, windows, args = sys.argv[1], sys.argv[2], sys.argv[3:]
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
faults = []


def run(program):
    return subprocess.run([program] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=300)


result = run(core)
if result.returncode != 0 or "[  PASSED  ]" not in result.stdout:
    faults.append(f"{os.path.basename(core)} ended with {result.returncode}:\n{result.stdout[-3000:]}")
result = run(windows)
if result.returncode != SKIPPED or "need a display" not in result.stdout or "[ RUN      ]" in result.stdout:
    faults.append(f"{os.path.basename(windows)} ended with {result.returncode} (expected {SKIPPED}, a reason and "
                  f"no test run):\n{result.stdout[-3000:]}")
# Listing the tests needs no display either.
result = subprocess.run([windows, "--gtest_list_tests"], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                        text=True, timeout=60)
if result.returncode != 0 or not result.stdout.strip():
    faults.append(f"listing the tests of {os.path.basename(windows)} ended with {result.returncode}")
print("\n".join(faults) if faults else "both programs behave without a display")
sys.exit(1 if faults else 0)
