#!/usr/bin/env python3
"""Runs a command and writes the processor time (user + system, seconds) of
everything it started to a file, background processes included: this
process adopts the orphans of the command (a server left behind by its
starter, a daemon) and collects them, so their time counts as well.

usage: cpu_time.py <file> <command> [arguments...]
"""
import ctypes
import os
import resource
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def main():
    out, cmd = sys.argv[1], sys.argv[2:]
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    child = subprocess.Popen(cmd)
    # Every adopted process is collected as soon as it ends, as init would
    # do: a test that waits for a program to go sees it gone, not left as a
    # zombie until the command is over.
    while True:
        pid, status = os.waitpid(-1, 0)
        if pid == child.pid:
            rc = os.waitstatus_to_exitcode(status)
            break
    # Collect the adopted processes that end soon after the command; one
    # still running after a minute is left alone.
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            break
        if pid == 0:
            time.sleep(0.1)
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(out, "w") as f:
        f.write("%.1f\n" % (usage.ru_utime + usage.ru_stime))
    return 128 - rc if rc < 0 else rc


if __name__ == "__main__":
    sys.exit(main())
