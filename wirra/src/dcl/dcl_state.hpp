#pragma once
// The state of the DCL dialogs that LISP programs open: loaded files, the stack of open
// dialogs and the list being filled. The LISP worker (the DCL builtins) and the dialog renderer
// on the main thread share one DclState behind one kit::Mutex (SharedDclState); every
// operation here expects the caller to hold that lock for the whole operation.
#include <wirra/dcl/dcl_file.hpp>

#include <kit/hash.hpp>
#include <kit/sync.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wirra::dcl {

// The values key whose value names the image tile that the image operations draw into.
inline constexpr std::string_view kImageTargetKey = "__image_target__";

// start_list operations as LISP programs use them: 1 changes the item at the index, 2 appends,
// 3 (the default) starts a new list.
inline constexpr std::int32_t kListChange = 1;
inline constexpr std::int32_t kListAppend = 2;
inline constexpr std::int32_t kListReplace = 3;

struct DialogInstance {
  std::string name;                         // as given to new_dialog
  std::string label;                        // the window title
  std::vector<DclTile> tiles;               // the definition's tiles, predefined tiles expanded
  std::optional<std::string> continuation;  // LISP source to run once the dialog has closed
  std::optional<std::string> focus_key;
  std::optional<float> width;               // screen units: the definition's width x 16
  std::optional<float> height;              // screen units: the definition's height x 20
  kit::HashMap<std::string, std::string> values;
  kit::HashMap<std::string, std::string> actions;   // tile key to LISP source
  kit::HashMap<std::string, std::int32_t> modes;
  kit::HashMap<std::string, std::vector<std::string>> lists;
  kit::HashMap<std::string, std::string> radio_selections;   // cluster key to button key
  std::int32_t dcl_id = 0;
  std::int32_t status = 0;
  bool done = false;                        // the program asked the dialog to close
  bool renderer_initialised = false;        // owned by the renderer
};

struct DclState {
  std::vector<DialogInstance> dialogs;      // opening order; the last is the top dialog
  std::optional<std::string> list_key;      // the list being built, between start and end
  std::int32_t list_operation = kListReplace;
  std::int32_t list_index = 0;
  kit::HashMap<std::int32_t, DclFile> files;
  std::int32_t next_id = 1;

  // Stores `file` under next_id (replacing a file stored there) and returns that id. Ids are
  // not reused, except that at the largest id every further file gets it again.
  std::int32_t register_file(DclFile file);
  // Opens dialog `name` (exact) of file `dcl_id` on top of the others; false, with nothing
  // changed, when the file or the dialog is unknown.
  bool open_dialog(std::int32_t dcl_id, std::string_view name);
  DialogInstance* top_dialog();
  const DialogInstance* top_dialog() const;
  // Removes the file and every open dialog made from it; the others keep their order.
  void unload_file(std::int32_t dcl_id);

  // The list being built (start_list, add_list, end_list). Operation kListReplace drops the
  // key's list at once; kListChange makes add_list replace the item at `index` (nothing when the
  // index is outside the list); any other operation makes add_list append.
  void start_list(std::string key, std::int32_t operation = kListReplace, std::int32_t index = 0);
  void add_list(std::string item);
  void end_list();

  // The image commands: each replaces the target image tile's value with one drawing command
  // ("fill:x,y,w,h,colour", "slide:name"); without a target they do nothing.
  void start_image(std::string key);
  void fill_image(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t colour);
  void slide_image(std::string_view name);

  // done_dialog: marks the top dialog done with `status`. term_dialog: done with status 0,
  // and its continuation is dropped. Without an open dialog nothing changes.
  void done_dialog(std::int32_t status);
  void term_dialog();
};

using SharedDclState = std::shared_ptr<kit::Mutex<DclState>>;

// A new empty state (next id 1), for the interpreter and the renderer to share.
SharedDclState make_shared_dcl_state();

// The first tile whose key is exactly `key`, depth-first pre-order (a tile before its children,
// siblings in order); null when none has it.
const DclTile* find_tile_by_key(std::span<const DclTile> tiles, std::string_view key);

// Steps of opening a dialog, exposed for the renderer's tests and tools.
// Replaces ok_only, ok_cancel, ok_cancel_help and errtile tiles (post-order) by their rows of
// "accept", "cancel" and "help" buttons or the "errmsg" text tile.
void expand_predefined_tiles(std::vector<DclTile>& tiles);
// Radio cluster key (or "__radio_N" for a keyless cluster) to the key of its selected button.
kit::HashMap<std::string, std::string> compute_radio_selections(std::span<const DclTile> tiles);
// Every keyed tile's value (empty when it has none); a later tile of a key wins.
kit::HashMap<std::string, std::string> compute_initial_values(std::span<const DclTile> tiles);

}  // namespace wirra::dcl
