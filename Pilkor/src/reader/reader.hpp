#pragma once
// Reading an ACIS stream (SAT text or SAB bytes) into a new kernel model.
//
// read_acis borrows the whole stream. It fails (AcisError) only when the header or the record
// structure cannot be read; unsupported geometry, damaged bodies and faces become diagnostics
// and missing bodies. A damaged record becomes an unknown record so that record numbers stay
// aligned; the history section is read and skipped.

#include <pilkor/acis_error.hpp>
#include <pilkor/map/to_hovik.hpp>
#include <pilkor/reader/records.hpp>

#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pilkor::reader {

struct AcisHeader {
  std::uint32_t version = 0;
  std::int64_t record_count = -1;
  bool history = false;
  bool binary = false;
  bool asm_mode = false;
  std::vector<std::string> texts;
  double units = 1.0;
  double resabs = 1e-6;
  double resnor = 1e-10;
};

struct AcisStream {
  AcisHeader header;
  std::vector<AcisRecord> records;
  std::vector<AcisRecord> history;
};

struct AcisImport {
  hovik::topo::Model model;
  std::vector<hovik::topo::BodyHandle> bodies;
  std::vector<map::AcisDiagnostic> diagnostics;
  std::vector<std::optional<std::string>> layer_names;
  std::vector<map::UnmappedEntity> unmapped;
  std::vector<map::WireBody> wire_bodies;
};

inline constexpr std::size_t kMaxRecords = 10000000;

bool is_sab(std::span<const std::uint8_t> bytes);

// The header and the offset where the records begin.
struct HeaderRead {
  AcisHeader header;
  std::size_t records_offset = 0;
};
[[nodiscard]] kit::Result<HeaderRead, AcisError> read_sat_header(std::span<const std::uint8_t> bytes);
[[nodiscard]] kit::Result<HeaderRead, AcisError> read_sab_header(std::span<const std::uint8_t> bytes);

// Header and record loop, without mapping.
[[nodiscard]] kit::Result<AcisStream, AcisError> read_acis_stream(std::span<const std::uint8_t> bytes);

[[nodiscard]] kit::Result<AcisImport, AcisError> read_acis(std::span<const std::uint8_t> bytes);

}  // namespace pilkor::reader

namespace pilkor {
using reader::AcisImport;
using reader::read_acis;
}  // namespace pilkor
