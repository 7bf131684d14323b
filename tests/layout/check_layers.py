#!/usr/bin/env python3
"""Checks that the main program's folders depend one way: a source file of a
folder includes headers only of its own folder and of the folders below it."""
import pathlib
import re
import sys

ORDER = ["shell", "media", "views", "editor", "extras", "app"]
root = pathlib.Path(sys.argv[1])
include = re.compile(r'^\s*#\s*include\s+"larkvale/(\w+)/')
faults = []
for rank, folder in enumerate(ORDER):
    for path in sorted((root / "larkvale" / folder).glob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = include.match(line)
            if m and (m.group(1) not in ORDER or ORDER.index(m.group(1)) > rank):
                faults.append(f"{path.relative_to(root)}:{number}: includes larkvale/{m.group(1)}")
cmake = (root / "larkvale" / "CMakeLists.txt").read_text()
for rank, folder in enumerate(ORDER):
    for m in re.finditer(r"target_link_libraries\(lv_%s\b([^)]*)\)" % folder, cmake):
        for lib in re.findall(r"lv_(\w+)", m.group(1)):
            if lib in ORDER and ORDER.index(lib) >= rank:
                faults.append(f"larkvale/CMakeLists.txt: lv_{folder} links lv_{lib}")
print("\n".join(faults) if faults else "every folder depends only on the folders below it")
sys.exit(1 if faults else 0)
