#pragma once
// The interface fonts: the font folders (the Windows variables when set, then fontconfig's
// folders and ~/.local/share/fonts), the first readable file of each font's candidate names
// (names are the outer loop), and the faces baked into ImGui's atlas for the text styles.
// Drawing-text families are kept as tables here and baked when first asked for.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace orvo::ui::gui {

enum class TextStyle : std::uint8_t { Small, Body, Monospace, Button, Heading };

// The font folders, in search order, without repeats.
std::vector<std::filesystem::path> font_folders();

// The bytes and path of the first readable file: for each name in order, each folder in order.
struct FontFile {
  std::filesystem::path path;
  std::vector<std::uint8_t> bytes;
};
std::optional<FontFile> load_first_font_file(std::span<const std::filesystem::path> folders,
                                             std::span<const std::string_view> names);

struct FontTables {
  std::map<std::string, FontFile> fonts;                      // key -> file
  std::vector<std::string> loaded_keys;                        // registration order, repeats kept
  std::vector<std::string> proportional;                       // keys, primary first
  std::vector<std::string> monospace;
  std::map<std::string, std::vector<std::string>> families;    // "ttf_<key>", "cad_complex", ...
};

// Builds the tables from the folders; user-visible warnings go to `messages`.
FontTables configure_font_tables(std::span<const std::filesystem::path> folders, std::vector<std::string>& messages);

// Hands every font to the drawing-text metrics in ascending key order, registers the aliases
// ("__proportional__" and each named family for its first font) and marks the metrics ready.
// Loads the start-up fonts into the drawing-text metrics and glyph caches; the program also starts
// the system font scan.
void register_font_metrics(const FontTables& tables, bool start_font_index_scan = false);

// The interface font tables as the process shares them: published once at start, extended while
// running when drawings need further system fonts. The frame driver installs a newer version
// before the next frame (generation 0: nothing published yet).
void publish_gui_font_tables(std::shared_ptr<const FontTables> tables);
std::shared_ptr<const FontTables> gui_font_tables();
std::uint64_t gui_font_tables_generation();

// Adds fonts under their keys, each with a family of its own name: [key], then "arial" when
// such a font is defined (its fallback for missing glyphs). Keys already present are left as
// they are. False, and nothing added, before the tables were published.
struct RuntimeFont {
  std::string key;
  FontFile file;
};
bool add_gui_fonts(std::vector<RuntimeFont> fonts);

class FontSet {
 public:
  // Adds the text-style faces to `atlas` (proportional 11, 13, 18; monospace 12) from the tables;
  // ImGui's own font stands in for a family without files. The body face becomes the default.
  void bake(ImFontAtlas& atlas, const FontTables& tables, float pixels_per_point);
  ImFont* font(TextStyle style) const;
  float baked_pixels_per_point() const { return baked_ppp_; }
  std::uint64_t baked_generation = 0;  // of the published tables the faces came from

 private:
  ImFont* small_ = nullptr;
  ImFont* body_ = nullptr;
  ImFont* mono_ = nullptr;
  ImFont* heading_ = nullptr;
  float baked_ppp_ = 0.0f;
};

}  // namespace orvo::ui::gui
