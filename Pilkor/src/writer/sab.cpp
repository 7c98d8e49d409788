#include <pilkor/writer/writer.hpp>

#include <pilkor/writer/records.hpp>

#include <kit/env.hpp>
#include <kit/overloaded.hpp>
#include <kit/text/utf8.hpp>

#include <bit>
#include <cstdlib>

namespace pilkor::writer {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put_u32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_f64(Bytes& out, double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
void put_text(Bytes& out, std::uint8_t tag, std::string_view text) {
  out.push_back(tag);
  out.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
  out.insert(out.end(), text.begin(), text.end());
}
void put_pointer(Bytes& out, std::int64_t n) {
  out.push_back(0x0C);
  put_u32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(n)));
}
void put_int(Bytes& out, std::int64_t n) {
  out.push_back(0x04);
  put_u32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(n)));
}
void put_real(Bytes& out, double v) {
  out.push_back(0x06);
  put_f64(out, v);
}

void put_type_name(Bytes& out, std::string_view name) {
  for (;;) {
    const auto dash = name.find('-');
    if (dash == std::string_view::npos) {
      put_text(out, 0x0D, name);
      return;
    }
    put_text(out, 0x0E, name.substr(0, dash));
    name.remove_prefix(dash + 1);
  }
}

void put_point(Bytes& out, kit::Vec3 p, std::uint8_t wide_tag, bool wide) {
  if (wide) {
    out.push_back(wide_tag);
    put_f64(out, p.x);
    put_f64(out, p.y);
    put_f64(out, p.z);
  } else {
    put_real(out, p.x);
    put_real(out, p.y);
    put_real(out, p.z);
  }
}

Bytes encode(const detail::RecordTokens& rec, bool wide) {
  using namespace detail;
  Bytes out;
  if (!rec.filled) return out;
  put_type_name(out, rec.type_name);
  for (const Token& token : rec.tokens) {
    std::visit(kit::overloaded{[&](const Ptr& p) { put_pointer(out, p.n); }, [&](const Int& i) { put_int(out, i.v); },
                               [&](const Real& r) { put_real(out, r.v); },
                               [&](const Pos& p) { put_point(out, p.p, 0x13, wide); },
                               [&](const Vec& v) { put_point(out, v.p, 0x14, wide); },
                               [&](const Logical& l) { out.push_back(l.v ? 0x0B : 0x0A); },
                               [&](const Word& w) { put_text(out, 0x07, w.text); },
                               [&](const InfiniteBound&) { out.push_back(0x0B); },
                               [&](const FiniteBound& b) {
                                 out.push_back(0x0A);
                                 put_real(out, b.v);
                               },
                               [&](const SubOpen&) { out.push_back(0x0F); }, [&](const SubClose&) { out.push_back(0x10); },
                               [&](const Knots& k) {
                                 std::size_t i = 0;
                                 while (i < k.knots.size()) {
                                   std::size_t m = 1;
                                   while (i + m < k.knots.size() && std::abs(k.knots[i + m] - k.knots[i]) < 1e-12) ++m;
                                   put_real(out, k.knots[i]);
                                   put_int(out, static_cast<std::int64_t>(m));
                                   i += m;
                                 }
                               },
                               [&](const Reals& r) {
                                 for (double v : r.values) put_real(out, v);
                               }},
               token);
  }
  out.push_back(0x11);
  return out;
}

// True when the record's type name is the single part "face", "edge" or "vertex".
bool takes_history(const Bytes& rec) {
  if (rec.size() < 2 || rec[0] != 0x0D) return false;
  const std::size_t len = rec[1];
  if (rec.size() < 2 + len) return false;
  const std::string_view name(reinterpret_cast<const char*>(rec.data() + 2), len);
  return name == "face" || name == "edge" || name == "vertex";
}

// Points the record's attribute pointer (the first token after its type name) at `target`.
void patch_attribute(Bytes& rec, std::uint32_t target) {
  std::size_t pos = 0;
  while (pos + 1 < rec.size() && (rec[pos] == 0x0D || rec[pos] == 0x0E)) pos += 2 + rec[pos + 1];
  if (pos + 5 > rec.size() || rec[pos] != 0x0C) return;
  for (int i = 0; i < 4; ++i) rec[pos + 1 + i] = static_cast<std::uint8_t>(target >> (8 * i));
}

bool skip_persubent() {
  const char* value = std::getenv("PILKOR_SKIP_PERSUBENT");
  return value != nullptr && kit::utf8::is_valid(std::string_view(value));
}

void add_history_attributes(std::vector<Bytes>& records) {
  std::vector<std::uint32_t> targets;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (takes_history(records[i])) targets.push_back(static_cast<std::uint32_t>(i));
  }
  for (std::uint32_t k : targets) {
    const auto number = static_cast<std::uint32_t>(records.size());
    Bytes attr;
    put_text(attr, 0x0E, "persubent");
    put_text(attr, 0x0E, "acadSolidHistory");
    put_text(attr, 0x0D, "attrib");
    put_pointer(attr, -1);
    put_int(attr, -1);
    put_pointer(attr, -1);
    put_pointer(attr, -1);
    put_pointer(attr, k);
    put_int(attr, 1);
    put_int(attr, 1);
    put_int(attr, 1);
    put_int(attr, 0);
    attr.push_back(0x11);
    records.push_back(std::move(attr));
    patch_attribute(records[k], number);
  }
}

}  // namespace

kit::Result<std::vector<std::uint8_t>, AcisError> write_sab(const hovik::topo::Model& model, std::uint32_t version) {
  detail::WriteContext ctx(model, detail::Encoding::Sab, version);
  KIT_TRY(detail::write_records(ctx));
  const bool wide = version >= 21000;
  std::vector<Bytes> records;
  records.reserve(ctx.records.size());
  for (const detail::RecordTokens& rec : ctx.records) records.push_back(encode(rec, wide));
  if (wide && !skip_persubent()) add_history_attributes(records);

  Bytes out;
  const std::string_view signature = version >= 22300 ? "ASM BinaryFile4" : "ACIS BinaryFile";
  out.insert(out.end(), signature.begin(), signature.end());
  put_u32(out, version);
  if (wide) {
    put_u32(out, 0);
    put_u32(out, 2);
    put_u32(out, 4);
  } else {
    put_u32(out, static_cast<std::uint32_t>(ctx.records.size()));
    put_u32(out, static_cast<std::uint32_t>(ctx.records.size()));
    put_u32(out, 0);
  }
  put_text(out, 0x07, wide ? "Autodesk AutoCAD" : "Orvo3D SAT Writer 1.0");
  put_text(out, 0x07, wide ? "ASM 232.0.1.65535 NT" : "ACIS 7.0 NT");
  put_text(out, 0x07, acis_date_text());
  put_real(out, 1.0);
  put_real(out, model.linear_tolerance);
  put_real(out, 1e-10);
  if (wide) {
    put_text(out, 0x0D, "asmheader");
    put_pointer(out, -1);
    put_int(out, -1);
    put_text(out, 0x07, "232.0.1.65535");
    out.push_back(0x11);
  }
  for (const Bytes& rec : records) out.insert(out.end(), rec.begin(), rec.end());
  if (version >= 22300) {
    put_text(out, 0x0E, "End");
    put_text(out, 0x0E, "of");
    put_text(out, 0x0E, "ASM");
    put_text(out, 0x0D, "data");
  } else {
    put_text(out, 0x0E, "End");
    put_text(out, 0x0E, "of");
    put_text(out, 0x0E, "ACIS");
    put_text(out, 0x0D, "data");
    out.push_back(0x11);
  }
  return out;
}

}  // namespace pilkor::writer
