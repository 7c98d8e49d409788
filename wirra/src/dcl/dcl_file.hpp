#pragma once
// A parsed DCL file: dialogs by name, each a tree of tiles.
#include <wirra/dcl/tile_kind.hpp>

#include <kit/hash.hpp>

#include <optional>
#include <string>
#include <vector>

namespace wirra::dcl {

struct DclTile {
  std::vector<DclTile> children;       // nested tiles, in file order
  std::optional<std::string> key;
  std::optional<std::string> label;
  std::optional<std::string> value;
  TileKind kind;
  // Every attribute but key, label, value, is_default and is_cancel; a later one replaces an
  // earlier one of the same name.
  kit::HashMap<std::string, std::string> attributes;
  bool is_default = false;
  bool is_cancel = false;

  bool operator==(const DclTile&) const = default;
};

struct DialogDefinition {
  std::string label;                         // empty when the file gives none
  std::vector<DclTile> tiles;                // top-level tiles, in file order
  std::optional<std::string> initial_focus;  // a tile key
  std::optional<float> width;                // as written (character units)
  std::optional<float> height;

  bool operator==(const DialogDefinition&) const = default;
};

// Dialog name (exact, case-sensitive) to its definition; a later definition of a name
// replaces the earlier one.
using DclFile = kit::HashMap<std::string, DialogDefinition>;

// Tiles may nest this many levels below their dialog (the dialog's own tiles are level 1).
inline constexpr std::uint32_t kMaxTileDepth = 128;

}  // namespace wirra::dcl
