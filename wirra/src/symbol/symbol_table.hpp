#pragma once
// Interned symbol names. Ids are dense, start at 0 and follow interning order; names are stored
// upper-cased (full Unicode case mapping), so car, CAR and Car share one id.

#include <wirra/interp/value.hpp>

#include <kit/hash.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace wirra {

class SymbolTable {
 public:
  SymbolTable();

  // The id of `name` in stored form, added when new. The empty name is valid.
  SymbolId intern(std::string_view name);
  // The id of `name` when it is already interned (stored form), none otherwise.
  std::optional<SymbolId> find(std::string_view name) const;
  // The stored name of an id handed out by intern (precondition: id < size()).
  const std::string& name(SymbolId id) const { return names_[id]; }
  std::size_t size() const { return names_.size(); }

  // The stored form of a name: unchanged when it holds only A-Z, 0-9 and ! * + - . / < = > ? _ @,
  // else upper-cased.
  static std::string stored_form(std::string_view name);
  static bool is_stored_form(std::string_view name) noexcept;

 private:
  SymbolId intern_new(std::string stored);

  std::vector<std::string> names_;
  kit::HashMap<std::string, SymbolId> index_;
};

}  // namespace wirra
