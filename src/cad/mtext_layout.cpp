#include <orvo/cad/mtext_layout.hpp>

#include <orvo/cad/text_metrics.hpp>
#include <orvo/cad/text_utils.hpp>
#include <orvo/cad/field.hpp>
#include <orvo/cad/shx_extents.hpp>
#include <orvo/cad/shx_font_cache.hpp>

#include <kit/num.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::cad {

namespace {

// Width per character and unit height when no metrics exist at all.
constexpr double kFallbackAdvance = 0.7;
constexpr double kDefaultAverageWidth = 0.6163;
constexpr double kDefaultDescentRatio = 0.296;
constexpr double kExactPitch = 1.6666666666666667;
// Columns beyond this count come only from damaged data.
constexpr std::size_t kMaxColumns = 4096;

bool is_white(char32_t c) {
  return (c >= 9 && c <= 13) || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The SHX font of a run: its own font unless that is a family, else the entity's font.
shx::SharedFont run_shx_font(const MText& m, const MTextRun* run) {
  if (run && run->font_is_family) return nullptr;
  const std::string_view name = run && run->font ? std::string_view(*run->font) : std::string_view(m.font);
  if (name.empty()) return nullptr;
  return shx::lookup_font(shx::shx_key(name));
}

double entity_width_factor(const MText& m) { return m.width_factor > 0.0 ? m.width_factor : 1.0; }

// The metrics key of a TrueType font name: the named family the font resolves to when it has
// metrics, else the proportional fallback.
std::string metrics_key(std::string_view name) {
  if (!name.empty()) {
    const text_metrics::GuiFamily family = text_metrics::font_data_by_name(name, false, false);
    if (family.kind == text_metrics::GuiFamily::Kind::Named && text_metrics::metrics_for_font(family.key)) {
      return family.key;
    }
  }
  return std::string(text_metrics::kProportionalFont);
}

// Width in cap heights from registered metrics; none when not even the fallback has any.
std::optional<double> metrics_width(std::string_view font, std::string_view text, MeasureMode mode = MeasureMode::Advance) {
  const std::string key = metrics_key(font);
  return mode == MeasureMode::Ink ? text_metrics::text_width_ink(key, text) : text_metrics::text_width(key, text);
}

double measure_tabs(const MText& m, const MTextParagraph& line, std::string_view text, MeasureMode mode) {
  std::vector<MTextRun> source = line.runs;
  if (source.empty()) {
    MTextRun r;
    r.text = std::string(text);
    source.push_back(std::move(r));
  }
  const std::vector<MTextRun> runs = split_runs_at_tabs(source);
  if (runs.empty()) return 0.0;
  std::size_t last_real = runs.size();
  for (std::size_t i = runs.size(); i-- > 0;) {
    if (!runs[i].text.empty() && runs[i].text != "\t") {
      last_real = i;
      break;
    }
  }
  const double pitch = 4.0 * std::max(m.height, 1e-9);
  double x = 0.0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const MTextRun& r = runs[i];
    if (r.text == "\t") {
      std::optional<double> stop;
      if (m.width > 0.0) {
        for (double t : line.tab_stops) {
          if (t > x + 1e-9) {
            stop = t;
            break;
          }
        }
      }
      x = stop ? *stop : (std::floor(x / pitch) + 1.0) * pitch;
    } else if (!r.text.empty()) {
      MTextParagraph one = line;
      one.runs = {r};
      one.text = r.text;
      x += measure_mtext_run(m, one, r.text, (i == last_real && mode == MeasureMode::Ink) ? MeasureMode::Ink
                                                                                          : MeasureMode::Advance);
    }
  }
  return x;
}

}  // namespace

double tracking_extra(const MText& m, const MTextRun& run, double h) {
  const double a = run.tracking ? *run.tracking - 1.0 : 0.0;
  if (std::abs(a) < 1e-9) return 0.0;
  double k = kDefaultAverageWidth;
  const bool run_file_font = run.font && !run.font_is_family;
  const bool entity_shx = !run.font && shx::is_shx_font_name(m.font);
  if (run_file_font || entity_shx) {
    k = 0.75;
  } else {
    const std::string_view name = run.font ? std::string_view(*run.font) : std::string_view(m.font);
    if (const text_metrics::SharedMetrics fm = text_metrics::metrics_for_font(metrics_key(name))) k = fm->average_width;
  }
  return h * a * k;
}

double measure_mtext_run(const MText& m, const MTextParagraph& line, std::string_view text, MeasureMode mode) {
  if (text.find('\t') != std::string_view::npos) return measure_tabs(m, line, text, mode);
  if (text == line.text && line.runs.size() >= 2) {
    std::size_t last = line.runs.size();
    for (std::size_t i = line.runs.size(); i-- > 0;) {
      if (!line.runs[i].text.empty()) {
        last = i;
        break;
      }
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
      const MTextRun& r = line.runs[i];
      if (r.text.empty()) continue;
      MTextParagraph one = line;
      one.runs = {r};
      one.text = r.text;
      sum += measure_mtext_run(m, one, r.text, i == last ? mode : MeasureMode::Advance);
    }
    return sum;
  }
  double c = m.height;
  if (!line.runs.empty()) {
    c = -std::numeric_limits<double>::infinity();
    for (const MTextRun& r : line.runs) c = std::fmax(c, r.resolved_height(m.height));
  }
  const MTextRun* first = line.runs.empty() ? nullptr : &line.runs.front();
  if (first && first->stack && (text == first->text || text == line.text)) {
    if (const std::optional<StackLayout> st = stack_layout(m.font, *first, first->resolved_height(m.height), m.height)) {
      return st->width;
    }
  }
  double f = entity_width_factor(m);
  if (first && first->width_factor) f *= *first->width_factor;
  const double n = static_cast<double>(kit::utf8::code_point_count(text));
  const double t = first ? tracking_extra(m, *first, c) : 0.0;
  if (const shx::SharedFont font = run_shx_font(m, first)) {
    return t * n + (mode == MeasureMode::Ink ? shx::measure_text_ink(*font, text, c, f) : shx::measure_text(*font, text, c, f));
  }
  const std::string_view family =
      first && first->font_is_family && first->font ? std::string_view(*first->font) : std::string_view(m.font);
  double width = 0.0;
  if (const std::optional<double> w = metrics_width(family, text, mode)) {
    width = c * *w;
  } else {
    width = c * n * kFallbackAdvance;
  }
  return t * n + f * width;
}

double line_height(const MText& m, std::span<const MTextRun> runs) {
  if (runs.empty()) return m.height;
  double h = -std::numeric_limits<double>::infinity();
  for (const MTextRun& r : runs) {
    const double c = r.resolved_height(m.height);
    h = std::fmax(h, c);
    if (r.stack) {
      if (const std::optional<StackLayout> st = stack_layout(m.font, r, c, m.height)) h = std::fmax(h, st->top);
    }
  }
  return h;
}

double line_extent(const MText& m, const MTextParagraph& line) {
  const double h = line_height(m, line.runs);
  if (!line.runs.empty() && line.runs.front().font_is_family) return h;
  if (const shx::SharedFont font = run_shx_font(m, line.runs.empty() ? nullptr : &line.runs.front())) {
    return std::fmax(h, shx::glyph_extent(*font, line.text, h).first);
  }
  return h;
}

StackBox measure_text_box(std::string_view entity_font, const MTextRun& run, std::string_view text, double h,
                          double wf) {
  StackBox box;
  const bool inked = !kit::utf8::trim(text).empty();
  shx::SharedFont font;
  if (!run.font_is_family) {
    const std::string_view name = run.font ? std::string_view(*run.font) : entity_font;
    if (!name.empty()) font = shx::lookup_font(shx::shx_key(name));
  }
  if (font) {
    box.left_offset = shx::leading_offset(*font, text, h, wf);
    box.ink_width = shx::measure_text_ink(*font, text, h, wf);
    box.advance = shx::measure_text(*font, text, h, wf);
    box.ascent = inked ? h : 0.0;
    box.descent = (text_has_descender(text) && font->above != 0) ? -h * font->below / font->above : 0.0;
    return box;
  }
  const std::string key = metrics_key(run.font ? std::string_view(*run.font) : entity_font);
  if (text_metrics::metrics_for_font(key)) {
    box.left_offset = wf * h * text_metrics::leading_bearing(key, text).value_or(0.0);
    box.ink_width = wf * h * text_metrics::text_width_ink(key, text).value_or(0.0);
    box.advance = wf * h * text_metrics::text_width(key, text).value_or(0.0);
    const std::optional<double> top = text_metrics::ink_top(key, text);
    box.ascent = top ? h * *top : (inked ? h : 0.0);
    box.descent = h * text_metrics::ink_bottom(key, text).value_or(0.0);
    return box;
  }
  box.ink_width = 0.7 * h * wf * static_cast<double>(kit::utf8::code_point_count(text));
  box.advance = box.ink_width;
  box.ascent = inked ? h : 0.0;
  return box;
}

std::optional<StackLayout> stack_layout(std::string_view entity_font, const MTextRun& run, double h,
                                        double entity_height) {
  if (!run.stack) return std::nullopt;
  const double wf = run.width_factor.value_or(1.0);
  const StackBox upper = measure_text_box(entity_font, run, run.stack->top, h, wf);
  const StackBox lower = measure_text_box(entity_font, run, run.stack->bottom, h, wf);
  const double a = !run.valign_set ? 0.0 : run.valign == 1 ? 0.5 : run.valign == 2 ? 1.0 : 0.0;
  return layout_stacked_fraction(run.stack->separator, h, upper, lower, entity_height, a);
}

double word_leading_offset(const MText& m, std::span<const MTextRun> runs, std::string_view word) {
  if (!runs.empty() && runs.front().font_is_family) return 0.0;
  const shx::SharedFont font = run_shx_font(m, runs.empty() ? nullptr : &runs.front());
  if (!font) return 0.0;
  double f = entity_width_factor(m);
  if (!runs.empty() && runs.front().width_factor) f *= *runs.front().width_factor;
  return shx::leading_offset(*font, word, line_height(m, runs), f);
}

bool text_has_descender(std::string_view text) {
  static constexpr std::u32string_view kDescenders = U"gjpq y,;()[]{}$\u00B5\u00C7\u00E7\u015E\u015F@";
  for (char32_t c : kit::utf8::decode(text)) {
    if (c != ' ' && kDescenders.find(c) != std::u32string_view::npos) return true;
  }
  return false;
}

std::vector<MTextRun> split_runs_at_tabs(std::span<const MTextRun> runs) {
  std::vector<MTextRun> out;
  for (const MTextRun& r : runs) {
    if (r.text.find('\t') == std::string::npos) {
      out.push_back(r);
      continue;
    }
    std::string_view rest = r.text;
    while (!rest.empty()) {
      const std::size_t tab = rest.find('\t');
      const std::string_view stretch = rest.substr(0, tab);
      if (!stretch.empty()) {
        MTextRun piece = r;
        piece.text = std::string(stretch);
        out.push_back(std::move(piece));
      }
      if (tab == std::string_view::npos) break;
      MTextRun t = r;
      t.text.assign(1, '\t');
      t.stack.reset();
      out.push_back(std::move(t));
      rest.remove_prefix(tab + 1);
    }
  }
  return out;
}

double font_descent_ratio(std::string_view font) {
  if (!font.empty()) {
    if (const shx::SharedFont shx_font = shx::lookup_font(shx::shx_key(font)); shx_font && shx_font->above != 0) {
      return static_cast<double>(shx_font->below) / shx_font->above;
    }
  }
  const text_metrics::SharedMetrics fm = text_metrics::metrics_for_font(metrics_key(font));
  return fm ? fm->descent : kDefaultDescentRatio;
}

std::string_view last_word(std::string_view text) {
  const std::u32string s = kit::utf8::decode(text);
  std::size_t end = s.size();
  while (end > 0 && is_white(s[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && !is_white(s[begin - 1])) --begin;
  // Map code-point positions back to byte offsets.
  std::size_t byte = 0, cp = 0, b0 = 0, b1 = 0;
  while (byte <= text.size()) {
    if (cp == begin) b0 = byte;
    if (cp == end) {
      b1 = byte;
      break;
    }
    if (byte == text.size()) break;
    const auto next = kit::utf8::next_code_point(text, byte);
    byte += next ? next->length : 1;
    ++cp;
  }
  return text.substr(b0, b1 - b0);
}

double line_advance(const MText& m, std::span<const MTextParagraph> lines, std::size_t n) {
  const MTextParagraph& cur = lines[n];
  const MTextParagraph& prev = lines[n - 1];
  double p = 0.0;
  if (cur.starts_paragraph) p = std::max(cur.space_before, 0.0) + std::max(prev.space_after, 0.0);
  if (m.line_spacing_style == 2) return p + m.height * m.line_spacing_factor * kExactPitch;
  return p + ((m.height + line_height(m, prev.runs)) / 3.0 + line_extent(m, cur)) * m.line_spacing_factor;
}

namespace {

// One paragraph being wrapped: its characters and the run each came from.
struct WrapState {
  const MText& m;
  const MTextParagraph& para;
  std::u32string chars;
  std::vector<std::size_t> run_of;
  std::vector<MTextParagraph>& out;
  bool emitted = false;

  std::vector<MTextRun> range_runs(std::size_t from, std::size_t to) const {
    std::vector<MTextRun> pieces;
    if (para.runs.empty()) return pieces;
    std::size_t i = from;
    while (i < to && i < chars.size()) {
      std::size_t j = i;
      while (j < to && j < chars.size() && run_of[j] == run_of[i]) ++j;
      if (run_of[i] < para.runs.size()) {
        MTextRun piece = para.runs[run_of[i]];
        piece.text = kit::utf8::encode(std::u32string_view(chars).substr(i, j - i));
        piece.stack.reset();
        pieces.push_back(std::move(piece));
      }
      i = j;
    }
    return pieces;
  }

  double range_width(std::size_t from, std::size_t to) const {
    const std::vector<MTextRun> pieces = range_runs(from, to);
    if (pieces.empty()) {
      const std::string text = kit::utf8::encode(std::u32string_view(chars).substr(from, to - from));
      return measure_mtext_run(m, para, text, MeasureMode::Ink) - word_leading_offset(m, para.runs, last_word(text));
    }
    double sum = 0.0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      MTextParagraph one = para;
      one.runs = {pieces[k]};
      one.text = pieces[k].text;
      sum += measure_mtext_run(m, one, one.text, k + 1 == pieces.size() ? MeasureMode::Ink : MeasureMode::Advance);
    }
    const MTextRun& last = pieces.back();
    return sum - word_leading_offset(m, std::span<const MTextRun>(&last, 1), last_word(last.text));
  }

  double avail(double wrap_width) const {
    const double indent = emitted ? para.indent_left : para.indent_left + para.indent_first;
    return std::max(wrap_width - (std::max(indent, 0.0) + std::max(para.indent_right, 0.0)), m.height);
  }

  void emit(std::size_t from, std::size_t to) {
    MTextParagraph line = para;
    line.text = kit::utf8::encode(std::u32string_view(chars).substr(from, to - from));
    line.runs = range_runs(from, to);
    line.starts_paragraph = !emitted;
    line.ends_paragraph = false;
    out.push_back(std::move(line));
    emitted = true;
  }
};

// More copies than this of a whitespace-only paragraph would only exhaust memory.
constexpr std::uint64_t kMaxBlankLineCopies = 10'000;

}  // namespace

std::vector<MTextParagraph> layout_mtext(const MText& m, const std::vector<MTextParagraph>& paragraphs) {
  std::vector<MTextParagraph> out;
  const double wrap_width =
      (m.column_type != 0 && m.column_count >= 2 && m.column_width > 0.0) ? m.column_width : m.width;
  for (const MTextParagraph& para : paragraphs) {
    if (para.text.empty()) {
      out.push_back(para);
      continue;
    }
    WrapState st{m, para, kit::utf8::decode(para.text), {}, out};
    const bool all_white = std::all_of(st.chars.begin(), st.chars.end(), is_white);
    if (all_white) {
      const double w = measure_mtext_run(m, para, para.text, MeasureMode::Advance);
      const double a = std::max(st.avail(wrap_width), 1e-9);
      const std::uint64_t n =
          std::clamp<std::uint64_t>(kit::saturating_cast<std::uint64_t>(std::ceil(w / a)), 1, kMaxBlankLineCopies);
      for (std::uint64_t k = 0; k < n; ++k) {
        MTextParagraph copy = para;
        copy.starts_paragraph = para.starts_paragraph && k == 0;
        copy.ends_paragraph = para.ends_paragraph && k + 1 == n;
        out.push_back(std::move(copy));
      }
      continue;
    }
    const double whole = measure_mtext_run(m, para, para.text, MeasureMode::Ink) -
                         word_leading_offset(m, para.runs, last_word(para.text));
    if (st.avail(wrap_width) >= whole) {
      out.push_back(para);
      continue;
    }
    // Character-to-run map.
    for (std::size_t r = 0; r < para.runs.size(); ++r) {
      const std::size_t count = kit::utf8::code_point_count(para.runs[r].text);
      st.run_of.insert(st.run_of.end(), count, r);
    }
    st.run_of.resize(st.chars.size(), para.runs.size());
    // Words.
    std::vector<std::pair<std::size_t, std::size_t>> words;
    for (std::size_t i = 0; i < st.chars.size();) {
      if (is_white(st.chars[i])) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < st.chars.size() && !is_white(st.chars[j])) ++j;
      words.emplace_back(i, j);
      i = j;
    }
    std::size_t line_start = 0, last_end = 0;
    bool has_content = false;
    for (const auto& [f, v] : words) {
      const std::size_t candidate = has_content ? line_start : f;
      if (st.range_width(candidate, v) <= st.avail(wrap_width)) {
        line_start = candidate;
        has_content = true;
        last_end = v;
        continue;
      }
      if (has_content) st.emit(line_start, last_end);
      const double a = st.avail(wrap_width);
      if (st.range_width(f, v) <= a || !m.break_long_words) {
        line_start = f;
        has_content = true;
        last_end = v;
        continue;
      }
      std::size_t s = f, j = f;
      while (j < v) {
        if (j > s && st.range_width(s, j + 1) > st.avail(wrap_width)) {
          st.emit(s, j);
          s = j;
        } else {
          ++j;
        }
      }
      line_start = s;
      has_content = true;
      last_end = v;
    }
    if (has_content) st.emit(line_start, last_end);
    if (!out.empty()) out.back().ends_paragraph = true;
  }
  return out;
}

std::vector<std::pair<std::size_t, std::size_t>> column_ranges(const MText& m, std::span<const MTextParagraph> lines) {
  const std::size_t count = lines.size();
  // A damaged column count must not allocate billions of ranges.
  const std::size_t n = (m.column_type != 0 && m.column_count != 0) ? std::min<std::size_t>(m.column_count, kMaxColumns) : 1;
  if (count == 0 || n == 1) return {{0, count}};
  std::vector<std::pair<std::size_t, std::size_t>> out;
  out.reserve(n);
  const bool limited = m.defined_height > 0.0 || (!m.column_heights.empty() && m.column_heights[0] > 0.0);
  if (limited) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (start >= count) {
        out.emplace_back(count, count);
        continue;
      }
      if (i + 1 == n) {
        out.emplace_back(start, count);
        start = count;
        continue;
      }
      std::optional<double> limit;
      if (i < m.column_heights.size() && m.column_heights[i] > 0.0) {
        limit = m.column_heights[i];
      } else if (m.defined_height > 0.0) {
        limit = m.defined_height;
      }
      double acc = line_height(m, lines[start].runs);
      std::size_t end = count;
      for (std::size_t g = start + 1; g < count; ++g) {
        acc += line_advance(m, lines, g);
        double tail = 0.0;
        if (m.line_spacing_style == 2) {
          tail = m.height / 3.0;
        } else if (text_has_descender(lines[g].text)) {
          tail = font_descent_ratio(m.font) * line_height(m, lines[g].runs);
        }
        if (limit && acc + tail > *limit) {
          end = g;
          break;
        }
      }
      out.emplace_back(start, end);
      start = end;
    }
    return out;
  }
  const std::size_t d = (count + n - 1) / n;
  for (std::size_t j = 0; j < n; ++j) {
    out.emplace_back(std::min(count, d * j), std::min(count, d * (j + 1)));
  }
  return out;
}

std::vector<MTextParagraph> mtext_lines(const MText& m) {
  std::vector<MTextParagraph> paragraphs = parse_mtext(field::substitute_fields(m.content));
  if (paragraphs.empty()) return {};
  if (m.width > 0.0) return layout_mtext(m, paragraphs);
  return paragraphs;
}

namespace {

// Tallest run of a line for the pitch to the next line; stacked runs count with their height.
double tallest_run(const MText& m, const MTextParagraph& line) {
  if (line.runs.empty()) return m.height;
  const double k = m.height;
  double b = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < line.runs.size(); ++i) {
    const MTextRun& r = line.runs[i];
    const double c = r.resolved_height(k);
    if (!r.stack) {
      b = std::fmax(b, c);
      continue;
    }
    if (i == 0) {
      const std::optional<StackLayout> st = stack_layout(m.font, r, c, k);
      b = std::fmax(b, st ? std::fmax(c, st->top) : c);
      continue;
    }
    const double wf = r.width_factor.value_or(1.0);
    const StackBox top = measure_text_box(m.font, r, r.stack->top, c, wf);
    const StackBox bottom = measure_text_box(m.font, r, r.stack->bottom, c, wf);
    const bool top_ink = std::max(top.ink_width - top.left_offset, 0.0) > 1e-9;
    const bool bottom_ink = std::max(bottom.ink_width - bottom.left_offset, 0.0) > 1e-9;
    const double n = top_ink ? top.ascent - std::min(top.descent, 0.0) : c;
    const double mm = bottom_ink ? bottom.ascent - std::min(bottom.descent, 0.0) : c;
    double height = c;
    if (top_ink) {
      height = r.stack->separator == '#'
                   ? std::max(-top.descent, 0.0) + top.ascent + c
                   : std::max(-top.descent, 0.0) + c / 3.0 + bottom.ascent - std::min(top.descent, 0.0) + top.ascent;
    }
    const double f = !r.valign_set ? 0.0 : r.valign == 1 ? 0.5 : r.valign == 2 ? 1.0 : 0.0;
    const double a = f * (n + (c / 3.0 + mm) - k);
    double count = std::abs(a) > 1e-12 ? std::max(height - a, k) : height;
    b = std::fmax(b, std::max(count, c));
  }
  return b;
}

}  // namespace

std::optional<TextSize> layout_mtext_entity(const MText& m) {
  const std::vector<MTextParagraph> lines = mtext_lines(m);
  if (lines.empty()) return std::nullopt;
  const double k = m.height, s = m.line_spacing_factor;
  double height = 0.0;
  for (const auto& [a, b] : column_ranges(m, lines)) {
    if (a >= b) continue;
    double col = line_height(m, lines[a].runs);
    for (std::size_t g = a + 1; g < b; ++g) {
      const MTextParagraph& cur = lines[g];
      const MTextParagraph& prev = lines[g - 1];
      const double gap =
          cur.starts_paragraph ? std::max(prev.space_after, 0.0) + std::max(cur.space_before, 0.0) : 0.0;
      if (m.line_spacing_style == 2) {
        col += gap + k * s * kExactPitch;
      } else {
        col += gap + ((tallest_run(m, prev) + k) / 3.0 + line_extent(m, cur)) * s;
      }
    }
    if (m.line_spacing_style == 2) {
      col += k / 3.0;
    } else if (text_has_descender(lines[b - 1].text)) {
      double tallest = lines[b - 1].runs.empty() ? k : -std::numeric_limits<double>::infinity();
      for (const MTextRun& r : lines[b - 1].runs) tallest = std::fmax(tallest, r.resolved_height(k));
      col += font_descent_ratio(m.font) * tallest;
    }
    height = std::fmax(height, col);
  }
  double width = 0.0;
  if (m.width > 0.0) {
    width = m.width;
    if (m.column_type != 0 && m.column_count >= 2 && m.column_width > 0.0) {
      width = (m.column_count - 1) * m.column_gutter + m.column_width * m.column_count;
    }
  } else {
    for (const MTextParagraph& line : lines) width = std::fmax(width, measure_mtext_run(m, line, line.text, MeasureMode::Ink));
  }
  return TextSize{std::max(width, 0.1 * k), height};
}

namespace text_utils {

TextSize estimate_text_box(const MText& m) {
  if (const std::optional<TextSize> measured = layout_mtext_entity(m)) return *measured;
  const std::string shown = display_text(strip_mtext_codes(m.content));
  std::size_t pieces = 1, longest = 0, current = 0;
  for (char32_t c : kit::utf8::decode(shown)) {
    if (c == '\n') {
      ++pieces;
      longest = std::max(longest, current);
      current = 0;
    } else {
      ++current;
    }
  }
  longest = std::max(longest, current);
  const double k = m.height;
  return TextSize{m.width > 0.0 ? m.width : 0.6 * k * static_cast<double>(longest),
                  static_cast<double>(pieces) * k * m.line_spacing_factor};
}

}  // namespace text_utils

}  // namespace orvo::cad
