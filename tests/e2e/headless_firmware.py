"""Ostra's built-in firmware in headless runs of the real program, with no X server: started
when there is no bios/ folder (or by --builtin-firmware), its start screen equal to the picture
drawn from the firmware's own font and palette, the monitor's commands typed with --type, every
character the firmware's key table types reaching its line editor through --type, and the
media of the command line started from the start screen or refused with their messages."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import builtin_firmware  # noqa: E402
import harness  # noqa: E402
from test_menus import sap_image  # noqa: E402
from test_video import position_colours  # noqa: E402

FW = builtin_firmware.Firmware()

def run(h, *args, frames=150):
    """Runs the firmware headless to frame `frames`; the screenshot and the run's outputs."""
    result = h.run("--headless", "--frames", frames, "--screenshot", "shot.png", *args)
    if result.returncode != 0:
        raise AssertionError("ostra ended with status %d:\n%s" % (result.returncode, result.stderr))
    return h.png("shot.png"), result


class BuiltinFirmwareTest(unittest.TestCase):

    def assert_rows(self, shot, want, what):
        rows = FW.text(shot)
        self.assertEqual(rows, want + [""] * (len(rows) - len(want)), what)

    def test_start_screen_is_drawn_in_the_firmwares_font(self):
        pictures = FW.start_screen()
        for bios, args, said in [(False, [], builtin_firmware.LINE), (True, ["--builtin-firmware"], "")]:
            with harness.Headless(bios=bios) as h:
                shot, result = run(h, *args)
                self.assertEqual(result.stderr, "")
                self.assertEqual(result.stdout, said)  # a headless run prints what the run reports
                if shot.rgb not in (p.rgb for p in pictures):
                    shot.save_png(os.path.join(harness.artefact_dir(), "firmware-start-shown.png"))
                    pictures[0].save_png(os.path.join(harness.artefact_dir(), "firmware-start-expected.png"))
                    self.fail("%s: the start screen differs from the picture drawn from the font" % args)
        readme = harness.read_png(os.path.join(harness.SOURCE_DIR, "docs", "start-screen.png"))
        self.assertIn(readme.rgb, [p.rgb for p in pictures], "the README's screenshot is the start screen")

    def test_monitor_commands_show_and_change_memory(self):
        program = "86 42 c6 17 8e 12 34 10 8e 56 78 ce 9a bc 39"  # LDA LDB LDX LDY LDU, RTS
        typed = ("1M 7000\\n" + program + "\\nD 7000 F\\nG 7000\\nF 7010 7013 5a\\nD 700E 8\\n"
                 "F 6100 6110 0\\nz\\n")
        with harness.Headless(bios=False) as h:
            shot, _ = run(h, "--type", typed, frames=1400)
        modified = ["%04X 00 %s" % (0x7000 + i, b.upper()) for i, b in enumerate(program.split())]
        screen = (["Moniteur Ostra. Tapez ? pour l'aide.", "> M 7000"] + modified +
                  ["> D 7000 F",
                   "7000 86 42 C6 17 8E 12 34 10 .B....4.",
                   "7008 8E 56 78 CE 9A BC 39    .Vx...9",
                   "> G 7000",
                   "A=42 B=17 X=1234 Y=5678",
                   "U=9ABC S=60CC DP=00 CC=88",
                   "> F 7010 7013 5a",
                   "> D 700E 8",
                   "700E 39 00 5A 5A 5A 5A 00 00 9.ZZZZ..",
                   "> F 6100 6110 0",
                   "Zone réservée au micrologiciel.",
                   "> z",
                   "Commande incorrecte.",
                   ">"])
        self.assert_rows(shot, screen[-25:], "the monitor's screen, scrolled")

    def test_every_character_of_the_key_table_types_through_the_line_editor(self):
        keymap = FW.bytes(FW.symbols["keymap"], 2 * FW.symbols["KEYS"])
        chars = sorted({chr(c) for c in keymap if chr(c) in FW.glyphs})
        # The accented letters: the keys of their own, and the dead keys ^ and ¨ with a letter.
        chars += [ch for ch, codes in FW.codes.items() if len(codes) == 3]
        chars.append("^")  # the dead key, then the space
        # Lines for the monitor, each led by & so that none is a command, each of 30 codes at
        # most (an accented letter is three: $16, accent, letter).
        lines = ["&"]
        for ch in chars:
            if sum(len(FW.codes.get(c, c)) for c in lines[-1] + ch) > 30:
                lines.append("&")
            lines[-1] += ch
        typed = "".join(line.replace("\\", "\\\\") + "\\n" for line in lines)
        with harness.Headless(bios=False) as h:
            shot, _ = run(h, "--type", "1" + typed, frames=200 + 9 * len(typed))
        want = ["Moniteur Ostra. Tapez ? pour l'aide."]
        for line in lines:
            want += ["> " + line, "Commande incorrecte."]
        self.assert_rows(shot, want + [">"], "the typed characters")

    def test_media_start_or_say_why_not(self):
        boot = builtin_firmware.assemble(BOOT_PATTERN, 0x6200, 256)
        unreadable = bytearray(sap_image(boot))
        unreadable[66 + 4 + 256] ^= 0xFF  # the check sum of track 0 sector 1
        cases = [
            ("a boot disk draws its pattern", {"boot.sap": sap_image(boot)}, "2", pattern_picture()),
            ("no disk", {}, "2", ["Démarrage de la disquette...", "Pas de disquette dans le lecteur 0.", "",
                                  "Appuyez sur une touche."]),
            ("an unreadable boot sector", {"bad.sap": bytes(unreadable)}, "2",
             ["Démarrage de la disquette...", "Erreur de lecture de la disquette.", "", "Appuyez sur une touche."]),
            ("an unsigned boot sector", {"plain.sap": sap_image(bytes(256))}, "2",
             ["Démarrage de la disquette...", "Cette disquette n'est pas amorçable.", "",
              "Appuyez sur une touche."]),
            ("a cartridge starts at reset", {"cart.m7": showing(0x0000, "Cartouche Ostra")}, None,
             ["Lancement de la cartouche...", "Cartouche Ostra"]),
            ("a cassette program", {"prog.k7": builtin_firmware.cassette(0x7000, showing(0x7000, "Cassette Ostra",
                                                                                         signed=False))}, "4",
             ["Lecture de la cassette...", "Cassette Ostra"]),
        ]
        for what, files, choice, want in cases:
            with self.subTest(what), harness.Headless(files=files, bios=False) as h:
                shot, _ = run(h, *(list(files) + (["--type", choice] if choice else [])))
                if isinstance(want, harness.Image):
                    self.assertTrue(shot.rgb == want.rgb, "%s: the screen is not the pattern" % what)
                else:
                    self.assert_rows(shot, want, what)


def showing(org, text, signed=True):
    """A program at org that writes text with PUTS and stays; signed, it starts with OSTRA."""
    source = ("        INCLUDE ostra.inc\n        ORG     $%04X\n" % org +
              ('        FCC     "OSTRA"\n' if signed else "") +
              "        LDX     #text\n        JSR     PUTS\n        BRA     *\n"
              'text    FCC     "%s"\n        FCB     0\n' % text)
    image = builtin_firmware.assemble(source, org, 64)
    return image.rstrip(b"\xFF")


# A boot sector: the 16-colour bitmap mode, the point bytes 3p and the colour bytes $10 + 7p of
# each position p (modulo 256), then it stays.
BOOT_PATTERN = """
        INCLUDE ostra.inc
        ORG     BOOTSECT
        FCC     "OSTRA"
        LDA     #$7B
        STA     $E7DC
        CLR     $E7DD
        LDA     $E7C3           ; port C bit 0 set: the point bytes at $4000
        ORA     #$01
        STA     $E7C3
        CLRB
        BSR     fill
        LDA     $E7C3           ; bit 0 clear: the colour bytes
        ANDA    #$FE
        STA     $E7C3
        LDB     #$10
        LDA     #7
        BSR     fill2
        BRA     *
fill    LDA     #3
fill2   LDX     #$4000
loop    STB     ,X+
        PSHS    A
        ADDB    ,S+
        CMPX    #$5F40
        BNE     loop
        RTS
"""


def pattern_picture():
    lines = []
    for line in range(200):
        row = b"".join(FW.rgb[c] for p in range(40 * line, 40 * line + 40)
                       for c in position_colours(0x7B, (0x10 + 7 * p) & 0xFF, (3 * p) & 0xFF))
        lines += [row, row]
    return harness.Image(640, 400, b"".join(lines))


if __name__ == "__main__":
    unittest.main()
