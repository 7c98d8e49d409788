// Mapping read records into the kernel: surfaces and curves, transforms, skipped bodies and
// faces, attributes, wires and the unmapped list.

#include <pilkor/reader/reader.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using hovik::geom::Surface;

std::vector<std::uint8_t> as_bytes(std::string_view s) { return {s.begin(), s.end()}; }

pilkor::AcisImport read_ok(const std::string& records) {
  const std::string sat = "700 0 1 0\n4 test 3 7.0 4 date\n1 1e-06 1e-10\n" + records + "End-of-ACIS-data\n";
  auto r = pilkor::read_acis(as_bytes(sat));
  EXPECT_TRUE(r.has_value()) << r.error().to_string();
  return r ? std::move(*r) : pilkor::AcisImport{};
}

// A one-face sheet: body 0, lump 1, shell 2, face 3, loop 4, then the surface as record 5 and a
// closed circle edge (coedge 6, edge 7, vertex 8, point 9, curve 10). `transform` is record 11.
std::string sheet(const std::string& surface, const std::string& curve, const std::string& extra = "",
                  const std::string& transform_ref = "$-1") {
  return "body $-1 -1 $-1 $1 $-1 " + transform_ref + " #\n"
         "lump $-1 -1 $-1 $-1 $2 $0 #\n"
         "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
         "face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward single #\n"
         "loop $-1 -1 $-1 $-1 $6 $3 #\n" +
         surface + "\n"
         "coedge $-1 -1 $-1 $6 $6 $-1 $7 forward $4 $-1 #\n"
         "edge $-1 -1 $-1 $8 0 $8 6.28 $6 $10 forward @7 unknown #\n"
         "vertex $-1 -1 $-1 $7 $9 #\n"
         "point $-1 -1 $-1 1 1 1 #\n" +
         curve + "\n" + extra;
}

const std::string kPlane = "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #";
const std::string kCircle = "ellipse-curve $-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I I #";

const Surface& only_surface(const pilkor::AcisImport& imp) {
  const auto handles = imp.model.surfaces.handles();
  EXPECT_EQ(handles.size(), 1u);
  return *imp.model.surfaces.get(handles.front());
}

TEST(AcisMapping, ConeRecordsBecomeCylindersOrCones) {
  struct Case {
    const char* sine_cosine;
    hovik::geom::SurfaceKind kind;
    double half_angle;
  };
  for (const Case& c : {Case{"0 1", hovik::geom::SurfaceKind::Cylinder, 0.0},
                        Case{"1e-10 1", hovik::geom::SurfaceKind::Cylinder, 0.0},
                        Case{"0.5 0.8660254", hovik::geom::SurfaceKind::Cone, 0.5235988}}) {
    SCOPED_TRACE(c.sine_cosine);
    const auto imp = read_ok(sheet(std::string("cone-surface $-1 -1 $-1 0 0 0 0 0 1 2 0 0 1 I I ") + c.sine_cosine +
                                       " 2 forward I I I I #",
                                   kCircle));
    ASSERT_EQ(imp.bodies.size(), 1u);
    const Surface& s = only_surface(imp);
    EXPECT_EQ(s.kind_index(), c.kind);
    if (const auto* cone = std::get_if<hovik::geom::Cone>(&s.kind)) {
      EXPECT_NEAR(cone->half_angle, c.half_angle, 1e-6);
    }
  }
}

TEST(AcisMapping, BodyTransformMovesGeometry) {
  const std::string transform = "transform $-1 -1 1 0 0 0 1 0 0 0 1 10 0 0 2 no_rotate no_reflect no_shear #\n";
  const auto imp = read_ok(sheet(kPlane, kCircle, transform, "$11"));
  ASSERT_EQ(imp.bodies.size(), 1u);
  const auto v = imp.model.vertices.handles();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(imp.model.vertices.get(v[0])->point, (kit::Vec3{12, 2, 2}));
  const auto c = imp.model.curves.handles();
  const auto* circle = std::get_if<hovik::geom::Circle>(&imp.model.curves.get(c[0])->kind);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->radius, 2.0);

  const std::string shear = "transform $-1 -1 2 0 0 0 1 0 0 0 1 0 0 0 1 no_rotate no_reflect no_shear #\n";
  const auto warned = read_ok(sheet(kPlane, kCircle, shear, "$11"));
  ASSERT_FALSE(warned.diagnostics.empty());
  EXPECT_EQ(warned.diagnostics[0].message, "body transform determinantı 2.000000 — shear veya bozuk matris olabilir");
}

TEST(AcisMapping, UnsupportedSurfacesAndBrokenBodiesBecomeDiagnostics) {
  const auto offset = read_ok(sheet("offset-surface $-1 -1 $-1 1 2 3 #", kCircle));
  EXPECT_TRUE(offset.bodies.size() == 1u);
  ASSERT_FALSE(offset.diagnostics.empty());
  const std::string& warning = offset.diagnostics.front().message;
  EXPECT_EQ(warning.rfind("yüz atlandı ($3): ", 0), 0u) << warning;
  EXPECT_NE(warning.find("offset-surface (Hovik'de karşılığı yok)"), std::string::npos);
  ASSERT_EQ(offset.unmapped.size(), 1u);
  EXPECT_EQ(offset.unmapped[0].code, 1);

  const auto no_lump = read_ok("body $-1 -1 $-1 $-1 $-1 $-1 #\n");
  EXPECT_TRUE(no_lump.bodies.empty());
  ASSERT_EQ(no_lump.diagnostics.size(), 1u);
  EXPECT_EQ(no_lump.diagnostics[0].message, "body atlandı ($0): geometri çevrimi ($-1 body): body'de lump yok");

  const auto null_curve = read_ok(sheet(kPlane, "straight-curve $-1 -1 $-1 0 0 0 0 0 0 I I #"));
  ASSERT_FALSE(null_curve.diagnostics.empty());
  EXPECT_NE(null_curve.diagnostics[0].message.find("sıfır yön vektörü"), std::string::npos);
}

TEST(AcisMapping, ColourLayerAndUnmappedRecords) {
  const std::string records =
      "body $-1 -1 $-1 $3 $-1 $-1 #\n"                                           // 0
      "color-adesk-attrib $-1 -1 $-1 $-1 $0 1 #\n"                               // 1
      "layer-adesk-attrib $-1 -1 $-1 $-1 $0 @5 Walls #\n"                        // 2
      "lump $-1 -1 $-1 $-1 $4 $0 #\n"                                            // 3
      "shell $-1 -1 $-1 $-1 $13 $5 $-1 $3 #\n"                                   // 4
      "face $-1 -1 $-1 $-1 $6 $4 $-1 $7 forward single #\n"                      // 5
      "loop $-1 -1 $-1 $-1 $8 $5 #\n"                                            // 6
      "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\n"       // 7
      "coedge $-1 -1 $-1 $8 $8 $-1 $9 forward $6 $-1 #\n"                        // 8
      "edge $-1 -1 $-1 $10 0 $10 6.28 $8 $12 forward @7 unknown #\n"             // 9
      "vertex $-1 -1 $-1 $9 $11 #\n"                                             // 10
      "point $-1 -1 $-1 1 0 0 #\n"                                               // 11
      "ellipse-curve $-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I I #\n"                     // 12
      "subshell $-1 -1 $-1 $-1 $-1 $-1 $-1 #\n"                                  // 13
      "tedge $-1 #\n";                                                           // 14
  const auto imp = read_ok(records);
  ASSERT_EQ(imp.bodies.size(), 1u);
  const auto colour = imp.model.bodies.get(imp.bodies[0])->color;
  ASSERT_TRUE(colour.has_value());
  EXPECT_EQ(*colour, (std::array<float, 4>{1, 0, 0, 1}));
  EXPECT_EQ(imp.layer_names[0], std::optional<std::string>("Walls"));
  ASSERT_FALSE(imp.diagnostics.empty());
  EXPECT_EQ(imp.diagnostics.back().message, "body katman \"Walls\" üzerinde");
  ASSERT_EQ(imp.unmapped.size(), 2u);
  EXPECT_EQ(imp.unmapped[0], (pilkor::map::UnmappedEntity{16, "subshell", 13}));
  EXPECT_EQ(imp.unmapped[1], (pilkor::map::UnmappedEntity{0, "tedge", 14}));

  EXPECT_EQ(pilkor::map::aci_palette(11), (std::array<std::uint8_t, 3>{255, 0, 127}));
  EXPECT_EQ(pilkor::map::aci_palette(21), (std::array<std::uint8_t, 3>{255, 51, 159}));
  EXPECT_EQ(pilkor::map::aci_palette(51), (std::array<std::uint8_t, 3>{255, 223, 0}));
  EXPECT_EQ(pilkor::map::aci_palette(250), (std::array<std::uint8_t, 3>{51, 51, 51}));
}

TEST(AcisMapping, WiresStayBesideTheModel) {
  const std::string records =
      "body $-1 -1 $-1 $-1 $1 $-1 #\n"                                  // 0
      "wire $-1 -1 $-1 $-1 $2 $0 #\n"                                    // 1
      "coedge $-1 -1 $-1 $3 $3 $-1 $4 forward $-1 $-1 #\n"               // 2
      "coedge $-1 -1 $-1 $2 $2 $-1 $5 forward $-1 $-1 #\n"               // 3
      "edge $-1 -1 $-1 $6 0 $7 1 $2 $9 forward @7 unknown #\n"           // 4
      "edge $-1 -1 $-1 $7 0 $6 1 $3 $10 forward @7 unknown #\n"          // 5
      "vertex $-1 -1 $-1 $4 $8 #\n"                                      // 6
      "vertex $-1 -1 $-1 $4 $11 #\n"                                     // 7
      "point $-1 -1 $-1 0 0 0 #\n"                                       // 8
      "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\n"                    // 9
      "intcurve-curve $-1 -1 $-1 forward { law_cur x y } I I #\n"        // 10
      "point $-1 -1 $-1 1 0 0 #\n";                                      // 11
  const auto imp = read_ok(records);
  ASSERT_EQ(imp.wire_bodies.size(), 1u);
  const auto& wire = imp.wire_bodies[0].wires.at(0);
  EXPECT_TRUE(wire.closed);
  ASSERT_EQ(wire.segments.size(), 2u);
  EXPECT_TRUE(wire.segments[0].curve.has_value());
  EXPECT_EQ(wire.segments[1].type_name, std::optional<std::string>("law-curve"));
  ASSERT_GE(imp.diagnostics.size(), 2u);
  EXPECT_EQ(imp.diagnostics[0].message, "wire-body $0: 1 wire, 2 segment — Hovik passthrough (native wire temsil yok)");
  EXPECT_EQ(imp.diagnostics[1].message, "body atlandı ($0): geometri çevrimi ($-1 body): body'de lump yok");
}

}  // namespace
