// The title icon of a form with a sizeable frame, and snapping to the work area while moving.
#include <vector>

#include "platform/wm/standard_controls.h"
#include "platform/wm/styles.h"
#include "provider_fixture.h"
#include "windows/acScreenSnap.h"

namespace velmora::test {
namespace {

// The pixels of the title icon's place in the picture.
std::vector<std::uint32_t> IconPixels(TsSkinProvider& p, const plat::RECT& place) {
  // Marking the background changed before PaintAll makes each call return a picture painted with
  // the settings in force at that moment.
  p.SkinData()->BGChanged = true;
  p.PaintAll();
  // With no cached bitmap the result is empty, so the size checks in the tests fail instead of
  // reading through a null pointer.
  if (!p.SkinData()->FCacheBmp) return {};
  fw::TBitmap& bmp = *p.SkinData()->FCacheBmp;
  std::vector<std::uint32_t> pixels;
  for (int y = place.top; y < place.bottom; ++y) {
    // Each row is read as 32-bit pixels, and columns left to right-1 are appended, so a 16×16
    // place gives 256 values and pixel (x, y) sits at y*16+x.
    const auto* row = reinterpret_cast<const std::uint32_t*>(bmp.ScanLine(y));
    pixels.insert(pixels.end(), row + place.left, row + place.right);
  }
  return pixels;
}

TEST_F(ProviderTest, TheTitleIconFallsBackFromGlyphToFormToPlatformIcon) {
  ActivateSkin();
  auto* f = DialogForm("Sizeable");
  f->SetBorderStyle(fw::bsSizeable);
  Pump();
  ASSERT_NE(ProviderOf(f), nullptr);
  TsSkinProvider& p = *ProviderOf(f);
  ASSERT_TRUE(p.PictureReady());
  ASSERT_TRUE(p.IconVisible());
  const plat::RECT place = p.FIconRect;
  ASSERT_EQ(plat::RectWidth(place), 16);
  ASSERT_EQ(plat::RectHeight(place), 16);

  // The picture with no icon at all is the baseline that every later picture is compared against.
  p.SetShowAppIcon(false);
  const auto bare = IconPixels(p, place);
  ASSERT_EQ(bare.size(), 256u);
  p.SetShowAppIcon(true);
  const auto platform = IconPixels(p, place);
  EXPECT_NE(platform, bare) << "without any icon the platform's application icon is drawn";
  // Only pixels the icon changed are checked, and their top byte (alpha) must be 0xFF.
  for (std::size_t i = 0; i < platform.size(); ++i)
    if (platform[i] != bare[i]) {
      EXPECT_EQ(platform[i] >> 24, 0xFFu) << "a pixel the icon drew is opaque";
    }

  plat::SendMessage(f->Handle(), plat::WM_SETICON, plat::ICON_SMALL,
                    reinterpret_cast<plat::LPARAM>(plat::LoadIcon(nullptr, plat::IDI_WARNING)));
  const auto own = IconPixels(p, place);
  EXPECT_NE(own, platform) << "the form's own icon wins over the platform's";

  // A glyph of another size is scaled; its magenta stays transparent.
  fw::TBitmap& glyph = p.TitleIcon()->Glyph;
  // A 32×32 glyph filled with magenta, then its left 16 columns with TColor 0x0000FF, which reads
  // back as 0xFF0000 in the picture; scaled to 16 px the left 8 columns are red and the right 8
  // are magenta.
  glyph.SetSize(32, 32);
  glyph.Canvas().Brush().SetColor(static_cast<fw::TColor>(0xFF00FF));
  glyph.Canvas().FillRect({0, 0, 32, 32});
  glyph.Canvas().Brush().SetColor(static_cast<fw::TColor>(0x0000FF));
  glyph.Canvas().FillRect({0, 0, 16, 32});
  glyph.SetPixelFormat(fw::pf24bit);
  const auto drawn = IconPixels(p, place);
  for (int y = 0; y < 16; ++y) {
    // Column 2 lies in the red half; column 13 lies in the magenta half, which must match the bare
    // picture.
    EXPECT_EQ(drawn[static_cast<std::size_t>(y * 16 + 2)] & 0xFFFFFF, 0xFF0000u) << "left half red, row " << y;
    EXPECT_EQ(drawn[static_cast<std::size_t>(y * 16 + 13)], bare[static_cast<std::size_t>(y * 16 + 13)])
        << "right half untouched, row " << y;
  }
}

TEST_F(ProviderTest, ScreenSnapPullsCloseEdgesOntoTheWorkArea) {
  ActivateSkin();
  auto* f = DialogForm("Velmora");
  TsSkinProvider& p = *ProviderOf(f);
  const plat::RECT work = WorkAreaOf(f->Handle());
  const plat::RECT r = WindowRectOf(f);
  const int w = plat::RectWidth(r), h = plat::RectHeight(r);
  // With a snap distance of 10, an offset of 6 and 10 snaps both edges, 11 and 40 snaps neither,
  // and 4 and 3 from the far edges pull onto right and bottom.
  struct Case {
    bool snap;
    int x, y;
    int wantX, wantY;
  } cases[] = {
      {true, work.left + 6, work.top + 10, work.left, work.top},             // within 10 of left and top
      {true, work.left + 11, work.top + 40, work.left + 11, work.top + 40},  // too far
      {true, work.right - w - 4, work.bottom - h + 3, work.right - w, work.bottom - h},
      {false, work.left + 6, work.top + 10, work.left + 6, work.top + 10},
  };
  for (const Case& c : cases) {
    p.SetScreenSnap(c.snap);
    // SWP_NOSIZE keeps the size, so only the moved position can be snapped.
    plat::SetWindowPos(f->Handle(), nullptr, c.x, c.y, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER);
    const plat::RECT now = WindowRectOf(f);
    EXPECT_EQ(now.left, c.wantX) << c.snap << " " << c.x << "," << c.y;
    EXPECT_EQ(now.top, c.wantY) << c.snap << " " << c.x << "," << c.y;
  }
}

TEST(ScreenSnap, MarginsSnapTheVisibleFrameAndSizeRequestsUseTheirOwnSize) {
  const plat::RECT work{0, 0, 1000, 700};
  plat::WINDOWPOS pos{};
  pos.x = 12;
  pos.y = 300;
  // A 5 px left margin puts the frame at 12-5=7, within 10 of 0, so x becomes 0+5.
  SnapToWorkArea(pos, {100, 80}, work, 10, {5, 0, 5, 0});
  EXPECT_EQ(pos.x, 5) << "the frame 5 px outside the window lands on the edge";
  pos = {};
  pos.x = 895;
  pos.y = 300;
  pos.cx = 100;
  pos.cy = 80;
  // 895+100 ends 5 px from 1000 and snaps; using the old width 50 it would end at 945, too far.
  SnapToWorkArea(pos, {50, 50}, work, 10, {0, 0, 0, 0});
  EXPECT_EQ(pos.x, 900) << "the requested width counts, not the old one";
  pos = {};
  pos.x = 3;
  // Without SWP_NOMOVE, x=3 would snap to 0.
  pos.flags = plat::SWP_NOMOVE;
  SnapToWorkArea(pos, {50, 50}, work, 10, {0, 0, 0, 0});
  EXPECT_EQ(pos.x, 3) << "a request that does not move is left alone";
}

}  // namespace
}  // namespace velmora::test
