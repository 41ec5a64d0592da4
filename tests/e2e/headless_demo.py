"""The demo game, Casse-briques, headless with a script: started from the built-in firmware's
start screen (ROM bank 2) and from a boot disk that the test writes itself (which starts by
itself), its title, the
game starting on a key, the paddle moved by the right arrow and by joystick 0, a brick gone
and the score up after the serve, the pause, the sound not silent, and the same screenshots
and sound on every run. The screen is read back through the firmware's own font and the game's layout:
160 x 200 pixels of 4 x 2 window pixels, bricks of 6 byte columns (12 pixels) by 8 lines."""
import os
import sys
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import builtin_firmware  # noqa: E402
import harness  # noqa: E402

FIRMWARE = os.path.join(harness.BUILD_DIR, "firmware")
DEMO = os.path.join(harness.BUILD_DIR, "demo")

SCRIPT = """\
# the start screen's entry {choice} (or the medium that starts by itself), the title, a game
{typed}
150 screenshot title.png
160 press SPACE
163 release SPACE
175 screenshot start.png
180 press RIGHT
190 release RIGHT
195 screenshot key.png
200 joystick right
205 joystick centre
210 screenshot joystick.png
215 fire down
218 fire up
290 screenshot brick.png
292 type p
296 screenshot pause.png
300 screenshot still.png
"""
FRAMES = 301
SHOTS = ["title.png", "start.png", "key.png", "joystick.png", "brick.png", "pause.png", "still.png"]
PLAY_SHOTS = SHOTS[1:]  # from the game's first screen on, whichever medium started it

BRICK_ROWS, BRICK_COLUMNS = 6, 13
PADDLE_LINE, PADDLE_START = 185, 36  # a line of the paddle, its first byte column at the start


def firmware_images():
    """The six images of the built-in firmware, as the build wrote them."""
    images = {}
    for name in harness.ROM_NAMES:
        with open(os.path.join(FIRMWARE, name), "rb") as f:
            images[name] = f.read()
    return images


class Font:
    """The firmware's 8 x 8 font, read from its image at the address its symbol file gives
    (PTGENE's: the glyphs of $20-$7F, 8 bytes each, the bottom row first)."""

    def __init__(self, system_image):
        with open(os.path.join(FIRMWARE, "to8mon1.sym")) as f:
            address = next(int(v.lstrip("$"), 16) for n, v in (line.split() for line in f) if n == "font")
        self.font = system_image[address - 0xE000:]

    def glyph(self, char):
        i = ord(char) - 0x20
        return self.font[8 * i:8 * i + 8][::-1]


def to8_pixel(shot, x, y):
    """The colour of pixel x (0-159) of line y (0-199)."""
    return shot.pixel(4 * x + 1, 2 * y)


def shows_text(shot, font, position, line, text, tall=1):
    """Whether text is drawn at the 4-pixel position and line: in each character's cell the
    glyph's points in one colour and the rest in another."""
    for i, char in enumerate(text):
        on, off = set(), set()
        for row, bits in enumerate(font.glyph(char)):
            for col in range(8):
                for again in range(tall):
                    colour = to8_pixel(shot, 4 * position + 8 * i + col, line + tall * row + again)
                    (on if bits & (0x80 >> col) else off).add(colour)
        if len(on) > 1 or len(off) != 1 or on == off:
            return False
    return True


def read_digits(shot, font, position, line, count):
    return "".join(next((d for d in "0123456789" if shows_text(shot, font, position + 2 * i, line, d)), "?")
                   for i in range(count))


def bricks(shot):
    """The bricks still in the wall: (row, column) whose middle does not show the background."""
    background = to8_pixel(shot, 80, 120)
    return {(r, c) for r in range(BRICK_ROWS) for c in range(BRICK_COLUMNS)
            if to8_pixel(shot, 2 * (1 + 6 * c) + 5, 32 + 8 * r + 3) != background}


def paddle_column(shot):
    """The paddle's first byte column, from its colour on one of its lines."""
    background = to8_pixel(shot, 80, 120)
    x = next(x for x in range(2, 158) if to8_pixel(shot, x, PADDLE_LINE) != background)
    return x // 2


def sap_image(sectors):
    """The tests' own disk: 80 tracks, sectors not given holding 0xFF."""
    return harness.sap_image(sectors, blank=0xFF, header=bytes(66))


def sector_data(image, track, sector):
    at = 66 + 262 * (16 * track + sector - 1)
    return bytes(b ^ 0xB3 for b in image[at + 4:at + 260])


def demo_disk_sectors():
    """The demo's disk: the boot sector on track 0 sector 1, the game's track on track 1."""
    with open(os.path.join(DEMO, "boot.bin"), "rb") as f:
        sectors = {(0, 1): f.read()}
    with open(os.path.join(DEMO, "track1.bin"), "rb") as f:
        track = f.read()
    sectors.update({(1, s): track[256 * (s - 1):256 * s] for s in range(1, 17)})
    return sectors


def run_demo(choice, files=None, media=()):
    """One scripted run: its screenshots by name and its WAV's samples. Without a choice the
    start screen starts the medium by itself."""
    files = dict(files or {})
    files["script.txt"] = SCRIPT.format(choice=choice or "none", typed="100 type %s" % choice if choice else "")
    with harness.Headless(files=files, bios=False) as h:
        result = h.run("--headless", "--builtin-firmware", "--script", "script.txt", "--frames", FRAMES,
                       "--wav", "run.wav", *media)
        assert result.returncode == 0, result.stderr
        shots = {name: h.png(name) for name in SHOTS}
        with wave.open(h.path("run.wav")) as w:
            samples = w.readframes(w.getnframes())
    return shots, samples


class DemoTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.font = Font(firmware_images()["to8mon1.rom"])
        cls.rom_runs = [run_demo(5) for _ in range(2)]

    def keep(self, shots, what):
        folder = harness.artefact_dir()
        for name, shot in shots.items():
            shot.save_png(os.path.join(folder, "demo-%s-%s" % (what, name)))
        return folder

    def test_a_game_from_the_start_screen(self):
        shots, samples = self.rom_runs[0]
        font = self.font
        title, start, key, joystick, brick, pause, still = (shots[n] for n in SHOTS)
        try:
            self.assertTrue(shows_text(title, font, 7, 28, "CASSE-BRIQUES", tall=2), "the title")
            self.assertTrue(shows_text(title, font, 2, 168, "Une touche : jouer"))

            self.assertEqual(len(bricks(start)), BRICK_ROWS * BRICK_COLUMNS, "a whole wall")
            self.assertTrue(shows_text(start, font, 0, 2, "SCORE"))
            self.assertEqual(read_digits(start, font, 12, 2, 6), "000000")
            self.assertEqual(read_digits(start, font, 38, 2, 1), "3", "three balls")
            self.assertEqual(paddle_column(start), PADDLE_START)

            # 2 byte columns a tick while the arrow is held (10 ticks), then the joystick (5).
            self.assertEqual(paddle_column(key), PADDLE_START + 20, "the right arrow")
            self.assertEqual(paddle_column(joystick), PADDLE_START + 30, "joystick 0 pushed right")

            gone = bricks(start) - bricks(brick)
            self.assertEqual(len(gone), 1, "the serve takes one brick")
            self.assertEqual(next(iter(gone))[0], BRICK_ROWS - 1, "of the bottom row")
            self.assertEqual(read_digits(brick, font, 12, 2, 6), "000010", "worth 10 points")

            self.assertTrue(shows_text(pause, font, 15, 120, "PAUSE"), "P pauses")
            self.assertEqual(still.rgb, pause.rgb, "nothing moves while paused")
        except AssertionError:
            self.fail("%s (screenshots in %s)" % (sys.exc_info()[1], self.keep(shots, "rom")))

        # The title's tune (frames 100-160) and the serve's and the brick's sounds after it:
        # square waves on the converter, swinging over more than 40 of the WAV's levels.
        for first, last in ((110, 160), (215, 290)):
            part = samples[200 * first:200 * last]
            self.assertGreater(max(part) - min(part), 40, "frames %d-%d are heard" % (first, last))
            middle = (max(part) + min(part)) // 2
            rises = sum(1 for a, b in zip(part, part[1:]) if a < middle <= b)
            self.assertGreater(rises, 50, "frames %d-%d hold tones" % (first, last))

    def test_the_same_script_gives_the_same_run(self):
        (shots, samples), (again, samples_again) = self.rom_runs
        for name in SHOTS:
            self.assertEqual(again[name].rgb, shots[name].rgb, name)
        self.assertEqual(samples_again, samples, "the same sound")

    def test_q_during_play_asks_at_the_pause_then_leaves_the_game(self):
        script = ("100 type 5\n160 press SPACE\n163 release SPACE\n175 type q\n190 screenshot asked.png\n"
                  "200 type p\n210 screenshot again.png\n220 type q\n230 type q\n300 screenshot left.png\n")
        with harness.Headless(files={"script.txt": script}, bios=False) as h:
            result = h.run("--headless", "--builtin-firmware", "--script", "script.txt", "--frames", 301)
            self.assertEqual(result.returncode, 0, result.stderr)
            asked, again, left = h.png("asked.png"), h.png("again.png"), h.png("left.png")
        for text, position, line in [("PAUSE", 15, 120), ("P : jouer", 11, 132), ("Q : quitter", 9, 144)]:
            self.assertTrue(shows_text(asked, self.font, position, line, text), "the pause asks: " + text)
        self.assertFalse(shows_text(again, self.font, 9, 144, "Q : quitter"), "P plays on")
        self.assertEqual(len(bricks(again)), BRICK_ROWS * BRICK_COLUMNS, "the game goes on")
        self.assertIn(left.rgb, [p.rgb for p in builtin_firmware.Firmware().start_screen()], "back in the firmware")

    def test_the_boot_disk_starts_the_same_game(self):
        sectors = demo_disk_sectors()
        disk = sap_image(sectors)
        built = os.path.join(DEMO, "ostra-demo.sap")
        if os.path.exists(built):  # written by the build when it has ostra-sap
            with open(built, "rb") as f:
                image = f.read()
            for (track, sector), data in sectors.items():
                self.assertEqual(sector_data(image, track, sector), data, "ostra-demo.sap %d/%d" % (track, sector))
        shots, _ = run_demo(None, {"demo.sap": disk}, ["demo.sap"])
        self.assertTrue(shows_text(shots["title.png"], self.font, 7, 28, "CASSE-BRIQUES", tall=2), "the title")
        rom_shots = self.rom_runs[0][0]
        for name in PLAY_SHOTS:
            if shots[name].rgb != rom_shots[name].rgb:
                self.fail("%s differs from the game of ROM bank 2 (screenshots in %s)" % (name, self.keep(shots, "disk")))


if __name__ == "__main__":
    unittest.main()
