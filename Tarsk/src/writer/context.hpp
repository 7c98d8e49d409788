#pragma once
// State shared by the section and entity writers of one document write (internal to writer/).
#include <tarsk/sections/document.hpp>
#include <tarsk/writer/pair_output.hpp>
#include <tarsk/writer/writer.hpp>

#include <kit/hash.hpp>

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarsk::writer::detail {

struct WriteContext {
  WriteContext(DxfFormat format, DxfVersion target, std::optional<kit::codepage::CodePage> encoding)
      : out(format, target, encoding), version(target) {}

  PairOutput out;
  DxfVersion version;
  Handle next_handle = 1;
  // Handles already written, so no two records of the file share one.
  std::unordered_set<Handle> used;
  std::unordered_map<std::string, Handle, kit::Hash, std::equal_to<>> table_handles;
  std::unordered_map<std::string, Handle, kit::Hash, std::equal_to<>> block_record_handles;
  // Names of the blocks the file defines.
  std::unordered_set<std::string, kit::Hash, std::equal_to<>> block_names;
  // Block record handle -> the LAYOUT object that owns the block (from the document's objects).
  std::unordered_map<Handle, Handle, kit::Hash> layout_of_record;
  // Owner written under 330 for the entities being written (the block record of their block).
  Handle owner = 0;
  Handle model_space_record = 0;
  Handle paper_space_record = 0;
  // The document's own objects are written back (so handles pointing at them stay valid).
  bool keep_objects = false;
  // $DWGCODEPAGE of the written file (the encoding of its text before R2007).
  std::string code_page;
  WriteReport report;
  // Record type names written (entities and objects), for the classes the file must declare.
  std::set<std::string, std::less<>> record_types;
  // The drawing's objects that the writer's own OBJECTS carry over, so entities may name them.
  std::unordered_set<Handle> written_objects;
  // The "Normal" plot style placeholder of synthesised objects, which layers name (0: none).
  Handle normal_plot_style = 0;
  // The "Standard" multileader style of synthesised objects, which multileaders name (0: none).
  Handle mleader_style = 0;
  // Table styles that synthesised objects write under their own handles, which tables may name.
  std::unordered_set<Handle> table_styles;
  // Image definitions that synthesised objects write under their own handles. An image naming
  // one is written whole and gets a reactor object, listed as (reactor, image) in writing order.
  std::unordered_set<Handle> image_definitions;
  std::vector<std::pair<Handle, Handle>> image_reactors;
  // The drawing being written (its tables, for records drawn from their styles).
  const DxfDocument* document = nullptr;
  // Box of the drawing's entities, widened; R12 files clip infinite lines to it.
  std::optional<BoundingBox> extents;

  [[nodiscard]] bool modern() const { return version >= DxfVersion::R13; }
  // Whether the object of handle `h` is in the file being written.
  [[nodiscard]] bool object_written(Handle h) const { return keep_objects || written_objects.contains(h); }
  // A fresh handle above every handle of the document.
  Handle new_handle() {
    Handle h = next_handle++;
    used.insert(h);
    return h;
  }
  // The record keeps its own handle unless it is 0 or already written.
  Handle claim(Handle own) {
    if (own != 0 && used.insert(own).second) return own;
    return new_handle();
  }
};

// The union of the model- and paper-space entities' boxes, widened on every axis by the larger
// of 5% of its diagonal in x and y and 1; none when no entity has a box.
[[nodiscard]] std::optional<BoundingBox> drawing_extents(const DxfDocument& document);

// Entities (entity_writer.cpp): one top-level or block entity with its sub-records.
void write_entity(WriteContext& ctx, const DxfEntity& entity);

}  // namespace tarsk::writer::detail
