"""Save states in the real window: F5 saves the quick slot and F6 loads it, the options menu's
"Sauver l'état" and "Charger l'état" save and load a file chosen in states/, and a refused file
is told in an alert. The input test monitor (tests/roms/input_monitor.asm) logs on screen every
key its interrupt handler takes: the log tells whether F5 or F6 reached the TO8, and, as it lies
in video memory, a load that restores the machine of before a key brings back the log of before.
Each test has its own settings folder (XDG_CONFIG_HOME) inside its own folder."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_input import FRAMES, InputMonitor, byte_at, key_log  # noqa: E402

BLUE = (0, 0, 255)     # menu texts
DIALOG = (20, 10, 474, 184)  # the options menu and the box of the state buttons beside it
A = 0x2A               # the TO8 code of the A key


class SaveStateWindowTest(InputMonitor):

    def start(self, files=None):
        monitor = harness.rom_image("input_monitor")
        self.ostra = harness.Ostra({"to8mon1.rom": monitor, "to8mon2.rom": monitor}, files=files)
        self.addCleanup(self.ostra.__exit__, None, None, None)
        self.quick_slot = self.ostra.path("config/ostra/quick.state")
        self.ostra.start(env={"XDG_CONFIG_HOME": self.ostra.path("config")})
        self.assert_running()

    def wait_file(self, path, what):
        harness.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, what=what)

    def frames_later(self, n=10):
        """Waits until the monitor has counted n more frames."""
        first = byte_at(self.shot(), FRAMES)
        self.wait_for("%d frames more" % n, lambda s: (byte_at(s, FRAMES) - first) % 256 >= n)

    def wait_text(self, text, region=DIALOG):
        return self.wait_for('"%s" on screen' % text, lambda s: harness.find_text(s, text, BLUE, region))

    def test_f5_and_f6_save_and_load_the_quick_slot_without_reaching_the_to8(self):
        self.start()
        o = self.ostra
        o.key("F5")
        self.wait_file(self.quick_slot, "the quick slot written")
        self.frames_later()
        self.assertEqual(key_log(self.shot()), [], "F5 is no TO8 key")
        o.key("a")
        self.wait_for("a taken", lambda s: key_log(s) == [A])
        o.key("F6")
        self.wait_for("the machine of before a: its empty key log", lambda s: key_log(s) == [])
        self.frames_later()
        self.assertEqual(key_log(self.shot()), [], "F6 is no TO8 key")
        o.key("a")
        self.wait_for("a taken again after the load", lambda s: key_log(s) == [A])

    def test_options_menu_saves_and_loads_a_state_file(self):
        self.start({"states/bad.state": b"OSTRASAV\x01\x00\x00\x00"})
        o = self.ostra
        o.key("F9")
        shot = self.wait_text("Sauver l'")
        shot.save_png(os.path.join(harness.artefact_dir(), "options_menu_states.png"))
        self.assertIsNotNone(harness.find_text(shot, "harger l'état", BLUE, DIALOG))
        o.key("v")
        self.wait_text("Sauver l'état", None)
        o.type("one")  # the selector opens in states/; .state is added
        o.key("Return")
        self.wait_file(o.path("states/one.state"), "states/one.state written")

        o.key("a")
        self.wait_for("a taken", lambda s: key_log(s) == [A])
        o.key("F9")
        self.wait_text("harger l'état")
        o.key("c")
        self.wait_text("Charger l'état", None)
        o.type("one.state")
        o.key("Return")
        self.wait_for("the machine of before a: its empty key log", lambda s: key_log(s) == [])

        o.key("F9")
        self.wait_text("harger l'état")
        o.key("c")
        self.wait_text("Charger l'état", None)
        o.type("bad.state")
        o.key("Return")
        shot = self.wait_text("tronqué : 12 octets", None)
        shot.save_png(os.path.join(harness.artefact_dir(), "state_refused.png"))
        self.assertIsNotNone(harness.find_text(shot, "bad.state", BLUE))
        self.assertIn("/states/bad.state: truncated: 12 bytes\n", o.output("stderr"))
        o.key("Return")
        self.wait_for("the monitor back, as it was", lambda s: len(s.colours()) == 2 and key_log(s) == [])
        self.assert_running()


if __name__ == "__main__":
    unittest.main()
