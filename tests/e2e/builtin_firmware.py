"""Ostra's built-in firmware as the end-to-end tests see it: its font, palette and key tables
read from the system image and its symbol file that the build writes (build/firmware/), the
text screen drawn from them as the firmware draws it (25 rows of 40 glyphs of 8 x 8 points,
each point 2 x 2 window pixels), the text read back from a screenshot, and programs for the
firmware assembled with ostra-asm against firmware/ostra.inc."""
import os
import subprocess
import tempfile
import unicodedata

import harness

FIRMWARE_DIR = os.path.join(harness.BUILD_DIR, "firmware")
SYSTEM_BASE = 0xE000
FWINFO = 0xEC28                      # version text, extra glyphs, cursor (ostra.inc)
# The accents that PUTC takes after $16, as Unicode's combining marks.
ACCENTS = {0x41: "\u0301", 0x42: "\u0300", 0x43: "\u0302", 0x48: "\u0308", 0x4B: "\u0327"}
# The extra characters of $16 and a code.
EXTRAS = {0x23: "£", 0x27: "§", 0x2C: "←", 0x2D: "↑", 0x2E: "→", 0x2F: "↓", 0x30: "°", 0x31: "±", 0x38: "÷",
          0x7B: "ß"}
COLOURS = {"noir": 0, "jaune": 3, "bleu": 4, "blanc": 7}
TEXT = ("blanc", "bleu")             # the firmware's text colours: white on blue
ROWS, COLUMNS = 25, 40
UNKNOWN = "\ufffd"                   # a cell that shows no glyph of the font
# The start screen: its rows, the title's colours, and the cursor after the question.
START_SCREEN = ["", " Ostra", " Micrologiciel version 0.2", "",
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
        # Glyphs are kept bottom row first: here top row first.
        font, extras = self.symbols["font"], self.word(FWINFO + 2)
        self.glyphs = {chr(c): self.glyph(font + 8 * (c - 0x20)) for c in range(0x20, 0x7F)}
        self.codes = {}  # a character's codes for PUTC: $16, accent, letter for an accented one
        while self.bytes(extras, 1)[0]:
            first, second = self.bytes(extras, 2)
            ch = (unicodedata.normalize("NFC", chr(second) + ACCENTS[first]) if second else EXTRAS[first])
            self.glyphs[ch] = self.glyph(extras + 2)
            self.codes[ch] = bytes([0x16, first, second] if second else [0x16, first])
            extras += 10
        self.cursor = self.glyph(self.word(FWINFO + 4))
        palette = self.bytes(self.symbols["palette"], 32)  # words $0BGR
        self.rgb = [bytes(harness.to8_rgb(palette[2 * i + 1], palette[2 * i])) for i in range(16)]

    def glyph(self, adr):
        return self.bytes(adr, 8)[::-1]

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
