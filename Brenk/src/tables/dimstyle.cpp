#include <brenk/tables/tables.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/object.hpp>

#include <array>

namespace brenk::tables {

namespace {

using reader::BitReader;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

DwgResult<void> read_bools(BitReader& r, std::initializer_list<bool*> fields) {
  for (bool* f : fields) {
    KIT_TRY_ASSIGN(*f, r.read_b());
  }
  return {};
}
DwgResult<void> read_doubles(BitReader& r, std::initializer_list<double*> fields) {
  for (double* f : fields) {
    KIT_TRY_ASSIGN(*f, r.read_bd());
  }
  return {};
}
DwgResult<void> read_shorts(BitReader& r, std::initializer_list<std::int16_t*> fields) {
  for (std::int16_t* f : fields) {
    KIT_TRY_ASSIGN(auto v, r.read_bs());
    *f = static_cast<std::int16_t>(v);
  }
  return {};
}
// BS values that land in 8-bit fields keep their low 8 bits.
DwgResult<void> read_small_bs(BitReader& r, std::initializer_list<std::uint8_t*> fields) {
  for (std::uint8_t* f : fields) {
    KIT_TRY_ASSIGN(auto v, r.read_bs());
    *f = static_cast<std::uint8_t>(v & 0xFFU);
  }
  return {};
}
DwgResult<void> read_small_rc(BitReader& r, std::initializer_list<std::uint8_t*> fields) {
  for (std::uint8_t* f : fields) {
    KIT_TRY_ASSIGN(*f, r.read_rc());
  }
  return {};
}

// A colour whose index alone is kept; R2004 and later also read past the rest.
DwgResult<std::int16_t> read_color_index(BitReader& r, DwgVersion v) {
  KIT_TRY_ASSIGN(auto index, r.read_bs());
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY(r.read_bl());
    KIT_TRY_ASSIGN(auto flags, r.read_rc());
    if ((flags & 1U) != 0) KIT_TRY(r.read_text(v));
    if ((flags & 2U) != 0) KIT_TRY(r.read_text(v));
  }
  return static_cast<std::int16_t>(index);
}

DwgResult<void> read_r13(BitReader& r, DwgVersion v, DimStyleRecord& d) {
  KIT_TRY(read_bools(r, {&d.dimtol, &d.dimlim, &d.dimtih, &d.dimtoh, &d.dimse1, &d.dimse2, &d.dimalt, &d.dimtofl,
                         &d.dimsah, &d.dimtix, &d.dimsoxd}));
  KIT_TRY(read_small_rc(r, {&d.dimaltd, &d.dimzin}));
  KIT_TRY(read_bools(r, {&d.dimsd1, &d.dimsd2}));
  KIT_TRY(read_small_rc(r, {&d.dimtolj, &d.dimjust, &d.dimfit}));
  KIT_TRY(read_bools(r, {&d.dimupt}));
  KIT_TRY(read_small_rc(r, {&d.dimtzin, &d.dimaltz, &d.dimalttz, &d.dimtad}));
  KIT_TRY(read_shorts(r, {&d.dimunit, &d.dimaunit, &d.dimdec, &d.dimtdec, &d.dimaltu, &d.dimalttd}));
  KIT_TRY(read_doubles(r, {&d.dimscale, &d.dimasz, &d.dimexo, &d.dimdli, &d.dimexe, &d.dimrnd, &d.dimdle, &d.dimtp,
                           &d.dimtm, &d.dimtxt, &d.dimcen, &d.dimtsz, &d.dimaltf, &d.dimlfac, &d.dimtvp, &d.dimtfac,
                           &d.dimgap}));
  for (std::string* text : {&d.dimpost, &d.dimapost, &d.dimblk, &d.dimblk1, &d.dimblk2}) {
    KIT_TRY_ASSIGN(*text, r.read_text(v));
  }
  return read_shorts(r, {&d.dimclrd, &d.dimclre, &d.dimclrt});
}

DwgResult<void> read_r2000(BitReader& r, DwgVersion v, DimStyleRecord& d) {
  const bool r2007 = at_least(v, DwgVersion::R2007);
  KIT_TRY_ASSIGN(d.dimpost, r.read_text(v));
  KIT_TRY_ASSIGN(d.dimapost, r.read_text(v));
  KIT_TRY(read_doubles(r, {&d.dimscale, &d.dimasz, &d.dimexo, &d.dimdli, &d.dimexe, &d.dimrnd, &d.dimdle, &d.dimtp,
                           &d.dimtm}));
  if (r2007) {
    KIT_TRY(read_doubles(r, {&d.dimfxl, &d.dimjogang}));
    KIT_TRY(read_shorts(r, {&d.dimtfill}));
    KIT_TRY_ASSIGN(d.dimtfillclr, read_color_index(r, v));
  }
  KIT_TRY(read_bools(r, {&d.dimtol, &d.dimlim, &d.dimtih, &d.dimtoh, &d.dimse1, &d.dimse2}));
  KIT_TRY(read_small_bs(r, {&d.dimtad, &d.dimzin}));
  KIT_TRY(read_shorts(r, {&d.dimazin}));
  if (r2007) KIT_TRY(read_shorts(r, {&d.dimarcsym}));
  KIT_TRY(read_doubles(r, {&d.dimtxt, &d.dimcen, &d.dimtsz, &d.dimaltf, &d.dimlfac, &d.dimtvp, &d.dimtfac, &d.dimgap,
                           &d.dimltrnd}));
  KIT_TRY(read_bools(r, {&d.dimalt}));
  KIT_TRY(read_small_bs(r, {&d.dimaltd}));
  KIT_TRY(read_bools(r, {&d.dimtofl, &d.dimsah, &d.dimtix, &d.dimsoxd}));
  KIT_TRY_ASSIGN(d.dimclrd, read_color_index(r, v));
  KIT_TRY_ASSIGN(d.dimclre, read_color_index(r, v));
  KIT_TRY_ASSIGN(d.dimclrt, read_color_index(r, v));
  KIT_TRY(read_shorts(r, {&d.dimadec, &d.dimdec, &d.dimtdec, &d.dimaltu, &d.dimalttd, &d.dimaunit, &d.dimfrac,
                          &d.dimunit, &d.dimdsep, &d.dimtmove}));
  KIT_TRY(read_small_bs(r, {&d.dimjust}));
  KIT_TRY(read_bools(r, {&d.dimsd1, &d.dimsd2}));
  KIT_TRY(read_small_bs(r, {&d.dimtolj, &d.dimtzin, &d.dimaltz, &d.dimalttz}));
  KIT_TRY(read_bools(r, {&d.dimupt}));
  KIT_TRY(read_small_bs(r, {&d.dimfit}));
  if (r2007) KIT_TRY(read_bools(r, {&d.dimfxlon}));
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY(r.read_b());
    KIT_TRY(r.read_bd());
    KIT_TRY(r.read_bd());
  }
  return read_shorts(r, {&d.dimlwd, &d.dimlwe});
}

}  // namespace

DwgResult<DimStyleRecord> decode_dimstyle(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  KIT_TRY_ASSIGN(auto stream, reader::probe_handle_stream(data, offset, v));
  BitReader r(data, offset);
  KIT_TRY_ASSIGN(auto h, reader::read_object_header_xdic(r, v));
  DimStyleRecord d;
  KIT_TRY_ASSIGN(d.name, r.read_text(v));
  KIT_TRY(reader::skip_xref_flags(r, v));
  if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY(read_r2000(r, v, d));
  } else {
    KIT_TRY(read_r13(r, v, d));
  }
  KIT_TRY(r.read_b());
  if (stream) r.seek_bit(*stream);
  KIT_TRY(r.read_handle());  // owner
  for (std::uint64_t i = 0; i < h.reactor_count; ++i) KIT_TRY(r.read_handle());
  if (!at_least(v, DwgVersion::R2004) || !h.xdic_missing) KIT_TRY(r.read_handle());
  KIT_TRY(r.read_handle());  // external reference block
  if (auto style = r.read_handle()) d.text_style = reader::resolve_handle_ref(style->value, style->code, h.handle);
  return d;
}

}  // namespace brenk::tables
