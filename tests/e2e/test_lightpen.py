"""The light-pen cross in the real window. A test monitor (tests/roms/lightpen_monitor.asm)
paints every colour red and runs the device choice of the file ROM
(tests/roms/lightpen_fichier.asm), which installs the light pen. The right button shows the
cross; while the pointer moves, the cross is on the screen at the pointer: a black outline
and a white centre on the red window."""
import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

RED = harness.to8_rgb(0x0F, 0x00)
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
X, Y = 300, 200  # the pointer moves between (X, Y) and (X + 1, Y)


def cross_at(shot, x, y):
    """The cross centred on (x, y): white centre lines, black ends (8 x 8 bitmap, centre 3, 3)."""
    centre = [(x + d, y) for d in (-2, -1, 0, 1, 2)] + [(x, y + d) for d in (-2, -1, 1, 2)]
    ends = [(x - 3, y), (x + 3, y), (x, y - 3), (x, y + 3)]
    return all(shot.pixel(*p) == WHITE for p in centre) and all(shot.pixel(*p) == BLACK for p in ends)


def shows_cross(shot):
    return cross_at(shot, X, Y) or cross_at(shot, X + 1, Y)


class LightpenTest(unittest.TestCase):

    VIEW, ARGS = harness.View(), []  # the window as the program opens it

    def setUp(self):
        monitor = harness.rom_image("lightpen_monitor")
        self.ostra = harness.Ostra({"to8mon1.rom": monitor, "to8mon2.rom": monitor,
                                    "fichier.rom": harness.rom_image("lightpen_fichier")},
                                   args=self.ARGS, view=self.VIEW).start()
        self.addCleanup(self.ostra.__exit__, None, None, None)

    def keep_moving(self):
        """Moves the pointer to and fro by one pixel, without end, until the test ends."""
        # One xdotool process chaining its moves: starting a process per move leaves whole
        # frames without a movement on a loaded machine.
        w, view = self.ostra.window, self.ostra.view
        moves = []
        for _ in range(500):
            for x in (X, X + 1):
                moves += ["mousemove", "--window", w] + [str(c) for c in view.window_xy(x, Y)]
                moves += ["sleep", "0.004"]
        mover = subprocess.Popen(["sh", "-c", 'while :; do xdotool "$@"; done', "sh"] + moves,
                                 start_new_session=True)

        def stop():
            os.killpg(mover.pid, signal.SIGTERM)
            mover.wait(10)
        self.addCleanup(stop)

    def test_cross_follows_the_moving_pointer(self):
        o = self.ostra
        harness.wait_until(lambda: o.screenshot().pixel(100, 100) == RED, what="the red screen")
        o.mousemove(X, Y)
        o.click(3)
        self.keep_moving()
        harness.wait_until(lambda: shows_cross(o.screenshot()), what="the cross at the pointer")
        # Each frame copies the screen buffer over the cross; the cross drawn for the frame's
        # movements must be what shows between two copies, not lost to the next one.
        shots = [o.screenshot() for _ in range(6)]
        seen = sum(shows_cross(s) for s in shots)
        if seen < 5:
            shots[0].save_png(os.path.join(harness.artefact_dir(), "lightpen.png"))
        self.assertGreaterEqual(seen, 5, "the cross on %d of 6 pictures of a moving pointer" % seen)


if __name__ == "__main__":
    unittest.main()
