// The menus drawn over the emulated screen with Allegro's dialogs: the drive faces and new
// blank disks, the cassette reader, the MEMO7 cartridge, the soft and hard resets, speed, sound,
// the window's border, scale and full screen and the keyboard's mode, quitting. Emulation is
// stopped while one is open; each leaves the screen to be redrawn in full. The options menu's
// choices and the folders the file selectors used are kept in the settings file. Every text is
// French, the reasons of a refusal too.
#include "ui/menus.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/media.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "base/host_file.h"
#include "base/utf8.h"
#include "core/host.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/cartridge.h"
#include "hw/cassette.h"
#include "hw/dialog_layer.h"
#include "hw/disk.h"
#include "hw/keyboard.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "hw/window_view.h"
#include "ui/menu_dialogs.h"
#include "ui/state_menu.h"
#include "ui/window_texts.h"

namespace ostra {

namespace fs = std::filesystem;

namespace {

constexpr int FG = 19;  // display palette: blue
constexpr int BG = 20;  // display palette: cyan
constexpr size_t PATH_SIZE = 4096;  // the file selector's buffer, terminator included

void *text(const char *s) { return const_cast<char *>(s); }

// Button that closes its dialog, and the parts every dialog shares.
#define BUTTON(x, y, w, label, k) {d_button_proc, x, y, w, 16, FG, BG, k, D_EXIT, 0, 0, text(label), nullptr, nullptr}
#define RADIO_W(x, y, w, label, k, group) {d_radio_proc, x, y, w, 16, FG, BG, k, 0, group, 0, text(label), nullptr, nullptr}
#define RADIO(x, y, label, k, group) RADIO_W(x, y, 126, label, k, group)
#define CHECK(x, y, label, k) {d_check_proc, x, y, 126, 16, FG, BG, k, 0, 1, 0, text(label), nullptr, nullptr}
#define CTEXT(x, y, label) {d_ctext_proc, x, y, 0, 0, FG, BG, 0, 0, 0, 0, text(label), nullptr, nullptr}
#define TEXT(x, y, label) {d_text_proc, x, y, 0, 0, FG, BG, 0, 0, 0, 0, text(label), nullptr, nullptr}
#define BOX(x, w) {d_shadow_box_proc, x, 10, w, 180, FG, BG, 0, D_DISABLED, 0, 0, nullptr, nullptr, nullptr}
#define FRAME BOX(20, 280)
#define RETOUR BUTTON(164, 170, 126, "RETOUR", 0)
#define END {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}
// The four disk drives, keys 0 to 3, as the disk dialogs list them.
#define DRIVE_BUTTONS                                         \
    BUTTON(30, 50, 260, "Disk &0 (interne face inf)", '0'),   \
    BUTTON(30, 74, 260, "Disk &1 (interne face sup)", '1'),   \
    BUTTON(30, 98, 260, "Disk &2 (externe face inf)", '2'),   \
    BUTTON(30, 122, 260, "Disk &3 (externe face sup)", '3')

// Objects of the dialogs, by index.
enum { MAIN_DISKS = 2, MAIN_K7, MAIN_MEMO7, MAIN_OPTIONS, MAIN_QUIT, MAIN_RETOUR, MAIN_MEDIA_BOX, MAIN_MEDIA_TITLE,
       MAIN_MEDIA };
enum { OPT_SOFT_RESET = 3, OPT_HARD_RESET, OPT_EXACTE, OPT_DONF, OPT_SON, OPT_PAS_DE_SON, OPT_RETOUR, OPT_BORDER,
       OPT_FULL_SCREEN, OPT_SCALE_TEXT, OPT_SCALE_1, OPT_STATE_BOX = OPT_SCALE_1 + 3, OPT_STATE_TITLE,
       OPT_SAVE_STATE, OPT_LOAD_STATE, OPT_KEYBOARD_TITLE, OPT_POSITIONAL, OPT_SYMBOLIC };
enum { DISK_0 = 2, DISK_NEW = 7 };  // the drive buttons of diskdial and newdiskdial start at 2
enum { K7_READ = 2, K7_REWIND, K7_RECORD };

constexpr int MEDIA_LINES = 7;      // the four drive faces, the cassettes read and recorded, the cartridge
constexpr size_t MEDIA_CHARS = 36;  // what the box beside the main menu holds on a line
char media_lines[MEDIA_LINES][4 * MEDIA_CHARS + 1];  // UTF-8

void set_selected(DIALOG &d, bool on) {
    if (on) {
        d.flags |= D_SELECTED;
    } else {
        d.flags &= ~D_SELECTED;
    }
}

bool selected(const DIALOG &d) { return d.flags & D_SELECTED; }

// A chosen file that the media checks refused: its name and the reason (in French, split over
// two lines where it is long); the medium in the drive or slot stays.
void tell_check_refusal(const std::string &path, const std::string &reason) {
    std::string first = reason, second;
    const size_t cut = reason.find(", ");
    if (reason.size() > 40 && cut != std::string::npos) {
        first = reason.substr(0, cut + 1);
        second = reason.substr(cut + 2);
    }
    alert(fs::path(path).filename().string().c_str(), first.c_str(), second.empty() ? nullptr : second.c_str(), "&OK",
          nullptr, 'o', 0);
}

// A file named with what went wrong with it, the program's English reason put into French.
void tell_file_problem(const std::string &path, const std::string &english_reason) {
    tell_check_refusal(path, french::in_french(english_reason));
}

// A chosen file that the loader refused is named with the reason; the media stay as they were.
void tell_refusal(bool loaded, const std::string &path, FileRefusal why) {
    if (loaded || why == FileRefusal::none) return;
    tell_file_problem(path, refusal_text(why));
}

// The checks the command line makes, before a chosen medium goes in: true when it passed.
bool medium_passes(const std::string &path, MediumKind kind) {
    std::string error, french;
    if (check_medium(path, kind, error, &french)) return true;
    tell_check_refusal(path, french);
    return false;
}

// Shows a dialog over the picture's top left corner (at 20, 10 of the picture), with nothing
// focused; the index of the object that closed it, or -1 for Escape.
int show(DIALOG *dialog) {
    position_dialog(dialog, dialog_picture_x() + 20, dialog_picture_y() + 10);
    clear_keybuf();
    return popup_dialog(dialog, -1);
}

void set_menu_colours() {
    gui_fg_color = FG;
    gui_bg_color = BG;
}

// A selector's path on its first opening: the folder it used in an earlier run (kept in the
// settings), else the media's own folder, else the current one.
std::string start_path(const std::string &kept, const char *folder) {
    std::error_code ec;
    if (!kept.empty() && fs::is_directory(kept, ec)) return (fs::path(kept) / "").string();
    if (fs::is_directory(folder, ec)) return std::string(folder) + "/";
    return ".";
}

// Allegro's file selector edits a char buffer: the path goes in, the choice comes out.
bool select_file(const char *title, std::string &path, const char *extension) {
    std::vector<char> buffer(PATH_SIZE, '\0');
    const std::string start = path.size() < PATH_SIZE ? path : std::string(".");
    start.copy(buffer.data(), start.size());
    if (!file_select_ex(title, buffer.data(), extension, PATH_SIZE, -1, -1)) return false;
    path = buffer.data();
    return true;
}

// The folder of a chosen file, for the selector's next run.
void keep_folder(std::string Settings::*folder, const std::string &chosen) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(chosen, ec);
    if (ec) return;
    settings.*folder = absolute.parent_path().string();
    keep_settings({folder});
}

// "Disk 0 : jeu.sap": the file's name, shortened with "..." to fit the line before what
// follows it (the face of a two-face image: " (face 1)").
void describe(char *line, const std::string &slot, const std::string &path, const std::string &after = "") {
    std::string name = path.empty() ? "(vide)" : fs::path(path).filename().string();
    const size_t room = MEDIA_CHARS - utf8_length(slot) - 3 - utf8_length(after);
    if (utf8_length(name) > room) name = utf8_first(name, room - 3) + "...";
    std::snprintf(line, sizeof media_lines[0], "%s : %s%s", slot.c_str(), name.c_str(), after.c_str());
}

// A drive that serves one face of a two-face image says which.
std::string face_of_drive(int d) {
    if (!SAPfile[d]) return "";
    const bool paired = (d % 2 == 0 && SAPfile[d + 1] && SAPfname[d + 1] == SAPfname[d]) ||
                        (d % 2 == 1 && SAPfile[d - 1] && SAPfname[d - 1] == SAPfname[d]) || disk_face[d] != 0;
    return paired ? " (face " + std::to_string(disk_face[d]) + ")" : "";
}

void describe_media() {
    static const char *const slots[MEDIA_LINES] = {"Disk 0", "Disk 1", "Disk 2", "Disk 3", "K7", "Mémo 7",
                                                   "K7 enreg."};
    for (int d = 0; d < 4; d++) describe(media_lines[d], slots[d], SAPfile[d] ? SAPfname[d] : "", face_of_drive(d));
    describe(media_lines[4], slots[4], k7_name());
    describe(media_lines[5], slots[5], memo7_name());
    describe(media_lines[6], slots[6], k7_record_name());
}

// The options menu from its first step, as F9 and the main menu open it.
void options_menu() {
    set_menu_colours();
    preset_options();
    const Settings shown = shown_options();
    const int chosen = show(menudial2);
    read_back_options();
    // Only what the user changed here is kept: the command line's options, F11, Alt+Enter and
    // a host without sound or full screen are for this run.
    keep_changed_settings(shown, {&Settings::unpaced, &Settings::sound, &Settings::border, &Settings::scale,
                                  &Settings::fullscreen, &Settings::keyboard});
    host().open_display();  // the window as the options now ask (kept as it is if they did not change)
    use_symbolic_keys(symbolic_chosen());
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
    // Beside the menu: what is in the drives and the slots.
    BOX(310, 310),
    CTEXT(465, 20, "Supports"),
    TEXT(320, 44, media_lines[0]),
    TEXT(320, 60, media_lines[1]),
    TEXT(320, 76, media_lines[2]),
    TEXT(320, 92, media_lines[3]),
    TEXT(320, 116, media_lines[4]),
    TEXT(320, 132, media_lines[6]),
    TEXT(320, 156, media_lines[5]),
    CTEXT(160, 32, "version " OSTRA_VERSION),  // the program's, under the menu's own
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
    RETOUR,
    // The window.
    CHECK(30, 132, "&Bordure", 'b'),
    CHECK(166, 132, "P&lein écran", 'l'),
    TEXT(30, 156, "Échelle"),
    RADIO_W(96, 152, 40, "&1", '1', 3),
    RADIO_W(140, 152, 40, "&2", '2', 3),
    RADIO_W(184, 152, 40, "&3", '3', 3),
    // Beside the menu: the machine saved to a file and back.
    BOX(310, 180),
    CTEXT(400, 20, "État de la machine"),
    BUTTON(320, 40, 160, "Sau&ver l'état", 'v'),
    BUTTON(320, 64, 160, "&Charger l'état", 'c'),
    // The keyboard's mode.
    CTEXT(400, 100, "Clavier"),
    RADIO_W(320, 116, 160, "p&ositionnel", 'o', 4),
    RADIO_W(320, 140, 160, "s&ymbolique", 'y', 4),
    TEXT(236, 20, OSTRA_VERSION),  // the program's version, beside the menu's own
    END,
};

DIALOG diskdial[] = {
    FRAME,
    CTEXT(160, 30, "Gestion des disquettes"),
    DRIVE_BUTTONS,
    {d_button_proc, 30, 146, 260, 16, FG, BG, '3', D_DISABLED, 0, 0, text("DIRECT DISK 0"), nullptr, nullptr},
    BUTTON(30, 170, 126, "&Nouvelle...", 'n'),
    RETOUR,
    // Beside the greyed entry, why it is.
    {d_shadow_box_proc, 310, 138, 310, 32, FG, BG, 0, D_DISABLED, 0, 0, nullptr, nullptr, nullptr},
    TEXT(318, 144, "DIRECT DISK 0 : l'accès direct à un"),
    TEXT(318, 156, "vrai lecteur n'est pas proposé."),
    END,
};

// The drive that takes a new blank disk.
DIALOG newdiskdial[] = {
    FRAME,
    CTEXT(160, 30, "Nouvelle disquette vierge"),
    DRIVE_BUTTONS,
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
#undef RADIO_W
#undef RADIO
#undef CHECK
#undef CTEXT
#undef TEXT
#undef BOX
#undef FRAME
#undef RETOUR
#undef END

namespace {

// What the window and the keyboard are now, when the settings leave it to the host (the
// largest scale that fits, the layout's mode) or the host changed it (a scale too large).
int scale_in_use() { return display_is_open() ? display_view().scale : static_cast<int>(settings.scale); }

}  // namespace

bool symbolic_chosen() {
    if (settings.keyboard == "symbolic") return true;
    return settings.keyboard.empty() ? !french_layout() : false;
}

void preset_options() {
    set_selected(menudial2[OPT_EXACTE], exact != 0);
    set_selected(menudial2[OPT_DONF], exact == 0);
    set_selected(menudial2[OPT_SON], thomsound != 0);
    set_selected(menudial2[OPT_PAS_DE_SON], thomsound == 0);
    set_selected(menudial2[OPT_BORDER], settings.border);
    set_selected(menudial2[OPT_FULL_SCREEN], settings.fullscreen);
    for (int n = 1; n <= MAX_SCALE; n++) set_selected(menudial2[OPT_SCALE_1 + n - 1], scale_in_use() == n);
    set_selected(menudial2[OPT_POSITIONAL], !symbolic_chosen());
    set_selected(menudial2[OPT_SYMBOLIC], symbolic_chosen());
}

// The buttons as the settings: a scale or keyboard mode other than the one shown at the
// opening becomes the setting; the one shown leaves the setting as it was (to the host when it
// was: the largest scale that fits, the layout's mode).
Settings shown_options() {
    Settings s = settings;
    s.unpaced = !selected(menudial2[OPT_EXACTE]);
    s.sound = selected(menudial2[OPT_SON]);
    s.border = selected(menudial2[OPT_BORDER]);
    s.fullscreen = selected(menudial2[OPT_FULL_SCREEN]);
    for (int n = 1; n <= MAX_SCALE; n++)
        if (selected(menudial2[OPT_SCALE_1 + n - 1]) && n != scale_in_use()) s.scale = n;
    const bool symbolic = selected(menudial2[OPT_SYMBOLIC]);
    if (symbolic != symbolic_chosen()) s.keyboard = symbolic ? "symbolic" : "positional";
    return s;
}

void read_back_options() {
    const Settings shown = shown_options();
    settings.unpaced = shown.unpaced;
    follow_speed_setting();
    settings.sound = shown.sound;
    switch_sound(settings.sound);
    settings.border = shown.border;
    settings.fullscreen = shown.fullscreen;
    settings.scale = shown.scale;
    settings.keyboard = shown.keyboard;
}

// The reset line: PC from the reset vector, and a waiting processor runs again.
void soft_reset() {
    PC = (load8(0xFFFE) << 8) | load8(0xFFFF);
    wait = 0;
}

void menu() {
    set_menu_colours();
    describe_media();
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

namespace {

// The disk selector's files: the three image formats.
constexpr char DISK_EXTENSIONS[] = "SAP;FD;SD";

// "&Nouvelle...": a drive, then the new image's name in the selector; a blank disk formatted
// for the DOS is written in the format of the name's extension and inserted. An existing file
// is never replaced: its name is told with the reason.
void new_blank_disk(std::string &path) {
    static const char *const titles[4] = {"Nouvelle disquette vierge DISK 0", "Nouvelle disquette vierge DISK 1",
                                          "Nouvelle disquette vierge DISK 2", "Nouvelle disquette vierge DISK 3"};
    const int drive = show(newdiskdial) - DISK_0;
    if (drive < 0 || drive > 3 || !select_file(titles[drive], path, DISK_EXTENSIONS)) return;
    if (fs::path(path).extension().empty()) path += ".SAP";  // a name typed alone: a SAP image
    keep_folder(&Settings::disk_folder, path);
    std::string why;
    if (!insert_new_disk(path, drive, why)) tell_file_problem(path, why);
}

// "Mettre une K7 en &enregistrement": the K7 file that the monitor's cassette writes go to. A new
// name makes a new cassette; an existing file is recorded on after its end, once the user
// agrees. The cassette in the reader stays: reading and recording are two cassettes.
void record_cassette(std::string &path) {
    if (!select_file("K7 à enregistrer", path, "K7")) return;
    if (fs::path(path).extension().empty()) path += ".k7";
    keep_folder(&Settings::k7_folder, path);
    std::error_code ec;
    if (fs::exists(path, ec) && alert(fs::path(path).filename().string().c_str(), "existe déjà :",
                                      "enregistrer à la suite ?", "&OK", "&Annuler", 'o', 'a') != 1)
        return;
    FileRefusal why;
    tell_refusal(k7_record(path.c_str(), &why), path, why);
}

}  // namespace

void menudisk() {
    static std::string DISKfname;
    static int first = 1;
    static const char *const titles[4] = {"Choisissez votre DISK 0", "Choisissez votre DISK 1",
                                          "Choisissez votre DISK 2", "Choisissez votre DISK 3"};
    if (first) {
        DISKfname = start_path(settings.disk_folder, "./disks");
        first = 0;
    }
    const int chosen = show(diskdial);
    if (chosen == DISK_NEW) new_blank_disk(DISKfname);
    const int drive = chosen - DISK_0;
    if (drive >= 0 && drive < 4 && select_file(titles[drive], DISKfname, DISK_EXTENSIONS)) {
        keep_folder(&Settings::disk_folder, DISKfname);
        if (!medium_passes(DISKfname, MediumKind::disk)) {
            screen_refresh = -1;
            return;
        }
        if (drive == 0) DirectThomDisk(0);
        FileRefusal why;
        tell_refusal(LoadSAP(DISKfname, drive, &why), DISKfname, why);
    }
    screen_refresh = -1;
}

void menuk7() {
    static std::string K7fname;
    static int first = 1;
    if (first) {
        K7fname = start_path(settings.k7_folder, "./k7");
        first = 0;
    }
    switch (show(k7dial)) {
        case K7_READ:
            if (select_file("Choisissez votre K7", K7fname, "K7")) {
                keep_folder(&Settings::k7_folder, K7fname);
                if (!medium_passes(K7fname, MediumKind::cassette)) break;
                FileRefusal why;
                tell_refusal(k7_insert(K7fname.c_str(), &why), K7fname, why);
            }
            break;
        case K7_REWIND: k7_rewind(); break;
        case K7_RECORD: record_cassette(K7fname); break;
        default: break;  // "RETOUR" or Escape
    }
    screen_refresh = -1;
}

void menumemo7() {
    static std::string MEMO7fname;
    static int first = 1;
    if (first) {
        MEMO7fname = start_path(settings.m7_folder, "./memo7");
        first = 0;
    }
    // A file that cannot be opened loads nothing and leaves the cartridge as it was.
    if (select_file("Choisissez votre MEMO7", MEMO7fname, "M7;ROM")) {
        keep_folder(&Settings::m7_folder, MEMO7fname);
        FileRefusal why = FileRefusal::none;  // a read error after opening says nothing more
        if (medium_passes(MEMO7fname, MediumKind::cartridge))
            tell_refusal(load_cartridge(MEMO7fname.c_str(), &why), MEMO7fname, why);
    }
    screen_refresh = -1;
}

}  // namespace ostra
