#pragma once
// The LISP `command` function: the command name is looked up in a fixed table and a bridge reads
// the remaining values itself and changes the active document directly (no command line, no
// undo records). Each bridge reports its failures as message texts.

#include <orvo/cad/entities/mtext.hpp>
#include <orvo/core/document/document.hpp>

#include <wirra/interp/value.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orvo::core::lisp {

class OrvoBridge;

// nil or a LISP value on success, the message on failure.
using BridgeResult = kit::Result<wirra::Value, std::string>;
using BridgeArgs = std::span<const wirra::Value>;

// The dispatcher of OrvoBridge::command.
[[nodiscard]] wirra::LispResult run_command(OrvoBridge& bridge, BridgeArgs args);

// A bridge's refusal, with the text the caller sees.
inline tl::unexpected<std::string> failure(std::string text) { return tl::make_unexpected(std::move(text)); }

// Argument readers shared by the bridges.
// Leading empty strings (the Enter that ends a selection) skipped.
BridgeArgs skip_empty_strings(BridgeArgs args);
// An entity name's id, or a selection set's first id; `command` names the command in messages.
kit::Result<cad::entities::EntityId, std::string> entity_arg(const wirra::Value& v, const std::string& command);
// A real written in full ("+" allowed, nothing around it).
std::optional<double> parse_real_text(std::string_view s);
std::optional<kit::Vec2> value_to_point(const wirra::Value& v);
std::vector<kit::Vec2> collect_points(BridgeArgs args);
// Entity names and selection-set members from the front; an empty string ends and is consumed.
std::pair<std::vector<cad::entities::EntityId>, BridgeArgs> collect_entity_args(BridgeArgs args);
kit::Result<std::pair<kit::Vec2, kit::Vec2>, std::string> two_points(BridgeArgs rest);
std::string value_to_text(const wirra::Value& v);

// An MText at (x, y) with the defaults of a new entity and text style "STANDARD".
std::unique_ptr<cad::entities::MText> make_mtext(cad::entities::EntityId id, std::string contents, double x, double y,
                                                 double height);

// The empty drawing "<detached>" the bridge falls back to when no drawing is active.
document::Document& detached_document();

// The bridges (the document first, then the values after the command name).
BridgeResult line_command(document::Document& doc, BridgeArgs args);
BridgeResult circle_command(document::Document& doc, BridgeArgs args);
BridgeResult arc_command(document::Document& doc, BridgeArgs args);
BridgeResult point_command(document::Document& doc, BridgeArgs args);
BridgeResult text_command(document::Document& doc, BridgeArgs args);
BridgeResult mtext_command(document::Document& doc, BridgeArgs args);
BridgeResult pline_command(document::Document& doc, BridgeArgs args);
BridgeResult ellipse_command(document::Document& doc, BridgeArgs args);
BridgeResult rectangle_command(document::Document& doc, BridgeArgs args);
BridgeResult polygon_command(document::Document& doc, BridgeArgs args);
BridgeResult erase_command(document::Document& doc, BridgeArgs args);
BridgeResult move_command(document::Document& doc, BridgeArgs args);
BridgeResult copy_command(document::Document& doc, BridgeArgs args);
BridgeResult rotate_command(document::Document& doc, BridgeArgs args);
BridgeResult scale_command(document::Document& doc, BridgeArgs args);
BridgeResult mirror_command(document::Document& doc, BridgeArgs args);
BridgeResult layer_command(document::Document& doc, BridgeArgs args);
BridgeResult change_command(document::Document& doc, BridgeArgs args);
BridgeResult chprop_command(document::Document& doc, BridgeArgs args);
BridgeResult offset_command(document::Document& doc, BridgeArgs args);
BridgeResult break_command(document::Document& doc, BridgeArgs args);
BridgeResult trim_command(document::Document& doc, BridgeArgs args);
BridgeResult extend_command(document::Document& doc, BridgeArgs args);
BridgeResult array_command(document::Document& doc, BridgeArgs args);
BridgeResult insert_command(document::Document& doc, BridgeArgs args);
BridgeResult ray_command(document::Document& doc, BridgeArgs args);
BridgeResult construction_line_command(document::Document& doc, BridgeArgs args);
BridgeResult donut_command(document::Document& doc, BridgeArgs args);
BridgeResult solid_command(document::Document& doc, BridgeArgs args);
BridgeResult group_command(document::Document& doc, BridgeArgs args);
// T when a group was removed.
BridgeResult ungroup_command(document::Document& doc, BridgeArgs args);
// Puts the newest erased batch back under fresh ids.
BridgeResult oops_command(document::Document& doc, BridgeArgs args);
// Removes the block definitions, layers and text styles no entity of the drawing uses.
BridgeResult purge_command(document::Document& doc, BridgeArgs args);
// Polylines become lines and arcs, circles two half arcs; other kinds stay.
BridgeResult explode_command(document::Document& doc, BridgeArgs args);
BridgeResult divide_command(document::Document& doc, BridgeArgs args);
BridgeResult measure_command(document::Document& doc, BridgeArgs args);
BridgeResult lengthen_command(document::Document& doc, BridgeArgs args);
BridgeResult pedit_command(document::Document& doc, BridgeArgs args);
BridgeResult join_command(document::Document& doc, BridgeArgs args);
// Crossing form: the number of entities changed; entity form: nil.
BridgeResult stretch_command(document::Document& doc, BridgeArgs args);
// The number of regions made.
BridgeResult region_command(document::Document& doc, BridgeArgs args);
BridgeResult union_command(document::Document& doc, BridgeArgs args);
BridgeResult subtract_command(document::Document& doc, BridgeArgs args);
BridgeResult intersect_command(document::Document& doc, BridgeArgs args);
BridgeResult pointcloudattach_command(document::Document& doc, BridgeArgs args);
BridgeResult pointcloudcrop_command(document::Document& doc, BridgeArgs args);
BridgeResult pointclouduncrop_command(document::Document& doc, BridgeArgs args);
BridgeResult surfnetwork_command(document::Document& doc, BridgeArgs args);
BridgeResult surfpatch_command(document::Document& doc, BridgeArgs args);
BridgeResult surfextend_command(document::Document& doc, BridgeArgs args);
BridgeResult surfblend_command(document::Document& doc, BridgeArgs args);
BridgeResult surffillet_command(document::Document& doc, BridgeArgs args);
BridgeResult solidedit_command(document::Document& doc, BridgeArgs args);
BridgeResult imprint_command(document::Document& doc, BridgeArgs args);

// OFFSET's geometry: the copy at signed distance `delta` (left of a line's direction, outward for
// circles and arcs) with default properties on `layer`, or nullptr for other kinds and for a line
// shorter than 1e-10.
std::unique_ptr<cad::entities::Entity> offset_entity(const cad::entities::Entity& e, double delta,
                                                     const std::string& layer, cad::entities::EntityId id);
// The nearest point of a line's segment or a circle's or arc's full circle; `p` for other kinds.
kit::Vec2 nearest_point_on_entity(const cad::entities::Entity& e, kit::Vec2 p);

}  // namespace orvo::core::lisp
