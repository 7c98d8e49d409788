#pragma once
// Mapping a read ACIS record list into a kernel model: one kernel body per ACIS body that can be
// built, with the wires, layer names, colours and unmapped records kept beside the model. Never
// fails: a face or body that cannot be built becomes a diagnostic and is skipped.

#include <pilkor/acis_error.hpp>
#include <pilkor/reader/records.hpp>

#include <hovik/geom/curve.hpp>
#include <hovik/topo/model.hpp>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pilkor::map {

enum class Severity : std::uint8_t { Info, Warning };

struct AcisDiagnostic {
  Severity severity = Severity::Info;
  std::string message;
  bool operator==(const AcisDiagnostic&) const = default;
};

struct WireSegment {
  std::optional<hovik::geom::Curve> curve;
  std::optional<std::string> type_name;  // "missing-curve" or the refused curve's type word
  kit::Vec3 start;
  kit::Vec3 end;
  bool sense = true;
};

struct Wire {
  std::vector<WireSegment> segments;
  bool closed = false;
};

struct WireBody {
  std::vector<Wire> wires;
  std::optional<std::string> layer_name;
};

struct UnmappedEntity {
  std::uint8_t code = 0;
  std::string text;
  std::int64_t record = 0;
  bool operator==(const UnmappedEntity&) const = default;
};

struct MapResult {
  std::vector<hovik::topo::BodyHandle> bodies;
  std::vector<std::optional<std::string>> layer_names;
  std::vector<WireBody> wire_bodies;
};

// Fills `model` from the records; appends to `diagnostics`.
MapResult map_to_kernel(std::span<const reader::AcisRecord> records, hovik::topo::Model& model,
                        std::vector<AcisDiagnostic>& diagnostics);

// Beside the model: the body's layer name and colour (from the five records after the body).
std::optional<std::string> find_layer_name(std::span<const reader::AcisRecord> records, std::int64_t body);
std::optional<std::array<float, 4>> find_colour(std::span<const reader::AcisRecord> records, std::int64_t body);
// One entry per record the mapping does not turn into kernel entities, in record order.
std::vector<UnmappedEntity> list_unmapped(std::span<const reader::AcisRecord> records);
// The palette colour of an index (0..255) as bytes.
std::array<std::uint8_t, 3> aci_palette(std::uint8_t index);

}  // namespace pilkor::map
