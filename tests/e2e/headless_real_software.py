"""The three programs of ../shared/real-software (written by others for the real TO8, never part
of the project) on the built-in firmware, headless: each started from the command line (the
start screen starts the medium by itself) and from the start screen's entry, its screen after a
few seconds measured against what the folder's README says it shows (colours and their share of
the picture, a picture that moves), not compared with an exact image. The tests say that they
skipped when the folder is not there."""
import os
import sys
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import builtin_firmware  # noqa: E402
import harness  # noqa: E402

SAMPLES = os.path.normpath(os.path.join(harness.SOURCE_DIR, "..", "shared", "real-software"))
FW = builtin_firmware.Firmware()

# How a program is started: by itself from the command line, or from the start screen, a key
# keeping the menu first (the second of starting a medium by itself), then the entry's digit.
STARTS = {"command line": "", "start screen": "2 press SPACE\n5 release SPACE\n60 type {entry}\n"}


def share(shot, test):
    """The share of the picture's pixels (every other line and column) whose colour passes test."""
    pixels = [shot.pixel(x, y) for y in range(0, 400, 2) for x in range(0, 640, 2)]
    return sum(1 for p in pixels if test(p)) / len(pixels)


def blue(p):
    return p[2] > 150 and p[0] < 100 and p[1] < 100


def white(p):
    return min(p) > 200


def yellow(p):
    return p[0] > 180 and p[1] > 180 and p[2] < 100


def black(p):
    return max(p) < 40


def red(p):
    return p[0] > 180 and p[1] < 100 and p[2] < 100


def grey(p):
    return max(p) - min(p) < 40 and 60 < p[0] < 220


@unittest.skipUnless(os.path.isdir(SAMPLES), "skipped: no %s" % SAMPLES)
class RealSoftwareTest(unittest.TestCase):

    def run_program(self, name, start, entry, script, frames, wav=False):
        """The run's screenshots by name (and its WAV's samples)."""
        with open(os.path.join(SAMPLES, name), "rb") as f:
            medium = f.read()
        files = {name: medium, "script.txt": STARTS[start].format(entry=entry) + script}
        with harness.Headless(files=files, bios=False) as h:
            args = ["--headless", "--script", "script.txt", "--frames", frames, name]
            result = h.run(*(args + (["--wav", "run.wav"] if wav else [])))
            self.assertEqual(result.returncode, 0, result.stderr)
            shots = {line.split()[2]: h.png(line.split()[2]) for line in script.splitlines()
                     if "screenshot" in line}
            samples = b""
            if wav:
                with wave.open(h.path("run.wav")) as w:
                    # 8-bit samples, 10,000 a second
                    samples = w.readframes(w.getnframes())
        return shots, samples

    def keep(self, shots, what):
        for name, shot in shots.items():
            shot.save_png(os.path.join(harness.artefact_dir(), "real-%s-%s" % (what, name)))

    def test_to_ale_draws_webs_until_ctrl_c(self):
        """TO-ale: the screen cleared, a spider drawing webs of lines over it with DRAW; Ctrl-C
        leaves (back to the start screen)."""
        script = ("300 screenshot a.png\n400 screenshot b.png\n"
                  "402 press LCONTROL\n404 press C\n407 release C\n409 release LCONTROL\n1100 screenshot c.png\n")
        for start in STARTS:
            with self.subTest(start):
                # (it reads the keys once a round of its drawing is done: some seconds)
                shots, _ = self.run_program("TO-ale.sap", start, 2, script, 1101)
                try:
                    a, b = shots["a.png"], shots["b.png"]
                    self.assertGreater(share(a, white), 0.01, "lines drawn")
                    self.assertGreater(share(a, lambda p: white(p) or blue(p)), 0.98, "white lines on blue")
                    self.assertNotEqual(a.rgb, b.rgb, "the drawing goes on")
                    self.assertIn(" Votre choix ?", FW.text(shots["c.png"]), "Ctrl-C left it")
                except AssertionError:
                    self.keep(shots, "to-ale")
                    raise

    def test_vscroll_scrolls_a_sea_with_islands(self):
        """vscroll: the 16-colour mode, a blue sea with grey and green rocky islands, scrolling
        (the boot disk's data read with DKCO into RAM in the cartridge space, the picture moved
        on a timer interrupt through TIMEPT and KBIN)."""
        script = "300 screenshot a.png\n310 screenshot b.png\n"
        for start in STARTS:
            with self.subTest(start):
                shots, _ = self.run_program("vscroll.fd", start, 2, script, 311)
                try:
                    a, b = shots["a.png"], shots["b.png"]
                    for shot in (a, b):
                        self.assertGreater(share(shot, lambda p: p[2] > p[0] + 60 and p[2] > p[1] + 60), 0.5,
                                           "mostly blue: the sea")
                        self.assertGreater(share(shot, grey), 0.01, "grey rocks")
                        self.assertGreater(share(shot, lambda p: p[1] > p[0] + 60 and p[1] > p[2] + 60), 0.005,
                                           "green on the islands")
                        self.assertGreaterEqual(len(shot.colours()), 6, "many colours")
                    self.assertNotEqual(a.rgb, b.rgb, "it scrolls")
                except AssertionError:
                    self.keep(shots, "vscroll")
                    raise

    def test_def1bit_shows_its_picture_plays_its_tune_and_resets_on_a_key(self):
        """def1bit: loaded from the cassette (the Thomson format), a picture in Teletel
        characters (yellow letters ringed in black on blue, a red ball) and a 1-bit buzzer tune;
        a key resets (the undocumented opcode $3E), back to the start screen."""
        script = "500 screenshot a.png\n550 press SPACE\n900 release SPACE\n1000 screenshot b.png\n"
        for start in STARTS:
            with self.subTest(start):
                # (it looks whether a key is held between the tune's phrases: the key is held long)
                shots, samples = self.run_program("def1bit.k7", start, 4, script, 1001, wav=True)
                try:
                    a = shots["a.png"]
                    self.assertGreater(share(a, yellow), 0.03, "yellow letters")
                    self.assertGreater(share(a, black), 0.05, "their black ring")
                    self.assertGreater(share(a, red), 0.005, "the red ball")
                    self.assertGreater(share(a, blue), 0.2, "a blue sky")
                    heard = samples[10000 * 4:10000 * 9]  # seconds 4 to 9
                    self.assertGreater(max(heard) - min(heard), 40, "the tune is heard")
                    middle = (max(heard) + min(heard)) // 2
                    self.assertGreater(sum(1 for x, y in zip(heard, heard[1:]) if x < middle <= y), 200,
                                       "a tone, not a click")
                    self.assertIn(" Votre choix ?", FW.text(shots["b.png"]), "the key reset it")
                except AssertionError:
                    self.keep(shots, "def1bit")
                    raise


if __name__ == "__main__":
    unittest.main()
