#pragma once
// ssget's filter test (groups 0, 8, 6, 62, 67), its pattern match, the window-corner reader and
// window/crossing collection.

#include <orvo/core/document/document.hpp>
#include <orvo/core/lisp/alist_readers.hpp>

#include <wirra/interp/value.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::core::lisp {

enum class WindowMode : std::uint8_t { Window, Crossing };

bool filter_text_matches(std::string_view text, std::string_view pattern);
bool entity_passes_filter(const cad::entities::Entity& e, const std::optional<wirra::Value>& filter);
// "ssget: expected point", "ssget: bad point", "ssget: bad point format".
kit::Result<XY, std::string> ssget_point(const wirra::Value& value);
// Model-space entities inside (or, crossing, also across) the window, ids ascending.
std::vector<cad::entities::EntityId> window_select(const document::Document& doc,
                                                   const std::optional<wirra::Value>& filter, WindowMode mode,
                                                   XY min, XY max);

}  // namespace orvo::core::lisp
