#include <wirra/dcl/dcl.hpp>
#include <wirra/dcl/dcl_state.hpp>

#include "outline.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>

namespace wirra::dcl {
namespace {

using test::outline;
using Tag = TileKind::Tag;

DclFile parse_ok(std::string_view text) {
  auto file = parse_dcl(text);
  EXPECT_TRUE(file.has_value()) << text;
  return file ? *file : DclFile{};
}

// A state with one file loaded from `text`; returns the file's id through `id`.
DclState state_with(std::string_view text, std::int32_t& id) {
  DclState state;
  id = state.register_file(parse_ok(text));
  return state;
}

TEST(DclState, FileIdsCountUpAndStopAtTheLargest) {
  DclState state;
  EXPECT_EQ(state.register_file({}), 1);
  EXPECT_EQ(state.register_file({}), 2);
  state.next_id = std::numeric_limits<std::int32_t>::max();
  DclFile named;
  named["a"] = {};
  EXPECT_EQ(state.register_file({}), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(state.register_file(named), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(state.files.size(), 3U);
  EXPECT_TRUE(state.files.at(std::numeric_limits<std::int32_t>::max()).contains("a"));
}

TEST(DclState, OpenDialogCopiesTheDefinition) {
  std::int32_t id = 0;
  DclState state = state_with(
      "d : dialog { label = \"Title\"; width = 30; height = 10; initial_focus = \"n\";"
      " : edit_box { key = \"n\"; value = \"v\"; } : text { key = \"t\"; } } e : dialog { }",
      id);
  EXPECT_FALSE(state.open_dialog(id, "missing"));
  EXPECT_FALSE(state.open_dialog(id + 1, "d"));
  EXPECT_FALSE(state.open_dialog(id, "D"));
  EXPECT_TRUE(state.dialogs.empty());

  ASSERT_TRUE(state.open_dialog(id, "d"));
  const DialogInstance* top = state.top_dialog();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->name, "d");
  EXPECT_EQ(top->label, "Title");
  EXPECT_EQ(top->width, 480.0F);
  EXPECT_EQ(top->height, 200.0F);
  EXPECT_EQ(top->focus_key, "n");
  EXPECT_EQ(top->values.size(), 2U);
  EXPECT_EQ(top->values.at("n"), "v");
  EXPECT_EQ(top->values.at("t"), "");
  EXPECT_EQ(top->dcl_id, id);
  EXPECT_FALSE(top->done);
  EXPECT_FALSE(top->continuation.has_value());

  ASSERT_TRUE(state.open_dialog(id, "e"));
  EXPECT_EQ(state.top_dialog()->name, "e");
  EXPECT_FALSE(state.top_dialog()->width.has_value());
  EXPECT_FALSE(state.top_dialog()->height.has_value());
  ASSERT_TRUE(state.open_dialog(id, "e"));
  EXPECT_EQ(state.dialogs.size(), 3U);
}

TEST(DclState, PredefinedTilesAreExpanded) {
  std::int32_t id = 0;
  DclState state = state_with(
      "d : dialog { a : ok_only { key = x; } b : ok_cancel { } c : ok_cancel_help { } "
      ": column { errtile; } }",
      id);
  ASSERT_TRUE(state.open_dialog(id, "d"));
  const DialogInstance& top = *state.top_dialog();
  EXPECT_EQ(outline(top.tiles),
            "Row[Button(accept)] Row[Button(accept) Button(cancel)] Row[Button(accept) Button(cancel) Button(help)] "
            "Column[Text(errmsg)]");
  const DclTile& accept = top.tiles[1].children[0];
  EXPECT_EQ(accept.label, "OK");
  EXPECT_TRUE(accept.is_default);
  EXPECT_FALSE(accept.is_cancel);
  const DclTile& cancel = top.tiles[1].children[1];
  EXPECT_EQ(cancel.label, "Cancel");
  EXPECT_TRUE(cancel.is_cancel);
  const DclTile& help = top.tiles[2].children[2];
  EXPECT_EQ(help.label, "Help");
  EXPECT_FALSE(help.is_default || help.is_cancel);
  const DclTile& err = top.tiles[3].children[0];
  EXPECT_EQ(err.label, "");
  EXPECT_EQ(err.value, "");
  EXPECT_EQ(err.attributes.at("is_errtile"), "true");
  for (const char* key : {"accept", "cancel", "help", "errmsg"}) EXPECT_EQ(top.values.at(key), "") << key;
  EXPECT_FALSE(top.values.contains("x"));
  // The file's definition is untouched.
  EXPECT_EQ(state.files.at(id).at("d").tiles[0].kind, TileKind(Tag::OkOnly));
}

TEST(DclState, RadioSelections) {
  struct Case {
    std::string body;
    kit::HashMap<std::string, std::string> expected;
  };
  const std::vector<Case> cases = {
      {": radio_row { key = r; : radio_button { key = a; value = 0; } : radio_button { key = b; value = 1; } }",
       {{"r", "b"}}},
      {": radio_row { key = r; : radio_button { key = a; } : radio_button { key = b; value = 2; } }", {{"r", "a"}}},
      {": radio_column { key = r; : radio_button { value = true; } : radio_button { key = b; value = true; } }",
       {{"r", "b"}}},
      {": radio_column { : radio_button { key = a; } } : boxed_radio_row { : radio_button { key = b; } }",
       {{"__radio_0", "a"}, {"__radio_1", "b"}}},
      {": boxed_radio_column { } : radio_row { : radio_button { key = b; } }", {{"__radio_0", "b"}}},
      {": radio_row { key = r; : row { : radio_button { key = deep; value = 1; } } }", {}},
      {": radio_row { key = r; : radio_button { key = a; } } : radio_row { key = r; : radio_button { key = b; } }",
       {{"r", "a"}}},
  };
  for (const Case& c : cases) {
    std::int32_t id = 0;
    DclState state = state_with("d : dialog { " + c.body + " }", id);
    ASSERT_TRUE(state.open_dialog(id, "d"));
    EXPECT_EQ(state.top_dialog()->radio_selections, c.expected) << c.body;
  }
}

TEST(DclState, FindTileByKeyIsPreOrder) {
  const DclFile file = parse_ok(
      "d : dialog { : row { key = outer; : button { key = k; label = first; } } : button { key = k; label = second; } }");
  const auto& tiles = file.at("d").tiles;
  const DclTile* t = find_tile_by_key(tiles, "k");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->label, "first");
  EXPECT_EQ(find_tile_by_key(tiles, "outer"), &tiles[0]);
  EXPECT_EQ(find_tile_by_key(tiles, "K"), nullptr);
}

TEST(DclState, UnloadRemovesTheFileAndItsDialogs) {
  DclState state;
  const std::int32_t a = state.register_file(parse_ok("x : dialog { }"));
  const std::int32_t b = state.register_file(parse_ok("y : dialog { }"));
  ASSERT_TRUE(state.open_dialog(a, "x"));
  ASSERT_TRUE(state.open_dialog(b, "y"));
  ASSERT_TRUE(state.open_dialog(a, "x"));
  state.unload_file(a);
  EXPECT_FALSE(state.files.contains(a));
  ASSERT_EQ(state.dialogs.size(), 1U);
  EXPECT_EQ(state.top_dialog()->name, "y");
  state.unload_file(99);   // unknown: no change
  EXPECT_EQ(state.dialogs.size(), 1U);
}

TEST(DclState, Lists) {
  std::int32_t id = 0;
  DclState state = state_with("d : dialog { : list_box { key = l; } }", id);
  state.start_list("l");
  state.add_list("lost");   // no dialog open yet
  EXPECT_TRUE(state.dialogs.empty());
  ASSERT_TRUE(state.open_dialog(id, "d"));
  DialogInstance& top = *state.top_dialog();

  state.start_list("l");
  for (const char* item : {"a", "b", "c"}) state.add_list(item);
  state.end_list();
  state.add_list("after end");
  EXPECT_EQ(top.lists.at("l"), (std::vector<std::string>{"a", "b", "c"}));

  state.start_list("l", kListChange, 1);
  state.add_list("B");
  EXPECT_EQ(top.lists.at("l"), (std::vector<std::string>{"a", "B", "c"}));
  state.end_list();
  EXPECT_EQ(state.list_operation, kListChange);
  EXPECT_EQ(state.list_index, 1);
  state.start_list("l", kListChange, 3);   // past the end: nothing
  state.add_list("x");
  state.start_list("l", kListChange, -1);  // negative: nothing
  state.add_list("x");
  EXPECT_EQ(top.lists.at("l"), (std::vector<std::string>{"a", "B", "c"}));

  state.start_list("l", kListAppend);
  state.add_list("z");
  EXPECT_EQ(top.lists.at("l"), (std::vector<std::string>{"a", "B", "c", "z"}));

  state.start_list("l");   // replace: the items go at once
  EXPECT_FALSE(top.lists.contains("l"));
}

TEST(DclState, ImagesKeepOnlyTheLastCommand) {
  std::int32_t id = 0;
  DclState state = state_with("d : dialog { : image { key = img; } }", id);
  state.fill_image(0, 0, 1, 1, 1);   // no dialog
  ASSERT_TRUE(state.open_dialog(id, "d"));
  DialogInstance& top = *state.top_dialog();
  state.fill_image(0, 0, 1, 1, 1);   // no target yet
  EXPECT_EQ(top.values.at("img"), "");
  EXPECT_FALSE(top.values.contains(kImageTargetKey));

  state.start_image("img");
  EXPECT_EQ(top.values.at(std::string(kImageTargetKey)), "img");
  state.fill_image(0, 0, 100, 20, 1);
  state.fill_image(-1, 2, 3, -4, 250);
  EXPECT_EQ(top.values.at("img"), "fill:-1,2,3,-4,250");
  state.slide_image("lib(slide)");
  EXPECT_EQ(top.values.at("img"), "slide:lib(slide)");
}

TEST(DclState, DoneAndTerm) {
  DclState empty;
  empty.done_dialog(1);
  empty.term_dialog();
  EXPECT_TRUE(empty.dialogs.empty());

  std::int32_t id = 0;
  DclState state = state_with("d : dialog { }", id);
  ASSERT_TRUE(state.open_dialog(id, "d"));
  state.top_dialog()->continuation = "(princ)";
  state.done_dialog(7);
  EXPECT_TRUE(state.top_dialog()->done);
  EXPECT_EQ(state.top_dialog()->status, 7);
  EXPECT_EQ(state.top_dialog()->continuation, "(princ)");

  ASSERT_TRUE(state.open_dialog(id, "d"));
  state.top_dialog()->continuation = "(princ)";
  state.top_dialog()->status = 3;
  state.term_dialog();
  EXPECT_TRUE(state.top_dialog()->done);
  EXPECT_EQ(state.top_dialog()->status, 0);
  EXPECT_FALSE(state.top_dialog()->continuation.has_value());
}

// The worker and the renderer each take the lock for whole operations.
TEST(DclState, SharedBetweenThreads) {
  SharedDclState shared = make_shared_dcl_state();
  std::int32_t id = 0;
  {
    auto state = shared->lock();
    EXPECT_EQ(state->next_id, 1);
    id = state->register_file(parse_ok("d : dialog { : list_box { key = l; } }"));
    ASSERT_TRUE(state->open_dialog(id, "d"));
  }
  std::thread worker([shared] {
    for (int i = 0; i < 1000; ++i) {
      auto state = shared->lock();
      state->start_list("l", kListAppend);
      state->add_list("x");
      state->end_list();
    }
  });
  std::size_t seen = 0;
  while (seen < 1000) {
    auto state = shared->lock();
    seen = state->top_dialog()->lists["l"].size();
  }
  worker.join();
  EXPECT_EQ(shared->lock()->top_dialog()->lists.at("l").size(), 1000U);
}

}  // namespace
}  // namespace wirra::dcl
