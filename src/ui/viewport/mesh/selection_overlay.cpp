#include <orvo/ui/viewport/mesh/selection_overlay.hpp>

#include <orvo/ui/viewport/mesh/outline.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/core/document/document.hpp>

#include <kit/diag.hpp>
#include <kit/stopwatch.hpp>

#include <algorithm>

namespace orvo::ui::viewport::mesh {

namespace {

constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

// Order-independent: the selection is a hash set whose iteration order means nothing.
template <class Ids>
std::uint64_t id_hash(const Ids& ids) {
  std::uint64_t h = static_cast<std::uint64_t>(std::size(ids));
  for (const cad::entities::EntityId id : ids) h ^= id.value * kMix;
  return h;
}

void append_outlines(const core::document::Document& doc, std::span<const cad::entities::EntityId> ids,
                     PackedColor color, std::vector<WorldLineVertex>& out) {
  std::vector<WorldLineVertex> one;
  for (const cad::entities::EntityId id : ids) {
    const cad::entities::Entity* e = doc.entity(id);
    if (e == nullptr) continue;
    one.clear();
    append_outline_vertices(doc, *e, one);
    for (WorldLineVertex& v : one) v.color = color;
    out.insert(out.end(), one.begin(), one.end());
  }
}

}  // namespace

bool selection_tints_all(std::size_t selected, std::size_t entities) {
  return selected >= 5001 && (entities > selected ? entities - selected : 0) < 21;
}

bool refresh_selection_overlay(SelectionOverlay& overlay, const core::document::Document& doc,
                               std::span<const cad::entities::EntityId> preview, std::uint64_t mesh_serial,
                               kit::Vec2 origin, bool dark_background) {
  // The generation alone would miss edits of the public set that do not advance it.
  std::uint64_t fingerprint = doc.selection_generation * kMix ^ id_hash(doc.selection);
  fingerprint = (fingerprint * kMix) ^ id_hash(preview);
  fingerprint = (fingerprint * kMix) ^ mesh_serial ^ (dark_background ? 1u : 0u);
  if (overlay.seen == fingerprint) return false;
  const kit::Stopwatch watch;
  overlay.seen = fingerprint;
  ++overlay.serial;
  const std::size_t selected = doc.selection.size();
  overlay.large_selection = selected > kLargeSelection;
  std::vector<cad::entities::EntityId> previewed;
  for (const cad::entities::EntityId id : preview) {
    if (!doc.selection.contains(id)) previewed.push_back(id);
  }
  auto vertices = std::make_shared<std::vector<WorldLineVertex>>();
  overlay.select_all = selected > 0 && selection_tints_all(selected, doc.entities().size());
  overlay.covers_selection = overlay.select_all || selected > kOverlaySelectionThreshold;
  if (selected == 0 && previewed.empty()) {
    overlay.select_all = false;
    overlay.vertices = std::move(vertices);
    return true;
  }
  {
    const OriginScope origin_scope(origin);
    if (!overlay.select_all && selected > kOverlaySelectionThreshold) {
      std::vector<cad::entities::EntityId> ids(doc.selection.begin(), doc.selection.end());
      std::sort(ids.begin(), ids.end());
      append_outlines(doc, ids, kOverlaySelectionColor, *vertices);
    }
    append_outlines(doc, previewed, dark_background ? kOverlayPreviewDark : kOverlayPreviewLight, *vertices);
  }
  if (frame_profile_enabled()) {
    kit::diag::eprintln("[PERF] Selection overlay: {} sel + {} preview → {} vertices ({:.0f}KB) in {:.1f}ms{}", selected,
                        previewed.size(), vertices->size(),
                        static_cast<double>(vertices->size() * sizeof(WorldLineVertex)) / 1024.0, watch.elapsed_ms(),
                        overlay.select_all ? " [shader override]" : "");
  }
  overlay.vertices = std::move(vertices);
  return true;
}

}  // namespace orvo::ui::viewport::mesh
