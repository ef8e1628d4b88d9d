"""scripts/run without arguments: restores a few samples of each version and compares them with the originals."""

import sys

from standins import wine
from standins.restore import restore, say_where_the_log_is
from standins.samples import RsaKey, SampleMaker

SIZES = {"empty.txt": 0, "holiday.jpg": 3_000_000, "résumé.pdf": 70_001}


def demonstrate(maker, version):
    print(f"Version {version} samples:", flush=True)
    samples = {name: maker.make(size, version) for name, size in SIZES.items()}
    with wine.scratch_folder() as folder:
        for name, sample in samples.items():
            (folder / f"{name}.torvask").write_bytes(sample.encrypted)
        # A run of its own for each version, because one load of the DLL serves one layout.
        status = restore(folder, [RsaKey().text(), maker.key.text()], ["--delete-encrypted"])
        found = {file.name: file.read_bytes() for file in folder.iterdir()}

    identical = found == {name: sample.clean for name, sample in samples.items()}
    print("All are identical to the originals.\n" if identical else "The files DIFFER from the originals.\n")
    return status == 0 and identical


def main():
    maker = SampleMaker()
    results = [demonstrate(maker, version) for version in (1, 2)]
    say_where_the_log_is()
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
