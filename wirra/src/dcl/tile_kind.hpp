#pragma once
// The kinds of dialog tiles, as named by their DCL type names.
#include <cstdint>
#include <string>
#include <string_view>

namespace wirra::dcl {

// A tile's kind. Tags keep their fixed order; `Other` carries the type name that matched none
// of the known ones (image_button, spacer_1, a user prototype such as ok_button).
struct TileKind {
  enum class Tag : std::uint8_t {
    Dialog = 0,
    Button = 1,
    Text = 2,
    EditBox = 3,
    Toggle = 4,
    RadioButton = 5,
    ListBox = 6,
    PopupList = 7,
    Slider = 8,
    Image = 9,
    Column = 10,
    Row = 11,
    BoxedColumn = 12,
    BoxedRow = 13,
    RadioColumn = 14,
    RadioRow = 15,
    BoxedRadioColumn = 16,
    BoxedRadioRow = 17,
    Spacer = 18,
    Paragraph = 19,
    Concatenation = 20,
    TextPart = 21,
    ErrTile = 22,
    OkCancel = 23,
    OkCancelHelp = 24,
    OkOnly = 25,
    Other = 26,
  };

  Tag tag = Tag::Other;
  std::string other_name;   // the type name; empty unless tag is Other

  TileKind() = default;
  TileKind(Tag t) : tag(t) {}  // NOLINT: a known kind converts implicitly
  static TileKind other(std::string name) {
    TileKind k(Tag::Other);
    k.other_name = std::move(name);
    return k;
  }

  bool is(Tag t) const { return tag == t; }
  // The tag's name; Other with its type name in parentheses ("Other(image_button)").
  std::string display() const;
  bool operator==(const TileKind&) const = default;
};

// The kind for a DCL type name: exact, case-sensitive; unknown names give Other(name).
TileKind tile_kind_from_name(std::string_view name);

// The name of a tag ("BoxedRadioRow").
std::string_view tile_tag_name(TileKind::Tag tag);

}  // namespace wirra::dcl
