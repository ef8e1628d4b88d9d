"""Starts the built Windows programs. Works under scripts/with-wine only, which provides the sealed prefix."""

import contextlib
import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path, PureWindowsPath

BUILD = Path(__file__).resolve().parent.parent / "build"
SCRATCH = BUILD / "scratch"  # drive T:
DLL = BUILD / "TorvaskDecryptLib.dll"
PREFIX = BUILD / "wine" / "prefix"
NOBODY = "http://127.0.0.1:9"  # a closed port

if os.environ.get("WINEPREFIX") != str(PREFIX):
    raise SystemExit("Run this through scripts/with-wine: any other Wine prefix may reach the real file system.")


def service_host():
    """The host name that the DLL was built to talk to."""
    return re.search(r'"https://(.*)"', (BUILD / "generated" / "settings.h").read_text())[1]


def windows_path(path):
    """The name that Windows programs have for something in the scratch folder."""
    return str(PureWindowsPath("T:/", path.relative_to(SCRATCH)))


@contextlib.contextmanager
def scratch_folder():
    with tempfile.TemporaryDirectory(dir=SCRATCH) as folder:
        yield Path(folder)


@contextlib.contextmanager
def drive_for(folder):
    """Lets Windows programs reach one more folder for a while, as a drive."""
    link = PREFIX / "dosdevices" / "u:"
    link.symlink_to(folder.resolve())
    try:
        yield "U:\\"
    finally:
        link.unlink()


def install(program, folder):
    """Puts a built program and the DLL side by side into a scratch folder, and returns the program's new path."""
    folder.mkdir(exist_ok=True)
    shutil.copy(DLL, folder)
    return Path(shutil.copy(program, folder))


def run(program, *arguments, proxy=NOBODY, variables=None, **options):
    """Runs an installed program, whose web requests can go nowhere but to `proxy`."""
    environment = {name: value for name, value in os.environ.items() if not name.lower().endswith("_proxy")}
    environment.update(variables or {}, https_proxy=proxy, http_proxy=NOBODY)
    command = ["wine", windows_path(program), *arguments]
    return subprocess.run(command, cwd=program.parent, env=environment, stdin=subprocess.DEVNULL, **options)
