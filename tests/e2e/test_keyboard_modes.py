"""The keyboard's two modes in the real window, on the built-in firmware's monitor: on the X
server's US layout (Xvfb's own) the symbolic mode is the default and types what the keys show,
"M 6000" as typed; the positional mode types the TO8 keys at the PC keys' places, as a French
keyboard has them ("m -ààà" for the keys of "m 6000"). On a French layout the default is
positional.
The options menu shows the mode in use and switches it."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import builtin_firmware  # noqa: E402
import harness  # noqa: E402
from test_menus import BLUE, DIALOG, OPTIONS_TITLE  # noqa: E402

POSITIONAL, SYMBOLIC = (320, 116), (320, 140)  # the options menu's radio buttons


def radio_selected(shot, place):
    return shot.pixel(place[0] + 4, place[1] + 8) == BLUE  # the dot inside the circle


class KeyboardModesTest(unittest.TestCase):

    def setUp(self):
        self.fw = builtin_firmware.Firmware()

    def start(self, args=()):
        ostra = harness.Ostra(bios=False, args=args)
        self.addCleanup(ostra.__exit__, None, None, None)
        ostra.start()
        start = [p.rgb for p in self.fw.start_screen()]
        harness.wait_until(lambda: ostra.screenshot().rgb in start, what="the start screen")
        return ostra

    def monitor_line(self, ostra, typed, shows):
        """The monitor from the start screen (its digit 1, typed by the key of 1 and &), then the
        keys of `typed`: the line of the monitor that ends the same as `shows`."""
        ostra.key("1")
        harness.wait_until(lambda: any(r.startswith("Moniteur Ostra") for r in self.fw.text(ostra.screenshot())),
                           what="the monitor")
        ostra.type(typed)
        return harness.wait_until(lambda: next((r for r in self.fw.text(ostra.screenshot()) if r.endswith(shows)),
                                               None), what='"%s" on the monitor\'s line' % shows)

    def options_menu(self, ostra):
        ostra.key("F9")
        return harness.wait_until(lambda: (lambda s: s if harness.find_text(s, OPTIONS_TITLE, BLUE, DIALOG) else None)(
            ostra.screenshot()), what="the options menu")

    def test_each_mode_on_a_us_layout(self):
        # (arguments, what is typed, what the monitor shows, the radio button selected). xdotool
        # types a capital with Shift in its key events' state alone, which the positional keys do
        # not see: the positional case types small letters.
        cases = [
            ([], "M 6000", "M 6000", SYMBOLIC),
            (["--keyboard", "positional"], "m 6000", "m -ààà", POSITIONAL),
        ]
        for args, typed, shows, selected in cases:
            with self.subTest(args):
                ostra = self.start(args)
                self.monitor_line(ostra, typed, shows)
                shot = self.options_menu(ostra)
                self.assertTrue(radio_selected(shot, selected), "the mode in use is the one selected")
                self.assertFalse(radio_selected(shot, POSITIONAL if selected == SYMBOLIC else SYMBOLIC))
                ostra.__exit__(None, None, None)

    def test_the_menu_switches_the_mode(self):
        ostra = self.start(["--keyboard", "positional"])
        self.options_menu(ostra)
        ostra.key("y")  # "s&ymbolique"
        ostra.key("Escape")
        harness.wait_until(lambda: harness.find_text(ostra.screenshot(), OPTIONS_TITLE, BLUE, DIALOG) is None,
                           what="the menu to close")
        self.monitor_line(ostra, "D 60", "D 60")
        with open(os.path.join(ostra.config, "ostra", "ostra.cfg")) as f:
            self.assertIn("keyboard = symbolic\n", f.read())

    def test_a_french_layout_is_positional_by_default(self):
        with harness.FrenchKeyboard():
            ostra = self.start()
            shot = self.options_menu(ostra)
            self.assertTrue(radio_selected(shot, POSITIONAL))
            self.assertFalse(radio_selected(shot, SYMBOLIC))


if __name__ == "__main__":
    unittest.main()
