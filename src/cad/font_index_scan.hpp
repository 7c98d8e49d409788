#pragma once
// The background scan that fills the system font index: which installed TrueType/OpenType file
// holds a family in a style (query_index) and which file has a given stem (name_index).

#include <filesystem>
#include <span>
#include <vector>

namespace orvo::cad::font_index {

// The folders to scan, in order: $WINDIR/Fonts and $LOCALAPPDATA/Microsoft/Windows/Fonts when
// set, then fontconfig's folders and ~/.local/share/fonts in place of the Windows folder.
std::vector<std::filesystem::path> font_dirs();

// Walks `dirs` (the last first, three levels of subfolders), reads every .ttf/.otf/.ttc file and
// installs the two maps at once, then sets font_index_ready and logs the summary line.
void scan_font_dirs(std::span<const std::filesystem::path> dirs);
void scan_system_fonts();

// Starts scan_system_fonts on the thread "font-index-scan", once per process.
void start_font_index_scan();

}  // namespace orvo::cad::font_index
