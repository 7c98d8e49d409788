#include <tarsk/writer/legacy_names.hpp>

#include <kit/text/uprops.hpp>
#include <kit/text/utf8.hpp>

#include <map>

namespace tarsk::writer::detail {

namespace {

constexpr std::size_t kMaxChars = 31;

using Renames = std::map<std::string, std::string>;

bool old_form_char(char32_t c, bool asterisks) {
  if (c < 0x80) {
    const bool alnum = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    return alnum || c == U'$' || c == U'-' || c == U'_' || (asterisks && c == U'*');
  }
  return c > 0xA9 && kit::uprops::is_alphabetic(c);
}

// Old names to new ones for one table of names (in key order), each new name unique among the
// names that already have the old form and the new ones given before it.
template <class Names>
Renames plan(const Names& names, bool asterisks, bool upper) {
  std::set<std::string> taken;
  for (const std::string& name : names) {
    if (legacy_table_name(name, asterisks, upper) == name) taken.insert(name);
  }
  Renames renames;
  for (const std::string& name : names) {
    if (renames.contains(name)) continue;
    const std::string s = legacy_table_name(name, asterisks, upper);
    if (s == name) continue;
    std::string fresh = unique_table_name(s, taken);
    taken.insert(fresh);
    renames.emplace(name, std::move(fresh));
  }
  return renames;
}

template <class Map>
std::vector<std::string> keys_of(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& kv : map) keys.push_back(kv.first);
  return keys;
}

// Moves each renamed record to its new key, with its own name field following.
template <class Map>
void rekey(Map& map, const Renames& renames) {
  for (const auto& [from, to] : renames) {
    auto node = map.extract(from);
    if (node.empty()) continue;
    node.key() = to;
    node.mapped().name = to;
    map.insert(std::move(node));
  }
}

void rename(std::string& name, const Renames& renames) {
  if (auto it = renames.find(name); it != renames.end()) name = it->second;
}

// The entity's names, its polyline vertices' included (they are written with their own layer).
void rename_entity(DxfEntity& e, const RenameTables& renames) {
  e.apply_renames(renames);
  if (Polyline* p = entity_cast<Polyline>(e)) {
    for (Vertex& v : p->vertices) v.common.apply_renames(renames);
  }
}

DxfBlock copy_block(const DxfBlock& b) {
  DxfBlock c;
  c.name = b.name;
  c.layer = b.layer;
  c.xref_path = b.xref_path;
  c.description = b.description;
  for (const DxfEntityBox& e : b.entities) c.entities.push_back(e->clone_box());
  c.handle = b.handle;
  c.base_point = b.base_point;
  c.owner_handle = b.owner_handle;
  c.reserved1 = b.reserved1;
  c.reserved2 = b.reserved2;
  c.flags = b.flags;
  return c;
}


}  // namespace

DxfDocument copy_document(const DxfDocument& d) {
  DxfDocument c;
  c.header = d.header;
  c.layers = d.layers;
  c.linetypes = d.linetypes;
  c.text_styles = d.text_styles;
  c.dim_styles = d.dim_styles;
  c.views = d.views;
  c.ucs_table = d.ucs_table;
  c.vports = d.vports;
  c.app_ids = d.app_ids;
  c.blocks.clear();
  for (const auto& [name, b] : d.blocks) c.blocks.emplace(name, copy_block(b));
  c.block_records = d.block_records;
  c.table_heads = d.table_heads;
  c.entities.clear();
  for (const DxfEntityBox& e : d.entities) c.entities.push_back(e->clone_box());
  c.paper_space_entities.clear();
  for (const DxfEntityBox& e : d.paper_space_entities) c.paper_space_entities.push_back(e->clone_box());
  c.classes = d.classes;
  c.objects = d.objects;
  c.handle_index = d.handle_index;
  c.acdsdata_raw = d.acdsdata_raw;
  c.thumbnail_raw = d.thumbnail_raw;
  c.max_handle = d.max_handle;
  c.next_handle = d.next_handle;
  c.pass_through = d.pass_through;
  return c;
}

std::string legacy_table_name(std::string_view name, bool asterisks, bool upper) {
  const std::u32string chars = kit::utf8::decode(name);
  std::size_t start = 0;
  if (!asterisks) {
    while (start < chars.size() && chars[start] == U'*') ++start;
  }
  std::u32string kept;
  for (std::size_t i = start; i < chars.size(); ++i) kept.push_back(old_form_char(chars[i], asterisks) ? chars[i] : U'_');
  std::string text = kit::utf8::encode(kept);
  if (upper) text = kit::utf8::to_upper(text);
  std::u32string out = kit::utf8::decode(text);
  if (out.size() > kMaxChars) out.resize(kMaxChars);
  // An empty name is no name: the placeholder keeps the record and its references.
  if (out.empty()) return "_";
  return kit::utf8::encode(out);
}

std::string unique_table_name(const std::string& name, const std::set<std::string>& taken) {
  if (!taken.contains(name)) return name;
  const std::u32string chars = kit::utf8::decode(name);
  for (std::uint64_t n = 1;; ++n) {
    std::string suffix(1, '_');
    suffix.append(std::to_string(n));
    std::u32string base = chars;
    if (base.size() + suffix.size() > kMaxChars) base.resize(suffix.size() >= kMaxChars ? 0 : kMaxChars - suffix.size());
    std::string candidate = kit::utf8::encode(base);
    candidate.append(suffix);
    if (!taken.contains(candidate)) return candidate;
  }
}

std::optional<DxfDocument> with_legacy_names(const DxfDocument& source, DxfVersion version,
                                             const MissingRecords& missing) {
  // Missing records are added first, so that they take the old form with the others.
  std::optional<DxfDocument> completed;
  if (!missing.layers.empty() || !missing.linetypes.empty() || !missing.text_styles.empty()) {
    completed = copy_document(source);
    for (const DxfLayer& l : missing.layers) completed->add_layer(l);
    for (const DxfLinetype& l : missing.linetypes) completed->add_linetype(l);
    for (const DxfTextStyle& s : missing.text_styles) completed->add_text_style(s);
  }
  const DxfDocument& doc = completed ? *completed : source;
  const bool upper = version <= DxfVersion::R12;
  RenameTables renames;
  renames.layers = plan(keys_of(doc.layers), false, upper);
  renames.linetypes = plan(keys_of(doc.linetypes), false, upper);
  renames.text_styles = plan(keys_of(doc.text_styles), false, upper);
  std::set<std::string> block_names;
  for (const auto& kv : doc.blocks) block_names.insert(kv.first);
  for (const auto& kv : doc.block_records) block_names.insert(kv.first);
  renames.blocks = plan(block_names, true, upper);
  renames.dim_styles = plan(keys_of(doc.dim_styles), false, upper);
  renames.app_ids = plan(keys_of(doc.app_ids), false, upper);
  const Renames views = plan(keys_of(doc.views), false, upper);
  std::vector<std::string> vport_names;
  for (const DxfVPort& v : doc.vports) vport_names.push_back(v.name);
  const Renames vports = plan(vport_names, true, false);
  const Renames ucs = plan(keys_of(doc.ucs_table), false, upper);
  const bool entities_follow = !renames.layers.empty() || !renames.linetypes.empty() || !renames.text_styles.empty() ||
                               !renames.blocks.empty() || !renames.dim_styles.empty() || !renames.app_ids.empty();
  if (!entities_follow && views.empty() && vports.empty() && ucs.empty()) return completed;

  DxfDocument out = completed ? std::move(*completed) : copy_document(doc);
  rekey(out.layers, renames.layers);
  rekey(out.linetypes, renames.linetypes);
  rekey(out.text_styles, renames.text_styles);
  rekey(out.blocks, renames.blocks);
  rekey(out.block_records, renames.blocks);
  rekey(out.dim_styles, renames.dim_styles);
  rekey(out.app_ids, renames.app_ids);
  rekey(out.views, views);
  rekey(out.ucs_table, ucs);
  for (DxfVPort& v : out.vports) rename(v.name, vports);

  DxfHeader& h = out.header;
  rename(h.clayer, renames.layers);
  rename(h.celtype, renames.linetypes);
  rename(h.textstyle, renames.text_styles);
  rename(h.dimstyle, renames.dim_styles);
  rename(h.ucsname, ucs);
  rename(h.pucsname, ucs);
  for (auto& [name, layer] : out.layers) rename(layer.linetype, renames.linetypes);
  // Arrow blocks and the text style of a dimension style name records of other tables.
  for (auto& [name, style] : out.dim_styles) {
    rename(style.dimblk, renames.blocks);
    rename(style.dimblk1, renames.blocks);
    rename(style.dimblk2, renames.blocks);
    rename(style.text_style, renames.text_styles);
  }
  if (entities_follow) {
    for (DxfEntityBox& e : out.entities) rename_entity(*e, renames);
    for (DxfEntityBox& e : out.paper_space_entities) rename_entity(*e, renames);
    for (auto& [name, block] : out.blocks) {
      rename(block.layer, renames.layers);
      for (DxfEntityBox& e : block.entities) rename_entity(*e, renames);
    }
  }
  return out;
}

}  // namespace tarsk::writer::detail
