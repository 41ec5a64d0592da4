// The sound stream: buzzer and converter writes through the I/O page, the two filters and the
// scaled mix of CALC_SOUND, the menu pause's clearing, the voice without a device, and the WAV
// capture.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "hw/sound.h"
#include "machine.h"

namespace ostra::test {
namespace {

struct SoundTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        reset_sound();
        thomsound = 0;
        voice = -1;
        // Buzzer copy with bit 3 clear (bit 1 set keeps the keyboard handshake out), converter
        // port all outputs and the data register selected; all before sound is on.
        hardware(IO_CRC, 0x02);
        hardware(IO_CRB2, 0x00);
        hardware(IO_PB2, 0xFF);
        hardware(IO_CRB2, 0x04);
    }
    void TearDown() override {
        stop_wav_capture();
        reset_sound();
        thomsound = 0;
        cl = 0;
        MachineTest::TearDown();
    }
};

struct Write {
    uint32_t cl;
    unsigned adr, val;
};
Write buzzer_on(uint32_t at) { return {at, IO_CRC, 0x0A}; }
Write buzzer_off(uint32_t at) { return {at, IO_CRC, 0x02}; }
Write dac(uint32_t at, unsigned v) { return {at, IO_PB2, v}; }

struct Frame {
    std::vector<Write> writes;
    bool off = false;  // sound switched off for this frame
};

struct At {
    int index, value;
};

// Sample values, mixed as round(sum x 255 / 374): 62 -> 42, 93 -> 63, 121 -> 83, 122 -> 83,
// 126 -> 86, 182 -> 124, 184 -> 125, 246 -> 168, 310 -> 211, 374 -> 255.
struct Case {
    const char *name;
    bool rested;  // three quiet frames first: both devices at their idle levels
    std::vector<Frame> frames;
    std::vector<At> samples;  // in the block the last frame wrote
    std::vector<At> slots;    // ring slots after the last frame
};

const std::vector<Case> calc_cases = {
    // Both devices start at rest: the first frame already plays the idle level.
    {"start-up", false, {{}}, {{0, 124}, {199, 124}}, {{0, SOUND_NONE}, {249, SOUND_NONE}}},
    {"silence", true, {{}}, {{0, 124}, {100, 124}, {199, 124}}, {}},
    // One rising edge at slot 0: 62 + 31, 62 + 62, ... 62 + 248, then held.
    {"buzzer ramp", true, {{{buzzer_on(0)}}},
     {{0, 63}, {1, 85}, {2, 106}, {3, 127}, {4, 148}, {5, 169}, {6, 190}, {7, 211}, {8, 211},
      {199, 211}},
     {}},
    // Held high it is louder than the idle level, never wrapped below it.
    {"buzzer held high, then at rest", true, {{{buzzer_on(0)}}, {}}, {{0, 124}, {199, 124}}, {}},
    {"buzzer held low", true, {{{buzzer_on(0), buzzer_off(10000)}}},
     {{99, 211}, {100, 190}, {106, 63}, {107, 42}, {199, 42}},
     {}},
    // 0xFF and 0xC0 written: only bits 0-5 reach the converter. The level before is 1, the
    // converter's start value.
    {"converter at 63", true, {{{dac(0, 0xFF)}}}, {{0, 125}, {1, 168}, {199, 168}}, {}},
    {"converter at 0", true, {{{dac(0, 0xC0)}}}, {{0, 83}, {1, 82}, {199, 82}}, {}},
    {"loudest: buzzer high, converter 63", true, {{{buzzer_on(0), dac(100, 0x3F)}}},
     {{0, 63}, {1, 86}, {8, 255}, {199, 255}},
     {}},
    {"two writes in one slot: the second is heard", true, {{{dac(5000, 0x00), dac(5050, 0x3F)}}},
     {{49, 124}, {50, 125}, {51, 168}},
     {}},
    {"slot index: cl 5099 is slot 50", true, {{{dac(5099, 0x3F)}}}, {{49, 124}, {50, 125}}, {}},
    {"slot index: cl 5100 is slot 51", true, {{{dac(5100, 0x3F)}}}, {{50, 124}, {51, 125}}, {}},
    // An instruction overrunning the frame writes past slot 199: never read, never emptied.
    {"overrunning write lands in slot 200", true, {{{dac(20050, 0x3F)}}},
     {{199, 124}},
     {{199, SOUND_NONE}, {200, SOUND_DAC + 63}}},
    {"sound off: a silent block", true, {{{dac(0, 0x3F)}, true}}, {{0, 124}, {199, 124}}, {}},
    // Off for a frame, the filters stand still: the edge at slot 150 is heard 200 samples long.
    {"sound off keeps the filters", true, {{{buzzer_on(15000)}}, {{}, true}, {}},
     {{0, 211}, {149, 211}, {150, 124}},
     {}},
};

TEST_F(SoundTest, CalcSoundFiltersAndMixesTheFrame) {
    for (const Case &c : calc_cases) {
        SetUp();
        thomsound = -1;
        int frames = 0;
        if (c.rested) {
            for (; frames < 3; frames++) CALC_SOUND();
        }
        for (const Frame &f : c.frames) {
            thomsound = f.off ? 0 : -1;
            for (const Write &w : f.writes) {
                cl = w.cl;
                hardware(w.adr, w.val);
            }
            CALC_SOUND();
            frames++;
        }
        ASSERT_EQ(buf, frames % SOUND_BLOCKS) << c.name;
        const unsigned char *block = spdata + buf * SOUND_BLOCK;
        for (const At &s : c.samples)
            EXPECT_EQ(int(block[s.index]), s.value) << c.name << ": sample " << s.index;
        for (const At &s : c.slots)
            EXPECT_EQ(BSTORE[s.index], s.value) << c.name << ": slot " << s.index;
        TearDown();
    }
}

TEST_F(SoundTest, ClearSoundSilencesAndEmptiesTheWholeRing) {
    thomsound = -1;
    cl = 20050;
    hardware(IO_PB2, 0x3F);  // lands in slot 200
    cl = 0;
    hardware(IO_CRC, 0x0A);
    CALC_SOUND();
    CLEAR_SOUND();
    EXPECT_EQ(buf, 2);
    EXPECT_EQ(thomsound, -1);
    for (int i = 0; i < SOUND_SLOTS; i++) ASSERT_EQ(B1[i], SOUND_NONE) << "slot " << i;
    for (int i = 0; i < SOUND_DATA; i++) ASSERT_EQ(spdata[i], SOUND_IDLE_LEVEL) << "byte " << i;
}

// Silence is one level: the start, sound switched off, the pause around a menu and the one at
// a breakpoint all give the level of both devices at rest, so that switching sound off and on
// makes no click. After a loud frame (buzzer high, converter at 63), each way is taken and the
// whole buffer the voice loops over is read.
TEST_F(SoundTest, SilenceIsTheIdleLevelEverywhere) {
    struct Case {
        const char *name;
        void (*silence)();
    };
    const Case cases[] = {
        {"start-up", [] { reset_sound(); }},
        {"sound switched off", [] {
             thomsound = 0;
             for (int f = 0; f < SOUND_BLOCKS; f++) CALC_SOUND();
         }},
        {"sound on, left at rest", [] {
             for (int f = 0; f < SOUND_BLOCKS + 2; f++) CALC_SOUND();
         }},
        {"the pause before a menu", CLEAR_SOUND},
        {"the pause at a breakpoint", silence_sound},
    };
    for (const Case &c : cases) {
        SetUp();
        thomsound = -1;
        cl = 0;
        hardware(IO_CRC, 0x0A);
        cl = 100;
        hardware(IO_PB2, 0x3F);
        CALC_SOUND();
        ASSERT_EQ(spdata[buf * SOUND_BLOCK + 199], 255) << c.name << ": the loud frame";
        c.silence();
        for (int i = 0; i < SOUND_BLOCKS * SOUND_BLOCK; i++)
            ASSERT_EQ(int(spdata[i]), SOUND_IDLE_LEVEL) << c.name << ": sample " << i;
        TearDown();
    }
}

// This machine has no sound card: Allegro installs its null driver, which must leave sound off.
TEST_F(SoundTest, NoSoundDeviceLeavesSoundOff) {
    init_thom_sound();
    if (sound_available()) GTEST_SKIP() << "a sound device is present";
    EXPECT_EQ(thomsound, 0);
    EXPECT_EQ(voice, -1);
    EXPECT_EQ(switch_sound(true), 0);
    EXPECT_EQ(thomsound, 0);
    EXPECT_EQ(BSTORE, B1);
    EXPECT_EQ(B1[0], SOUND_NONE);
    EXPECT_EQ(B1[SOUND_SLOTS - 1], SOUND_NONE);
    EXPECT_EQ(spdata[SOUND_DATA - 1], SOUND_IDLE_LEVEL);
    // Forced on for a capture, the frame-loop calls still touch no voice.
    thomsound = -1;
    for (int i = 0; i < SOUND_BLOCKS; i++) {
        CALC_SOUND();
        SWAP_SOUND();
    }
    EXPECT_EQ(switch_sound(false), 0);
}

uint32_t le(const std::vector<uint8_t> &d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | d[at + i];
    return v;
}

TEST_F(SoundTest, WavCaptureRecordsTheBlocksAsWritten) {
    const std::string path = temp_dir() + "/sound.wav";
    ASSERT_TRUE(start_wav_capture(path.c_str()));
    thomsound = -1;
    for (int f = 0; f < 3; f++) {
        cl = 5000;
        hardware(IO_CRC, f % 2 ? 0x02 : 0x0A);
        CALC_SOUND();
    }
    ASSERT_TRUE(stop_wav_capture());

    const std::vector<uint8_t> wav = read_file(path);
    ASSERT_EQ(wav.size(), 44u + 600u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le(wav, 4, 4), 36u + 600u);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le(wav, 16, 4), 16u);     // fmt chunk size
    EXPECT_EQ(le(wav, 20, 2), 1u);      // PCM
    EXPECT_EQ(le(wav, 22, 2), 1u);      // mono
    EXPECT_EQ(le(wav, 24, 4), 10000u);  // samples per second
    EXPECT_EQ(le(wav, 28, 4), 10000u);  // bytes per second
    EXPECT_EQ(le(wav, 32, 2), 1u);      // block alignment
    EXPECT_EQ(le(wav, 34, 2), 8u);      // bits per sample
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(le(wav, 40, 4), 600u);
    // Blocks 1, 2 and 3 of the sample buffer, in the order they were written.
    EXPECT_EQ(std::vector<uint8_t>(wav.begin() + 44, wav.end()),
              std::vector<uint8_t>(spdata + SOUND_BLOCK, spdata + 4 * SOUND_BLOCK));
}

// What libsndfile reads from the capture: its format and every sample as written.
TEST_F(SoundTest, WavCaptureReadsBackWithLibsndfile) {
    const std::string path = temp_dir() + "/sound.wav";
    ASSERT_TRUE(start_wav_capture(path.c_str()));
    thomsound = -1;
    std::vector<uint8_t> written;
    for (int f = 0; f < 3; f++) {
        cl = 3000 + 5000 * f;
        hardware(IO_PB2, 0x3F * (f % 2));
        CALC_SOUND();
        written.insert(written.end(), spdata + buf * SOUND_BLOCK, spdata + (buf + 1) * SOUND_BLOCK);
    }
    ASSERT_TRUE(stop_wav_capture());

    SF_INFO info{};
    SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(info.samplerate, SOUND_RATE);
    EXPECT_EQ(info.channels, 1);
    ASSERT_EQ(info.frames, 3 * SOUND_BLOCK);
    std::vector<short> read(info.frames);
    EXPECT_EQ(sf_read_short(f, read.data(), info.frames), info.frames);
    sf_close(f);
    for (size_t i = 0; i < written.size(); i++)
        ASSERT_EQ(read[i], (written[i] - 128) * 256) << "sample " << i;  // unsigned 8-bit, centred
}

TEST_F(SoundTest, WavCaptureIntoAMissingFolderFails) {
    const std::string path = temp_dir() + "/missing/sound.wav";
    EXPECT_FALSE(start_wav_capture(path.c_str()));
    CALC_SOUND();  // no capture runs: nothing is written anywhere
    EXPECT_TRUE(stop_wav_capture());
}

}  // namespace
}  // namespace ostra::test

namespace ostra::test {
namespace {

// The buzzer tone ROM toggles bit 3 of 0xE7C1 every 2000 cycles: 249.6 periods in 50 frames,
// which the stream plays in 10000 samples, one second.
TEST_F(SoundTest, BuzzerToneRomIsCapturedAtItsFrequency) {
    put_bytes(MON[0], 0, read_file(rom_path("buzzer_tone.rom")));
    ColdReset();
    exact = 0;
    thomsound = -1;
    const std::string path = temp_dir() + "/tone.wav";
    ASSERT_TRUE(start_wav_capture(path.c_str()));
    constexpr int SETTLE = 5, FRAMES = 50;  // the first frames: the ROM starting its tone
    for (int f = 0; f < SETTLE + FRAMES; f++) run_frame();
    ASSERT_TRUE(stop_wav_capture());

    const std::vector<uint8_t> wav = read_file(path);
    ASSERT_EQ(wav.size(), 44u + (SETTLE + FRAMES) * SOUND_BLOCK);
    const std::vector<uint8_t> tone(wav.begin() + 44 + SETTLE * SOUND_BLOCK, wav.end());
    // The buzzer swings between 62 and 248 + 62 (converter at rest), mixed to 42 and 211:
    // held high it stays above the low level instead of wrapping to 54.
    int rising = 0, low = 255, high = 0;
    for (size_t i = 0; i < tone.size(); i++) {
        low = std::min<int>(low, tone[i]);
        high = std::max<int>(high, tone[i]);
        if (i > 0 && tone[i - 1] < 127 && tone[i] >= 127) rising++;
    }
    EXPECT_EQ(low, 42);
    EXPECT_EQ(high, 211);
    EXPECT_NEAR(rising, 249.6, 1.0);
}

}  // namespace
}  // namespace ostra::test
