"""The debugger in the real window, on a running test monitor (tests/roms/menus_monitor.asm):
F10 opens it with the listing from PC and the register, processor and I/O views, every box
inside the 640 x 400 window; F7 steps; Escape resumes emulation; an address typed into the
field and G, pressed while the field has the focus, run to it and the debugger opens there
again; R clears the breakpoint; a field that is no address answers with an alert; the Help
menu shows the keys. The texts are read off the screenshots as Allegro's font draws them;
the first picture is kept among the artefacts."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLACK = (0, 0, 0)  # the debugger's text colour
TITLE = (0, 18, 240, 16)
LISTING = (2, 32, 480, 160)
LOG = (2, 198, 480, 120)
KEYS = (2, 324, 480, 72)
REGISTERS = (490, 32, 144, 220)
FIELD = (600, 263)  # right of the longest text, so that the pointer hides none of it
FIELD_BOX = (490, 258, 144, 12)
FIELD_START = (490, 258, 24, 12)
PERIPH = (490, 276, 144, 120)
HEX_UPPER, HEX_LOWER = "0123456789ABCDEF", "0123456789abcdef"

COLOURS = harness.MENUS_MONITOR_COLOURS
FRAMES = 361  # screen position of the monitor's frame counter


def main_loop_address(monitor):
    """Address of the monitor's JSR to its once-a-frame routine at $F000, the top of its loop."""
    return 0xE000 + monitor.index(bytes([0xBD, 0xF0, 0x00]))


class DebuggerTest(unittest.TestCase):

    def setUp(self):
        self.monitor = harness.rom_image("menus_monitor")
        self.ostra = harness.Ostra({"to8mon1.rom": self.monitor})
        self.addCleanup(self.ostra.__exit__, None, None, None)
        self.ostra.start()

    def frame_counter(self):
        return harness.bitmap16_byte(self.ostra.screenshot(), FRAMES, COLOURS)

    def wait_debugger(self, what):
        return harness.wait_until(
            lambda: (lambda s: s if harness.find_text(s, "Kalvo integrated debugger", BLACK, TITLE)
                     else None)(self.ostra.screenshot()), what=what)

    def shown_pc(self, shot):
        at = harness.find_text(shot, "PC=", BLACK, REGISTERS)
        self.assertIsNotNone(at, "PC= in the register box")
        digits = harness.read_text(shot, at[0] + 24, at[1], 4, HEX_LOWER, BLACK)
        self.assertNotIn("?", digits, "PC=" + digits)
        return int(digits, 16)

    def listing_addresses(self, shot):
        at = harness.find_text(shot, "%04X " % self.shown_pc(shot), BLACK, LISTING)
        self.assertIsNotNone(at, "a listing line for PC")
        # The box of 160 pixels shows 19 of the 20 lines; the last one is under its scroll bar.
        return at, [harness.read_text(shot, at[0], at[1] + 8 * i, 4, HEX_UPPER, BLACK)
                    for i in range(19)]

    def wait_pc(self, pc, what):
        def there():
            shot = self.ostra.screenshot()
            found = harness.find_text(shot, "PC=%04x" % pc, BLACK, REGISTERS)
            return shot if found else None
        return harness.wait_until(there, what=what)

    def click(self, x, y):
        self.ostra.mousemove(x, y)
        self.ostra.click()

    def focus_field(self):
        """Clicks into the address field until it shows its text cursor (a click that comes
        before the dialog has seen the pointer arrive is lost)."""
        def focused():
            self.click(*FIELD)
            return BLACK in self.ostra.screenshot().region(*FIELD_START).colours()
        harness.wait_until(focused, what="the address field to take the focus")

    def field_shows(self, text):
        return harness.find_text(self.ostra.screenshot(), text, BLACK, FIELD_BOX)

    def type_address(self, text):
        """Types into the address field and leaves the focus there: the command keys are
        no hexadecimal digits, and the field passes them on."""
        self.focus_field()
        self.ostra.type(text)
        harness.wait_until(lambda: self.field_shows(text), what='"%s" in the field' % text)

    def answer_alert(self, text):
        """Waits for an alert that says text, and closes it with Return."""
        harness.wait_until(lambda: harness.find_text(self.ostra.screenshot(), text, BLACK),
                           what='the alert "%s"' % text)
        self.ostra.key("Return")
        harness.wait_until(lambda: not harness.find_text(self.ostra.screenshot(), text, BLACK),
                           what="the alert to close")

    def resume_and_see_frames(self):
        self.ostra.key("Escape")
        harness.wait_until(lambda: not harness.find_text(self.ostra.screenshot(),
                                                         "Kalvo integrated debugger", BLACK, TITLE),
                           what="the debugger to close")
        first = harness.wait_until(self.frame_counter, what="the monitor's frame counter")
        harness.wait_until(lambda: self.frame_counter() not in (None, first),
                           what="frames running again")

    def test_views_step_resume_and_run_to_an_address(self):
        ostra = self.ostra
        harness.wait_until(self.frame_counter, what="the monitor running")
        ostra.key("F10")
        shot = self.wait_debugger("F10 to open the debugger")
        shot.save_png(os.path.join(harness.artefact_dir(), "debugger.png"))

        pc = self.shown_pc(shot)
        at, addresses = self.listing_addresses(shot)
        self.assertLess(at[1] - LISTING[1], 8, "the listing starts at PC on its first line")
        self.assertNotIn("?", "".join(addresses))
        values = [int(a, 16) for a in addresses]
        self.assertEqual(values[0], pc)
        self.assertEqual(values, sorted(set(values)), "one instruction after another")
        for text in ["PC=%04X DP=" % pc, "cycles="]:
            self.assertIsNotNone(harness.find_text(shot, text, BLACK, LOG), text)
        for text in ["GATE MODE PAGE", "E7DC=7B", "GATE VIDEO", "6846"]:
            self.assertIsNotNone(harness.find_text(shot, text, BLACK, PERIPH), text)

        ostra.key("F7")
        stepped = harness.wait_until(
            lambda: (lambda s: s if self.shown_pc(s) != pc else None)(ostra.screenshot()),
            what="F7 to move PC")
        self.assertEqual(self.listing_addresses(stepped)[1][0], "%04X" % self.shown_pc(stepped))

        self.resume_and_see_frames()

        ostra.key("F10")
        self.wait_debugger("F10 to open the debugger again")
        self.focus_field()
        ostra.type("zz")  # no hexadecimal digits: the field takes neither
        ostra.key("g")
        self.answer_alert("Pas une adresse hexadécimale :")
        before = self.wait_debugger("the debugger after the alert")
        self.assertFalse(self.field_shows("z"))
        loop = main_loop_address(self.monitor)
        self.assertNotEqual(self.shown_pc(before), loop, "the monitor waits in its frame routine")
        self.type_address("%x" % loop)
        # "Go to breakpoint" asks first; "&No" leaves everything as it is.
        self.click(30, 6)      # the menu bar's "&Commands"
        harness.wait_until(lambda: harness.find_text(ostra.screenshot(), "Go to breakpoint", BLACK),
                           what="the Commands menu")
        self.click(70, 47)     # its "Go to breakpoint"
        harness.wait_until(lambda: harness.find_text(ostra.screenshot(), "Go to %04x ?" % loop, BLACK),
                           what="the question before running")
        ostra.key("n")
        harness.wait_until(lambda: not harness.find_text(ostra.screenshot(), "Go to %04x ?" % loop,
                                                         BLACK), what="the question to close")
        shot = self.wait_debugger("the debugger still open after No")
        self.assertEqual(self.shown_pc(shot), self.shown_pc(before))
        self.assertTrue(self.field_shows("%x" % loop))
        self.focus_field()
        ostra.key("g")
        self.wait_pc(loop, "the breakpoint at the top of the monitor's loop")
        # The dialog draws its boxes one after the other: a picture taken between two of them
        # shows the new PC beside the keys box of before.
        shot = harness.wait_until(
            lambda: (lambda s: s if harness.find_text(s, "Point d'arrêt : %04X" % loop, BLACK, KEYS)
                     else None)(ostra.screenshot()), what="the keys box naming the breakpoint")
        self.assertEqual(self.listing_addresses(shot)[1][0], "%04X" % loop)

        # Into the frame routine, where the beam bit that it waits for cannot change while
        # the debugger steps: F8 runs on until a held Escape stops it, and the debugger stays.
        ostra.key("F7")
        self.wait_pc(0xF000, "F7 into the frame routine")
        ostra.key("F7")
        self.wait_pc(0xF003, "F7 over its LDA")
        ostra.key("F8")
        ostra.keydown("Escape")
        time.sleep(0.3)
        ostra.keyup("Escape")
        time.sleep(1.0)  # an Escape that reached the dialog would have closed it by now
        shot = self.wait_debugger("the debugger still open after step over")
        self.assertIn(self.shown_pc(shot), (0xF000, 0xF003))

        # P tells where the page table maps the field's address.
        self.type_address("6100")
        ostra.key("p")
        self.answer_alert("6100 : banque RAM 1, case 0100")
        self.focus_field()
        ostra.key(*["BackSpace"] * 4)
        harness.wait_until(lambda: not self.field_shows("6"), what="the field emptied")

        # The breakpoint stays set: resuming reaches it again in the next frame, and the
        # debugger that opens there has emptied the field typed into before.
        self.focus_field()
        ostra.type("1234")
        harness.wait_until(lambda: self.field_shows("1234"), what="the typed field")
        ostra.key("Escape")
        harness.wait_until(lambda: (lambda s: harness.find_text(s, "PC=%04x" % loop, BLACK, REGISTERS)
                                    and not harness.find_text(s, "1234", BLACK, FIELD_BOX))(
                                        ostra.screenshot()),
                           what="the breakpoint reached again, the field emptied")

        # R clears it: the machine then runs on, frame after frame, and the debugger stays shut.
        ostra.key("r")
        harness.wait_until(lambda: harness.find_text(ostra.screenshot(), "Point d'arrêt : aucun", BLACK, KEYS),
                           what="R to clear the breakpoint")
        self.resume_and_see_frames()
        self.assertIsNone(harness.find_text(ostra.screenshot(), "Kalvo integrated debugger", BLACK, TITLE))

    def full_rows(self, shot, x, width):
        """The rows of the window where width pixels from x are all black: a box's top or
        bottom edge."""
        return [y for y in range(shot.height)
                if all(shot.pixel(x + dx, y) == BLACK for dx in range(width))]

    def test_every_box_lies_inside_the_window(self):
        self.ostra.key("F10")
        shot = self.wait_debugger("F10 to open the debugger")
        # Left column: listing, log and keys, each with its top and bottom edge; right column:
        # registers and I/O registers (the field between them has no frame).
        self.assertGreaterEqual(len(self.full_rows(shot, LOG[0], LOG[2])), 6)
        self.assertGreaterEqual(len(self.full_rows(shot, REGISTERS[0], 130)), 4)
        for text in ["Point d'arrêt : aucun", "F7 pas   F8 pas principal   Échap retour au TO8",
                     "P  où mène l'adresse du champ   M  la mémoire"]:
            self.assertIsNotNone(harness.find_text(shot, text, BLACK, KEYS), text)
        self.assertIsNotNone(harness.find_text(shot, "cycles=", BLACK, LOG))

    def test_help_menu_shows_the_keys(self):
        ostra = self.ostra
        ostra.key("F10")
        self.wait_debugger("F10 to open the debugger")
        # Up and Down in an empty Help menu used to end the program with signal 11.
        ostra.key("alt+h")
        harness.wait_until(lambda: harness.find_text(ostra.screenshot(), "Touches et commandes", BLACK),
                           what="the Help menu")
        ostra.key("Up", "Down", "Up")
        time.sleep(0.5)
        self.assertIsNone(ostra.process.poll(), "ostra ended")
        ostra.key("Return")
        harness.wait_until(lambda: harness.find_text(ostra.screenshot(), "Touches et commandes du débogueur",
                                                     BLACK), what="the help text")
        shot = ostra.screenshot()
        for text in ["F7   pas à pas : une instruction", "R    effacer le point d'arrêt"]:
            self.assertIsNotNone(harness.find_text(shot, text, BLACK), text)
        ostra.key("Return")
        harness.wait_until(lambda: not harness.find_text(ostra.screenshot(), "Touches et commandes du débogueur",
                                                         BLACK), what="the help to close")
        self.wait_debugger("the debugger after the help")
        self.resume_and_see_frames()
        self.assertIsNone(ostra.process.poll())


if __name__ == "__main__":
    unittest.main()
