#pragma once
// What the command handlers carry between events: the drawing input record shared by the draw
// modes and the undo history of each open drawing.

#include <orvo/core/undo/undo_manager.hpp>
#include <orvo/ui/viewport/input/draw_state.hpp>

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>
#include <optional>
#include <string>
#include <utility>

namespace orvo::ui::app::handlers {

// MOVE, COPY, ROTATE, SCALE and MIRROR between their steps.
struct TransformState {
  enum class Step : std::uint8_t { None, Select, Base, Second, MirrorAnswer };
  Step step = Step::None;
  std::uint8_t kind = 0;  // TransformKind
  std::vector<cad::entities::EntityId> ids;
  std::optional<kit::Vec2> base;
  std::optional<kit::Vec2> mirror_end;
  std::vector<cad::entities::EntityId> last_copy_ids;  // COPY's last placement, for its Undo
  std::uint8_t reference_step = 0;                     // ROTATE/SCALE Reference: 1 the reference, 2 the new value
  std::optional<kit::Vec2> reference_point;            // the first reference point
  double reference_value = 0.0;                        // the reference angle (radians) or length
};

// Which pick or value the running modify command waits for.
enum class EditStep : std::uint8_t {
  None, TrimEdges, TrimObjects, ExtendEdges, ExtendObjects, OffsetDistance, OffsetObject, OffsetSide,
  FilletRadius, FilletFirst, FilletSecond, ChamferFirstDistance, ChamferSecondDistance, ChamferFirst, ChamferSecond,
};

// TRIM, EXTEND, OFFSET and FILLET between their picks. The OFFSET settings and the fillet radius
// live on between runs.
struct EditState {
  EditStep step = EditStep::None;
  std::vector<cad::entities::EntityId> edges;  // cutting or boundary edges of the running TRIM or EXTEND
  bool all_edges = false;                      // Enter took every entity as an edge
  std::optional<double> offset_distance;
  std::optional<double> offset_last_distance;
  bool offset_through = false;
  bool offset_erase = false;
  bool offset_layer_current = false;
  bool offset_multiple = false;
  std::optional<cad::entities::EntityId> offset_source;
  std::vector<cad::entities::EntityId> offset_created;
  double fillet_radius = 0.0;
  std::optional<cad::entities::EntityId> fillet_first;
  std::optional<kit::Vec2> fillet_first_point;
  double chamfer_distance1 = 0.0;  // along the curve picked first (the segment before a polyline corner)
  double chamfer_distance2 = 0.0;
  std::optional<cad::entities::EntityId> chamfer_first;
  std::optional<kit::Vec2> chamfer_first_point;
};

// The classic ARRAY prompts between answers. Step 0 type, 1 rows, 2 columns, 3 row distance,
// 4 column distance, 5 centre, 6 items, 7 fill angle, 8 rotate items, 9 finished.
struct ArrayState {
  std::optional<kit::Vec2> center;
  double row_spacing = 10.0;
  double column_spacing = 10.0;
  double fill_angle = 360.0;  // degrees, positive counter-clockwise
  std::uint32_t rows = 3;
  std::uint32_t columns = 3;
  std::uint32_t item_count = 6;
  bool rotate_items = true;
  std::uint8_t array_type = 2;  // 0 rectangular, 1 polar, 2 not chosen
  std::uint8_t step = 0;
};

// What ARRAY used last, offered as the defaults of the next run, and the objects of the run.
struct ArraySettings {
  double row_spacing = 10.0;
  double column_spacing = 10.0;
  double fill_angle = 360.0;
  std::uint32_t rows = 3;
  std::uint32_t columns = 3;
  std::uint32_t item_count = 6;
  bool rotate_items = true;
  std::optional<kit::Vec2> center;
  std::vector<cad::entities::EntityId> array_sources;
};

struct ClassicArrayDialog {
  bool open = false;
  std::optional<std::string> text;
};

// TEXT between its answers, then the lines typed at the command line.
struct TextCommandState {
  std::optional<kit::Vec2> insertion_point;  // the start point, until the rotation is answered
  double height = 2.5;
  bool entry_active = false;  // typed lines become texts
  kit::Vec2 entry_point{0, 0};  // where the next line starts
  double entry_height = 2.5;
  double entry_rotation = 0.0;  // degrees
  std::string entry_style;
};

// The drawing's current properties from before ADDSELECTED made the picked object's current.
struct AddSelectedStash {
  std::string layer;
  std::string linetype;
  std::uint16_t color = 256;    // 0 ByBlock, 1..255 index, 256 ByLayer
  std::int16_t lineweight = -1;  // hundredths of a millimetre, -1 default
};

// The table cell the table context menu and the cell editor work on.
struct TableCellRef {
  cad::entities::EntityId table;
  std::size_t row = 0;
  std::size_t column = 0;
  bool operator==(const TableCellRef&) const = default;
};

// The Rename window: fresh name lists each time it opens; the window itself performs the rename.
struct RenameDialog {
  std::vector<std::string> layer_names;
  std::vector<std::string> block_names;
  std::vector<std::string> text_style_names;
  std::vector<std::string> dim_style_names;
  std::size_t category = 0;  // 0 layers, 1 blocks, 2 text styles, 3 dimension styles
  std::size_t item = 0;
  std::string old_entry;
  std::string new_entry;
  std::optional<std::pair<std::string, std::string>> pending_rename;
  bool open = false;
};

// The Block Definition window. Its units are taken from the drawing the first time it opens and
// kept as chosen after that.
struct BlockDialog {
  bool open = false;
  std::optional<std::string> name;
  std::int16_t units = 0;
  bool opened_before = false;
  bool pick_base_point = false;  // the window waits for a base point picked in the drawing
  bool pick_objects = false;     // the window waits for objects selected in the drawing
  bool convert_to_block = true;  // the selected objects become a reference to the new block
};

// The in-place editor over one table cell: where it sits and what it shows.
struct TableCellEditor {
  bool open = false;
  TableCellRef cell;
  kit::Vec2 anchor{0, 0};
  double text_height = 2.5;
  double reference_width = 0.0;
  std::uint8_t attachment = 5;  // 1 top left ... 9 bottom right
  std::uint8_t alignment = 1;   // 0 left, 1 centre, 2 right
  std::string text;             // paragraph codes shown as line breaks
};

struct HandlerState {
  viewport::input::DrawState draw;
  core::undo::UndoStacks undo;
  std::uint64_t shown_drawing = 0;  // serial of the drawing whose command-line lines are shown; 0 none
  bool polygon_sides_given = false;
  // CIRCLE tangent-tangent-radius: the two tangent points and the objects picked there, if any.
  std::array<std::optional<kit::Vec2>, 2> tangent_points;
  std::array<std::optional<cad::entities::EntityId>, 2> tangent_entities;
  double ellipse_rotation = 0.0;  // radians, ELLIPSE's Rotation answer
  EditState edit;
  TransformState transform;
  bool transform_copy = false;
  std::vector<std::unique_ptr<cad::entities::Entity>> last_erased;  // what the last ERASE removed, for OOPS  // ROTATE or SCALE Copy: copies are transformed, the objects stay
  std::uint8_t donut_step = 0;  // 0 inside diameter, 1 outside diameter, 2 placing
  // The program's own clipboard: whole entity copies and the centre of their bounds. It outlives
  // the drawing they came from.
  std::vector<std::unique_ptr<cad::entities::Entity>> clipboard;
  kit::Vec2 clipboard_base{0, 0};
  // COPYCLIP or CUTCLIP started without a selection: Enter runs it on what is selected then.
  std::uint8_t clipboard_select_pending = 0;  // 0 none, 1 copy, 2 cut
  // Hands a copy's plain-text summary to the operating system's clipboard; the windowed program
  // sets it, headless runs leave it empty.
  std::function<void(const std::string&)> put_system_clipboard;
  bool block_select_pending = false;
  std::optional<kit::Vec2> zoom_window_first_corner;  // ZOOM Window between its two corners  // -BLOCK started without a selection
  // SPLINE being drawn: control vertices instead of fit points, and the degree asked for.
  bool spline_control_vertices = false;
  std::uint8_t spline_degree = 3;
  ArrayState array_prompt;
  ArraySettings array_settings;
  bool array_select_pending = false;  // ARRAY waits for Enter to end "Select objects:"
  ClassicArrayDialog classic_array_dialog;
  TextCommandState text;
  std::optional<kit::Vec2> mtext_first_corner;  // MTEXT between its two corners
  std::optional<AddSelectedStash> addselected_stash;
  bool addselected_select_pending = false;  // ADDSELECTED waits for Enter to end "Select object:"
  std::optional<TableCellRef> current_table_cell;
  bool hatch_select_pending = false;  // HATCH waits for Enter to end its object selection
  RenameDialog rename_dialog;
  BlockDialog block_dialog;
  bool insert_dialog_open = false;
  TableCellEditor cell_editor;
};

}  // namespace orvo::ui::app::handlers
