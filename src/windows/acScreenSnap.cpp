/*
 * Finds the work area of a window's monitor and moves a pending window-position request so that
 * its rectangle, grown by a frame margin, lands on that area's edges when it comes within the snap
 * distance.
 */
#include "windows/acScreenSnap.h"

#include <cstdlib>

#include "platform/wm/metrics.h"

namespace velmora {

plat::RECT WorkAreaOf(plat::HWND window) {
  plat::MONITORINFO info;
  if (plat::HMONITOR monitor = plat::MonitorFromWindow(window, plat::MONITOR_DEFAULTTOPRIMARY);
      monitor && plat::GetMonitorInfo(monitor, &info))
    return info.rcWork;
  plat::RECT work{};
  plat::SystemParametersInfo(plat::SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

namespace {

// The new start of a span [start - before, start + length + after) snapped to [low, high).
int SnapSpan(int start, int length, int before, int after, int low, int high, int distance) {
  const int first = start - before;
  const int last = start + length + after;
  // With low 0, before 8, distance 10 and start 5, first is -3, which is within 10 of 0, so the
  // new start is 8 and the grown left edge lies on 0.
  if (std::abs(first - low) <= distance) return low + before;
  if (std::abs(last - high) <= distance) return high - after - length;
  return start;
}

}  // namespace

void SnapToWorkArea(plat::WINDOWPOS& pos, plat::SIZE size, const plat::RECT& work, int distance,
                    const plat::RECT& margins) {
  if ((pos.flags & plat::SWP_NOMOVE) || distance <= 0 || plat::IsRectEmpty(&work)) return;
  if (!(pos.flags & plat::SWP_NOSIZE)) size = {pos.cx, pos.cy};
  pos.x = SnapSpan(pos.x, size.cx, margins.left, margins.right, work.left, work.right, distance);
  pos.y = SnapSpan(pos.y, size.cy, margins.top, margins.bottom, work.top, work.bottom, distance);
}

}  // namespace velmora
