#pragma once
// The object pass: non-graphical objects and table records of the object index, each decoded into
// its document list. A record that fails to decode is left out (the read goes on).

#include <brenk/document.hpp>
#include <brenk/error.hpp>
#include <brenk/records.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace brenk::sections {

// Decoders in the object entry form: (object data, the object's offset, version).
[[nodiscard]] DwgResult<DictionaryRecord> decode_dictionary(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                            DwgVersion version);
[[nodiscard]] DwgResult<GroupRecord> decode_group(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                  DwgVersion version);
[[nodiscard]] DwgResult<MLineStyleRecord> decode_mline_style(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                             DwgVersion version);

[[nodiscard]] DwgResult<XRecordRecord> decode_xrecord(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                     DwgVersion version);
[[nodiscard]] DwgResult<LayoutRecord> decode_layout(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                   DwgVersion version);
// The group-code items of an XRECORD's data, or nullopt when they do not parse.
[[nodiscard]] std::optional<std::vector<XRecordItem>> parse_xrecord_items(std::span<const std::uint8_t> bytes,
                                                                          DwgVersion version);

// Class-based objects, found by their class names.
[[nodiscard]] DwgResult<DictionaryRecord> decode_dictionary_with_default(std::span<const std::uint8_t> data,
                                                                        std::uint64_t offset, DwgVersion version);
[[nodiscard]] DwgResult<DictionaryVarRecord> decode_dictionaryvar(std::span<const std::uint8_t> data,
                                                                 std::uint64_t offset, DwgVersion version);
[[nodiscard]] DwgResult<ScaleRecord> decode_scale(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                  DwgVersion version);
[[nodiscard]] DwgResult<CellColor> decode_dbcolor(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                  DwgVersion version);
[[nodiscard]] DwgResult<ImageDefRecord> decode_imagedef(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                        DwgVersion version);
// The file and sheet of an underlay definition; `class_name` is stored as given.
[[nodiscard]] DwgResult<UnderlayDefRecord> decode_underlay_def(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                               DwgVersion version, std::string_view class_name);
[[nodiscard]] DwgResult<SunRecord> decode_sun(std::span<const std::uint8_t> data, std::uint64_t offset,
                                              DwgVersion version);
[[nodiscard]] DwgResult<MaterialRecord> decode_material(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                        DwgVersion version);
[[nodiscard]] DwgResult<VisualStyleRecord> decode_visualstyle(std::span<const std::uint8_t> data,
                                                              std::uint64_t offset, DwgVersion version);
[[nodiscard]] DwgResult<MLeaderStyleRecord> decode_mleaderstyle(std::span<const std::uint8_t> data,
                                                                std::uint64_t offset, DwgVersion version);
[[nodiscard]] DwgResult<TableStyleRecord> decode_tablestyle(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                            DwgVersion version);
// The draw-order table; its reader may run past the object (bit limit: the whole buffer).
[[nodiscard]] DwgResult<SortEntsTable> decode_sortentstable(std::span<const std::uint8_t> data,
                                                            std::uint64_t offset, DwgVersion version);

// Runs the pass over doc.object_index, filling the object and table-record lists and
// names_by_handle.
void decode_objects(DwgDocument& doc);

}  // namespace brenk::sections
