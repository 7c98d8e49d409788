#pragma once
// The system font index as text code sees it: the GUI key of a family and style, whether a font is
// registered under it yet, and the request that makes the per-frame update register it. The scan
// and the per-frame loader fill FontIndexState; text code only looks up and requests.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad::font_index {

struct FontQuery {
  std::string family;  // normalize_family form
  bool bold = false;
  bool italic = false;
  auto operator<=>(const FontQuery&) const = default;
};

struct FontIndexState {
  std::vector<std::string> new_keys;
  std::map<FontQuery, std::string> query_index;  // face -> font file path
  std::map<std::string, std::string> name_index;  // normalised face name -> path
  std::set<FontQuery> requested;
  std::set<std::string, std::less<>> registered_keys;
  std::map<std::string, std::string> key_paths;
};

// Split at white space, empty pieces dropped, joined with single blanks, lower-cased.
std::string normalize_family(std::string_view name);
// "ttf_os_" + the family with every non-ASCII-alphanumeric character as '_', then "_b", "_i".
std::string font_key_for_query(const FontQuery& query);
// The key when a font is registered under it; the text lives for the process.
std::optional<std::string_view> lookup(const FontQuery& query);
// Records the query for the per-frame update (once).
void request_family(const FontQuery& query);

// Runs `f` with the state locked (the scan and the per-frame loader).
void with_state(const std::function<void(FontIndexState&)>& f);
// Set by the scan when it has finished.
bool font_index_ready();
void set_font_index_ready();
void reset_for_tests();

}  // namespace orvo::cad::font_index
