#include <orvo/ui/app/app.hpp>

#include <orvo/platform/storage.hpp>
#include <orvo/ui/app/file_readers.hpp>
#include <orvo/ui/app/handlers/save_format.hpp>
#include <orvo/ui/settings/options_settings.hpp>
#include <orvo/ui/settings/value_text.hpp>
#include <orvo/ui/theme/theme_colors.hpp>

#include <kit/env.hpp>
#include <kit/log.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

namespace orvo::ui::app {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app";

std::string trim_lower(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A stored key's text, or none (no storage, absent key).
std::optional<std::string> stored(const platform::KvStorage* storage, std::string_view key) {
  if (storage == nullptr) return std::nullopt;
  return storage->get(key);
}

template <class T, class Parse>
std::optional<T> restore(const platform::KvStorage* storage, std::string_view key, Parse parse) {
  const auto text = stored(storage, key);
  if (!text) return std::nullopt;
  auto value = parse(*text);
  if (!value) KIT_LOG_DEBUG(kLogTarget, "stored key {} does not parse; using its default", key);
  return value;
}

// The command line's options come from the process-wide options record.
class OptionsHost final : public command_line::CommandLineHost {
 public:
  bool beep_on_error() const override { return settings::OptionsSettings::current().beep_on_error; }
  bool log_file_mode() const override { return settings::OptionsSettings::current().log_file_mode; }
  std::vector<std::string> trusted_paths() const override { return settings::OptionsSettings::current().trusted_paths; }
  void set_trusted_paths(std::vector<std::string> paths) override {
    settings::OptionsSettings next = settings::OptionsSettings::current();
    next.trusted_paths = std::move(paths);
    settings::OptionsSettings::set_current(std::move(next));
  }
};

}  // namespace

void apply_theme_override(std::string_view value, theme::ThemeChoice& choice, theme::Tone& tone) {
  const std::size_t comma = value.find(',');
  const std::string first = trim_lower(value.substr(0, comma));
  static constexpr std::array<std::string_view, 6> kChoices{"system", "graphite", "purple", "blue", "pink", "green"};
  for (std::size_t i = 0; i < kChoices.size(); ++i) {
    if (first == kChoices[i]) choice = static_cast<theme::ThemeChoice>(i);
  }
  if (comma == std::string_view::npos) return;
  std::string_view rest = value.substr(comma + 1);
  const std::string second = trim_lower(rest.substr(0, rest.find(',')));
  if (second == "dark") tone = theme::Tone::Dark;
  if (second == "soft") tone = theme::Tone::Soft;
}

App::App(AppInit init)
    : documents(std::make_shared<kit::RwLock<core::document::OpenDocuments>>()),
      command_line(std::make_shared<OptionsHost>()),
      has_gpu(init.has_gpu) {
  const platform::KvStorage* storage = init.storage;

  // Theme: the stored tone wins; without one, the toolkit theme "Light" means the soft tone.
  static constexpr std::array<std::string_view, 2> kToolkitThemes{"Dark", "Light"};
  const auto toolkit = restore<std::size_t>(storage, "theme", [](std::string_view t) {
    return settings::parse_variant(t, kToolkitThemes);
  });
  if (const auto c = restore<std::size_t>(storage, "theme_choice", [](std::string_view t) {
        return settings::parse_variant(t, theme::kThemeChoiceNames);
      })) {
    theme_choice = static_cast<theme::ThemeChoice>(*c);
  }
  if (const auto tone = restore<std::size_t>(storage, "theme_tone", [](std::string_view t) {
        return settings::parse_variant(t, theme::kToneNames);
      })) {
    theme_tone = static_cast<theme::Tone>(*tone);
  } else {
    theme_tone = toolkit == std::optional<std::size_t>(1) ? theme::Tone::Soft : theme::Tone::Dark;
  }
  if (const auto over = kit::env::get("ORVO_THEME")) apply_theme_override(*over, theme_choice, theme_tone);
  light_interface = theme_tone == theme::Tone::Soft;
  if (const auto f = restore<bool>(storage, "viewport_follows_theme", settings::parse_bool)) {
    command_line.host->set_viewport_follows_theme(*f);
  }

  // Options before the recent files: the list is cut to the options' limit.
  if (const auto text = stored(storage, "options_settings")) {
    if (auto o = settings::OptionsSettings::from_text(*text)) {
      settings::OptionsSettings::set_current(std::move(*o));
    } else {
      KIT_LOG_DEBUG(kLogTarget, "stored key options_settings does not parse; using its default");
    }
  }
  if (const auto list = restore<std::vector<std::string>>(storage, "recent_files", settings::parse_string_list)) {
    for (const std::string& p : *list) {
      std::error_code ec;
      if (std::filesystem::exists(p, ec)) recent_files.emplace_back(p);
    }
  }
  welcome_dismissed = restore<bool>(storage, "welcome_dismissed", settings::parse_bool).value_or(false);
  const bool automation = kit::env::get("ORVO_SHOTPATH").has_value() || kit::env::is_exactly("ORVO_ZOOM_BENCH", "1");
  show_welcome_at_start = !automation || kit::env::is_exactly("ORVO_WELCOME_ON_START", "1");
  show_command_line = restore<bool>(storage, "show_command_line", settings::parse_bool).value_or(true);

  // The save format is stored as its label; an unknown label keeps the default.
  if (const auto label = restore<std::string>(storage, "save_dxf_version", settings::parse_string)) {
    save_dxf_version = handlers::save_as_format_by_label(*label).value_or(command_line::SaveFormat::DxfR2018);
  }
  autosave_enabled = restore<bool>(storage, "autosave_enabled", settings::parse_bool).value_or(false);
  const double interval = restore<double>(storage, "autosave_interval_secs", settings::parse_number).value_or(300.0);
  autosave_interval_secs = std::isfinite(interval) ? std::clamp(interval, 30.0, 3600.0) : 300.0;
  autopurge_on_save = restore<bool>(storage, "autopurge_on_save", settings::parse_bool).value_or(false);
  loads.set_reader_lookup(drawing_reader_for);
  theme::theme_index().store(theme::theme_index_of(theme_choice, theme_tone));

  // Command-line display settings.
  if (const auto n = restore<long long>(storage, "cmdline_prompt_lines", settings::parse_integer); n && *n > 0) {
    panel.prompt_lines = static_cast<std::uint32_t>(std::min<long long>(*n, 1000));
  }
  if (const auto o = restore<double>(storage, "cmdline_opacity", settings::parse_number)) {
    panel.opacity = static_cast<float>(*o);
  }
  panel.floating = restore<bool>(storage, "cmdline_floating", settings::parse_bool).value_or(panel.floating);
  if (const auto pos = restore<std::pair<double, double>>(storage, "cmdline_float_pos", settings::parse_number_pair);
      pos && std::isfinite(pos->first) && std::isfinite(pos->second)) {
    panel.float_pos = kit::Vec2f{static_cast<float>(pos->first), static_cast<float>(pos->second)};
  }

  // Docked panels and the ribbon.
  if (const auto v = restore<std::vector<bool>>(storage, "panel_visibility", [](std::string_view t) {
        return settings::parse_bool_record(t, {"layers", "properties", "blocks", "xrefs", "undo", "materials"});
      })) {
    panels = PanelVisibility{(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]};
  }
  ribbon.minimized = restore<bool>(storage, "ribbon_minimized", settings::parse_bool).value_or(false);
  // The interface mode: ORVO_UI_MODE exactly "ribbon" or "classic" wins over the stored one.
  static constexpr std::array<std::string_view, 2> kUiModes{"Ribbon", "Classic"};
  if (kit::env::is_exactly("ORVO_UI_MODE", "ribbon")) {
    ui_mode = 0;
  } else if (kit::env::is_exactly("ORVO_UI_MODE", "classic")) {
    ui_mode = 1;
  } else if (const auto m = restore<std::size_t>(storage, "ui_mode", [](std::string_view t) {
               return settings::parse_variant(t, kUiModes);
             })) {
    ui_mode = static_cast<std::uint8_t>(*m);
  }
}

void App::save(platform::KvStorage& storage) const {
  storage.set("theme_choice", settings::string_text(theme::kThemeChoiceNames[std::size_t(theme_choice)]));
  storage.set("theme_tone", settings::string_text(theme::kToneNames[std::size_t(theme_tone)]));
  storage.set("theme", settings::string_text(theme_tone == theme::Tone::Soft ? "Light" : "Dark"));
  storage.set("viewport_follows_theme", settings::bool_text(command_line.host->viewport_follows_theme()));
  std::vector<std::string> recent;
  const std::size_t limit = settings::OptionsSettings::recent_files_limit();
  for (const auto& p : recent_files) {
    if (recent.size() >= limit) break;
    recent.push_back(p.string());
  }
  storage.set("recent_files", settings::string_list_text(recent));
  storage.set("welcome_dismissed", settings::bool_text(welcome_dismissed));
  storage.set("show_command_line", settings::bool_text(show_command_line));
  storage.set("cmdline_prompt_lines", settings::integer_text(panel.prompt_lines));
  storage.set("cmdline_opacity", settings::number_text(panel.opacity));
  storage.set("cmdline_floating", settings::bool_text(panel.floating));
  if (panel.float_pos) {
    storage.set("cmdline_float_pos", settings::number_pair_text(panel.float_pos->x, panel.float_pos->y));
  } else {
    storage.remove("cmdline_float_pos");
  }
  storage.set("panel_visibility", settings::bool_record_text({{"layers", panels.layers},
                                                              {"properties", panels.properties},
                                                              {"blocks", panels.blocks},
                                                              {"xrefs", panels.xrefs},
                                                              {"undo", panels.undo},
                                                              {"materials", panels.materials}}));
  storage.set("ribbon_minimized", settings::bool_text(ribbon.minimized));
  storage.set("ui_mode", settings::string_text(ui_mode == 1 ? "Classic" : "Ribbon"));
  storage.set("save_dxf_version", settings::string_text(handlers::save_format_label(save_dxf_version)));
  storage.set("autosave_enabled", settings::bool_text(autosave_enabled));
  storage.set("autosave_interval_secs", settings::number_text(autosave_interval_secs));
  storage.set("autopurge_on_save", settings::bool_text(autopurge_on_save));
  storage.set("options_settings", settings::OptionsSettings::current().to_text());
}

std::array<float, 4> App::clear_color() const {
  const theme::ThemeColor bg = theme::build_theme_visuals(theme_choice, theme_tone)[0];
  return {bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, bg.a / 255.0f};
}

bool App::any_document_modified() const {
  const auto guard = documents->read();
  return std::any_of(guard->documents.begin(), guard->documents.end(),
                     [](const auto& d) { return d != nullptr && d->modified(); });
}

}  // namespace orvo::ui::app
