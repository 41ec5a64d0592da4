"""The debugger's memory view in the real window, on the menus test monitor
(tests/roms/menus_monitor.asm): M opens it over the debugger, 16 bytes a line in hexadecimal and
characters; an address typed into its field and Entrée go there; the arrows and Page Down scroll;
two hexadecimal digits typed over a byte of video memory change it through the processor's
write, and the picture shows it once the TO8 runs again; a bank chosen in the list shows that
bank's cells."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_menus import COLOURS, MenusMonitor  # noqa: E402

BLACK = (0, 0, 0)
GRID = (12, 34, 580, 170)
LIST = (12, 258, 140, 130)


def line_text(address, data):
    chars = "".join(chr(b) if 0x20 <= b < 0x7F else "." for b in data)
    return "%04X  %s  %s" % (address, " ".join("%02X" % b for b in data), chars)


class MemoryViewTest(MenusMonitor):

    def setUp(self):
        self.monitor = harness.rom_image("menus_monitor")
        self.ostra = self.start()
        self.ostra.key("F10")
        self.wait_text(self.ostra, "Kalvo integrated debugger", colour=BLACK)
        self.ostra.key("m")
        self.wait_text(self.ostra, "Explorateur de mémoire", colour=BLACK)

    def shows(self, text, region=GRID):
        return self.wait_text(self.ostra, text, region, BLACK)

    def go_to(self, address):
        """From the lines (which have the focus when the view opens): Tab to the address field,
        the address and Entrée, and Shift+Tab back to the lines."""
        self.ostra.key("Tab", *["BackSpace"] * 4)
        self.ostra.type(address)
        self.shows(address, (88, 220, 60, 20))
        self.ostra.key("Return", "shift+Tab")

    def test_shows_goes_to_an_address_scrolls_and_changes_a_byte(self):
        o, rom = self.ostra, self.monitor
        self.keep(o.screenshot(), "memory_view.png")
        self.go_to("E800")
        # The cursor's byte is drawn reversed: the lines after the cursor's read as they are.
        self.shows(line_text(0xE810, rom[0x810:0x820]))
        o.key("Down", "Next")  # E810, then a page on: E910, its line the last one shown
        self.shows(line_text(0xE820, rom[0x820:0x830]))
        self.shows("E910 : banque du moniteur 0, case 0910 = %02X" % rom[0x910], (12, 200, 500, 16))

        # Position 380 of the 16-colour screen, which the monitor leaves as its reset cleared it.
        self.go_to("417C")
        o.type("12")
        self.shows("4170  " + "00 " * 12 + "12")
        o.key("Escape")
        self.wait_text(self.ostra, "Kalvo integrated debugger", colour=BLACK)
        o.key("Escape")
        self.wait_bytes(o, 380, [0x12], "the byte typed over, on the picture")

    def test_a_bank_chosen_in_the_list_shows_its_cells(self):
        o, rom = self.ostra, self.monitor
        o.key("Tab", "Tab", "End")  # the list of spaces, its last entry (drawn reversed)
        self.shows("Moniteur 1", LIST)
        o.key("Up", "Up", "Tab")    # "Moniteur 0", and the lines again
        self.shows("Moniteur 0, case 0000 = %02X" % rom[0], (12, 200, 500, 16))
        self.go_to("0810")
        self.shows(line_text(0x0820, rom[0x820:0x830]))


if __name__ == "__main__":
    unittest.main()
