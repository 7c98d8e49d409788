#include <orvo/ui/app/dxf_sources.hpp>

#include <orvo/core/document/open_documents.hpp>

#include <algorithm>

namespace orvo::ui::app {

void DxfSources::record(const core::document::Document& doc, std::shared_ptr<tarsk::DxfDocument> parsed,
                        std::optional<cad::dxf::dxf_export::ChangeBaseline> baseline) {
  forget(doc);
  if (!parsed || !doc.file_path) return;
  entries.push_back(DxfSource{&doc, *doc.file_path, std::move(parsed), std::move(baseline)});
}

DxfSource* DxfSources::find(const core::document::Document& doc) {
  // The file is compared too: a drawing made later at a closed one's address has another file
  // (or none) and must not be saved from the old parse.
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const DxfSource& s) {
    return s.document == &doc && doc.file_path && *doc.file_path == s.file;
  });
  return it == entries.end() ? nullptr : &*it;
}

void DxfSources::forget(const core::document::Document& doc) {
  std::erase_if(entries, [&](const DxfSource& s) { return s.document == &doc; });
}

void DxfSources::prune(const core::document::OpenDocuments& open) {
  std::erase_if(entries, [&](const DxfSource& s) {
    return std::none_of(open.documents.begin(), open.documents.end(),
                        [&](const auto& d) { return d.get() == s.document; });
  });
}

}  // namespace orvo::ui::app
