// The debugger screen: one Allegro dialog laid out on the 640 x 400 picture, with a menu bar,
// the listing, log, keys, register and I/O text boxes, the breakpoint address field and the
// keyboard shortcuts F7, F8, G, R, P, M and L, which work wherever the focus is.
#include <allegro.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "core/host.h"
#include "core/machine.h"
#include "hw/dialog_layer.h"
#include "hw/video.h"
#include "ui/debugger.h"
#include "ui/window_texts.h"

namespace ostra {

namespace {

char *text(const char *s) { return const_cast<char *>(s); }

bool allegro_key_held(HeldKey k) { return ::key[k == HeldKey::space ? KEY_SPACE : KEY_ESC]; }

MENU commands[] = {
    {text("Step \tF7"), step, nullptr, 0, nullptr},
    {text("Step over\tF8"), stepover, nullptr, 0, nullptr},
    {text("Go to breakpoint"), tobreak, nullptr, 0, nullptr},
    {text("Effacer le point d'arrêt\tR"), clear_breakpoint, nullptr, 0, nullptr},
    {text("screen preview"), preview, nullptr, 0, nullptr},
    {text("&Quit debugger\tESC"), quit, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

MENU memory_menu[] = {
    {text("memory explorer\tM"), call_memory_explorer_mmu, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

// Allegro's menu code cannot move through an empty menu: Help holds the keys' text.
MENU helpmenu[] = {
    {text("&Touches et commandes"), show_help, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

MENU the_menu[] = {
    {text("&Commands"), nullptr, commands, 0, nullptr},
    {text("Memory"), nullptr, memory_menu, 0, nullptr},
    {text("&Help"), nullptr, helpmenu, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

// The address field takes hexadecimal digits only; every other key goes on to the shortcuts,
// so that they work while the field has the focus.
int address_field_proc(int msg, DIALOG *d, int c) {
    if (msg == MSG_UCHAR && c >= ' ' && !(c < 128 && std::isxdigit(c))) return D_O_K;
    return d_edit_proc(msg, d, c);
}

#define SHORTCUT(scancode, callback) \
    {d_keyboard_proc, 0, 0, 0, 0, 0, 0, 0, 0, scancode, 0, reinterpret_cast<void *>(callback), nullptr, nullptr}

// Laid out inside the 640 x 400 window once placed at (2, 2): the left column is 480 wide, the
// right one 144, and the lowest boxes end at line 396.
DIALOG the_dialog[] = {
    {d_clear_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_menu_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, the_menu, nullptr, nullptr},
    {d_text_proc, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, text("Kalvo integrated debugger"), nullptr, nullptr},
    {d_textbox_proc, 0, 30, 480, 160, 0, 0, 0, 0, 0, 0, disass_box, nullptr, nullptr},
    {d_textbox_proc, 0, 196, 480, 120, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},  // log_box
    {d_textbox_proc, 488, 30, 144, 220, 0, 0, 0, 0, 0, 0, registers_box, nullptr, nullptr},
    {address_field_proc, 488, 258, 144, 8, 0, 0, 0, 0, 6, 0, breakpoint_str, nullptr, nullptr},
    {d_textbox_proc, 488, 274, 144, 120, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},  // periph_box
    {d_textbox_proc, 0, 322, 480, 72, 0, 0, 0, 0, 0, 0, keys_box, nullptr, nullptr},
    SHORTCUT(KEY_F7, step),
    SHORTCUT(KEY_F8, stepover),
    SHORTCUT(KEY_G, tobreaknoconfirm),
    SHORTCUT(KEY_R, clear_breakpoint),
    SHORTCUT(KEY_P, info_address_mmu),
    SHORTCUT(KEY_L, clear_log),
    SHORTCUT(KEY_M, call_memory_explorer_mmu),
    {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

#undef SHORTCUT

enum { CLEAR_SCREEN = 0, LOG_BOX = 4, ADDRESS_FIELD = 6, PERIPH_BOX = 7 };

// The Help menu's text, in a box over the debugger, closed by Return, Escape or its button.
DIALOG help_dialog[] = {
    {d_shadow_box_proc, 96, 88, 448, 224, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_textbox_proc, 104, 96, 432, 172, 0, 0, 0, 0, 0, 0, text(debugger_help), nullptr, nullptr},
    {d_button_proc, 272, 284, 96, 16, 0, 0, 'o', D_EXIT, 0, 0, text("&OK"), nullptr, nullptr},
    {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

// The address field as an address, or an alert that says it is none.
bool field_address(unsigned *adr) {
    if (parse_address(breakpoint_str, adr)) return true;
    const std::string quoted = std::string("\"") + breakpoint_str + "\"";
    alert("Pas une adresse hexadécimale :", quoted.c_str(), "(de 0 à FFFF)", "&OK", nullptr, 'o', 0);
    return false;
}

void set_breakpoint(unsigned adr) { bkpt_pc = static_cast<int>(adr); }

}  // namespace

bool (*key_held)(HeldKey) = allegro_key_held;

void forget_typed_keys() {
    if (keyboard_driver) clear_keybuf();
}

void (*open_debugger)() = debugger;

int tobreak() {
    unsigned adr;
    if (!field_address(&adr)) return 2;
    char question[32];
    std::snprintf(question, sizeof question, "Go to %04x ?", adr);
    if (alert(question, nullptr, nullptr, "&Yes", "&No", 'y', 'n') != 1) return 2;
    set_breakpoint(adr);
    return 1;
}

int tobreaknoconfirm() {
    unsigned adr;
    if (!field_address(&adr)) return 2;
    set_breakpoint(adr);
    return 1;
}

// The picture where and as large as the frames show it, with the keys that leave it.
int preview() {
    scare_mouse();
    show_message(french::PREVIEW);
    invalidate_display();
    present_frame();
    unscare_mouse();
    const auto leaving = [] { return key_held(HeldKey::space) || key_held(HeldKey::escape); };
    while (!leaving() && pending_quit() < 0) rest(10);
    // The key that ends the preview must not reach the dialog (Escape would close it).
    while (leaving()) rest(10);
    forget_typed_keys();
    show_message("");
    redraw_dialog_layer();
    return 2;
}

int show_help() {
    set_dialog_color(help_dialog, gui_fg_color, gui_bg_color);
    position_dialog(help_dialog, dialog_picture_x(), dialog_picture_y());  // centred on the picture
    popup_dialog(help_dialog, 2);
    return 2;
}

int info_address_mmu() {
    unsigned adr;
    if (!field_address(&adr)) return 2;
    alert(mapping_of(adr).c_str(), byte_at(adr).c_str(), nullptr, "&OK", nullptr, 'o', 0);
    return 2;
}

void debugger() {
    gui_fg_color = makecol(0, 0, 0);
    gui_mg_color = makecol(128, 128, 128);
    gui_bg_color = makecol(200, 200, 200);
    set_dialog_color(the_dialog, gui_fg_color, gui_bg_color);
    the_dialog[CLEAR_SCREEN].bg = makecol(255, 255, 255);
    position_dialog(the_dialog, dialog_picture_x() + 2, dialog_picture_y() + 2);
    the_dialog[LOG_BOX].dp = log_box;
    the_dialog[PERIPH_BOX].dp = periph_box;
    breakpoint_str[0] = '\0';
    the_dialog[ADDRESS_FIELD].d2 = 0;  // cursor
    periph_box[0] = '\0';
    refresh_views();
    const uint32_t opened_at = cl;
    do_dialog(the_dialog, -1);
    // The steps add their cycles to cl, which the frame loop carries into the frames that
    // follow: a step over that ran for seconds would stall the machine for as many frames.
    // At most one frame's worth is carried.
    if (cl - opened_at > FRAME_CYCLES) cl = opened_at + FRAME_CYCLES;
}

}  // namespace ostra
