#pragma once
// The world-mesh shader as GLSL 330: a shared prelude (the two std140 uniform blocks, projection,
// colour grading) and one source per vertex and fragment entry. Fragment entries compile twice,
// for plain (gamma) and sRGB (linear) targets.

#include <string>
#include <string_view>

namespace orvo::ui::viewport::gpu {

enum class Framebuffer : bool { Gamma = false, Linear = true };

// The complete source of a vertex entry ("vs_line", "vs_hairline", "vs_fill", "vs_thick",
// "vs_face", "vs_face_rendered"); empty for an unknown name.
std::string vertex_source(std::string_view entry);
// The complete source of a fragment entry ("fs_main", "fs_thick", "fs_hair", "fs_rendered").
std::string fragment_source(std::string_view entry, Framebuffer target);

// The kernel constants substituted for the "{HAIR_RADIUS}" and "{HAIR_PEAK}" placeholders.
inline constexpr std::string_view kHairRadius = "1.21";
inline constexpr std::string_view kHairPeak = "0.879";

}  // namespace orvo::ui::viewport::gpu
