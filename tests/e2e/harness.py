"""End-to-end harness: the real ostra program in a window on the X display of $DISPLAY.

Each test makes a fresh folder holding bios/ with the six ROM images it wants (or no bios/,
for the built-in firmware), starts ostra there, finds its window by title, sends keys and
mouse moves with xdotool, reads screenshots of the root window as pixels, and stops the
program again. Nothing is left running. Every run has a settings folder of its own
(XDG_CONFIG_HOME), so that no test reads or writes the user's settings; a test that starts the
program twice on the same settings passes it on.
"""
import io
import os
import shutil
import signal
import sys
import subprocess
import tempfile
import time

OSTRA_BIN = os.environ.get("OSTRA_BIN", "")
BUILD_DIR = os.environ.get("OSTRA_BUILD_DIR", "")
SOURCE_DIR = os.environ.get("OSTRA_SOURCE_DIR", "")

ROM_NAMES = ["b512_b0.rom", "b512_b1.rom", "basic1.rom", "fichier.rom", "to8mon1.rom", "to8mon2.rom"]
ROM_SIZES = {"b512_b0.rom": 16384, "b512_b1.rom": 16384, "basic1.rom": 16384,
             "fichier.rom": 16384, "to8mon1.rom": 8192, "to8mon2.rom": 8192}


def loop_monitor(entry=0xE800):
    """A monitor bank 0 image whose reset vector points at a BRA * loop."""
    image = bytearray([0xFF] * 8192)
    image[entry - 0xE000:entry - 0xE000 + 2] = bytes([0x20, 0xFE])  # BRA *
    image[0x1FFE] = entry >> 8
    image[0x1FFF] = entry & 0xFF
    return bytes(image)


def default_images():
    """Six synthetic images: 0xFF everywhere, the monitor resetting into a loop."""
    images = {name: bytes([0xFF] * ROM_SIZES[name]) for name in ROM_NAMES}
    images["to8mon1.rom"] = loop_monitor()
    images["to8mon2.rom"] = loop_monitor()
    return images


def rom_image(name):
    """A test ROM image assembled at build time from tests/roms/NAME.asm."""
    with open(os.path.join(BUILD_DIR, "roms", name + ".rom"), "rb") as f:
        return f.read()


def artefact_dir():
    """Folder for screenshots kept for a person to look at."""
    path = os.path.join(BUILD_DIR or tempfile.gettempdir(), "test-artefacts")
    os.makedirs(path, exist_ok=True)
    return path


def config_home():
    """A fresh folder for XDG_CONFIG_HOME; the caller removes it."""
    return tempfile.mkdtemp(prefix="ostra-config-")


class View:
    """Where the program draws the 640 x 400 picture: each pixel as scale x scale, with 32
    picture pixels of border on each side when the border is shown; in full screen the whole
    screen of the given size, the picture centred at the largest scale up to the one asked."""

    BORDER = 32

    def __init__(self, scale=1, border=False, screen=None):
        self.border = border
        self.fullscreen = bool(screen)
        if screen:
            while scale > 1 and (640 * scale > screen[0] or 400 * scale > screen[1]):
                scale -= 1
            self.size = screen
            self.origin = ((screen[0] - 640 * scale) // 2, (screen[1] - 400 * scale) // 2)
        else:
            side = self.BORDER * scale if border else 0
            self.size = (640 * scale + 2 * side, 400 * scale + 2 * side)
            self.origin = (side, side)
        self.scale = scale

    def window_xy(self, x, y):
        """The window position of picture position (x, y)."""
        return self.origin[0] + self.scale * x, self.origin[1] + self.scale * y

    def picture(self, window):
        """The 640 x 400 picture out of a screenshot of the window, one pixel of each block."""
        from PIL import Image as PILImage
        s, (x0, y0) = self.scale, self.origin
        shot = window.region(x0, y0, 640 * s, 400 * s)
        if s == 1:
            return shot
        small = PILImage.frombytes("RGB", (shot.width, shot.height), shot.rgb).resize((640, 400), PILImage.NEAREST)
        return Image(640, 400, small.tobytes())


class XServer:
    """An Xvfb display of its own, of the given size, as $DISPLAY for as long as the context
    lasts (for a window larger than the shared display)."""

    def __init__(self, width, height):
        self.size = (width, height)

    def __enter__(self):
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "%dx%dx24" % self.size,
                                         "-nolisten", "tcp"], stdout=subprocess.PIPE, stderr=self.log,
                                        start_new_session=True)
        number = self.process.stdout.readline().strip()
        if not number:
            self.log.seek(0)
            raise AssertionError("Xvfb did not start: %s" % self.log.read().decode(errors="replace"))
        self.saved = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = ":" + number.decode()
        return self

    def __exit__(self, *exc):
        if self.saved is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.saved
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()
        self.log.close()
        return False


def wait_until(condition, timeout=20.0, interval=0.1, what="condition"):
    """Polls condition() until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def xdotool(*args, timeout=20):
    result = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True,
                            text=True, timeout=timeout)
    if result.returncode != 0:
        raise AssertionError("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr))
    return result.stdout


def xdotool_search(name_pattern, visible_only=False):
    """Ids of the windows whose title matches (ignoring case), now (no waiting)."""
    args = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else [])
    return subprocess.run(args + ["--name", name_pattern], capture_output=True,
                          text=True).stdout.split()


class FrenchKeyboard:
    """The X server's keyboard map with the French layout's main block (evdev keycodes), for as
    long as the context lasts. Xvfb starts with a US map, and puts its map back whenever its
    last client leaves, so the map is set through a connection that this object holds open;
    the keys are put back on exit. Programs started inside the context read the French map."""

    KEYS = {
        10: ("ampersand", "1"), 11: ("eacute", "2"), 12: ("quotedbl", "3"), 13: ("apostrophe", "4"),
        14: ("parenleft", "5"), 15: ("minus", "6"), 16: ("egrave", "7"), 17: ("underscore", "8"),
        18: ("ccedilla", "9"), 19: ("agrave", "0"), 20: ("parenright", "degree"),
        21: ("equal", "plus"), 24: ("a", "A"), 25: ("z", "Z"), 34: ("dead_circumflex", "dead_diaeresis"),
        35: ("dollar", "sterling"), 38: ("q", "Q"), 47: ("m", "M"), 48: ("ugrave", "percent"),
        49: ("twosuperior", "asciitilde"), 51: ("asterisk", "mu"), 52: ("w", "W"),
        58: ("comma", "question"), 59: ("semicolon", "period"), 60: ("colon", "slash"),
        61: ("exclam", "section"), 94: ("less", "greater"),
    }

    def __enter__(self):
        import ctypes
        import ctypes.util
        x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                          ctypes.POINTER(ctypes.c_int)]
        x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                             ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x, self.ctypes = x, ctypes
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise AssertionError("cannot open the X display %s" % os.environ.get("DISPLAY"))
        self.saved = {}
        for code, names in self.KEYS.items():
            per = ctypes.c_int()
            syms = x.XGetKeyboardMapping(self.display, code, 1, ctypes.byref(per))
            self.saved[code] = [syms[i] for i in range(per.value)]
            x.XFree(syms)
            self._set(code, [x.XStringToKeysym(n.encode()) for n in names])
        x.XSync(self.display, 0)
        return self

    def _set(self, code, syms):
        array = (self.ctypes.c_ulong * len(syms))(*syms)
        self.x.XChangeKeyboardMapping(self.display, code, len(syms), array, 1)

    def __exit__(self, *exc):
        for code, syms in self.saved.items():
            self._set(code, syms)
        self.x.XSync(self.display, 0)
        self.x.XCloseDisplay(self.display)
        return False


class Image:
    """A screenshot: width, height and packed RGB bytes."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def region(self, x0, y0, w, h):
        rows = [self.rgb[3 * ((y0 + y) * self.width + x0):3 * ((y0 + y) * self.width + x0 + w)]
                for y in range(h)]
        return Image(w, h, b"".join(rows))

    def colours(self):
        """The set of distinct colours."""
        return {tuple(self.rgb[i:i + 3]) for i in range(0, len(self.rgb), 3)}

    def save_png(self, path):
        from PIL import Image as PILImage
        PILImage.frombytes("RGB", (self.width, self.height), self.rgb).save(path)


def read_picture(source):
    """A PNG or PPM picture (a path or a file object) as an Image, read with Pillow."""
    from PIL import Image as PILImage
    with PILImage.open(source) as picture:
        rgb = picture.convert("RGB")
        return Image(rgb.width, rgb.height, rgb.tobytes())


def screenshot():
    """The whole X display; the ostra window sits at 0, 0."""
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                          check=True, timeout=30).stdout
    return read_picture(io.BytesIO(data))


class Ostra:
    """The real program in a temporary folder. Use as a context manager."""

    def __init__(self, images=None, missing=(), files=None, args=(), view=None, config=None, bios=True):
        self.bios = bios  # False: no bios/ folder, the built-in firmware starts
        self.args = [str(a) for a in args]
        self.images = default_images()
        self.images.update(images or {})
        for name in missing:
            self.images.pop(name, None)
        self.files = files or {}
        self.view = view or View()  # the picture's place in the window the program opens
        self.folder = tempfile.mkdtemp(prefix="ostra-e2e-")
        self.own_config = config is None
        self.config = config or config_home()
        self.process = None
        self.window = None

    def path(self, name):
        return os.path.join(self.folder, name)

    def start(self, wait_for_window=True, env=None):
        if self.bios:
            os.makedirs(self.path("bios"))
            for name, data in self.images.items():
                with open(self.path(os.path.join("bios", name)), "wb") as f:
                    f.write(data)
        for name, data in self.files.items():
            os.makedirs(os.path.dirname(self.path(name)) or self.folder, exist_ok=True)
            with open(self.path(name), "wb") as f:
                f.write(data)
        for attempt in range(2):
            self.stdout = open(self.path("stdout.txt"), "wb")
            self.stderr = open(self.path("stderr.txt"), "wb")
            self.process = subprocess.Popen([OSTRA_BIN] + self.args, cwd=self.folder, stdout=self.stdout,
                                            stderr=self.stderr, stdin=subprocess.DEVNULL,
                                            start_new_session=True, env=self.environment(env))
            if not wait_for_window:
                return self
            # On a loaded machine the X server has been seen to refuse a connection once: the
            # program then shows its refusal in a window of the same title and size, which
            # find_window takes for the display. A second start tells that apart from a program
            # that cannot open its window.
            try:
                self.window = self.find_window()
                if attempt or "ostra: cannot open the " not in self.output("stderr"):
                    return self
            except AssertionError:
                if attempt or "ostra: cannot open the " not in self.output("stderr"):
                    raise
            sys.stderr.write("ostra could not reach the X server; starting it again\n")
            self.stop()
            wait_until(lambda: not xdotool_search("^Ostra$"), what="the refusal window gone")
            time.sleep(1)
        return self

    def environment(self, extra=None):
        env = dict(os.environ, XDG_CONFIG_HOME=self.config)
        env.update(extra or {})
        return env

    def find_window(self, timeout=30):
        def found():
            if self.process.poll() is not None:
                raise AssertionError("ostra ended with status %d before its window showed:\n%s"
                                     % (self.process.returncode, self.output("stderr")))
            if self.view.fullscreen:
                return full_screen_window(self.view.size)
            # xdotool's search ignores case, and Allegro names its first 320 x 200 window after
            # the program: the display is the window titled "Ostra" once it has the view's size.
            for window in xdotool_search("^Ostra$"):
                name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                      text=True).stdout.strip()
                if name == "Ostra" and window_size(window) == self.view.size:
                    return window
            return None
        return wait_until(found, timeout, 0.2, "the Ostra window")

    def output(self, which="stdout"):
        getattr(self, which).flush()
        with open(self.path(which + ".txt"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def key(self, *keys, delay=50):
        xdotool("key", "--window", self.window, "--delay", delay, *keys)

    def keydown(self, key):
        xdotool("keydown", "--window", self.window, key)

    def keyup(self, key):
        xdotool("keyup", "--window", self.window, key)

    def type(self, text, delay=60):
        xdotool("type", "--window", self.window, "--delay", delay, text)

    def mousemove(self, x, y):
        """The pointer over picture position (x, y), whatever the view."""
        xdotool("mousemove", "--window", self.window, *self.view.window_xy(x, y))

    def click(self, button=1, hold=0.1):
        xdotool("mousedown", button)
        time.sleep(hold)  # a bare click is too short for code that polls the buttons
        xdotool("mouseup", button)

    def window_shot(self):
        """The whole window (it sits at 0, 0)."""
        return screenshot().region(0, 0, *self.view.size)

    def screenshot(self):
        """The 640 x 400 picture as the window shows it, at every scale."""
        return self.view.picture(self.window_shot())

    def close_window(self):
        """What the title bar's close button does: WM_DELETE_WINDOW to the window."""
        subprocess.run([os.environ["X_CLOSE_WINDOW"], self.window], check=True, timeout=20)

    def wait_exit(self, timeout=20):
        return self.process.wait(timeout)

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(10)
        for f in (getattr(self, "stdout", None), getattr(self, "stderr", None)):
            if f:
                f.close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)
        if self.own_config:
            shutil.rmtree(self.config, ignore_errors=True)
        return False


def child_windows(window=None):
    """The ids and sizes of a window's children (the root's by default)."""
    where = ["-id", window] if window else ["-root"]
    out = subprocess.run(["xwininfo", "-children"] + where, capture_output=True, text=True).stdout
    children = []
    for line in out.splitlines():
        words = line.split()
        if words and words[0].startswith("0x") and "+" in words[-2]:
            w, h = words[-2].split("+")[0].split("x")
            children.append((words[0], (int(w), int(h))))
    return children


def full_screen_window(size):
    """In full screen Allegro draws in a window of its own, inside a screen-sized window with
    no name: the drawing window (the one that takes the keys), or None."""
    for frame, frame_size in child_windows():
        if frame_size == tuple(size):
            inner = [w for w, s in child_windows(frame) if s == tuple(size)]
            if inner:
                return inner[0]
    return None


NO_SOUND_DEVICE = "ostra: no sound device, the TO8 plays no sound"


def ostra_lines(text):
    """The program's own lines of its standard error ("ostra: ..."), but for the one that
    tells of a machine without a sound card (this one has none)."""
    return [line for line in text.splitlines() if line.startswith("ostra:") and line != NO_SOUND_DEVICE]


def window_size(window):
    """The (width, height) of an X window, or None when it is gone."""
    out = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "Geometry:" in line:
            w, h = line.split()[-1].split("x")
            return int(w), int(h)
    return None


# Text as the program's dialogs draw it, in Allegro's own 8 x 8 font (rendered by text_pixels).

_masks = {}


def text_mask(text):
    """The pixels of text in the program's font: rows of booleans, 8 pixels per character."""
    if text not in _masks:
        out = subprocess.run([os.environ["TEXT_PIXELS"], text], capture_output=True, text=True,
                             check=True, timeout=20).stdout
        _masks[text] = [[c == "#" for c in row] for row in out.splitlines()]
    return _masks[text]


def _shows_mask(image, mask, x, y, colour):
    for dy, row in enumerate(mask):
        for dx, on in enumerate(row):
            if (image.pixel(x + dx, y + dy) == colour) != on:
                return False
    return True


def find_text(image, text, colour, region=None):
    """Top-left corner (x, y) of text drawn in colour within region (x, y, w, h; the whole
    image by default): its glyphs' pixels in that colour and none of the others. None if absent."""
    mask = text_mask(text)
    x0, y0, w, h = region or (0, 0, image.width, image.height)
    height, width = len(mask), len(mask[0])
    first = next((dy, dx) for dy, row in enumerate(mask) for dx, on in enumerate(row) if on)
    colour = tuple(colour)
    for y in range(y0, min(y0 + h, image.height) - height + 1):
        for x in range(x0, min(x0 + w, image.width) - width + 1):
            if image.pixel(x + first[1], y + first[0]) == colour and \
                    _shows_mask(image, mask, x, y, colour):
                return x, y
    return None


def read_text(image, x, y, count, alphabet, colour):
    """The count characters drawn in colour from (x, y), each one of alphabet; '?' for a cell
    that shows none of them."""
    glyphs = {c: text_mask(c) for c in alphabet}
    return "".join(next((c for c, m in glyphs.items() if _shows_mask(image, m, x + 8 * i, y, colour)),
                        "?") for i in range(count))


# The 16-colour bitmap mode (0x7B) of the test monitors: each screen position is 16 window pixels
# wide and 2 high; its colour byte shows as two colours, high nibble at pixels 8-11, low at 12-15.

TO8_GAMMA = [0, 25, 32, 37, 41, 44, 46, 49, 51, 53, 55, 57, 59, 61, 62, 63]


def to8_rgb(first, second):
    """Window colour of a TO8 colour given as its two palette bytes (green and red, then blue),
    as Allegro's X11 driver shows a 6-bit PC palette."""
    def eight(c6):
        return (c6 << 2) | (c6 >> 4)
    return (eight(TO8_GAMMA[first & 0xF]), eight(TO8_GAMMA[first >> 4]),
            eight(TO8_GAMMA[second & 0xF]))


# The palette that menus_monitor.asm sets: colour i is red i, green 15 - i, blue 5i mod 16.
MENUS_MONITOR_COLOURS = [to8_rgb(((15 - i) << 4) | i, (5 * i) % 16) for i in range(16)]


def bitmap16_byte(image, position, colours):
    """The colour byte of a screen position, read back through colours (window colour of each
    TO8 colour 0-15); None if a nibble shows a colour not in the list."""
    x, y = 16 * (position % 40), 2 * (position // 40)
    high, low = image.pixel(x + 9, y), image.pixel(x + 13, y)
    if high not in colours or low not in colours:
        return None
    return (colours.index(high) << 4) | colours.index(low)



# SAP disk images written by the tests from the format: a 66-byte header, then per sector a
# 262-byte record (format, protection, track, sector, the data exclusive-ored with 0xB3, CRC).

def crc16(data):
    """CRC-16 of a SAP record: reversed polynomial 0x8408, from 0xFFFF."""
    r = 0xFFFF
    for b in data:
        r ^= b
        for _ in range(8):
            r = (r >> 1) ^ 0x8408 if r & 1 else r >> 1
    return r


def sap_record(track, sector, plain):
    head = bytes([0, 0, track, sector])
    c = crc16(head + plain)
    return head + bytes(b ^ 0xB3 for b in plain) + bytes([c >> 8, c & 0xFF])


SAP_HEADER = b"\x01SYSTEME D'ARCHIVAGE PUKALL S.A.P. (c) Alexandre PUKALL Avril 1998"


def sap_image(sectors=None, tracks=80, blank=0xE5, header=SAP_HEADER):
    """A disk of 16 sectors a track: the header (66 bytes, which the emulator reads none of),
    then each sector's record; sectors maps (track, sector) to plain bytes, the others hold
    blank."""
    sectors = sectors or {}
    return header.ljust(66, b" ") + b"".join(sap_record(t, s, sectors.get((t, s), bytes([blank] * 256)))
                                              for t in range(tracks) for s in range(1, 17))


def formatted_sap_image(sectors=None):
    """A blank disk as freshly formatted: the format's header over 80 tracks of sectors holding
    0xE5; sectors maps (track, sector) to other plain bytes."""
    return sap_image(sectors)


# Headless runs: the real program with --headless, in a temporary folder, with no X display.

def read_png(path):
    """A PNG file's pixels as an Image."""
    return read_picture(path)


class Headless:
    """A folder holding bios/ (none with bios=False: the built-in firmware starts) and the given
    files, in which ostra runs without a window. Use as a context manager; run() waits for the
    program's end."""

    def __init__(self, images=None, files=None, bios=True):
        self.images = default_images()
        self.images.update(images or {})
        self.folder = tempfile.mkdtemp(prefix="ostra-headless-")
        self.config = config_home()
        if bios:
            os.makedirs(self.path("bios"))
            for name, data in self.images.items():
                self.write(os.path.join("bios", name), data)
        for name, data in (files or {}).items():
            self.write(name, data)

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        os.makedirs(os.path.dirname(self.path(name)) or self.folder, exist_ok=True)
        with open(self.path(name), "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def png(self, name):
        return read_png(self.path(name))

    def listing(self):
        """Every file under the folder, with its size."""
        return sorted((os.path.relpath(os.path.join(d, f), self.folder), os.path.getsize(os.path.join(d, f)))
                      for d, _, names in os.walk(self.folder) for f in names)

    def environment(self):
        env = dict(os.environ, XDG_CONFIG_HOME=self.config)
        env.pop("DISPLAY", None)  # no X server is needed, nor reachable
        return env

    def run(self, *args, timeout=120):
        """Runs ostra to its end; the CompletedProcess, with text output."""
        return subprocess.run([OSTRA_BIN] + [str(a) for a in args], cwd=self.folder,
                              capture_output=True, text=True, stdin=subprocess.DEVNULL,
                              timeout=timeout, env=self.environment())

    def start(self, *args):
        """Starts ostra and returns the Popen; the caller ends it."""
        self.out = open(self.path("stdout.txt"), "wb")
        self.err = open(self.path("stderr.txt"), "wb")
        return subprocess.Popen([OSTRA_BIN] + [str(a) for a in args], cwd=self.folder,
                                stdout=self.out, stderr=self.err, stdin=subprocess.DEVNULL,
                                env=self.environment())

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for f in (getattr(self, "out", None), getattr(self, "err", None)):
            if f:
                f.close()
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(self.config, ignore_errors=True)
        return False
