// The X11 display under an Xvfb of each test's own: the demonstration scene as the headless
// display shows it, activation against another program, clicks through shapes and click-through
// windows, layered windows with and without a compositing manager, what the window manager is
// told, keys, the screen's geometry, waiting.
#include <gtest/gtest.h>

#include <ostream>

#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "demo_scene.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display.h"
#include "platform/wm/surfaces.h"
#include "platform/wm/wm.h"
#include "tests/platform/display/x11/x_session.h"

namespace plat::test {
namespace {

// One message as Recording saw it. lParam is not kept, so Saw can match only by window, message
// and wParam.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
};
// Shared by every test in this file. Recording appends to it, and SetUp and the tests clear it
// before the step they check, so Saw answers only for messages since the last clear.
std::vector<Seen> seen;

// Window procedure of the "Rec" class that Begin registers. It logs each message and then hands it
// to DefWindowProc, so the windows still get the default handling.
LRESULT Recording(HWND h, UINT m, WPARAM w, LPARAM l) {
  seen.push_back({h, m, w});
  return DefWindowProc(h, m, w, l);
}

// True when any recorded message to h has this msg and, if wp is given, this wParam. With wp left
// out, any wParam matches. For example, Saw(ours, WM_ACTIVATEAPP, FALSE) ignores a WM_ACTIVATEAPP
// that carried TRUE.
bool Saw(HWND h, UINT msg, std::optional<WPARAM> wp = std::nullopt) {
  for (const Seen& s : seen)
    if (s.hwnd == h && s.msg == msg && (!wp || s.wp == *wp)) return true;
  return false;
}

class X11Test : public ::testing::Test {
 protected:
  // Each test gets its own Xvfb. Without one, the test is skipped rather than failed, and the
  // message log is emptied so nothing from an earlier test leaks in.
  void SetUp() override {
    session = std::make_unique<XSession>();
    if (!session->Ok()) GTEST_SKIP() << "no X server for the X11 tests: " << session->Why();
    seen.clear();
  }
  void TearDown() override {
    // The platform lets go of its display before the session stops the X server that display is
    // connected to.
    ShutdownPlatform();
    session.reset();
  }

  // A failed open fails the test with the error text but still returns null, so callers must
  // ASSERT on the result before using it.
  std::unique_ptr<display::X11Display> Open(bool sharedMemory = true) {
    std::string error;
    auto d = display::X11Display::Open({session->Name(), sharedMemory}, &error);
    EXPECT_TRUE(d) << error;
    return d;
  }
  // Opens the display and starts the platform over it, with a recording window class.
  display::X11Display* Start(bool sharedMemory = true) {
    auto d = Open(sharedMemory);
    // The raw pointer is taken before the move, so the test can keep querying the display after
    // the platform owns it.
    display::X11Display* raw = d.get();
    if (d) Begin(std::move(d));
    return raw;
  }
  // Every Popup uses the "Rec" class, so all test windows report to Recording and get an arrow
  // cursor and a white background.
  static void Begin(std::unique_ptr<display::Display> d) {
    InitPlatform(std::move(d));
    WNDCLASS wc;
    wc.lpfnWndProc = &Recording;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
    wc.lpszClassName = "Rec";
    RegisterClass(&wc);
  }
  // Creates a visible top-level popup of class "Rec". r is read as left, top, width, height, so
  // MakeRect(100, 100, 300, 200) covers 100..399 by 100..299 on screen.
  static HWND Popup(RECT r, DWORD exStyle = 0, const char* title = "popup") {
    return CreateWindowEx(exStyle, "Rec", title, WS_POPUP | WS_VISIBLE, r.left, r.top, RectWidth(r), RectHeight(r),
                          nullptr, nullptr, nullptr, nullptr);
  }
  // Runs the message loop on the real clock until ready() holds, for a few seconds at most.
  template <typename Ready>
  static bool RunUntil(Ready ready, int ms = 5000) {
    auto* d = CurrentDisplay();
    // The deadline is in the display clock's units, to which ms is added directly. For example, ms
    // = 5000 at Now() = 1000 gives end = 6000.
    const std::uint64_t end = d->GetClock().Now() + static_cast<std::uint64_t>(ms);
    for (;;) {
      MSG m;
      // All queued messages are dispatched before ready() is checked, so a condition set by a
      // handler is seen in the same round.
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      if (ready()) return true;
      const std::uint64_t now = d->GetClock().Now();
      if (now >= end) return false;
      // Sleeps until the server has something to say, for at most 20 and never past the deadline.
      // This way ready() is re-checked often even when no event comes, which conditions that poll
      // the server, such as ReadScreen, rely on.
      d->WaitForEvents(std::min(end, now + 20));
    }
  }
  // Tests wait on this before clicking or reading pixels, because creating a window does not by
  // itself wait for the server to map it.
  static bool Mapped(display::X11Display* x, HWND w) { return x->IsMapped(SurfaceOfWindow(w)); }

  std::unique_ptr<XSession> session;
};

// ---- the scene, pixel for pixel ----

struct SceneCase {
  const char* name;
  // Whether a compositing manager is started first. The test expects LayeredSupported to match it.
  bool compositor;
  // Whether the display is opened for shared memory. The test expects UsesSharedMemory to match
  // it.
  bool sharedMemory;
};
// Lets gtest print a case by its name in failure output.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class X11SceneTest : public X11Test, public ::testing::WithParamInterface<SceneCase> {};

// The scene is shown twice: first on X, then on a headless display given the X screen's size,
// layered support and desktop colour. The two screenshots are compared only inside the framed
// window and, with a compositor, inside the panel.
TEST_P(X11SceneTest, LooksAsOnTheHeadlessScreen) {
  const SceneCase c = GetParam();
  if (c.compositor) {
    ASSERT_TRUE(session->StartCompositor());
  }
  auto x11 = Open(c.sharedMemory);
  ASSERT_TRUE(x11);
  EXPECT_EQ(x11->LayeredSupported(), c.compositor);
  EXPECT_EQ(x11->UsesSharedMemory(), c.sharedMemory);
  // Only the part of the scene on the 1280 x 800 Xvfb screen can be read back, so the compared
  // area is clipped to it.
  const RECT area = Intersection(demo::SceneArea(), MakeRect(0, 0, 1280, 800));
  display::X11Display* x = x11.get();
  // Read before the move, since x11 is empty afterwards. The headless display later copies this
  // flag.
  const bool layered = x11->LayeredSupported();
  InitPlatform(std::move(x11));
  demo::Scene scene;
  ASSERT_TRUE(demo::MakeScene(scene));
  RECT framed, panel;
  GetWindowRect(scene.framed, &framed);
  GetWindowRect(scene.panel, &panel);
  // Without a compositor, the panel is neither waited for here nor compared below; only the framed
  // window must be mapped.
  ASSERT_TRUE(RunUntil([&] { return Mapped(x, scene.framed) && (!c.compositor || Mapped(x, scene.panel)); }));
  // The screen as it stays once the compositing manager has drawn everything.
  Bitmap shot(RectWidth(area), RectHeight(area));
  Bitmap again(RectWidth(area), RectHeight(area));
  // Compares whole buffers byte by byte, Stride() times Height(), padding included.
  auto equal = [](const Bitmap& a, const Bitmap& b) {
    return std::memcmp(a.Bits(), b.Bits(), a.Stride() * static_cast<std::size_t>(a.Height())) == 0;
  };
  x->ReadScreen(area, shot);
  // Reads the screen each round and copies each read into shot, so every round compares against
  // the latest read. This ends once two reads in a row agree, leaving shot as a frame that no
  // longer changes.
  ASSERT_TRUE(RunUntil([&] {
    x->ReadScreen(area, again);
    const bool stable = equal(shot, again) && shot.Row(1)[1] == again.Row(1)[1];
    std::memcpy(shot.Bits(), again.Bits(), shot.Stride() * static_cast<std::size_t>(shot.Height()));
    return stable;
  }));
  // The X platform must be shut down before InitPlatform can be called again for the headless
  // display.
  ShutdownPlatform();

  // The same scene on a headless screen with the X screen's empty desktop.
  display::HeadlessDisplay::Options options;
  options.width = 1280;
  options.height = 800;
  options.taskBarHeight = 0;
  options.layered = layered;
  // The headless background takes the colour of pixel (1,1) of the stable X shot.
  options.desktop = shot.Row(1)[1];
  auto headless = std::make_unique<display::HeadlessDisplay>(options);
  display::HeadlessDisplay* screen = headless.get();
  InitPlatform(std::move(headless));
  // The same Scene struct is filled again, now with windows on the headless platform; framed and
  // panel keep the rectangles taken on X.
  ASSERT_TRUE(demo::MakeScene(scene));
  Bitmap expected(RectWidth(area), RectHeight(area));
  screen->ReadScreen(area, expected);

  // Counts every differing pixel but reports only the first one, in screen coordinates, with both
  // colours in hex.
  int wrong = 0;
  POINT first{};
  Pixel got = 0, want = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x0 = 0; x0 < shot.Width(); ++x0) {
      // Buffer indices are offset by the area's origin, so p is in screen coordinates like framed
      // and panel.
      const POINT p{area.left + x0, area.top + y};
      if (!Contains(framed, p) && !(c.compositor && Contains(panel, p))) continue;
      // wrong++ == 0 holds only for the first mismatch, so first, got and want keep the earliest
      // mismatch in row order.
      if (shot.Row(y)[x0] != expected.Row(y)[x0] && wrong++ == 0) {
        first = p;
        got = shot.Row(y)[x0];
        want = expected.Row(y)[x0];
      }
    }
  EXPECT_EQ(wrong, 0) << "the first at " << first.x << "," << first.y << ": " << std::hex << got << " for " << want;
}

// Three runs: shared memory and XPutImage, both under a compositor, plus shared memory with none.
// The name lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Displays, X11SceneTest,
                         ::testing::Values(SceneCase{"SharedMemoryComposited", true, true},
                                           SceneCase{"PutImageComposited", true, false},
                                           SceneCase{"SharedMemoryAlone", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- activation and the pointer ----

TEST_F(X11Test, ClickingAnotherProgramDeactivatesOursAndClickingBackActivates) {
  // Focus moves between programs only under a real window manager. The other program's on-screen
  // rectangle comes back in other.
  ASSERT_TRUE(session->StartWindowManager());
  RECT other{};
  ASSERT_TRUE(session->StartOtherProgram("another program", &other));
  display::X11Display* x = Start();
  ASSERT_TRUE(x->WindowManagerRunning());
  HWND ours = Popup(MakeRect(100, 100, 300, 200));
  SetForegroundWindow(ours);
  // Activation is asked of the platform, then awaited until the X focus really sits on our
  // surface.
  ASSERT_TRUE(RunUntil([&] { return x->Focused() == SurfaceOfWindow(ours); }));
  EXPECT_EQ(GetActiveWindow(), ours);

  // A click 10 pixels inside the other program must leave our application with no active window
  // and send it WM_ACTIVATEAPP with FALSE.
  session->Click({other.left + 10, other.top + 10});
  ASSERT_TRUE(RunUntil([&] { return GetActiveWindow() == nullptr; }));
  EXPECT_TRUE(Saw(ours, WM_ACTIVATEAPP, FALSE));

  // Cleared so that the TRUE WM_ACTIVATEAPP and the button-down are known to come from the click
  // at 200,200, which lies inside ours.
  seen.clear();
  session->Click({200, 200});
  EXPECT_TRUE(RunUntil([&] {
    return GetActiveWindow() == ours && x->Focused() == SurfaceOfWindow(ours) && Saw(ours, WM_LBUTTONDOWN);
  }));
  EXPECT_TRUE(Saw(ours, WM_ACTIVATEAPP, TRUE));
}

TEST_F(X11Test, ClicksOnAShapedOutCornerOrAClickThroughWindowReachTheWindowBelow) {
  display::X11Display* x = Start();
  HWND below = Popup(MakeRect(100, 100, 500, 400), 0, "below");
  HWND shaped = Popup(MakeRect(100, 100, 200, 150), 0, "shaped");
  // The region is in window coordinates, as left, top, right, bottom. shaped covers 100..299 by
  // 100..249 on screen, and the region keeps only 140..299 by 140..249, so the click at 110,110
  // falls in the cut-out corner.
  SetWindowRgn(shaped, CreateRectRgn(40, 40, 200, 150), TRUE);
  // through covers 350..499 by 300..399. The point 400,350 is inside it and also inside below,
  // which covers 100..599 by 100..499.
  HWND through = Popup(MakeRect(350, 300, 150, 100), WS_EX_TRANSPARENT, "through");
  ASSERT_TRUE(RunUntil([&] { return Mapped(x, below) && Mapped(x, shaped) && Mapped(x, through); }));
  struct Case {
    POINT at;
    HWND expected;
  };
  // A click activates, and so raises, the window it reaches: the one above goes first.
  const Case cases[] = {{{200, 200}, shaped}, {{110, 110}, below}, {{400, 350}, below}};
  for (const Case& k : cases) {
    seen.clear();
    session->Click(k.at);
    // Waits for the button-up, then checks that neither the other opaque window nor the
    // click-through window got a button-down.
    EXPECT_TRUE(RunUntil([&] { return Saw(k.expected, WM_LBUTTONUP); })) << k.at.x << "," << k.at.y;
    // The window that must not see a down is whichever of shaped and below was not expected.
    EXPECT_FALSE(Saw(k.expected == below ? shaped : below, WM_LBUTTONDOWN)) << k.at.x << "," << k.at.y;
    EXPECT_FALSE(Saw(through, WM_LBUTTONDOWN));
  }
}

// ---- layered windows and the compositing manager ----

TEST_F(X11Test, LayeredWindowsNeedACompositingManagerAtStartAndItsGoingIsTold) {
  {
    // With no compositing manager when the display opens, layered support is off and the platform
    // does not expose UpdateLayeredWindow from user32.dll.
    auto alone = Open();
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->LayeredSupported());
    Begin(std::move(alone));
    EXPECT_EQ(GetProcAddress(GetModuleHandle("user32.dll"), "UpdateLayeredWindow"), nullptr);
    ShutdownPlatform();
  }
  // With a compositing manager already running when the display opens, the function is exposed.
  ASSERT_TRUE(session->StartCompositor());
  display::X11Display* x = Start();
  EXPECT_TRUE(x->LayeredSupported());
  EXPECT_NE(GetProcAddress(GetModuleHandle("user32.dll"), "UpdateLayeredWindow"), nullptr);
  HWND w = Popup(MakeRect(50, 50, 100, 100));
  // Losing the compositor later must be noticed: Compositing() turns false and open windows get
  // WM_DWMCOMPOSITIONCHANGED.
  session->StopCompositor();
  EXPECT_TRUE(RunUntil([&] { return !x->Compositing() && Saw(w, WM_DWMCOMPOSITIONCHANGED); }));
  EXPECT_TRUE(x->LayeredSupported());  // the program bound its functions for good
}

// ---- what the window manager is told ----

TEST_F(X11Test, WindowsAreUndecoratedTitledAndOverlaysStayOutOfTheWindowManager) {
  display::X11Display* x = Start();
  HWND normal = Popup(MakeRect(10, 10, 100, 100), 0, "Helligkeit 50 \xc2\xb7 \xe2\x98\x80");
  HWND overlay = Popup(MakeRect(10, 10, 100, 100), WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "shadow");
  ASSERT_TRUE(RunUntil([&] { return Mapped(x, normal) && Mapped(x, overlay); }));
  const auto win = x->WindowOf(SurfaceOfWindow(normal));
  // _NET_WM_NAME carries the UTF-8 title unchanged. WM_NAME holds a single-byte form of it, in
  // which a character that form cannot hold becomes '?'.
  EXPECT_EQ(session->Property(win, "_NET_WM_NAME"), "Helligkeit 50 \xc2\xb7 \xe2\x98\x80");
  EXPECT_EQ(session->Property(win, "WM_NAME"), "Helligkeit 50 \xb7 ?");
  // WM_CLASS is two NUL-terminated strings, so the expected value is built with an explicit length
  // of 16 to keep the NULs.
  EXPECT_EQ(session->Property(win, "WM_CLASS"), std::string("velmora\0velmora\0", 16));
  const std::string motif = session->Property(win, "_MOTIF_WM_HINTS");
  // The hints are five format-32 items, which Xlib returns as longs, so Property yields 5 *
  // sizeof(long) bytes.
  ASSERT_EQ(motif.size(), 5 * sizeof(long));
  EXPECT_EQ(reinterpret_cast<const long*>(motif.data())[0], 2);  // decorations given:
  EXPECT_EQ(reinterpret_cast<const long*>(motif.data())[2], 0);  // none
  // Ordinary windows go through the window manager. The non-activating tool window is
  // override-redirect, so the window manager never manages it.
  EXPECT_FALSE(session->OverrideRedirect(win));
  EXPECT_TRUE(session->OverrideRedirect(x->WindowOf(SurfaceOfWindow(overlay))));

  // A WM_DELETE_WINDOW request must reach the program as WM_SYSCOMMAND with SC_CLOSE and end with
  // the window destroyed.
  session->SendDelete(win);
  EXPECT_TRUE(RunUntil([&] { return !IsWindow(normal); }));
  EXPECT_TRUE(Saw(normal, WM_SYSCOMMAND, SC_CLOSE));
}

TEST_F(X11Test, KeysBecomeVirtualKeysAndCharacters) {
  display::X11Display* x = Start();
  HWND w = Popup(MakeRect(10, 10, 100, 100));
  SetForegroundWindow(w);
  ASSERT_TRUE(RunUntil([&] { return x->Focused() == SurfaceOfWindow(w); }));
  struct Case {
    unsigned long keysym;
    bool shift;
    UINT vk;
    WPARAM character;  // 0: none
  };
  // Shifted and unshifted a give the same virtual key 'A' but different characters. Keys with no
  // text expect no character.
  const Case cases[] = {
      {XK_a, true, 'A', 'A'}, {XK_a, false, 'A', 'a'}, {XK_5, false, '5', '5'}, {XK_Left, false, VK_LEFT, 0},
      {XK_Return, false, VK_RETURN, '\r'}, {XK_F10, false, VK_F10, 0},
  };
  for (const Case& k : cases) {
    seen.clear();
    session->Key(k.keysym, k.shift);
    // F10 arrives as a system key, so its release is WM_SYSKEYUP; every other case ends with
    // WM_KEYUP.
    EXPECT_TRUE(RunUntil([&] { return Saw(w, k.vk == VK_F10 ? WM_SYSKEYUP : WM_KEYUP, k.vk); })) << k.keysym;
    // With character 0, the check expects no WM_CHAR whose wParam is 0.
    EXPECT_EQ(Saw(w, WM_CHAR, k.character), k.character != 0) << k.keysym;
  }
  // 0x8000 is the key-down bit. After all the cases, the platform must not still see Shift held
  // from the first case.
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

// ---- the screen ----

TEST_F(X11Test, MonitorsWorkAreaAndDotsPerInchComeFromTheServer) {
  // DotsPerInch must come from the Xft.dpi entry in the root's RESOURCE_MANAGER string.
  session->SetRootString("RESOURCE_MANAGER", "Xft.dpi:\t120\nXft.antialias:\t1\n");
  // _NET_WORKAREA is x, y, width, height, so 1280 by 770 leaves 30 rows free at the bottom of the
  // 800-high screen.
  session->SetRootCardinals("_NET_WORKAREA", {0, 0, 1280, 770});
  const std::vector<unsigned char> edid = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x31, 0xD8};
  // The server may offer no RandR output to carry these properties. The result is asserted only
  // after the checks that do not depend on it.
  const bool outputProperties = session->SetOutputIdentity(edid, 77);
  display::X11Display* x = Start();
  EXPECT_EQ(x->DotsPerInch(), 120);
  auto monitors = x->Monitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_TRUE(monitors[0].primary);
  EXPECT_FALSE(monitors[0].name.empty());
  EXPECT_EQ(monitors[0].bounds, MakeRect(0, 0, 1280, 800));
  EXPECT_EQ(monitors[0].work, MakeRect(0, 0, 1280, 770));
  ASSERT_TRUE(outputProperties);
  EXPECT_EQ(monitors[0].edid, std::vector<std::uint8_t>(edid.begin(), edid.end()));
  EXPECT_EQ(monitors[0].connectorId, std::optional<std::uint32_t>(77)) << "the kernel connector, for the i2c bus";
  session->SetRootCardinals("_NET_WORKAREA", {0, 30, 1280, 770});
  // A later change to the work area must reach Monitors() on the open display within 2 s.
  EXPECT_TRUE(RunUntil([&] { return x->Monitors()[0].work == MakeRect(0, 30, 1280, 770); }, 2000));
}

TEST_F(X11Test, WaitingEndsAtTheDeadlineOrWhenTheServerSpeaks) {
  auto x = Open();
  ASSERT_TRUE(x);
  Clock& clock = x->GetClock();
  std::uint64_t start = clock.Now();
  // With nothing to read, the wait must last until its deadline, 60 past the start.
  x->WaitForEvents(start + 60);
  EXPECT_GE(clock.Now(), start + 60);
  // A change on root wakes the wait long before its deadline.
  std::thread speaker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    session->SetRootCardinals("_NET_WORKAREA", {0, 0, 1280, 700});
  });
  start = clock.Now();
  // The deadline is 20000 away. The property change about 50 ms in must end the wait, and 10000 is
  // the allowed margin.
  x->WaitForEvents(start + 20000);
  speaker.join();
  EXPECT_LT(clock.Now(), start + 10000);
}

TEST(X11OpenTest, ADisplayThatCannotBeOpenedIsExplained) {
  // The probe text must name the display in quotes, and a failed open must return null with an
  // error that mentions the X server.
  EXPECT_NE(display::ProbeX11Display(":987").find("\":987\""), std::string::npos);
  std::string error;
  EXPECT_EQ(display::OpenX11Display(&error, {":987", true}), nullptr);
  EXPECT_NE(error.find("X server"), std::string::npos);
}

}  // namespace
}  // namespace plat::test
