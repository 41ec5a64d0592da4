// The seam between the emulated TO8 and the computer it runs on. Start-up and the frame loop
// talk to the host only through this interface: the window front end implements it with
// Allegro's screen, keyboard, mouse and sound voice and paces frames to the host's clock; the
// headless one with the memory frame buffer alone, the frame count as its clock, a script as
// its input and files as its output. The machine's own time is the frame count (vbl) in both.
// The front ends live in the program around the machine (app/front_ends.h); nothing of the
// machine asks which one runs.
#pragma once

namespace ostra {

// What the frame loop hands over to the program between two frames (or at a breakpoint): the
// front end decides what each one is.
enum class Dialog {
    main_menu,      // Escape
    options_menu,   // F9
    debugger,       // F10 and a breakpoint reached
    state_problem,  // what went wrong with F5's or F6's quick slot
};

class Host {
  public:
    virtual ~Host() = default;

    // Start-up.
    virtual bool init_library() = 0;   // before anything else; false when Allegro cannot start
    virtual bool start_devices() = 0;  // input and sound; false (with a message) on failure
    virtual bool open_display() = 0;   // (re)opens the screen for a display mode
    virtual bool screen_ready() = 0;   // after the first opening: false (with a message) if none

    // The frame loop, in the order it calls them.
    virtual void poll_input(int frame) = 0;       // the frame's input events into the queues
    virtual int quit_request(int frame) = 0;      // the exit status asked for, or -1
    [[noreturn]] virtual void end_run(int status) = 0;  // the captures finished, then exit
    virtual void run_dialog(Dialog d) = 0;        // a menu or the debugger between frames
    // F5 (save) and F6 (load) between two frames: true when done without a word, false when
    // something is to be told (then Dialog::state_problem).
    virtual bool quick_state(bool save) = 0;
    virtual void present_frame() = 0;             // the frame buffer to the screen
    virtual void pace() = 0;                      // waits for the next 50 Hz tick of real time
    virtual void hand_sound_block() = 0;          // the frame's sound block to the device

    // The pointer position in frame-buffer pixels (0-639, 0-399) at every scale of the window,
    // as the ROM's position hooks read it.
    virtual int pointer_x() = 0;
    virtual int pointer_y() = 0;
    // What the host's keyboard and mouse hold now: an Allegro key, the buttons (bit 0 left,
    // bit 1 right). After a dialog had them, what was let go meanwhile is let go for the TO8.
    virtual bool holds_key(int allegro_key) = 0;
    virtual int held_buttons() = 0;
};

Host &host();  // the front end of this run (use_host chooses it, before start-up)
void use_host(Host &h);

// The exit status that the front end asks for now (its close button, a signal, --frames), or
// -1. The frame loop asks at the top of every frame; a dialog on every pass of its loop, so
// that the run ends the same way while a menu or the debugger is open.
int pending_quit();

}  // namespace ostra
