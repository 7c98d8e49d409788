// The models behind the layer manager, the style managers, the Properties palette and the canvas
// text editor: what each change does to a drawing.

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/open_documents.hpp>
#include <orvo/ui/app/layer_actions.hpp>
#include <orvo/ui/app/properties_edit.hpp>
#include <orvo/ui/app/style_managers.hpp>
#include <orvo/ui/app/text_inplace.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::ui::app {
namespace {

namespace ent = cad::entities;
using core::document::Document;
using Kind = LayerAction::Kind;

LayerAction act(Kind k, std::string name, std::string text = {}) {
  LayerAction a;
  a.kind = k;
  a.name = std::move(name);
  a.text = std::move(text);
  return a;
}

struct Drawing {
  Drawing() {
    auto docs = shared->write();
    docs->new_drawing();
  }
  Document& doc() { return *shared->write()->active_document(); }
  ent::EntityId add_line(std::string layer) {
    Document& d = doc();
    auto line = std::make_unique<ent::Line>(d.next_entity_id(), 0, 0, 10, 0);
    line->properties_mut().layer = std::move(layer);
    const ent::EntityId id = line->id();
    d.add_entity(std::move(line));
    return id;
  }
  void add_layer(std::string name) { doc().layers.add(new_layer_record(std::move(name))); }
  bool apply(std::vector<LayerAction> actions) { return apply_layer_actions(shared, actions); }
  core::document::SharedDocuments shared = std::make_shared<kit::RwLock<core::document::OpenDocuments>>();
};

TEST(LayerActions, ToggleOnThawsAFrozenLayerAndTurnsAnOnLayerOff) {
  Drawing d;
  d.add_layer("Walls");
  d.doc().layer_mut("Walls")->frozen = true;
  d.apply({act(Kind::ToggleOn, "walls")});
  EXPECT_TRUE(d.doc().layers.get("Walls")->on);
  EXPECT_FALSE(d.doc().layers.get("Walls")->frozen);
  d.apply({act(Kind::ToggleOn, "Walls"), act(Kind::ToggleLock, "Walls"), act(Kind::TogglePlot, "Walls")});
  const auto* l = d.doc().layers.get("Walls");
  EXPECT_FALSE(l->on);
  EXPECT_TRUE(l->locked);
  EXPECT_FALSE(l->plottable);
  EXPECT_TRUE(d.doc().modified());
}

TEST(LayerActions, AddingAnExistingNameInAnyCaseChangesNothing) {
  Drawing d;
  d.add_layer("Walls");
  LayerAction add = act(Kind::AddLayer, "WALLS");
  add.layer = new_layer_record("WALLS");
  add.layer->color = {1, 2, 3};
  d.apply({add});
  ASSERT_EQ(d.doc().layers.layers.size(), 2u);
  EXPECT_EQ(d.doc().layers.get("walls")->color, (std::array<std::uint8_t, 3>{255, 255, 255}));
}

TEST(LayerActions, RenameThenColourUnderTheNewNameBothTakeEffect) {
  Drawing d;
  d.add_layer("Old");
  const ent::EntityId line = d.add_line("Old");
  d.doc().layers.current = "Old";
  d.apply({act(Kind::Rename, "Old", "New"), color_action("New", {1.0f, 0.5f, 0.0f})});
  const Document& doc = d.doc();
  EXPECT_EQ(doc.layers.get("Old"), nullptr);
  ASSERT_NE(doc.layers.get("New"), nullptr);
  EXPECT_EQ(doc.layers.get("New")->color, (std::array<std::uint8_t, 3>{255, 127, 0}));
  EXPECT_EQ(doc.layers.current, "New");
  // The layer's objects go with it.
  EXPECT_EQ(doc.entity(line)->properties().layer, "New");
}

TEST(LayerActions, RefusalsLeaveTheTableAlone) {
  Drawing d;
  d.add_layer("A");
  d.add_layer("B");
  d.add_line("B");
  d.apply({act(Kind::Rename, "0", "Zero"), act(Kind::Rename, "A", "b"), act(Kind::Rename, "A", "  "),
           act(Kind::Delete, "0"), act(Kind::Delete, "B"), act(Kind::ToggleOn, "Missing")});
  std::vector<std::string> names;
  for (const auto& l : d.doc().layers.layers) names.push_back(l.name);
  EXPECT_EQ(names, (std::vector<std::string>{"0", "A", "B"}));  // B holds a line, so it stays
  d.apply({act(Kind::Delete, "A")});
  EXPECT_EQ(d.doc().layers.get("A"), nullptr);
}

TEST(LayerActions, NothingHappensWithoutADrawing) {
  core::document::SharedDocuments empty = std::make_shared<kit::RwLock<core::document::OpenDocuments>>();
  const std::vector<LayerAction> actions{act(Kind::SetCurrent, "0")};
  EXPECT_FALSE(apply_layer_actions(empty, actions));
  const LayerSnapshot snap = take_layer_snapshot(*empty->read());
  EXPECT_TRUE(snap.layers.empty());
  EXPECT_EQ(snap.current, "0");
}

TEST(LayerActions, ColourComponentsAreClampedAndTruncated) {
  EXPECT_EQ(color_action("x", {1.0f, 0.5f, 0.0f}).color, (std::array<std::uint8_t, 3>{255, 127, 0}));
  EXPECT_EQ(color_action("x", {2.0f, -1.0f, NAN}).color, (std::array<std::uint8_t, 3>{255, 0, 0}));
}

TEST(LayerFilters, CreatingOneKindSelectsItAndDeselectsTheOther) {
  LayerManagerState st;
  st.lpm_group_filter_name = "  Walls ";
  st.lpm_group_filter_members = {"W2", "W1"};
  accept_group_filter(st);
  ASSERT_EQ(st.lpm_group_filters.size(), 1u);
  EXPECT_EQ(st.lpm_group_filters[0].name, "Walls");
  EXPECT_EQ(st.lpm_group_filters[0].members, (std::vector<std::string>{"W1", "W2"}));
  EXPECT_EQ(st.lpm_group_filter_selected, 0u);
  core::document::Layer w1 = new_layer_record("W1"), other = new_layer_record("Other");
  EXPECT_TRUE(layer_shown(st, w1));
  EXPECT_FALSE(layer_shown(st, other));

  st.lpm_property_filter_form = PropertyFilter{"Frozen walls", "w*", {0, 1, 0, 0}};
  accept_property_filter(st);
  EXPECT_FALSE(st.lpm_group_filter_selected.has_value());
  EXPECT_EQ(st.lpm_property_filter_selected, 0u);
  EXPECT_FALSE(layer_shown(st, w1));  // thawed
  w1.frozen = true;
  EXPECT_TRUE(layer_shown(st, w1));
  other.frozen = true;
  EXPECT_FALSE(layer_shown(st, other));  // the name does not match

  accept_group_filter(st);
  EXPECT_FALSE(st.lpm_property_filter_selected.has_value());
}

TEST(LayerFilters, Wildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*", "anything", true},   {"A*", "arch", true},      {"a?c", "ABC", true}, {"a?c", "abbc", false},
               {"*-DIM", "A-DIM", true},  {"*-DIM", "A-DIMS", false}, {"", "x", false},  {"**x", "x", true}};
  for (const Case& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(TextStyles, CreateAndRenameCarryTheTexts) {
  Drawing d;
  Document& doc = d.doc();
  ASSERT_TRUE(create_text_style(doc, "  Notes ", "STANDARD"));
  ASSERT_NE(doc.text_styles.get("Notes"), nullptr);
  auto text = std::make_unique<ent::Text>(doc.next_entity_id(), "hello", ent::Point2{0, 0}, 2.5);
  text->style = "Notes";
  const ent::EntityId id = text->id();
  doc.add_entity(std::move(text));
  doc.text_styles.current = "Notes";

  EXPECT_EQ(create_text_style(doc, "notes", "STANDARD").error(), "A style named \"notes\" already exists.");
  EXPECT_EQ(create_text_style(doc, "   ", "STANDARD").error(), "Style name cannot be empty.");
  EXPECT_FALSE(rename_text_style(doc, "Standard", "Other"));
  ASSERT_TRUE(rename_text_style(doc, "Notes", "Labels"));
  EXPECT_EQ(doc.text_styles.get("Notes"), nullptr);
  EXPECT_EQ(doc.text_styles.get("Labels")->name, "Labels");
  EXPECT_EQ(doc.text_styles.current, "Labels");
  EXPECT_EQ(dynamic_cast<const ent::Text&>(*doc.entity(id)).style, "Labels");
}

TEST(DimensionStyles, RenameCarriesDimensionsAndModifyFollowsTheSelection) {
  Drawing d;
  Document& doc = d.doc();
  ASSERT_TRUE(create_dimension_style(doc, "Arch", "Standard"));
  EXPECT_FALSE(create_dimension_style(doc, "arch", "Standard"));
  doc.dimension_styles.current = "Arch";
  ASSERT_TRUE(rename_dimension_style(doc, "Arch", "Architectural"));
  EXPECT_TRUE(doc.dimension_styles.styles.contains("Architectural"));
  EXPECT_FALSE(doc.dimension_styles.styles.contains("Arch"));
  EXPECT_EQ(doc.dimension_styles.current, "Architectural");

  DimStyleManagerState st;
  core::document::DimensionStyle edited = doc.dimension_styles.styles.at("Architectural");
  edited.arrows.arrow_size = 9.0;
  install_modified_dimension_style(st, doc.dimension_styles, edited);  // nothing selected: dropped
  EXPECT_EQ(doc.dimension_styles.styles.at("Architectural").arrows.arrow_size, 2.5);
  st.selected = "Architectural";
  install_modified_dimension_style(st, doc.dimension_styles, edited);
  EXPECT_EQ(doc.dimension_styles.styles.at("Architectural").arrows.arrow_size, 9.0);
  st.override_mode = true;
  edited.text.text_height = 7.0;
  install_modified_dimension_style(st, doc.dimension_styles, edited);
  ASSERT_TRUE(doc.dimension_styles.override_style.has_value());
  EXPECT_EQ(doc.dimension_styles.override_style->text.text_height, 7.0);
  EXPECT_EQ(st.status, "Override applied — Save Overrides to keep, Clear Overrides to discard.");
  EXPECT_EQ(doc.dimension_styles.styles.at("Architectural").text.text_height, 2.5);

  const auto diffs = compare_dimension_styles(doc.dimension_styles.styles.at("Architectural"),
                                              doc.dimension_styles.styles.at("Standard"));
  ASSERT_EQ(diffs.size(), 1u);
  EXPECT_EQ(diffs[0].label, "Arrow size");
}

PropertyEdit layer_edit(std::string layer) {
  PropertyEdit e;
  e.layer = std::move(layer);
  return e;
}

TEST(PropertiesPalette, SharedValuesAndOneUndoStepForAnEdit) {
  Drawing d;
  d.add_layer("Walls");
  const ent::EntityId a = d.add_line("0");
  const ent::EntityId b = d.add_line("Walls");
  Document& doc = d.doc();
  doc.selection.insert(a);
  doc.selection.insert(b);
  SelectionProperties sel = selection_properties(doc);
  EXPECT_EQ(sel.count, 2u);
  EXPECT_FALSE(sel.layer.has_value());  // *VARIES*
  ASSERT_TRUE(sel.color.has_value());
  EXPECT_EQ(color_display_name(*sel.color), "ByLayer");
  ASSERT_EQ(sel.kinds.size(), 1u);

  EXPECT_FALSE(apply_property_edit(doc, layer_edit("NoSuchLayer")).has_value());
  PropertyEdit zero_scale;
  zero_scale.linetype_scale = 0.0;
  EXPECT_FALSE(apply_property_edit(doc, zero_scale).has_value());
  PropertyEdit edit = layer_edit("walls");
  edit.color = ent::ColorIndex{1};
  auto record = apply_property_edit(doc, edit);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->before.size(), 2u);
  sel = selection_properties(doc);
  EXPECT_EQ(sel.layer, "Walls");  // the stored spelling
  EXPECT_EQ(color_display_name(*sel.color), "Red");

  core::undo::UndoManager undo;
  undo.push(std::move(*record));
  ASSERT_TRUE(undo.undo(doc));
  EXPECT_EQ(doc.entity(a)->properties().layer, "0");
  EXPECT_EQ(doc.entity(b)->properties().layer, "Walls");
  EXPECT_TRUE(std::holds_alternative<ent::ColorByLayer>(doc.entity(a)->properties().color));
  // Setting what is already there records nothing.
  doc.selection.erase(b);
  EXPECT_FALSE(apply_property_edit(doc, layer_edit("0")).has_value());
}

TEST(PropertiesPalette, ColourNames) {
  EXPECT_EQ(color_display_name(ent::ColorByBlock{}), "ByBlock");
  EXPECT_EQ(color_display_name(ent::ColorRgb{255, 128, 0}), "255,128,0");
  EXPECT_EQ(color_display_name(ent::ColorIndex{7}), "White");
  EXPECT_EQ(color_display_name(ent::ColorIndex{42}), "Color 42");
}

TEST(TextInplace, EnterCreatesLinesAndABlankLineFinishes) {
  TextInplaceState st;
  st.active = true;
  st.height = 3.0;
  st.rotation_deg = 90.0;
  st.text = "  two words  ";
  auto actions = text_inplace_on_enter(st);
  ASSERT_EQ(actions.size(), 1u);
  const auto& create = std::get<CreateText>(actions[0]);
  EXPECT_EQ(create.text, "  two words  ");  // spaces kept
  EXPECT_TRUE(st.text.empty());
  EXPECT_NEAR(st.insertion_point.x, 5.0, 1e-12);  // 5/3 × height along +x for rotation 90
  EXPECT_NEAR(st.insertion_point.y, 0.0, 1e-12);
  EXPECT_TRUE(st.active);
  st.text = "   ";
  actions = text_inplace_on_enter(st);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<FinishText>(actions[0]));
  EXPECT_FALSE(st.active);
}

TEST(TextInplace, StartingNewTextKeepsAnEarlierHeightForABadOne) {
  TextInplaceState st;
  start_text_inplace(st, {1, 2}, 5.0, 0.0, "Standard");
  EXPECT_TRUE(st.active);
  EXPECT_FALSE(st.editing_id.has_value());
  EXPECT_EQ(st.height, 5.0);
  st.active = false;
  start_text_inplace(st, {3, 4}, NAN, 45.0, "Notes");
  EXPECT_EQ(st.height, 5.0);
  EXPECT_EQ(st.style_name, "Notes");
  EXPECT_TRUE(st.focus_requested);
  EXPECT_FALSE(st.select_all_pending);
}

TEST(TextInplace, EditingReplacesEvenWithAnEmptyStringAsOneUndoStep) {
  Drawing d;
  Document& doc = d.doc();
  auto text = std::make_unique<ent::Text>(doc.next_entity_id(), "old", ent::Point2{1, 2}, -1.0);
  const ent::EntityId id = text->id();
  doc.add_entity(std::move(text));
  TextInplaceState st;
  ASSERT_TRUE(open_text_inplace(st, *doc.entity(id)));
  EXPECT_EQ(st.height, 2.5);  // a height that is not positive
  EXPECT_TRUE(st.select_all_pending);
  st.text.clear();
  const auto actions = text_inplace_on_enter(st);
  ASSERT_EQ(actions.size(), 2u);
  core::undo::UndoManager undo;
  ASSERT_TRUE(apply_replace_text(doc, undo, std::get<ReplaceText>(actions[0])));
  EXPECT_EQ(dynamic_cast<const ent::Text&>(*doc.entity(id)).value, "");
  ASSERT_EQ(undo.undo_count(), 1u);
  EXPECT_EQ(undo.newest()->kind_label(), "Edit TEXT");
  ASSERT_TRUE(undo.undo(doc));
  EXPECT_EQ(dynamic_cast<const ent::Text&>(*doc.entity(id)).value, "old");
  // The entity gone: nothing changes and nothing is recorded.
  (void)doc.remove_entity(id);
  EXPECT_FALSE(apply_replace_text(doc, undo, ReplaceText{"x", id}));
}

TEST(TextInplace, MultilineTextKeepsItsParagraphs) {
  Drawing d;
  Document& doc = d.doc();
  auto m = std::make_unique<ent::MText>(doc.next_entity_id(), ent::Point2{0, 0}, 2.5, "first\\Psecond");
  const ent::EntityId id = m->id();
  doc.add_entity(std::move(m));
  TextInplaceState st;
  ASSERT_TRUE(open_text_inplace(st, *doc.entity(id)));
  EXPECT_TRUE(st.editing_mtext);
  EXPECT_EQ(st.text, "first\nsecond");
  core::undo::UndoManager undo;
  ASSERT_TRUE(apply_replace_text(doc, undo, ReplaceText{"first\nsecond\nthird", id}));
  EXPECT_EQ(dynamic_cast<const ent::MText&>(*doc.entity(id)).content, "first\\Psecond\\Pthird");
  // Lines are not texts: nothing opens.
  EXPECT_FALSE(open_text_inplace(st, ent::Line(ent::EntityId{999}, 0, 0, 1, 1)));
}

TEST(TextInplace, CreatedTextTakesTheCurrentLayer) {
  Drawing d;
  d.add_layer("Notes");
  Document& doc = d.doc();
  doc.layers.current = "Notes";
  core::undo::UndoManager undo;
  const auto id = apply_create_text(doc, undo, CreateText{"label", "Standard", {3, 4}, 5.0, 30.0});
  ASSERT_TRUE(id.has_value());
  const auto& t = dynamic_cast<const ent::Text&>(*doc.entity(*id));
  EXPECT_EQ(t.value, "label");
  EXPECT_EQ(t.rotation, 30.0);
  EXPECT_EQ(t.properties().layer, "Notes");
  EXPECT_EQ(undo.undo_count(), 1u);
}

}  // namespace
}  // namespace orvo::ui::app
