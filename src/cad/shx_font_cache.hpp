#pragma once
// The process-wide SHX font cache as text measurement sees it: fonts by lower-case name, the
// substitution of classic font names and the name-matching rules for names that are not loaded,
// and the memo that makes that mapping cheap. Lock order: cache before memo.

#include <orvo/cad/shx/shx.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::shx {

using SharedFont = std::shared_ptr<const ShxFont>;

// Creates the (empty) cache when it does not exist yet.
void init_font_cache();
// Stores `font` under the lower-case `key`, replacing a font of that key.
void register_font(std::string_view key, SharedFont font);
// The cache holds a font under exactly this name (any case), fallbacks aside.
bool is_font_cached(std::string_view name);
// The font of a name (any case; no extension is removed here), through the fallback rules.
SharedFont lookup_font(std::string_view name);
// lookup_font would find a font.
bool is_font_loaded(std::string_view name);
// A non-empty name whose trailing ".shx" extensions removed name a loaded font.
bool is_shx_font_name(std::string_view name);
// The SHX key of a font name: lower-cased, every trailing ".shx" removed.
std::string shx_key(std::string_view name);
// Drops the cache and the memo.
void reset_for_tests();

}  // namespace orvo::cad::shx
