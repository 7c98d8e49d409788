#include <orvo/cad/dxf/export/drawing_history.hpp>

namespace orvo::cad::dxf::dxf_export {

void push_drawing_history(std::vector<DrawingHistoryEntry>& history, DrawingHistoryEntry entry) {
  history.push_back(std::move(entry));
  if (history.size() > kDrawingHistoryLimit) {
    history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(history.size() - kDrawingHistoryLimit));
  }
}

}  // namespace orvo::cad::dxf::dxf_export
