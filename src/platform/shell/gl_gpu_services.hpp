#pragma once
// The GPU services of the GL shell: the adapter as GL reports it, offscreen renders through the
// renderer's resource store.

#include <orvo/platform/gpu/resource_store.hpp>
#include <orvo/ui/gui/shell_api.hpp>

namespace orvo::platform::shell {

class GlGpuServices final : public ui::gui::GpuServices {
 public:
  // Reads the adapter strings of the current context.
  GlGpuServices();

  const ui::gui::GpuInfoText& adapter() const override { return info_; }
  [[nodiscard]] kit::Result<std::vector<std::uint8_t>, std::string> render_offscreen(
      std::uint32_t width, std::uint32_t height, std::array<double, 4> clear,
      std::optional<kit::Vec2f> reference_px) override;

  gpu::ResourceStore& resources() { return resources_; }

 private:
  ui::gui::GpuInfoText info_;
  gpu::ResourceStore resources_;
};

}  // namespace orvo::platform::shell
