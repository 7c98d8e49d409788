#include <brenk/writer/section_order.hpp>

#include <array>

namespace brenk::writer {

namespace {

struct Rank {
  std::string_view name;
  std::uint64_t file;
  std::uint64_t map;
};

constexpr std::array<Rank, 14> kRanks{{
    {"", 0, 0},
    {"AcDb:SummaryInfo", 1, 5},
    {"AcDb:Preview", 2, 4},
    {"AcDb:AppInfo", 3, 3},
    {"AcDb:AppInfoHistory", 4, 2},
    {"AcDb:XrefManifest", 5, 1},
    {"AcDb:RevHistory", 6, 6},
    {"AcDb:AcDbObjects", 7, 7},
    {"AcDb:ObjFreeSpace", 8, 8},
    {"AcDb:Template", 9, 9},
    {"AcDb:Handles", 10, 10},
    {"AcDb:Classes", 11, 11},
    {"AcDb:AuxHeader", 12, 12},
    {"AcDb:Header", 13, 13},
}};

const Rank* rank_of(std::string_view name) {
  for (const auto& r : kRanks) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

}  // namespace

std::uint64_t section_file_order(std::string_view name) noexcept {
  const Rank* r = rank_of(name);
  return r ? r->file : std::numeric_limits<std::uint64_t>::max();
}

std::uint64_t section_map_order(std::string_view name) noexcept {
  const Rank* r = rank_of(name);
  return r ? r->map : std::numeric_limits<std::uint64_t>::max();
}

void sort_section_entries_by_first_page(std::vector<const reader::SectionInfoEntry*>& entries) {
  auto first = [](const reader::SectionInfoEntry* e) {
    return e->pages.empty() ? std::numeric_limits<std::int32_t>::max() : e->pages.front().page_number;
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const reader::SectionInfoEntry* a, const reader::SectionInfoEntry* b) { return first(a) < first(b); });
}

void sort_page_pairs_by_number(std::vector<std::pair<std::int32_t, std::uint32_t>>& pairs) {
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace brenk::writer
