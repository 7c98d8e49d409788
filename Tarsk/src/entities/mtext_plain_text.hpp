#pragma once
// MTEXT content as plain text: inline formatting codes go, paragraph breaks become line feeds.
#include <string>
#include <string_view>

namespace tarsk {

// One pass over UTF-8 content; never fails. Unicode escapes and column breaks stay as written.
[[nodiscard]] std::string mtext_plain_text(std::string_view content);

}  // namespace tarsk
