// The menus drawn over the emulated screen with Allegro's dialogs: the drive faces, the
// cassette reader, the MEMO7 cartridge, the soft and hard resets, speed and sound, quitting.
// Emulation is stopped while one is open; each leaves the screen to be redrawn in full.
#include "ui/menus.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "core/host_file.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/cartridge.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "ui/menu_dialogs.h"
#include "ui/state_menu.h"

namespace ostra {

namespace {

constexpr int FG = 19;  // display palette: blue
constexpr int BG = 20;  // display palette: cyan
constexpr int PATH_SIZE = 1024;

void *text(const char *s) { return const_cast<char *>(s); }

// Button that closes its dialog, and the parts every dialog shares.
#define BUTTON(x, y, w, label, k) {d_button_proc, x, y, w, 16, FG, BG, k, D_EXIT, 0, 0, text(label), nullptr, nullptr}
#define RADIO(x, y, label, k, group) {d_radio_proc, x, y, 126, 16, FG, BG, k, 0, group, 0, text(label), nullptr, nullptr}
#define CTEXT(x, y, label) {d_ctext_proc, x, y, 0, 0, FG, BG, 0, 0, 0, 0, text(label), nullptr, nullptr}
#define FRAME {d_shadow_box_proc, 20, 10, 280, 180, FG, BG, 0, D_DISABLED, 0, 0, nullptr, nullptr, nullptr}
#define RETOUR BUTTON(164, 170, 126, "RETOUR", 0)
#define END {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}

// Objects of the dialogs, by index.
enum { MAIN_DISKS = 2, MAIN_K7, MAIN_MEMO7, MAIN_OPTIONS, MAIN_QUIT };
enum { OPT_SOFT_RESET = 3, OPT_HARD_RESET, OPT_EXACTE, OPT_DONF, OPT_SON, OPT_PAS_DE_SON, OPT_SAVE_STATE,
       OPT_LOAD_STATE };
enum { DISK_0 = 2 };
enum { K7_READ = 2, K7_REWIND };

// Whether path names an existing folder.
bool is_folder(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The selectors start in the media's own folder when there is one, else in the current one.
void start_path(char *path, const char *folder) {
    if (is_folder(folder)) {
        std::snprintf(path, PATH_SIZE, "%s/", folder);
    } else {
        std::snprintf(path, PATH_SIZE, ".");
    }
}

void set_selected(DIALOG &d, bool on) {
    if (on) {
        d.flags |= D_SELECTED;
    } else {
        d.flags &= ~D_SELECTED;
    }
}

bool selected(const DIALOG &d) { return d.flags & D_SELECTED; }

// A chosen file that the loader refused is named with the reason; the media stay as they were.
void tell_refusal(bool loaded, const char *path, FileRefusal why) {
    if (loaded || why == FileRefusal::none) return;
    alert(get_filename(path), refusal_text(why), nullptr, "&OK", nullptr, 'o', 0);
}

// Shows a dialog where it is placed, with nothing focused; the index of the object that
// closed it, or -1 for Escape.
int show(DIALOG *dialog) {
    clear_keybuf();
    return popup_dialog(dialog, -1);
}

void set_menu_colours() {
    gui_fg_color = FG;
    gui_bg_color = BG;
}

// The options menu from its first step, as F9 and the main menu open it.
void options_menu() {
    set_menu_colours();
    preset_options();
    const int chosen = show(menudial2);
    read_back_options();
    if (chosen == OPT_SOFT_RESET) soft_reset();
    if (chosen == OPT_HARD_RESET) ColdReset();
    if (chosen == OPT_SAVE_STATE) menu_save_state();
    if (chosen == OPT_LOAD_STATE) menu_load_state();
}

}  // namespace

DIALOG menudial[] = {
    FRAME,
    CTEXT(160, 20, "OSTRA ALPHA 0.7"),
    BUTTON(30, 60, 260, "&Disquettes...", 'd'),
    BUTTON(30, 84, 260, "&K7...", 'k'),
    BUTTON(30, 108, 260, "&Mémo 7...", 'm'),
    BUTTON(30, 132, 260, "&Options && RESET...", 'o'),
    BUTTON(30, 170, 126, "&QUITTER", 'q'),
    RETOUR,
    END,
};

DIALOG menudial2[] = {
    FRAME,
    CTEXT(160, 20, "Ostra alpha 0.10"),
    CTEXT(160, 30, "Menu des comm/options avancées"),
    BUTTON(30, 40, 260, "&Réinitialiser le TO8", 'r'),
    BUTTON(30, 64, 260, "RESET &hard", 'h'),
    RADIO(30, 88, "Vitesse &exacte", 'e', 1),
    RADIO(166, 88, "a &donf...", 'd', 1),
    RADIO(30, 112, "&son", 's', 2),
    RADIO(166, 112, "&pas de son", 'p', 2),
    BUTTON(30, 136, 126, "Sau&ver l'état", 'v'),
    BUTTON(164, 136, 126, "&Charger l'état", 'c'),
    RETOUR,
    END,
};

DIALOG diskdial[] = {
    FRAME,
    CTEXT(160, 30, "Gestion des disquettes"),
    BUTTON(30, 50, 260, "Disk &0 (interne face inf)", '0'),
    BUTTON(30, 74, 260, "Disk &1 (interne face sup)", '1'),
    BUTTON(30, 98, 260, "Disk &2 (externe face inf)", '2'),
    BUTTON(30, 122, 260, "Disk &3 (externe face sup)", '3'),
    {d_button_proc, 30, 146, 260, 16, FG, BG, '3', D_DISABLED, 0, 0, text("DIRECT DISK 0"), nullptr, nullptr},
    RETOUR,
    END,
};

DIALOG k7dial[] = {
    FRAME,
    CTEXT(160, 30, "Gestion des cassettes"),
    BUTTON(30, 50, 260, "Mettre une K7 en &lecture", 'l'),
    BUTTON(30, 74, 260, "&Rembobiner la K7 en lecture", 'r'),
    BUTTON(30, 116, 260, "Mettre une K7 en &enregistrement", 'e'),
    RETOUR,
    END,
};

#undef BUTTON
#undef RADIO
#undef CTEXT
#undef FRAME
#undef RETOUR
#undef END

void preset_options() {
    set_selected(menudial2[OPT_EXACTE], exact != 0);
    set_selected(menudial2[OPT_DONF], exact == 0);
    set_selected(menudial2[OPT_SON], thomsound != 0);
    set_selected(menudial2[OPT_PAS_DE_SON], thomsound == 0);
}

void read_back_options() {
    exact = selected(menudial2[OPT_EXACTE]) ? -1 : 0;
    switch_sound(selected(menudial2[OPT_SON]));
}

// The reset line: PC from the reset vector, and a waiting processor runs again.
void soft_reset() {
    PC = (load8(0xFFFE) << 8) | load8(0xFFFF);
    wait = 0;
}

void menu() {
    set_menu_colours();
    switch (show(menudial)) {
        case MAIN_DISKS: menudisk(); break;
        case MAIN_K7: menuk7(); break;
        case MAIN_MEMO7: menumemo7(); break;
        case MAIN_OPTIONS: options_menu(); break;
        case MAIN_QUIT:
            k7_eject();
            quit_program(0);
        default: break;  // "RETOUR" or Escape
    }
    screen_refresh = -1;
}

void menu2() {
    options_menu();
    screen_refresh = -1;
}

void menudisk() {
    static char DISKfname[PATH_SIZE];
    static int first = 1;
    static const char *const titles[4] = {"Choisissez votre DISK 0", "Choisissez votre DISK 1",
                                          "Choisissez votre DISK 2", "Choisissez votre DISK 3"};
    if (first) {
        start_path(DISKfname, "./disks");
        first = 0;
    }
    const int drive = show(diskdial) - DISK_0;
    if (drive >= 0 && drive < 4 && file_select_ex(titles[drive], DISKfname, "SAP", PATH_SIZE, -1, -1)) {
        if (drive == 0) DirectThomDisk(0);
        FileRefusal why;
        tell_refusal(LoadSAP(DISKfname, drive, &why), DISKfname, why);
    }
    screen_refresh = -1;
}

void menuk7() {
    static char K7fname[PATH_SIZE];
    static int first = 1;
    if (first) {
        start_path(K7fname, "./k7");
        first = 0;
    }
    switch (show(k7dial)) {
        case K7_READ:
            if (file_select_ex("Choisissez votre K7", K7fname, "K7", PATH_SIZE, -1, -1)) {
                FileRefusal why;
                tell_refusal(k7_insert(K7fname, &why), K7fname, why);
            }
            break;
        case K7_REWIND: k7_rewind(); break;
        default: break;  // the recorder is not offered; "RETOUR" or Escape
    }
    screen_refresh = -1;
}

void menumemo7() {
    static char MEMO7fname[PATH_SIZE];
    static int first = 1;
    if (first) {
        start_path(MEMO7fname, "./memo7");
        first = 0;
    }
    // A file that cannot be opened loads nothing and leaves the cartridge as it was.
    if (file_select_ex("Choisissez votre MEMO7", MEMO7fname, "M7", PATH_SIZE, -1, -1)) {
        FileRefusal why = FileRefusal::none;  // a read error after opening says nothing more
        tell_refusal(load_memo7(MEMO7fname, &why), MEMO7fname, why);
    }
    screen_refresh = -1;
}

}  // namespace ostra
