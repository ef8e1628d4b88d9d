"""What scripts/build makes, and scripts/run as a user meets it."""

import re
import subprocess
import tempfile
import unittest
from pathlib import Path

from standins.samples import RsaKey, SampleMaker

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build"


def run(*command, **options):
    """The exit status and everything that was printed."""
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, encoding="utf-8", **options)
    return result.returncode, result.stdout


class Build(unittest.TestCase):
    def test_the_dll_exports_four_functions_and_needs_only_windows(self):
        _, headers = run("x86_64-w64-mingw32-objdump", "-p", BUILD / "TorvaskDecryptLib.dll")
        self.assertIn("pei-x86-64", headers)
        names = headers.split("[Ordinal/Name Pointer] Table\n")[1].split("\n\n")[0]
        self.assertEqual(re.findall(r"\] (\S+)", names), ["Finish", "GetInfo", "Init", "ScanFile"])
        imports = {name.lower() for name in re.findall(r"DLL Name: (\S+)\.dll", headers)}
        self.assertEqual(imports, {"advapi32", "bcrypt", "crypt32", "kernel32", "msvcrt", "shlwapi", "ws2_32"})

    def test_settings_are_checked_for_their_form(self):
        for setting, value, valid in [
            ("TORVASK_SERVICE_ADDRESS", "https://keys-1.example.org", True),
            ("TORVASK_SERVICE_ADDRESS", "http://example.org", False),
            ("TORVASK_SERVICE_ADDRESS", "https://example.org:8443", False),
            ("TORVASK_SERVICE_ADDRESS", "https://example.org/", False),
            ("TORVASK_TOOL_ID", "0123456789abcdef01234567", True),
            ("TORVASK_TOOL_ID", "0123456789ABCDEF01234567", False),
            ("TORVASK_TOOL_ID", "0123456789abcdef012345678", False),
        ]:
            with self.subTest(value):
                status, output = run("cmake", f"-D{setting}={value}", "-P", ROOT / "cmake" / "settings.cmake")
                self.assertEqual(status == 0, valid, output)

    def test_the_wine_prefix_leads_nowhere_outside_the_build_folder(self):
        prefix = BUILD / "wine" / "prefix"
        status, output = run(ROOT / "scripts" / "with-wine", "find", prefix, "-type", "l", "-printf", "link %P %l\n")
        self.assertEqual(status, 0, output)
        self.assertCountEqual(
            re.findall(r"^link (.*)", output, re.MULTILINE),
            ["dosdevices/c: ../drive_c", "dosdevices/t: ../../../scratch"],
        )


class Run(unittest.TestCase):
    def setUp(self):
        self.home = Path(self.enterContext(tempfile.TemporaryDirectory(dir=BUILD / "tmp")))
        self.folder = self.home / "my files"
        self.folder.mkdir()

    def scripts_run(self, *arguments, status):
        actual, output = run(ROOT / "scripts" / "run", *arguments, cwd=self.home)
        self.assertEqual(actual, status, output)
        return output

    def files(self):
        return {file.name: file.read_bytes() for file in self.folder.iterdir()}

    def test_the_demonstration(self):
        output = self.scripts_run(status=0)
        self.assertEqual(output.count("All are identical to the originals."), 2)
        self.assertTrue(Path(output.splitlines()[-1].partition(" is ")[2]).is_file())

    def test_a_users_own_folder(self):
        maker = SampleMaker()
        a, b = maker.make(5000, 2), maker.make(10, 2)
        start = {"é.x": a.encrypted, "b.x": b.encrypted, "b": b"mine"}
        for name, contents in start.items():
            (self.folder / name).write_bytes(contents)
        keys = self.home / "keys"

        keys.write_text(RsaKey().text())
        output = self.scripts_run("--keys", "keys", "my files", status=2)
        self.assertIn("Could not determine any decryption key!", output)
        self.assertEqual(self.files(), start)

        keys.write_text(f"{RsaKey().text()}\r\n\r\n{maker.key.text()}\r\n")
        output = self.scripts_run("--keys", "keys", "my files", status=0)
        self.assertIn("restored  é.x\n1 restored, 0 failed", output)
        self.assertEqual(self.files(), {**start, "é": a.clean})

        (self.folder / "cut.x").write_bytes(a.encrypted[:-1])
        output = self.scripts_run("--keys", "keys", "--overwrite", "--delete-encrypted", "my files", status=1)
        self.assertIn("FAILED    cut.x\n", output)
        self.assertEqual(self.files(), {"é": a.clean, "b": b.clean, "cut.x": a.encrypted[:-1]})

    def test_what_wine_would_get_wrong_is_named_and_nothing_is_deleted(self):
        maker = SampleMaker()
        (self.home / "keys").write_text(maker.key.text())
        (self.home / "precious").write_bytes(b"outside")
        (self.folder / "link").symlink_to("../precious")
        for name in ("link.x", "Makefile.x", "makefile.x", "what?.x"):
            (self.folder / name).write_bytes(maker.make(10, 1).encrypted)
        start = self.files()

        output = self.scripts_run("--keys", "keys", "--overwrite", "my files", status=2)

        for line in ("link is a link", "Makefile.x differs", "what?.x is left out", "nothing was done"):
            self.assertIn(line, output)
        self.assertEqual(self.files(), start)

    def test_mistakes_are_named(self):
        (self.home / "keys").write_text("\n")
        self.assertIn("--keys FILE", self.scripts_run("--help", status=0))
        for arguments, message in [
            (["--keys", "missing", "my files"], "cannot read the key file missing"),
            (["--keys", "keys", "missing"], "there is no folder missing"),
            (["--keys", "keys", "my files"], "there is no key in keys"),
            (["my files"], "both --keys FILE and FOLDER are needed"),
        ]:
            self.assertIn(message, self.scripts_run(*arguments, status=2))


if __name__ == "__main__":
    unittest.main()
