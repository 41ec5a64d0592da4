// A start-up that cannot go on (a medium refused, a ROM image missing, no window) is told on
// standard error, and, in a window run, in a window too before the program ends: a program
// started from the desktop has no terminal to read.
#pragma once
#include <string>

namespace ostra {

// The window of a refusal: the French text (wrapped to the window's width) under "Ostra ne
// peut pas démarrer", until OK, Entrée, Échap or the close button. Nothing in a headless run,
// or when no X display can be had.
void show_start_refusal(const std::string &french_text);

// "PATH: reason" (as the checks give it) in French: "PATH : raison".
std::string file_problem_in_french(const std::string &english);

}  // namespace ostra
