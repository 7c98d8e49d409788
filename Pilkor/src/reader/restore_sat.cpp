// The record restore over SAT text.
#include <pilkor/reader/restore.ipp>

namespace pilkor::reader {

template AcisResult<AcisRecord> restore_record<SatLexer>(std::string_view, SatLexer&, std::uint32_t);
template AcisResult<std::vector<double>> read_knot_vector<SatLexer>(SatLexer&, std::int64_t);
template AcisResult<std::vector<double>> read_knot_pairs<SatLexer>(SatLexer&, std::int64_t);
template AcisResult<std::string> read_bs3_form<SatLexer>(SatLexer&);

std::optional<BsplineCurveData> parse_bs3_curve_text(std::string_view text, std::string_view type_name) {
  SatLexer lx(text);
  auto parse = [&]() -> AcisResult<BsplineCurveData> {
    BsplineCurveData d;
    d.type_name = std::string(type_name);
    KIT_TRY_ASSIGN(std::string form, lx.next_word());
    if (form == "full") {
      KIT_TRY_ASSIGN(form, lx.next_word());
    }
    KIT_TRY_ASSIGN(std::int64_t degree, lx.read_int());
    KIT_TRY_ASSIGN(std::string closure, lx.next_word());
    KIT_TRY_ASSIGN(std::int64_t pairs, lx.read_int());
    if (pairs < 1 || pairs > detail::kMaxBs3Pairs) return detail::fail<BsplineCurveData>(0, "");
    KIT_TRY_ASSIGN(d.knots, read_knot_pairs(lx, pairs));
    const std::int64_t n = static_cast<std::int64_t>(d.knots.size()) - degree - 1;
    if (n < 1) return detail::fail<BsplineCurveData>(0, "");
    d.degree = static_cast<std::uint8_t>(degree & 0xFF);
    d.closed = closure == "closed";
    KIT_TRY_ASSIGN(d.control_points, detail::read_points(lx, n));
    if (form == "nurb") {
      KIT_TRY_ASSIGN(std::vector<double> w, detail::read_reals(lx, n));
      d.weights = std::move(w);
    }
    return d;
  };
  auto result = parse();
  if (!result) return std::nullopt;
  return std::move(*result);
}

}  // namespace pilkor::reader
