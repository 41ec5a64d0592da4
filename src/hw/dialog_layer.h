// Allegro's dialogs (the menus, alerts, file selectors and the debugger) at the window's scale.
// While the layer is open they draw into a memory canvas of the display's size, laid out in
// picture pixels; the rows they change are handed to the screen enlarged like the picture,
// around the window's centre, so that a dialog Allegro centres is centred in the window and
// one placed on the picture lies over the same place of the picture at every scale.
#pragma once

namespace ostra {

// Before a dialog: the canvas takes what the display shows, the dialogs draw into it and read
// the mouse in its pixels. Nothing changes while no display is open (the dialogs then draw on
// Allegro's screen as they would). Nested calls count: the last close ends the layer.
void open_dialog_layer();
void close_dialog_layer();
bool dialog_layer_open();
// The rows of the canvas that changed since the last call, enlarged onto the screen; called on
// every pass of the dialogs' loops (they poll the mouse buttons), at most once in 10 ms.
void show_dialog_layer();
// Something drew straight onto the screen (the debugger's screen preview): the next
// show_dialog_layer hands over every row again, at once.
void redraw_dialog_layer();
// Where the picture's top left corner lies in the canvas: a dialog laid out on the 640 x 400
// picture is placed there plus its own position. (0, 0) while no layer is open.
int dialog_picture_x();
int dialog_picture_y();

}  // namespace ostra
