"""scripts/run for the user's own folder: restore KEYS FOLDER [flags for host.exe]"""

import sys
from pathlib import Path

from standins import wine
from standins.service import Service

HOST_FOLDER = wine.SCRATCH / "host"
LOG = HOST_FOLDER / "CVRansomDecryptor" / "CorvantaLog.txt"
START_FAILED = 2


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


def say_where_the_log_is():
    print(f"The log (UTF-16) is {LOG}")


def main(key_file, folder, *flags):
    lines = Path(key_file).read_text(encoding="utf-8-sig", errors="replace").splitlines()
    keys = [line.strip() for line in lines if line.strip()]
    if not keys:
        print(f"scripts/run: there is no key in {key_file}", file=sys.stderr)
        return START_FAILED
    status = restore(Path(folder), keys, flags)
    say_where_the_log_is()
    return status


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
