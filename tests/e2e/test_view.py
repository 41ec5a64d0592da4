"""The window at scale 2 and 3, with and without the border, and full screen, on X displays
large enough for them (each test starts its own): the window's size, the picture drawn as the
scale-1 picture enlarged with the border colour around it, the mouse and the light pen at the
same TO8 positions as at scale 1; full screen through Allegro's driver, by --fullscreen and by
Alt+Enter, and a window with a message when the host refuses it (an X server without the DGA
extension, asked for Allegro's DGA driver)."""
import os
import sys
import tempfile
import shutil
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import test_input  # noqa: E402
import test_lightpen  # noqa: E402
from test_video import PALETTE, expected_picture, scenario_image  # noqa: E402

SCREEN = (2200, 1400)  # room for scale 3 with the border: 2112 x 1392


def enlarged(picture, view, border_rgb):
    """What a window of that view shows of a 640 x 400 picture: each pixel scale x scale, the
    rest border_rgb."""
    from PIL import Image as PILImage
    s = view.scale
    window = PILImage.new("RGB", view.size, border_rgb)
    small = PILImage.frombytes("RGB", (640, 400), picture.rgb)
    window.paste(small.resize((640 * s, 400 * s), PILImage.NEAREST), view.origin)
    return harness.Image(view.size[0], view.size[1], window.tobytes())


def scenario():
    return {"to8mon1.rom": harness.rom_image("video_scenario"), "b512_b0.rom": scenario_image(0x7B, 30000)}


class ViewTest(unittest.TestCase):

    def wait_for_window(self, ostra, want, what):
        last = {}

        def shows():
            last["shot"] = ostra.window_shot()
            return last["shot"].rgb == want.rgb
        try:
            harness.wait_until(shows, 30, 0.3, what)
        except AssertionError:
            path = os.path.join(harness.artefact_dir(), what.replace(" ", "_") + ".png")
            last["shot"].save_png(path)
            self.fail("%s: the window differs from the enlarged picture (shown in %s)" % (what, path))

    def test_scaled_window_is_the_picture_enlarged(self):
        picture = expected_picture(0x7B, PALETTE)
        border = harness.to8_rgb(*PALETTE[0])  # border colour 0 since the reset
        cases = [  # (scale, border) and the window's size
            ((2, False), (1280, 800)),
            ((2, True), (1408, 928)),
            ((3, True), (2112, 1392)),
        ]
        with harness.XServer(*SCREEN):
            for (scale, with_border), size in cases:
                view = harness.View(scale, with_border)
                args = ["--scale", scale] + (["--border"] if with_border else [])
                with harness.Ostra(scenario(), args=args, view=view) as ostra:
                    self.assertEqual(harness.window_size(ostra.window), size)
                    self.wait_for_window(ostra, enlarged(picture, view, border), "scale %d border %s" % (scale, with_border))

    def test_full_screen_by_option_and_by_alt_enter(self):
        picture = expected_picture(0x7B, PALETTE)
        black = (0, 0, 0)
        screen = (1600, 1000)
        full = harness.View(2, False, screen=screen)  # 1280 x 800 centred
        window = harness.View(2, False)
        with harness.XServer(*screen):
            with harness.Ostra(scenario(), args=["--fullscreen", "--scale", 2], view=full) as ostra:
                self.wait_for_window(ostra, enlarged(picture, full, black), "full screen")
                for view, what in [(window, "back in a window"), (full, "full screen again")]:
                    ostra.key("alt+Return")
                    harness.wait_until(lambda: harness.window_size(ostra.window) == view.size, what=what)
                    ostra.view = view
                    self.wait_for_window(ostra, enlarged(picture, view, black), what)
                self.assertEqual(harness.ostra_lines(ostra.output("stderr")), [])

    def test_full_screen_refused_leaves_a_window(self):
        # Allegro's DGA driver for full screen, on an X server that has no DGA extension.
        folder = tempfile.mkdtemp(prefix="ostra-allegro-")
        self.addCleanup(shutil.rmtree, folder, True)
        with open(os.path.join(folder, "allegro.cfg"), "w") as f:
            f.write("[graphics]\ngfx_card = DGA2\n")
        picture = expected_picture(0x7B, PALETTE)
        ostra = harness.Ostra(scenario(), args=["--fullscreen"])
        self.addCleanup(ostra.__exit__, None, None, None)
        ostra.start(env={"ALLEGRO": folder})
        self.wait_for_window(ostra, picture, "a window after full screen was refused")
        refused = "ostra: full screen refused (DGA extension is not supported): the picture stays in a window"
        self.assertEqual(harness.ostra_lines(ostra.output("stderr")), [refused])
        ostra.key("alt+Return")  # asked again: refused again, still the window
        harness.wait_until(lambda: harness.ostra_lines(ostra.output("stderr")) == [refused] * 2,
                           what="the second refusal")
        self.assertEqual(harness.window_size(ostra.window), (640, 400))


class ScaledInputTest(test_input.InputMonitor):
    """The mouse at scale 2 with the border: the ROM gets the same TO8 positions."""

    def setUp(self):
        display = harness.XServer(*SCREEN).__enter__()
        self.addCleanup(display.__exit__, None, None, None)
        self.start(args=["--scale", "2", "--border"], view=harness.View(2, True))

    def test_mouse_positions_at_scale_2(self):
        self.check_mouse_positions()


class ScaledLightpenTest(test_lightpen.LightpenTest):
    """The light pen's cross at scale 2 with the border: drawn enlarged over the pointer."""

    VIEW, ARGS = harness.View(2, True), ["--scale", "2", "--border"]

    def setUp(self):
        display = harness.XServer(*SCREEN).__enter__()
        self.addCleanup(display.__exit__, None, None, None)
        super().setUp()


if __name__ == "__main__":
    unittest.main()
