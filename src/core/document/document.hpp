#pragma once
// One open drawing: its entities, tables, settings, view, selection and derived caches.
//
// Tables and settings are public fields. The entity store, id counter, draw order, epoch, modified
// flag and the render cache are private and change only through the operations below, so their
// side effects (epoch, draw order, cache upkeep) cannot be skipped. A document is used by one
// thread at a time; only the id counter is atomic, so pool workers may draw ids.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/document/block_box_cache.hpp>
#include <orvo/core/document/block_entity.hpp>
#include <orvo/core/document/dimension_styles.hpp>
#include <orvo/core/document/drawing_summary.hpp>
#include <orvo/core/document/layers.hpp>
#include <orvo/core/document/layouts.hpp>
#include <orvo/core/document/linetype_marks.hpp>
#include <orvo/core/document/linetypes.hpp>
#include <orvo/core/document/mline_style.hpp>
#include <orvo/core/document/render_cache.hpp>
#include <orvo/core/document/table_style.hpp>
#include <orvo/core/document/text_styles.hpp>
#include <orvo/core/document/ucs.hpp>
#include <orvo/core/document/view_state.hpp>

#include <kit/function_ref.hpp>
#include <kit/hash.hpp>
#include <kit/sync.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <source_location>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::core::document {

using cad::entities::Entity;
using cad::entities::EntityId;
using EntityMap = std::unordered_map<EntityId, std::unique_ptr<Entity>, kit::Hash>;
using IdSet = kit::HashSet<EntityId>;

// The drawing's system variables.
struct DrawingSettings {
  double ltscale = 1.0;
  double textsize = 2.5;
  double angbase = 0.0;
  kit::Vec2 insbase{0, 0};
  kit::Vec2 limmin{0, 0};
  kit::Vec2 limmax{420, 297};
  kit::Vec2 extmin{1e20, 1e20};  // extmin > extmax: no extents
  kit::Vec2 extmax{-1e20, -1e20};
  double dimscale = 1.0;
  double sketchinc = 0.1;
  double pdsize = 0.0;
  kit::Vec2 gridunit{10, 10};
  kit::Vec2 snapunit{1, 1};
  double celtscale = 1.0;
  double filletrad = 0.0;
  double chamfera = 0.0, chamferb = 0.0, chamferc = 0.0, chamferd = 0.0;
  double elevation = 0.0;
  double thickness = 0.0;
  double centerexe = 3.5;
  double centerltscale = 1.0;
  std::optional<std::uint8_t> cetransparency;
  std::int16_t grid_flags = -1;
  std::string centerlayer = ".";
  std::int16_t unitmode = 0;
  std::int16_t lunits = 2;
  std::int16_t luprec = 4;
  std::int16_t aunits = 0;
  std::int16_t auprec = 0;
  std::int16_t insunits = 0;
  std::int16_t angdir = 0;
  std::uint16_t cecolor = 256;
  std::int16_t lwdefault = 25;
  std::int16_t qtextmode = 0;
  std::int16_t dragmode = 2;
  std::uint16_t osmode = 37;
  std::int16_t blipmode = 0;
  std::int16_t visretain = 0;
  std::int16_t pdmode = 0;
  std::int16_t celweight = -1;
  std::int16_t measurement = 1;
  std::int16_t grid_major = 5;
  bool fillmode = true;
  bool mirrtext = false;
  bool lwdisplay = false;
  bool orthomode = false;
  bool regenmode = true;
  bool gridmode = false;
  bool snapmode = false;
  bool psltscale = true;
  bool plinegen = false;
  bool centermarkexe = true;
  std::int16_t tilemode = 1;  // 0: the drawing was saved in paper space
  bool grid_on = false;       // grid flag of the *ACTIVE viewport

  bool operator==(const DrawingSettings&) const = default;
};

// Shading of the faces of entities that name the material: diffuse colour (0..1 each), specular
// strength (0..1), specular exponent and opacity (1 opaque).
struct Material {
  std::string name;
  std::array<float, 3> diffuse{1.0f, 1.0f, 1.0f};
  float specular = 0.5f;
  float shininess = 32.0f;
  float opacity = 1.0f;
  bool operator==(const Material&) const = default;
};

struct DrawingParameter {
  std::string name;
  std::string expression;
  std::optional<std::uint64_t> constraint_id;
  bool operator==(const DrawingParameter&) const = default;
};

struct DimensionalConstraint {
  std::uint32_t kind = 0;  // 15 radial, 16 diameter, 17 angular, others linear
  double value = 0.0;
  std::vector<EntityId> geometry;
  bool operator==(const DimensionalConstraint&) const = default;
};

struct ViewportTile {
  std::string name;
  kit::Vec2 lower_left{0, 0}, upper_right{1, 1};
  bool operator==(const ViewportTile&) const = default;
};
struct ViewportConfig {
  std::string name;
  std::vector<ViewportTile> tiles;
  bool operator==(const ViewportConfig&) const = default;
};

struct DataLink {
  std::string name;
  std::string path;
  bool operator==(const DataLink&) const = default;
};

// Options of a pick; see Document::pick_entities.
struct PickOptions {
  double tolerance = 0.0;
  bool paper_space = false;
};

class Document {
 public:
  // A new, empty drawing with the defaults of a new drawing.
  explicit Document(std::string name);
  Document(Document&&) noexcept = default;
  Document& operator=(Document&&) noexcept = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  ~Document() = default;

  // --- Identity ---
  std::string name;
  std::optional<std::string> file_path;
  DrawingSummary summary;

  // --- Tables ---
  LayerTable layers = LayerTable::with_default_layer();
  std::string current_linetype = "BYLAYER";
  std::string center_mark_layer = ".";  // the layer new centre marks go to; "." the current layer
  std::map<std::string, std::vector<double>> linetype_dashes;              // Unicode upper-cased names
  std::map<std::string, std::shared_ptr<const DashPattern>> dash_patterns;  // Unicode upper-cased names
  std::map<std::string, std::string> linetype_descriptions;
  std::map<std::string, SharedLinetypeMarks> linetype_marks;  // complex linetypes, upper-cased names
  DimensionStyleTable dimension_styles = DimensionStyleTable::with_defaults();
  TextStyleTable text_styles = TextStyleTable::with_standard();
  UcsTable ucs = UcsTable::with_world();
  std::vector<Layout> layouts;
  std::size_t current_layout = 0;
  std::uint16_t model_space = 1;
  std::map<std::string, BlockDefinition> blocks;
  std::map<std::string, std::vector<EntityId>> groups;
  std::map<std::string, TableStyle> table_styles;  // exact names
  std::map<std::string, SavedView> views;
  std::map<std::string, MLineStyle> mline_styles;  // upper-cased names
  std::map<std::string, std::string> mleader_styles;
  std::vector<ViewportConfig> viewport_configs;
  std::vector<DrawingParameter> drawing_parameters;
  std::map<std::string, std::uint64_t> parameter_counters;
  std::map<std::uint64_t, DimensionalConstraint> constraints;
  std::uint64_t next_constraint_id = 1;
  std::vector<std::vector<std::unique_ptr<Entity>>> erased_batches;
  std::set<std::string> appids;
  std::string current_material = "Global";
  std::map<std::string, Material> materials;
  std::vector<std::pair<std::string, double>> scales;
  ViewState view = default_view();
  std::array<std::string, 6> field_texts;
  // Application names of the drawing: Unicode upper-cased name -> the first form registered.
  std::map<std::string, std::string> registered_appids;
  // Offset subtracted from world coordinates before they become single-precision GPU vertices.
  kit::Vec2 world_origin{0, 0};

  // --- Display and application state ---
  std::uint16_t point_display_mode = 3;
  double point_display_size = 0.0;
  std::uint64_t document_serial = 0;
  std::optional<std::vector<DataLink>> data_links;
  std::optional<std::set<std::string>> partial_load_layers;

  // --- Entity maps kept apart from the store ---
  EntityMap paper_entities;
  std::map<std::string, EntityMap> layout_entities;

  // --- Selection ---
  IdSet selection;
  // The entity open in an in-place editor: the editor shows it, so the drawing leaves it out.
  std::optional<EntityId> editing_entity;
  IdSet previous_selection;
  std::uint64_t selection_generation = 0;

  DrawingSettings settings;

  // --- Table accessors ---
  const BlockDefinition* block(std::string_view block_name) const;
  // A live copy of record `position` of a block, under its sub-entity id (nested_pick.hpp),
  // carrying the record's handle when the block's handle index names it; nullptr when absent.
  std::unique_ptr<Entity> block_sub_entity(std::string_view block_name, std::uint64_t position) const;
  // Advances the epoch first, then the definition of exactly that name, or nullptr.
  BlockDefinition* block_mut(std::string_view block_name, std::source_location at = std::source_location::current());
  // Exact name; sets modified. False when absent.
  bool remove_block(std::string_view block_name);
  // After a definition was added, replaced or edited in place through `blocks`: the measured
  // block boxes are dropped and the render cache rebuilds every reference's box.
  void blocks_changed(std::source_location at = std::source_location::current());
  // First group equal ignoring ASCII case; sets modified. False when none matches.
  bool remove_group(std::string_view group_name);
  UserCoordinateSystem current_ucs() const;
  // Appends a paper layout with the paper defaults; returns its index.
  std::size_t add_layout(std::string layout_name);

  // --- Entity store ---
  // Stores under the entity's own id (replacing any stored entity), files it in the draw order
  // and keeps a valid render cache up to date, or invalidates it.
  void add_entity(std::unique_ptr<Entity> e, std::source_location at = std::source_location::current());
  // Takes the entity out (nullptr when absent); the epoch advances and modified is set either way.
  std::unique_ptr<Entity> remove_entity(EntityId id);
  const Entity* entity(EntityId id) const;
  // Advances the epoch first, even when the id is absent.
  Entity* entity_mut(EntityId id, std::source_location at = std::source_location::current());
  // A fresh id above every stored id and every id handed out before. Safe from pool workers.
  EntityId next_entity_id();
  void bump_epoch(std::source_location at = std::source_location::current());
  // For loaders and snapshot rebuilds: stores without epoch, draw order or cache upkeep.
  void insert_loaded(std::unique_ptr<Entity> e);
  void mark_dirty();
  void mark_saved() { modified_ = false; }
  void clear_selection();
  // The answer to the centre-mark layer prompt, trimmed; blank means the current layer (".").
  void set_center_mark_layer(std::string_view layer);
  // A new centre mark's properties: the current ones, on the centre-mark layer unless it is ".".
  void apply_center_mark_properties(cad::entities::EntityProperties& props) const;
  const EntityMap& entities() const { return entities_; }
  std::uint64_t epoch() const { return epoch_; }
  bool modified() const { return modified_; }
  std::optional<EntityId> last_added() const { return last_added_; }

  // Runs a pass over the main store, the separate entity map and every per-layout map, in that
  // order (the style refresh passes); the epoch advances first.
  void apply_to_entity_maps(kit::FunctionRef<void(EntityMap&)> pass);

  // --- UCS ---
  // Makes a named UCS current ("world" in any case, or empty: the world system), recording the
  // previous name in the history (at most 10); false, with nothing changed, for an unknown name.
  bool set_current_ucs(std::string_view ucs_name);
  // Records the current name in the history and makes the world system current.
  void push_ucs_history();

  // --- Groups ---
  // Creates or replaces a group with the given ids that exist, in order, each once; nothing
  // happens when none exists.
  void add_group(const std::string& group_name, const std::vector<EntityId>& ids);

  // --- Draw order ---
  const std::unordered_map<EntityId, std::uint64_t, kit::Hash>& draw_order() const { return draw_order_; }
  std::uint64_t next_draw_order() const { return next_draw_order_; }
  std::optional<std::uint64_t> draw_order_of(EntityId id) const;
  // (id, draw-order number or 0) of every hatch in the store, in store order.
  std::vector<std::pair<EntityId, std::uint64_t>> hatch_draw_orders() const;
  // Applies (entity handle, sort handle) pairs of a SORTENTSTABLE.
  void apply_sortents_table(std::span<const std::pair<std::uint64_t, std::uint64_t>> pairs);

  // --- Layers and linetypes ---
  // Advances the epoch first, then looks the layer up ignoring ASCII case.
  Layer* layer_mut(std::string_view layer_name, std::source_location at = std::source_location::current());
  // Exact name; "0" and "Defpoints" are refused. Makes "0" current when the current layer goes.
  bool remove_layer(std::string_view layer_name);
  const std::vector<double>* find_linetype_dashes(std::string_view linetype_name) const;
  // The material of that name: exact key first, then ASCII case ignored; null when none.
  const Material* material(std::string_view material_name) const;
  std::shared_ptr<const DashPattern> entity_dash_pattern(const cad::entities::EntityProperties& props) const;
  // The shape and text marks of a complex linetype (any case); none for a plain linetype.
  SharedLinetypeMarks linetype_shapes(std::string_view linetype_name) const;
  // An empty list removes the linetype's marks.
  void set_linetype_shapes(std::string_view linetype_name, LinetypeMarks marks);
  // The marks of the linetype an entity is drawn with (its own, or its layer's).
  SharedLinetypeMarks entity_linetype_shapes(const cad::entities::EntityProperties& props) const;

  // --- Styles ---
  void add_text_style(TextStyle style);
  // Trims the name; a blank one is ignored; the first form of an upper-cased name stays.
  void register_appid(std::string_view appid_name);

  // --- Loading ---
  // The refresh after a load or a large change: field context, render cache, epoch (traced at
  // `at`), spatial grid and the spline overview tolerance. Cannot fail.
  void update_fields(std::source_location at = std::source_location::current());
  // The rectangle holding the visible content of the current space; none for an empty drawing.
  std::optional<cad::entities::Bounds2D> compute_extents() const;

  // --- Layouts ---
  void switch_layout(std::size_t index);
  bool current_layout_has_content() const;
  const Layout& layout() const { return layouts[current_layout]; }

  // --- Properties of new entities ---
  void apply_current_properties(cad::entities::EntityProperties& props) const;
  cad::entities::LinePattern resolve_line_pattern(std::string_view linetype_name) const;

  // --- Constraints and OOPS ---
  // Stores the constraint under a new id and names its parameter; returns the id.
  std::uint64_t add_dimensional_constraint(DimensionalConstraint constraint);
  // Puts the newest erased batch back under fresh ids.
  void oops();

  // --- Render cache ---
  bool render_cache_valid() const { return render_cache_valid_; }
  const std::vector<RenderCacheEntry>& render_cache() const { return render_cache_; }
  const std::optional<SpatialGrid>& spatial_grid() const { return spatial_grid_; }
  const std::vector<std::uint64_t>& text_entries() const { return text_entries_; }
  const std::vector<std::uint64_t>& block_entries() const { return block_entries_; }
  const std::vector<std::uint64_t>& leader_entries() const { return leader_entries_; }
  std::vector<EntityId>& added_since_mesh() { return added_since_mesh_; }
  const std::vector<EntityId>& added_since_mesh() const { return added_since_mesh_; }
  // Full rebuild of the records (draw order ascending), the kind lists and the grid.
  void update_render_cache(BuildMode mode = BuildMode::Parallel);
  // Rewrites one entity's record in place and files it again in an existing grid.
  void update_render_cache_entity(EntityId id);

  // --- Picking ---
  // Ids of the entities within tolerance of p, topmost in draw order first.
  std::vector<EntityId> pick_entities(cad::entities::Point2 p, double tolerance, bool paper_space) const;

 private:
  void trace_epoch(std::source_location at) const;
  void append_cache_record(Entity& e);
  // Gives a block reference the world box of its block's contents.
  void fill_insert_box(Entity& e);

  EntityMap entities_;
  std::unordered_map<EntityId, std::uint64_t, kit::Hash> draw_order_;
  std::uint64_t next_draw_order_ = 0;
  kit::MovableAtomic<std::uint64_t> next_id_{0};
  // Largest stored id, kept up to date by every store change, so next_entity_id needs no scan and
  // only reads the store (pool workers may call it while the document is shared for reading).
  std::uint64_t max_stored_id_ = 0;
  std::optional<EntityId> last_added_;
  std::uint64_t epoch_ = 0;
  bool modified_ = false;
  bool render_cache_valid_ = false;
  std::vector<RenderCacheEntry> render_cache_;
  std::vector<std::uint64_t> text_entries_, block_entries_, leader_entries_;
  std::optional<SpatialGrid> spatial_grid_;
  std::vector<EntityId> added_since_mesh_;
  BlockBoxCache block_boxes_;
};

}  // namespace orvo::core::document
