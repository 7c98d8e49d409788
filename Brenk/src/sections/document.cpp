#include <brenk/sections/document.hpp>

#include <brenk/sections/post_pass.hpp>
#include <brenk/sections/summary_info.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/entity.hpp>
#include <brenk/reader/object.hpp>
#include <brenk/reader/r2004.hpp>
#include <brenk/reader/r2007.hpp>
#include <brenk/sections/objects.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/num_text.hpp>
#include <kit/overloaded.hpp>
#include <kit/stopwatch.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace brenk::sections {

namespace {

constexpr std::string_view kLogTarget = "brenk::sections::document";

constexpr std::array<std::uint8_t, 16> kPreviewSentinel{0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                                        0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};

std::uint32_t le32(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8) |
         (static_cast<std::uint32_t>(d[at + 2]) << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

// The four core sections of a container read, and what else the container gave.
struct CoreSections {
  std::vector<std::uint8_t> header;
  std::vector<std::uint8_t> classes;
  std::vector<std::uint8_t> handles;
  std::vector<std::uint8_t> objects;
  std::optional<std::vector<std::uint8_t>> acds;
  std::optional<std::vector<std::uint8_t>> summary;
};

DwgResult<CoreSections> read_r2007_core(std::span<const std::uint8_t> data) {
  KIT_TRY_ASSIGN(auto header, reader::read_r2007_file_header(data));
  KIT_TRY_ASSIGN(auto pages, reader::read_r2007_pages_map(data, header));
  KIT_TRY_ASSIGN(auto sections, reader::read_r2007_sections_map(data, header, pages));
  // A protected drawing is refused before any of its (undecodable) section data is touched.
  if (reader::r2007_core_section_encrypted(sections)) return kit::Err(DwgError(DwgError::EncryptedFile{}));
  CoreSections core;
  KIT_TRY_ASSIGN(core.header, reader::read_r2007_section(data, pages, sections, "AcDb:Header"));
  KIT_TRY_ASSIGN(core.classes, reader::read_r2007_section(data, pages, sections, "AcDb:Classes"));
  KIT_TRY_ASSIGN(core.handles, reader::read_r2007_section(data, pages, sections, "AcDb:Handles"));
  KIT_TRY_ASSIGN(core.objects, reader::read_r2007_section(data, pages, sections, "AcDb:AcDbObjects"));
  // The summary is optional: a drawing without one (or with an unreadable one) still opens.
  if (auto summary = reader::read_r2007_section(data, pages, sections, "AcDb:SummaryInfo")) core.summary = std::move(*summary);
  return core;
}

DwgResult<CoreSections> read_r2004_core(std::span<const std::uint8_t> data, const reader::FileHeader& header) {
  if (!header.r2004_header) {
    return kit::Err(DwgError::invalid_header("R2004 header block failed its file id or CRC check"));
  }
  KIT_TRY_ASSIGN(auto container, reader::read_r2004_sections(data, *header.r2004_header));
  if (container.encrypted) return kit::Err(DwgError(DwgError::EncryptedFile{}));
  CoreSections core{std::move(container.header), std::move(container.classes), std::move(container.handles),
                    std::move(container.objects), std::nullopt, std::nullopt};
  for (const auto& s : container.sections) {
    if (s.name.find("AcDsPrototype") != std::string::npos || s.name.find(":AcDs") != std::string::npos) {
      if (!s.data.empty()) core.acds = s.data;
      break;
    }
  }
  for (auto& s : container.sections) {
    if (s.name == "AcDb:SummaryInfo" && !s.data.empty()) {
      core.summary = std::move(s.data);
      break;
    }
  }
  return core;
}

const reader::SectionLocator* locator(const reader::FileHeader& header, std::uint8_t number) {
  const auto it = std::find_if(header.locators.begin(), header.locators.end(),
                               [&](const reader::SectionLocator& l) { return l.number == number; });
  return it == header.locators.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::vector<PreviewImage>> read_previews(std::span<const std::uint8_t> data,
                                                       std::uint32_t preview_address) {
  const std::uint64_t a = preview_address;
  if (a == 0 || a + 16 > data.size()) return std::nullopt;
  if (std::memcmp(data.data() + a, kPreviewSentinel.data(), 16) != 0) return std::nullopt;
  if (a + 20 >= data.size()) return std::nullopt;
  const std::uint8_t count = data[static_cast<std::size_t>(a + 20)];
  std::vector<PreviewImage> images;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = a + 21 + 9ULL * i;
    if (at + 9 > data.size()) return std::nullopt;
    const std::uint8_t code = data[static_cast<std::size_t>(at)];
    const std::uint32_t start = le32(data, static_cast<std::size_t>(at + 1));
    const std::uint32_t size = le32(data, static_cast<std::size_t>(at + 5));
    if (code == 1) continue;
    if (static_cast<std::uint64_t>(start) + size > data.size()) continue;
    PreviewImage img;
    img.code = code;
    img.kind = code == 2 ? 1 : code == 3 ? 2 : code == 6 ? 3 : 4;
    img.data.assign(data.begin() + start, data.begin() + start + size);
    images.push_back(std::move(img));
  }
  if (images.empty()) return std::nullopt;
  return images;
}

std::vector<ObjectIndexEntry> build_object_index(std::span<const std::uint8_t> objects, const reader::ObjectMap& map,
                                                 const reader::ClassTable& classes, DwgVersion version) {
  const bool histogram = kit::env::get("BRENK_OBJ_HISTOGRAM").has_value();
  const bool r2010 = version_index(version) >= version_index(DwgVersion::R2010);
  std::vector<ObjectIndexEntry> index;
  index.reserve(map.entries.size());
  for (const auto& [handle, offset] : map.entries) {
    const auto off = static_cast<std::uint64_t>(offset);
    reader::BitReader r(objects, off);
    auto size = r.read_ms();
    if (!size) continue;
    if (r2010 && !r.read_umc()) continue;
    const std::uint64_t header_end = r.byte_pos();
    auto code = r.read_object_type(version);
    if (!code) continue;
    ObjectIndexEntry e;
    e.handle = handle;
    e.offset = off;
    e.size = *size;
    e.type_code = *code;
    e.header_len = static_cast<std::uint8_t>(std::min<std::uint64_t>(header_end - off, 255));
    e.object_type = reader::object_type_for_code(*code);
    const reader::DwgClass* cls = nullptr;
    if (*code >= 500 && !classes.empty()) cls = classes.find(*code);
    if (cls) {
      e.entity = cls->item_class_id == reader::kEntityClassId;
    } else if (!e.object_type.is_unknown()) {
      const auto* row = reader::type_row_for_type(*e.object_type.fixed);
      e.entity = row && row->kind == reader::ObjectTypeKind::Entity;
    }
    if (histogram) {
      const std::string class_text = *code < 500 ? std::string() : cls ? cls->dxf_name : std::string("?");
      kit::diag::eprintln("[objmap] h={:X} off={} type={} {} {}", handle, off, *code, e.object_type.debug_string(),
                          class_text);
    }
    index.push_back(std::move(e));
  }
  return index;
}

std::span<const std::uint8_t> raw_record(std::span<const std::uint8_t> objects, const ObjectIndexEntry& entry) {
  const std::uint64_t n = objects.size();
  if (entry.offset >= n) return {};
  const std::uint64_t end = std::min<std::uint64_t>(n, entry.offset + entry.header_len + entry.size + 2ULL);
  return objects.subspan(static_cast<std::size_t>(entry.offset), static_cast<std::size_t>(end - entry.offset));
}

namespace {

entities::RawRecord share(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

std::vector<entities::RawEedEntry> eed_of(std::span<const std::uint8_t> raw, DwgVersion version) {
  std::vector<entities::RawEedEntry> out;
  if (auto eed = reader::read_object_eed(raw, version)) {
    for (auto& e : *eed) out.push_back(entities::RawEedEntry{e.app_handle, std::move(e.data)});
  }
  return out;
}

// The placeholder for a record that failed to decode, by its class name.
entities::DwgEntity placeholder(std::optional<std::string_view> class_name, std::uint16_t type_code,
                                entities::RawRecord raw, DwgVersion version) {
  using namespace entities;
  if (class_name) {
    if (*class_name == "ACAD_TABLE") {
      kit::Box<DwgTable> table;
      table->raw = std::move(raw);
      table->class_number = type_code;
      return table;
    }
    if (*class_name == "MULTILEADER") {
      kit::Box<DwgMLeader> mleader;
      mleader->raw = std::move(raw);
      mleader->class_number = type_code;
      return mleader;
    }
    if (auto kind = surface_kind_from_class_name(*class_name)) {
      DwgSurface surface;
      surface.surface_kind = *kind;
      surface.class_number = type_code;
      surface.decoded = 0;
      if (raw) surface.raw_eed = eed_of(*raw, version);
      surface.raw = std::move(raw);
      return surface;
    }
    if (*class_name == "HELIX") {
      DwgHelix helix;
      helix.raw = std::move(raw);
      helix.class_number = type_code;
      return helix;
    }
    if (*class_name == "FIELD") return DwgField{{}, std::move(raw), type_code};
  }
  return DwgUnknown{{}, std::move(raw), type_code, std::nullopt};
}

// Keeps the raw record on the kinds a writer must be able to copy back. False: drop the entity.
bool keep_raw(entities::DwgEntity& entity, const ObjectIndexEntry& entry, std::span<const std::uint8_t> raw,
              DwgVersion version) {
  using namespace entities;
  const bool class_based = entry.type_code >= 500;
  return std::visit(
      kit::overloaded{
          [&](DwgUnknown& e) {
            if (entry.type_code == 4 || entry.type_code == 5 || entry.type_code == 6) return false;
            e.raw = share(raw);
            return true;
          },
          [&](DwgAcis& e) {
            e.raw = share(raw);
            return true;
          },
          [&](DwgSurface& e) {
            if (class_based) {
              e.raw = share(raw);
              e.class_number = entry.type_code;
              // The object's EED, kept raw, stands in for the entity's (only when it reads).
              if (reader::read_object_eed(raw, version)) e.raw_eed = eed_of(raw, version);
            }
            return true;
          },
          [&](kit::Box<DwgMLeader>& e) {
            if (class_based) {
              e->raw = share(raw);
              e->class_number = entry.type_code;
            }
            return true;
          },
          [&](kit::Box<DwgTable>& e) {
            if (class_based) {
              e->raw = share(raw);
              e->class_number = entry.type_code;
            }
            return true;
          },
          [&](auto& e) {
            // Class-based kinds carried by their record (light, helix, mesh, raster, dimensions).
            if constexpr (requires { e.raw; e.class_number; }) {
              if (class_based) {
                e.raw = share(raw);
                e.class_number = entry.type_code;
              }
            }
            return true;
          },
      },
      entity);
}

}  // namespace

void decode_entities(DwgDocument& doc) {
  const auto objects = doc.objects_bytes();
  const bool slow_trace = kit::env::get("BRENK_SLOW_TRACE").has_value();
  doc.entities.reserve(static_cast<std::size_t>(std::count_if(
      doc.object_index.begin(), doc.object_index.end(), [](const ObjectIndexEntry& e) { return e.entity; })));
  for (const ObjectIndexEntry& entry : doc.object_index) {
    if (!entry.entity) continue;
    std::optional<std::string_view> class_name;
    bool class_is_entity = false;
    if (entry.type_code >= 500) {
      if (const auto* cls = doc.classes.find(entry.type_code)) {
        class_name = cls->dxf_name;
        class_is_entity = cls->item_class_id == reader::kEntityClassId;
      }
    }
    kit::Stopwatch watch;
    auto decoded = reader::decode_entity(objects, entry.offset, doc.version, class_name, class_is_entity);
    if (slow_trace && watch.elapsed_seconds() >= 1.0) {
      kit::diag::eprintln("[doc] SLOW decode handle={:X} type={} off={} {}s", entry.handle, entry.type_code,
                          entry.offset, kit::disp(watch.elapsed_seconds()));
    }
    const auto raw = raw_record(objects, entry);
    if (decoded) {
      entities::common(*decoded).handle = entry.handle;
      if (keep_raw(*decoded, entry, raw, doc.version)) doc.entities.push_back(std::move(*decoded));
      continue;
    }
    kit::diag::eprintln("[doc] entity decode FAILED: handle={:X} type={} class={} err={} — preserving raw bytes",
                        entry.handle, entry.type_code, class_name ? std::string(*class_name) : "(sabit tip)",
                        decoded.error().debug_string());
    ++doc.entity_decode_failures;
    auto holder = placeholder(class_name, entry.type_code, share(raw), doc.version);
    entities::common(holder).handle = entry.handle;
    doc.entities.push_back(std::move(holder));
  }
}

DwgResult<DwgDocument> read_dwg_document(const reader::FileHeader& header, std::span<const std::uint8_t> data) {
  const DwgVersion v = header.version;
  DwgDocument doc;
  doc.version = v;
  doc.code_page = header.code_page;
  doc.maintenance_version = header.maintenance_version;
  doc.previews = read_previews(data, header.preview_address);
  doc.source_bytes.assign(data.begin(), data.end());

  if (version_index(v) <= version_index(DwgVersion::R2000)) {
    std::optional<DwgError> first_error;
    auto note = [&](const DwgError& e) {
      if (!first_error) first_error = e;
    };
    if (const auto* loc = locator(header, 2)) {
      auto map = reader::read_object_map(data, loc->address, loc->size);
      if (map) doc.object_map = std::move(*map); else note(map.error());
    } else {
      note(DwgError::invalid_header("no object map locator"));
    }
    if (const auto* loc = locator(header, 1)) {
      auto classes = reader::read_classes(data, loc->address, loc->size, v);
      if (classes) doc.classes = std::move(*classes); else note(classes.error());
    }
    auto vars = reader::read_header_vars(data, v);
    if (vars) doc.header_vars = *vars; else note(vars.error());
    // Nothing of the drawing could be read: report why instead of an empty drawing.
    if (!doc.object_map && !doc.header_vars && doc.classes.empty() && first_error) {
      return kit::Err(std::move(*first_error));
    }
  } else {
    auto core = v == DwgVersion::R2007 ? read_r2007_core(data) : read_r2004_core(data, header);
    if (!core) return kit::Err(std::move(core).error());
    doc.acds_data = std::move(core->acds);
    if (core->summary) {
      if (auto summary = read_summary_info(*core->summary, v)) doc.summary_info = std::move(*summary);
    }
    if (auto map = reader::read_object_map(core->handles, 0, core->handles.size())) doc.object_map = std::move(*map);
    auto classes = v == DwgVersion::R2004
                       ? reader::read_classes(core->classes, 0, core->classes.size(), v)
                       : reader::read_classes_r2007(core->classes, version_index(v) >= version_index(DwgVersion::R2010));
    if (classes) doc.classes = std::move(*classes);
    if (auto vars = reader::read_header_vars(core->header, v)) doc.header_vars = *vars;
    doc.object_data = std::move(core->objects);
  }

  if (doc.object_map) {
    doc.object_index = build_object_index(doc.objects_bytes(), *doc.object_map, doc.classes, v);
    decode_entities(doc);
    decode_objects(doc);
    run_post_passes(doc);
  }
  (void)kLogTarget;
  return doc;
}

}  // namespace brenk::sections
