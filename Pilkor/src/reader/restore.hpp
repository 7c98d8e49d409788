#pragma once
// Record restore: one ACIS record from its type name to its record end, over either token
// stream. The record loop reads the type name with next_word and calls restore_record with the
// lexer positioned just after it. Unknown names never fail (they become classified, history or
// unknown records); the first failing read of a field fails the restore, except for the records
// with a fallback (cone, sphere, torus, spline surfaces, pcurves and intcurves), which are read on
// to their end and kept as unknown records.

#include <pilkor/reader/records.hpp>
#include <pilkor/reader/sab_lexer.hpp>
#include <pilkor/reader/sat_lexer.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace pilkor::reader {

template <TokenSource L>
[[nodiscard]] AcisResult<AcisRecord> restore_record(std::string_view type_name, L& lexer, std::uint32_t version);

[[nodiscard]] inline AcisResult<AcisRecord> restore_sat(std::string_view type_name, SatLexer& lexer,
                                                        std::uint32_t version) {
  return restore_record(type_name, lexer, version);
}
[[nodiscard]] inline AcisResult<AcisRecord> restore_sab(std::string_view type_name, SabLexer& lexer,
                                                        std::uint32_t version) {
  return restore_record(type_name, lexer, version);
}

// Spline data readers, shared by both encodings.
template <TokenSource L>
[[nodiscard]] AcisResult<std::vector<double>> read_knot_vector(L& lexer, std::int64_t target);
template <TokenSource L>
[[nodiscard]] AcisResult<std::vector<double>> read_knot_pairs(L& lexer, std::int64_t pair_count);
template <TokenSource L>
[[nodiscard]] AcisResult<std::string> read_bs3_form(L& lexer);

// The "exactcur" subtype text as B-spline curve data, read by the SAT rules whatever the
// stream's encoding; none when it does not parse.
std::optional<BsplineCurveData> parse_bs3_curve_text(std::string_view text, std::string_view type_name);

extern template AcisResult<AcisRecord> restore_record<SatLexer>(std::string_view, SatLexer&, std::uint32_t);
extern template AcisResult<AcisRecord> restore_record<SabLexer>(std::string_view, SabLexer&, std::uint32_t);
extern template AcisResult<std::vector<double>> read_knot_vector<SatLexer>(SatLexer&, std::int64_t);
extern template AcisResult<std::vector<double>> read_knot_vector<SabLexer>(SabLexer&, std::int64_t);
extern template AcisResult<std::vector<double>> read_knot_pairs<SatLexer>(SatLexer&, std::int64_t);
extern template AcisResult<std::vector<double>> read_knot_pairs<SabLexer>(SabLexer&, std::int64_t);
extern template AcisResult<std::string> read_bs3_form<SatLexer>(SatLexer&);
extern template AcisResult<std::string> read_bs3_form<SabLexer>(SabLexer&);

}  // namespace pilkor::reader
