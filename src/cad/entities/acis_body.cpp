#include <orvo/cad/entities/acis_body.hpp>

#include <orvo/cad/entities/geometry.hpp>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

}  // namespace

AcisEntity::AcisEntity(EntityId id, AcisRecord r) : record(std::move(r)) { id_ = id; }

const DecodedAcisBody* AcisEntity::body() const {
  const std::optional<DecodedAcisBody>* cell = decoded ? decoded->get() : nullptr;
  return (cell && *cell) ? &**cell : nullptr;
}

std::string_view AcisEntity::type_name() const {
  switch (record.kind) {
    case AcisRecordKind::Region: return "Region";
    case AcisRecordKind::Body: return "Body";
    case AcisRecordKind::Solid3D: break;
  }
  return "3DSolid";
}

Bounds2D AcisEntity::bounds() const {
  const DecodedAcisBody* b = body();
  return b ? b->bounds : Bounds2D{{0, 0}, {0, 0}};
}

void AcisEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                      bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? kHighlight : color;
  if (const DecodedAcisBody* b = body()) {
    for (const WireSegment& s : b->wireframe) {
      painter.line(to_screen(Point2{s.start.x, s.start.y}), to_screen(Point2{s.end.x, s.end.y}),
                   core::paint::Stroke{1.0f, c});
    }
    return;
  }
  const Bounds2D d = bounds();
  const kit::Vec2f a = to_screen(d.min), z = to_screen(d.max);
  painter.rect({a, z}, core::paint::Rgba8::clear(), core::paint::Stroke{1.0f, c});
  painter.text({(a.x + z.x) / 2, (a.y + z.y) / 2}, core::paint::Anchor::Center, type_name(),
               core::paint::FontSpec{{}, 10.0f}, core::paint::Rgba8{c.r, c.g, c.b, 120});
}

bool AcisEntity::hit_test(Point2 p, double t) const {
  const Bounds2D b = bounds();
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

bool AcisEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool AcisEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
