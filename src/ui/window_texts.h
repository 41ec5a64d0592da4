// The window's texts in French, in the menus' style: the short messages over the picture, and
// the reasons that the program's checks give in English (for the terminal) put into French for
// the alerts and the start-up window.
#pragma once
#include <string>

namespace ostra::french {

inline constexpr const char *PAUSED = "Pause : la touche Pause fait repartir le TO8";
inline constexpr const char *EXACT_SPEED = "Vitesse exacte";
inline constexpr const char *FULL_SPEED = "a donf... : le TO8 au plus vite";
inline constexpr const char *START_REFUSED = "Ostra ne peut pas démarrer";
inline constexpr const char *NO_WINDOW =
    "Impossible d'ouvrir la fenêtre de l'émulateur (ostra --headless marche sans fenêtre).";
inline constexpr const char *PREVIEW = "Aperçu de l'écran : Espace ou Échap pour revenir au débogueur";

std::string screenshot_written(const std::string &path);
std::string screenshot_refused(const std::string &why);
std::string state_saved(const std::string &path);
std::string state_loaded(const std::string &path);
std::string scale_reduced(int asked, int used);  // a scale that does not fit the screen

// An English reason or message of the program (a file's refusal, a state's problem, the host's
// error text) in French: every phrase the program's checks use is put into French, numbers and
// names as they are, and a colon gets its space before it. A phrase it does not know stays.
std::string in_french(const std::string &english);

}  // namespace ostra::french
