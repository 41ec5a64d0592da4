// TO8 sound stream: the event ring of the buzzer (0xE7C1 bit 3) and of the 6-bit converter
// (0xE7CD bits 0-5), filtered once per frame into 200 samples at 10 kHz, and the WAV capture
// of those samples. The host voice that plays them is in sound_voice.cpp.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "hw/sound.h"

namespace ostra {

Sound sound;
int thomsound;
int soundbufsize = SOUND_SLOTS;
int *BSTORE = B1;
int voice = -1;

namespace {

// The buzzer through an 8-sample moving sum (a ramp of 8 steps of 31 softens each edge), the
// converter through a 2-sample one. A device left alone for 200 samples rests at its idle level.
constexpr int BUZZER_HIGH = 31, BUZZER_IDLE = 120;
constexpr int DAC_IDLE = 62;
constexpr int IDLE_SAMPLES = 200;
constexpr int MIX_MAX = BUZZER_TAPS * BUZZER_HIGH + DAC_TAPS * 63;  // 248 + 126 = 374

int (&S1B)[BUZZER_TAPS] = sound.S1B, &W1B = sound.W1B, &V1B = sound.V1B, &last1B = sound.last1B;
int (&S6B)[DAC_TAPS] = sound.S6B, &W6B = sound.W6B, &V6B = sound.V6B, &last6B = sound.last6B;

// The two parts together span 0-374: scaled, rounded to nearest, into the 0-255 of an
// unsigned 8-bit sample, so a loud mix never wraps round to a quiet one.
constexpr unsigned char mix(int sum) { return static_cast<unsigned char>((sum * 255 + MIX_MAX / 2) / MIX_MAX); }
static_assert(mix(BUZZER_IDLE + DAC_IDLE) == SOUND_IDLE_LEVEL, "silence is the mix at rest");

void filter_slot(int value) {
    W1B = (W1B + 1) & (BUZZER_TAPS - 1);
    W6B = (W6B + 1) & (DAC_TAPS - 1);
    if (value == SOUND_BUZZER_ON || value == SOUND_BUZZER_OFF) {
        V1B = value == SOUND_BUZZER_ON ? BUZZER_HIGH : 0;
        last1B = 0;
    } else if (value != SOUND_NONE) {
        V6B = value & 0x3F;
        last6B = 0;
    }
    S1B[W1B] = V1B;
    S6B[W6B] = V6B;
}

int buzzer_part() {
    if (last1B == IDLE_SAMPLES) return BUZZER_IDLE;
    int sum = 0;
    for (int level : S1B) sum += level;
    return sum;
}

int dac_part() { return last6B == IDLE_SAMPLES ? DAC_IDLE : S6B[0] + S6B[1]; }

// WAV capture.
std::FILE *capture;
uint32_t captured;  // samples handed to the file
bool capture_ok;
int capture_error;  // errno of the first write that failed
constexpr long WAV_HEADER = 44;

void put_le(std::FILE *f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) std::fputc((v >> (8 * i)) & 0xFF, f);
}

// RIFF header of a PCM WAV, 10000 Hz, 8-bit, mono, holding n samples.
void put_wav_header(std::FILE *f, uint32_t n) {
    std::fputs("RIFF", f);
    put_le(f, 36 + n, 4);
    std::fputs("WAVEfmt ", f);
    put_le(f, 16, 4);          // fmt chunk size
    put_le(f, 1, 2);           // PCM
    put_le(f, 1, 2);           // mono
    put_le(f, SOUND_RATE, 4);  // samples per second
    put_le(f, SOUND_RATE, 4);  // bytes per second
    put_le(f, 1, 2);           // bytes per sample frame
    put_le(f, 8, 2);           // bits per sample
    std::fputs("data", f);
    put_le(f, n, 4);
}

// After a write fails (a full disk, a file-size limit) nothing more is written: the file keeps
// the samples before it, and its header will say how many.
void capture_block(const unsigned char *block) {
    if (!capture || !capture_ok) return;
    errno = 0;
    if (std::fwrite(block, 1, SOUND_BLOCK, capture) == SOUND_BLOCK) {
        captured += SOUND_BLOCK;
        return;
    }
    capture_ok = false;
    capture_error = errno;
}

// The samples that reached the file: those handed to it, or fewer when a write was cut short.
uint32_t samples_in_file() {
    if (std::fflush(capture) != 0 && capture_ok) {
        capture_ok = false;
        capture_error = errno;
    }
    struct stat st;
    if (fstat(fileno(capture), &st) != 0) return 0;
    const long long data = static_cast<long long>(st.st_size) - WAV_HEADER;
    return static_cast<uint32_t>(std::clamp<long long>(data, 0, captured));
}

}  // namespace

void reset_sound() {
    // The converter starts at 1 and the buzzer at 0, both as if long unchanged: the first
    // frames play the idle level, as the sample buffer does before them.
    std::fill(B1, B1 + SOUND_SLOTS, SOUND_NONE);
    std::fill(spdata, spdata + SOUND_DATA, SOUND_IDLE_LEVEL);
    BSTORE = B1;
    soundbufsize = SOUND_SLOTS;
    buf = 0;
    std::fill(S1B, S1B + BUZZER_TAPS, 0);
    std::fill(S6B, S6B + DAC_TAPS, 1);
    W1B = V1B = 0;
    W6B = 0;
    V6B = 1;
    last1B = last6B = IDLE_SAMPLES;
}

void CALC_SOUND() {
    buf = (buf + 1) % SOUND_BLOCKS;
    unsigned char *block = spdata + buf * SOUND_BLOCK;
    for (int i = 0; i < SOUND_BLOCK; i++) {
        if (thomsound) {
            filter_slot(BSTORE[i]);
            block[i] = mix(buzzer_part() + dac_part());
            if (last1B < IDLE_SAMPLES) last1B++;
            if (last6B < IDLE_SAMPLES) last6B++;
        } else {
            block[i] = SOUND_IDLE_LEVEL;  // sound off: silent blocks, the filters keep their state
        }
        BSTORE[i] = SOUND_NONE;
    }
    capture_block(block);
}

bool start_wav_capture(const char *path) {
    stop_wav_capture();
    capture = std::fopen(path, "wb");
    if (!capture) return false;
    captured = 0;
    capture_error = 0;
    put_wav_header(capture, 0);
    capture_ok = !std::ferror(capture);
    return true;
}

bool wav_capture_running() { return capture != nullptr; }

bool stop_wav_capture() {
    if (!capture) return true;
    // The sizes are known only now: rewrite the header over the provisional one, with the
    // samples that are in the file.
    const uint32_t samples = samples_in_file();
    if (std::fseek(capture, 0, SEEK_SET) == 0)
        put_wav_header(capture, samples);
    else
        capture_ok = false;
    if (std::ferror(capture)) capture_ok = false;
    if (std::fclose(capture) != 0) capture_ok = false;
    capture = nullptr;
    if (!capture_ok && capture_error) errno = capture_error;  // the reason the caller tells
    return capture_ok;
}

}  // namespace ostra
