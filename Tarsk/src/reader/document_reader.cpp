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
  const std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return read_dxf_text(content);
}

}  // namespace tarsk
