// TO8 sound: buzzer and 6-bit converter events turned into a 10 kHz 8-bit stream.
//
// The I/O writers stamp events into the ring BSTORE, one slot per 100 cycles; once per frame
// CALC_SOUND filters the first 200 slots into one 200-sample block of spdata, which a looping
// host voice plays four blocks behind.
#pragma once

#include "base/state_fields.h"

namespace ostra {

constexpr int SOUND_RATE = 10000;         // samples per second
constexpr int SOUND_SLOTS = 250;          // slots of the event ring
constexpr int SOUND_BLOCK = 200;          // samples per frame
constexpr int SOUND_BLOCKS = 8;           // blocks of the looping sample
constexpr int SOUND_DATA = 2000;          // bytes of spdata (the loop uses the first 1600)

// Ring slot values.
constexpr int SOUND_NONE = 0xFFFF;        // no event in this slot
constexpr int SOUND_BUZZER_OFF = 0x8000;  // the buzzer bit became 0
constexpr int SOUND_BUZZER_ON = 0x8100;   // the buzzer bit became 1
constexpr int SOUND_DAC = 0x80;           // 0x80 + v: the converter was written with v (0-63)

// The sample both devices give at rest, (120 + 62) x 255 / 374 rounded: silence. The start,
// sound switched off and the pause around a dialog all play it, so none of them clicks.
constexpr unsigned char SOUND_IDLE_LEVEL = 124;
constexpr int BUZZER_TAPS = 8;  // the buzzer's moving sum, in samples
constexpr int DAC_TAPS = 2;     // the converter's

// The sound stream's state: the event ring, the sample blocks, the block index and the
// filters' state (each device's last samples, its write index, its level and the samples
// since its last event).
struct Sound {
    int B1[SOUND_SLOTS];
    unsigned char spdata[SOUND_DATA];  // 8 blocks of 200 unsigned 8-bit samples
    int buf;                           // block (0-7) most recently written
    int S1B[BUZZER_TAPS], W1B, V1B, last1B;
    int S6B[DAC_TAPS], W6B, V6B, last6B;

    template <class F>
    constexpr void visit(F &&f) {
        f("B1", B1), f("spdata", spdata), f("buf", buf);
        f("S1B", S1B), f("W1B", W1B), f("V1B", V1B), f("last1B", last1B);
        f("S6B", S6B), f("W6B", W6B), f("V6B", V6B), f("last6B", last6B);
    }
};
STATE_LISTS_EVERY_MEMBER(Sound);

extern Sound sound;
inline int (&B1)[SOUND_SLOTS] = sound.B1;
inline unsigned char (&spdata)[SOUND_DATA] = sound.spdata;
inline int &buf = sound.buf;

extern int thomsound;     // non-zero while sound is on (-1 when set)
extern int soundbufsize;  // slots in the event ring
extern int *BSTORE;       // the event ring, one slot per 100 cycles
extern int voice;         // the host voice playing spdata, -1 while there is none

void init_thom_sound();   // buffers to their start values, then the host voice if there is one
void CALC_SOUND();        // the frame's 200 samples into the next block
void SWAP_SOUND();        // keeps the voice four blocks behind the block written
void CLEAR_SOUND();       // silence and an empty ring before a menu, then a 300 ms pause
// Silence and the pause alone, the ring kept: the debugger opened by a breakpoint in the middle
// of a frame leaves the events that frame has recorded so far.
void silence_sound();

// The ring, the sample buffer and the filters back to their start-up values: both devices at
// rest (the converter at 1, the buzzer at 0), an empty ring, every sample at the idle level.
void reset_sound();
// A real sound device plays the voice; false when none could be had (sound stays off).
bool sound_available();
// Switches sound on or off; on stays off with neither a device nor a WAV capture to hear it.
// Returns the new thomsound.
int switch_sound(bool on);

// Capture of the stream as played: every block CALC_SOUND writes is appended to a WAV file
// (10000 Hz, 8-bit unsigned, mono). Start fails (false) if the file cannot be created; a
// capture already running is finished first. Stop returns false if the file could not be
// written completely; it does nothing (true) when no capture runs.
bool start_wav_capture(const char *path);
bool stop_wav_capture();
bool wav_capture_running();

}  // namespace ostra
