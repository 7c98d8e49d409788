#include <wirra/symbol/symbol_table.hpp>

#include <kit/text/utf8.hpp>

namespace wirra {

SymbolTable::SymbolTable() {
  names_.reserve(300);
  index_.reserve(512);
}

bool SymbolTable::is_stored_form(std::string_view name) noexcept {
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' || c == '*' ||
                       c == '+' || c == '-' || c == '.' || c == '/' || c == '<' || c == '=' ||
                       c == '>' || c == '?' || c == '_' || c == '@';
    if (!plain) return false;
  }
  return true;
}

std::string SymbolTable::stored_form(std::string_view name) {
  if (is_stored_form(name)) return std::string(name);
  return kit::utf8::to_upper(name);
}

SymbolId SymbolTable::intern(std::string_view name) {
  if (is_stored_form(name)) {
    // Already in stored form: look up before allocating anything.
    if (auto it = index_.find(name); it != index_.end()) return it->second;
    return intern_new(std::string(name));
  }
  std::string stored = kit::utf8::to_upper(name);
  if (auto it = index_.find(stored); it != index_.end()) return it->second;
  return intern_new(std::move(stored));
}

SymbolId SymbolTable::intern_new(std::string stored) {
  const auto id = static_cast<SymbolId>(names_.size());
  names_.push_back(stored);
  index_.emplace(std::move(stored), id);
  return id;
}

std::optional<SymbolId> SymbolTable::find(std::string_view name) const {
  const std::string stored = stored_form(name);
  if (auto it = index_.find(stored); it != index_.end()) return it->second;
  return std::nullopt;
}

}  // namespace wirra
