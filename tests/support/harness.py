"""Runs the GoogleTest program under Wine, in a scratch folder of its own, and does for it what needs Linux or Python.

harness.h is the other end: each of its calls is a POST to a method of `Helper`, with the arguments as JSON.
"""

import json
import sys
from pathlib import Path, PureWindowsPath

from standins import wine
from standins.samples import RsaKey, SampleMaker
from standins.service import Answer, LoopbackServer, QuietHandler, Service


class Helper:
    """Each method returns bytes, or something that becomes JSON."""

    def __init__(self):
        self._maker = None
        self._service = None

    @property
    def maker(self):
        self._maker = self._maker or SampleMaker()
        return self._maker

    def right_key(self):
        return self.maker.key.text().encode()

    def new_key(self, bits):
        return RsaKey(bits).text().encode()

    def sample(self, size, version, marker_at, head):
        return b"".join(self.maker.make(size, version, marker_at, head.encode()))

    def link(self, path, target):
        link, target = (wine.SCRATCH.joinpath(*PureWindowsPath(name).parts[1:]) for name in (path, target))
        link.symlink_to(target)

    def start_service(self, host):
        self._service = Service(host or wine.service_host(), [])
        return {"address": self._service.address, "certificate": self._service.certificate.decode()}

    def answer(self, path, body, **rest):
        self._service.answers[path] = Answer(bytes(body), **rest)

    def received(self):
        requests, self._service.received = self._service.received, []
        return [{**vars(request), "body": request.body.decode()} for request in requests]

    def stop_service(self):
        self._service.server_close()


class Handler(QuietHandler):
    helper = Helper()

    def do_POST(self):
        result = getattr(self.helper, self.path[1:])(**json.loads(self.read_body()))
        self.send(Answer(result if isinstance(result, bytes) else json.dumps(result).encode()))


def main(program, *arguments):
    with wine.scratch_folder() as folder, LoopbackServer(Handler) as server:
        tests = wine.install(Path(program), folder)
        return wine.run(tests, *arguments, variables={"TORVASK_TEST_HARNESS": server.address}).returncode


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
