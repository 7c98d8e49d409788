#pragma once
// Entities of classes this program has no decoder for (a third-party application's walls, doors
// ...) store the drawing their application made of them for readers without it: the
// proxy graphics at the head of the record. Those with a drawing are carried into the bridged
// drawing as proxy records, so the DXF import's proxy conversion draws them exactly as it draws
// the proxies of a DXF file.

#include <brenk/document.hpp>

#include <tarsk/sections/document.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <string>

namespace orvo::cad::dwg {

// Adds one proxy record per undecoded entity whose graphics hold at least one drawable element,
// into the block that owns it (`block_names` as the bridge named the blocks) or the drawing's
// entity list. Returns how many were added.
std::uint64_t carry_proxy_graphics(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                                   tarsk::DxfDocument& dxf);

}  // namespace orvo::cad::dwg
