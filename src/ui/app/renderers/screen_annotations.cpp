#include <orvo/ui/app/renderers/screen_annotations.hpp>

#include <orvo/core/document/document.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::app::renderers {

namespace {

constexpr double kAlwaysDrawn = 1e9;
constexpr std::uint32_t kMaxDepth = 8;

double larger_scale(double x_scale, double y_scale) {
  const double s = std::max(std::abs(x_scale), std::abs(y_scale));
  return std::isnan(s) ? std::abs(x_scale) : s;
}

}  // namespace

void draw_mleader_screen(Painter& painter, const core::document::ViewState& view, kit::Vec2f screen_centre,
                         const cad::entities::MLeader& leader, Rgba8 colour, bool selected, bool hovered) {
  const Rgba8 c = !selected && hovered ? Rgba8{0, 150, 255, 255} : colour;
  with_screen_mapping(painter, view, screen_centre, [&](Painter& p, const PointMapping& mapping) {
    leader.draw(p, mapping.screen_map(), c, selected);
  });
}

double block_text_height(const std::string& name, const core::document::Document& doc, BlockTextMemo& memo,
                         std::uint32_t depth) {
  if (const auto it = memo.find(name); it != memo.end()) return it->second;
  if (depth > kMaxDepth) return 0.0;
  memo[name] = 0.0;  // a block that reaches itself counts 0 there
  double result = 0.0;
  if (const core::document::BlockDefinition* def = doc.block(name)) {
    namespace blk = core::document::block;
    for (const core::document::BlockEntity& e : def->entities) {
      double h = 0.0;
      if (const auto* t = std::get_if<blk::Text>(&e)) {
        h = t->height;
      } else if (const auto* m = std::get_if<blk::MText>(&e)) {
        h = m->height;
      } else if (const auto* a = std::get_if<blk::Attrib>(&e)) {
        h = a->height;
      } else if (const auto* ins = std::get_if<blk::Insert>(&e)) {
        h = block_text_height(ins->block_name, doc, memo, depth + 1) * larger_scale(ins->x_scale, ins->y_scale);
      } else if (std::holds_alternative<blk::Leader>(e) || std::holds_alternative<blk::MLeader>(e) ||
                 std::holds_alternative<blk::Dimension>(e) || std::holds_alternative<blk::RText>(e) ||
                 std::holds_alternative<blk::ArcAlignedText>(e)) {
        h = kAlwaysDrawn;
      }
      if (h > result) result = h;  // NaN heights are passed over
    }
  }
  memo[name] = result;
  return result;
}

bool block_texts_visible(double text_height, double zoom, double x_scale, double y_scale) {
  return text_height > 0.0 && zoom * text_height * larger_scale(x_scale, y_scale) >= 0.15;
}

}  // namespace orvo::ui::app::renderers
