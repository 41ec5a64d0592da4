"""Scripted input of headless runs, with no X server: --type and the script's actions reach the
input test monitor (tests/roms/input_monitor.asm) through the keyboard's queue, joystick 0 and
the mouse, and the script's screenshots and quit work. The values are read back from PNG
screenshots as test_input.py reads them from the window."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_input import CONTROL_A2, KEY_DOWN, POINTER, PORT_A2, PORT_B2, byte_at, key_log  # noqa: E402

SCRIPT = """\
# keys, joystick 0, its button and the mouse of the input test monitor
30 press A
33 release A
40 press LSHIFT
41 press B
44 release B
45 release LSHIFT
50 joystick up-left
55 screenshot joystick.png
56 joystick centre
60 fire down
65 screenshot fire.png
66 fire up
70 mouse 403 301
71 click left
73 screenshot click.png
80 type é
100 quit
"""


class ScriptedInputTest(unittest.TestCase):

    def setUp(self):
        monitor = harness.rom_image("input_monitor")
        self.h = harness.Headless({"to8mon1.rom": monitor, "to8mon2.rom": monitor}, {"input.txt": SCRIPT})
        self.addCleanup(self.h.__exit__, None, None, None)

    def test_typed_text_reaches_the_monitor(self):
        result = self.h.run("--headless", "--type", "aZ2\\n", "--type-at", 30, "--frames", 120,
                            "--screenshot", "typed.png")
        self.assertEqual(result.returncode, 0, result.stderr)
        shot = self.h.png("typed.png")
        # a, Shift Z, Shift 2 (the é key), Entrée.
        self.assertEqual(key_log(shot), [0x2A, 0xA2, 0xA1, 0x46])
        self.assertEqual(byte_at(shot, KEY_DOWN), 0, "every key released")

    def test_script_actions_reach_the_monitor(self):
        result = self.h.run("--headless", "--script", "input.txt", "--screenshot", "end.png")
        self.assertEqual(result.returncode, 0, result.stderr)
        joystick, fire, click, end = (self.h.png(n) for n in ("joystick.png", "fire.png", "click.png", "end.png"))
        self.assertEqual(byte_at(joystick, PORT_A2), 0xFA, "up and left held: bits 0 and 2 low")
        self.assertEqual((byte_at(fire, PORT_B2), byte_at(fire, CONTROL_A2)), (0xBF, 0x44), "fire held")
        self.assertEqual(byte_at(fire, PORT_A2), 0xFF, "joystick back to the centre")
        self.assertEqual(byte_at(click, PORT_A2), 0xFE, "left button held")
        self.assertEqual([byte_at(click, POINTER + i) for i in range(4)], [1, 45, 1, 147],
                         "the pointer position fetched: Y 301, X 403")
        self.assertEqual(key_log(end), [0x2A, 0x8F, 0x21], "A, Shift B, é")
        self.assertEqual((byte_at(end, PORT_A2), byte_at(end, PORT_B2)), (0xFF, 0xFF), "all released")


if __name__ == "__main__":
    unittest.main()
