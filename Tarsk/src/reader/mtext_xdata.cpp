#include <tarsk/reader/readers.hpp>

namespace tarsk {

namespace {
constexpr int kNoKey = -1000000;   // no key pending
const XDataBlock* acad_block(const MText& m) { return m.common.xdata.find("ACAD"); }
const std::string* string_of(const XDataValue& v) {
  if (const auto* s = std::get_if<xdata::String>(&v)) return &s->text;
  return nullptr;
}
}  // namespace

void read_mtext_column_xdata(MText& m) {
  const XDataBlock* block = acad_block(m);
  if (block == nullptr) return;
  bool inside = false;
  int key = kNoKey;
  std::int32_t heights_expected = 0;
  for (const XDataValue& v : block->values) {
    if (const std::string* s = string_of(v)) {
      if (*s == "ACAD_MTEXT_COLUMN_INFO_END") return;
      if (*s == "ACAD_MTEXT_COLUMN_INFO_BEGIN") inside = true;
      continue;
    }
    if (!inside) continue;
    if (const auto* i = std::get_if<xdata::Integer16>(&v)) {
      if (key == kNoKey) {
        key = i->value;
        continue;
      }
      switch (key) {
        case 75: m.column_type = i->value; break;
        case 76: m.column_count = i->value; break;
        case 78: m.column_flow_reversed = i->value != 0; break;
        case 79: m.column_auto_height = i->value != 0; break;
        case 50:
          if (heights_expected == 0 && i->value > 0) {
            heights_expected = i->value;
            continue;   // key 50 stays pending for the heights
          }
          break;
        default: break;
      }
      key = kNoKey;
    } else if (const auto* real = std::get_if<xdata::Real>(&v)) {
      if (key == kNoKey) continue;
      if (key == 48) {
        m.column_width = real->value;
      } else if (key == 49) {
        m.column_gutter = real->value;
      } else if (key == 50 && heights_expected > 0) {
        if (--heights_expected > 0) continue;
      }
      key = kNoKey;
    }
  }
}

void read_mtext_background_xdata(MText& m) {
  const XDataBlock* block = acad_block(m);
  if (block == nullptr || m.background_fill != 0) return;
  bool inside = false;
  int key = kNoKey;
  for (const XDataValue& v : block->values) {
    if (const std::string* s = string_of(v)) {
      if (*s == "ACAD_MTEXT_BBRT") {
        inside = true;
      } else if (*s == "ACAD_MTEXT_BERT") {
        return;
      } else if (inside) {
        key = kNoKey;
      }
      continue;
    }
    if (!inside) continue;
    if (const auto* i16 = std::get_if<xdata::Integer16>(&v)) {
      if (key != kNoKey) {
        key = kNoKey;
      } else {
        key = i16->value;
      }
    } else if (const auto* i32 = std::get_if<xdata::Integer32>(&v)) {
      if (key == kNoKey) continue;
      const auto value = static_cast<std::uint32_t>(i32->value);
      switch (key) {
        case 64:
          if ((value >> 24) == 0xC2) {
            m.bg_fill_true_color = static_cast<std::int32_t>(value & 0xFFFFFF);
          } else if ((value >> 24) == 0xC3) {
            m.bg_fill_color = static_cast<std::int16_t>(value & 0xFF);
          }
          break;
        case 442: m.bg_fill_transparency = i32->value; break;
        case 91: m.background_fill = static_cast<std::int16_t>(value & 0xFFFF); break;
        default: break;
      }
      key = kNoKey;
    } else if (const auto* real = std::get_if<xdata::Real>(&v)) {
      if (key == 46) m.bg_fill_scale = real->value;
      key = kNoKey;
    } else {
      key = kNoKey;
    }
  }
}

}  // namespace tarsk
