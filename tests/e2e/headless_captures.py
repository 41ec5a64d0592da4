"""Headless runs and their captures, with no X server: the screen as a PNG (read back with
Pillow) equal to the picture the test computes, the same pixels and WAV bytes on every run,
the buzzer's tone in the WAV (read back with Python's wave module), captures finished when a
signal ends the run, and the instruction trace."""
import os
import resource
import signal
import subprocess
import sys
import time
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_video import CHANGED, CHANGED_TO, PALETTE, expected_picture, scenario_image  # noqa: E402

MODE = 0x7B          # 16-colour bitmap
HOLD = 40            # frames the test monitor waits before changing a colour
SAMPLES_PER_FRAME = 200


def scenario():
    return {"to8mon1.rom": harness.rom_image("video_scenario"), "b512_b0.rom": scenario_image(MODE, HOLD)}


def tone():
    return {"to8mon1.rom": harness.rom_image("buzzer_tone")}


def wav_samples(path):
    with wave.open(path) as w:
        assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (1, 1, 10000), w.getparams()
        return w.readframes(w.getnframes())


class CapturesTest(unittest.TestCase):

    def assert_picture(self, shot, want, what):
        self.assertEqual((shot.width, shot.height), (640, 400), what)
        if shot.rgb != want.rgb:
            folder = harness.artefact_dir()
            shot.save_png(os.path.join(folder, "headless-%s-shown.png" % what))
            want.save_png(os.path.join(folder, "headless-%s-expected.png" % what))
            self.fail("%s: the screenshot differs from the computed picture (pictures in %s)" % (what, folder))

    def test_screenshots_show_the_computed_picture_the_same_on_every_run(self):
        changed = list(PALETTE)
        changed[CHANGED] = CHANGED_TO
        runs = []
        for run in range(2):
            with harness.Headless(scenario(), {"script.txt": "20 screenshot first.png\n"}) as h:
                result = h.run("--headless", "--frames", 90, "--screenshot", "later.png", "--wav", "run.wav",
                               "--script", "script.txt")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "")
                runs.append((h.png("first.png"), h.png("later.png"), h.read("run.wav")))
        first, later, sound = runs[0]
        self.assert_picture(first, expected_picture(MODE, PALETTE), "after 20 frames")
        self.assert_picture(later, expected_picture(MODE, changed), "after the colour change")
        self.assertEqual(len(sound), 44 + 90 * SAMPLES_PER_FRAME, "the WAV holds the 90 frames run")
        self.assertEqual(runs[1][0].rgb, first.rgb, "a second run shows the same pixels")
        self.assertEqual(runs[1][1].rgb, later.rgb, "a second run shows the same pixels")
        self.assertEqual(runs[1][2], sound, "a second run writes the same WAV bytes")

    def test_wav_holds_the_buzzer_tone(self):
        with harness.Headless(tone()) as h:
            settle, frames = 5, 50  # the first frames hear the sound ring's start value
            result = h.run("--headless", "--frames", settle + frames, "--wav", "tone.wav")
            self.assertEqual(result.returncode, 0, result.stderr)
            samples = wav_samples(h.path("tone.wav"))
        self.assertEqual(len(samples), (settle + frames) * SAMPLES_PER_FRAME)
        second = samples[settle * SAMPLES_PER_FRAME:]
        rising = sum(1 for a, b in zip(second, second[1:]) if a < 127 <= b)
        # Bit 3 of 0xE7C1 toggled every 2000 cycles: 249.6 Hz at 998400 cycles a second.
        self.assertIn(rising, (249, 250))
        # The buzzer swings between its low and high levels (converter at rest: 62 and 310 of
        # the 374 the mix spans).
        self.assertEqual((min(second), max(second)), (42, 211))
        self.assertGreater(sum(1 for s in second if s in (42, 211)), len(second) // 2, "a square wave")

    def test_a_signal_ends_the_run_with_its_captures_finished(self):
        for sig in (signal.SIGTERM, signal.SIGINT):
            with harness.Headless(tone()) as h:
                process = h.start("--headless", "--wav", "tone.wav", "--screenshot", "end.png")
                try:
                    harness.wait_until(lambda: os.path.exists(h.path("tone.wav")) and
                                       os.path.getsize(h.path("tone.wav")) > 44 + 10 * SAMPLES_PER_FRAME,
                                       what="the sound of a few frames")
                    process.send_signal(sig)
                    self.assertEqual(process.wait(30), 128 + sig)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                data = h.read("tone.wav")
                self.assertEqual(int.from_bytes(data[4:8], "little"), len(data) - 8, "RIFF size")
                self.assertEqual(int.from_bytes(data[40:44], "little"), len(data) - 44, "data size")
                self.assertEqual(len(wav_samples(h.path("tone.wav"))) % SAMPLES_PER_FRAME, 0)
                self.assertEqual(h.png("end.png").width, 640)

    def test_a_file_size_limit_is_told_and_the_captures_are_finished(self):
        """Under a file-size limit (ulimit -f) the program is not killed in the middle of a
        write: the state that does not fit is told and leaves nothing, the WAV keeps the samples
        that fit with a header that says so, the screenshot is written, and the run ends with
        status 1."""
        limit = 64 * 1024
        with harness.Headless(tone(), {"script.txt": "10 save-state big.state\n"}) as h:
            result = subprocess.run(
                [harness.OSTRA_BIN, "--headless", "--frames", "400", "--script", "script.txt", "--wav", "tone.wav",
                 "--screenshot", "end.png"], cwd=h.folder, capture_output=True, text=True, timeout=120,
                env=h.environment(), stdin=subprocess.DEVNULL,
                preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit)))
            self.assertEqual((result.returncode, result.stderr),
                             (1, "ostra: cannot save the state: big.state: cannot be written: File too large\n"
                                 "ostra: cannot write tone.wav: File too large\n"))
            self.assertEqual(sorted(n for n, _ in h.listing() if not n.startswith("bios/")),
                             ["end.png", "script.txt", "tone.wav"], "no part of the state")
            data = h.read("tone.wav")
            self.assertEqual(len(data), limit)
            self.assertEqual(int.from_bytes(data[4:8], "little"), len(data) - 8, "RIFF size")
            self.assertEqual(int.from_bytes(data[40:44], "little"), len(data) - 44, "data size")
            self.assertEqual(len(wav_samples(h.path("tone.wav"))), limit - 44)
            self.assertEqual(h.png("end.png").width, 640)

    def test_trace_has_a_line_per_instruction(self):
        with harness.Headless(tone()) as h:
            result = h.run("--headless", "--frames", 2, "--trace", "trace.txt")
            self.assertEqual(result.returncode, 0, result.stderr)
            lines = h.read("trace.txt").decode().splitlines()
        self.assertTrue(lines[0].startswith("1A 50"), lines[0])
        self.assertIn("E800 1A    ORCC #50", lines[0])
        # 2 frames of the tone loop, 501 instructions per 2000-cycle round: 39936 cycles.
        self.assertAlmostEqual(len(lines), 39936 * 501 // 2000, delta=10)


if __name__ == "__main__":
    unittest.main()
