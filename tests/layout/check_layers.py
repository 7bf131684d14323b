#!/usr/bin/env python3
"""Checks that the folders depend one way: a source file of a folder includes
headers only of its own folder and of the folders below it. The model sits
above the database and platform folders and below every window: it links no
widgets."""
import pathlib
import re
import sys

ORDER = ["model", "shell", "media", "views", "editor", "extras", "app"]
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
# The bottom folders (database files, update packages, platform services)
# serve all three programs and include none of them; the package library
# stands on the database files alone; the package downloader does not reach
# into the update program.
any_include = re.compile(r'^\s*#\s*include\s+"(\w+)/')
BOTTOM = {"database": {"database"}, "packages": {"packages", "database"},
          "platform": {"platform", "database"}, "larkfetch": {"larkfetch", "packages", "platform", "database"}}
for folder, allowed in BOTTOM.items():
    for path in sorted((root / folder).glob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = any_include.match(line)
            if m and m.group(1) not in allowed:
                faults.append(f"{path.relative_to(root)}:{number}: includes {m.group(1)}/")
for folder, lib in (("larkfetch", "lf_core"), ("packages", "lv_packages"), ("tools", "make_demo_db")):
    text = (root / folder / "CMakeLists.txt").read_text()
    for m in re.finditer(r"\b(lm_core|lv_shell|lv_app)\b", text):
        faults.append(f"{folder}/CMakeLists.txt: links {m.group(1)}")
cmake = (root / "larkvale" / "CMakeLists.txt").read_text()
widgets = re.compile(r'^\s*#\s*include\s+[<"](QtWidgets/|Q(Widget|Dialog|MainWindow|Label|PushButton|TreeWidget|'
                     r'ListWidget|MessageBox|Application)\b)')
for path in sorted((root / "larkvale" / "model").glob("*")):
    if path.suffix in (".cpp", ".h"):
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            if widgets.match(line) or re.match(r'^\s*#\s*include\s+"platform/', line):
                faults.append(f"{path.relative_to(root)}:{number}: the model includes {line.strip()}")
m = re.search(r"target_link_libraries\(lv_model\b([^)]*)\)", cmake)
if not m or re.search(r"Widgets|lv_platform", m.group(1)):
    faults.append("larkvale/CMakeLists.txt: lv_model links more than the database and QtCore/QtGui")
for rank, folder in enumerate(ORDER):
    for m in re.finditer(r"target_link_libraries\(lv_%s\b([^)]*)\)" % folder, cmake):
        for lib in re.findall(r"lv_(\w+)", m.group(1)):
            if lib in ORDER and ORDER.index(lib) >= rank:
                faults.append(f"larkvale/CMakeLists.txt: lv_{folder} links lv_{lib}")
print("\n".join(faults) if faults else "every folder depends only on the folders below it")
sys.exit(1 if faults else 0)
