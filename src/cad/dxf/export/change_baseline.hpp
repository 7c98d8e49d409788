#pragma once
// What a drawing looked like when it was opened or last saved, so that a later save can write
// only what changed into the file it came from.
//
//   build_change_baseline(doc)           -> ChangeBaseline
//   diff_against_baseline(baseline, doc) -> EntityDiff (added ids, removed handles, modified)
//   build_dxf_delta(diff, doc, source)   -> the records a DXF document needs to match the drawing
//
// An entity counts as modified when anything its DXF record would hold differs: its fingerprint
// carries a digest of the record as the writer writes it, not only its bounds and properties, so
// an edit that keeps the entity inside its old box is not lost.

#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::cad::dxf::dxf_export {

struct EntityFingerprint {
  std::string handle;  // kept from the source file; empty for entities made here
  std::string layer;
  std::string_view type_name;
  std::uint64_t record_digest = 0;  // the entity's DXF record as written; 0 when it has none
  bool paper_space = false;
  // Everything but the handle: an entity first written by a delta save has a handle in the file
  // but none in the drawing.
  bool same_content(const EntityFingerprint& o) const {
    return layer == o.layer && type_name == o.type_name && record_digest == o.record_digest && paper_space == o.paper_space;
  }
};

// A block definition as a delta save sees it: the source's block is written as read, so any
// change to its contents (even one keeping the count and base point) must take the full road.
struct BlockSnapshot {
  std::size_t entities = 0;
  kit::Vec2 base_point;
  std::uint64_t contents_digest = 0;  // every entity's record as written, and which are shown
  bool operator==(const BlockSnapshot&) const = default;
};

// The named tables and settings a delta save cannot carry: any change here takes the full road.
struct TablesSnapshot {
  std::vector<core::document::Layer> layers;
  std::vector<core::document::LayerState> layer_states;
  std::string current_layer;
  std::map<std::string, std::vector<double>> linetypes;
  std::map<std::string, core::document::TextStyle> text_styles;
  std::map<std::string, core::document::DimensionStyle> dimension_styles;
  std::string current_dimension_style;
  std::map<std::string, core::document::UserCoordinateSystem> ucs;
  std::map<std::string, core::document::SavedView> views;
  core::document::DrawingSettings settings;
  std::map<std::string, BlockSnapshot> blocks;
  std::vector<core::document::ViewportConfig> viewport_configs;
  // Kept among the source's objects and table records, which a delta writes as read.
  core::document::DrawingSummary summary;
  std::map<std::string, core::document::MLineStyle> mline_styles;
  std::map<std::string, core::document::TableStyle> table_styles;
  std::map<std::string, core::document::LinetypeMarks> linetype_marks;
  bool operator==(const TablesSnapshot&) const = default;
};

struct ChangeBaseline {
  std::map<std::uint64_t, EntityFingerprint> entities;  // entity id -> fingerprint
  TablesSnapshot tables;
};

struct EntityDiff {
  std::vector<core::document::EntityId> added;                          // ascending
  std::vector<std::string> removed;                                     // handle texts, ascending
  std::vector<std::pair<std::string, core::document::EntityId>> modified;  // (baseline handle, id)
  // Changed or removed entities the source file holds without a handle: no record can be
  // matched to them, so the delta cannot carry the change.
  std::size_t unmatched = 0;
};

struct DxfDelta {
  tarsk::EntityDelta delta;
  std::vector<std::string> unconvertible;  // type names of changed entities the delta cannot carry
  // Handles given to the added records, so that the next baseline can find them in the file.
  std::vector<std::pair<core::document::EntityId, tarsk::Handle>> assigned;
};

TablesSnapshot snapshot_tables(const core::document::Document& doc);
[[nodiscard]] ChangeBaseline build_change_baseline(const core::document::Document& doc);
// The same after a delta save: entities whose records were added take the handles they got.
[[nodiscard]] ChangeBaseline build_change_baseline(
    const core::document::Document& doc, const std::vector<std::pair<core::document::EntityId, tarsk::Handle>>& assigned);
[[nodiscard]] EntityDiff diff_against_baseline(const ChangeBaseline& baseline, const core::document::Document& doc);
// Records for the added and modified entities, handles of the removed ones. Added records take
// fresh handles from the source's counter. Style and image
// definition references are looked up among the source document's objects; a record that would
// need an object the source lacks is reported unconvertible.
[[nodiscard]] DxfDelta build_dxf_delta(const EntityDiff& diff, const core::document::Document& doc,
                                       tarsk::DxfDocument& source);

}  // namespace orvo::cad::dxf::dxf_export
