// The record restore over SAT text.
#include <pilkor/reader/restore.ipp>
#include <pilkor/reader/subtype_table.hpp>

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
    // Numbered subtypes carry their definition number first.
    KIT_TRY(lx.skip_optional_int());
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

bool is_bs3_curve_subtype(std::string_view name) { return name == "exactcur" || name == "lawintcur"; }

SubtypeTable scan_numbered_subtypes(std::string_view text) {
  SubtypeTable table;
  // Definitions are numbered in the order they are written, across the whole stream. Writers from
  // about ACIS 25 on also write the number after the subtype name; older ones leave it implied.
  std::int64_t next_number = 0;
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at)) {
    ++at;
    SatLexer lx(text.substr(at));
    auto name = lx.next_word();
    if (!name || *name == "ref") continue;
    const std::int64_t number = next_number++;
    const std::uint64_t after_name = lx.position();
    if (auto written = lx.read_int(); !written || *written != number) lx.rewind_to(after_name);
    const std::string_view body = text.substr(at + lx.position());
    if (is_bs3_curve_subtype(*name)) {
      if (auto curve = parse_bs3_curve_text(body, "intcurve-curve")) table.curves.emplace(number, std::move(*curve));
    } else if (*name == "exppc") {
      SatLexer body_lexer(body);
      if (auto pcurve = detail::parse_exppc_body(body_lexer, PcurveData{})) {
        table.pcurves.emplace(number, std::move(*pcurve));
      }
    } else if (*name == "exactsur" || *name == "exact_spl_sur") {
      SatLexer body_lexer(body);
      if (auto surface = detail::parse_exact_spl_sur_body(body_lexer)) {
        table.surfaces.emplace(number, std::move(*surface));
      }
    }
  }
  return table;
}

}  // namespace pilkor::reader
