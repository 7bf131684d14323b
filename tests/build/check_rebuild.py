#!/usr/bin/env python3
"""A rebuild keeps the user's data and a build with no change does nothing.

Copies the sources into a temporary folder, builds the program folder there,
changes an entry, the settings and removes shipped files as a user might,
touches sources of the database and of Larkmend, and builds again: the user's
entry and settings are unchanged, the shipped files and Larkmend are back.
Then a configure followed by a build must find nothing to do.

The copy is built with the compiler, build type and options passed after
<cmake> (those of the build that runs the test), in the same layout (the
build folder inside the sources): its compile commands are then the same,
and with ccache its objects are found in the cache.

usage: check_rebuild.py <source folder> <cmake> [-D<option>=<value>...]
"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

TARGETS = ["lv_program_folder", "lv_pictures", "Larkmend"]
TITLE_OFFSET, TITLE_WIDTH = 2, 40


def run(cmd, env):
    result = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit("FAILED: %s\n%s" % (" ".join(map(str, cmd)), result.stdout))
    return result.stdout


def fail(message):
    sys.exit("FAILED: " + message)


def main():
    source, cmake, options = Path(sys.argv[1]), sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory(prefix="lv-rebuild-") as tmp:
        tmp = Path(tmp)
        src = tmp / "src"
        build = src / "build"
        shutil.copytree(source, src, ignore=shutil.ignore_patterns("build*", ".git", ".cache", "rev*"))
        env = dict(os.environ)
        # Paths inside the temporary folder are hashed relative to the
        # folder a compile runs in, and that folder itself not at all, so the
        # objects of the enclosing build and of earlier runs are found.
        env["CCACHE_BASEDIR"] = str(tmp)
        env["CCACHE_NOHASHDIR"] = "1"
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
        configure = [cmake, "-S", src, "-B", build, "-G", "Ninja"] + options + ["-DLV_BUILD_TESTS=OFF"]
        build_cmd = [cmake, "--build", build, "-j4", "--target"] + TARGETS
        run(configure, env)
        run(build_cmd, env)

        folder = build / "Larkvale"
        songs = sorted(folder.glob("*/songs.lv2"))[0]
        edited = bytearray(songs.read_bytes())
        title = b"Changed by the user".ljust(TITLE_WIDTH, b" ")
        edited[TITLE_OFFSET:TITLE_OFFSET + TITLE_WIDTH] = title
        songs.write_bytes(bytes(edited))
        settings = folder / "settings.ini"
        user_settings = settings.read_bytes() + b"UserChoice=kept\r\n"
        settings.write_bytes(user_settings)
        shipped = [folder / "LANG" / "English.ini", folder / "back.gif"]
        for f in shipped:
            f.unlink()
        larkmend = folder / "Larkmend"
        old_larkmend = larkmend.stat().st_mtime_ns

        for touched in list((src / "database").glob("*.cpp"))[:2] + list((src / "larkmend").glob("*.cpp"))[:2] + \
                [src / "resources" / "settings.ini"]:
            touched.touch()
        run(build_cmd, env)

        if songs.read_bytes() != bytes(edited):
            fail("the rebuild replaced the user's %s" % songs.relative_to(folder))
        if settings.read_bytes() != user_settings:
            fail("the rebuild replaced the user's settings.ini")
        for f in shipped:
            if not f.is_file():
                fail("the rebuild did not bring back %s" % f.relative_to(folder))
        if larkmend.stat().st_mtime_ns == old_larkmend:
            fail("the rebuild did not refresh Larkmend")

        settings.unlink()
        run(build_cmd, env)
        if not settings.is_file():
            fail("a missing settings.ini was not put back")

        run(configure, env)
        out = run(build_cmd + ["--", "-d", "explain"], env)
        if "no work to do" not in out:
            fail("a build after a configure with no change still did work:\n" + out)
    print("ok")


if __name__ == "__main__":
    main()
