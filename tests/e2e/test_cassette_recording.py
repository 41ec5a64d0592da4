"""The cassette recorder in the real window, on the built-in firmware: "Mettre une K7 en
&enregistrement" opens a selector for the K7 file to record into, the "Supports" box shows it,
an existing file is recorded on after the user agrees, and a program that the firmware's
cassette routine (K7CO) writes there loads again from the cassette reader.

The boot disk's program waits until a recording cassette is in, then writes a cassette program
in Ostra's format byte by byte through K7CO and says "FIN"; the cassette, put in the reader of a
second (headless) run, starts by itself and says "K7 RELUE"."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import builtin_firmware  # noqa: E402
import harness  # noqa: E402
from test_menus import BLUE, DIALOG, MAIN_TITLE, MEDIA, MenusMonitor  # noqa: E402

FW = builtin_firmware.Firmware()

# Prints the zero-ended text at MSG through PUTC, then stays.
SAY = """
        LDX     #msg
say     LDB     ,X+
        BEQ     stay
        JSR     $E803
        BRA     say
stay    BRA     stay
"""

RECORDED = """
        ORG     $6300
""" + SAY + """
msg     FCC     "K7 RELUE"
        FCB     0
"""

RECORDER = """
        ORG     $6200
        FCC     "OSTRA"
        LDA     #8              ; K7.OPC: write the byte in B
        STA     $6029
        LDX     #tape
first   LDB     ,X              ; until a recording cassette takes the first byte
        JSR     $E815
        BCS     first
        LEAX    1,X
more    CMPX    #tapend
        BEQ     done
        LDB     ,X+
        JSR     $E815
        BCC     more
done
""" + SAY + """
msg     FCC     "FIN"
        FCB     0
tape    FCB     %s
tapend
"""


def recorded_tape():
    program = builtin_firmware.assemble(RECORDED, 0x6300, 64).rstrip(b"\xff")
    return builtin_firmware.cassette(0x6300, program)


def recorder_disk(tape):
    sector = builtin_firmware.assemble(RECORDER % ",".join("$%02X" % b for b in tape), 0x6200, 256)
    return harness.sap_image({(0, 1): sector})


class CassetteRecordingTest(MenusMonitor):

    def wait_says(self, ostra, text):
        harness.wait_until(lambda: any(text in row for row in FW.text(ostra.screenshot())), 30, 0.2,
                           '"%s" on the text screen' % text)

    def test_program_written_by_k7co_onto_the_recording_cassette_loads_again(self):
        tape = recorded_tape()
        ostra = harness.Ostra(bios=False, args=["disks/recorder.sap"],
                              files={"disks/recorder.sap": recorder_disk(tape), "k7/other.k7": b"\x00"})
        self.addCleanup(ostra.__exit__, None, None, None)
        ostra.start()

        self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.press(ostra, "k", "Gestion des cassettes", DIALOG)
        self.press(ostra, "e", "K7 à enregistrer")
        self.choose_file(ostra, "enreg.k7")  # the selector starts in k7/
        self.wait_menu_closed(ostra)
        self.wait_says(ostra, "FIN")
        with open(ostra.path("k7/enreg.k7"), "rb") as f:
            self.assertEqual(f.read(), tape, "the bytes that K7CO wrote, in order")

        shot = self.press(ostra, "Escape", MAIN_TITLE, DIALOG)
        self.keep(shot, "main_menu_recording.png")
        self.assertIsNotNone(harness.find_text(shot, "K7 enreg. : enreg.k7", BLUE, MEDIA))
        # The same file again: recorded on after its end once the user agrees; Annuler keeps it.
        self.press(ostra, "k", "Gestion des cassettes", DIALOG)
        self.press(ostra, "e", "K7 à enregistrer")
        ostra.key("Return")  # the selector holds k7/enreg.k7
        self.wait_text(ostra, "enregistrer à la suite ?")
        ostra.key("a")
        self.wait_menu_closed(ostra)
        with open(ostra.path("k7/enreg.k7"), "rb") as f:
            self.assertEqual(f.read(), tape, "Annuler leaves the file as it was")

        with harness.Headless(bios=False, files={"enreg.k7": tape}) as h:
            result = h.run("--headless", "--frames", "150", "--screenshot", "shot.png", "enreg.k7")
            self.assertEqual(result.returncode, 0, result.stderr)
            rows = FW.text(h.png("shot.png"))
            self.assertTrue(any("K7 RELUE" in row for row in rows), rows)


if __name__ == "__main__":
    unittest.main()
