"""What the window's own keys tell over the picture, in the real window: F12, F11, F5 and F6 and
Pause each show a short message low on the picture's left, which goes after about two
seconds (the picture is then whole again); during a pause Escape, F9 and F10 open the main menu,
the options menu and the debugger at once, the pause staying on behind them, its mark under the
menu."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_menus import BLUE, DIALOG, MAIN_TITLE, OPTIONS_TITLE  # noqa: E402

MESSAGE = (0, 364, 640, 24)  # where the messages show
MARK = (560, 380, 80, 20)   # the pause mark
BLACK = (0, 0, 0)


def title(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout.strip()


class MessagesTest(unittest.TestCase):

    def setUp(self):
        self.ostra = harness.Ostra()
        self.addCleanup(self.ostra.__exit__, None, None, None)
        self.ostra.start()
        self.picture = harness.wait_until(lambda: self.ostra.screenshot(), what="the first picture")

    def shown(self, text, region=MESSAGE):
        return harness.find_text(self.ostra.screenshot(), text, BLUE, region)

    def assert_message(self, key, text):
        """The key shows text for one to four seconds; then the picture has no message left."""
        self.ostra.key(key)
        harness.wait_until(lambda: self.shown(text), what='"%s" after %s' % (text, key))
        since = time.monotonic()
        harness.wait_until(lambda: not self.shown(text), 10, 0.1, '"%s" to go' % text)
        self.assertGreater(time.monotonic() - since, 1.0, text + ": shown a while")
        self.assertEqual(self.ostra.screenshot().region(*MESSAGE).rgb, self.picture.region(*MESSAGE).rgb,
                         text + ": the picture under it again")

    def test_each_window_key_tells_what_it_did(self):
        quick = os.path.join(self.ostra.config, "ostra", "quick.state")
        for key, text in [("F12", "Copie d'écran dans ostra-0001.png"),
                          ("F11", "a donf... : le TO8 au plus vite"),
                          ("F11", "Vitesse exacte"),
                          ("F5", "État sauvé dans " + quick),
                          ("F6", "État chargé de " + quick)]:
            with self.subTest(key=key, text=text):
                self.assert_message(key, text)
        self.assertTrue(os.path.exists(self.ostra.path("ostra-0001.png")))
        self.assertTrue(os.path.exists(quick))

    def test_pause_tells_and_the_menus_open_at_once_behind_it(self):
        o = self.ostra
        self.assert_message("Pause", "Pause : la touche Pause fait repartir le TO8")
        self.assertEqual(title(o.window), "Ostra (pause)")
        self.assertIsNotNone(self.shown("PAUSE", MARK), "the pause mark stays")
        for key, shows, colour in [("Escape", MAIN_TITLE, BLUE), ("F9", OPTIONS_TITLE, BLUE),
                                   ("F10", "Kalvo integrated debugger", BLACK)]:
            with self.subTest(key):
                o.key(key)
                shot = harness.wait_until(
                    lambda: (lambda s: s if harness.find_text(s, shows, colour) else None)(o.screenshot()),
                    what=key + " during the pause")
                if colour == BLUE:
                    self.assertIsNotNone(harness.find_text(shot, "PAUSE", BLUE, MARK), "the mark under the menu")
                self.assertEqual(title(o.window), "Ostra (pause)")
                o.key("Escape")
                harness.wait_until(lambda: not harness.find_text(o.screenshot(), shows, colour),
                                   what="the dialog to close")
                self.assertEqual(title(o.window), "Ostra (pause)", "still paused after " + key)
        o.key("Pause")
        harness.wait_until(lambda: title(o.window) == "Ostra", what="the pause to end")
        harness.wait_until(lambda: self.shown("PAUSE", MARK) is None, what="the mark to go")


if __name__ == "__main__":
    unittest.main()
