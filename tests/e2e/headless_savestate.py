"""Save states in headless runs of the real program. The round trip that shows a state is whole:
a test monitor that works every device (tests/roms/state_monitor.asm) runs N frames with keys,
the joystick, a disk, a cassette and a cartridge, saves, and runs M frames more; a new process
that loads the state and gets the same input for its M frames ends with the same screenshot,
the same WAV samples, the same disk image and the same state bytes (memory included). The
state file is read here by its documented format (docs/savestate.md)."""
import os
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_menus import sap_image  # noqa: E402

N, M = 100, 150
SAMPLES_PER_FRAME = 200

# The input of the whole run by frame: typing, Caps Lock, the joystick, a key held across the
# save with Shift held around it, a key pressed after it, the fire button.
INPUT = [
    (20, "type abc"), (60, "joystick left"), (70, "press CAPSLOCK"), (72, "release CAPSLOCK"),
    (95, "press LSHIFT"), (97, "press Z"), (103, "release Z"), (105, "press A"), (107, "release A"),
    (110, "release LSHIFT"), (115, "joystick centre"), (120, "fire down"), (130, "fire up"),
]

DISK = sap_image(bytes(range(256)), tracks=2)  # the monitor works on track 1


def monitor():
    image = harness.rom_image("state_monitor")
    return {"to8mon1.rom": image, "to8mon2.rom": image}


def media():
    return {"disk.sap": DISK, "tape.k7": bytes((7 * i + 1) & 0xFF for i in range(600)),
            "cart.m7": bytes((3 * i + 5) & 0xFF for i in range(8192))}


MEDIA_ARGS = ["--disk0", "disk.sap", "--k7", "tape.k7", "--m7", "cart.m7"]


def sections(state):
    """The sections of a state file by name, checked against its header and checksum."""
    assert state[:8] == b"OSTRASAV"
    version, length = struct.unpack("<II", state[8:16])
    assert (version, length) == (3, len(state))
    assert zlib.crc32(state[:-4]) == struct.unpack("<I", state[-4:])[0]
    found, p = {}, 16
    while p < len(state) - 4:
        name, size = state[p:p + 4].decode(), struct.unpack("<I", state[p + 4:p + 8])[0]
        found[name] = state[p + 8:p + 8 + size]
        p += 8 + size
    return found


def ram_byte(state, address):
    """A byte of system RAM (0x6000-0x9FFF is always RAM bank 1) from the RAM section."""
    return sections(state)["RAM "][16384 + address - 0x6000]


class SaveStateRoundTrip(unittest.TestCase):

    def run_ok(self, h, *args):
        result = h.run("--headless", *args)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def script(self, h, name, lines):
        h.write(name, "".join("%d %s\n" % line for line in lines))

    def test_a_restored_machine_goes_on_as_the_one_that_saved_it(self):
        with harness.Headless(monitor(), media()) as whole, harness.Headless(monitor(), media()) as split:
            # The reference: N + M frames in one run, saving at N and at the end.
            self.script(whole, "script", INPUT + [(N, "save-state at_n.state"), (N + M, "save-state end.state")])
            self.run_ok(whole, "--frames", N + M, "--script", "script", "--screenshot", "end.png",
                        "--wav", "run.wav", *MEDIA_ARGS)
            # The same N frames in another folder, then a new process from the state saved there.
            self.script(split, "first", [a for a in INPUT if a[0] < N] + [(N, "save-state at_n.state")])
            self.run_ok(split, "--frames", N, "--script", "first", *MEDIA_ARGS)
            self.assertTrue(split.read("at_n.state") == whole.read("at_n.state"), "not the same machine at frame N")
            at_n = sections(whole.read("at_n.state"))
            self.assertEqual(struct.unpack("<i", at_n["CPU "][84:88])[0], -1, "the processor waits in CWAI")
            self.assertEqual(struct.unpack("<i", at_n["KEYB"][16:20])[0], 17, "Z (scan code 17) is held down")
            self.assertGreater(struct.unpack("<i", at_n["VIDE"][4:8])[0], N, "the 80-column switch-over pending")
            self.script(split, "second", [(f - N, a) for f, a in INPUT if f >= N] + [(M, "save-state end.state")])
            self.run_ok(split, "--load-state", "at_n.state", "--frames", M, "--script", "second",
                        "--screenshot", "end.png", "--wav", "run.wav")

            self.assertTrue(split.png("end.png").rgb == whole.png("end.png").rgb, "the screenshot differs")
            sound = whole.read("run.wav")[44:]
            self.assertTrue(split.read("run.wav")[44:] == sound[N * SAMPLES_PER_FRAME:], "the WAV's last M frames differ")
            self.assertTrue(split.read("disk.sap") == whole.read("disk.sap"), "the disk images differ")
            end = whole.read("end.state")
            restored = sections(split.read("end.state"))
            self.assertEqual([n for n, b in sections(end).items() if restored.get(n) != b], [], "sections that differ")

            # The run did work every device.
            counted = ram_byte(end, 0x6102) << 8 | ram_byte(end, 0x6103)
            self.assertTrue((N + M) // 2 < counted < N + M, "rounds of the monitor: %d" % counted)
            self.assertGreater(ram_byte(end, 0x6104), (N + M) // 3, "timer interrupts")
            self.assertEqual(ram_byte(end, 0x6105), 5, "keys taken: a, b, c, Z, A")
            self.assertNotEqual(whole.read("disk.sap"), DISK, "sectors written")
            self.assertGreater(len(set(sound)), 8, "buzzer and converter")
            self.assertGreater(len(whole.png("end.png").colours()), 4, "the palette's colours")


class RefusedStates(unittest.TestCase):

    def test_a_state_that_cannot_be_loaded_is_told_and_ends_with_status_1(self):
        with harness.Headless(monitor(), media()) as h:
            h.write("s.txt", "3 save-state good.state\n")
            self.assertEqual(h.run("--headless", "--frames", 3, "--script", "s.txt").returncode, 0)
            good = h.read("good.state")
            h.write("short.state", good[:100])
            h.write("not_a_state.sap", DISK)
            cases = [
                # (what, arguments, script, expected standard error, picture written)
                ("no such file", ["--load-state", "missing.state"], None,
                 "ostra: cannot load missing.state: No such file or directory\n", False),
                ("truncated", ["--load-state", "short.state"], None,
                 "ostra: cannot load the state: short.state: truncated: 100 of %d bytes\n" % len(good), False),
                ("a script's load that fails: the run goes on", [], "2 load-state short.state\n",
                 "ostra: cannot load the state: short.state: truncated: 100 of %d bytes\n" % len(good), True),
                ("a script's save over a file that is not a state", [], "2 save-state not_a_state.sap\n",
                 "ostra: cannot save the state: not_a_state.sap: is not a state file: not replaced\n", True),
                ("a save into no folder is refused before the run", [], "2 save-state none/x.state\n",
                 "ostra: script.txt:1: no such folder none\n", False),
            ]
            for what, args, script, stderr, pictured in cases:
                with self.subTest(what):
                    if os.path.exists(h.path("shot.png")):
                        os.remove(h.path("shot.png"))
                    if script:
                        h.write("script.txt", script)
                        args = args + ["--script", "script.txt"]
                    result = h.run("--headless", "--frames", 5, "--screenshot", "shot.png", *args)
                    self.assertEqual((result.returncode, result.stderr), (1, stderr))
                    self.assertEqual(os.path.exists(h.path("shot.png")), pictured)
            self.assertEqual(h.read("not_a_state.sap"), DISK, "the file that is not a state is kept")


if __name__ == "__main__":
    unittest.main()
