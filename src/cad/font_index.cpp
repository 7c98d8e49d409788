#include <orvo/cad/font_index.hpp>

#include <kit/sync.hpp>
#include <kit/text/utf8.hpp>

#include <atomic>

namespace orvo::cad::font_index {

namespace {

kit::Mutex<FontIndexState>& state() {
  static kit::Mutex<FontIndexState> s;
  return s;
}

// Keys handed out as views; node-based, so their texts never move.
kit::Mutex<std::set<std::string, std::less<>>>& interned() {
  static kit::Mutex<std::set<std::string, std::less<>>> keys;
  return keys;
}

std::atomic<bool>& ready_flag() {
  static std::atomic<bool> ready{false};
  return ready;
}

bool is_space(char32_t c) {
  return (c >= 9 && c <= 13) || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string normalize_family(std::string_view name) {
  std::u32string out;
  bool pending_space = false;
  for (char32_t c : kit::utf8::decode(name)) {
    if (is_space(c)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out.push_back(' ');
    pending_space = false;
    out.push_back(c);
  }
  return kit::utf8::to_lower(kit::utf8::encode(out));
}

std::string font_key_for_query(const FontQuery& query) {
  std::string key = "ttf_os_";
  for (char32_t c : kit::utf8::decode(query.family)) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    key.push_back(alnum ? static_cast<char>(c) : '_');
  }
  if (query.bold) key += "_b";
  if (query.italic) key += "_i";
  return key;
}

std::optional<std::string_view> lookup(const FontQuery& query) {
  const std::string key = font_key_for_query(query);
  {
    auto s = state().lock();
    if (!s->registered_keys.contains(key)) return std::nullopt;
  }
  auto keys = interned().lock();
  return std::string_view(*keys->insert(key).first);
}

void request_family(const FontQuery& query) {
  auto s = state().lock();
  s->requested.insert(query);
}

void with_state(const std::function<void(FontIndexState&)>& f) {
  auto s = state().lock();
  f(*s);
}

bool font_index_ready() { return ready_flag().load(std::memory_order_acquire); }
void set_font_index_ready() { ready_flag().store(true, std::memory_order_release); }

void reset_for_tests() {
  *state().lock() = FontIndexState{};
  ready_flag().store(false, std::memory_order_release);
}

}  // namespace orvo::cad::font_index
