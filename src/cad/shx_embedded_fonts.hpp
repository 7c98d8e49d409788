#pragma once
// SHX fonts the program carries inside itself, registered under names no font on disk already
// holds, and the loading of a folder of SHX files into the font cache.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace orvo::cad::shx {

struct EmbeddedShx {
  std::string_view name;
  std::span<const std::uint8_t> bytes;  // empty when this build carries no copy of the file
};

// The fonts the program embeds, in registration order: txt, simplex, romans, romand, complex,
// isocp, ltypeshp.
std::span<const EmbeddedShx> embedded_fonts();

// Registers each file of `table` whose lower-case name is not cached yet (a font on disk wins);
// returns how many of the table's names are in the cache afterwards. A file without bytes is
// left to the disk.
std::size_t register_embedded_font_table(std::span<const EmbeddedShx> table);
// register_embedded_font_table over the program's own table.
std::size_t register_embedded_fonts();

// Every *.shx file (any letter case) of `folder`, parsed and cached under its lower-case stem;
// returns the number loaded.
std::size_t load_font_folder(const std::filesystem::path& folder);

}  // namespace orvo::cad::shx
