#include <brenk/reader/entity_common.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <mutex>

namespace brenk::reader {

namespace {

using entities::ColorKind;
using entities::DwgColor;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

DwgColor color_from_index(std::uint32_t v) {
  if (v == 0) return DwgColor{ColorKind::ByBlock, {}};
  if (v >= 1 && v <= 255) return DwgColor::index(static_cast<std::uint8_t>(v));
  return DwgColor{};
}

DwgResult<void> read_xdata(BitReader& r, entities::DwgEntityHeader& header) {
  const std::uint64_t limit = std::min<std::uint64_t>(r.bits_left() / 16, 1024);
  for (std::uint64_t i = 0; i < limit; ++i) {
    KIT_TRY_ASSIGN(auto raw_size, r.read_bs());
    const auto size = static_cast<std::int16_t>(raw_size);
    if (size < 1) break;
    KIT_TRY_ASSIGN(auto app, r.read_handle());
    const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), r.bits_left() / 8);
    KIT_TRY_ASSIGN(auto bytes, r.read_bytes(count));
    header.xdata.push_back(entities::RawXData{app.value, std::move(bytes)});
  }
  return {};
}

DwgResult<void> skip_graphics(BitReader& r, DwgVersion v) {
  KIT_TRY_ASSIGN(auto present, r.read_b());
  if (!present) return {};
  std::uint64_t size = 0;
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(size, r.read_bll());
  } else {
    KIT_TRY_ASSIGN(size, r.read_rl());
  }
  const std::uint64_t skip = std::min<std::uint64_t>(size, r.bits_left() / 8);
  r.seek_bit(r.position() + skip * 8);
  return {};
}

DwgResult<DwgColor> read_r2004_color(BitReader& r, DwgVersion v, entities::DwgEntityHeader& header,
                                     bool& has_color_handle) {
  KIT_TRY_ASSIGN(auto w, r.read_bs());
  has_color_handle = (w & 0x4000U) != 0;
  const std::uint32_t index = w & 0x1FFU;
  const std::uint32_t flags = static_cast<std::uint32_t>(w) >> 8;
  if ((w & 0x2000U) != 0) {
    KIT_TRY_ASSIGN(auto alpha, r.read_bl());
    header.transparency = alpha;
  }
  // Looked up for every colour, so a plain presence test (no copy) keeps it cheap.
  if (std::getenv("BRENK_ENC_TRACE") != nullptr) {
    kit::diag::eprintln("[ENC] raw={:#06x} index={} flags={:#04x} alpha={}", w, index, flags,
                        header.transparency ? fmt::format("Some({})", *header.transparency) : std::string("None"));
  }
  std::optional<std::uint32_t> word;
  if ((w & 0xC000U) == 0x8000U) {
    KIT_TRY_ASSIGN(auto c, r.read_bl());
    word = c;
  }
  if ((flags & 0x41U) == 0x41U) KIT_TRY(r.read_text(v));
  if ((flags & 0x42U) == 0x42U) KIT_TRY(r.read_text(v));
  if (word) {
    const std::uint32_t c = *word;
    switch (c >> 24) {
      case 0xC0: return DwgColor{};
      case 0xC1: return DwgColor{ColorKind::ByBlock, {}};
      case 0xC2:
        return DwgColor::rgb(static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                             static_cast<std::uint8_t>(c & 0xFF));
      case 0xC3:
        if ((c & 0x3FFU) >= 1 && (c & 0x3FFU) <= 255) return DwgColor::index(static_cast<std::uint8_t>(c & 0xFF));
        break;
      default: break;
    }
  }
  return color_from_index(index);
}

bool dump_links() {
  static std::once_flag once;
  static bool on = false;
  std::call_once(once, [] { on = kit::env::get("BRENK_DUMP_LINKS").has_value(); });
  return on;
}

struct ReadHandle {
  bool ok = false;
  std::uint64_t handle = 0;
};

ReadHandle read_entity_handle(bool dump, const EntityCommonData& common, BitReader& r) {
  auto ref = r.read_handle();
  if (!ref) {
    if (dump) kit::diag::eprintln("HREF own={} <unreadable>", common.handle);
    return {};
  }
  const std::uint64_t resolved = resolve_handle_ref(ref->value, ref->code, common.handle);
  if (dump) kit::diag::eprintln("HREF own={} code={:X} value={} -> {}", common.handle, ref->code, ref->value, resolved);
  return {true, resolved};
}

}  // namespace

entities::DwgLineweight lineweight_from_code(std::uint8_t code) noexcept {
  static constexpr std::array<std::int16_t, 24> kWeights{0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                                         53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  if (code == 29) return {0, 0};
  if (code == 30) return {1, 0};
  if (code == 31) return {2, 0};
  if (code <= 23) return {3, kWeights[code]};
  return {0, 0};
}

DwgResult<EntityCommonData> read_common_entity_data(BitReader& r, DwgVersion v) {
  EntityCommonData c;
  KIT_TRY_ASSIGN(auto own, r.read_handle());
  c.handle = own.value;
  c.header.handle = own.value;
  KIT_TRY(read_xdata(r, c.header));
  KIT_TRY(skip_graphics(r, v));
  const bool r13_r14 = !at_least(v, DwgVersion::R2000);
  if (r13_r14) {
    KIT_TRY_ASSIGN(c.data_bits, r.read_rl());
  }
  KIT_TRY_ASSIGN(auto mode, r.read_bits(2));
  c.entity_mode = mode;
  c.header.entity_mode = mode;
  KIT_TRY_ASSIGN(auto reactors, r.read_bl());
  c.reactor_count = static_cast<std::int32_t>(reactors);
  if (r13_r14) {
    KIT_TRY_ASSIGN(c.no_linetype_handle, r.read_b());
  }
  if (!at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(c.no_links, r.read_b());
    KIT_TRY_ASSIGN(auto index, r.read_bs());
    c.header.color = color_from_index(index);
  } else {
    c.no_links = true;
    KIT_TRY_ASSIGN(c.xdic_missing, r.read_b());
    if (at_least(v, DwgVersion::R2013)) KIT_TRY(r.read_b());
    KIT_TRY_ASSIGN(c.header.color, read_r2004_color(r, v, c.header, c.has_color_handle));
  }
  KIT_TRY_ASSIGN(c.header.linetype_scale, r.read_bd());
  if (!r13_r14) {
    KIT_TRY_ASSIGN(auto ltype_flags, r.read_bits(2));
    c.no_linetype_handle = ltype_flags != 3;
    if (at_least(v, DwgVersion::R2007)) {
      KIT_TRY_ASSIGN(auto material_flags, r.read_bits(2));
      c.has_material_handle = material_flags == 3;
      KIT_TRY(r.read_rc());
    }
    KIT_TRY_ASSIGN(auto plotstyle_flags, r.read_bits(2));
    c.has_plotstyle_handle = plotstyle_flags == 3;
  }
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(c.has_full_visualstyle, r.read_b());
    KIT_TRY_ASSIGN(c.has_face_visualstyle, r.read_b());
    KIT_TRY_ASSIGN(c.has_edge_visualstyle, r.read_b());
  }
  KIT_TRY_ASSIGN(auto invisible, r.read_bs());
  c.header.visible = invisible == 0;
  if (!r13_r14) {
    KIT_TRY_ASSIGN(auto weight, r.read_rc());
    c.header.lineweight = lineweight_from_code(weight);
  }
  return c;
}

void read_entity_handles(BitReader& r, const EntityCommonData& c, DwgVersion v, entities::DwgEntityHeader& header) {
  const bool dump = dump_links();
  if (c.entity_mode == 0) {
    if (auto h = read_entity_handle(dump, c, r); h.ok) header.owner = h.handle;
  }
  const std::uint64_t n = static_cast<std::uint64_t>(std::max(c.reactor_count, 0));
  const std::uint64_t room = r.bits_left() / 9;
  for (std::uint64_t i = 0; i < std::min(n, room); ++i) {
    auto h = read_entity_handle(dump, c, r);
    if (!h.ok) break;
    header.reactors.push_back(h.handle);
  }
  if (!c.xdic_missing) {
    if (auto ref = r.read_handle()) {
      if (dump) kit::diag::eprintln("HREF own={} XDICT code={:X} value={}", c.handle, ref->code, ref->value);
      header.xdictionary = ref->value;
    }
  }
  if (!at_least(v, DwgVersion::R2000)) {
    if (auto h = read_entity_handle(dump, c, r); h.ok) header.layer = h.handle;
    if (!c.no_linetype_handle) {
      if (auto h = read_entity_handle(dump, c, r); h.ok) header.linetype = h.handle;
    }
    if (!c.no_links) {
      (void)read_entity_handle(dump, c, r);
      (void)read_entity_handle(dump, c, r);
    }
    return;
  }
  if (!c.no_links) {
    const auto prev = read_entity_handle(dump, c, r);
    const auto next = read_entity_handle(dump, c, r);
    if (kit::env::get("BRENK_DUMP_LINKS")) {
      auto text = [](const ReadHandle& h) { return h.ok ? fmt::format("Some({})", h.handle) : std::string("None"); };
      kit::diag::eprintln("LINKS own={} prev={} next={}", c.handle, text(prev), text(next));
    }
  }
  // A colour taken from a colour book refers to its DBCOLOR object just before the layer; read
  // as the layer it would point the entity at the colour object.
  if (c.has_color_handle) (void)read_entity_handle(dump, c, r);
  if (auto h = read_entity_handle(dump, c, r); h.ok) header.layer = h.handle;
  if (!c.no_linetype_handle) {
    if (auto h = read_entity_handle(dump, c, r); h.ok) header.linetype = h.handle;
  }
  if (c.has_material_handle) (void)read_entity_handle(dump, c, r);
  if (c.has_plotstyle_handle) (void)read_entity_handle(dump, c, r);
  if (at_least(v, DwgVersion::R2010)) {
    if (c.has_full_visualstyle) (void)read_entity_handle(dump, c, r);
    if (c.has_face_visualstyle) (void)read_entity_handle(dump, c, r);
    if (c.has_edge_visualstyle) (void)read_entity_handle(dump, c, r);
  }
}

}  // namespace brenk::reader
