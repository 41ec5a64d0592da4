"""The TO8 picture in the real window: a test monitor (tests/roms/video_scenario.asm) sets the
16 colours through 0xE7DB/0xE7DA, selects a display mode and copies a picture into video
memory; a few seconds later it changes one colour. The test computes each expected picture
itself from the bytes it supplied, the palette values and the gamma table, and compares the
screenshots of the window pixel by pixel. Another monitor (tests/roms/border_monitor.asm)
changes the border colour, the colour it shows and the display mode, with the border shown."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

POSITIONS = 8000
HEADER = 0x3F40  # in ROM bank 0, after the point bytes (see video_scenario.asm)


def colour_bytes(red, green, blue):
    """A TO8 colour as written to 0xE7DA: green and red, then blue."""
    return [(green << 4) | red, blue]


# Sixteen distinct colours: red i, green 15 - i, blue 5i mod 16.
PALETTE = [colour_bytes(i, 15 - i, (5 * i) % 16) for i in range(16)]
CHANGED = 1                            # the colour the program changes later (one that
                                       # every mode here shows, 80 columns included)
CHANGED_TO = colour_bytes(15, 15, 0)   # yellow


def pattern():
    """Colour and point bytes that vary along lines and columns and use every colour."""
    col = [(7 * p + p // 40) & 0xFF for p in range(POSITIONS)]
    pt = [(13 * p + 0x5A + 3 * (p // 40)) & 0xFF for p in range(POSITIONS)]
    return col, pt


def scenario_image(mode, hold_frames):
    """ROM bank 0 for the test monitor: the picture, then the header it reads."""
    col, pt = pattern()
    image = bytearray([0xFF] * 16384)
    image[0:POSITIONS] = bytes(col)
    image[0x2000:0x2000 + POSITIONS] = bytes(pt)
    header = [mode] + [b for c in PALETTE for b in c]
    header += [2 * CHANGED] + CHANGED_TO + [hold_frames >> 8, hold_frames & 0xFF]
    image[HEADER:HEADER + len(header)] = bytes(header)
    return bytes(image)


def screen_rgb(palette):
    """Window colour of each TO8 colour, as bytes."""
    return [bytes(harness.to8_rgb(first, second)) for first, second in palette]


def bits(byte):
    return [(byte >> (7 - j)) & 1 for j in range(8)]


def position_colours(mode, col, pt):
    """The 16 TO8 colours (0..15) of one line of a screen position."""
    if mode == 0x7B:
        return [pt >> 4] * 4 + [pt & 0xF] * 4 + [col >> 4] * 4 + [col & 0xF] * 4
    if mode == 0x2A:
        return bits(pt) + bits(col)  # colour 1 on colour 0
    fg = ((col >> 3) & 7) + (0 if col & 0x40 else 8)
    bg = (col & 7) + (0 if col & 0x80 else 8)
    return [c for bit in bits(pt) for c in [fg if bit else bg] * 2]


def expected_picture(mode, palette):
    rgb = screen_rgb(palette)
    col, pt = pattern()
    rows = []
    for line in range(200):
        row = b"".join(rgb[c] for p in range(40 * line, 40 * line + 40)
                       for c in position_colours(mode, col[p], pt[p]))
        rows += [row, row]
    return harness.Image(640, 400, b"".join(rows))


def differences(shot, want):
    return [(x, y) for y in range(want.height) for x in range(want.width)
            if shot.pixel(x, y) != want.pixel(x, y)]


class VideoTest(unittest.TestCase):

    def wait_for_picture(self, ostra, want, what, timeout=30):
        last = {}

        def shows():
            last["shot"] = ostra.screenshot()
            return last["shot"].rgb == want.rgb
        try:
            harness.wait_until(shows, timeout, 0.2, what)
        except AssertionError:
            shot = last["shot"]
            diff = differences(shot, want)
            folder = harness.artefact_dir()
            name = what.replace(" ", "_")
            shot.save_png(os.path.join(folder, name + "-shown.png"))
            want.save_png(os.path.join(folder, name + "-expected.png"))
            x, y = diff[0]
            self.fail("%s: %d pixels differ, first at (%d, %d): shown %s, expected %s "
                      "(pictures in %s)" % (what, len(diff), x, y, shot.pixel(x, y),
                                            want.pixel(x, y), folder))

    def run_scenario(self, mode, hold_frames, name):
        changed = list(PALETTE)
        changed[CHANGED] = CHANGED_TO
        before = expected_picture(mode, PALETTE)
        after = expected_picture(mode, changed)
        self.assertTrue(before.rgb != after.rgb, "the colour change must show")
        images = {"to8mon1.rom": harness.rom_image("video_scenario"),
                  "b512_b0.rom": scenario_image(mode, hold_frames)}
        with harness.Ostra(images) as ostra:
            started = time.monotonic()
            self.wait_for_picture(ostra, before, name + " picture")
            yield ostra, started
            self.wait_for_picture(ostra, after, name + " after a colour change")

    def test_attribute_mode(self):
        for _ in self.run_scenario(0x00, 200, "attribute mode"):
            pass

    def test_16_colour_bitmap(self):
        for _ in self.run_scenario(0x7B, 200, "16-colour bitmap"):
            pass

    def test_80_columns_after_the_switch_over(self):
        # The PC display is reopened 150 ticks (3 s) after the mode write; the colour change
        # comes 350 frames (7 s or more) after the drawing.
        for ostra, started in self.run_scenario(0x2A, 350, "80 columns"):
            time.sleep(max(0.0, started + 4.0 - time.monotonic()))
            self.wait_for_picture(ostra, expected_picture(0x2A, PALETTE),
                                  "80 columns after the switch-over", timeout=2)


class BorderTest(unittest.TestCase):

    def test_border_follows_every_change(self):
        red, green, yellow = harness.to8_rgb(0x0F, 0), harness.to8_rgb(0xF0, 0), harness.to8_rgb(0xFF, 0)
        white, black = harness.to8_rgb(0xFF, 0x0F), (0, 0, 0)
        view = harness.View(1, border=True)
        side = view.BORDER
        steps = [  # what the monitor does, the border then, a pixel of the picture then
            ("border colour 3", red, None),
            ("border colour 5", green, None),
            ("colour 5 made yellow", yellow, None),
            ("a mode change (16 colours) keeps the border", yellow, white),
            ("80 columns: black after the switch-over", black, None),
        ]
        with harness.Ostra({"to8mon1.rom": harness.rom_image("border_monitor")}, args=["--border"],
                           view=view) as ostra:
            self.assertEqual(harness.window_size(ostra.window), (704, 464))
            for what, border, picture in steps:
                def shows():
                    shot = ostra.window_shot()
                    frame = [shot.region(0, 0, 704, side), shot.region(0, 464 - side, 704, side),
                             shot.region(0, side, side, 400), shot.region(704 - side, side, side, 400)]
                    return all(strip.colours() == {border} for strip in frame) and \
                        (picture is None or shot.pixel(side, side) == picture)
                harness.wait_until(shows, 20, 0.1, what)


if __name__ == "__main__":
    unittest.main()
