"""The window fits the screen, on X servers of the test's own: with no scale asked for, the
largest whose window (and border) fits; a scale asked for that does not fit gets one line on
standard error, a message on the picture, and the largest that fits. The menus and the debugger
are drawn at the window's scale over the picture, centred in the window, exactly the scale-1
dialogs enlarged."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_menus import BLUE, CYAN, MAIN_TITLE, MenusMonitor  # noqa: E402

MENU = (20, 10, 604, 184)  # the main menu and the box beside it, shadows included


class FitScreenTest(MenusMonitor):

    def test_the_scale_chosen_on_a_small_screen(self):
        cases = [  # (arguments, the view it gets, the line on standard error)
            ([], harness.View(2), None),
            (["--border"], harness.View(1, border=True), None),
            (["--scale", 3], harness.View(2),
             "ostra: scale 3 does not fit the 1280 x 1024 screen (1920 x 1200): scale 2, the largest that fits"),
            (["--scale", 2, "--border"], harness.View(1, border=True),
             "ostra: scale 2 does not fit the 1280 x 1024 screen (1408 x 928 with the border): scale 1, "
             "the largest that fits"),
        ]
        with harness.XServer(1280, 1024):
            for args, view, line in cases:
                with self.subTest(args):
                    ostra = self.start(args=args, view=view)
                    self.assertEqual(harness.window_size(ostra.window), view.size)
                    self.assertEqual(harness.ostra_lines(ostra.output("stderr")), [line] if line else [])
                    if line:
                        self.wait_text(ostra, "Échelle %d trop grande pour l'écran : échelle %d"
                                       % (args[1], view.scale), (0, 364, 640, 24))
                    ostra.__exit__(None, None, None)

    def test_menus_at_scale_2_are_the_scale_1_menus_enlarged_and_centred(self):
        ostra = self.start()
        at_scale_1 = self.press(ostra, "Escape", MAIN_TITLE, MENU).region(*MENU)
        ostra.__exit__(None, None, None)
        view = harness.View(2, border=True)
        with harness.XServer(1600, 1000):
            ostra = self.start(args=["--scale", 2, "--border"], view=view)
            shot = self.press(ostra, "Escape", MAIN_TITLE, MENU)
            self.keep(shot, "main_menu_scale_2.png")
            self.assertEqual(shot.region(*MENU).rgb, at_scale_1.rgb, "the menu drawn as at scale 1, enlarged")
            window = ostra.window_shot()
            cyan = [x for x in range(window.width) if window.pixel(x, view.window_xy(0, 100)[1]) == CYAN]
            left, right = min(cyan), window.width - 1 - max(cyan)
            self.assertLessEqual(abs(left - right), 4, "centred across the window (%d left, %d right)" % (left, right))
            self.assertEqual(left, view.window_xy(21, 0)[0], "inside the frame at the picture's (20, 10)")
            ostra.key("Escape")
            self.wait_menu_closed(ostra)
            ostra.key("F10")
            self.wait_text(ostra, "Kalvo integrated debugger", (0, 18, 240, 16), (0, 0, 0))


if __name__ == "__main__":
    unittest.main()
