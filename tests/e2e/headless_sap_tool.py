"""The real ostra-sap program: a disk image made at build time by CMake with `new` and several
`put`s (what a program's boot disk needs), a build that stops on a sector that does not fit,
and a write cut short by a file-size limit leaving the old image whole."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SAP = os.environ.get("OSTRA_SAP_BIN", "")

PROJECT = """cmake_minimum_required(VERSION 3.25)
project(boot_disk NONE)
set(DISK ${CMAKE_BINARY_DIR}/boot.sap)
add_custom_command(OUTPUT ${DISK}
  COMMAND ${SAP} new ${DISK} --force
  COMMAND ${SAP} put ${DISK} --track 0 --sector 1 ${CMAKE_SOURCE_DIR}/boot.bin
  COMMAND ${SAP} put ${DISK} --track ${GAME_TRACK} --sector ${GAME_SECTOR} ${CMAKE_SOURCE_DIR}/game.bin
  DEPENDS ${CMAKE_SOURCE_DIR}/boot.bin ${CMAKE_SOURCE_DIR}/game.bin
  VERBATIM)
add_custom_target(disk ALL DEPENDS ${DISK})
"""

BOOT = bytes((7 * i + 1) & 0xFF for i in range(200))
GAME = bytes((i * 13 + (i >> 8)) & 0xFF for i in range(1000))


def padded(data, sectors):
    """The plain bytes of each sector that data fills from place (track, sector) on."""
    data = data + bytes(-len(data) % 256)
    track, sector = sectors
    out = {}
    for k in range(len(data) // 256):
        at = track * 16 + sector - 1 + k
        out[(at // 16, at % 16 + 1)] = data[256 * k:256 * k + 256]
    return out


class SapToolTest(unittest.TestCase):

    def folder(self):
        path = tempfile.mkdtemp(prefix="ostra-sap-")
        self.addCleanup(shutil.rmtree, path, True)
        return path

    def build(self, track, sector):
        """Configures and builds the boot-disk project; the CompletedProcess of the build."""
        source = self.folder()
        for name, data in {"CMakeLists.txt": PROJECT.encode(), "boot.bin": BOOT, "game.bin": GAME}.items():
            with open(os.path.join(source, name), "wb") as f:
                f.write(data)
        binary = os.path.join(source, "build")
        subprocess.run(["cmake", "-S", source, "-B", binary, "-DSAP=" + SAP, "-DGAME_TRACK=%d" % track,
                        "-DGAME_SECTOR=%d" % sector], check=True, capture_output=True, timeout=120)
        result = subprocess.run(["cmake", "--build", binary], capture_output=True, text=True, timeout=120)
        return result, os.path.join(binary, "boot.sap")

    def test_cmake_builds_a_boot_disk(self):
        cases = [
            ("the game after the boot sector", 0, 2, 0, None),
            ("the game across tracks 19 and 20", 19, 14, 0, None),
            ("the game past the last sector", 79, 14, 1,
             "ostra-sap: 4 sectors from track 79 sector 14 run past the last sector of"),
            ("a track out of range", 80, 1, 1, "ostra-sap: track 80 is out of range"),
        ]
        for name, track, sector, failed, says in cases:
            with self.subTest(name):
                result, disk = self.build(track, sector)
                self.assertEqual(result.returncode != 0, bool(failed), result.stdout + result.stderr)
                if failed:
                    self.assertIn(says, result.stdout + result.stderr)
                    continue
                sectors = padded(BOOT, (0, 1))
                sectors.update(padded(GAME, (track, sector)))
                with open(disk, "rb") as f:
                    self.assertEqual(f.read(), harness.formatted_sap_image(sectors))
                check = subprocess.run([SAP, "check", disk], capture_output=True, text=True, timeout=60)
                self.assertEqual((check.returncode, check.stdout), (0, disk + ": 1280 sectors, 0 bad\n"))

    def test_statuses_and_a_write_cut_short(self):
        folder = self.folder()
        disk = os.path.join(folder, "disk.sap")
        with open(disk, "wb") as f:
            f.write(harness.formatted_sap_image())
        with open(os.path.join(folder, "data"), "wb") as f:
            f.write(GAME)
        cases = [  # a shell command in the folder, status, the start of standard error
            ("%s --version", 0, ""),
            ("%s", 2, "ostra-sap: A subcommand is required\n"),
            ("%s put none.sap --track 0 --sector 1 data", 1, "ostra-sap: none.sap: cannot be opened\n"),
            ("ulimit -f 100; %s new disk.sap --force", 1, "ostra-sap: disk.sap: cannot be written: File too large\n"),
            ("ulimit -f 100; %s put disk.sap --track 3 --sector 3 data", 1,
             "ostra-sap: disk.sap: cannot be written: File too large\n"),
        ]
        for command, status, says in cases:
            with self.subTest(command):
                result = subprocess.run(["sh", "-c", command % SAP], cwd=folder, capture_output=True,
                                        text=True, timeout=60)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertTrue(result.stderr.startswith(says), result.stderr)
                self.assertEqual(sorted(os.listdir(folder)), ["data", "disk.sap"], "nothing left beside them")
                with open(disk, "rb") as f:
                    self.assertEqual(f.read(), harness.formatted_sap_image(), "the image as it was")


if __name__ == "__main__":
    unittest.main()
