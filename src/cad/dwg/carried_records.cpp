#include <orvo/cad/dwg/carried_records.hpp>

#include <brenk/dxf_import/dwg_to_dxf.hpp>

#include <tarsk/entities/modeler.hpp>
#include <tarsk/reader/instances.hpp>

#include <kit/log.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <variant>

namespace orvo::cad::dwg {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dwg::import";

// Multileaders are left kept whole: this import converts them from their DWG records.
constexpr std::array<std::string_view, 4> kRetypedKinds = {"LEADER", "MLINE", "OLE2FRAME", "ACAD_TABLE"};

// The record as DXF text: its type, its pairs, the end of the section. A line break inside a
// value would split the pair stream, so it becomes the text's own paragraph mark.
std::string record_text(const tarsk::ProxyEntity& kept) {
  std::string text = fmt::format("0\n{}\n", kept.original_type);
  for (const tarsk::RawPair& p : kept.raw_data) {
    text += fmt::format("{}\n", p.code);
    for (const char c : p.value) {
      if (c == '\n') {
        text += "\\P";
      } else if (c != '\r') {
        text += c;
      }
    }
    text += '\n';
  }
  text += "0\nENDSEC\n";
  return text;
}

// The parsed record for a kept one, or nullptr when the parser has no record of that kind (it
// keeps it whole too) or cannot read it.
tarsk::DxfEntityBox retyped(const tarsk::ProxyEntity& kept) {
  const std::string text = record_text(kept);
  auto reader = tarsk::make_memory_reader(text);
  tarsk::ReadDiagnostics diagnostics;
  auto parsed = tarsk::read_entities_section<tarsk::MemoryReader, tarsk::MemoryPolicy>(reader, diagnostics);
  if (!parsed) {
    KIT_LOG_WARN(kLogTarget, "[DWG] {} {:X} kept whole: {}", kept.original_type, kept.common.handle, parsed.error().to_string());
    return nullptr;
  }
  if (parsed->size() != 1 || (*parsed)[0]->kind() == tarsk::DxfEntityKind::ProxyEntity) return nullptr;
  tarsk::DxfEntityBox out = std::move((*parsed)[0]);
  // The pairs carry the extended data; everything else in common comes from the kept record.
  tarsk::XData xdata = std::move(out->common_mut().xdata);
  out->common_mut() = kept.common;
  out->common_mut().xdata = std::move(xdata);
  return out;
}

std::uint64_t retype_list(std::vector<tarsk::DxfEntityBox>& list) {
  std::uint64_t n = 0;
  for (tarsk::DxfEntityBox& e : list) {
    const auto* kept = tarsk::entity_cast<tarsk::ProxyEntity>(*e);
    if (kept == nullptr) continue;
    if (std::find(kRetypedKinds.begin(), kRetypedKinds.end(), kept->original_type) == kRetypedKinds.end()) continue;
    if (auto out = retyped(*kept)) {
      e = std::move(out);
      ++n;
    }
  }
  return n;
}

// Binary modeler data as group-310 chunks of 127 bytes, the form DXF gives binary data.
std::vector<tarsk::RawPair> binary_chunks(std::span<const std::uint8_t> bytes) {
  std::vector<tarsk::RawPair> out;
  for (std::size_t i = 0; i < bytes.size(); i += 127) {
    std::string hex;
    hex.reserve(254);
    for (std::size_t j = i; j < std::min(bytes.size(), i + 127); ++j) hex += fmt::format("{:02X}", bytes[j]);
    out.push_back({310, std::move(hex)});
  }
  return out;
}

tarsk::DxfEntityBox acis_record(const brenk::DwgDocument& dwg, const brenk::entities::DwgAcis& e) {
  tarsk::EntityCommon common = brenk::dxf_import::dxf_common_of(dwg, e.header);
  std::vector<tarsk::RawPair> data = binary_chunks(e.modeler_data);
  const auto version = static_cast<std::int16_t>(data.empty() ? 1 : e.format_version);
  switch (e.modeler_kind) {
    case 0: return tarsk::make_entity(tarsk::Region{std::move(common), version, {}, std::move(data)});
    case 1: return tarsk::make_entity(tarsk::Solid3D{std::move(common), version, {}, std::move(data), std::nullopt, std::nullopt});
    default: return tarsk::make_entity(tarsk::Body{std::move(common), version, {}, std::move(data), std::nullopt});
  }
}

}  // namespace

std::uint64_t retype_kept_records(tarsk::DxfDocument& dxf) {
  std::uint64_t n = retype_list(dxf.entities);
  for (auto& [name, block] : dxf.blocks) n += retype_list(block.entities);
  return n;
}

CarriedAcis carry_acis_bodies(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                              tarsk::DxfDocument& dxf) {
  CarriedAcis out;
  for (const brenk::entities::DwgEntity& entity : dwg.entities) {
    const auto* e = std::get_if<brenk::entities::DwgAcis>(&entity);
    // Text data (format 1) has a DXF form and came through the bridge.
    if (e == nullptr || (e->format_version == 1 && e->is_empty == 0 && !e->modeler_data.empty())) continue;
    const bool has_data = e->format_version == 2 && e->is_empty == 0 && !e->modeler_data.empty();
    tarsk::DxfEntityBox record = acis_record(dwg, *e);
    if (const auto name = block_names.find(e->header.owner); name != block_names.end()) {
      const auto block = dxf.blocks.find(name->second);
      if (block == dxf.blocks.end()) continue;
      block->second.entities.push_back(std::move(record));
    } else {
      dxf.entities.push_back(std::move(record));
    }
    ++(has_data ? out.with_data : out.without_data);
  }
  return out;
}

}  // namespace orvo::cad::dwg
