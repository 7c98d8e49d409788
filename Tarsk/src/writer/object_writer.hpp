#pragma once
// Object records of the OBJECTS section (internal to writer/). A read object goes back as the
// pairs it was read with; an object made here is written from its record.
#include <tarsk/writer/context.hpp>

#include <kit/hash.hpp>

#include <optional>
#include <unordered_set>

namespace tarsk::writer::detail {

// Objects a target version would misread, left out with everything they own and the
// dictionary entries naming them.
struct ObjectPruning {
  std::unordered_set<Handle, kit::Hash> removed;
  // R2004 and older: the value additions of R2007 tables go.
  bool strip_values = false;
};

[[nodiscard]] ObjectPruning plan_object_pruning(const ObjectTable& objects, DxfVersion source, DxfVersion target);

// A dictionary from its record: 280 and 281, then each entry (360 under a hard owner).
void write_dictionary_object(PairOutput& out, const DxfObject& o, const DxfObject::Dictionary& d);
// A layout from its record; `record` is the block record written for it.
void write_layout_object(PairOutput& out, Handle handle, Handle owner, const DxfObject::Layout& l, Handle record);
// Any object from its record (objects made here, without pairs read with them). Layouts take
// `layout_record` as their block record.
void write_object_record(PairOutput& out, const DxfObject& o, Handle layout_record);
// A read object's pairs, without the pointers and value additions `pruning` drops.
// `owner` replaces the owner pointer the object was read with.
void write_object_pairs(PairOutput& out, const DxfObject& o, const ObjectPruning& pruning,
                        std::optional<Handle> owner = std::nullopt);

}  // namespace tarsk::writer::detail
