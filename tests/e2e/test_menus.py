"""The menus in the real window: opened with Escape and F9, worked with their shortcut keys,
media chosen by typing names into the file selectors. A test monitor
(tests/roms/menus_monitor.asm) shows on screen what reaches the emulated machine: the sector
it reads from drive 0, the cassette bytes it reads, the cartridge bytes it sees, the frames it
counts per timer tick and the resets it goes through. The texts of the menus are looked for on
the screenshots as Allegro's font draws them; the pictures of the main and options menus are
kept among the test artefacts."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLUE = (0, 0, 255)     # display palette entry 19: menu texts
CYAN = (0, 255, 255)   # entry 20: menu background
DIALOG = (20, 10, 284, 184)
MEDIA = (310, 10, 314, 184)  # the box beside the main menu
MAIN_TITLE, OPTIONS_TITLE = "OSTRA ALPHA 0.7", "Ostra alpha 0.10"

COLOURS = harness.MENUS_MONITOR_COLOURS

SECTOR, TAPE, CART = 0, 280, 320                            # screen positions of the data rows
PER_TICK, FRAMES, RESETS, WARM, TAPE_READS, FRAMES16 = 360, 361, 362, 363, 364, 365
PACED_MOST, UNPACED_LEAST = 80, 150  # frames per second: real time is 50


def sector_data():
    return bytes((i * 7 + 3 + (i >> 4)) & 0xFF for i in range(256))


def sap_image(track0_sector1, tracks=1):
    """Tracks of 16 records; track 0 sector 1 holds the given bytes, the others zeros."""
    return harness.sap_image({(0, 1): track0_sector1}, tracks, blank=0, header=b"\x01test image")


def dos_track_20():
    """Track 20 of a disk formatted for the DOS: the allocation table in sector 2 (block 40 and
    41, track 20 itself, and the bytes past block 159 reserved), every other byte 0xFF."""
    fat = bytes([0x00]) + bytes([0xFF] * 40) + bytes([0xFE, 0xFE]) + bytes([0xFF] * 118) + bytes([0xFE] * 95)
    return {(20, s): fat if s == 2 else bytes([0xFF] * 256) for s in range(1, 17)}


TAPE_BYTES = bytes(range(1, 41))
CART_BYTES = bytes((0x10 + 5 * i) & 0xFF for i in range(40)) + bytes(range(60))  # a short image


class MenusMonitor(unittest.TestCase):
    """The program running the menus test monitor, and what its screen shows."""

    def start(self, args=(), view=None, config=None, **files):
        ostra = harness.Ostra({"to8mon1.rom": harness.rom_image("menus_monitor")}, files=files, args=args,
                              view=view, config=config)
        self.addCleanup(ostra.__exit__, None, None, None)
        ostra.start()
        self.wait_bytes(ostra, RESETS, [1], "the monitor running")
        return ostra

    def screen_bytes(self, shot, first, count):
        return [harness.bitmap16_byte(shot, p, COLOURS) for p in range(first, first + count)]

    def wait_bytes(self, ostra, first, want, what, timeout=20):
        last = {}

        def shows():
            last["bytes"] = self.screen_bytes(ostra.screenshot(), first, len(want))
            return last["bytes"] == list(want)
        try:
            harness.wait_until(shows, timeout, 0.2, what)
        except AssertionError:
            self.fail("%s: screen shows %s, expected %s" % (what, last["bytes"], list(want)))

    def wait_status(self, ostra, position, test, what, timeout=20):
        return harness.wait_until(
            lambda: test(self.screen_bytes(ostra.screenshot(), position, 1)[0] or 0), timeout, 0.2, what)

    def frame_rate(self, ostra, seconds=1.0):
        """Frames per second of real time, from the 16-bit frame counter of two screenshots."""
        def counter():
            before = time.monotonic()
            high, low = self.screen_bytes(ostra.screenshot(), FRAMES16, 2)
            return (high << 8 | low), (before + time.monotonic()) / 2
        first, t0 = counter()
        time.sleep(seconds)
        second, t1 = counter()
        return ((second - first) & 0xFFFF) / (t1 - t0)

    def assert_paced(self, ostra, paced, what):
        """Paced frames come at most a little faster than 50 a second; unpaced ones at several
        times that. Either way the timer interrupt comes every second frame."""
        self.wait_status(ostra, PER_TICK, lambda n: n == 1, what + ": a timer interrupt every second frame")
        rate = self.frame_rate(ostra)
        if paced:
            self.assertLessEqual(rate, PACED_MOST, what)
        else:
            self.assertGreaterEqual(rate, UNPACED_LEAST, what)

    def wait_text(self, ostra, text, region=None, colour=BLUE, timeout=20):
        def shown():
            shot = ostra.screenshot()
            return shot if harness.find_text(shot, text, colour, region) else None
        return harness.wait_until(shown, timeout, 0.2, '"%s" on screen' % text)

    def press(self, ostra, key, shows, region=None):
        """Presses a key and waits for the text of the menu or selector that it opens."""
        ostra.key(key)
        return self.wait_text(ostra, shows, region)

    def choose_file(self, ostra, name):
        """Types a name into the file selector (it starts in the media's folder) and confirms."""
        ostra.type(name)
        ostra.key("Return")

    def replace_file_name(self, ostra, old, new):
        """The selector holds the last file chosen: its name rubbed out, another typed."""
        ostra.key(*["BackSpace"] * len(old))
        self.choose_file(ostra, new)

    def wait_menu_closed(self, ostra):
        harness.wait_until(lambda: CYAN not in ostra.screenshot().region(*DIALOG).colours(),
                           what="the menu to close")

    def keep(self, shot, name):
        shot.save_png(os.path.join(harness.artefact_dir(), name))

    def radio_selected(self, shot, x, y):
        return shot.pixel(x + 4, y + 8) == BLUE  # the dot inside the circle


class MenusTest(MenusMonitor):

    def test_main_menu_shows_its_texts_and_quitter_ends_with_status_0(self):
        ostra = self.start()
        shot = self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.keep(shot, "main_menu.png")
        for text in ["isquettes...", "7...", "émo 7...", "ptions & RESET...", "UITTER", "RETOUR", "version 0.8.0"]:
            self.assertIsNotNone(harness.find_text(shot, text, BLUE, DIALOG), text)
        self.assertEqual(shot.pixel(25, 15), CYAN)
        try:
            ostra.keydown("q")
        except AssertionError:
            pass  # the window can be gone before xdotool's last request; the status tells
        self.assertEqual(ostra.wait_exit(), 0)

    def test_main_menu_shows_what_is_in_the_drives_and_slots(self):
        ostra = self.start(args=["--disk1", "disks/test.sap", "--k7", "k7/test.k7"],
                           **{"disks/test.sap": sap_image(sector_data()), "k7/test.k7": TAPE_BYTES,
                              "memo7/test.m7": CART_BYTES})
        shot = self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.keep(shot, "main_menu_media.png")
        for line in ["Supports", "Disk 0 : (vide)", "Disk 1 : test.sap", "Disk 2 : (vide)", "Disk 3 : (vide)",
                     "K7 : test.k7", "Mémo 7 : (vide)"]:
            self.assertIsNotNone(harness.find_text(shot, line, BLUE, MEDIA), line)
        self.press(ostra, "m", "Choisissez votre MEMO7")
        self.choose_file(ostra, "test.m7")
        self.wait_menu_closed(ostra)
        self.press(ostra, "Escape", "Mémo 7 : test.m7", MEDIA)

    def test_disk_image_chosen_for_drive_0_is_read_by_the_rom(self):
        data = sector_data()
        ostra = self.start(**{"disks/test.sap": sap_image(data)})
        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        shot = self.press(ostra, "d", "Gestion des disquettes", DIALOG)
        # The greyed entry says why it is.
        for line in ["DIRECT DISK 0 : l'accès direct à un", "vrai lecteur n'est pas proposé."]:
            self.assertIsNotNone(harness.find_text(shot, line, BLUE, (310, 138, 314, 36)), line)
        shot = self.press(ostra, "0", "Choisissez votre DISK 0")
        self.keep(shot, "disk_selector.png")
        self.assertIsNotNone(harness.find_text(shot, "Annuler", BLUE), "the selector's buttons in French")
        self.choose_file(ostra, "test.sap")
        self.wait_bytes(ostra, SECTOR, data, "track 0 sector 1 in video memory")

    def test_new_blank_disk_is_written_and_read_by_the_rom(self):
        ostra = self.start(**{"disks/test.sap": sap_image(sector_data())})
        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        shot = self.press(ostra, "d", "Gestion des disquettes", DIALOG)
        self.assertIsNotNone(harness.find_text(shot, "ouvelle...", BLUE, (30, 170, 126, 16)))
        self.press(ostra, "n", "Nouvelle disquette vierge", DIALOG)
        self.keep(self.press(ostra, "0", "Nouvelle disquette vierge DISK 0"), "new_disk_selector.png")
        self.choose_file(ostra, "vierge")  # in disks/; a name without an extension is a SAP image
        self.wait_bytes(ostra, SECTOR, [0xE5] * 256, "a formatted sector read from the new disk in drive 0")
        with open(ostra.path("disks/vierge.SAP"), "rb") as f:
            self.assertEqual(f.read(), harness.formatted_sap_image(dos_track_20()))

        # The same name again, for drive 1: the file exists, is named with the reason, and
        # stays as it is; drive 0 keeps the new disk.
        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.press(ostra, "d", "Gestion des disquettes", DIALOG)
        self.press(ostra, "n", "Nouvelle disquette vierge", DIALOG)
        self.press(ostra, "1", "Nouvelle disquette vierge DISK 1")
        ostra.key("Return")  # the selector holds disks/vierge.SAP
        self.wait_text(ostra, "existe déjà")
        self.assertIsNotNone(harness.find_text(ostra.screenshot(), "vierge.SAP", BLUE))
        ostra.key("Return")
        self.wait_menu_closed(ostra)
        with open(ostra.path("disks/vierge.SAP"), "rb") as f:
            self.assertEqual(f.read(), harness.formatted_sap_image(dos_track_20()))
        self.wait_bytes(ostra, SECTOR, [0xE5] * 256, "drive 0 still reading the new disk")

        # A new FD disk, in the format its name asks for.
        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.press(ostra, "d", "Gestion des disquettes", DIALOG)
        self.press(ostra, "n", "Nouvelle disquette vierge", DIALOG)
        self.press(ostra, "2", "Nouvelle disquette vierge DISK 2")
        self.replace_file_name(ostra, "vierge.SAP", "neuve.fd")
        self.wait_menu_closed(ostra)
        fd = bytearray([0xE5] * 327680)
        for (t, s), plain in dos_track_20().items():
            fd[(t * 16 + s - 1) * 256:(t * 16 + s) * 256] = plain
        harness.wait_until(lambda: os.path.exists(ostra.path("disks/neuve.fd")), what="the new FD image")
        with open(ostra.path("disks/neuve.fd"), "rb") as f:
            self.assertEqual(f.read(), bytes(fd))
        self.press(ostra, "Escape", "Disk 2 : neuve.fd", MEDIA)

    def test_selectors_refuse_what_the_command_line_refuses_and_keep_the_medium(self):
        data = sector_data()
        ostra = self.start(args=["--disk0", "disks/test.sap", "--k7", "k7/test.k7", "--m7", "memo7/test.m7"],
                           **{"disks/test.sap": sap_image(data), "disks/texte.sap": b"texte\n",
                              "disks/two.fd": bytes(655360), "k7/test.k7": TAPE_BYTES, "k7/vide.k7": b"",
                              "memo7/test.m7": CART_BYTES, "memo7/gros.m7": bytes(20000)})
        self.wait_bytes(ostra, SECTOR, data, "drive 0's sector")
        refusals = [("d", "0", "Choisissez votre DISK 0", "texte.sap", "6 octets : aucune des tailles d'une image SAP,"),
                    ("k", "l", "Choisissez votre K7", "vide.k7", "le fichier est vide"),
                    ("m", None, "Choisissez votre MEMO7", "gros.m7", "20 000 octets : plus que n'en contient")]
        for menu, button, title, name, reason in refusals:
            self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
            if button:
                ostra.key(menu)
                time.sleep(0.3)
                self.press(ostra, button, title)
            else:
                self.press(ostra, menu, title)
            self.choose_file(ostra, name)
            shot = self.wait_text(ostra, reason)
            self.assertIsNotNone(harness.find_text(shot, name, BLUE), name)
            ostra.key("Return")
            self.wait_menu_closed(ostra)
        shot = self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        for line in ["Disk 0 : test.sap", "K7 : test.k7", "Mémo 7 : test.m7"]:
            self.assertIsNotNone(harness.find_text(shot, line, BLUE, MEDIA), line + ": the medium kept")
        ostra.key("Escape")
        self.wait_menu_closed(ostra)
        self.wait_bytes(ostra, SECTOR, data, "drive 0 still reading its disk")
        self.wait_bytes(ostra, CART, CART_BYTES[:40], "the cartridge kept")

        # A two-face FD chosen for drive 0 takes drives 0 and 1, and the box says which face.
        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.press(ostra, "d", "Gestion des disquettes", DIALOG)
        self.press(ostra, "0", "Choisissez votre DISK 0")
        self.replace_file_name(ostra, "texte.sap", "two.fd")
        self.wait_menu_closed(ostra)
        self.wait_bytes(ostra, SECTOR, [0] * 256, "the FD's first sector")
        shot = self.press(ostra, "Escape", "Disk 0 : two.fd (face 0)", MEDIA)
        self.assertIsNotNone(harness.find_text(shot, "Disk 1 : two.fd (face 1)", BLUE, MEDIA))

    def test_cassette_is_read_and_rewound(self):
        ostra = self.start(**{"k7/test.k7": TAPE_BYTES})
        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.press(ostra, "k", "Gestion des cassettes", DIALOG)
        self.press(ostra, "l", "Choisissez votre K7")
        self.choose_file(ostra, "test.k7")
        self.wait_bytes(ostra, TAPE, TAPE_BYTES, "the cassette's bytes")
        self.wait_bytes(ostra, TAPE_READS, [40], "one pass of the tape")
        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.press(ostra, "k", "Gestion des cassettes", DIALOG)
        ostra.key("r")
        self.wait_bytes(ostra, TAPE_READS, [80], "a second pass after rewinding")

    def test_memo7_cartridge_is_seen_in_the_cartridge_space(self):
        ostra = self.start(**{"memo7/test.m7": CART_BYTES})
        self.wait_bytes(ostra, CART, [0xFF] * 40, "the empty cartridge bank")
        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.press(ostra, "m", "Choisissez votre MEMO7")
        self.choose_file(ostra, "test.m7")
        self.wait_bytes(ostra, CART, CART_BYTES[:40], "the cartridge's first bytes")

    def test_options_menu_switches_speed_and_keeps_sound_off_without_a_device(self):
        ostra = self.start()
        self.assert_paced(ostra, True, "paced frames")
        shot = self.press(ostra, "F9", OPTIONS_TITLE, DIALOG)
        self.keep(shot, "options_menu.png")
        for text in ["Menu des comm/options avancées", "éinitialiser le TO8", "RESET ", "itesse ",
                     "a ", "onf...", "on", "as de son", "RETOUR", "0.8.0"]:
            self.assertIsNotNone(harness.find_text(shot, text, BLUE, DIALOG), text)
        self.assertEqual([self.radio_selected(shot, x, y) for x, y in
                          [(30, 88), (166, 88), (30, 112), (166, 112)]],
                         [True, False, False, True], "Vitesse exacte, pas de son")
        ostra.key("d", "s")
        shot = ostra.screenshot()
        self.assertTrue(self.radio_selected(shot, 166, 88) and self.radio_selected(shot, 30, 112))
        ostra.key("Escape")  # the radio buttons are read back whatever closes the menu
        self.wait_menu_closed(ostra)
        self.assert_paced(ostra, False, "unpaced frames")

        shot = self.press(ostra, "F9", OPTIONS_TITLE, DIALOG)
        self.assertEqual([self.radio_selected(shot, x, y) for x, y in
                          [(30, 88), (166, 88), (30, 112), (166, 112)]],
                         [False, True, False, True], "a donf, and sound stayed off")
        ostra.key("e")
        ostra.key("Escape")
        self.wait_menu_closed(ostra)
        self.assert_paced(ostra, True, "paced again")

    def test_soft_and_hard_resets(self):
        ostra = self.start()
        self.wait_bytes(ostra, RESETS, [1, 0x00], "power-on: a cold start")
        self.press(ostra, "F9", OPTIONS_TITLE, DIALOG)
        ostra.key("r")
        self.wait_bytes(ostra, RESETS, [2, 0x5A], "soft reset: memory kept")
        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.press(ostra, "o", OPTIONS_TITLE, DIALOG)
        ostra.key("h")
        self.wait_bytes(ostra, RESETS, [3, 0x00], "hard reset: $60FF cleared by the cold reset")


if __name__ == "__main__":
    unittest.main()
