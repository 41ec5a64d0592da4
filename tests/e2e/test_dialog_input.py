"""The keyboard and the close button around the dialogs, in the real window. A key typed in the
instant before a menu or the debugger opens is the dialog's and never reaches the TO8 (the
input test monitor, tests/roms/input_monitor.asm, logs every key its IRQ handler takes). The
window's close button ends the program while a menu, a file selector, the debugger, its menu
or an alert is open, as it does between frames: status 0 and the WAV capture finished."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_input import InputMonitor, key_log  # noqa: E402

BLUE = (0, 0, 255)  # the menus' text
BLACK = (0, 0, 0)   # the debugger's text
MAIN_MENU = ("Escape", "OSTRA ALPHA 0.7", BLUE)
DEBUGGER = ("F10", "Kalvo integrated debugger", BLACK)


class KeysTypedAsADialogOpens(InputMonitor):

    def setUp(self):
        self.start()

    def test_a_key_typed_right_after_the_command_never_reaches_the_to8(self):
        o = self.ostra
        for command in ["Escape", "F10"]:
            # b 100 ms after the command: the dialog is opening, and b is typed for it.
            o.key(command, "b", delay=100)
            self.wait_for("the screen of " + command, lambda s: len(s.colours()) > 2)
            o.key("Escape")
            self.wait_for("the test monitor back after " + command, lambda s: len(s.colours()) == 2)
        o.key("c")
        self.wait_for("c alone in the key log", lambda s: key_log(s) == [0x1F])


class CloseButtonInADialog(unittest.TestCase):

    def test_the_close_button_ends_the_run_while_a_dialog_is_open(self):
        cases = [
            ("the main menu", [MAIN_MENU]),
            ("a file selector", [MAIN_MENU, ("d", "Gestion des disquettes", BLUE),
                                 ("0", "Choisissez votre DISK 0", BLUE)]),
            ("the debugger", [DEBUGGER]),
            ("the debugger's menu", [DEBUGGER, ("alt+c", "Go to breakpoint", BLACK)]),
            ("an alert of the debugger", [DEBUGGER, ("g", "Pas une adresse hexadécimale :", BLACK)]),
        ]
        for name, steps in cases:
            with self.subTest(name), harness.Ostra(args=["--wav", "sound.wav"]) as ostra:
                for key, text, colour in steps:
                    ostra.key(key)
                    harness.wait_until(lambda: harness.find_text(ostra.screenshot(), text, colour),
                                       what='"%s" on screen in %s' % (text, name))
                ostra.close_window()
                self.assertEqual(ostra.wait_exit(), 0, name)
                with open(ostra.path("sound.wav"), "rb") as f:
                    data = f.read()
                self.assertGreater(len(data), 44, name)
                self.assertEqual(int.from_bytes(data[40:44], "little"), len(data) - 44,
                                 name + ": the WAV's data size written")
            # The next program's window is told apart from this one's only once this one is gone.
            harness.wait_until(lambda: not harness.xdotool_search("^Ostra$"), what="the window gone")


if __name__ == "__main__":
    unittest.main()
