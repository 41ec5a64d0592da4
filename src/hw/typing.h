// Typing text as a person would on a French AZERTY PC keyboard: each character becomes the
// press and release of the key Allegro reports for it, with Shift or AltGr held around it (a
// dead key first for â ê î ô û ë ï), queued as raw key events a few frames apart for the
// keyboard's own event queue.
#pragma once
#include <string>
#include <vector>

namespace ostra {

// The key that types a character and the modifier held around it.
struct Keystroke {
    int key;     // Allegro key code
    int holding; // Allegro key code of Shift or AltGr, 0 for none
};

// The keystrokes of c on the French layout, in out: one, or two for a letter typed after a
// dead key (^ then e for ê). 0 when no key of it types c on the TO8: none types it, or the key
// reaches no TO8 key or a TO8 key that types another character.
int keystrokes_for(char32_t c, Keystroke out[2]);

// The last frame from which a script's action or typing may start (about 634 years of TO8
// time): the frames counted on from it by a click or a text typed stay far inside a long.
constexpr long LAST_FRAME = 1000000000000;

// One queued key event: the raw code (Allegro key, 0x80 for a release) and its frame.
struct TimedKey {
    long frame;
    int raw;
};

// Appends the key events that type text from frame `start` (0 to LAST_FRAME); returns the
// first frame after them. Every character must have a keystroke.
long type_keys(const std::u32string &text, long start, std::vector<TimedKey> &out);

// The characters of a text to type, given in UTF-8 with two escapes: "\n" is the Entrée key
// and "\\" a backslash. False, with the reason, when the text is empty, is not UTF-8, has
// another escape or a character that cannot be typed.
bool text_to_type(const std::string &text, std::u32string &chars, std::string &why);

}  // namespace ostra
