"""scripts/run for the user's own folder: restore KEYS FOLDER [flags for host.exe]"""

import collections
import os
import re
import sys
from pathlib import Path

from standins import wine
from standins.service import Service

HOST_FOLDER = wine.SCRATCH / "host"
LOG = HOST_FOLDER / "CVRansomDecryptor" / "CorvantaLog.txt"
START_FAILED = 2
# The surrogates are Python's stand-ins for bytes that are not UTF-8.
NOT_A_WINDOWS_NAME = re.compile(r'[<>:"\\|?*\x00-\x1f\ud800-\udfff]|[. ]$')


def restore(folder, keys, flags):
    """One run of the stand-in host on `folder`, with a service that offers `keys`. Returns the host's exit status."""
    host = wine.install(wine.BUILD / "standins" / "host.exe", HOST_FOLDER)
    earlier_runs = LOG.stat().st_size if LOG.exists() else 0
    with Service(wine.service_host(), keys) as service, wine.drive_for(folder) as drive:
        status = wine.run(host, drive, *flags, proxy=service.address).returncode

    if status == START_FAILED and LOG.exists():
        print("The log says:")
        this_run = LOG.read_bytes()[earlier_runs:].decode("utf-16-le", "replace")
        for line in filter(None, this_run.partition("Sending finish request.")[0].splitlines()):
            print("   ", line)
    return status


def wine_troubles(folder):
    """What a Linux folder holds that the DLL cannot see as it is from inside Wine, as (path, why, risks data)."""
    seen, unlisted = set(), []
    for parent, folders, files in os.walk(folder, followlinks=True, onerror=unlisted.append):
        if os.path.realpath(parent) in seen:
            folders.clear()
            continue
        seen.add(os.path.realpath(parent))
        spellings = collections.Counter(name.lower() for name in folders + files)
        for name in folders + files:
            path = Path(parent, name)
            if NOT_A_WINDOWS_NAME.search(name):
                yield path, "is left out, because Windows cannot spell its name", False
            elif spellings[name.lower()] > 1:
                yield path, "differs from another name in its case only, so the two can be mixed up", True
            elif path.is_symlink() and not path.is_dir():
                yield path, "is a link, and Wine would move or delete its target", True
    for error in unlisted:
        yield error.filename, "is left out, because it cannot be listed", False


def say_where_the_log_is():
    print(f"The log (UTF-16) is {LOG}")


def main(key_file, folder, *flags):
    lines = Path(key_file).read_text(encoding="utf-8-sig", errors="replace").splitlines()
    keys = [line.strip() for line in lines if line.strip()]
    if not keys:
        print(f"scripts/run: there is no key in {key_file}", file=sys.stderr)
        return START_FAILED
    troubles = list(wine_troubles(folder))
    for path, why, _ in troubles:
        print(f"scripts/run: {path} {why}", file=sys.stderr)
    if flags and any(risks_data for *_, risks_data in troubles):
        print(f"scripts/run: nothing was done; move those away, or leave out {' and '.join(flags)}", file=sys.stderr)
        return START_FAILED

    status = restore(Path(folder), keys, flags)
    say_where_the_log_is()
    return status


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
