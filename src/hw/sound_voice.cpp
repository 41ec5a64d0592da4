// The host side of the TO8 sound: one looping Allegro voice over the 8 blocks of spdata,
// kept four blocks (80 ms) behind the block the frame loop writes.
#include <alsa/asoundlib.h>
#include <allegro.h>

#include <algorithm>

#include "hw/sound.h"

namespace ostra {

SAMPLE spl;

namespace {

constexpr int LOOP_SAMPLES = SOUND_BLOCKS * SOUND_BLOCK;  // 1600
constexpr int MENU_PAUSE_MS = 300;

// alsa-lib prints its own lines on standard error when Allegro's ALSA driver finds no card;
// the probe says nothing, the program says it once.
extern "C" void say_nothing(const char *, int, const char *, int, const char *, ...) {}

bool install_quietly() {
    snd_lib_error_set_handler(say_nothing);
    const bool ok = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0;
    snd_lib_error_set_handler(nullptr);  // alsa-lib's own handler again for a working device
    return ok;
}

// Sound is on only with a real driver and a voice: Allegro's null driver installs without a
// sound card, but its voices never advance.
bool start_voice() {
    if (!install_quietly()) return false;
    if (digi_card == DIGI_NONE) {
        remove_sound();
        return false;
    }
    spl.bits = 8;
    spl.stereo = 0;
    spl.freq = SOUND_RATE;
    spl.priority = 255;
    spl.len = LOOP_SAMPLES;
    spl.loop_start = 0;
    spl.loop_end = LOOP_SAMPLES;
    spl.data = spdata;
    lock_sample(&spl);
    const int v = allocate_voice(&spl);
    if (v < 0) {
        remove_sound();
        return false;
    }
    voice = v;
    voice_set_frequency(voice, SOUND_RATE);
    voice_set_playmode(voice, PLAYMODE_LOOP);
    voice_start(voice);
    return true;
}

}  // namespace

void init_thom_sound() {
    reset_sound();
    thomsound = 0;
    voice = -1;
    if (start_voice()) thomsound = -1;
}

bool sound_available() { return voice >= 0; }

int switch_sound(bool on) {
    thomsound = on && (sound_available() || wav_capture_running()) ? -1 : 0;
    return thomsound;
}

void SWAP_SOUND() {
    if (!thomsound || voice < 0) return;
    // Every fourth frame the playback restarts four blocks behind the block just written.
    if (buf == 0) voice_set_position(voice, 4 * SOUND_BLOCK);
    if (buf == 4) voice_set_position(voice, 0);
}

void CLEAR_SOUND() {
    buf = (buf + 1) % SOUND_BLOCKS;
    std::fill(BSTORE, BSTORE + soundbufsize, SOUND_NONE);
    silence_sound();
}

// The voice loops over the whole buffer, now silence, until frames run again.
void silence_sound() {
    std::fill(spdata, spdata + SOUND_DATA, SOUND_IDLE_LEVEL);
    rest(MENU_PAUSE_MS);
}

}  // namespace ostra
