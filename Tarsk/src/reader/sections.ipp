// Template bodies: HEADER, TABLES records, BLOCKS, ENTITIES, OBJECTS. Included only by the
// instance files under reader/instances/.
#pragma once

#include <tarsk/reader/entity_parsers.ipp>
#include <tarsk/sections/header_vars.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

namespace tarsk::detail {

template <PairSource R>
DxfResult<void> read_header_variable(R& r, DxfHeader& h, const std::string& name) {
  const HeaderVarSpec* spec = find_header_variable(name);
  if (spec == nullptr) {
    HeaderVariable unknown{name, {}};
    for (;;) {
      KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
      if (p == nullptr || p->code == 9 || p->code == 0) break;
      KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
      unknown.values.push_back({pair->code, std::string(pair->value_str())});
    }
    if (!unknown.values.empty()) h.unknown_variables.push_back(std::move(unknown));
    return {};
  }
  switch (spec->kind) {
    case VarKind::Text: {
      KIT_TRY_ASSIGN(DxfPair p, r.expect_group_code(spec->code));
      h.*std::get<std::string DxfHeader::*>(spec->field) = std::string(p.value_str());
      return {};
    }
    case VarKind::Real: {
      KIT_TRY_ASSIGN(DxfPair p, r.expect_group_code(spec->code));
      return f64_into(h.*std::get<double DxfHeader::*>(spec->field), p);
    }
    case VarKind::Point2: {
      Point2& point = h.*std::get<Point2 DxfHeader::*>(spec->field);
      KIT_TRY_ASSIGN(DxfPair px, r.expect_group_code(10));
      KIT_TRY(f64_into(point.x, px));
      KIT_TRY_ASSIGN(DxfPair py, r.expect_group_code(20));
      return f64_into(point.y, py);
    }
    case VarKind::Point3: {
      Point3D& point = h.*std::get<Point3D DxfHeader::*>(spec->field);
      KIT_TRY_ASSIGN(DxfPair px, r.expect_group_code(10));
      KIT_TRY(f64_into(point.x, px));
      KIT_TRY_ASSIGN(DxfPair py, r.expect_group_code(20));
      KIT_TRY(f64_into(point.y, py));
      KIT_TRY_ASSIGN(DxfPair pz, r.expect_group_code(30));
      return f64_into(point.z, pz);
    }
    case VarKind::Int: {
      KIT_TRY_ASSIGN(DxfPair p, r.expect_group_code(spec->code));
      return i16_into(h.*std::get<std::int16_t DxfHeader::*>(spec->field), p);
    }
    case VarKind::Flag: {
      KIT_TRY_ASSIGN(DxfPair p, r.expect_group_code(spec->code));
      return flag_into(h.*std::get<bool DxfHeader::*>(spec->field), p);
    }
    case VarKind::Either:
    case VarKind::EitherFlag:
    case VarKind::EitherMaint: {
      KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
      if (peeked == nullptr) return {};
      if (peeked->code != spec->code && peeked->code != spec->code2) {
        return kit::Err(DxfError(DxfError::UnexpectedGroupCode{
            peeked->code, fmt::format("{} or {}", spec->code, spec->code2), std::nullopt}));
      }
      KIT_TRY_ASSIGN(std::optional<DxfPair> p, r.next_pair());
      if (spec->kind == VarKind::EitherFlag) return flag_into(h.*std::get<bool DxfHeader::*>(spec->field), *p);
      std::int16_t& target = h.*std::get<std::int16_t DxfHeader::*>(spec->field);
      if (spec->kind == VarKind::EitherMaint && p->code == 90) {
        KIT_TRY_ASSIGN(std::int32_t v, p->as_i32());
        target = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFF));
        return {};
      }
      return i16_into(target, *p);
    }
    case VarKind::Version: {
      KIT_TRY_ASSIGN(DxfPair p, r.expect_group_code(1));
      if (auto v = version_from_acadver(p.value_str())) h.version = *v;
      return {};
    }
    case VarKind::HandSeed: {
      KIT_TRY_ASSIGN(DxfPair p, r.expect_group_code(5));
      h.handseed = parse_handle_hex(p.value).value_or(1);
      return {};
    }
    case VarKind::Separator: {
      KIT_TRY_ASSIGN(DxfPair p, r.expect_group_code(70));
      KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
      h.dimdsep = (v >= 1 && v <= 127) ? static_cast<char32_t>(v) : U'.';
      return {};
    }
    case VarKind::Ignored: {
      KIT_TRY_ASSIGN(DxfPair p, r.expect_group_code(2));
      return {};
    }
  }
  return {};
}

// The shared record loop of the nine table readers: `own` maps a pair and returns false for
// codes it does not know, which land in `extra`; `ignored` codes are dropped.
template <PairSource R, class Own>
DxfResult<void> table_record_loop(R& r, std::vector<RawPair>& extra, std::initializer_list<std::int32_t> ignored,
                                  Own&& own) {
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr || peeked->code == 0) return {};
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& p = *taken;
    if (std::find(ignored.begin(), ignored.end(), p.code) != ignored.end()) continue;
    KIT_TRY_ASSIGN(bool mapped, own(p));
    if (!mapped) extra.push_back({p.code, p.value});
  }
}

template <class T>
DxfResult<bool> mapped(DxfResult<T> r) {
  if (!r) return kit::Err(std::move(r).error());
  return true;
}
inline DxfResult<bool> f64_mapped(double& out, const DxfPair& p) { return mapped(f64_into(out, p)); }
inline DxfResult<bool> i16_mapped(std::int16_t& out, const DxfPair& p) { return mapped(i16_into(out, p)); }
inline DxfResult<bool> coord2_mapped(Point2& out, const DxfPair& p) {
  return mapped(f64_into((p.code / 10) % 10 == 1 ? out.x : out.y, p));
}
inline DxfResult<bool> coord3_mapped(Point3D& out, const DxfPair& p) { return mapped(coord_into(out, p)); }

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R, class Policy>
DxfResult<DxfHeader> read_header_section(R& r) {
  DxfHeader h;
  for (;;) {
    KIT_TRY_ASSIGN(std::optional<DxfPair> p, r.next_pair());
    if (!p || p->is_endsec()) return h;
    // A section without its ENDSEC ends where the next section begins.
    if (p->is_section()) {
      r.push_back(std::move(*p));
      return h;
    }
    if (p->code == 9) {
      const std::string name = upper_name(p->value_str());
      KIT_TRY(detail::read_header_variable(r, h, name));
    }
  }
}

template <PairSource R>
DxfResult<DxfBlockRecord> read_block_record(R& r) {
  DxfBlockRecord rec;
  if (auto loop = detail::table_record_loop(r, rec.extra_codes, {100, 102, 330, 340}, [&](const DxfPair& p) -> DxfResult<bool> {
    switch (p.code) {
      case 2: rec.name = std::string(p.value_str()); return true;
      case 5: rec.handle = detail::handle_or_zero(p); return true;
      default: return false;
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return rec;
}

template <PairSource R>
DxfResult<DxfAppId> read_appid(R& r) {
  DxfAppId rec;
  if (auto loop = detail::table_record_loop(r, rec.extra_codes, {100, 330}, [&](const DxfPair& p) -> DxfResult<bool> {
    switch (p.code) {
      case 2: rec.name = std::string(p.value_str()); return true;
      case 5: rec.handle = detail::handle_or_zero(p); return true;
      case 70: return detail::i16_mapped(rec.flags, p);
      default: return false;
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return rec;
}

template <PairSource R>
DxfResult<DxfVPort> read_vport(R& r) {
  DxfVPort v;
  if (auto loop = detail::table_record_loop(r, v.extra_codes, {100, 330}, [&](const DxfPair& p) -> DxfResult<bool> {
    switch (p.code) {
      case 2: v.name = std::string(p.value_str()); return true;
      case 5: v.handle = detail::handle_or_zero(p); return true;
      case 10: case 20: return detail::coord2_mapped(v.lower_left, p);
      case 11: case 21: return detail::coord2_mapped(v.upper_right, p);
      case 12: case 22: return detail::coord2_mapped(v.view_center, p);
      case 13: case 23: return detail::coord2_mapped(v.snap_base, p);
      case 14: case 24: return detail::coord2_mapped(v.snap_spacing, p);
      case 15: case 25: return detail::coord2_mapped(v.grid_spacing, p);
      case 16: case 26: case 36: return detail::coord3_mapped(v.view_direction, p);
      case 17: case 27: case 37: return detail::coord3_mapped(v.view_target, p);
      case 40: return detail::f64_mapped(v.view_height, p);
      case 41: return detail::f64_mapped(v.aspect_ratio, p);
      case 42: return detail::f64_mapped(v.lens_length, p);
      case 43: return detail::f64_mapped(v.front_clip, p);
      case 44: return detail::f64_mapped(v.back_clip, p);
      case 50: return detail::f64_mapped(v.snap_angle, p);
      case 51: return detail::f64_mapped(v.twist_angle, p);
      case 70: return detail::i16_mapped(v.flags, p);
      case 71: return detail::i16_mapped(v.view_mode, p);
      case 72: return detail::i16_mapped(v.circle_zoom, p);
      case 73: return detail::i16_mapped(v.fast_zoom, p);
      case 74: return detail::i16_mapped(v.ucs_icon, p);
      case 75: return detail::i16_mapped(v.snap_on, p);
      case 76: return detail::i16_mapped(v.grid_on, p);
      case 77: return detail::i16_mapped(v.snap_style, p);
      case 78: return detail::i16_mapped(v.snap_isopair, p);
      default: return false;
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return v;
}

template <PairSource R>
DxfResult<DxfUcs> read_ucs(R& r) {
  DxfUcs u;
  if (auto loop = detail::table_record_loop(r, u.extra_codes, {100, 330}, [&](const DxfPair& p) -> DxfResult<bool> {
    switch (p.code) {
      case 2: u.name = std::string(p.value_str()); return true;
      case 5: u.handle = detail::handle_or_zero(p); return true;
      case 10: case 20: case 30: return detail::coord3_mapped(u.origin, p);
      case 11: case 21: case 31: return detail::coord3_mapped(u.x_axis, p);
      case 12: case 22: case 32: return detail::coord3_mapped(u.y_axis, p);
      case 70: return detail::i16_mapped(u.flags, p);
      default: return false;
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return u;
}

template <PairSource R>
DxfResult<DxfView> read_view(R& r) {
  DxfView v;
  if (auto loop = detail::table_record_loop(r, v.extra_codes, {100, 330}, [&](const DxfPair& p) -> DxfResult<bool> {
    switch (p.code) {
      case 2: v.name = std::string(p.value_str()); return true;
      case 5: v.handle = detail::handle_or_zero(p); return true;
      case 40: return detail::f64_mapped(v.view_height, p);
      case 41: return detail::f64_mapped(v.view_width, p);
      case 10: case 20: return detail::coord2_mapped(v.view_center, p);
      case 11: case 21: case 31: return detail::coord3_mapped(v.view_direction, p);
      case 12: case 22: case 32: return detail::coord3_mapped(v.view_target, p);
      case 42: return detail::f64_mapped(v.lens_length, p);
      case 43: return detail::f64_mapped(v.front_clip, p);
      case 44: return detail::f64_mapped(v.back_clip, p);
      case 50: return detail::f64_mapped(v.twist_angle, p);
      case 70: return detail::i16_mapped(v.flags, p);
      case 71: return detail::i16_mapped(v.view_mode, p);
      default: return false;
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return v;
}

template <PairSource R>
DxfResult<DxfTextStyle> read_text_style(R& r) {
  DxfTextStyle s;
  std::optional<std::string> family;
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr || peeked->code == 0) break;
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& p = *taken;
    switch (p.code) {
      case 2: s.name = std::string(p.value_str()); break;
      case 5: s.handle = detail::handle_or_zero(p); break;
      case 3: s.font = std::string(p.value_str()); break;
      case 4: s.big_font = std::string(p.value_str()); break;
      case 40: KIT_TRY(detail::f64_into(s.fixed_height, p)); break;
      case 41: KIT_TRY(detail::f64_into(s.width_factor, p)); break;
      case 42: KIT_TRY(detail::f64_into(s.last_height, p)); break;
      case 50: KIT_TRY(detail::f64_into(s.oblique_angle, p)); break;
      case 70: KIT_TRY(detail::i16_into(s.flags, p)); break;
      case 71: KIT_TRY(detail::i16_into(s.generation_flags, p)); break;
      case 100: case 330: break;
      case 1001:
        // A TrueType family name rides in the first 1000 of the extended data.
        for (;;) {
          KIT_TRY_ASSIGN(const DxfPair* next, r.peek_pair());
          if (next == nullptr || !detail::is_xdata_code(next->code)) break;
          KIT_TRY_ASSIGN(std::optional<DxfPair> x, r.next_pair());
          if (x->code == 1000 && !family) family = x->value;
        }
        break;
      default: s.extra_codes.push_back({p.code, p.value}); break;
    }
  }
  if (s.font.empty() && family) s.font = *family;
  return s;
}

template <PairSource R>
DxfResult<DxfLinetype> read_linetype(R& r) {
  DxfLinetype lt;
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr || peeked->code == 0) break;
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& p = *taken;
    switch (p.code) {
      case 2: lt.name = std::string(p.value_str()); break;
      case 5: lt.handle = detail::handle_or_zero(p); break;
      case 3: lt.description = p.value; break;
      case 70: KIT_TRY(detail::i16_into(lt.flags, p)); break;
      case 40: KIT_TRY(detail::f64_into(lt.pattern_length, p)); break;
      case 73: { KIT_TRY_ASSIGN(std::int16_t count, p.as_i16()); (void)count; break; }
      case 72: case 100: case 330: break;
      case 49: {
        DxfLinetypeElement e;
        KIT_TRY(detail::f64_into(e.length, p));
        // Element codes never fail: a bad value reads as 0.
        auto lenient = [](const DxfPair& q) { return q.as_f64().value_or(0.0); };
        auto lenient16 = [](const DxfPair& q) { return q.as_i16().value_or(std::int16_t{0}); };
        for (;;) {
          KIT_TRY_ASSIGN(const DxfPair* next, r.peek_pair());
          if (next == nullptr) break;
          const std::int32_t c = next->code;
          if (c != 9 && c != 44 && c != 45 && c != 46 && c != 50 && c != 74 && c != 75 && c != 340) break;
          KIT_TRY_ASSIGN(std::optional<DxfPair> q, r.next_pair());
          switch (c) {
            case 9: e.text = q->value; break;
            case 44: e.x_offset = lenient(*q); break;
            case 45: e.y_offset = lenient(*q); break;
            case 46: e.scale = lenient(*q); break;
            case 50: e.rotation = lenient(*q); break;
            case 74: e.element_type = lenient16(*q); break;
            case 75: e.shape_number = lenient16(*q); break;
            default: e.style_handle = detail::handle_or_zero(*q); break;
          }
        }
        lt.elements.push_back(std::move(e));
        break;
      }
      default: lt.extra_codes.push_back({p.code, p.value}); break;
    }
  }
  return lt;
}

template <PairSource R>
DxfResult<DxfLayer> read_layer(R& r) {
  DxfLayer l;
  if (auto loop = detail::table_record_loop(r, l.extra_codes, {100, 330}, [&](const DxfPair& p) -> DxfResult<bool> {
    switch (p.code) {
      case 2: l.name = std::string(p.value_str()); return true;
      case 5: l.handle = detail::handle_or_zero(p); return true;
      case 6: l.linetype = std::string(p.value_str()); return true;
      case 62: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        if (v < 0) l.on = false;
        const int magnitude = v < 0 ? -static_cast<int>(v) : v;
        l.color = color::Index{static_cast<std::uint8_t>(magnitude % 256)};
        return true;
      }
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        l.flags = v;
        l.frozen = (v & 1) != 0;
        l.locked = (v & 4) != 0;
        return true;
      }
      case 290: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); l.plottable = v != 0; return true; }
      case 370: return detail::i16_mapped(l.lineweight, p);
      case 390: l.plot_style_handle = std::string(p.value_str()); return true;
      case 347: l.material_handle = detail::handle_or_zero(p); return true;
      case 420: case 421: case 422: case 423: case 424: case 425: case 426: case 427: case 428: case 429: {
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        l.true_color = v;
        return true;
      }
      case 430: l.color_name = std::string(p.value_str()); return true;
      case 440: { KIT_TRY_ASSIGN(std::int32_t v, p.as_i32()); l.transparency = v; return true; }
      default: return false;
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  // Transparency carried in extended data wins over 440.
  for (std::size_t i = 0; i < l.extra_codes.size(); ++i) {
    if (l.extra_codes[i].code == 1001 && l.extra_codes[i].value == "AcCmTransparency") {
      if (i + 1 < l.extra_codes.size() && l.extra_codes[i + 1].code == 1071) {
        if (auto v = kit::parse_int<std::int32_t>(trim_ws(l.extra_codes[i + 1].value))) {
          l.transparency = *v;
          l.extra_codes.erase(l.extra_codes.begin() + static_cast<std::ptrdiff_t>(i),
                              l.extra_codes.begin() + static_cast<std::ptrdiff_t>(i + 2));
        }
      }
      break;
    }
  }
  return l;
}

template <PairSource R>
DxfResult<DxfDimStyle> read_dimstyle(R& r) {
  DxfDimStyle d;
  struct F64 { std::int32_t code; double DxfDimStyle::*member; };
  static constexpr F64 kReals[] = {
      {40, &DxfDimStyle::dimscale}, {41, &DxfDimStyle::dimasz}, {42, &DxfDimStyle::dimexo}, {43, &DxfDimStyle::dimdli},
      {44, &DxfDimStyle::dimexe}, {45, &DxfDimStyle::dimrnd}, {46, &DxfDimStyle::dimdle}, {47, &DxfDimStyle::dimtp},
      {48, &DxfDimStyle::dimtm}, {49, &DxfDimStyle::dimfxl}, {140, &DxfDimStyle::dimtxt}, {141, &DxfDimStyle::dimcen},
      {142, &DxfDimStyle::dimtsz}, {143, &DxfDimStyle::dimaltf}, {144, &DxfDimStyle::dimlfac},
      {145, &DxfDimStyle::dimtvp}, {146, &DxfDimStyle::dimtfac}, {147, &DxfDimStyle::dimgap},
      {148, &DxfDimStyle::dimaltrnd}, {50, &DxfDimStyle::dimjogang}};
  struct I16 { std::int32_t code; std::int16_t DxfDimStyle::*member; };
  static constexpr I16 kInts[] = {
      {70, &DxfDimStyle::flags}, {71, &DxfDimStyle::dimtol}, {72, &DxfDimStyle::dimlim}, {73, &DxfDimStyle::dimtih},
      {74, &DxfDimStyle::dimtoh}, {75, &DxfDimStyle::dimse1}, {76, &DxfDimStyle::dimse2}, {77, &DxfDimStyle::dimtad},
      {78, &DxfDimStyle::dimzin}, {79, &DxfDimStyle::dimazin}, {69, &DxfDimStyle::dimtfill},
      {90, &DxfDimStyle::dimarcsym}, {170, &DxfDimStyle::dimalt}, {171, &DxfDimStyle::dimaltd},
      {172, &DxfDimStyle::dimtofl}, {173, &DxfDimStyle::dimsah}, {174, &DxfDimStyle::dimtix},
      {175, &DxfDimStyle::dimsoxd}, {176, &DxfDimStyle::dimclrd}, {177, &DxfDimStyle::dimclre},
      {178, &DxfDimStyle::dimclrt}, {179, &DxfDimStyle::dimadec}, {271, &DxfDimStyle::dimdec},
      {272, &DxfDimStyle::dimtdec}, {273, &DxfDimStyle::dimaltu}, {274, &DxfDimStyle::dimalttd},
      {275, &DxfDimStyle::dimaunit}, {276, &DxfDimStyle::dimfrac}, {277, &DxfDimStyle::dimlunit},
      {279, &DxfDimStyle::dimtmove}, {280, &DxfDimStyle::dimjust}, {281, &DxfDimStyle::dimsd1},
      {282, &DxfDimStyle::dimsd2}, {283, &DxfDimStyle::dimtolj}, {284, &DxfDimStyle::dimtzin},
      {285, &DxfDimStyle::dimaltz}, {286, &DxfDimStyle::dimalttz}, {288, &DxfDimStyle::dimupt},
      {289, &DxfDimStyle::dimatfit}, {290, &DxfDimStyle::dimfxlon}, {371, &DxfDimStyle::dimlwd},
      {372, &DxfDimStyle::dimlwe}};
  struct Hnd { std::int32_t code; Handle DxfDimStyle::*member; };
  static constexpr Hnd kHandles[] = {
      {105, &DxfDimStyle::handle}, {340, &DxfDimStyle::dimtxsty_handle}, {341, &DxfDimStyle::dimldrblk_handle},
      {342, &DxfDimStyle::dimblk_handle}, {343, &DxfDimStyle::dimblk1_handle}, {344, &DxfDimStyle::dimblk2_handle},
      {345, &DxfDimStyle::dimltype_handle}, {346, &DxfDimStyle::dimltex1_handle},
      {347, &DxfDimStyle::dimltex2_handle}};
  if (auto loop = detail::table_record_loop(r, d.extra_codes, {100, 330}, [&](const DxfPair& p) -> DxfResult<bool> {
    switch (p.code) {
      case 2: d.name = std::string(p.value_str()); return true;
      case 3: d.dimpost = p.value; return true;
      case 4: d.dimapost = p.value; return true;
      case 5: d.dimblk = p.value; return true;
      case 6: d.dimblk1 = p.value; return true;
      case 7: d.dimblk2 = p.value; return true;
      case 278: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        d.dimdsep = (v >= 1 && v <= 127) ? static_cast<char32_t>(v) : U'.';
        return true;
      }
      default: break;
    }
    for (const F64& f : kReals) {
      if (f.code == p.code) return detail::f64_mapped(d.*f.member, p);
    }
    for (const I16& f : kInts) {
      if (f.code == p.code) return detail::i16_mapped(d.*f.member, p);
    }
    for (const Hnd& f : kHandles) {
      if (f.code == p.code) {
        d.*f.member = detail::handle_or_zero(p);
        return true;
      }
    }
    return false;
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return d;
}

}  // namespace tarsk
