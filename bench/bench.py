"""Measures the built DLL. Each figure is a median over fresh processes, and the two sides of a ratio take turns."""

import json
import os
import statistics
import subprocess

from standins import wine
from standins.samples import MEBIBYTE, RsaKey, SampleMaker
from standins.service import Service

ROUNDS = 7
FILES_PER_FOLDER = 100  # Wine reads a whole folder to find that a name is missing
EXTENSION = ".torvask"


class Bench:
    def __init__(self, scratch):
        self.scratch = scratch
        self.stopwatch = wine.install(wine.BUILD / "bench" / "stopwatch.exe", scratch)
        self.maker = SampleMaker()

    def samples(self, count, size):
        folder = self.scratch / f"{count}x{size}"
        for number in range(count):
            file = folder / str(number // FILES_PER_FOLDER) / f"{number}{EXTENSION}"
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_bytes(self.maker.make(size, version=2).encrypted)
        return folder

    def time(self, *arguments, proxy=wine.NOBODY):
        return json.loads(wine.run(self.stopwatch, *arguments, proxy=proxy, check=True, stdout=subprocess.PIPE).stdout)

    def restore(self, folder, wrong_keys=()):
        with Service(wine.service_host(), [*wrong_keys, self.maker.key.text()]) as service:
            figures = self.time("restore", wine.windows_path(folder), proxy=service.address)
        for file in list(folder.rglob("*" + EXTENSION)):
            file.with_suffix("").unlink()
        return figures

    def copy(self, folder):
        source = next(folder.rglob("*" + EXTENSION))
        figures = self.time("copy", wine.windows_path(source), wine.windows_path(source.with_suffix("")))
        source.with_suffix("").unlink()
        return figures


def medians(*measurements):
    rounds = [[measure() for measure in measurements] for _ in range(ROUNDS)]
    return [{name: statistics.median(run[name] for run in runs) for name in runs[0]} for runs in zip(*rounds)]


def report(work, figures, result, target, unit):
    verdict = "met" if result <= target else "MISSED"
    print(f"{work:<36}{figures:<28}{result:5.2f} {unit:<9} at most {target:.2f}: {verdict}", flush=True)


def one_large_file(bench):
    large, small = bench.samples(1, 256 * MEBIBYTE), bench.samples(1, 2 * MEBIBYTE)
    restored, copied, restored_small = medians(
        lambda: bench.restore(large), lambda: bench.copy(large), lambda: bench.restore(small)
    )
    ours, plain = restored["scan"], copied["copy"]
    report("256 MiB, against a plain copy", f"{ours:.3f} s, {plain:.3f} s", ours / plain, 1.15, "times")
    high, low = restored["peak"] / MEBIBYTE, restored_small["peak"] / MEBIBYTE
    report("peak memory, 256 against 2 MiB", f"{high:.1f} MiB, {low:.1f} MiB", high - low, 2, "MiB more")


def report_each(work, many, few):
    report(work, f"{many * 1000:.3f} ms, {few * 1000:.3f} ms", many / few, 1.2, "times")


def many_files(bench):
    large, small = bench.samples(2000, 16 * 1024), bench.samples(200, 16 * 1024)
    many, few = medians(lambda: bench.restore(large), lambda: bench.restore(small))
    report_each("each 16 KiB file, 2,000 against 200", many["scan"] / 2000, few["scan"] / 200)


def many_candidates(bench):
    folder = bench.samples(1, 100)
    wrong = [RsaKey().text() for _ in range(10)] * 100
    many, few, alone = medians(
        lambda: bench.restore(folder, wrong[:999]),
        lambda: bench.restore(folder, wrong[:99]),
        lambda: bench.restore(folder),
    )
    # A start with the right key alone is taken off, or its fixed cost would flatter the longer list.
    base = alone["init"]
    report_each("each candidate, 1,000 against 100", (many["init"] - base) / 999, (few["init"] - base) / 99)


def main():
    # Left free to change cores, the same copy takes one of two times a quarter apart, and medians flip between them.
    os.sched_setaffinity(0, {max(os.sched_getaffinity(0))})
    print(f"Medians of {ROUNDS} rounds; this takes a few minutes.", flush=True)
    with wine.scratch_folder() as scratch:
        bench = Bench(scratch)
        one_large_file(bench)
        many_files(bench)
        many_candidates(bench)


if __name__ == "__main__":
    main()
