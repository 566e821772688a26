// What a window does with a message it leaves to the default procedure.
#include <algorithm>
#include <cstring>

#include "platform/wm/frame.h"
#include "platform/wm/menus.h"
#include "platform/wm/record_pin.h"
#include "platform/wm/standard_controls.h"

namespace plat {

using namespace wm;

namespace {

// Null text, or an integer resource passed where a string is expected, leaves the text empty. Only
// a top-level window passes its title to the display, since only those have a surface.
void SetText(Window* w, const char* text) {
  w->text = text && !IS_INTRESOURCE(text) ? text : "";
  if (IsTopLevel(w)) Dsp().SetTitle(w->surface->id, w->text);
}

// Copies at most size - 1 bytes, never cutting a character in two.
LRESULT CopyText(const std::string& text, WPARAM size, char* out) {
  // A null buffer or a zero size copies nothing and answers 0. Otherwise one byte is always kept
  // for the terminating zero.
  if (!out || size == 0) return 0;
  std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  // When the text is cut, n steps back over UTF-8 continuation bytes so that the cut falls before
  // a character starts. For "aé" (61 C3 A9) with size 3: n starts at 2, text[2] is A9, a
  // continuation byte, so n becomes 1 and only "a" is copied.
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// When both style bits are set, minimised wins over maximised.
WPARAM SizeKind(const Window* w) {
  return (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// Turning redraw off hides the window by clearing WS_VISIBLE and notes this in redrawOff. Turning
// it on restores WS_VISIBLE only if this call took it away, so a window hidden some other way
// stays hidden. A call that changes nothing returns before any context is refreshed.
void SetRedraw(Window* w, bool on) {
  if (!on && (w->style & WS_VISIBLE)) {
    w->style &= ~WS_VISIBLE;
    w->redrawOff = true;
  } else if (on && w->redrawOff) {
    w->style |= WS_VISIBLE;
    w->redrawOff = false;
  } else {
    return;
  }
  RefreshDcs(TopLevelOf(w));
}

LRESULT ToParent(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  // Only a child window with a parent passes the message up. Top-level windows answer 0.
  return !IsTopLevel(w) && w->parent ? Send(w->parent, msg, wp, lp) : 0;
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  WindowRecordPin pin;
  Window* w = FromHandle(window);
  // A stale or foreign handle gets 0 for every message.
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      if (cs && cs->lpszName) SetText(w, cs->lpszName);
      return TRUE;
    }
    case WM_NCCALCSIZE: return NcCalcSize(w, wp, lp);
    case WM_NCHITTEST: return NcHitTest(w, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCPAINT: NcPaint(w, reinterpret_cast<HDC>(wp)); return 0;
    case WM_NCACTIVATE:
      w->ncActive = wp != 0;
      // An lp of -1 records the new active state without repainting the frame.
      if (lp != -1) PaintFrame(w, w->ncActive);
      return TRUE;
    case WM_ACTIVATE:
      // Activation that does not come while minimised (high word zero) gives the keyboard focus to
      // the window itself.
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) SetFocus(window);
      return 0;
    case WM_MOUSEACTIVATE: {
      // A non-zero answer from the parent decides for the child. By default the parent asks its
      // own parent in turn. Only when that chain answers 0 does the child's WS_EX_NOACTIVATE
      // choose.
      if (const LRESULT r = ToParent(w, msg, wp, lp)) return r;
      return (w->exStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
    }
    case WM_SETCURSOR: return SetCursorDefault(w, wp, lp);
    case WM_ERASEBKGND: {
      const HBRUSH brush = w->cls->wc.hbrBackground;
      // With no class brush, nothing is erased and 0 says so. Otherwise the client area is filled
      // from 0,0 in client coordinates.
      if (!brush) return 0;
      const RECT r{0, 0, RectWidth(w->client), RectHeight(w->client)};
      FillRect(reinterpret_cast<HDC>(wp), &r, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(window, &ps)) EndPaint(window, &ps);
      return 0;
    }
    case WM_SETTEXT:
      SetText(w, reinterpret_cast<const char*>(lp));
      // The frame is repainted only when both caption bits are set, the case in which there is a
      // caption bar showing the text.
      if ((w->style & WS_CAPTION) == WS_CAPTION) PaintFrame(w, w->ncActive);
      return TRUE;
    case WM_GETTEXT: return CopyText(w->text, wp, reinterpret_cast<char*>(lp));
    case WM_SETICON: {
      // Any wp other than ICON_SMALL sets the big icon. The handle it replaces is answered.
      HICON& slot = wp == ICON_SMALL ? w->smallIcon : w->bigIcon;
      const HICON previous = slot;
      slot = reinterpret_cast<HICON>(lp);
      if ((w->style & WS_CAPTION) == WS_CAPTION) PaintFrame(w, w->ncActive);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(wp == ICON_SMALL ? w->smallIcon : w->bigIcon);
    // The length in bytes of the UTF-8 text, the same unit WM_GETTEXT copies.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
      if (!pos) return 0;
      // WM_MOVE carries the client origin in parent coordinates, for example rect.left 100 plus
      // client.left 4 gives x 104. dead is checked next because the WM_MOVE handler may have
      // destroyed the window.
      if (!(pos->flags & SWP_NOCLIENTMOVE))
        Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
      if (!w->dead && !(pos->flags & SWP_NOCLIENTSIZE))
        Send(w, WM_SIZE, SizeKind(w), MAKELPARAM(RectWidth(w->client), RectHeight(w->client)));
      return 0;
    }
    case WM_SETREDRAW: SetRedraw(w, wp != 0); return 0;
    case WM_PRINT: Print(w, reinterpret_cast<HDC>(wp), lp); return 0;
    case WM_SYSCOMMAND: return SysCommand(w, wp, lp);
    case WM_NCLBUTTONDOWN: return NcLButtonDown(w, static_cast<int>(wp), {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCLBUTTONDBLCLK: return NcLButtonDblClk(w, static_cast<int>(wp));
    case WM_NCRBUTTONUP: Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lp); return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // The client point is turned into a screen point, which is what WM_CONTEXTMENU carries.
      // WM_NCRBUTTONUP already holds one in lp.
      ClientToScreen(window, &p);
      Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CONTEXTMENU: return ContextMenuDefault(w, wp, lp);
    case WM_POPUPSYSTEMMENU:
      if (w->style & WS_SYSMENU) ShowSystemMenu(w, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lp is set when Alt is held. The close goes to the top-level window, so Alt+F4 in
      // a child closes the whole window.
      if (wp == VK_F4 && (lp & (LPARAM{1} << 29))) Send(TopLevelOf(w), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCHAR:
      // Alt+Space: the system menu of the window the key is in.
      if (wp == ' ' && (lp & (LPARAM{1} << 29))) Send(TopLevelOf(w), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      return 0;
    case WM_CANCELMODE:
      EndMenu();
      // Capture is released only if this window holds it.
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wp);
      // Buttons and statics paint on the 3D face colour, using that colour's brush.
      SetBkColor(dc, GetSysColor(COLOR_3DFACE));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
    }
    case WM_MOUSEWHEEL:
    // At the top level, wheel and help messages answer 0.
    case WM_HELP: return ToParent(w, msg, wp, lp);
    case WM_QUERYENDSESSION: return TRUE;
    default: return 0;
  }
}

}  // namespace plat
