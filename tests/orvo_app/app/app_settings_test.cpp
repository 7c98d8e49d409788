#include <orvo/platform/storage.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/settings/options_settings.hpp>
#include <orvo/ui/settings/value_text.hpp>

#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace orvo::ui::app {
namespace {

using settings::OptionsSettings;
using theme::ThemeChoice;
using theme::Tone;

platform::KvStorage store(std::initializer_list<std::pair<const char*, const char*>> kv) {
  platform::KvStorage s;
  for (const auto& [k, v] : kv) s.set(k, v);
  return s;
}

TEST(AppTheme, RestoredFromStorage) {
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> kv;
    ThemeChoice choice;
    Tone tone;
  };
  const Case cases[] = {
      {{}, ThemeChoice::Graphite, Tone::Dark},
      {{{"theme", "\"Light\""}}, ThemeChoice::Graphite, Tone::Soft},
      {{{"theme", "\"Dark\""}}, ThemeChoice::Graphite, Tone::Dark},
      {{{"theme", "\"Dark\""}, {"theme_tone", "\"Soft\""}}, ThemeChoice::Graphite, Tone::Soft},
      {{{"theme_choice", "\"Teal\""}}, ThemeChoice::Graphite, Tone::Dark},
      {{{"theme_choice", "Purple"}}, ThemeChoice::Graphite, Tone::Dark},  // not a structured text
      {{{"theme_choice", "\"Purple\""}, {"theme_tone", "\"Dark\""}}, ThemeChoice::Purple, Tone::Dark},
  };
  for (const Case& c : cases) {
    const platform::KvStorage s = store(c.kv);
    const App app(AppInit{&s, false});
    EXPECT_EQ(app.theme_choice, c.choice);
    EXPECT_EQ(app.theme_tone, c.tone);
    EXPECT_EQ(app.light_interface, c.tone == Tone::Soft);
  }
}

TEST(AppTheme, EnvironmentOverride) {
  struct Case {
    const char* value;
    ThemeChoice choice;
    Tone tone;
  };
  const Case cases[] = {
      {" Pink , SOFT ", ThemeChoice::Pink, Tone::Soft},
      {"blue", ThemeChoice::Blue, Tone::Dark},
      {"teal,dark", ThemeChoice::Graphite, Tone::Dark},
      {",soft", ThemeChoice::Graphite, Tone::Soft},
      {"green,dark,extra", ThemeChoice::Green, Tone::Dark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ThemeChoice choice = ThemeChoice::Graphite;
    Tone tone = Tone::Dark;
    apply_theme_override(c.value, choice, tone);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(tone, c.tone);
  }
}

TEST(AppSettings, SaveThenRestoreRoundTrips) {
  talvern::test::TempDir dir;
  const std::string kept = (dir / "kept.dxf").string();
  talvern::test::write_file(kept, "x");
  platform::KvStorage s;
  {
    App app(AppInit{nullptr, false});
    app.theme_choice = ThemeChoice::Blue;
    app.theme_tone = Tone::Soft;
    app.recent_files = {kept, (dir / "gone.dxf").string()};
    app.welcome_dismissed = true;
    OptionsSettings o;
    o.ui_font_scale = 1.25f;
    o.scale_list = {"1:3"};
    o.crosshair_labels = settings::CrosshairLabels::Custom;
    OptionsSettings::set_current(o);
    app.save(s);
  }
  OptionsSettings::reset_for_tests();
  const App back(AppInit{&s, false});
  EXPECT_EQ(back.theme_choice, ThemeChoice::Blue);
  EXPECT_EQ(back.theme_tone, Tone::Soft);
  EXPECT_TRUE(back.welcome_dismissed);
  ASSERT_EQ(back.recent_files.size(), 1u);  // the missing file is dropped
  EXPECT_EQ(back.recent_files[0], kept);
  EXPECT_EQ(OptionsSettings::current().ui_font_scale, 1.25f);
  EXPECT_THAT(OptionsSettings::current().scale_list, ::testing::ElementsAre("1:3"));
  EXPECT_EQ(OptionsSettings::current().crosshair_labels, settings::CrosshairLabels::Custom);
}

TEST(AppSettings, EveryKeyMalformedStartsLikeFirstStart) {
  const platform::KvStorage s = store({{"theme", "1"}, {"theme_choice", "["}, {"theme_tone", "true"},
                                       {"recent_files", "\"a\""}, {"welcome_dismissed", "\"yes\""},
                                       {"options_settings", "{ ui_font_scale = \"big\" }"}});
  const App app(AppInit{&s, false});
  EXPECT_EQ(app.theme_choice, ThemeChoice::Graphite);
  EXPECT_EQ(app.theme_tone, Tone::Dark);
  EXPECT_TRUE(app.recent_files.empty());
  EXPECT_FALSE(app.welcome_dismissed);
  EXPECT_EQ(OptionsSettings::current(), OptionsSettings{});
}

TEST(AppSettings, ClearColourIsPaletteBackground) {
  App app(AppInit{nullptr, false});
  const auto c = app.clear_color();
  EXPECT_FLOAT_EQ(c[0], 0x18 / 255.0f);
  EXPECT_FLOAT_EQ(c[1], 0x1a / 255.0f);
  EXPECT_FLOAT_EQ(c[2], 0x1d / 255.0f);
  EXPECT_FLOAT_EQ(c[3], 1.0f);
}

TEST(OptionsSettingsRecord, DefaultsAndLimits) {
  const OptionsSettings o = OptionsSettings::current();
  EXPECT_EQ(o, OptionsSettings{});
  EXPECT_EQ(o.scale_list.size(), 17u);
  EXPECT_EQ(o.scale_list.front(), "1:1");
  EXPECT_EQ(o.scale_list.back(), "100:1");
  EXPECT_THAT(o.crosshair_custom, ::testing::ElementsAre("X", "Y", "Z"));
  EXPECT_EQ(OptionsSettings::recent_files_limit(), 9u);
  OptionsSettings zero;
  zero.recent_files_count = 0;
  OptionsSettings::set_current(zero);
  EXPECT_EQ(OptionsSettings::recent_files_limit(), 1u);
}

TEST(OptionsSettingsRecord, TextRoundTripAndBadFields) {
  OptionsSettings o;
  o.isolines = 12;
  o.plot_log_mode = settings::PlotLogMode::PerPlot;
  o.trusted_paths = {"/a \"q\"", "c:\\lisp"};
  o.drafting_tooltip_size = -3;
  const auto back = OptionsSettings::from_text(o.to_text());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, o);
  // A missing field keeps its default; a wrong type or an out-of-range value spoils the record.
  EXPECT_EQ(OptionsSettings::from_text("{ isolines = 7 }")->isolines, 7u);
  for (const char* bad : {"{ isolines = -1 }", "{ xref_fade = 300 }", "{ show_tooltips = 1 }",
                          "{ window_selection = \"Sometimes\" }", "{ crosshair_custom = [\"X\"] }", "[1]", "{"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(OptionsSettings::from_text(bad));
  }
}

TEST(AppPanels, FloatPositionPanelsAndRibbonRoundTrip) {
  {
    const App fresh(AppInit{nullptr, false});
    EXPECT_FALSE(fresh.panel.float_pos.has_value());
    EXPECT_EQ(fresh.panels, PanelVisibility{});
    EXPECT_FALSE(fresh.ribbon.minimized);
  }
  App app(AppInit{nullptr, false});
  app.panel.float_pos = kit::Vec2f{350.5f, 120.0f};
  app.panels.properties = true;
  app.panels.undo = true;
  app.ribbon.minimized = true;
  platform::KvStorage storage;
  app.save(storage);
  const App again(AppInit{&storage, false});
  ASSERT_TRUE(again.panel.float_pos.has_value());
  EXPECT_EQ(*again.panel.float_pos, (kit::Vec2f{350.5f, 120.0f}));
  EXPECT_TRUE(again.panels.properties);
  EXPECT_TRUE(again.panels.undo);
  EXPECT_FALSE(again.panels.layers);
  EXPECT_TRUE(again.ribbon.minimized);
  // Back at its default place: the key goes, so a restart does not bring the old place back.
  app.panel.float_pos.reset();
  app.save(storage);
  EXPECT_FALSE(storage.get("cmdline_float_pos").has_value());
}

TEST(AppPanels, EnvironmentPicksTheRibbonTabAndTheInterfaceMode) {
  struct Case {
    const char* tab;
    const char* mode;
    const char* stored_mode;
    std::uint8_t selected_tab, ui_mode;
  };
  const Case cases[] = {
      {"8", "classic", "\"Ribbon\"", 8, 1},  {"22", "ribbon", "\"Classic\"", 0, 0},
      {"abc", "Classic", "\"Classic\"", 0, 1}, {"6", "classic ", "\"Ribbon\"", 6, 0},
  };
  for (const Case& c : cases) {
    setenv("ORVO_RIBBON_TAB", c.tab, 1);
    setenv("ORVO_UI_MODE", c.mode, 1);
    const platform::KvStorage s = store({{"ui_mode", c.stored_mode}});
    const App app(AppInit{&s, false});
    EXPECT_EQ(app.ribbon.selected_tab, c.selected_tab) << c.tab;
    EXPECT_EQ(app.ui_mode, c.ui_mode) << c.mode;
  }
  unsetenv("ORVO_RIBBON_TAB");
  unsetenv("ORVO_UI_MODE");
}

TEST(AppPanels, MalformedValuesTakeTheDefaults) {
  const platform::KvStorage s = store({{"cmdline_float_pos", "[1.0]"},
                                       {"panel_visibility",
                                        "{ layers = true, properties = true, blocks = true, xrefs = true, undo = true }"},
                                       {"ribbon_minimized", "1"}});
  const App app(AppInit{&s, false});
  EXPECT_FALSE(app.panel.float_pos.has_value());
  EXPECT_EQ(app.panels, PanelVisibility{});  // one of the six fields missing
  EXPECT_FALSE(app.ribbon.minimized);
  EXPECT_FALSE(settings::parse_number_pair("[1.0, 2.0, 3.0]").has_value());
  EXPECT_EQ(settings::parse_number_pair("[1, 2.5]"), (std::pair{1.0, 2.5}));
  // Extra fields are ignored.
  const auto v = settings::parse_bool_record("{ a = true, b = false, c = 3 }", {"a", "b"});
  EXPECT_EQ(v, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace orvo::ui::app
