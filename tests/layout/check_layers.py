#!/usr/bin/env python3
"""Checks that the source folders depend one way, from the bottom up:

    database                       record files, texts, names
    packages, platform             the package format; the stand-ins for the
                                   system's services (each over the database)
    larkvale/model                 questions over the database, without windows
    larkvale/shell, media, views, editor, extras, app
                                   the main program's folders, each over the
                                   ones before it
    larkmend, larkfetch            the update program and the downloader, over
                                   the bottom folders only

A source file includes headers only of its own folder and of the folders its
folder may use; a folder's library links only the libraries of those folders.
A folder that does not exist yet is simply not checked. While there is no
packages/ folder, the downloader may still take the package format from
larkmend/PackageFormat.h (and link Larkmend's library for it).

usage: check_layers.py <source folder>"""
import pathlib
import re
import sys

BOTTOM = ["database", "packages", "platform"]
MAIN = ["larkvale/shell", "larkvale/media", "larkvale/views", "larkvale/editor", "larkvale/extras", "larkvale/app"]

# The folders each folder may use (besides itself).
USES = {
    "database": [],
    "packages": ["database"],
    "platform": ["database"],
    "larkvale/model": BOTTOM,
    "larkmend": BOTTOM,
    "larkfetch": BOTTOM,
}
for rank, folder in enumerate(MAIN):
    USES[folder] = BOTTOM + ["larkvale/model"] + MAIN[:rank]

# The library of each folder.
LIBRARIES = {
    "lv_database": "database", "lv_packages": "packages", "lv_platform": "platform", "lv_model": "larkvale/model",
    "lv_shell": "larkvale/shell", "lv_media": "larkvale/media", "lv_views": "larkvale/views",
    "lv_editor": "larkvale/editor", "lv_extras": "larkvale/extras", "lv_app": "larkvale/app",
    "lm_core": "larkmend", "lf_core": "larkfetch",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LINK = re.compile(r"(?:target_link_libraries|lv_folder_library)\(\s*(\w+)([^)]*)\)", re.S)


def folder_of(path):
    """The checked folder a project path ("larkvale/views/X.h") lies in, or None."""
    for folder in sorted(USES, key=len, reverse=True):
        if path.startswith(folder + "/"):
            return folder
    return None


def check(root):
    root = pathlib.Path(root)
    transitional = not (root / "packages").is_dir()
    faults = []

    def allowed(folder, target, included=None):
        if target == folder or target in USES[folder]:
            return True
        # Until the package library exists, the downloader reads packages
        # with Larkmend's package format.
        return (transitional and folder == "larkfetch" and target == "larkmend"
                and included in (None, "larkmend/PackageFormat.h"))

    for folder in USES:
        directory = root / folder
        if not directory.is_dir():
            continue
        for path in sorted(directory.iterdir()):
            if path.suffix not in (".cpp", ".h"):
                continue
            text = path.read_text(errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = folder_of(m.group(1))
                if target and not allowed(folder, target, m.group(1)):
                    faults.append(f"{path.relative_to(root)}:{number}: {folder} includes {m.group(1)}")
        for cmake in [directory / "CMakeLists.txt"] + ([root / "larkvale" / "CMakeLists.txt"]
                                                       if folder.startswith("larkvale/") else []):
            if not cmake.is_file():
                continue
            for m in LINK.finditer(cmake.read_text()):
                if LIBRARIES.get(m.group(1)) != folder:
                    continue
                for lib in re.findall(r"\b(l[vmf]_\w+)\b", m.group(2)):
                    target = LIBRARIES.get(lib)
                    if target and not allowed(folder, target):
                        faults.append(f"{cmake.relative_to(root)}: {m.group(1)} ({folder}) links {lib} ({target})")
    # The model answers questions without windows: no widget header, no
    # widget library.
    widgets = re.compile(r'^\s*#\s*include\s+[<"](QtWidgets/|Q(Widget|Dialog|MainWindow|Label|PushButton|'
                         r'TreeWidget|ListWidget|MessageBox|Application)\b)')
    model = root / "larkvale" / "model"
    if model.is_dir():
        for path in sorted(model.iterdir()):
            if path.suffix in (".cpp", ".h"):
                for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                    if widgets.match(line):
                        faults.append(f"{path.relative_to(root)}:{number}: the model includes {line.strip()}")
        cmake_file = root / "larkvale" / "CMakeLists.txt"
        cmake = cmake_file.read_text() if cmake_file.is_file() else ""
        for m in re.finditer(r"target_link_libraries\(lv_model\b([^)]*)\)", cmake):
            if "Widgets" in m.group(1):
                faults.append("larkvale/CMakeLists.txt: lv_model links Qt's widgets")
    return sorted(set(faults))


if __name__ == "__main__":
    found = check(sys.argv[1])
    print("\n".join(found) if found else "every folder depends only on the folders below it")
    sys.exit(1 if found else 0)
