"""Settings kept between runs, in the real window: the options menu writes its choices into
$XDG_CONFIG_HOME/ostra/ostra.cfg when it closes, the next run starts with them, an option on
the command line wins for its run and leaves the file as it is, and a malformed file is
reported in one line and ignored. The menus test monitor (tests/roms/menus_monitor.asm) shows
the frame count that tells paced from unpaced runs."""
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_menus import CART, CART_BYTES, DIALOG, MAIN_TITLE, OPTIONS_TITLE, MenusMonitor  # noqa: E402


class SettingsTest(MenusMonitor):

    def setUp(self):
        self.config = harness.config_home()
        self.addCleanup(shutil.rmtree, self.config, True)
        self.file = os.path.join(self.config, "ostra", "ostra.cfg")

    def read_file(self):
        with open(self.file) as f:
            return f.read()

    def write_file(self, text):
        os.makedirs(os.path.dirname(self.file), exist_ok=True)
        with open(self.file, "w") as f:
            f.write(text)

    def test_options_menu_choices_are_kept_and_the_command_line_wins(self):
        ostra = self.start(config=self.config)
        self.assertFalse(os.path.exists(self.file), "nothing is written before the menu closes")
        self.press(ostra, "F9", OPTIONS_TITLE, DIALOG)
        ostra.key("d", "b")  # "a donf...", "Bordure"
        ostra.key("Escape")
        harness.wait_until(lambda: harness.window_size(ostra.window) == (704, 464), what="the window with its border")
        harness.wait_until(lambda: os.path.exists(self.file), what="the settings file")
        self.assertEqual(self.read_file(), "unpaced = yes\nborder = yes\n", "the two options changed, no more")
        ostra.view = harness.View(1, border=True)
        self.assert_paced(ostra, False, "full speed at once")
        ostra.__exit__(None, None, None)

        ostra = self.start(config=self.config, view=harness.View(1, border=True))  # found at 704 x 464
        self.assert_paced(ostra, False, "full speed from the settings file")
        ostra.__exit__(None, None, None)

        kept = self.read_file()
        ostra = self.start(args=["--no-border", "--paced"], config=self.config)  # found at 640 x 400
        self.assert_paced(ostra, True, "paced by the command line")
        ostra.__exit__(None, None, None)
        self.assertEqual(self.read_file(), kept, "the command line changes the run, not the file")
        self.assertEqual(os.listdir(os.path.dirname(self.file)), ["ostra.cfg"], "no temporary file left")

    def test_what_the_user_did_not_change_in_the_menu_is_never_written(self):
        # The command line's border and speed, F11 and a host without sound are for the run.
        ostra = self.start(args=["--border", "--unpaced"], config=self.config, view=harness.View(1, border=True))
        ostra.key("F11")
        self.press(ostra, "F9", OPTIONS_TITLE, DIALOG)
        ostra.key("Escape")
        self.wait_menu_closed(ostra)
        ostra.__exit__(None, None, None)
        self.assertFalse(os.path.exists(self.file), "a menu closed untouched writes nothing")

        # A read-only file is left alone, with a line saying so; the change holds for the run.
        self.write_file("scale = 1\n")
        os.chmod(self.file, 0o444)
        ostra = self.start(config=self.config)
        self.press(ostra, "F9", OPTIONS_TITLE, DIALOG)
        ostra.key("b", "Escape")
        harness.wait_until(lambda: harness.window_size(ostra.window) == (704, 464), what="the window with its border")
        harness.wait_until(lambda: "ostra: cannot keep" in ostra.output("stderr"), what="the line about the file")
        self.assertEqual(harness.ostra_lines(ostra.output("stderr")),
                         ["ostra: cannot keep the settings: %s: is read-only" % self.file])
        self.assertEqual(self.read_file(), "scale = 1\n")
        self.assertEqual(os.stat(self.file).st_mode & 0o777, 0o444)

    def test_file_selector_opens_in_the_folder_of_the_last_run(self):
        first = self.start(config=self.config, **{"memo7/test.m7": CART_BYTES})
        self.press(first, "Escape", MAIN_TITLE, DIALOG)
        self.press(first, "m", "Choisissez votre MEMO7")
        self.choose_file(first, "test.m7")
        self.wait_bytes(first, CART, CART_BYTES[:40], "the cartridge of the first run")
        self.assertIn("m7-folder = %s\n" % first.path("memo7"), self.read_file())
        first.stop()
        second = self.start(config=self.config)  # started in a folder with no memo7/
        self.press(second, "Escape", MAIN_TITLE, DIALOG)
        self.press(second, "m", "Choisissez votre MEMO7")
        self.choose_file(second, "test.m7")
        self.wait_bytes(second, CART, CART_BYTES[:40], "the same cartridge, from the folder kept")

    def test_malformed_settings_file_is_reported_and_ignored(self):
        text = "border = yes\nscale = 9\n"
        self.write_file(text)
        ostra = self.start(config=self.config)  # 640 x 400: the border of the file is ignored too
        self.assert_paced(ostra, True, "the default speed")
        self.assertEqual(harness.ostra_lines(ostra.output("stderr")),
                         ["ostra: %s: scale = 9: must be 3 or less, not 9 (the settings file is ignored)" % self.file])
        ostra.__exit__(None, None, None)
        self.assertEqual(self.read_file(), text, "the file is left for the user to mend")


if __name__ == "__main__":
    unittest.main()
