#pragma once
// The record of one object of the OBJECTS section, built pair by pair as the section is read.
// Every reader instance feeds the same builder, so the records are defined once. Values that do
// not convert never fail a record: each field takes its fallback and reading goes on.
#include <tarsk/reader/pair.hpp>
#include <tarsk/sections/objects.hpp>

#include <optional>
#include <string>

namespace tarsk {

// What a record's rules remember between the pairs of one object.
struct ObjectReadState {
  bool handle_taken = false;   // the first 5 has been seen
  int owner_330s = 0;          // 330 pairs seen outside 102 groups
  bool in_group = false;       // inside a 102 "{..." group: its 330s are reactors, not the owner
  std::optional<std::string> pending_name;             // dictionary entry awaiting its handle
  std::optional<MLineStyleElement> pending_element;    // multiline style element being read
  std::int16_t element_count = 0;
  bool first_40_taken = false;
  bool first_90_taken = false;
};

class ObjectRecordReader {
 public:
  // `type_name` trimmed and upper-cased.
  explicit ObjectRecordReader(std::string type_name);
  // Applies one pair of the object (never group code 0) and keeps it verbatim.
  void take(const DxfPair& pair);
  [[nodiscard]] DxfObject finish() &&;
  [[nodiscard]] ObjectKind kind() const { return kind_; }

 private:
  DxfObject object_;
  ObjectReadState state_;
  ObjectKind kind_;
};

namespace detail {

// Pair rules of each record; `o` is the object under construction (its head fields).
void take_dictionary_pair(DxfObject& o, DxfObject::Dictionary& d, ObjectReadState& s, const DxfPair& p);
void take_layout_pair(DxfObject& o, DxfObject::Layout& l, ObjectReadState& s, const DxfPair& p);
void take_imagedef_pair(DxfObject& o, DxfObject::ImageDef& d, ObjectReadState& s, const DxfPair& p);
void take_xrecord_pair(DxfObject& o, DxfObject::XRecord& x, ObjectReadState& s, const DxfPair& p);
void take_generic_pair(DxfObject& o, std::vector<RawPair>& pairs, ObjectReadState& s, const DxfPair& p);
void take_group_pair(DxfObject& o, DxfObject::Group& g, ObjectReadState& s, const DxfPair& p);
void take_mlinestyle_pair(DxfObject& o, DxfObject::MLineStyle& m, ObjectReadState& s, const DxfPair& p);
void finish_mlinestyle(DxfObject::MLineStyle& m, ObjectReadState& s);
void take_mleaderstyle_pair(DxfObject& o, DxfObject::MLeaderStyle& m, ObjectReadState& s, const DxfPair& p);
void take_visualstyle_pair(DxfObject& o, DxfObject::VisualStyle& v, ObjectReadState& s, const DxfPair& p);
void take_material_pair(DxfObject& o, DxfObject::Material& m, ObjectReadState& s, const DxfPair& p);
void take_tablestyle_pair(DxfObject& o, DxfObject::TableStyle& t, ObjectReadState& s, const DxfPair& p);
void take_dimassoc_pair(DxfObject& o, DxfObject::DimAssoc& d, ObjectReadState& s, const DxfPair& p);
void take_sunstudy_pair(DxfObject& o, DxfObject::SunStudy& d, ObjectReadState& s, const DxfPair& p);
void take_field_pair(DxfObject& o, DxfObject::Field& f, ObjectReadState& s, const DxfPair& p);
void take_render_settings_pair(DxfObject& o, DxfObject::RenderSettings& r, ObjectReadState& s, const DxfPair& p);
void take_navisworks_pair(DxfObject& o, DxfObject::NavisworksModelDef& n, ObjectReadState& s, const DxfPair& p);

// Shared rules.
inline RawPair trimmed(const DxfPair& p) { return {p.code, std::string(p.value_str())}; }
inline std::string text_of(const DxfPair& p) { return std::string(p.value_str()); }
inline void handle_into(Handle& field, const DxfPair& p) {
  if (const auto h = parse_handle_hex(p.value_str())) field = *h;
}
inline double f64_or(const DxfPair& p, double fallback) { return p.as_f64().value_or(fallback); }
inline std::int16_t i16_or(const DxfPair& p, std::int16_t fallback) { return p.as_i16().value_or(fallback); }
inline std::int32_t i32_or(const DxfPair& p, std::int32_t fallback) { return p.as_i32().value_or(fallback); }
inline bool flag_or(const DxfPair& p, bool fallback) {
  const auto v = p.as_i16();
  return v ? *v != 0 : fallback;
}
// A 330 that may name the owner: not one of a 102 group's pointers.
inline bool owner_pair(const ObjectReadState& s, const DxfPair& p) { return p.code == 330 && !s.in_group; }

// Handle and owner of the records that keep their other pairs: the first 5 is the handle, the
// first readable owner pointer the owner. Returns true when the pair was taken as either; a
// later 5 or 330 is left to the caller. With `drop_unreadable_owner` an unreadable first owner
// pointer is taken (and dropped) too.
bool take_head_pair(DxfObject& o, ObjectReadState& s, const DxfPair& p, bool drop_unreadable_owner);

}  // namespace detail

}  // namespace tarsk
