#include <wirra/dcl/tile_kind.hpp>

#include <array>
#include <utility>

namespace wirra::dcl {
namespace {

using Tag = TileKind::Tag;

struct KindName {
  std::string_view dcl_name;   // the type name in DCL files
  std::string_view tag_name;   // the tag's display name
  Tag tag;
};

// Indexed by tag, so tile_tag_name is a plain lookup.
constexpr std::array<KindName, 27> kKinds{{
    {"dialog", "Dialog", Tag::Dialog},
    {"button", "Button", Tag::Button},
    {"text", "Text", Tag::Text},
    {"edit_box", "EditBox", Tag::EditBox},
    {"toggle", "Toggle", Tag::Toggle},
    {"radio_button", "RadioButton", Tag::RadioButton},
    {"list_box", "ListBox", Tag::ListBox},
    {"popup_list", "PopupList", Tag::PopupList},
    {"slider", "Slider", Tag::Slider},
    {"image", "Image", Tag::Image},
    {"column", "Column", Tag::Column},
    {"row", "Row", Tag::Row},
    {"boxed_column", "BoxedColumn", Tag::BoxedColumn},
    {"boxed_row", "BoxedRow", Tag::BoxedRow},
    {"radio_column", "RadioColumn", Tag::RadioColumn},
    {"radio_row", "RadioRow", Tag::RadioRow},
    {"boxed_radio_column", "BoxedRadioColumn", Tag::BoxedRadioColumn},
    {"boxed_radio_row", "BoxedRadioRow", Tag::BoxedRadioRow},
    {"spacer", "Spacer", Tag::Spacer},
    {"paragraph", "Paragraph", Tag::Paragraph},
    {"concatenation", "Concatenation", Tag::Concatenation},
    {"text_part", "TextPart", Tag::TextPart},
    {"errtile", "ErrTile", Tag::ErrTile},
    {"ok_cancel", "OkCancel", Tag::OkCancel},
    {"ok_cancel_help", "OkCancelHelp", Tag::OkCancelHelp},
    {"ok_only", "OkOnly", Tag::OkOnly},
    {"", "Other", Tag::Other},   // never matched by name
}};

constexpr bool table_is_indexed_by_tag() {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (static_cast<std::size_t>(kKinds[i].tag) != i) return false;
  }
  return true;
}
static_assert(table_is_indexed_by_tag());

}  // namespace

std::string_view tile_tag_name(Tag tag) {
  const auto i = static_cast<std::size_t>(tag);
  return i < kKinds.size() ? kKinds[i].tag_name : std::string_view("Other");
}

std::string TileKind::display() const {
  std::string out(tile_tag_name(tag));
  if (tag == Tag::Other) {
    out += '(';
    out += other_name;
    out += ')';
  }
  return out;
}

TileKind tile_kind_from_name(std::string_view name) {
  for (const KindName& k : kKinds) {
    if (k.tag != Tag::Other && k.dcl_name == name) return TileKind(k.tag);
  }
  return TileKind::other(std::string(name));
}

}  // namespace wirra::dcl
