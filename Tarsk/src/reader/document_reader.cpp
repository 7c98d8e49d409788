#include <tarsk/reader/import.hpp>
#include <tarsk/reader/instances.hpp>

#include <kit/fs.hpp>

namespace tarsk {

DxfResult<LenientReadResult> read_dxf_text(std::string_view content) {
  LenientReader lenient(make_ascii_reader(content));
  return read_dxf_document<AsciiReader, AsciiPolicy>(lenient);
}

DxfResult<LenientReadResult> read_dxf_file(const std::filesystem::path& path) {
  auto bytes = kit::read_file(path);
  if (!bytes) return kit::Err(DxfError(DxfError::Io{bytes.error().to_string()}));
  // A binary file read as text would give an empty drawing without a word.
  if (is_binary_dxf(*bytes)) return read_binary_dxf(*bytes);
  const std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return read_dxf_text(content);
}

}  // namespace tarsk

namespace tarsk {

void add_tables_to_document(DxfDocument& doc, TablesSection t) {
  for (DxfLayer& x : t.layers) doc.add_layer(std::move(x));
  for (DxfLinetype& x : t.linetypes) doc.add_linetype(std::move(x));
  for (DxfTextStyle& x : t.text_styles) doc.add_text_style(std::move(x));
  for (DxfDimStyle& x : t.dim_styles) doc.add_dimstyle(std::move(x));
  for (DxfView& x : t.views) doc.add_view(std::move(x));
  for (DxfUcs& x : t.ucs) doc.add_ucs(std::move(x));
  doc.replace_vports(std::move(t.vports));
  for (DxfAppId& x : t.app_ids) doc.add_appid(std::move(x));
  for (DxfBlockRecord& x : t.block_records) doc.add_block_record(std::move(x));
  for (DxfTableHead& head : t.heads) {
    std::erase_if(doc.table_heads, [&](const DxfTableHead& h) { return h.name == head.name; });
    doc.table_heads.push_back(std::move(head));
  }
}

std::string objects_section_text(const ObjectTable& objects) {
  std::string text;
  for (const DxfObject& o : objects.items) {
    text += "0\n";
    text += o.object_type;
    text += '\n';
    for (const RawPair& p : o.raw_pairs) {
      text += std::to_string(p.code);
      text += '\n';
      text += p.value;
      text += '\n';
    }
  }
  text += "0\nENDSEC\n";
  return text;
}

}  // namespace tarsk
