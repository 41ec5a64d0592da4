"""The window's own keys, which never reach the TO8: F11 switches real-time speed, Pause
stops the frames (the title says so) until it is pressed again, F12 writes the picture as a
PNG numbered from ostra-0001.png, the same as --screenshot writes at the end of the run, at
every scale. The menus test monitor (tests/roms/menus_monitor.asm) counts the frames on screen."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_menus import FRAMES16, MenusMonitor  # noqa: E402


def title(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout.strip()


class WindowKeysTest(MenusMonitor):

    def frame_count(self, ostra):
        high, low = self.screen_bytes(ostra.screenshot(), FRAMES16, 2)
        return high << 8 | low

    def test_f11_switches_real_time_speed(self):
        ostra = self.start()
        self.assert_paced(ostra, True, "paced at start")
        ostra.key("F11")
        self.assert_paced(ostra, False, "full speed after F11")
        ostra.key("F11")
        self.assert_paced(ostra, True, "paced after a second F11")

    def test_pause_stops_the_frames_and_f12_writes_the_picture_of_the_screenshot_option(self):
        view = harness.View(2, border=True)
        with harness.XServer(1600, 1000):
            ostra = self.start(args=["--scale", 2, "--border", "--screenshot", "exit.png",
                                     "--screenshot-folder", "shots"], view=view, **{"shots/.keep": b""})
            ostra.key("Pause")
            harness.wait_until(lambda: title(ostra.window) == "Ostra (pause)", what="the title of a pause")
            first = self.frame_count(ostra)
            time.sleep(1)
            self.assertEqual(self.frame_count(ostra), first, "no frame runs while paused")
            ostra.key("F12", "F12")
            shots = [os.path.join("shots", "ostra-%04d.png" % n) for n in (1, 2)]
            harness.wait_until(lambda: all(os.path.exists(ostra.path(s)) for s in shots), what="two screenshots")
            harness.wait_until(lambda: ostra.output().count("screenshot written") == 2, what="their notes")
            self.assertIn("ostra: screenshot written to %s\n" % shots[0], ostra.output())
            ostra.close_window()  # during the pause: the run ends, --screenshot written
            self.assertEqual(ostra.wait_exit(), 0)
            with open(ostra.path(shots[0]), "rb") as f, open(ostra.path("exit.png"), "rb") as g:
                self.assertEqual(f.read(), g.read(), "F12 writes what --screenshot writes")
            picture = harness.read_png(ostra.path(shots[0]))
            self.assertEqual((picture.width, picture.height), (640, 400), "the picture at any scale")

    def test_pause_again_resumes(self):
        ostra = self.start()
        ostra.key("Pause")
        harness.wait_until(lambda: title(ostra.window) == "Ostra (pause)", what="the title of a pause")
        ostra.key("Pause")
        harness.wait_until(lambda: title(ostra.window) == "Ostra", what="the title back")
        first = self.frame_count(ostra)
        harness.wait_until(lambda: self.frame_count(ostra) != first, what="the frames running again")


if __name__ == "__main__":
    unittest.main()
