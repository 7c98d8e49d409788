// DxfDocument::add_missing_linetypes: the same references the writer completes before it writes.
#include <tarsk/sections/document.hpp>
#include <tarsk/writer/missing_records.hpp>

namespace tarsk {

std::size_t DxfDocument::add_missing_linetypes() {
  std::vector<DxfLinetype> missing = writer::detail::missing_records(*this).linetypes;
  for (DxfLinetype& lt : missing) add_linetype(std::move(lt));
  return missing.size();
}

}  // namespace tarsk
