// Template bodies: the IMAGE and WIPEOUT parsers. Included only through entities_section.ipp by
// the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/table_parser.ipp>

namespace tarsk::detail {

// The definition (340) and its reactor (360) are the image's own, taken before the common codes
// would file them as pointers.
template <PairSource R>
auto image_handles_then_common(Handle& definition, Handle& reactor) {
  return [&definition, &reactor](R& reader, EntityCommon& c) -> DxfResult<bool> {
    KIT_TRY_ASSIGN(const DxfPair* next, reader.peek_pair());
    if (next != nullptr && (next->code == 340 || next->code == 360)) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> taken, reader.next_pair());
      (taken->code == 340 ? definition : reactor) = parse_handle_hex(taken->value_str()).value_or(0);
      return true;
    }
    return read_common_entity_code(reader, c);
  };
}

// The codes IMAGE and WIPEOUT share; false for any other code.
template <class Frame>
DxfResult<bool> frame_code(Frame& f, const DxfPair& p) {
  switch (p.code) {
    case 10: case 20: case 30: KIT_TRY(coord_into(f.insertion_point, p)); return true;
    case 11: case 21: case 31: KIT_TRY(coord_into(f.u_vector, p)); return true;
    case 12: case 22: case 32: KIT_TRY(coord_into(f.v_vector, p)); return true;
    case 13: KIT_TRY(f64_into(f.image_size_u, p)); return true;
    case 23: KIT_TRY(f64_into(f.image_size_v, p)); return true;
    case 14: {
      KIT_TRY_ASSIGN(double x, p.as_f64());
      f.clip_vertices.push_back(Point3D{x, 0.0, 0.0});
      return true;
    }
    case 24:
      if (!f.clip_vertices.empty()) KIT_TRY(f64_into(f.clip_vertices.back().y, p));
      return true;
    case 280: KIT_TRY(flag_into(f.clipping_on, p)); return true;
    case 281: KIT_TRY(i16_into(f.brightness, p)); return true;
    case 282: KIT_TRY(i16_into(f.contrast, p)); return true;
    case 283: KIT_TRY(i16_into(f.fade, p)); return true;
    case 290: KIT_TRY(flag_into(f.clip_mode, p)); return true;
    default: return false;
  }
}

template <class Frame>
void frame_defaults(Frame& f) {
  f.u_vector = Point3D{1.0, 0.0, 0.0};
  f.v_vector = Point3D{0.0, 1.0, 0.0};
  f.image_size_u = 1.0;
  f.image_size_v = 1.0;
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<Image> parse_image(R& r) {
  Image img;
  detail::frame_defaults(img);
  auto loop = detail::entity_loop(
      r, img.common, detail::image_handles_then_common<R>(img.image_def_handle, img.image_def_reactor_handle),
      [&](const DxfPair& p) -> DxfResult<void> {
        KIT_TRY_ASSIGN(bool shared, detail::frame_code(img, p));
        if (shared) return {};
        switch (p.code) {
          case 70: {
            KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
            img.flags = ImageFlags{(v & 1) != 0, (v & 2) != 0, (v & 4) != 0, (v & 8) != 0};
            return {};
          }
          case 71: {
            KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
            img.clip_boundary_type = v == 2 ? ClipBoundaryType::Polygonal : ClipBoundaryType::Rectangular;
            return {};
          }
          case 90: return detail::i32_into(img.class_version, p);
          case 160:
            img.binary_data_size = static_cast<std::uint64_t>(detail::decimal_i64_or_zero(p.value_str()));
            return {};
          case 310: img.binary_data.emplace_back(p.value_str()); return {};
          default: return {};
        }
      });
  if (!loop) return kit::Err(std::move(loop).error());
  return img;
}

template <PairSource R>
DxfResult<Wipeout> parse_wipeout(R& r) {
  Wipeout w;
  detail::frame_defaults(w);
  w.clipping_boundary_type = 1;
  w.clipping_on = true;
  auto loop = detail::entity_loop(
      r, w.common, detail::image_handles_then_common<R>(w.image_def_handle, w.image_def_reactor_handle),
      [&](const DxfPair& p) -> DxfResult<void> {
        KIT_TRY_ASSIGN(bool shared, detail::frame_code(w, p));
        if (!shared && p.code == 71) return detail::i16_into(w.clipping_boundary_type, p);
        return {};
      });
  if (!loop) return kit::Err(std::move(loop).error());
  return w;
}

}  // namespace tarsk

namespace tarsk::detail {

// OLE data: two characters per byte; a piece that is no hexadecimal byte ("+" and one digit
// counts as one) is passed over, so a damaged chunk costs only its own bytes.
inline void append_ole_bytes(std::vector<std::uint8_t>& out, std::string_view text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = text[i] == '+' ? 0 : digit(text[i]);
    const int lo = digit(text[i + 1]);
    if (hi >= 0 && lo >= 0) out.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
  }
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<Ole2Frame> parse_ole2frame(R& r) {
  Ole2Frame f;
  auto loop = detail::entity_loop(r, f.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 3: f.ole_version = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(f.upper_left, p);
      case 11: case 21: case 31: return detail::coord_into(f.lower_right, p);
      case 70: return detail::i16_into(f.version, p);
      case 71: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        f.ole_type = v >= 0 && v <= 3 ? static_cast<OleObjectType>(v) : OleObjectType::Embedded;
        return {};
      }
      case 72: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        f.tile_mode = v == 1 ? OleTileMode::InNonTiledViewports : OleTileMode::InTiledViewports;
        return {};
      }
      case 73: return detail::i16_into(f.plot_quality, p);
      case 90: return detail::i32_into(f.binary_data_length, p);
      case 310: detail::append_ole_bytes(f.binary_data, p.value_str()); return {};
      default: return {};
    }
  });
  if (!loop) return kit::Err(std::move(loop).error());
  return f;
}

}  // namespace tarsk
