#pragma once
// The one interface behind which every entity kind lives. The document owns boxed entities and
// knows no kinds; viewport, selection, snapping, grips, transforms, render cache and exporters
// reach kinds through these operations, and kind data through entity_cast.
//
// Coordinates are world units in the WCS XY plane; angles are radians, counter-clockwise. Window
// tests take a normalised window (min <= max). draw() never changes the entity.

#include <orvo/cad/entities/bounds.hpp>
#include <orvo/cad/entities/entity_id.hpp>
#include <orvo/cad/entities/entity_properties.hpp>
#include <orvo/cad/entities/snap_point.hpp>
#include <orvo/core/paint/painter.hpp>
#include <orvo/core/paint/screen_map.hpp>

#include <kit/type_tag.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace orvo::cad::entities {

class Entity;

struct AnyEntity {
  kit::TypeTag type;
  const Entity* self = nullptr;
};
struct AnyEntityMut {
  kit::TypeTag type;
  Entity* self = nullptr;
};

class Entity {
 public:
  virtual ~Entity() = default;
  virtual EntityId id() const = 0;                                    // 1
  virtual void set_id(EntityId id) = 0;                               // 2
  virtual const EntityProperties& properties() const = 0;             // 3
  virtual EntityProperties& properties_mut() = 0;                     // 4
  virtual Bounds2D bounds() const = 0;                                // 5 may be infinite or NaN for unbounded kinds
  virtual std::string_view type_name() const = 0;                     // 6
  virtual std::uint64_t cache_key() const { return 0; }              // 7 SipHash-1-3 over fed fields; 0 = no key
  virtual void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                    bool highlighted) const = 0;                      // 8
  virtual bool hit_test(Point2 p, double tolerance) const = 0;        // 9 per-axis (square) tolerance
  virtual std::vector<SnapPoint> snap_points() const = 0;             // 10 order is contract
  virtual std::vector<SnapPoint> grip_points() const = 0;             // 11
  virtual bool move_grip(std::size_t index, Point2 to) = 0;           // 12 false = refused
  virtual void translate(double dx, double dy) = 0;                   // 13
  virtual void rotate(Point2 base, double angle) = 0;                 // 14
  virtual void scale(Point2 base, double factor) = 0;                 // 15
  virtual void mirror(Point2 p1, Point2 p2) = 0;                      // 16
  virtual std::unique_ptr<Entity> clone_box() const = 0;              // 17 deep, same id
  virtual AnyEntity as_any() const = 0;                               // 18
  virtual AnyEntityMut as_any_mut() = 0;                              // 19
  virtual bool crosses_window(Point2 min, Point2 max) const = 0;      // 20
  virtual bool inside_window(Point2 min, Point2 max) const = 0;       // 21 borders inside

 protected:
  Entity() = default;
  Entity(const Entity&) = default;
  Entity& operator=(const Entity&) = default;

 public:
  // Kinds that need record equality (block-definition records hold some kinds whole) default it.
  bool operator==(const Entity&) const = default;
};

// Slots 1-4 and 17-19, written once: class Line final : public EntityBase<Line> { ... };
template <class Derived>
class EntityBase : public Entity {
 public:
  EntityId id() const final { return id_; }
  void set_id(EntityId id) final { id_ = id; }
  const EntityProperties& properties() const final { return properties_; }
  EntityProperties& properties_mut() final { return properties_; }
  std::unique_ptr<Entity> clone_box() const final {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  AnyEntity as_any() const final { return AnyEntity{kit::type_tag<Derived>(), this}; }
  AnyEntityMut as_any_mut() final { return AnyEntityMut{kit::type_tag<Derived>(), this}; }

 protected:
  EntityBase() = default;
  EntityBase(const EntityBase&) = default;
  EntityBase& operator=(const EntityBase&) = default;

 public:
  bool operator==(const EntityBase&) const = default;

 protected:

  EntityProperties properties_;
  EntityId id_;
};

// nullptr unless the entity is exactly a T.
template <class T>
const T* entity_cast(const Entity& e) {
  const AnyEntity any = e.as_any();
  return any.type == kit::type_tag<T>() ? static_cast<const T*>(any.self) : nullptr;
}
template <class T>
T* entity_cast(Entity& e) {
  const AnyEntityMut any = e.as_any_mut();
  return any.type == kit::type_tag<T>() ? static_cast<T*>(any.self) : nullptr;
}

}  // namespace orvo::cad::entities
