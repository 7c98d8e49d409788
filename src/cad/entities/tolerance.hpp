#pragma once
// A geometric tolerance: a feature control frame of boxes holding a characteristic symbol, one or
// two tolerance values and up to three datum references, laid out axis-aligned from its
// insertion point with box sizes from one text height.

#include <orvo/cad/entities/entity.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::entities {

enum class GeometricSymbol : std::uint8_t {
  Position = 0, Flatness, Straightness, Circularity, Cylindricity, Perpendicularity, Parallelism, Angularity,
  ProfileSurface, ProfileLine, Runout, TotalRunout, Concentricity, Symmetry,
};

// "POSITION", ... "SYMMETRY"; and the character drawn for the symbol.
std::string_view geometric_symbol_keyword(GeometricSymbol s);
std::string_view geometric_symbol_character(GeometricSymbol s);
std::optional<GeometricSymbol> geometric_symbol_from_keyword(std::string_view keyword);
// A stored symbol number; none above 13.
std::optional<GeometricSymbol> geometric_symbol_from_number(std::uint32_t value);

class Tolerance final : public EntityBase<Tolerance> {
 public:
  bool operator==(const Tolerance&) const = default;
  Point2 insertion;  // lower-left corner of the frame
  Point2 direction{1, 0};
  GeometricSymbol symbol = GeometricSymbol::Position;
  std::string tolerance1;
  std::string tolerance2;
  std::string datum1, datum2, datum3;
  double text_height = 2.5;
  std::string dimension_style = "STANDARD";

  Tolerance() = default;
  Tolerance(EntityId id, Point2 at);

  double box_width() const { return 2.5 * text_height; }
  double frame_height() const { return 1.8 * text_height; }
  double frame_width() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Tolerance"; }
  std::uint64_t cache_key() const override;
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
