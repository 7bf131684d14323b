#!/usr/bin/env python3
"""The folder order check finds each include and link that goes the wrong
way, and accepts the ones that go down: each case builds a small source tree
in a temporary folder and runs the check on it.

usage: check_layers_cases.py <tests/layout folder>"""
import pathlib
import subprocess
import sys
import tempfile

# (files of the tree, expected fault lines: a part of each, or [] for none)
CASES = [
    ({"database/A.cpp": '#include "platform/Ini.h"\n'}, ["database/A.cpp:1: database includes platform/Ini.h"]),
    ({"packages/P.cpp": '#include "database/Hosts.h"\n#include "platform/Zip.h"\n'},
     ["packages/P.cpp:2: packages includes platform/Zip.h"]),
    ({"platform/B.cpp": '#include "database/Cp1252.h"\n#include "larkvale/shell/LV.h"\n'},
     ["platform/B.cpp:2: platform includes larkvale/shell/LV.h"]),
    ({"larkvale/model/M.cpp": '#include "packages/PackageFormat.h"\n#include "larkvale/views/Card.h"\n'},
     ["larkvale/model/M.cpp:2: larkvale/model includes larkvale/views/Card.h"]),
    ({"larkvale/views/V.cpp": '#include "larkvale/model/ContestTable.h"\n#include "larkvale/shell/LV.h"\n'}, []),
    ({"larkvale/shell/S.h": '#include "larkvale/app/Main.h"\n'}, ["larkvale/shell/S.h:1: larkvale/shell includes larkvale/app/Main.h"]),
    ({"larkmend/L.cpp": '#include "larkvale/shell/LV.h"\n'}, ["larkmend/L.cpp:1: larkmend includes larkvale/shell/LV.h"]),
    ({"larkmend/L.cpp": '#include "larkfetch/PackageList.h"\n'}, ["larkmend/L.cpp:1: larkmend includes larkfetch/PackageList.h"]),
    # Before the package library exists the downloader may use Larkmend's
    # package format, and only that.
    ({"larkfetch/F.cpp": '#include "larkmend/PackageFormat.h"\n'}, []),
    ({"larkfetch/F.cpp": '#include "larkmend/LMUpdate.h"\n'}, ["larkfetch/F.cpp:1: larkfetch includes larkmend/LMUpdate.h"]),
    ({"larkfetch/F.cpp": '#include "larkmend/PackageFormat.h"\n', "packages/PackageFormat.h": ""},
     ["larkfetch/F.cpp:1: larkfetch includes larkmend/PackageFormat.h"]),
    ({"database/CMakeLists.txt": "lv_folder_library(lv_database lv_platform Qt6::Core)\n"},
     ["database/CMakeLists.txt: lv_database (database) links lv_platform (platform)"]),
    ({"larkvale/CMakeLists.txt": "target_link_libraries(lv_model PUBLIC lv_database lv_shell)\n"
                                 "target_link_libraries(lv_views PUBLIC lv_model lv_media lv_shell)\n",
      "larkvale/model/M.cpp": "", "larkvale/views/V.cpp": ""},
     ["larkvale/CMakeLists.txt: lv_model (larkvale/model) links lv_shell (larkvale/shell)"]),
    ({"larkfetch/CMakeLists.txt": "lv_folder_library(lf_core lm_core lv_platform)\n",
      "packages/CMakeLists.txt": "lv_folder_library(lv_packages lv_database)\n"},
     ["larkfetch/CMakeLists.txt: lf_core (larkfetch) links lm_core (larkmend)"]),
]

check = pathlib.Path(sys.argv[1]) / "check_layers.py"
failures = []
for number, (files, expected) in enumerate(CASES, 1):
    with tempfile.TemporaryDirectory(prefix="lv-layers-") as tmp:
        for name, text in files.items():
            path = pathlib.Path(tmp) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        result = subprocess.run([sys.executable, str(check), tmp], stdout=subprocess.PIPE, text=True)
        lines = [line for line in result.stdout.splitlines() if line and not line.startswith("every folder")]
        if sorted(lines) != sorted(expected) or result.returncode != (1 if expected else 0):
            failures.append(f"case {number} ({', '.join(files)}): expected {expected} (exit {1 if expected else 0}),"
                            f" got {lines} (exit {result.returncode})")
print("\n".join(failures) if failures else f"all {len(CASES)} cases as expected")
sys.exit(1 if failures else 0)
