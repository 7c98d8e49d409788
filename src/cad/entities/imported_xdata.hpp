#pragma once
// Settings that drawing files carry as extended data instead of entity fields: the inspection
// data of a dimension ("ACAD_DSTYLE_DIMINSPECT") and the clip boundary of a block reference
// ("ORVO_XCLIP"). The imports hand the entity's extended data to these readers.

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>

#include <string_view>
#include <vector>

namespace orvo::cad::entities {

inline constexpr std::string_view kDimInspectApp = "ACAD_DSTYLE_DIMINSPECT";
inline constexpr std::string_view kXclipXdataApp = "ORVO_XCLIP";

// Sets the inspection fields when the data turns inspection on; otherwise leaves d alone.
void read_inspection_xdata(Dimension& d, const std::vector<XDataGroup>& xdata);
// Sets the clip boundary and flags when the data holds at least two points.
void read_xclip_xdata(Insert& insert, const std::vector<XDataGroup>& xdata);

}  // namespace orvo::cad::entities
