/*
 * Computes window sizes and positions from the desktop facts passed in, keeping no state.
 * FitWindowedSize subtracts the same frame and caption that OuterSize adds, so a fitted client can
 * then be centred by CenterWindowRect within the same area.
 */
#include "kernel/window/impl/WindowGeometry.h"

#include <algorithm>

namespace zant::kernel_impl {

core::int_size ModeSize(int mode) {
  if (mode == 3 || mode == 4) return {1024, 768};
  return {800, 600};
}

bool ReadWorkArea(const platform::DesktopFacts& desktop, core::int_rect* area) {
  if (desktop.work_right <= desktop.work_left || desktop.work_bottom <= desktop.work_top) return false;
  *area = {desktop.work_left, desktop.work_top, desktop.work_right, desktop.work_bottom};
  return true;
}

core::int_rect WorkAreaOrScreen(const platform::DesktopFacts& desktop) {
  core::int_rect area;
  if (!ReadWorkArea(desktop, &area)) area = {0, 0, desktop.screen_width, desktop.screen_height};
  return area;
}

core::int_size OuterSize(core::int_size client, const platform::DesktopFacts& desktop) {
  return {client.width + 2 * desktop.frame_width, client.height + 2 * desktop.frame_height + desktop.caption_height};
}

core::int_size FitWindowedSize(core::int_size client, const core::int_rect& work,
                               const platform::DesktopFacts& desktop) {
  // The space left for the client: a work area 1024 wide with frames of 4 leaves 1016.
  const int width_room = work.right - work.left - 2 * desktop.frame_width;
  const int height_room = work.bottom - work.top - 2 * desktop.frame_height - desktop.caption_height;
  // Returned unchanged, which also keeps zero out of the divisions below.
  if (client.width <= 0 || client.height <= 0) return client;
  if (client.width <= width_room && client.height <= height_room) return client;
  // k is single precision, the products are not rounded back to it: 768 × (676 / 768)
  // must truncate to 675, as it always has.
  const float k = std::min(static_cast<float>(width_room) / static_cast<float>(client.width),
                           static_cast<float>(height_room) / static_cast<float>(client.height));
  return {static_cast<int>(client.width * static_cast<double>(k)),
          static_cast<int>(client.height * static_cast<double>(k))};
}

core::int_rect CenterWindowRect(core::int_size client, const core::int_rect& area,
                                const platform::DesktopFacts& desktop) {
  const core::int_size outer = OuterSize(client, desktop);
  // An outer width of 808 in an area from 0 to 1024 gives left 108 and right 916. A window wider
  // than the area sticks out on both sides: 1100 gives left -38.
  const int left = area.left + (area.right - outer.width - area.left) / 2;
  const int top = area.top + (area.bottom - outer.height - area.top) / 2;
  return {left, top, left + outer.width, top + outer.height};
}

}  // namespace zant::kernel_impl
