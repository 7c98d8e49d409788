#pragma once
// The LISP builtins through which programs load DCL files and drive their dialogs. Each works on
// the interpreter's shared DclState, taking its lock once for the whole call; load_dialog reads
// and parses the file before it takes the lock.
//
// Argument rules, shared by all of them:
//   - text arguments must be strings, else "<name>: expected string, got <kind>" (a Message
//     error; <kind> is nil, T, int, real, symbol, list or other; a missing argument is nil);
//   - ids and modes must be integers, else an Argument error of the builtin with
//     "expected integer dcl_id" or "expected integer mode";
//   - optional integers (done_dialog's status, start_list's operation and index) take their
//     default when absent or not an integer; fill_image's five numbers truncate reals (with
//     saturation, NaN giving 0) and read anything else as 0;
//   - arguments beyond those used are ignored.
// Without an open dialog the builtins that act on the top dialog change nothing and answer
// their usual result. start_dialog answers 0 when no dialog is open and otherwise fails with
// LispError::dialog_yield(): the application shows the dialog and continues the program.

namespace wirra {
struct Interp;
}

namespace wirra::dcl {

// Binds load_dialog, unload_dialog, new_dialog, start_dialog, done_dialog, term_dialog,
// action_tile, set_tile, get_tile, mode_tile, set_tile_focus, get_attr, start_list, add_list,
// end_list, start_image, fill_image, slide_image, dimx_tile and dimy_tile (one function that
// answers 0). end_image is the registry's shared nil answer.
void install_dcl_builtins(Interp& interp);

}  // namespace wirra::dcl
