#pragma once
// The boxed entity interface: every entity list holds std::unique_ptr<DxfEntity>. Code that needs
// a record's own members switches on kind() and converts with entity_cast<R>().
#include <tarsk/debug/debug_formatter.hpp>
#include <tarsk/entities/records.hpp>

#include <kit/type_tag.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarsk {

// The 8-bit kind code of a record (Line 0 ... NavisworksModel 65; 8 is never used).
enum class DxfEntityKind : std::uint8_t {
  Line = 0, Point = 1, Circle = 2, Arc = 3, Text = 4, Polyline = 5, LwPolyline = 6, Vertex = 7,
  Insert = 9, Solid = 10, Trace = 11, AttDef = 12, Attrib = 13, Face3D = 14, Dimension = 15,
  LargeRadialDimension = 16, ArcDimension = 17, Viewport = 18, Shape = 19, Ellipse = 20, MText = 21,
  Spline = 22, Hatch = 23, Leader = 24, Ray = 25, XLine = 26, Tolerance = 27, ProxyEntity = 28,
  MLeader = 29, Table = 30, Mesh = 31, PdfUnderlay = 32, DwfUnderlay = 33, DgnUnderlay = 34,
  Wipeout = 35, Image = 36, MLine = 37, MPolygon = 38, Ole2Frame = 39, Helix = 40, Light = 41,
  Sun = 42, Camera = 43, Body = 44, Solid3D = 45, Region = 46, Surface = 47, PlaneSurface = 48,
  ExtrudedSurface = 49, RevolvedSurface = 50, SweptSurface = 51, LoftedSurface = 52, OleFrame = 53,
  Section = 54, NurbSurface = 55, GeoData = 56, GeoPositionMarker = 57, PointCloud = 58,
  PointCloudEx = 59, RText = 60, ArcAlignedText = 61, Centerline = 62, CenterMark = 63,
  CoordinationModel = 64, NavisworksModel = 65,
};

struct BoundingBox {
  Point3D min;
  Point3D max;
  bool operator==(const BoundingBox&) const = default;
};

class DxfEntity {
 public:
  virtual ~DxfEntity() = default;
  // Diagnostic text: the record's type name and every member in declaration order.
  [[nodiscard]] virtual std::string debug_string(DebugForm form = DebugForm::Compact) const = 0;
  [[nodiscard]] virtual kit::TypeTag type_id() const = 0;
  // Box in stored coordinates; none when the record has nothing to form one from.
  [[nodiscard]] virtual std::optional<BoundingBox> bounding_box() const = 0;
  [[nodiscard]] virtual DxfEntityKind kind() const = 0;
  [[nodiscard]] virtual const EntityCommon& common() const = 0;
  virtual EntityCommon& common_mut() = 0;
  [[nodiscard]] std::string_view layer() const { return common().layer; }
  [[nodiscard]] Handle handle() const { return common().handle; }
  [[nodiscard]] virtual kit::AnyRef as_any() const = 0;
  virtual void apply_renames(const RenameTables& renames) = 0;
  // The DXF type name (a proxy's original type name).
  [[nodiscard]] virtual std::string_view type_name() const = 0;
  // A deep copy of the boxed record.
  [[nodiscard]] virtual std::unique_ptr<DxfEntity> clone_box() const = 0;

 protected:
  DxfEntity() = default;
  DxfEntity(const DxfEntity&) = default;
  DxfEntity& operator=(const DxfEntity&) = default;
};

using DxfEntityBox = std::unique_ptr<DxfEntity>;

// The debug text of a record (entity, table record or object): one instance per record type in
// debug/describe.cpp.
template <class R>
[[nodiscard]] std::string debug_text(const R& record, DebugForm form);

// Per-record facts, one overload per record type (entities/entity.cpp).
DxfEntityKind kind_of(const Helix&);
DxfEntityKind kind_of(const Light&);
DxfEntityKind kind_of(const Camera&);
DxfEntityKind kind_of(const OleFrame&);
DxfEntityKind kind_of(const Section&);
DxfEntityKind kind_of(const Centerline&);
DxfEntityKind kind_of(const CenterMark&);
DxfEntityKind kind_of(const GeoData&);
DxfEntityKind kind_of(const Line&);
DxfEntityKind kind_of(const Point&);
DxfEntityKind kind_of(const Circle&);
DxfEntityKind kind_of(const Arc&);
DxfEntityKind kind_of(const Text&);
DxfEntityKind kind_of(const Solid&);
DxfEntityKind kind_of(const Trace&);
DxfEntityKind kind_of(const Attrib&);
DxfEntityKind kind_of(const AttDef&);
DxfEntityKind kind_of(const Insert&);
DxfEntityKind kind_of(const Vertex&);
DxfEntityKind kind_of(const Polyline&);
DxfEntityKind kind_of(const LwPolyline&);
DxfEntityKind kind_of(const Face3D&);
DxfEntityKind kind_of(const Dimension&);
DxfEntityKind kind_of(const MText&);
DxfEntityKind kind_of(const Viewport&);
DxfEntityKind kind_of(const Ray&);
DxfEntityKind kind_of(const XLine&);
DxfEntityKind kind_of(const Sun&);
DxfEntityKind kind_of(const GeoPositionMarker&);
DxfEntityKind kind_of(const CoordinationModel&);
DxfEntityKind kind_of(const NavisworksModel&);
DxfEntityKind kind_of(const ProxyEntity&);
DxfEntityKind kind_of(const Image&);
DxfEntityKind kind_of(const Wipeout&);
DxfEntityKind kind_of(const Underlay&);
DxfEntityKind kind_of(const Mesh&);

// The DXF type name of a kind ("LINE", "DIMENSION", ...); a proxy's own name comes from the record.
std::string_view dxf_name_of_kind(DxfEntityKind kind);

std::optional<BoundingBox> bounds_of(const Line&);
std::optional<BoundingBox> bounds_of(const Point&);
std::optional<BoundingBox> bounds_of(const Circle&);
std::optional<BoundingBox> bounds_of(const Arc&);
std::optional<BoundingBox> bounds_of(const Text&);
std::optional<BoundingBox> bounds_of(const Solid&);
std::optional<BoundingBox> bounds_of(const Trace&);
std::optional<BoundingBox> bounds_of(const Attrib&);
std::optional<BoundingBox> bounds_of(const AttDef&);
std::optional<BoundingBox> bounds_of(const Insert&);
std::optional<BoundingBox> bounds_of(const Vertex&);
std::optional<BoundingBox> bounds_of(const Polyline&);
std::optional<BoundingBox> bounds_of(const LwPolyline&);
std::optional<BoundingBox> bounds_of(const Face3D&);
std::optional<BoundingBox> bounds_of(const Dimension&);
std::optional<BoundingBox> bounds_of(const MText&);
std::optional<BoundingBox> bounds_of(const Viewport&);
std::optional<BoundingBox> bounds_of(const Ray&);
std::optional<BoundingBox> bounds_of(const XLine&);
std::optional<BoundingBox> bounds_of(const Sun&);
std::optional<BoundingBox> bounds_of(const GeoPositionMarker&);
std::optional<BoundingBox> bounds_of(const CoordinationModel&);
std::optional<BoundingBox> bounds_of(const NavisworksModel&);
std::optional<BoundingBox> bounds_of(const ProxyEntity&);
std::optional<BoundingBox> bounds_of(const Image&);
std::optional<BoundingBox> bounds_of(const Wipeout&);
std::optional<BoundingBox> bounds_of(const Underlay&);
std::optional<BoundingBox> bounds_of(const Mesh&);
std::optional<BoundingBox> bounds_of(const Helix&);
std::optional<BoundingBox> bounds_of(const Light&);
std::optional<BoundingBox> bounds_of(const Camera&);
std::optional<BoundingBox> bounds_of(const OleFrame&);
std::optional<BoundingBox> bounds_of(const Section&);
std::optional<BoundingBox> bounds_of(const Centerline&);
std::optional<BoundingBox> bounds_of(const CenterMark&);
std::optional<BoundingBox> bounds_of(const GeoData&);

// Renames of the names a record holds beyond its common header (none for most records).
template <class R>
void rename_own_names(R&, const RenameTables&) {}
void rename_own_names(Text& r, const RenameTables& renames);
void rename_own_names(MText& r, const RenameTables& renames);
void rename_own_names(Attrib& r, const RenameTables& renames);
void rename_own_names(AttDef& r, const RenameTables& renames);
void rename_own_names(Insert& r, const RenameTables& renames);
void rename_own_names(Dimension& r, const RenameTables& renames);
void rename_own_names(Viewport& r, const RenameTables& renames);

template <class R>
class BoxedEntity final : public DxfEntity {
 public:
  explicit BoxedEntity(R record) : record_(std::move(record)) {}
  std::string debug_string(DebugForm form) const override { return debug_text(record_, form); }
  kit::TypeTag type_id() const override { return kit::type_tag<R>(); }
  std::optional<BoundingBox> bounding_box() const override { return bounds_of(record_); }
  DxfEntityKind kind() const override { return kind_of(record_); }
  const EntityCommon& common() const override { return record_.common; }
  EntityCommon& common_mut() override { return record_.common; }
  kit::AnyRef as_any() const override { return kit::AnyRef::of(record_); }
  void apply_renames(const RenameTables& renames) override {
    record_.common.apply_renames(renames);
    rename_own_names(record_, renames);
  }
  std::string_view type_name() const override {
    if constexpr (std::is_same_v<R, ProxyEntity>) {
      return record_.original_type;
    } else {
      return dxf_name_of_kind(kind());
    }
  }
  std::unique_ptr<DxfEntity> clone_box() const override { return std::make_unique<BoxedEntity<R>>(record_); }
  R& record() { return record_; }
  const R& record() const { return record_; }

 private:
  R record_;
};

template <class R>
[[nodiscard]] DxfEntityBox make_entity(R record) {
  return std::make_unique<BoxedEntity<R>>(std::move(record));
}

// The record behind a box when it is exactly an R, else nullptr.
template <class R>
[[nodiscard]] const R* entity_cast(const DxfEntity& e) {
  return e.type_id() == kit::type_tag<R>() ? &static_cast<const BoxedEntity<R>&>(e).record() : nullptr;
}
template <class R>
[[nodiscard]] R* entity_cast(DxfEntity& e) {
  return e.type_id() == kit::type_tag<R>() ? &static_cast<BoxedEntity<R>&>(e).record() : nullptr;
}

}  // namespace tarsk
