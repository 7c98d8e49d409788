#pragma once
// Whole-document comparison for the reader-equivalence tests: the first difference as text, or
// empty when the two documents hold the same records.
#include <tarsk/entities/curves.hpp>
#include <tarsk/entities/entity.hpp>
#include <tarsk/entities/hatch.hpp>
#include <tarsk/entities/mleader.hpp>
#include <tarsk/entities/modeler.hpp>
#include <tarsk/entities/mpolygon.hpp>
#include <tarsk/entities/ole2frame.hpp>
#include <tarsk/entities/point_cloud.hpp>
#include <tarsk/entities/spline_leader_mline.hpp>
#include <tarsk/entities/table.hpp>
#include <tarsk/entities/text_records.hpp>
#include <tarsk/sections/document.hpp>

#include <fmt/format.h>

#include <map>
#include <string>

namespace tarsk_test {

template <class... Records>
struct RecordList {
  static bool equal(const tarsk::DxfEntity& a, const tarsk::DxfEntity& b, bool& known) {
    known = false;
    bool same = false;
    (void)((try_one<Records>(a, b, known, same)) || ...);
    return same;
  }
  template <class R>
  static bool try_one(const tarsk::DxfEntity& a, const tarsk::DxfEntity& b, bool& known, bool& same) {
    const R* ra = tarsk::entity_cast<R>(a);
    if (ra == nullptr) return false;
    known = true;
    const R* rb = tarsk::entity_cast<R>(b);
    same = rb != nullptr && *ra == *rb;
    return true;
  }
};

using AllRecords = RecordList<tarsk::Line, tarsk::Point, tarsk::Circle, tarsk::Arc, tarsk::Text, tarsk::Solid,
                              tarsk::Trace, tarsk::Attrib, tarsk::AttDef, tarsk::Insert, tarsk::Vertex,
                              tarsk::Polyline, tarsk::LwPolyline, tarsk::Face3D, tarsk::Dimension, tarsk::MText,
                              tarsk::Viewport, tarsk::Ray, tarsk::XLine, tarsk::Sun, tarsk::GeoPositionMarker,
                              tarsk::CoordinationModel, tarsk::NavisworksModel, tarsk::Mesh, tarsk::ProxyEntity,
                              tarsk::Image, tarsk::Wipeout, tarsk::Underlay, tarsk::Helix, tarsk::Light,
                              tarsk::Camera, tarsk::OleFrame, tarsk::Section,
                              tarsk::Centerline, tarsk::CenterMark, tarsk::GeoData, tarsk::Ellipse,
                              tarsk::Shape, tarsk::Tolerance, tarsk::Hatch, tarsk::RText, tarsk::ArcAlignedText, tarsk::Table,
                              tarsk::PointCloud, tarsk::PointCloudEx, tarsk::Spline, tarsk::Leader, tarsk::MLine,
                              tarsk::Body, tarsk::Solid3D, tarsk::Region, tarsk::Surface, tarsk::PlaneSurface,
                              tarsk::Ole2Frame, tarsk::MLeader, tarsk::ExtrudedSurface,
                              tarsk::RevolvedSurface, tarsk::SweptSurface, tarsk::LoftedSurface, tarsk::MPolygon,
                              tarsk::NurbSurface>;

inline std::string entity_difference(const std::vector<tarsk::DxfEntityBox>& a,
                                     const std::vector<tarsk::DxfEntityBox>& b, const std::string& where) {
  if (a.size() != b.size()) return fmt::format("{}: {} entities against {}", where, a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    bool known = false;
    if (!AllRecords::equal(*a[i], *b[i], known)) {
      return fmt::format("{}: entity {} differs ({} / {}){}", where, i, a[i]->debug_string(), b[i]->debug_string(),
                         known ? "" : " (record type not compared)");
    }
  }
  return {};
}

template <class Map>
std::string map_difference(const Map& a, const Map& b, const char* what) {
  if (a.size() != b.size()) return fmt::format("{}: {} records against {}", what, a.size(), b.size());
  auto ib = b.begin();
  for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first) return fmt::format("{}: '{}' against '{}'", what, ia->first, ib->first);
    if (!(ia->second == ib->second)) return fmt::format("{}: record '{}' differs", what, ia->first);
  }
  return {};
}

// `raw_texts`: also compare the verbatim ACDSDATA, THUMBNAILIMAGE and OBJECTS texts.
inline std::string document_difference(const tarsk::DxfDocument& a, const tarsk::DxfDocument& b,
                                       bool raw_texts = true) {
  if (!(a.header == b.header)) return "header differs";
  if (!(a.classes == b.classes)) return "classes differ";
  for (std::string d : {map_difference(a.layers, b.layers, "layers"), map_difference(a.linetypes, b.linetypes, "linetypes"),
                        map_difference(a.text_styles, b.text_styles, "text styles"),
                        map_difference(a.dim_styles, b.dim_styles, "dimension styles"),
                        map_difference(a.views, b.views, "views"), map_difference(a.ucs_table, b.ucs_table, "ucs"),
                        map_difference(a.app_ids, b.app_ids, "app ids"),
                        map_difference(a.block_records, b.block_records, "block records")}) {
    if (!d.empty()) return d;
  }
  if (!(a.vports == b.vports)) return "viewports differ";
  if (a.blocks.size() != b.blocks.size()) return fmt::format("{} blocks against {}", a.blocks.size(), b.blocks.size());
  auto jb = b.blocks.begin();
  for (auto ja = a.blocks.begin(); ja != a.blocks.end(); ++ja, ++jb) {
    if (ja->first != jb->first) return fmt::format("block '{}' against '{}'", ja->first, jb->first);
    const tarsk::DxfBlock& x = ja->second;
    const tarsk::DxfBlock& y = jb->second;
    if (x.handle != y.handle || x.layer != y.layer || x.flags != y.flags || !(x.base_point == y.base_point)) {
      return fmt::format("block '{}' header differs", ja->first);
    }
    if (auto d = entity_difference(x.entities, y.entities, "block " + ja->first); !d.empty()) return d;
  }
  if (auto d = entity_difference(a.entities, b.entities, "ENTITIES"); !d.empty()) return d;
  if (!(a.objects.items == b.objects.items)) return "objects differ";
  if (a.next_handle != b.next_handle) return fmt::format("next_handle {} against {}", a.next_handle, b.next_handle);
  if (raw_texts) {
    if (a.objects.raw_text != b.objects.raw_text) return "raw OBJECTS text differs";
    if (a.acdsdata_raw != b.acdsdata_raw) return "raw ACDSDATA text differs";
    if (a.thumbnail_raw != b.thumbnail_raw) return "raw THUMBNAILIMAGE text differs";
  }
  return {};
}

// Entity counts per DXF type name over the ENTITIES section.
inline std::map<std::string, std::size_t> entity_counts(const tarsk::DxfDocument& doc) {
  std::map<std::string, std::size_t> counts;
  for (const auto& e : doc.entities) ++counts[std::string(e->type_name())];
  return counts;
}

}  // namespace tarsk_test
