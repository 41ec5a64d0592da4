#!/usr/bin/env python3
"""Draws Ostra's icon, a TO8-like computer: a monitor showing a blue screen with the "O" of
Ostra in the TO8's start-up colours, standing on the keyboard unit with its rows of keys and
the light pen beside it. Shapes only, drawn with Pillow at four times the size and scaled down
for smooth edges.

    python3 draw_icons.py [FOLDER]

writes ostra-48.png and ostra-256.png into FOLDER (default: this script's folder), the files
that `cmake --install` puts under share/icons/hicolor/.
"""
import os
import sys

from PIL import Image, ImageDraw

SIZES = (48, 256)
OVERSAMPLE = 4

CASE = (214, 212, 204, 255)        # the light grey of the case
CASE_EDGE = (120, 118, 112, 255)
CASE_SHADE = (176, 174, 166, 255)
SCREEN_FRAME = (46, 48, 56, 255)
SCREEN = (24, 40, 160, 255)        # the TO8's blue background
MARK = (240, 240, 240, 255)        # the white "O"
LINES = (120, 210, 255, 255)       # cyan text lines
KEY = (58, 60, 66, 255)
KEY_TOP = (92, 94, 102, 255)
SPACE = (84, 86, 94, 255)
LED = (230, 40, 40, 255)
PEN = (30, 30, 34, 255)
PEN_TIP = (200, 200, 200, 255)


def draw(size):
    """The icon at size x size pixels; the shapes are laid out on a 256-unit grid."""
    big = size * OVERSAMPLE
    k = big / 256.0
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)

    def box(x0, y0, x1, y1, fill, outline=None, width=0, radius=0):
        d.rounded_rectangle([x0 * k, y0 * k, x1 * k, y1 * k], radius=radius * k, fill=fill,
                            outline=outline, width=int(round(width * k)))

    simple = size < 64  # at 48 pixels fewer, larger keys read better

    # The monitor: case, dark frame, blue screen.
    box(40, 14, 216, 150, CASE, CASE_EDGE, 4, 14)
    box(54, 26, 202, 130, SCREEN_FRAME, None, 0, 8)
    box(62, 32, 194, 124, SCREEN, None, 0, 4)
    # The "O" of Ostra on the screen, and text lines beside it.
    ring = 12 if simple else 9
    d.ellipse([74 * k, 44 * k, 130 * k, 112 * k], outline=MARK, width=int(ring * k))
    rows = (52, 76, 100) if simple else (50, 64, 78, 92, 106)
    for y in rows:
        d.rectangle([142 * k, y * k, (184 if y != rows[-1] else 166) * k, (y + (8 if simple else 5)) * k],
                    fill=LINES)
    # The stand.
    d.polygon([(112 * k, 150 * k), (144 * k, 150 * k), (152 * k, 166 * k), (104 * k, 166 * k)],
              fill=CASE_SHADE, outline=CASE_EDGE)

    # The keyboard unit: a wedge seen from the front, top face then front edge.
    d.polygon([(26 * k, 170 * k), (230 * k, 170 * k), (248 * k, 226 * k), (8 * k, 226 * k)],
              fill=CASE, outline=CASE_EDGE, width=int(3 * k))
    box(8, 226, 248, 242, CASE_SHADE, CASE_EDGE, 3, 3)
    # Rows of keys, wider towards the front as the top face widens.
    key_rows = ((178, 190, 8), (196, 208, 9)) if simple else \
        ((176, 184, 14), (189, 197, 14), (202, 210, 15))
    for y0, y1, count in key_rows:
        left = 26 - (y0 - 170) * 18 / 56.0 + 14
        right = 230 + (y0 - 170) * 18 / 56.0 - 14
        pitch = (right - left) / count
        for i in range(count):
            x0 = left + i * pitch + 1.5
            box(x0, y0, x0 + pitch - 3, y1, KEY, None, 0, 1.5)
            if not simple:
                box(x0 + 1, y0 + 1, x0 + pitch - 4, y0 + 3, KEY_TOP, None, 0, 1)
    box(78, 214, 178, 222, SPACE, None, 0, 2)  # the space bar
    # The power light.
    d.ellipse([222 * k, 230 * k, 232 * k, 238 * k], fill=LED)

    # The light pen, lying to the right of the monitor.
    d.line([(230 * k, 100 * k), (250 * k, 148 * k)], fill=PEN, width=int(9 * k))
    d.line([(226 * k, 91 * k), (231 * k, 101 * k)], fill=PEN_TIP, width=int(5 * k))

    return image.resize((size, size), Image.LANCZOS)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        draw(size).save(os.path.join(folder, "ostra-%d.png" % size), optimize=True)


if __name__ == "__main__":
    main()
