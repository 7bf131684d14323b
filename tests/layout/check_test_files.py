#!/usr/bin/env python3
"""Checks that no test writes a file of a fixed name into the system's shared
temporary folder: such files collide when two runs share a machine. Tests
write into their own temporary folders, and what they keep for a look goes
into the build folder (tests/support/KeptFiles.h)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
shared_temp = re.compile(r'"/tmp/|QDir::tempPath\(\)|QStandardPaths::TempLocation')
writes = re.compile(r'\.save\(|QFile::copy\(|setOutputFileName\(|QFile\s+\w+\(|\.open\(|write\w*\(')
faults = []
for path in sorted((root / "tests").rglob("*")):
    if path.suffix not in (".cpp", ".h"):
        continue
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        if shared_temp.search(line) and writes.search(line):
            faults.append(f"{path.relative_to(root)}:{number}: {line.strip()}")
print("\n".join(faults) if faults else "no test writes a fixed name into the shared temporary folder")
sys.exit(1 if faults else 0)
