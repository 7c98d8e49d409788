#pragma once
// The drawing-text side of the start-up font set-up: the TrueType files the interface chose at
// start-up ("arial", "consolas", "times", ...) become the measuring fonts "ttf_<key>", the vector
// glyph caches can load them, the proportional alias points at the first proportional one, the
// fallback layout context is installed, metrics are marked ready and the system font scan starts.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orvo::cad {

struct StartupFont {
  std::string key;  // without the "ttf_" prefix
  std::filesystem::path path;
  std::span<const std::uint8_t> bytes;
};

// Loads every SHX file of the folders into the SHX font cache, then the embedded SHX fonts for the
// names still missing; logs and returns how many embedded names are present.
std::size_t register_startup_shx_fonts(std::span<const std::filesystem::path> folders);

// Registers the fonts in order; `proportional_key` names the interface's proportional font (no
// alias when empty or not among the fonts). Starts the font index scan unless `start_scan` is false.
void register_startup_fonts(std::span<const StartupFont> fonts, const std::string& proportional_key,
                            bool start_scan = true);

}  // namespace orvo::cad
