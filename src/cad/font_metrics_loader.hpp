#pragma once
// Measuring a TrueType/OpenType font file into the metrics registry (text_metrics::FontMetrics).

#include <cstdint>
#include <span>
#include <string>

namespace orvo::cad::text_metrics {

// Parses the font and stores its metrics under `name`, replacing an older record. A file that
// cannot be parsed is logged and stores nothing; the result says whether a record was stored.
bool load_font(std::string name, std::span<const std::uint8_t> font_bytes);

}  // namespace orvo::cad::text_metrics
