"""Keyboard, joystick 0 and mouse in the real window. A test monitor
(tests/roms/input_monitor.asm) runs in monitor bank 1, takes keys in its IRQ handler from the
patched keyboard routine's operand cell 0xF0F8 when bit 1 of 0xE7C0 tells of a key event,
shows key-down (bit 0 of 0xE7C8), the games PIA's ports and a frame counter, and, while the
left mouse button is held, fetches the pointer position through the monitor's hook at 0xF429
and darkens the byte under it. The test types with xdotool and reads the values back from
screenshots: each value is a point byte drawn 8 TO8 lines high, set bits dark."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

# Status columns of lines 0-7 (see input_monitor.asm).
FRAMES, KEY_CELL, KEY_DOWN, PORT_A2, PORT_B2, CONTROL_A2, POINTER = 0, 2, 4, 6, 8, 10, 12
STATUS, KEY_LOG = 0, 1  # blocks of 8 TO8 lines


def dark(rgb):
    return sum(rgb) < 384


def byte_at(shot, column, block=STATUS):
    """The point byte shown at a column of a block, from the middle line of the block."""
    y = 16 * block + 8
    return sum(1 << (7 - j) for j in range(8) if dark(shot.pixel(16 * column + 2 * j, y)))


def key_log(shot):
    """The keys taken by the IRQ handler, in order (the log ends at the first empty cell)."""
    keys = []
    for column in range(40):
        v = byte_at(shot, column, KEY_LOG)
        if v == 0:
            break
        keys.append(v)
    return keys


class InputMonitor(unittest.TestCase):
    """The program running the input test monitor, and what its screen shows."""

    def start(self, args=(), view=None):
        monitor = harness.rom_image("input_monitor")
        self.ostra = harness.Ostra({"to8mon1.rom": monitor, "to8mon2.rom": monitor}, args=args, view=view).start()
        self.addCleanup(self.ostra.__exit__, None, None, None)
        self.assert_running()

    def shot(self):
        return self.ostra.screenshot()

    def wait_for(self, what, condition, timeout=20):
        """Waits until condition(screenshot) holds; on failure keeps the last picture."""
        last = {}

        def holds():
            last["shot"] = self.shot()
            return condition(last["shot"])
        try:
            harness.wait_until(holds, timeout, 0.1, what)
        except AssertionError:
            path = os.path.join(harness.artefact_dir(), "input-%s.png" % what.replace(" ", "_"))
            last["shot"].save_png(path)
            raise AssertionError("timed out waiting for %s (picture in %s)" % (what, path))
        return last["shot"]

    def wait_byte(self, column, value, what):
        return self.wait_for(what, lambda s: byte_at(s, column) == value)

    def check_mouse_positions(self):
        """The position the ROM fetches, and the byte it darkens there, are where the pointer
        is on the picture (ostra.mousemove takes picture positions at every scale)."""
        o = self.ostra
        for x, y in [(200, 150), (403, 301)]:
            o.mousemove(x, y)
            harness.xdotool("mousedown", 1)
            try:
                self.wait_byte(PORT_A2, 0xFE, "left button held")
                shot = self.wait_for("the position fetched at %d, %d" % (x, y), lambda s: [
                    byte_at(s, POINTER + i) for i in range(4)] == [y >> 8, y & 0xFF, x >> 8, x & 0xFF])
            finally:
                harness.xdotool("mouseup", 1)
            # The byte under the pointer: 16 picture pixels wide, one TO8 line (2 picture lines).
            x0, y0 = x // 16 * 16, y // 2 * 2
            self.wait_for("a dark byte under %d, %d" % (x, y), lambda s: all(
                dark(s.pixel(x0 + i, y0 + j)) for i in range(16) for j in range(2)))
            shot = self.wait_byte(PORT_A2, 0xFF, "left button released")
            self.assertFalse(dark(shot.pixel(x0 + 16, y0)), "only the byte under the pointer")
        self.assertTrue(dark(shot.pixel(200, 150)), "the first mark stays")

    def assert_running(self):
        """The program's frame counter moves: the machine is running its frames."""
        first = byte_at(self.wait_for("the test monitor's screen",
                                      lambda s: byte_at(s, CONTROL_A2) == 0xC4), FRAMES)
        self.wait_for("the frame counter to move", lambda s: byte_at(s, FRAMES) != first)


class InputTest(InputMonitor):
    """The keys by their place (the positional keyboard, Xvfb's layout being a US one)."""

    def setUp(self):
        self.start(args=["--keyboard", "positional"])

    def test_keys_and_joystick(self):
        o = self.ostra
        o.key("a", "b")
        self.wait_for("a and b", lambda s: key_log(s) == [0x2A, 0x0F])
        # Fast typing: three keys whose events all fall within a frame or two.
        o.key("c", "d", "e", delay=0)
        self.wait_for("c, d and e in order", lambda s: key_log(s) == [0x2A, 0x0F, 0x1F, 0x1B, 0x1A])
        o.keydown("Shift_L")
        o.key("a")
        o.keyup("Shift_L")
        shot = self.wait_for("Shift a", lambda s: len(key_log(s)) == 6 and byte_at(s, KEY_DOWN) == 0)
        self.assertEqual(key_log(shot)[5], 0xAA)

        # NumLock off: the keypad is joystick 0, right Control its fire button.
        o.key("Num_Lock")
        o.keydown("KP_Up")
        self.wait_byte(PORT_A2, 0xFE, "joystick up")
        o.keydown("KP_Left")
        self.wait_byte(PORT_A2, 0xFB, "joystick left over up")
        o.keyup("KP_Left")
        self.wait_byte(PORT_A2, 0xFE, "joystick back to up")
        o.keyup("KP_Up")
        self.wait_byte(PORT_A2, 0xFF, "joystick released")
        o.keydown("Control_R")
        self.wait_for("fire held", lambda s: (byte_at(s, PORT_B2), byte_at(s, CONTROL_A2)) == (0xBF, 0x44))
        o.keyup("Control_R")
        shot = self.wait_for("fire released",
                             lambda s: (byte_at(s, PORT_B2), byte_at(s, CONTROL_A2)) == (0xFF, 0xC4))
        self.assertEqual(len(key_log(shot)), 6, "joystick keys are no keyboard events")

    def test_mouse_draws_where_the_pointer_is(self):
        self.check_mouse_positions()

    def test_commands_leave_and_resume_emulation(self):
        # F10 opens the debugger, Escape the main menu, between two frames; Escape closes
        # either. Coming back reinstalls the keyboard, which drops the key held meanwhile.
        # The Escape that opens the menu comes right after the one that closed the debugger,
        # whose release the debugger took: it must still count as a new key.
        o = self.ostra
        for command in ["F10", "Escape"]:
            o.keydown("a")
            self.wait_byte(KEY_DOWN, 1, "a held before " + command)
            o.key(command)
            self.wait_for("the screen of " + command, lambda s: len(s.colours()) > 2)
            o.key("Escape")
            self.wait_for("the test monitor back after " + command,
                          lambda s: len(s.colours()) == 2 and byte_at(s, KEY_DOWN) == 0)
            o.keyup("a")
            self.assert_running()
        self.assertIsNone(o.process.poll())

class FrenchKeyboardTest(InputMonitor):
    """The program started on an X server with the French layout, as a French PC gives it."""

    def setUp(self):
        french = harness.FrenchKeyboard().__enter__()
        self.addCleanup(french.__exit__, None, None, None)
        self.start()

    def test_keys_at_the_places_of_scan_codes_43_51_86(self):
        # The * key right of M, the ; key and the < key left of W.
        self.ostra.key("asterisk", "semicolon", "less")
        self.wait_for("* ; and <", lambda s: key_log(s) == [0xBC, 0x3F, 0xCF])

    def test_punctuation_keys_type_the_to8_keys_of_their_labels(self):
        # Allegro has no key codes of its own for these: ) ^ $ ù reach the TO8 keys at their
        # places (scan codes 12, 26, 27, 40), ² none, and the a after them shows it typed nothing.
        self.ostra.key("parenright", "dead_circumflex", "dollar", "ugrave", "twosuperior", "a")
        self.wait_for(") ^ $ ù ² a", lambda s: key_log(s) == [0x4C, 0x4D, 0x3C, 0x45, 0x2A])

    def test_a_key_released_after_shift_is_up(self):
        o = self.ostra
        o.keydown("a")
        self.wait_byte(KEY_DOWN, 1, "a held")
        o.keydown("Shift_L")
        o.keyup("a")
        try:
            self.wait_byte(KEY_DOWN, 0, "a released while Shift is held")
        finally:
            o.keyup("Shift_L")
        self.assertEqual(key_log(self.shot()), [0x2A])


if __name__ == "__main__":
    unittest.main()
