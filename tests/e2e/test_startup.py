"""Start-up of the real program: banner, bank lines, the 640 x 400 window, a missing ROM image,
and the built-in firmware's start screen when there is no bios/ folder, under the menus."""
import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import builtin_firmware  # noqa: E402
import harness  # noqa: E402
from test_menus import BLUE, CYAN, DIALOG, MAIN_TITLE  # noqa: E402

BANNER = ("Ostra - Version alpha 0.7 Nov 1998\n\n"
          "Aide rapide: [ESC] Appel du menu / Activate menu\n"
          "             [F9] Menu des Options / Option Menu\n"
          "             [F10] Debogueur / Debugger\n\n"
          "Appuyez sur une touche / Hit any key!\n"
          "ostra: version 0.8.0\n")

BANK_LINES = "".join(line + "\n" for line in
                     ["Allocated 16ko ROM Bank[%d]" % i for i in range(4)]
                     + ["Allocated 16ko RAM Bank[%d]" % i for i in range(32)]
                     + ["Allocated 16ko Non accessible RAM "]
                     + ["Allocated 8ko MONITOR Bank[%d]" % i for i in range(2)])


NO_SOUND_DEVICE = harness.NO_SOUND_DEVICE + "\n"


class StartupTest(unittest.TestCase):
    def test_window_opens_and_its_close_button_ends_the_program(self):
        with harness.Ostra() as ostra:
            geometry = harness.xdotool("getwindowgeometry", ostra.window)
            self.assertIn("Geometry: 640x400", geometry)
            ostra.screenshot().save_png(os.path.join(harness.artefact_dir(), "startup.png"))
            self.assertEqual(ostra.output(), BANNER + BANK_LINES)
            ostra.close_window()
            self.assertEqual(ostra.wait_exit(), 0)

    @unittest.skipIf(os.path.exists("/dev/snd"), "this machine has a sound card")
    def test_without_a_sound_card_one_line_says_so(self):
        # Allegro's probe for a card goes through alsa-lib, whose own lines are not shown; with
        # the sound off no line is needed.
        for args, stderr in [([], NO_SOUND_DEVICE), (["--no-sound"], "")]:
            with self.subTest(args), harness.Ostra(args=args) as ostra:
                ostra.close_window()
                self.assertEqual(ostra.wait_exit(), 0)
                self.assertEqual(ostra.output("stderr"), stderr)
            harness.wait_until(lambda: not harness.xdotool_search("^Ostra$"), what="the window gone")

    def test_frames_end_a_window_run_with_its_captures(self):
        with harness.Ostra(args=["--frames", 100, "--screenshot", "end.png", "--wav", "end.wav"]) as ostra:
            self.assertEqual(ostra.wait_exit(30), 0, ostra.output("stderr"))
            picture = harness.read_png(ostra.path("end.png"))
            self.assertEqual((picture.width, picture.height), (640, 400))
            with open(ostra.path("end.wav"), "rb") as f:
                self.assertEqual(len(f.read()), 44 + 100 * 200, "the sound of 100 frames")

    def test_close_button_and_sigterm_finish_the_wav(self):
        for end, status in [("close button", 0), ("SIGTERM", 128 + signal.SIGTERM)]:
            with harness.Ostra(args=["--wav", "sound.wav"]) as ostra:
                harness.wait_until(lambda: os.path.getsize(ostra.path("sound.wav")) > 44 + 4000,
                                   what="the sound of a few frames")
                if end == "SIGTERM":
                    ostra.process.send_signal(signal.SIGTERM)
                else:
                    ostra.close_window()
                self.assertEqual(ostra.wait_exit(), status, end)
                with open(ostra.path("sound.wav"), "rb") as f:
                    data = f.read()
                self.assertEqual(int.from_bytes(data[40:44], "little"), len(data) - 44, end + ": data size")
                self.assertEqual(int.from_bytes(data[4:8], "little"), len(data) - 8, end + ": RIFF size")

    def test_without_bios_the_builtin_firmware_starts_and_the_menu_opens_over_it(self):
        fw = builtin_firmware.Firmware()
        start = [p.rgb for p in fw.start_screen()]
        with harness.Ostra(bios=False) as ostra:
            harness.wait_until(lambda: ostra.screenshot().rgb in start, what="the start screen")
            self.assertEqual(ostra.output(), BANNER + BANK_LINES + builtin_firmware.LINE)
            ostra.key("Escape")

            def menu_shown():
                shot = ostra.screenshot()
                return shot if harness.find_text(shot, MAIN_TITLE, BLUE, DIALOG) else None
            shot = harness.wait_until(menu_shown, what="the main menu over the start screen")
            shot.save_png(os.path.join(harness.artefact_dir(), "firmware_start_menu.png"))
            ostra.key("Escape")
            harness.wait_until(lambda: CYAN not in ostra.screenshot().region(*DIALOG).colours(),
                               what="the menu to close")
            harness.wait_until(lambda: ostra.screenshot().rgb in start, what="the start screen again")
            ostra.key("1")  # the & key: the monitor
            harness.wait_until(lambda: fw.text(ostra.screenshot())[0] == "Moniteur Ostra. Tapez ? pour l'aide.",
                               what="the monitor")

    def test_refusals_at_start_up_show_their_window_until_ok(self):
        # A program started from the desktop has no terminal: the refusal has a window of its
        # own as well as its line on standard error, and the run ends with status 1 after OK.
        cases = [
            ("a missing ROM image", dict(missing=["basic1.rom"]), "Manque le fichier :bios/basic1.rom",
             "Manque le fichier :bios/basic1.rom\n", BANNER + BANK_LINES),
            ("a refused medium", dict(args=["disks/short.sap"], files={"disks/short.sap": b"SAP"}),
             "Impossible de charger disks/short.sap : 3 octets : aucune",
             "ostra: cannot load disks/short.sap: truncated or not a SAP image: 3 bytes is not a 66-byte header "
             "and whole tracks of 16 262-byte sectors\n", ""),
        ]
        for what, options, shown, stderr, stdout in cases:
            with self.subTest(what), harness.Ostra(**options) as ostra:
                harness.wait_until(lambda: harness.find_text(ostra.window_shot(), shown, BLUE), what=what + " shown")
                self.assertIsNotNone(harness.find_text(ostra.window_shot(), "Ostra ne peut pas démarrer", BLUE))
                self.assertIsNone(ostra.process.poll(), "the window waits for OK")
                try:
                    ostra.keydown("Return")
                except AssertionError:
                    pass  # the window can be gone before xdotool's last request; the status tells
                self.assertEqual(ostra.wait_exit(), 1, what)
                self.assertEqual(ostra.output("stderr"), stderr, what)
                self.assertEqual(ostra.output(), stdout, what)
            harness.wait_until(lambda: not harness.xdotool_search("^Ostra$"), what="the window gone")

    def test_no_display_is_reported(self):
        ostra = harness.Ostra()
        try:
            ostra.start(wait_for_window=False, env={"DISPLAY": ":9999"})
            self.assertEqual(ostra.wait_exit(), 1)
            self.assertRegex(ostra.output("stderr"),
                             r"^ostra: cannot open the 640 x 400 window: .* \(--headless runs without one\)\n$")
        finally:
            ostra.__exit__(None, None, None)


if __name__ == "__main__":
    unittest.main()
