#pragma once
// The header variables section: walks the whole stream in the format's order so every later
// value is found at its bit, and keeps the values the rest of the system uses.

#include <brenk/error.hpp>
#include <brenk/reader/bit_reader.hpp>
#include <brenk/version.hpp>

#include <cstdint>
#include <span>

namespace brenk::reader {

struct HeaderVars {
  Point2 limmin;
  Point2 limmax;
  double ltscale = 0.0;
  double textsize = 0.0;
  double tracewid = 0.0;
  double sketchinc = 0.0;
  double filletrad = 0.0;
  double thickness = 0.0;
  double angbase = 0.0;
  double pdsize = 0.0;
  double elevation = 0.0;
  std::uint64_t handseed = 0;
  std::uint64_t handseed_bit_pos = 0;  // where the HANDSEED handle reference begins
  std::uint64_t clayer = 0;
  std::uint64_t textstyle = 0;
  std::uint64_t celtype = 0;
  std::uint64_t dimstyle = 0;
  Point3 insbase;
  Point3 extmin;
  Point3 extmax;
  std::uint16_t proxygraphics = 0;
  std::uint16_t treedepth = 0;
  std::uint16_t lunits = 0;
  std::uint16_t luprec = 0;
  std::uint16_t aunits = 0;
  std::uint16_t auprec = 0;
  std::uint16_t osmode = 0;
  std::uint16_t attmode = 0;
  std::uint16_t coords = 0;
  std::uint16_t pdmode = 0;
  std::uint16_t pickstyle = 0;
  std::uint16_t cecolor = 0;
  std::uint16_t insunits = 0;  // R2000 and later; the format stores no MEASUREMENT here
  bool lwdisplay = false;
  bool fillmode = false;
  bool tilemode = false;
  bool psltscale = false;
};

// `data` is the whole file for R13 to R2000 (the section is found by its sentinel), else the
// decompressed AcDb:Header section. Errors: SentinelMismatch { "HeaderVars" }, or the read error
// of the part up to the model-space extents; a failure after that keeps what was read.
[[nodiscard]] DwgResult<HeaderVars> read_header_vars(std::span<const std::uint8_t> data, DwgVersion version);

}  // namespace brenk::reader
