// Stream headers, the record loop (damaged records, end markers, the history section) and the
// record restore with its fallbacks and spline limits.

#include <pilkor/reader/reader.hpp>
#include <pilkor/reader/restore.hpp>

#include <gtest/gtest.h>

#include <bit>

namespace {

using namespace pilkor::reader;

std::vector<std::uint8_t> as_bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::string header(std::string_view version = "700") {
  return std::string(version) + " 0 1 0\n12 Test product 5 7.0 x 24 Thu Mar  5 07:08:09 2026\n1 1e-06 1e-10\n";
}

TEST(AcisHeader, SatHeaderWords) {
  const auto h = read_sat_header(as_bytes("700 0 1 0\r\n12 Test product 5 7.0 x 3 abc\r\n25.4 9.9999999999999995e-007 1e-010\r\n"));
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->header.version, 700u);
  EXPECT_EQ(h->header.record_count, 0);
  EXPECT_FALSE(h->header.history);
  EXPECT_EQ(h->header.texts, (std::vector<std::string>{"Test product", "7.0 x", "abc"}));
  EXPECT_EQ(h->header.units, 25.4);
  EXPECT_DOUBLE_EQ(h->header.resabs, 1e-6);
  EXPECT_EQ(h->header.resnor, 1e-10);

  struct Case {
    const char* text;
    std::int64_t count;
    bool history;
  };
  for (const Case& c : {Case{"700\n\n\n", -1, false}, Case{"700 0 1\n\n\n", 0, true}, Case{"+700 0 1 00\n\n\n", 0, true}}) {
    const auto r = read_sat_header(as_bytes(c.text));
    ASSERT_TRUE(r.has_value()) << c.text;
    EXPECT_EQ(r->header.version, 700u);
    EXPECT_EQ(r->header.record_count, c.count);
    EXPECT_EQ(r->header.history, c.history) << c.text;
  }
  const auto third = read_sat_header(as_bytes("700\n\nx 1e-5\n"));
  EXPECT_EQ(third->header.units, 1.0);
  EXPECT_EQ(third->header.resabs, 1e-5);
  EXPECT_EQ(read_sat_header(as_bytes("-700\n\n\n")).error().to_string(), "header hatası: satır 1: sürüm okunamadı");
  EXPECT_EQ(read_sat_header(as_bytes("\n700\n\n")).error().message(), "satır 1: sürüm okunamadı");
}

TEST(AcisHeader, StreamKindAndSabHeaderErrors) {
  EXPECT_EQ(read_acis(as_bytes("ACIS BinaryFile")).error().message(), "SAB header: int32 bekleniyordu, dosya sonu");
  EXPECT_EQ(read_acis(as_bytes("ACIS BinaryFil")).error().message(), "3 satırlık SAT başlığı bulunamadı");
  std::vector<std::uint8_t> sab = as_bytes("ACIS BinaryFile");
  for (int i = 0; i < 16; ++i) sab.push_back(0);
  sab.push_back(0x08);
  EXPECT_EQ(read_acis(sab).error().message(), "SAB header: STR tag (0x07) bekleniyordu");
}

std::vector<std::uint8_t> sab_stream(std::string_view signature, double resabs, std::size_t marker_at) {
  std::vector<std::uint8_t> out = as_bytes(signature);
  for (std::uint32_t v : {700u, 0u, 0u, 0u}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  for (int i = 0; i < 3; ++i) out.insert(out.end(), {0x07, 1, 'x'});
  for (double d : {25.4, resabs, 1e-10}) {
    out.push_back(0x06);
    const auto u = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  // Filler records up to the marker's offset ("pad" records holding one string each).
  while (out.size() + 9 < marker_at) {
    const std::size_t len = std::min<std::size_t>(200, marker_at - out.size() - 9);
    out.insert(out.end(), {0x0D, 3, 'p', 'a', 'd', 0x07, static_cast<std::uint8_t>(len)});
    out.insert(out.end(), len, 'z');
    out.push_back(0x11);
  }
  while (out.size() < marker_at) out.insert(out.end(), {0x0D, 1, 'q', 0x11});
  out.resize(marker_at);
  const std::string_view marker("\x0D\x09" "asmheader");
  out.insert(out.end(), marker.begin(), marker.end());
  out.push_back(0x11);
  return out;
}

TEST(AcisHeader, SabToleranceAndAsmMode) {
  const auto h = read_sab_header(sab_stream("ACIS BinaryFile", -1.0, 120));
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->header.resabs, 1e-6);
  EXPECT_EQ(h->header.units, 25.4);
  EXPECT_TRUE(h->header.asm_mode);
  EXPECT_TRUE(read_sab_header(sab_stream("ACIS BinaryFile", 1e-6, 200))->header.asm_mode);
  EXPECT_FALSE(read_sab_header(sab_stream("ACIS BinaryFile", 1e-6, 250))->header.asm_mode);
  EXPECT_TRUE(read_sab_header(sab_stream("ASM BinaryFile4", 1e-6, 250))->header.asm_mode);
}

TEST(AcisRecordLoop, DamagedRecordsKeepTheirNumbersAndHistoryIsSkipped) {
  const std::string sat = header() +
                          "point $-1 -1 $-1 1 2 3 #\n"
                          "point $-1 -1 $-1 1.0 $7 3 #\n"      // damaged: a pointer where a real belongs
                          "cone-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I I $5 1 1 forward I I I I #\n"
                          "tedge $-1 x #\n"
                          "point $-1 -1 $-1 4 5 6 #\n"
                          "End-of-ASM-data\n"
                          "Begin-of-ACIS-History-Data\n"
                          "history $-1 1 2 #\n"
                          "End-of-ACIS-history-section\n";
  auto stream = read_acis_stream(as_bytes(sat));
  ASSERT_TRUE(stream.has_value()) << stream.error().to_string();
  ASSERT_EQ(stream->records.size(), 5u);
  EXPECT_TRUE(std::holds_alternative<PointRecord>(stream->records[0]));
  const auto* damaged = std::get_if<UnknownRecord>(&stream->records[1]);
  ASSERT_NE(damaged, nullptr);
  EXPECT_EQ(damaged->record.type_name, "point");
  const auto* cone = std::get_if<UnknownRecord>(&stream->records[2]);
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(cone->record.type_name, "cone-surface");
  EXPECT_EQ(cone->record.text, "1 1 forward I I I I");
  EXPECT_EQ(std::get<UnknownRecord>(stream->records[3]).record.type_name, "tedge");
  EXPECT_EQ(std::get<PointRecord>(stream->records[4]).position, (kit::Vec3{4, 5, 6}));
  ASSERT_EQ(stream->history.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<HistoryEntityRecord>(stream->history[0]));

  auto imp = read_acis(as_bytes(sat));
  ASSERT_TRUE(imp.has_value());
  ASSERT_EQ(imp->diagnostics.size(), 2u);
  EXPECT_EQ(imp->diagnostics[0].message, "dosya history/variant bölümü içeriyor, atlanıyor");
  EXPECT_EQ(imp->diagnostics[1].message, "history bölümü atlandı (1 entity)");
  ASSERT_EQ(imp->unmapped.size(), 3u);
  EXPECT_EQ(imp->unmapped[0], (pilkor::map::UnmappedEntity{0, "point", 1}));
}

TEST(AcisRestore, ClassificationOfUnmodelledNames) {
  EXPECT_EQ(classify_type_name("law"), RecordCategory::Law);
  EXPECT_EQ(classify_type_name("history"), RecordCategory::History);
  EXPECT_EQ(classify_type_name("my-own-attrib-thing"), RecordCategory::AttributeData);
  EXPECT_EQ(classify_type_name("tedge"), RecordCategory::None);
  SatLexer lx(std::string_view("$1 2 #"));
  const auto r = restore_sat("law", lx, 700);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(std::get<ClassifiedRecord>(*r).category, RecordCategory::Law);
}

TEST(AcisRestore, KnotVectorsAndSplineLimits) {
  SatLexer kv(std::string_view("0 4 1 4"));
  EXPECT_EQ(*read_knot_vector(kv, 7), (std::vector<double>{0, 0, 0, 0, 1, 1, 1}));
  SatLexer neg(std::string_view("0 -1"));
  EXPECT_EQ(read_knot_vector(neg, 3).error().message(), "negatif knot multiplicity (-1)");

  // An exact intcurve with n = 0 falls back to an unknown record named after its type.
  SatLexer ic(std::string_view("$-1 -1 $-1 forward { exact nub 3 F 0 } F 0 F 1 # next"));
  const auto r = restore_sat("intcurve-curve", ic, 700);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(std::get<UnknownRecord>(*r).record.type_name, "intcurve-curve");
  EXPECT_EQ(*ic.next_word(), "next");

  // A degree 259 reads as 3 with a knot target of n + 3 + 1.
  SatLexer big(std::string_view("$-1 -1 $-1 forward { exact nurb 259 F 4 0 4 1 4 0 0 0 1 0 0 2 0 0 3 0 0 1 1 1 1 } F 0 F 1 #"));
  const auto c = restore_sat("intcurve-curve", big, 700);
  ASSERT_TRUE(c.has_value());
  const auto& data = std::get<IntCurveRecord>(*c).data;
  EXPECT_EQ(data.degree, 3);
  EXPECT_EQ(data.knots.size(), 8u);
  ASSERT_TRUE(data.weights.has_value());
  EXPECT_EQ(data.weights->size(), 4u);
}

TEST(AcisRestore, ExactSplSurBodyAndItsFallback) {
  std::string body = "$-1 -1 $-1 forward { exact_spl_sur full nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 1 ";
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) body += std::to_string(i) + " " + std::to_string(j) + " 0 ";
  }
  body += "0 0 } I I I I # next";
  SatLexer lx(body);
  const auto r = restore_sat("spline-surface", lx, 700);
  ASSERT_TRUE(r.has_value()) << r.error().to_string();
  const auto& s = std::get<SurfaceRecord>(*r);
  ASSERT_EQ(s.kind, SurfaceKind::Spline);
  const auto& d = std::get<BsplineSurfaceData>(s.data);
  EXPECT_EQ(d.n_u, 2);
  EXPECT_EQ(d.knots_u, (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(d.control_points[1], (kit::Vec3{0, 1, 0}));  // i = 0, j = 1
  EXPECT_EQ(d.control_points[2], (kit::Vec3{1, 0, 0}));  // i = 1, j = 0
  EXPECT_EQ(*lx.next_word(), "next");

  // Degree 65: the body is kept as text and the record keeps its kind; the stream stays aligned.
  SatLexer bad(std::string_view("$-1 -1 $-1 forward { exact_spl_sur nubs 65 1 a b } I I I I # next"));
  const auto f = restore_sat("spline-surface", bad, 700);
  ASSERT_TRUE(f.has_value());
  const auto& fs = std::get<SurfaceRecord>(*f);
  EXPECT_EQ(fs.kind, SurfaceKind::OpaqueSpline);
  EXPECT_EQ(std::get<NamedText>(fs.data).text, "nubs 65 1 a b");
  EXPECT_EQ(*bad.next_word(), "next");
}

TEST(AcisRestore, VersionDependentLayouts) {
  SatLexer v600(std::string_view("$-1 $1 $-1 $2 #"));
  SatLexer v700(std::string_view("$-1 -1 $-1 $1 $-1 $2 #"));
  const auto a = restore_sat("body", v600, 600);
  const auto b = restore_sat("body", v700, 700);
  ASSERT_TRUE(a.has_value() && b.has_value());
  EXPECT_EQ(std::get<BodyRecord>(*a), std::get<BodyRecord>(*b));
  EXPECT_EQ(std::get<BodyRecord>(*a).transform, 2);

  SatLexer cone(std::string_view("$-1 -1 $-1 0 0 0 0 0 1 3 0 4 1 I I 0.5 0.8660254 1 forward I I I I #"));
  const auto c = restore_sat("cone-surface", cone, 700);
  ASSERT_TRUE(c.has_value());
  const auto& cd = std::get<ConeData>(std::get<SurfaceRecord>(*c).data);
  EXPECT_EQ(cd.radius, 5.0);
  EXPECT_EQ(cd.major_direction, (kit::Vec3{0.6, 0, 0.8}));
}

}  // namespace

// Newer writers number every subtype definition in stream order (older ones leave the number
// implied) and write "{ ref n }" for a repeat of definition n, possibly defined inside another
// record's subtype.
TEST(AcisRestore, NumberedSubtypesAndReferences) {
  const std::string surface_body = "full nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 1 0 0 0 0 1 0 1 0 0 1 1 0 ";
  for (const bool explicit_numbers : {false, true}) {
    SCOPED_TRACE(explicit_numbers ? "explicit numbers" : "implied numbers");
    const std::string n0 = explicit_numbers ? "0 " : "";
    const std::string n1 = explicit_numbers ? "1 " : "";
    const std::string sat = header() +
                            "spline-surface $-1 -1 $-1 forward { exactsur " + n0 + surface_body + "} I I I I #\n" +
                            "pcurve $-1 -1 $-1 0 forward { exppc " + n1 +
                            "nubs 1 open 2 0 1 1 1 0 0 1 1 0.001 -1 spline forward { ref 0 } I I I I } 0 0 #\n" +
                            "spline-surface $-1 -1 $-1 reversed { ref 0 } I I I I #\n"
                            "pcurve $-1 -1 $-1 0 reversed { ref 1 } 0 0 #\n"
                            "pcurve $-1 -1 $-1 0 forward { ref 7 } 0 0 #\n"  // names nothing: kept as unknown
                            "point $-1 -1 $-1 4 5 6 #\n"
                            "End-of-ASM-data\n";
    auto stream = read_acis_stream(as_bytes(sat));
    ASSERT_TRUE(stream.has_value()) << stream.error().to_string();
    ASSERT_EQ(stream->records.size(), 6u);
    const auto& first = std::get<SurfaceRecord>(stream->records[0]);
    const auto& repeat = std::get<SurfaceRecord>(stream->records[2]);
    ASSERT_EQ(first.kind, SurfaceKind::Spline);
    ASSERT_EQ(repeat.kind, SurfaceKind::Spline);
    EXPECT_EQ(std::get<BsplineSurfaceData>(repeat.data), std::get<BsplineSurfaceData>(first.data));
    const auto& pcurve = std::get<PcurveRecord>(stream->records[1]).data;
    EXPECT_EQ(pcurve.knots, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(pcurve.control_points[1], (kit::Vec2{1, 1}));
    EXPECT_EQ(std::get<PcurveRecord>(stream->records[3]).data.control_points, pcurve.control_points);
    EXPECT_EQ(std::get<UnknownRecord>(stream->records[4]).record.type_name, "pcurve");
    EXPECT_EQ(std::get<PointRecord>(stream->records[5]).position, (kit::Vec3{4, 5, 6}));
  }
}

// Streams of the first ACIS releases (R13 drawings, version 106): a one-line header, logicals
// written as 0/1, shells without a wire pointer and their own trailing fields after curve and
// surface geometry.
TEST(AcisRestore, FirstReleaseLayout) {
  const std::string sat =
      "106 5 1 0\n"
      "body $-1 $1 $-1 $-1 #\n"
      "lump $-1 $-1 $2 $0 #\n"
      "shell $-1 $-1 $-1 $-1 $1 #\n"
      "straight-curve $-1 1 2 3 0 1 0 0 0 #\n"
      "plane-surface $-1 0 0 4 0 0 1 1 0 0 0 0 0 0 0 #\n"
      "coedge $-1 $5 $5 $-1 $-1 1 $-1 $-1 #\n"
      "End-of-ACIS-data\n";
  auto stream = read_acis_stream(as_bytes(sat));
  ASSERT_TRUE(stream.has_value()) << stream.error().to_string();
  EXPECT_EQ(stream->header.version, 106u);
  ASSERT_EQ(stream->records.size(), 6u);
  EXPECT_EQ(std::get<BodyRecord>(stream->records[0]).first_lump, 1);
  EXPECT_EQ(std::get<LumpRecord>(stream->records[1]).first_shell, 2);
  EXPECT_TRUE(std::holds_alternative<ShellRecord>(stream->records[2]));
  EXPECT_EQ(std::get<StraightCurveRecord>(stream->records[3]).root, (kit::Vec3{1, 2, 3}));
  const auto& plane = std::get<SurfaceRecord>(stream->records[4]);
  EXPECT_EQ(std::get<PlaneData>(plane.data).root, (kit::Vec3{0, 0, 4}));
  EXPECT_TRUE(std::get<CoedgeRecord>(stream->records[5]).sense);
  // From ACIS 2.0 on a logical must be a word again.
  SatLexer later(std::string_view("1 #"));
  EXPECT_FALSE(later.read_logical(700).has_value());
}
