#pragma once
// Snapping a window being moved to the edges of its monitor's work area.
#include "platform/wm/wm.h"

namespace velmora {

// The work area of the monitor the window is on (the primary one's when it is on none).
plat::RECT WorkAreaOf(plat::HWND window);

// Moves pos (a window-position request whose size is `size`) so that each edge of its rectangle,
// grown by `margins` (the frame drawn outside the window), that lies within `distance` pixels of
// the same edge of `work` lies on it. Left and top win when both edges of an axis are close.
// Requests that do not move the window are left alone.
void SnapToWorkArea(plat::WINDOWPOS& pos, plat::SIZE size, const plat::RECT& work, int distance,
                    const plat::RECT& margins);

}  // namespace velmora
