#pragma once
// The parsed DXF files that open drawings came from, with each drawing's change baseline. A save
// of such a drawing writes the parsed file back with only the changed entities replaced, so
// everything the program does not model survives. An entry belongs to one open drawing and to
// the file it was read from or last saved to; it is dropped when the drawing closes or when a
// save had to write the drawing whole (the parsed file no longer matches it).

#include <orvo/cad/dxf/export/change_baseline.hpp>
#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo::core::document {
struct OpenDocuments;
}

namespace orvo::ui::app {

struct DxfSource {
  const core::document::Document* document = nullptr;  // identity only, never read through
  std::string file;                                    // the drawing's file when recorded
  std::shared_ptr<tarsk::DxfDocument> parsed;
  std::optional<cad::dxf::dxf_export::ChangeBaseline> baseline;
};

struct DxfSources {
  std::vector<DxfSource> entries;

  void record(const core::document::Document& doc, std::shared_ptr<tarsk::DxfDocument> parsed,
              std::optional<cad::dxf::dxf_export::ChangeBaseline> baseline);
  // The entry of `doc` while its file is still the one recorded.
  DxfSource* find(const core::document::Document& doc);
  void forget(const core::document::Document& doc);
  // Drops the entries of drawings no longer open.
  void prune(const core::document::OpenDocuments& open);
};

}  // namespace orvo::ui::app
