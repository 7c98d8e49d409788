#pragma once
// The record pass both writers share: numbering every record of every body, then one record per
// number as a list of typed tokens that the SAT formatter turns into text and the SAB encoder
// into bytes.

#include <pilkor/acis_error.hpp>

#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pilkor::writer::detail {

struct Ptr { std::int64_t n = -1; };
struct Int { std::int64_t v = 0; };
struct Real { double v = 0.0; const char* sat_text = nullptr; };  // sat_text: a fixed SAT spelling
struct Pos { kit::Vec3 p; };         // a position (SAB wide: tag 0x13)
struct Vec { kit::Vec3 p; };         // a direction or axis (SAB wide: tag 0x14)
struct Logical { bool v = true; const char* yes = "forward"; const char* no = "reversed"; };
struct Word { std::string text; };  // SAT: the word; SAB: a short string
struct InfiniteBound {};
struct FiniteBound { double v = 0.0; };
struct SubOpen {};
struct SubClose {};
struct Knots { std::vector<double> knots; };
struct Reals { std::vector<double> values; };  // coordinates of control points, weights: plain reals

using Token = std::variant<Ptr, Int, Real, Pos, Vec, Logical, Word, InfiniteBound, FiniteBound, SubOpen, SubClose,
                           Knots, Reals>;

struct RecordTokens {
  std::string type_name;
  std::vector<Token> tokens;
  bool filled = false;
};

enum class Encoding : std::uint8_t { Sat, Sab };

struct WriteContext {
  WriteContext(const hovik::topo::Model& m, Encoding e, std::uint32_t v) : model(m), encoding(e), version(v) {}

  const hovik::topo::Model& model;
  Encoding encoding = Encoding::Sat;
  std::uint32_t version = 400;
  std::vector<RecordTokens> records;
  std::uint32_t counter = 0;
  std::unordered_map<hovik::topo::BodyHandle, std::uint32_t> body, transform, colour;
  std::unordered_map<hovik::topo::LumpHandle, std::uint32_t> lump;
  std::unordered_map<hovik::topo::ShellHandle, std::uint32_t> shell;
  std::unordered_map<hovik::topo::FaceHandle, std::uint32_t> face;
  std::unordered_map<hovik::topo::SurfaceHandle, std::uint32_t> surface;
  std::unordered_map<hovik::topo::LoopHandle, std::uint32_t> loop;
  std::unordered_map<hovik::topo::CoedgeHandle, std::uint32_t> coedge;
  std::unordered_map<hovik::topo::EdgeHandle, std::uint32_t> edge;
  std::unordered_map<hovik::topo::CurveHandle, std::uint32_t> curve;
  std::unordered_map<hovik::topo::VertexHandle, std::uint32_t> vertex, point;
  std::unordered_map<hovik::topo::CoedgeHandle, std::uint32_t> pcurve;
  std::unordered_map<hovik::topo::VertexHandle, std::uint32_t> vertex_edge;  // the edge a vertex was reached by

  bool wide() const { return encoding == Encoding::Sab && version >= 21000; }
};

// Numbering and emission; on success every slot holds one record (SAB at version 21000 or more
// leaves slot 0 for the asmheader record).
[[nodiscard]] kit::Result<void, AcisError> write_records(WriteContext& ctx);

}  // namespace pilkor::writer::detail
