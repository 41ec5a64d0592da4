"""Ostra's built-in firmware as the end-to-end tests see it: its font, palette and key tables
read from the system image and its symbol file that the build writes (build/firmware/), the
text screen drawn from them as the firmware draws it (25 rows of 40 glyphs of 8 x 8 points,
each point 2 x 2 window pixels), the text read back from a screenshot, and programs for the
firmware assembled with ostra-asm against firmware/ostra.inc."""
import os
import subprocess
import tempfile

import harness

FIRMWARE_DIR = os.path.join(harness.BUILD_DIR, "firmware")
SYSTEM_BASE = 0xE000
FWINFO = 0xE050                      # version text, font, accented letters' codes
COLOURS = {"noir": 0, "jaune": 3, "bleu": 4, "blanc": 7}
TEXT = ("blanc", "bleu")             # the firmware's text colours: white on blue
ROWS, COLUMNS = 25, 40
UNKNOWN = "\ufffd"                   # a cell that shows no glyph of the font
# The start screen: its rows, the title's colours, and the cursor after the question.
START_SCREEN = ["", " Ostra", " Micrologiciel version 0.1", "",
                " 1  Moniteur en langage machine",
                " 2  Démarrer la disquette du lecteur 0",
                " 3  Lancer la cartouche",
                " 4  Charger un programme sur cassette",
                " 5  Démo", "",
                " Votre choix ?"]
START_COLOURS = {1: ("jaune", "bleu")}
START_CURSOR = (10, 15)
LINE = ("ostra: no bios/ folder: starting Ostra's built-in firmware (put the six TO8 ROM images in bios/ "
        "to run TO8 software)\n")


class Firmware:
    """The system bank (to8mon1.rom) and its symbols."""

    def __init__(self):
        with open(os.path.join(FIRMWARE_DIR, "to8mon1.rom"), "rb") as f:
            self.image = f.read()
        self.symbols = {}
        with open(os.path.join(FIRMWARE_DIR, "to8mon1.sym")) as f:
            for line in f:
                name, value = line.split()
                self.symbols[name] = int(value.lstrip("$"), 16)
        font, accents = self.word(FWINFO + 2), self.word(FWINFO + 4)
        count = self.symbols["NACCENTS"]
        codes = list(range(0x20, 0x7F)) + list(self.bytes(accents, count))
        self.glyphs = {chr(c): self.bytes(font + 8 * i, 8) for i, c in enumerate(codes)}
        self.cursor = self.bytes(font + 8 * len(codes), 8)
        palette = self.bytes(self.symbols["palette"], 32)
        self.rgb = [bytes(harness.to8_rgb(palette[2 * i], palette[2 * i + 1])) for i in range(16)]

    def bytes(self, adr, count):
        return self.image[adr - SYSTEM_BASE:adr - SYSTEM_BASE + count]

    def word(self, adr):
        high, low = self.bytes(adr, 2)
        return high << 8 | low

    def colour(self, name):
        return self.rgb[COLOURS[name]]

    def picture(self, rows, colours=None, cursor=None):
        """The window's picture of the text screen: rows of text (25 at most), each row in the
        colours (foreground, background) that colours gives by row number (TEXT by default),
        the cursor drawn over the cell (row, column) when given."""
        colours = colours or {}
        lines = []
        for r in range(ROWS):
            text = (rows[r] if r < len(rows) else "").ljust(COLUMNS)
            fg, bg = (self.colour(c) for c in colours.get(r, TEXT))
            glyphs = [bytearray(self.glyphs[ch]) for ch in text]
            if cursor and cursor[0] == r:
                glyphs[cursor[1]] = bytearray(a ^ b for a, b in zip(glyphs[cursor[1]], self.cursor))
            for i in range(8):
                line = b"".join((fg if g[i] >> (7 - j) & 1 else bg) * 2 for g in glyphs for j in range(8))
                lines += [line, line]
        return harness.Image(640, 400, b"".join(lines))

    def start_screen(self):
        """The two pictures of the start screen: the cursor hidden, and shown."""
        return [self.picture(START_SCREEN, START_COLOURS, cursor) for cursor in (None, START_CURSOR)]

    def text(self, shot, background=TEXT[1]):
        """The 25 rows of a screenshot of the text screen, as text without trailing blanks: a
        point is set where the pixel is not the background colour; the cursor is seen through."""
        by_points = {}
        for ch, g in self.glyphs.items():
            by_points.setdefault(bytes(g), ch)
            by_points.setdefault(bytes(a ^ b for a, b in zip(g, self.cursor)), ch)
        bg = tuple(self.colour(background))
        rows = []
        for r in range(ROWS):
            row = ""
            for c in range(COLUMNS):
                points = bytes(sum(0x80 >> j for j in range(8) if shot.pixel(16 * c + 2 * j, 16 * r + 2 * i) != bg)
                               for i in range(8))
                row += by_points.get(points, UNKNOWN)
            rows.append(row.rstrip(" "))
        return rows


def assemble(source, base, size):
    """The bytes base..base+size of a 6809 source for the firmware (INCLUDE ostra.inc works),
    assembled by ostra-asm; unused bytes are 0xFF."""
    include = os.path.join(harness.SOURCE_DIR, "firmware", "ostra.inc")
    with tempfile.TemporaryDirectory(prefix="ostra-asm-") as folder:
        path, out = os.path.join(folder, "program.asm"), os.path.join(folder, "program.bin")
        with open(path, "w") as f:
            f.write(source.replace("INCLUDE ostra.inc", "INCLUDE " + include))
        result = subprocess.run([os.environ["OSTRA_ASM"], path, "--base", hex(base), "--size", str(size),
                                 "-o", out], capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise AssertionError("ostra-asm failed:\n" + result.stderr)
        with open(out, "rb") as f:
            return f.read()


def cassette(load, program, run=None):
    """A K7 image of a program for the firmware: the signature, the load address, the length
    and the run address (high bytes first), the bytes, then their sum modulo 256."""
    run = load if run is None else run
    header = b"OSTRA" + b"".join(w.to_bytes(2, "big") for w in (load, len(program), run))
    return header + program + bytes([sum(program) & 0xFF])
