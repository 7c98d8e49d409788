#pragma once
// The orders in which the container writers lay out sections and write the section and page
// maps. Every sort is stable and ascending; unknown section names rank last and keep their order.

#include <brenk/reader/r2004.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace brenk::writer {

[[nodiscard]] std::uint64_t section_file_order(std::string_view name) noexcept;
[[nodiscard]] std::uint64_t section_map_order(std::string_view name) noexcept;

// Section records with a `name` member, by their file order.
template <class Section>
void sort_sections_by_file_order(std::vector<Section>& sections) {
  std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
    return section_file_order(a.name) < section_file_order(b.name);
  });
}

// Section-map descriptions (pointers to records with a `name` member), by their map order.
template <class Entry>
void sort_section_entries_by_map_order(std::vector<const Entry*>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) {
    return section_map_order(a->name) < section_map_order(b->name);
  });
}

// Source-file sections by the number of their first page (none: last).
void sort_section_entries_by_first_page(std::vector<const reader::SectionInfoEntry*>& entries);

// (page number, size) pairs by page number, gaps (negative numbers) first.
void sort_page_pairs_by_number(std::vector<std::pair<std::int32_t, std::uint32_t>>& pairs);

// Indices into the R2007 writer's section descriptors, by each descriptor's lowest source-file
// page offset (`first_offset(i)`; the largest value for sections without pages in the map).
template <class FirstOffset>
void sort_r2007_sections_by_first_offset(std::vector<std::size_t>& indices, FirstOffset first_offset) {
  std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
    return static_cast<std::uint64_t>(first_offset(a)) < static_cast<std::uint64_t>(first_offset(b));
  });
}

}  // namespace brenk::writer
