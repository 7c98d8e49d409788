#include <brenk/reader/header_vars.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>

#include <algorithm>
#include <array>
#include <string>

namespace brenk::reader {

namespace {

constexpr std::array<std::uint8_t, 16> kHeaderSentinel{0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                                       0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }
bool r13_r14(DwgVersion v) { return version_index(v) <= version_index(DwgVersion::R14); }
bool r2000_r2004(DwgVersion v) { return v == DwgVersion::R2000 || v == DwgVersion::R2004; }

DwgResult<void> skip_bd(BitReader& r, int n) {
  for (int i = 0; i < n; ++i) KIT_TRY(r.read_bd());
  return {};
}
DwgResult<void> skip_bs(BitReader& r, int n) {
  for (int i = 0; i < n; ++i) KIT_TRY(r.read_bs());
  return {};
}
DwgResult<void> skip_bl(BitReader& r, int n) {
  for (int i = 0; i < n; ++i) KIT_TRY(r.read_bl());
  return {};
}
DwgResult<void> skip_3bd(BitReader& r, int n) {
  for (int i = 0; i < n; ++i) KIT_TRY(r.read_3bd());
  return {};
}
DwgResult<void> skip_h(BitReader& r, int n) {
  for (int i = 0; i < n; ++i) KIT_TRY(r.read_handle());
  return {};
}
DwgResult<void> skip_b(BitReader& r, int n) {
  for (int i = 0; i < n; ++i) KIT_TRY(r.read_b());
  return {};
}
DwgResult<void> skip_tv(BitReader& r, int n) {
  for (int i = 0; i < n; ++i) KIT_TRY(r.read_tv());
  return {};
}

// Steps 1 to 34: everything up to the model-space extents.
DwgResult<void> read_main(BitReader& r, std::span<const std::uint8_t> data, DwgVersion v, HeaderVars& h) {
  KIT_TRY(r.read_rl());
  if (at_least(v, DwgVersion::R2010)) KIT_TRY(r.read_rl());
  std::uint64_t handle_stream_start = 0;
  if (at_least(v, DwgVersion::R2007)) {
    const std::uint64_t at = r.position();
    KIT_TRY_ASSIGN(auto bits, r.read_rl());
    handle_stream_start = at + bits;
  }
  if (at_least(v, DwgVersion::R2013)) KIT_TRY(r.read_bll());
  KIT_TRY(skip_bd(r, 4));
  if (!at_least(v, DwgVersion::R2007)) KIT_TRY(skip_tv(r, 4));
  KIT_TRY(skip_bl(r, 2));
  if (r13_r14(v)) KIT_TRY(r.read_bs());
  if (!at_least(v, DwgVersion::R2004)) KIT_TRY(r.read_handle());

  // Step 10: the flag bits; which of them are FILLMODE, PSLTSCALE and TILEMODE depends on version.
  const int n = r13_r14(v) ? 26 : (v == DwgVersion::R2000 ? 20 : 21);
  const int fill_at = r13_r14(v) ? 6 : 5;
  const int psltscale_at = r13_r14(v) ? 8 : 7;
  const int tile_at = r13_r14(v) ? 20 : (v == DwgVersion::R2000 ? 15 : 16);
  std::array<bool, 26> bits{};
  for (int i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(bits[static_cast<std::size_t>(i)], r.read_b());
  }
  h.fillmode = bits[static_cast<std::size_t>(fill_at)];
  h.psltscale = bits[static_cast<std::size_t>(psltscale_at)];
  h.tilemode = bits[static_cast<std::size_t>(tile_at)];
  if (kit::env::get("BRENK_HDR_BOOLS")) {
    std::string list;
    for (int j = 0; j < n; ++j) list += (j ? ", " : "") + std::string(bits[static_cast<std::size_t>(j)] ? "true" : "false");
    kit::diag::eprintln("[HDRBOOLS] n={} [{}]", n, list);
  }

  KIT_TRY_ASSIGN(h.proxygraphics, r.read_bs());
  if (r13_r14(v)) KIT_TRY(r.read_bs());
  KIT_TRY_ASSIGN(h.treedepth, r.read_bs());
  KIT_TRY_ASSIGN(h.lunits, r.read_bs());
  KIT_TRY_ASSIGN(h.luprec, r.read_bs());
  KIT_TRY_ASSIGN(h.aunits, r.read_bs());
  KIT_TRY_ASSIGN(h.auprec, r.read_bs());
  if (r13_r14(v)) {
    KIT_TRY_ASSIGN(h.osmode, r.read_bs());
  }
  KIT_TRY_ASSIGN(h.attmode, r.read_bs());
  if (r13_r14(v)) {
    KIT_TRY_ASSIGN(h.coords, r.read_bs());
  }
  KIT_TRY_ASSIGN(h.pdmode, r.read_bs());
  if (r13_r14(v)) {
    KIT_TRY_ASSIGN(h.pickstyle, r.read_bs());
  }
  if (at_least(v, DwgVersion::R2004)) KIT_TRY(skip_bl(r, 3));
  KIT_TRY(skip_bs(r, 19));
  KIT_TRY_ASSIGN(h.ltscale, r.read_bd());
  KIT_TRY_ASSIGN(h.textsize, r.read_bd());
  KIT_TRY_ASSIGN(h.tracewid, r.read_bd());
  KIT_TRY_ASSIGN(h.sketchinc, r.read_bd());
  KIT_TRY_ASSIGN(h.filletrad, r.read_bd());
  KIT_TRY_ASSIGN(h.thickness, r.read_bd());
  KIT_TRY_ASSIGN(h.angbase, r.read_bd());
  KIT_TRY_ASSIGN(h.pdsize, r.read_bd());
  KIT_TRY(skip_bd(r, 13));
  if (!at_least(v, DwgVersion::R2007)) KIT_TRY(r.read_tv());
  KIT_TRY(skip_bl(r, 4));
  if (at_least(v, DwgVersion::R2004)) KIT_TRY(skip_bl(r, 3));
  KIT_TRY(skip_bl(r, 4));

  // Step 25: CECOLOR.
  KIT_TRY_ASSIGN(auto color_index, r.read_bs());
  h.cecolor = color_index;
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(auto value, r.read_bl());
    KIT_TRY_ASSIGN(auto flags, r.read_rc());
    if (v == DwgVersion::R2004) {
      if ((flags & 1U) != 0) KIT_TRY(r.read_tv());
      if ((flags & 2U) != 0) KIT_TRY(r.read_tv());
    }
    switch (value >> 24) {
      case 0xC1: h.cecolor = 0; break;
      case 0xC3: h.cecolor = static_cast<std::uint16_t>(value & 0x3FFU); break;
      default: h.cecolor = 256; break;
    }
  }

  h.handseed_bit_pos = r.position();
  KIT_TRY_ASSIGN(auto seed, r.read_handle());
  h.handseed = seed.value;

  if (!at_least(v, DwgVersion::R2007)) {
    KIT_TRY_ASSIGN(auto clayer, r.read_handle());
    KIT_TRY_ASSIGN(auto textstyle, r.read_handle());
    KIT_TRY_ASSIGN(auto celtype, r.read_handle());
    KIT_TRY_ASSIGN(auto dimstyle, r.read_handle());
    KIT_TRY(r.read_handle());  // CMLSTYLE
    h.clayer = clayer.value;
    h.textstyle = textstyle.value;
    h.celtype = celtype.value;
    h.dimstyle = dimstyle.value;
  } else {
    BitReader hr(data, handle_stream_start / 8, static_cast<std::uint8_t>(handle_stream_start % 8));
    std::array<std::uint64_t, 5> handles{};
    bool ok = true;
    for (auto& value : handles) {
      auto ref = hr.read_handle();
      if (!ref) {
        ok = false;
        break;
      }
      value = ref->value;
    }
    if (ok) {
      h.clayer = handles[0];
      h.textstyle = handles[1];
      h.celtype = handles[2];
      h.dimstyle = handles[4];
    }
  }

  if (at_least(v, DwgVersion::R2000)) KIT_TRY(r.read_bd());
  // Paper space: INSBASE, EXTMIN, EXTMAX, LIMMIN, LIMMAX, ELEVATION, UCSORG, UCSXDIR, UCSYDIR.
  KIT_TRY(skip_3bd(r, 3));
  KIT_TRY(r.read_2rd());
  KIT_TRY(r.read_2rd());
  KIT_TRY(r.read_bd());
  KIT_TRY(skip_3bd(r, 3));
  if (!at_least(v, DwgVersion::R2007)) KIT_TRY(r.read_handle());
  if (r2000_r2004(v)) {
    KIT_TRY(r.read_handle());
    KIT_TRY(r.read_bs());
    KIT_TRY(r.read_handle());
  }
  if (at_least(v, DwgVersion::R2007)) KIT_TRY(r.read_bs());
  if (at_least(v, DwgVersion::R2000)) KIT_TRY(skip_3bd(r, 6));

  // Model space.
  KIT_TRY_ASSIGN(h.insbase, r.read_3bd());
  KIT_TRY_ASSIGN(h.extmin, r.read_3bd());
  KIT_TRY_ASSIGN(h.extmax, r.read_3bd());
  KIT_TRY_ASSIGN(h.limmin, r.read_2rd());
  KIT_TRY_ASSIGN(h.limmax, r.read_2rd());
  KIT_TRY_ASSIGN(h.elevation, r.read_bd());
  return {};
}

// Steps 35 to 63 (R2000 and later); the caller drops an error here.
DwgResult<void> read_tail(BitReader& r, DwgVersion v, HeaderVars& h) {
  const bool r2007 = at_least(v, DwgVersion::R2007);
  KIT_TRY(skip_3bd(r, 3));
  if (r2000_r2004(v)) {
    KIT_TRY(skip_h(r, 2));
    KIT_TRY(r.read_bs());
    KIT_TRY(r.read_handle());
  }
  if (r2007) KIT_TRY(r.read_bs());
  KIT_TRY(skip_3bd(r, 6));
  if (r2000_r2004(v)) KIT_TRY(skip_tv(r, 2));
  KIT_TRY(skip_bd(r, 9));
  if (r2007) {
    KIT_TRY(skip_bd(r, 2));
    KIT_TRY(r.read_bs());
    KIT_TRY(r.read_cmc_header(v));
  }
  KIT_TRY(skip_b(r, 6));
  KIT_TRY(skip_bs(r, 3));
  if (r2007) KIT_TRY(r.read_bs());
  KIT_TRY(skip_bd(r, 9));
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_bs());
  KIT_TRY(skip_b(r, 4));
  for (int i = 0; i < 3; ++i) KIT_TRY(r.read_cmc_header(v));
  KIT_TRY(skip_bs(r, 11));
  KIT_TRY(skip_b(r, 2));
  KIT_TRY(skip_bs(r, 4));
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_bs());
  if (r2007) KIT_TRY(r.read_b());
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY(r.read_b());
    KIT_TRY(skip_bd(r, 2));
  }
  if (r2000_r2004(v)) KIT_TRY(skip_h(r, 5));
  KIT_TRY(skip_bs(r, 2));
  if (r2000_r2004(v)) KIT_TRY(skip_h(r, 9));
  if (v == DwgVersion::R2000) KIT_TRY(r.read_handle());
  if (r2000_r2004(v)) KIT_TRY(skip_h(r, 3));
  KIT_TRY(skip_bs(r, 2));
  if (r2000_r2004(v)) {
    KIT_TRY(skip_tv(r, 2));
    KIT_TRY(skip_h(r, 3));
  }
  if (v == DwgVersion::R2004) KIT_TRY(skip_h(r, 2));
  KIT_TRY_ASSIGN(auto flags, r.read_bl());
  h.lwdisplay = flags <= 0x3FFF && (flags & 0x200U) == 0;
  if (auto units = r.read_bs()) h.insunits = *units;
  return {};
}

}  // namespace

DwgResult<HeaderVars> read_header_vars(std::span<const std::uint8_t> data, DwgVersion version) {
  const auto found = std::search(data.begin(), data.end(), kHeaderSentinel.begin(), kHeaderSentinel.end());
  if (data.size() < 16 || found == data.end()) {
    return kit::Err(DwgError(DwgError::SentinelMismatch{"HeaderVars"}));
  }
  const auto start = static_cast<std::uint64_t>(found - data.begin()) + 16;
  BitReader r(data, start);
  HeaderVars h;
  KIT_TRY(read_main(r, data, version, h));
  if (at_least(version, DwgVersion::R2000)) {
    HeaderVars tail = h;
    if (read_tail(r, version, tail)) h = tail;
    else h.lwdisplay = false;
  }
  return h;
}

}  // namespace brenk::reader
