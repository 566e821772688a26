// Opening the X display and what the server tells of itself: extensions, visuals, monitors and
// the work area, the desktop's window manager and compositing manager, the dots per inch.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/display/x11/x11_internal.h"

// After our own headers, so that Xlib's macros cannot reach them.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

namespace plat::display {

namespace {

// Xlib's default handler ends the process on any error. Ours lets the request fail: windows
// of other programs come and go between our requests.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

// An explicit name wins; otherwise DISPLAY is used. An unset DISPLAY gives an empty name.
std::string DisplayName(const std::string& name) {
  if (!name.empty()) return name;
  const char* env = std::getenv("DISPLAY");
  return env ? env : "";
}

// Only the message text depends on whether a name was found.
std::string CannotOpen(const std::string& name) {
  const std::string shown = DisplayName(name);
  if (shown.empty())
    return "no X display is set (DISPLAY is empty): run Velmora in an X session or under XWayland";
  return "cannot open the X display \"" + shown + "\": is an X server (or XWayland) running there, and may we use it?";
}

// Their order must follow the AtomName enumeration, since AtomOf indexes atoms_ by it. The
// per-screen compositor selection is appended last in Initialise.
const char* const kAtomNames[] = {
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "_NET_WM_PING", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_PID",
    "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_ACTIVE_WINDOW",
    "_NET_RESTACK_WINDOW", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA", "_NET_CURRENT_DESKTOP",
    "_NET_WM_WINDOW_OPACITY", "EDID", "CONNECTOR_ID",
};
// The count of fixed names must equal kCompositorSelection's index, or AtomOf would read the wrong
// atom.
static_assert(sizeof kAtomNames / sizeof kAtomNames[0] == X11Display::kCompositorSelection);

// A window property of 32-bit items (which Xlib hands over as longs).
std::vector<long> LongProperty(::Display* dpy, Window w, Atom property, Atom type) {
  // At most 1024 items are asked for. A failure, a missing property or a format other than 32
  // gives an empty vector. Xlib's buffer is freed in every case.
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(dpy, w, property, 0, 1024, False, type, &actual, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const long* items = reinterpret_cast<const long*>(data);
    out.assign(items, items + count);
  }
  if (data) XFree(data);
  return out;
}

}  // namespace

// Returns an empty string when the display opens, and the CannotOpen message otherwise. The
// connection is closed at once.
std::string ProbeX11Display(const std::string& name) {
  ::Display* dpy = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (!dpy) return CannotOpen(name);
  XCloseDisplay(dpy);
  return {};
}

std::unique_ptr<Display> OpenX11Display(std::string* error, const X11Options& options) {
  return X11Display::Open(options, error);
}

// The order matters: the connection is opened and SHAPE is required before anything else. The
// tolerant error handler is installed only after that, and then Initialise queries the server. On
// a missing SHAPE extension the connection is closed and error, when given, explains why.
std::unique_ptr<X11Display> X11Display::Open(const X11Options& options, std::string* error) {
  ::Display* dpy = XOpenDisplay(options.name.empty() ? nullptr : options.name.c_str());
  if (!dpy) {
    if (error) *error = CannotOpen(options.name);
    return nullptr;
  }
  int shapeEvent = 0, shapeError = 0;
  if (!XShapeQueryExtension(dpy, &shapeEvent, &shapeError)) {
    XCloseDisplay(dpy);
    if (error) *error = "the X server lacks the SHAPE extension, which Velmora's windows need";
    return nullptr;
  }
  XSetErrorHandler(&IgnoreErrors);
  std::unique_ptr<X11Display> d(new X11Display(dpy));
  d->Initialise(options);
  return d;
}

X11Display::X11Display(_XDisplay* dpy) : dpy_(dpy) {}

// The results are stored in fields that the rest of the class reads, so Initialise must run once,
// before any other use.
void X11Display::Initialise(const X11Options& options) {
  ::Display* dpy = dpy_;
  screen_ = DefaultScreen(dpy);
  root_ = RootWindow(dpy, screen_);
  rootDepth_ = DefaultDepth(dpy, screen_);
  visual_ = DefaultVisual(dpy, screen_);

  // XInternAtoms takes char**, hence the const_cast. The strings are only read.
  std::vector<char*> names;
  for (const char* n : kAtomNames) names.push_back(const_cast<char*>(n));
  // cm stays alive until XInternAtoms returns, so its c_str is valid for the call.
  const std::string cm = "_NET_WM_CM_S" + std::to_string(screen_);
  names.push_back(const_cast<char*>(cm.c_str()));
  std::vector<Atom> atoms(names.size());
  XInternAtoms(dpy, names.data(), static_cast<int>(names.size()), False, atoms.data());
  atoms_.assign(atoms.begin(), atoms.end());

  // The search is for a 32-bit TrueColor visual with red, green and blue in the usual ARGB byte
  // places. The first one found is kept, and with none argbVisual_ stays empty.
  XVisualInfo want{};
  want.screen = screen_;
  want.depth = 32;
  want.c_class = TrueColor;
  int count = 0;
  if (XVisualInfo* found = XGetVisualInfo(dpy, VisualScreenMask | VisualDepthMask | VisualClassMask, &want, &count)) {
    for (int i = 0; i < count && !argbVisual_; ++i)
      if (found[i].red_mask == 0xFF0000 && found[i].green_mask == 0xFF00 && found[i].blue_mask == 0xFF)
        argbVisual_ = found[i].visual;
    XFree(found);
  }

  // Shared memory is used only when the options ask for it and the server has it. Its completion
  // event number is the extension's base plus ShmCompletion.
  if (options.sharedMemory && XShmQueryExtension(dpy)) {
    shmAvailable_ = true;
    shmCompletion_ = XShmGetEventBase(dpy) + ShmCompletion;
  }
  int fixesError = 0;
  // XFixes reports a change of owner of the compositor selection, which is how a compositing
  // manager coming or going is seen. -1 marks the extension as absent.
  if (XFixesQueryExtension(dpy, &fixesEvent_, &fixesError))
    XFixesSelectSelectionInput(dpy, root_, AtomOf(kCompositorSelection),
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
  else
    fixesEvent_ = -1;
  int randrError = 0;
  // RandR screen changes are asked for; -1 marks the extension as absent, and ReadMonitors then
  // falls back to the whole screen.
  if (XRRQueryExtension(dpy, &randrEvent_, &randrError))
    XRRSelectInput(dpy, root_, RRScreenChangeNotifyMask);
  else
    randrEvent_ = -1;
  // Root's property changes tell of the work area and the window manager; its substructure, of
  // the stacking of every top-level window.
  XSelectInput(dpy, root_, PropertyChangeMask | SubstructureNotifyMask);
  int repeatSupported = 0;
  // With detectable auto-repeat, held keys send no KeyRelease between repeats.
  XkbSetDetectableAutoRepeat(dpy, True, &repeatSupported);

  // layered_ is still false while this runs, so no CompositionChanged event is pushed during
  // start-up. layered_ is then fixed for the display's life, as LayeredSupported promises.
  FollowCompositor();
  layered_ = compositing_ && argbVisual_;
  FindWindowManager();
  ReadDpi();
  ReadMonitors();
  pointer_ = PointerPosition();
}

// Windows, colormaps, cursors and buffers are freed first; the connection is closed last, since
// every release needs it.
X11Display::~X11Display() {
  for (auto& [id, s] : surfaces_) {
    if (s->window) XDestroyWindow(dpy_, s->window);
    if (s->colormap) XFreeColormap(dpy_, s->colormap);
  }
  for (auto& [shape, cursor] : cursors_) XFreeCursor(dpy_, cursor);
  ReleaseBuffers();
  XCloseDisplay(dpy_);
}

// names is cast to AtomName's numeric value.
X11Display::XId X11Display::AtomOf(AtomName name) const { return atoms_[static_cast<std::size_t>(name)]; }

// XSync waits for the server to handle all requests. The loop then waits until no buffer is marked
// busy.
void X11Display::Sync() {
  XSync(dpy_, False);
  while (std::any_of(buffers_.begin(), buffers_.end(), [](const auto& b) { return b->busy; })) WaitForBuffer();
}

// ---- the compositing manager and the window manager ----

void X11Display::FollowCompositor() {
  // A compositing manager is present while the selection has an owner. Only a change does
  // anything, and the event is sent only when layered windows are in use.
  const bool now = XGetSelectionOwner(dpy_, AtomOf(kCompositorSelection)) != 0;
  if (now == compositing_) return;
  compositing_ = now;
  if (layered_) {
    Event e;
    e.type = Event::Type::CompositionChanged;
    Push(e);
  }
}

// A window manager announces itself with a window named on root that names itself back.
void X11Display::FindWindowManager() {
  // wmCheck_ stays 0 unless the named window's own property names that same window. A property
  // left behind by a window manager that has gone is therefore not trusted.
  wmCheck_ = 0;
  const auto check = LongProperty(dpy_, root_, AtomOf(kNetSupportingWmCheck), XA_WINDOW);
  if (check.empty()) return;
  const auto self = LongProperty(dpy_, static_cast<Window>(check[0]), AtomOf(kNetSupportingWmCheck), XA_WINDOW);
  if (!self.empty() && self[0] == check[0]) wmCheck_ = static_cast<XId>(check[0]);
}

// 96 stays unless Xft.dpi parses to a value from 24 to 960, which is then rounded: "144.4" gives
// 144, while "2000" and text that does not parse leave 96.
void X11Display::ReadDpi() {
  dpi_ = 96;
  const char* resources = XResourceManagerString(dpy_);
  if (!resources) return;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    const double dpi = std::atof(value.addr);
    if (dpi >= 24 && dpi <= 960) dpi_ = static_cast<int>(dpi + 0.5);
  }
  XrmDestroyDatabase(db);
}

// ---- monitors ----

void X11Display::ReadWorkArea() {
  // _NET_WORKAREA holds four longs per desktop (x, y, width, height). Without
  // _NET_CURRENT_DESKTOP, desktop 0 is used. Desktop 2 needs at least 12 longs and reads items 8
  // to 11; fewer leaves haveWorkArea_ false.
  haveWorkArea_ = false;
  const auto area = LongProperty(dpy_, root_, AtomOf(kNetWorkarea), XA_CARDINAL);
  const auto desktop = LongProperty(dpy_, root_, AtomOf(kNetCurrentDesktop), XA_CARDINAL);
  const std::size_t index = desktop.empty() ? 0 : static_cast<std::size_t>(desktop[0]);
  if (area.size() < (index + 1) * 4) return;
  const long* a = &area[index * 4];
  workArea_ = MakeRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3]));
  haveWorkArea_ = true;
}

// Each connected output that drives a CRTC becomes a monitor with that CRTC's position and size.
// With no RandR, or no such output, one monitor covering the whole screen and named "screen" is
// used.
void X11Display::ReadMonitors() {
  ReadWorkArea();
  monitors_.clear();
  if (randrEvent_ >= 0) {
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy_, root_)) {
      const RROutput primary = XRRGetOutputPrimary(dpy_, root_);
      for (int i = 0; i < res->noutput; ++i) {
        XRROutputInfo* out = XRRGetOutputInfo(dpy_, res, res->outputs[i]);
        if (!out) continue;
        if (out->connection == RR_Connected && out->crtc) {
          if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(dpy_, res, out->crtc)) {
            Monitor m;
            m.bounds = MakeRect(crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height));
            m.primary = res->outputs[i] == primary;
            m.name.assign(out->name, static_cast<std::size_t>(out->nameLen));
            ReadOutputIdentity(res->outputs[i], m);
            XRRFreeCrtcInfo(crtc);
            // The primary output comes first, as the program's monitor list expects.
            if (m.primary) monitors_.insert(monitors_.begin(), std::move(m));
            else monitors_.push_back(std::move(m));
          }
        }
        // Each output's info is freed whether or not it gave a monitor.
        XRRFreeOutputInfo(out);
      }
      XRRFreeScreenResources(res);
    }
  }
  if (monitors_.empty()) {
    Monitor m;
    m.bounds = MakeRect(0, 0, DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_));
    m.name = "screen";
    monitors_.push_back(std::move(m));
  }
  // When the server marks no output as primary, the first monitor is made primary.
  monitors_.front().primary = true;
  for (Monitor& m : monitors_) {
    // _NET_WORKAREA spans all monitors; each gets its share of it.
    const RECT work = haveWorkArea_ ? Intersection(m.bounds, workArea_) : m.bounds;
    // A monitor outside the work area, or with no work area known, has its full bounds as its work
    // area.
    m.work = IsEmpty(work) ? m.bounds : work;
  }
}

std::vector<Monitor> X11Display::Monitors() const { return monitors_; }

// The EDID is read as 8-bit data. The length 256 is counted in 32-bit units, so up to 1024 bytes.
// The connector id is taken only when it is exactly one 32-bit integer. Anything else leaves edid
// empty and connectorId unset.
void X11Display::ReadOutputIdentity(unsigned long output, Monitor& m) const {
  ::Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XRRGetOutputProperty(dpy_, output, AtomOf(kEdid), 0, 256, False, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
      data && format == 8)
    m.edid.assign(data, data + count);
  if (data) XFree(data);
  // data is reset so that the second read's failure cannot free the first buffer again.
  data = nullptr;
  // The kernel's connector behind the output, from drivers that tell it (modesetting does).
  if (XRRGetOutputProperty(dpy_, output, AtomOf(kConnectorId), 0, 1, False, False, XA_INTEGER, &type, &format, &count,
                           &after, &data) == Success &&
      data && format == 32 && count == 1)
    m.connectorId = static_cast<std::uint32_t>(*reinterpret_cast<const long*>(data));
  if (data) XFree(data);
}

}  // namespace plat::display
