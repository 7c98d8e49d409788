#include <pilkor/writer/writer.hpp>

#include <pilkor/writer/records.hpp>

#include <kit/overloaded.hpp>

namespace pilkor::writer {
namespace {

std::string token_text(const detail::Token& token) {
  using namespace detail;
  return std::visit(
      kit::overloaded{
          [](const Ptr& p) { return std::string("$").append(std::to_string(p.n)); },
          [](const Int& i) { return std::to_string(i.v); },
          [](const Real& r) { return r.sat_text != nullptr ? std::string(r.sat_text) : format_sat_number(r.v); },
          [](const Pos& p) { return format_sat_vector(p.p.x, p.p.y, p.p.z); },
          [](const Vec& v) { return format_sat_vector(v.p.x, v.p.y, v.p.z); },
          [](const Logical& l) { return std::string(l.v ? l.yes : l.no); },
          [](const Word& w) { return w.text; },
          [](const InfiniteBound&) { return std::string("I"); },
          [](const FiniteBound& b) { return std::string("F ").append(format_sat_number(b.v)); },
          [](const SubOpen&) { return std::string("{"); },
          [](const SubClose&) { return std::string("}"); },
          [](const Knots& k) { return format_knot_list(k.knots); },
          [](const Reals& r) {
            std::string out;
            for (std::size_t i = 0; i < r.values.size(); ++i) {
              if (i > 0) out.push_back(' ');
              out.append(format_sat_number(r.values[i]));
            }
            return out;
          }},
      token);
}

}  // namespace

kit::Result<std::string, AcisError> write_sat(const hovik::topo::Model& model) {
  detail::WriteContext ctx(model, detail::Encoding::Sat, 400);
  KIT_TRY(detail::write_records(ctx));
  std::string out;
  out.append("400 ").append(std::to_string(ctx.records.size())).append(" 1 0 \r\n");
  const std::string date = acis_date_text();
  out.append("21 Orvo3D SAT Writer 1.0 11 ACIS 7.0 NT ").append(std::to_string(date.size())).append(" ");
  out.append(date).append(" \r\n");
  out.append(format_sat_number(1.0)).append(" ").append(format_exponent(model.linear_tolerance, 17)).append(" ");
  out.append(format_exponent(1e-10, 17)).append(" \r\n");
  for (const detail::RecordTokens& rec : ctx.records) {
    out.append(rec.type_name);
    for (const detail::Token& t : rec.tokens) out.append(" ").append(token_text(t));
    out.append(" #\r\n");
  }
  return out;
}

}  // namespace pilkor::writer
