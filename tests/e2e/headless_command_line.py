"""The command line of the real program, with no X server: --help and --version, bad command
lines refused with their message and status and nothing written, and media named on the
command line inserted as the menus insert them (read back by the menus test monitor)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_menus import CART, CART_BYTES, COLOURS, SECTOR, TAPE, TAPE_BYTES, sap_image, sector_data  # noqa: E402

HINT = "Run 'ostra --help' for the options.\n"
OUTPUTS = ["--screenshot", "out.png", "--wav", "out.wav", "--trace", "out.txt"]
OPTIONS = ["--bios", "--builtin-firmware", "--disk0", "--disk1", "--disk2", "--disk3", "--k7", "--m7", "--headless", "--frames",
           "--screenshot", "--wav", "--type", "--type-at", "--script", "--trace", "--unpaced", "--help",
           "--version", "--paced", "--sound", "--no-sound", "--border", "--no-border", "--scale", "--fullscreen",
           "--windowed", "--disk-folder", "--k7-folder", "--m7-folder", "--screenshot-folder", "--keyboard"]


class CommandLineTest(unittest.TestCase):

    def test_help_and_version(self):
        with harness.Headless() as h:
            result = h.run("--help")
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            self.assertTrue(result.stdout.startswith("Ostra, an emulator of the Thomson TO8.\n"
                                                     "Usage: ostra [OPTIONS] [MEDIA...]\n"), result.stdout)
            for option in OPTIONS:
                self.assertIn("  " + option + " ", result.stdout)
            self.assertEqual(h.run("--version").stdout, "ostra 0.8.0\n")

    def test_bad_command_lines_are_refused_and_write_nothing(self):
        script = "10 press A\n20 jump\n"
        files = {"disks/folder.sap/x": b"", "short.sap": sap_image(bytes(256))[:1000],
                 "bad.txt": script, "notes.txt": b"text", "short.fd": b"TO8fd\n", "short.sd": bytes(327680),
                 "big.m7": bytes(16385), "big.rom": bytes(2 * 1024 * 1024 + 1),
                 "far.txt": "99999999999999999999 quit\n"}
        cases = [
            (["--bogus"], 2, "ostra: The following argument was not expected: --bogus\n" + HINT),
            (["--frames"], 2, "ostra: --frames: 1 required N missing\n" + HINT),
            (["--frames", "0"], 2, "ostra: --frames: must be 1 or more, not 0\n" + HINT),
            (["--scale", "4"], 2, "ostra: --scale: must be 3 or less, not 4\n" + HINT),
            (["--keyboard", "qwerty"], 2, "ostra: --keyboard: 'qwerty' is none of positional|symbolic\n" + HINT),
            (["--frames", "99999999999999999999"], 2,
             "ostra: --frames: must be 9223372036854775807 or less, not 99999999999999999999\n" + HINT),
            (["--headless", "--type", "a", "--type-at", "1000000000001"], 2,
             "ostra: --type-at: must be 1000000000000 or less, not 1000000000001\n" + HINT),
            (["notes.txt"], 2, "ostra: notes.txt: unknown kind of medium (.sap, .fd, .sd, .k7, .m7 or .rom)\n" + HINT),
            (["--type", "~", "--headless"], 2,
             "ostra: --type: cannot type '~' (U+007E) on the French keyboard\n" + HINT),
            (["--type", "a"], 2,
             "ostra: --type needs --headless: in the window the keyboard and mouse are yours\n" + HINT),
            (["missing.sap"], 1, "ostra: cannot load missing.sap: No such file or directory\n"),
            (["--disk1", "disks/folder.sap"], 1, "ostra: cannot load disks/folder.sap: is a folder\n"),
            (["short.sap"], 1, "ostra: cannot load short.sap: truncated or not a SAP image: 1000 bytes is "
                               "not a 66-byte header and whole tracks of 16 262-byte sectors\n"),
            (["short.fd"], 1, "ostra: cannot load short.fd: 6 bytes is none of the sizes of the FD format: "
                              "327,680 (one face) or 655,360 (two faces)\n"),
            (["--disk2", "short.sd"], 1, "ostra: cannot load short.sd: 327,680 bytes is none of the sizes of the SD "
                                         "format: 655,360 (one face) or 1,310,720 (two faces)\n"),
            (["--disk3", "notes.txt"], 1, "ostra: cannot load notes.txt: not a disk image by its name "
                                          "(.sap, .fd or .sd)\n"),
            (["big.m7"], 1, "ostra: cannot load big.m7: 16385 bytes is more than a MEMO7 image holds "
                            "(16384 bytes at most)\n"),
            (["--cart", "big.rom"], 1, "ostra: cannot load big.rom: 2097153 bytes is more than a cartridge ROM "
                                       "image holds (2097152 bytes at most)\n"),
            (["--headless", "--script", "bad.txt"], 1, "ostra: bad.txt:2: unknown action 'jump'\n"),
            (["--headless", "--script", "none.txt"], 1,
             "ostra: cannot read none.txt: No such file or directory\n"),
            (["--headless", "--wav", "no/such.wav"], 1, "ostra: cannot write no/such.wav: no such folder no\n"),
            (["--headless", "--script", "far.txt"], 1,
             "ostra: far.txt:1: frame number 99999999999999999999 is out of range (0 to 1000000000000)\n"),
        ]
        with harness.Headless(files=files) as h:
            before = h.listing()
            for args, status, message in cases:
                outputs = [] if "--wav" in args else OUTPUTS
                result = h.run(*(outputs + args))
                self.assertEqual((result.returncode, result.stderr, result.stdout), (status, message, ""), args)
                self.assertEqual(h.listing(), before, "%s: nothing is written" % args)

    def test_an_output_that_is_an_input_is_refused_and_the_input_kept(self):
        disk = sap_image(bytes(range(256)))
        files = {"disk.sap": disk, "tape.k7": TAPE_BYTES, "cart.m7": CART_BYTES, "start.state": b"OSTRASAV",
                 "saves.txt": "3 save-state start.state\n", "shots.txt": "3 screenshot tape.k7\n",
                 "self.txt": "3 save-state self.txt\n"}
        cases = [
            (["--screenshot", "disk.sap", "disk.sap"],
             "cannot write disk.sap for --screenshot: it is the disk in drive 0 (disk.sap)"),
            (["--wav", "tape.k7", "tape.k7"], "cannot write tape.k7 for --wav: it is the cassette (tape.k7)"),
            (["--trace", "link.txt", "--m7", "cart.m7"],
             "cannot write link.txt for --trace: it is the cartridge (cart.m7)"),
            (["--trace", "hard.sap", "--disk3", "disk.sap"],
             "cannot write hard.sap for --trace: it is the disk in drive 3 (disk.sap)"),
            (["--trace", "bios/basic1.rom"], "cannot write bios/basic1.rom for --trace: it is a ROM image (bios/basic1.rom)"),
            (["--script", "self.txt"], "cannot write self.txt for the script's save-state: it is the script (self.txt)"),
            (["--script", "saves.txt", "--load-state", "start.state"],
             "cannot write start.state for the script's save-state: it is the state to start from (start.state)"),
            (["--script", "shots.txt"], "shots.txt:1: screenshot takes one FILE.png, not 'tape.k7'"),
            (["--screenshot", "shot.jpg"], "cannot write shot.jpg: --screenshot writes a PNG picture, its name ends in .png"),
            (["--screenshot-folder", "pictures"], "cannot write pictures into pictures: no such folder (--screenshot-folder)"),
        ]
        cases.append((["--load-state", "named.state", "--screenshot", "tape.png"],
                      "cannot write tape.png for --screenshot: it is the cassette of the state (tape.png)"))
        files.update({"tape.png": TAPE_BYTES, "save.txt": "2 save-state named.state\n"})
        with harness.Headless(files=files) as h:
            result = h.run("--headless", "--frames", 3, "--k7", "tape.png", "--script", "save.txt")
            self.assertEqual(result.returncode, 0, result.stderr)  # a state naming tape.png as its cassette
            os.symlink("cart.m7", h.path("link.txt"))
            os.link(h.path("disk.sap"), h.path("hard.sap"))
            before = {name: h.read(name) for name, _ in h.listing()}
            for args, message in cases:
                with self.subTest(args):
                    result = h.run("--headless", "--frames", 5, *args)
                    self.assertEqual((result.returncode, result.stderr, result.stdout), (1, "ostra: %s\n" % message, ""))
                    self.assertEqual({name: h.read(name) for name, _ in h.listing()}, before, "every file as it was")

    def test_headless_run_neither_reads_nor_writes_the_settings_file(self):
        with harness.Headless() as h:
            path = os.path.join(h.config, "ostra", "ostra.cfg")
            os.makedirs(os.path.dirname(path))
            with open(path, "w") as f:
                f.write("scale = 9\n")  # the window would report it
            result = h.run("--headless", "--frames", "5")
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            self.assertEqual(os.listdir(os.path.dirname(path)), ["ostra.cfg"])

    def test_media_named_on_the_command_line_are_inserted(self):
        data = sector_data()
        files = {"game.SAP": sap_image(data), "tape.k7": TAPE_BYTES, "cart.m7": CART_BYTES}
        with harness.Headless({"to8mon1.rom": harness.rom_image("menus_monitor")}, files) as h:
            result = h.run("--headless", "--frames", 60, "--screenshot", "shot.png", "cart.m7", "game.SAP",
                           "tape.k7")
            self.assertEqual(result.returncode, 0, result.stderr)
            shot = h.png("shot.png")

        def row(first, count):
            return [harness.bitmap16_byte(shot, p, COLOURS) for p in range(first, first + count)]
        self.assertEqual(row(SECTOR, 256), list(data), "track 0 sector 1 of drive 0")
        self.assertEqual(row(TAPE, 40), list(TAPE_BYTES), "the cassette's bytes")
        self.assertEqual(row(CART, 40), list(CART_BYTES[:40]), "the cartridge's first bytes")


if __name__ == "__main__":
    unittest.main()
