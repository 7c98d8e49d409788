#include <kit/text/codepage.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <fmt/format.h>

#include <array>
#include <memory>

namespace kit::codepage {
namespace {

enum class Width : std::uint8_t { Single, Multi, Utf8 };

struct PageInfo {
  CodePage page;
  std::string_view name;
  const char* icu_name;
  Width width;
};

// clang-format off
constexpr std::array kPages{
    PageInfo{CodePage::Dos437, "DOS437", "ibm-437_P100-1995", Width::Single},
    PageInfo{CodePage::Dos720, "DOS720", "ibm-720_P100-1997", Width::Single},
    PageInfo{CodePage::Dos737, "DOS737", "ibm-737_P100-1997", Width::Single},
    PageInfo{CodePage::Dos775, "DOS775", "ibm-775_P100-1996", Width::Single},
    PageInfo{CodePage::Dos850, "DOS850", "ibm-850_P100-1995", Width::Single},
    PageInfo{CodePage::Dos852, "DOS852", "ibm-852_P100-1995", Width::Single},
    PageInfo{CodePage::Dos855, "DOS855", "ibm-855_P100-1995", Width::Single},
    PageInfo{CodePage::Dos857, "DOS857", "ibm-857_P100-1995", Width::Single},
    PageInfo{CodePage::Dos858, "DOS858", "ibm-858_P100-1997", Width::Single},
    PageInfo{CodePage::Dos860, "DOS860", "ibm-860_P100-1995", Width::Single},
    PageInfo{CodePage::Dos861, "DOS861", "ibm-861_P100-1995", Width::Single},
    PageInfo{CodePage::Dos862, "DOS862", "ibm-862_P100-1995", Width::Single},
    PageInfo{CodePage::Dos863, "DOS863", "ibm-863_P100-1995", Width::Single},
    PageInfo{CodePage::Dos864, "DOS864", "ibm-864_X110-1999", Width::Single},
    PageInfo{CodePage::Dos865, "DOS865", "ibm-865_P100-1995", Width::Single},
    PageInfo{CodePage::Dos866, "DOS866", "ibm-866_P100-1995", Width::Single},
    PageInfo{CodePage::Dos869, "DOS869", "ibm-869_P100-1995", Width::Single},
    PageInfo{CodePage::Ansi874, "ANSI_874", "windows-874-2000", Width::Single},
    PageInfo{CodePage::Ansi932, "ANSI_932", "ibm-943_P15A-2003", Width::Multi},
    PageInfo{CodePage::Ansi936, "ANSI_936", "windows-936-2000", Width::Multi},
    PageInfo{CodePage::Ansi949, "ANSI_949", "windows-949-2000", Width::Multi},
    PageInfo{CodePage::Ansi950, "ANSI_950", "windows-950-2000", Width::Multi},
    PageInfo{CodePage::Ansi1250, "ANSI_1250", "ibm-5346_P100-1998", Width::Single},
    PageInfo{CodePage::Ansi1251, "ANSI_1251", "ibm-5347_P100-1998", Width::Single},
    PageInfo{CodePage::Ansi1252, "ANSI_1252", "ibm-5348_P100-1997", Width::Single},
    PageInfo{CodePage::Ansi1253, "ANSI_1253", "ibm-5349_P100-1998", Width::Single},
    PageInfo{CodePage::Ansi1254, "ANSI_1254", "ibm-5350_P100-1998", Width::Single},
    PageInfo{CodePage::Ansi1255, "ANSI_1255", "ibm-9447_P100-2002", Width::Single},
    PageInfo{CodePage::Ansi1256, "ANSI_1256", "ibm-9448_X100-2005", Width::Single},
    PageInfo{CodePage::Ansi1257, "ANSI_1257", "ibm-9449_P100-2002", Width::Single},
    PageInfo{CodePage::Ansi1258, "ANSI_1258", "ibm-5354_P100-1998", Width::Single},
    PageInfo{CodePage::Macintosh, "MACINTOSH", "macos-0_2-10.2", Width::Single},
    PageInfo{CodePage::Iso8859_1, "ISO8859-1", "ISO-8859-1", Width::Single},
    PageInfo{CodePage::Iso8859_2, "ISO8859-2", "ISO-8859-2", Width::Single},
    PageInfo{CodePage::Iso8859_3, "ISO8859-3", "ISO-8859-3", Width::Single},
    PageInfo{CodePage::Iso8859_4, "ISO8859-4", "ISO-8859-4", Width::Single},
    PageInfo{CodePage::Iso8859_5, "ISO8859-5", "ISO-8859-5", Width::Single},
    PageInfo{CodePage::Iso8859_6, "ISO8859-6", "ISO-8859-6", Width::Single},
    PageInfo{CodePage::Iso8859_7, "ISO8859-7", "ISO-8859-7", Width::Single},
    PageInfo{CodePage::Iso8859_8, "ISO8859-8", "ISO-8859-8", Width::Single},
    PageInfo{CodePage::Iso8859_9, "ISO8859-9", "ISO-8859-9", Width::Single},
    PageInfo{CodePage::Iso8859_10, "ISO8859-10", "ISO-8859-10", Width::Single},
    PageInfo{CodePage::Iso8859_11, "ISO8859-11", "ISO-8859-11", Width::Single},
    PageInfo{CodePage::Iso8859_13, "ISO8859-13", "ISO-8859-13", Width::Single},
    PageInfo{CodePage::Iso8859_14, "ISO8859-14", "ISO-8859-14", Width::Single},
    PageInfo{CodePage::Iso8859_15, "ISO8859-15", "ISO-8859-15", Width::Single},
    PageInfo{CodePage::Utf8, "UTF-8", "UTF-8", Width::Utf8},
};

// Older or alternative spellings found in drawing headers.
struct Alias { std::string_view name; CodePage page; };
constexpr std::array kAliases{
    Alias{"DOS932", CodePage::Ansi932},    Alias{"BIG5", CodePage::Ansi950},
    Alias{"GB2312", CodePage::Ansi936},    Alias{"KSC5601", CodePage::Ansi949},
    Alias{"UTF8", CodePage::Utf8},         Alias{"SHIFT_JIS", CodePage::Ansi932},
    Alias{"ISO-8859-1", CodePage::Iso8859_1},
};
// clang-format on

constexpr std::array<CodePage, kPages.size()> make_all() {
  std::array<CodePage, kPages.size()> out{};
  for (std::size_t i = 0; i < kPages.size(); ++i) out[i] = kPages[i].page;
  return out;
}
constexpr std::array kAll = make_all();

constexpr std::size_t index_of(CodePage page) {
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    if (kPages[i].page == page) return i;
  }
  return kPages.size();
}
static_assert(index_of(CodePage::Ansi1252) < kPages.size());

const PageInfo& info(CodePage page) noexcept {
  const std::size_t i = index_of(page);
  // Only a value cast from outside the enumerators lands here; treat it as the usual default.
  return i < kPages.size() ? kPages[i] : kPages[index_of(CodePage::Ansi1252)];
}

struct ConverterCloser {
  void operator()(UConverter* c) const noexcept { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

struct CachedConverter {
  CodePage page;
  ConverterPtr converter;
  std::array<char32_t, 128> high{};  // single-byte pages: bytes 0x80..0xFF
};

std::array<char32_t, 128> single_byte_table(UConverter* cnv) {
  std::array<char32_t, 128> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const char byte = static_cast<char>(0x80 + i);
    UChar out[4];
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t n = ucnv_toUChars(cnv, out, 4, &byte, 1, &status);
    table[i] = (U_SUCCESS(status) && n == 1) ? static_cast<char32_t>(out[0]) : utf8::kReplacement;
  }
  return table;
}

// Converters are not thread-safe and opening one per call costs more than the conversion of a
// short text, so each thread keeps those it has used.
CachedConverter* converter_for(CodePage page) {
  thread_local std::vector<std::unique_ptr<CachedConverter>> cache;
  for (auto& c : cache) {
    if (c->page == page) return c.get();
  }
  const PageInfo& pi = info(page);
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr cnv(ucnv_open(pi.icu_name, &status));
  if (U_FAILURE(status) || !cnv) return nullptr;
  ucnv_setToUCallBack(cnv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(cnv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return nullptr;
  auto entry = std::make_unique<CachedConverter>(CachedConverter{page, std::move(cnv), {}});
  if (pi.width == Width::Single) entry->high = single_byte_table(entry->converter.get());
  cache.push_back(std::move(entry));
  return cache.back().get();
}

std::string decode_multi_byte(std::string_view bytes, UConverter* cnv) {
  ucnv_reset(cnv);
  std::u16string u16(bytes.size() + 8, u'\0');
  std::size_t used = 0;
  const char* src = bytes.data();
  const char* const src_end = bytes.data() + bytes.size();
  // Each pass either finishes, grows the output, or consumes a bad sequence; the bound is a
  // guard against a converter that reports an error without consuming anything.
  for (std::size_t guard = 0; guard <= bytes.size() + 2; ++guard) {
    UChar* tgt = reinterpret_cast<UChar*>(u16.data()) + used;
    UChar* const tgt_end = reinterpret_cast<UChar*>(u16.data()) + u16.size();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(cnv, &tgt, tgt_end, &src, src_end, nullptr, /*flush=*/true, &status);
    used = static_cast<std::size_t>(tgt - reinterpret_cast<UChar*>(u16.data()));
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      u16.resize(u16.size() * 2);
      continue;
    }
    if (U_SUCCESS(status)) break;
    // Unassigned, illegal or truncated input: one replacement per bad sequence.
    if (used == u16.size()) u16.resize(u16.size() * 2);
    u16[used++] = static_cast<char16_t>(utf8::kReplacement);
    if (src == src_end) break;  // the bad sequence was the tail
  }
  std::string out;
  out.reserve(used * 3 / 2);
  for (std::size_t i = 0; i < used; ++i) {
    char32_t c = u16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < used && u16[i + 1] >= 0xDC00 && u16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(u16[i + 1]) - 0xDC00);
      ++i;
    }
    utf8::append(out, c);
  }
  return out;
}

// One character through ICU; nullopt when the page has no byte sequence for it.
std::optional<std::string> encode_one(UConverter* cnv, char32_t c) {
  UChar units[2];
  std::int32_t n = 0;
  if (c < 0x10000) {
    units[n++] = static_cast<UChar>(c);
  } else {
    units[n++] = static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10));
    units[n++] = static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
  char out[16];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t len = ucnv_fromUChars(cnv, out, sizeof out, units, n, &status);
  if (U_FAILURE(status) || len <= 0) return std::nullopt;
  return std::string(out, static_cast<std::size_t>(len));
}

std::string substitute(char32_t c, Unmappable mode) {
  switch (mode) {
    case Unmappable::Fail:
      break;
    case Unmappable::DxfEscape: {
      // Readers take exactly four digits: a character beyond the first plane goes as its two
      // UTF-16 surrogates, which they join again.
      const auto v = static_cast<std::uint32_t>(c);
      if (v < 0x10000) return fmt::format("\\U+{:04X}", v);
      return fmt::format("\\U+{:04X}\\U+{:04X}", 0xD800 + ((v - 0x10000) >> 10), 0xDC00 + ((v - 0x10000) & 0x3FF));
    }
    case Unmappable::NumericCharRef:
      return fmt::format("&#{};", static_cast<std::uint32_t>(c));
    case Unmappable::Question:
      return "?";
  }
  return {};
}

}  // namespace

std::span<const CodePage> all() { return kAll; }

std::string_view name(CodePage page) noexcept { return info(page).name; }

std::optional<CodePage> from_number(std::uint32_t windows_number) noexcept {
  for (const PageInfo& p : kPages) {
    if (static_cast<std::uint32_t>(p.page) == windows_number) return p.page;
  }
  return std::nullopt;
}

std::optional<CodePage> from_name(std::string_view text) noexcept {
  for (const PageInfo& p : kPages) {
    if (iequals_ascii(text, p.name)) return p.page;
  }
  for (const Alias& a : kAliases) {
    if (iequals_ascii(text, a.name)) return a.page;
  }
  for (std::string_view prefix : {std::string_view(""), std::string_view("CP"), std::string_view("WINDOWS-")}) {
    if (text.size() > prefix.size() && iequals_ascii(text.substr(0, prefix.size()), prefix)) {
      if (auto number = parse_int<std::uint32_t>(text.substr(prefix.size()))) {
        // parse_int accepts a leading '+', which no code-page name has.
        if (text[prefix.size()] != '+') return from_number(*number);
      }
    }
  }
  return std::nullopt;
}

std::string decode(std::span<const std::uint8_t> bytes, CodePage page) {
  return decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), page);
}

std::string decode(std::string_view bytes, CodePage page) {
  const PageInfo& pi = info(page);
  if (pi.width == Width::Utf8) return utf8::sanitize(bytes);
  CachedConverter* cached = converter_for(page);
  // Without ICU data for the page, Latin-1 at least keeps every byte visible.
  if (cached == nullptr) return utf8::decode_or_latin1(bytes);
  if (pi.width == Width::Multi) return decode_multi_byte(bytes, cached->converter.get());
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else {
      utf8::append(out, cached->high[b - 0x80]);
    }
  }
  return out;
}

std::string EncodeError::to_string() const {
  switch (kind) {
    case Kind::Unmappable:
      return fmt::format("U+{:04X} at offset {} cannot be written in {}", static_cast<std::uint32_t>(code_point),
                         offset, name(page));
    case Kind::InvalidUtf8:
      return fmt::format("invalid UTF-8 at offset {}", offset);
  }
  return {};
}

Result<std::vector<std::uint8_t>, EncodeError> encode(std::string_view text, CodePage page, Unmappable unmappable) {
  const PageInfo& pi = info(page);
  CachedConverter* cached = pi.width == Width::Utf8 ? nullptr : converter_for(page);
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  const auto push = [&out](std::string_view bytes) {
    for (char c : bytes) out.push_back(static_cast<std::uint8_t>(c));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {  // every supported page is ASCII-compatible
      out.push_back(b);
      ++i;
      continue;
    }
    auto decoded = utf8::next_code_point(text, i);
    if (!decoded && unmappable == Unmappable::Fail) {
      return Err(EncodeError{EncodeError::Kind::InvalidUtf8, i, 0, page});
    }
    const char32_t c = decoded ? decoded->value : utf8::kReplacement;
    const std::size_t length = decoded ? decoded->length : decoded.error().length;
    if (pi.width == Width::Utf8) {
      std::string bytes;
      utf8::append(bytes, c);
      push(bytes);
    } else if (auto bytes = cached != nullptr ? encode_one(cached->converter.get(), c) : std::nullopt) {
      push(*bytes);
    } else if (unmappable == Unmappable::Fail) {
      return Err(EncodeError{EncodeError::Kind::Unmappable, i, c, page});
    } else {
      push(substitute(c, unmappable));
    }
    i += length;
  }
  return out;
}

}  // namespace kit::codepage
