// The window's picture and what is painted from it: the frame strips, the region that cuts the
// window to the skin's shape and the client background.
#include <algorithm>
#include <vector>

#include "framework/application.h"
#include "framework/bitmap.h"
#include "platform/base/pixel_math.h"
#include "paint/bitmap_ops.h"
#include "paint/masks.h"
#include "paint/resample.h"
#include "paint/section_lookup.h"
#include "paint/sections.h"
#include "paint/text.h"
#include "platform/wm/metrics.h"
#include "platform/wm/standard_controls.h"
#include "platform/wm/styles.h"
#include "skin/sMessages.h"
#include "skin/sSkinManagerComponent.h"
#include "windows/sSkinProvider.h"

namespace velmora {

namespace {

// One line, centred vertically, cut with an ellipsis when too long, and with no prefix characters;
// the glow, the section text and the added title all use it, so the three line up alike.
constexpr plat::UINT kCaptionFormat = plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_END_ELLIPSIS | plat::DT_NOPREFIX;

// The platform's caption font in the form's character set.
void UseCaptionFont(fw::TCanvas& canvas, const fw::TCustomForm& form) {
  // The caption font is read from the platform on each call, so a change of the system setting
  // shows at the next caption paint.
  plat::NONCLIENTMETRICS metrics;
  plat::SystemParametersInfo(plat::SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const plat::LOGFONT& lf = metrics.lfCaptionFont;
  fw::TFont& font = canvas.Font();
  font.SetName(lf.lfFaceName);
  font.SetHeight(lf.lfHeight);
  fw::TFontStyles style;
  // Any weight from bold upward counts as bold; weights between regular and bold draw as regular.
  if (lf.lfWeight >= plat::FW_BOLD) style.Include(fw::fsBold);
  if (lf.lfItalic) style.Include(fw::fsItalic);
  font.SetStyle(style);
  // The character set comes from the form's own font, so a caption in the form's script keeps its
  // glyphs.
  font.SetCharset(form.Font()->Charset());
}

// Null for an index the skin does not hold. For example, FTitleSkinIndex of -1 gives nullptr, and
// the callers then skip the title section and its colours.
const TsGeneralData* SectionAt(const TacSkinIndex* skin, int index) {
  return ValidSection(skin, index) ? &skin->gd[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

// All four must hold: the title icon's own Visible, ShowAppIcon, a single or sizeable border, and
// the system menu among the border icons.
bool TsSkinProvider::IconVisible() const {
  const auto bs = Form->BorderStyle();
  return titleIcon_.Visible && ShowAppIcon && (bs == fw::bsSingle || bs == fw::bsSizeable) &&
         Form->BorderIcons().Contains(fw::biSystemMenu);
}

namespace {
// Caption 22 gives 16, caption 12 gives 8, and caption 8 gives 1; the step at 9 keeps an icon from
// overflowing a low caption.
int AutoIconSide(int caption) { return caption > 16 ? 16 : caption >= 9 ? 8 : 1; }
}  // namespace

// A nonzero stored size wins; 0 falls back to the caption-based side, for each axis separately.
int TsSkinProvider::TitleIconWidth() const {
  return titleIcon_.Width ? titleIcon_.Width : AutoIconSide(CaptionHeight(true));
}
int TsSkinProvider::TitleIconHeight() const {
  return titleIcon_.Height ? titleIcon_.Height : AutoIconSide(CaptionHeight(true));
}

namespace {

// The icon the form's window stands for: its own, its class's, the application's, the platform's.
plat::HICON PlatformTitleIcon(plat::HWND form) {
  // The form is tried first, then the application's window when there is one. For each window, the
  // small and big icons it answers with come before its class's small and big icons, and the first
  // non-null one wins.
  for (plat::HWND window : {form, fw::Application ? fw::Application->Handle() : nullptr}) {
    if (!window) continue;
    for (plat::WPARAM kind : {plat::ICON_SMALL, plat::ICON_BIG})
      if (auto icon = reinterpret_cast<plat::HICON>(plat::SendMessage(window, plat::WM_GETICON, kind, 0))) return icon;
    for (int index : {plat::GCLP_HICONSM, plat::GCLP_HICON})
      if (auto icon = reinterpret_cast<plat::HICON>(plat::GetClassLongPtr(window, index))) return icon;
  }
  // The stock application icon is the last resort, so the caller always has something to draw.
  return plat::LoadIcon(nullptr, plat::IDI_APPLICATION);
}

// A platform icon knows no alpha: it is drawn over the picture, and what it changed turns opaque.
void DrawPlatformIcon(fw::TBitmap& bmp, const plat::RECT& rect, plat::HICON icon) {
  // No 32-bit pixel access means no icon at all.
  plat::Bitmap* pixels = Pixels32(bmp);
  if (!pixels) return;
  const plat::RECT r = ClipTo(rect, *pixels);
  if (plat::IsRectEmpty(&r)) return;
  const int width = plat::RectWidth(r);
  // The clipped area is saved before drawing, so that afterwards each pixel the icon touched can
  // be told from the rest.
  std::vector<plat::Pixel> before(static_cast<std::size_t>(width) * static_cast<std::size_t>(plat::RectHeight(r)));
  for (int y = r.top; y < r.bottom; ++y)
    std::copy_n(pixels->Row(y) + r.left, width, before.begin() + static_cast<std::ptrdiff_t>(y - r.top) * width);
  // The icon is drawn at the unclipped rectangle; only the saved comparison uses the clipped one.
  plat::DrawIconEx(bmp.Canvas().Handle(), rect.left, rect.top, icon, plat::RectWidth(rect), plat::RectHeight(rect), 0,
                   nullptr, plat::DI_NORMAL);
  for (int y = r.top; y < r.bottom; ++y) {
    plat::Pixel* row = pixels->Row(y) + r.left;
    const plat::Pixel* old = before.data() + static_cast<std::ptrdiff_t>(y - r.top) * width;
    // Only changed pixels get full alpha; pixels left alone keep the picture's alpha, so the
    // icon's transparent parts still show the title behind. A pixel the icon paints in the colour
    // that was already there stays as it was.
    for (int x = 0; x < width; ++x)
      if (row[x] != old[x]) row[x] |= 0xFF000000u;
  }
}

}  // namespace

void TsSkinProvider::PaintTitleIcon(fw::TBitmap& bmp) {
  // An empty FIconRect means the layout left no room for the icon.
  if (!IconVisible() || plat::IsRectEmpty(&FIconRect)) return;
  const fw::TBitmap& glyph = titleIcon_.Glyph;
  // Without a glyph of its own, the form's platform icon is drawn instead.
  if (glyph.Empty()) {
    DrawPlatformIcon(bmp, FIconRect, PlatformTitleIcon(Form->Handle()));
    return;
  }
  const int width = plat::RectWidth(FIconRect), height = plat::RectHeight(FIconRect);
  fw::TBitmap sized;
  const fw::TBitmap* icon = &glyph;
  // A copy is resampled when the size or format differs. For example, a 32×32 glyph is
  // box-filtered down to a 16×16 FIconRect; if resampling fails, no icon is drawn.
  if (glyph.Width() != width || glyph.Height() != height || glyph.PixelFormat() != fw::pf32bit) {
    fw::TBitmap source;
    source.Assign(&glyph);
    source.SetPixelFormat(fw::pf32bit);
    sized.SetPixelFormat(fw::pf32bit);
    if (ResampleBitmap(source, sized, width, height, ResampleFilter::Box) != ResampleResult::Done) return;
    icon = &sized;
  }
  // The choice follows the glyph's own format, not the copy's: a 32-bit glyph is alpha-blended,
  // and any other is copied with the key colour left transparent.
  if (glyph.PixelFormat() == fw::pf32bit)
    BlendAlphaImage(FIconRect, plat::RECT{0, 0, width, height}, bmp, false, TCacheInfo{}, *icon);
  else
    CopyKeyed(bmp, *icon, FIconRect.left, FIconRect.top, static_cast<fw::TColor>(0xFF00FF));
}

// Title, title icon, the band behind the buttons, the buttons and the caption, over the picture's
// background: all of the picture that changes with activation when the form section does not.
void TsSkinProvider::PaintTitleBar() {
  const TacSkinIndex* skin = Skin();
  // Both the skin and a picture are needed; otherwise nothing is drawn.
  if (!skin || !skinData_.FCacheBmp) return;
  fw::TBitmap& bmp = *skinData_.FCacheBmp;
  const plat::RECT shadow = ShadowSize();
  const plat::RECT window = WindowRect();
  const plat::POINT origin{window.left, window.top};
  const int width = bmp.Width();
  const int height = bmp.Height();
  // 5. Title, title icon and the band behind the title buttons.
  const int titleBottom = shadow.top + FrameBorderHeight(false) + CaptionHeight(true);
  if (const TsGeneralData* title = SectionAt(skin, FTitleSkinIndex)) {
    // The state is clamped to what the section has, so a one-state title uses state 0 even on an
    // active form.
    const int state = std::min(FormActive ? 1 : 0, title->States - 1);
    PaintSection(FTitleSkinIndex, title->ClassName, SelfCacheInfo(bmp, 0, 0), -1, -1, skin, &bmp, origin,
                 plat::RECT{shadow.left, shadow.top, width - shadow.right, titleBottom}, state, true);
  }
  PaintTitleIcon(bmp);
  const bool systemButtons = VisibleClose() || VisibleMax() || VisibleMin() || VisibleHelp();
  const int titleBar = skin->GetMaskIndex(skinData_.SkinIndex, skinData_.FSkinSection, "TITLEBAR");
  // The band is drawn only when some system button shows and the skin has a TITLEBAR mask.
  if (systemButtons && ValidMask(skin, titleBar)) {
    const int barWidth = ImageWidthOf(skin->ma[static_cast<std::size_t>(titleBar)]);
    // The band reaches from the buttons' width plus two mask widths before the right edge. With
    // width 800, buttons 100 and mask 10, it starts at 680 and goes down to the title's bottom.
    const plat::RECT band{width - (ButtonsWidth() + 2 * barWidth), 0, width,
                          CaptionHeight(true) + FrameBorderHeight(false)};
    DrawBorderMask(bmp, band, FormActive ? 1 : 0, true, *skin, titleBar, SelfCacheInfo(bmp, 0, 0));
  }
  // 8. Title buttons over a saved copy of the title's right end.
  const int tempWidth = FrameBorderWidth(true) + ButtonsWidth() + shadow.right + 10;
  const int tempHeight = FrameBorderHeight(true) + CaptionHeight(true) + FrameBorderWidth(false) + shadow.top;
  // The left edge is clamped at 0 and kept in tempLeft_ as the place the copy came from.
  const int tempLeft = tempLeft_ = std::max(0, width - tempWidth - 1);
  TempBmp.SetPixelFormat(fw::pf32bit);
  // The copy is never larger than the picture.
  TempBmp.SetSize(std::min(tempWidth, width), std::min(tempHeight, height));
  plat::BitBlt(TempBmp.Canvas().Handle(), 0, 0, TempBmp.Width(), TempBmp.Height(), bmp.Canvas().Handle(), tempLeft, 0,
               plat::SRCCOPY);
  PaintBorderIcons();
  // 6. The caption comes last without a border window.
  PaintCaption(bmp);
}

bool TsSkinProvider::PictureReady() {
  // The picture is rebuilt when it is stale, missing or zero-wide. The result is false when
  // PaintAll returned early, because BGChanged or the empty picture is still there.
  if (skinData_.BGChanged || !skinData_.FCacheBmp || skinData_.FCacheBmp->Width() == 0) PaintAll();
  return skinData_.FCacheBmp && skinData_.FCacheBmp->Width() > 0 && !skinData_.BGChanged;
}

void TsSkinProvider::PaintAll() {
  // During a show animation or a hide snapshot the old picture is kept as it is, and BGChanged
  // stays set.
  if ((FormState & (kFsShowAnimation | kFsHideSnapshot)) || !Skinned()) return;
  const TacSkinIndex* skin = Skin();
  ++paintAllCount_;
  const plat::RECT shadow = ShadowSize();
  const plat::RECT window = WindowRect();
  const int width = CaptionWidth();
  int height = plat::RectHeight(window) + shadow.top + shadow.bottom;
  // A minimized form that is not the main form gets a picture only as tall as its caption plus 2.
  if (Form->HandleAllocated() && plat::IsIconic(Form->Handle()) && fw::Application &&
      fw::Application->MainForm() != Form)
    height = CaptionHeight(true) + 2;
  if (width <= 0 || height <= 0) return;
  // 1. Size.
  const bool fresh = !skinData_.FCacheBmp;
  // The picture is created lazily, at the first paint.
  if (fresh) skinData_.FCacheBmp = std::make_unique<fw::TBitmap>();
  fw::TBitmap& bmp = *skinData_.FCacheBmp;
  const bool wasEmpty = bmp.Width() == 0;
  if (bmp.PixelFormat() != fw::pf32bit) bmp.SetPixelFormat(fw::pf32bit);
  if (bmp.Width() != width || bmp.Height() != height) bmp.SetSize(width, height);
  // When the picture first gets a size outside loading, the form's controls get scControlState
  // with parameter 1.
  if (wasEmpty && !Form->ComponentState().Contains(fw::csLoading)) {
    fw::TMessage repaint = MakeSkinMessage(scControlState);
    repaint.WParam = SkinParam(scControlState, 1);
    BroadcastToControls(Form, repaint);
  }
  // 2. Layout.
  CalcItems();
  RgnChanged = true;
  // 3. Background: the form section over everything but the shadow margins.
  const plat::POINT origin{window.left, window.top};
  // The form section covers everything but the shadow margins, which stay as they were.
  const plat::RECT body{shadow.left, shadow.top, width - shadow.right, height - shadow.bottom};
  PaintControlSection(skinData_, TCacheInfo{}, true, &bmp, origin, body, FormActive ? 1 : 0);
  // 4. Size grip.
  if (GripMode == gmRightBottom && ValidMask(skin, skin->ConstData.GripRightBottom)) {
    const TsMaskData& grip = skin->ma[static_cast<std::size_t>(skin->ConstData.GripRightBottom)];
    // The grip sits inside the skinned borders at the bottom right of the body.
    const plat::POINT at{body.right - BorderWidth(true) - ImageWidthOf(grip),
                         body.bottom - BorderHeight(true) - ImageHeightOf(grip)};
    DrawGlyphMask(bmp, at, 0, SelfCacheInfo(bmp, 0, 0), grip, 1);
  }
  // The title bar comes after the background, because it is drawn over it.
  PaintTitleBar();
  // 9. Fresh now; what the form paints itself becomes part of it.
  skinData_.BGChanged = false;
  if (Form->OnPaint) {
    fw::TCanvas& canvas = Form->Canvas();
    const plat::HDC own = canvas.HandleAllocated() ? canvas.Handle() : nullptr;
    // For the handler's duration the form's canvas is pointed at the picture, with the origin
    // moved to the client area, so client coordinates land in place. The canvas's own handle and
    // the picture's state are restored afterwards.
    const int saved = plat::SaveDC(bmp.Canvas().Handle());
    plat::SetViewportOrgEx(bmp.Canvas().Handle(), OffsetX(), OffsetY(), nullptr);
    canvas.SetHandle(bmp.Canvas().Handle());
    Form->OnPaint(Form);
    canvas.SetHandle(own);
    plat::RestoreDC(bmp.Canvas().Handle(), saved);
  }
}

void TsSkinProvider::PaintCaption(fw::TBitmap& bmp) {
  const TacSkinIndex* skin = Skin();
  const std::string& text = Form->Caption();
  // With the main caption hidden and no added text, there is nothing to write.
  if (!skin || (!addedTitle_.ShowMainCaption && addedTitle_.Text.empty())) return;
  const TsSkinData& data = skin->SkinData;
  const plat::RECT shadow = ShadowSize();
  const TsGeneralData* captionSection = SectionAt(skin, FCaptionSkinIndex);
  // The text starts after the border, the icon, a 4-pixel gap, the skin's left margin and the
  // shadow, plus 2 when a caption section is drawn. It ends 12 pixels before the buttons.
  plat::RECT rect{FrameBorderWidth(true) + (IconVisible() ? TitleIconWidth() : 0) + 4 + data.BILeftMargin + shadow.left +
                      (captionSection ? 2 : 0),
                  0, bmp.Width() - ButtonsWidth() - 12 - shadow.right, 0};
  if (rect.right <= rect.left) return;
  fw::TCanvas& canvas = bmp.Canvas();
  UseCaptionFont(canvas, *Form);
  const std::string mainText = addedTitle_.ShowMainCaption ? text : std::string();
  // The height is measured on "Wy" to cover ascenders and descenders, then centred on VCenter.
  const int textHeight = canvas.TextHeight("Wy");
  rect.top = VCenter - textHeight / 2;
  rect.bottom = rect.top + textHeight;
  const int captionWidth = mainText.empty() ? 0 : canvas.TextWidth(mainText);
  int addedWidth = 0;
  // The added title is measured in its own font, and then the caption font is put back.
  if (!addedTitle_.Text.empty()) {
    fw::TFont saved;
    saved.Assign(&canvas.Font());
    canvas.Font().Assign(addedTitle_.Font());
    addedWidth = canvas.TextWidth(addedTitle_.Text);
    canvas.Font().Assign(&saved);
  }
  // The whole width is both texts plus a 4-pixel gap.
  const int whole = captionWidth + addedWidth + 4;
  switch (CaptionAlignment) {
    case fw::taRightJustify:
      // Right alignment applies only when everything fits; otherwise the text stays left-aligned
      // and is cut with the ellipsis.
      if (whole < plat::RectWidth(rect)) rect.left = rect.right - whole;
      break;
    case fw::taCenter: {
      // The text is centred but never starts before rect.left. With rect 100..500 and whole 200,
      // it takes 200..400.
      const int left = std::max<int>(rect.left, rect.left + (plat::RectWidth(rect) - whole) / 2);
      rect.right = std::min<int>(left + std::max(captionWidth, whole), rect.right);
      rect.left = left;
      break;
    }
    default: break;
  }
  const bool active = FormActive;
  int colourSection = FTitleSkinIndex;
  if (captionSection) {
    // The caption section is painted 4 pixels wider and 2 pixels taller than the text on each
    // side, and then it gives the colours instead of the title.
    const plat::RECT behind{rect.left - 4, rect.top - 2, rect.right + 4, rect.bottom + 2};
    PaintSection(FCaptionSkinIndex, "CAPTION", SelfCacheInfo(bmp, 0, 0), -1, -1, skin, &bmp, {0, 0}, behind,
                 active ? 1 : 0, true);
    colourSection = FCaptionSkinIndex;
  }
  const TsGeneralData* colours = SectionAt(skin, colourSection);
  const int state = colours ? std::min(active ? 1 : 0, colours->States - 1) : 0;
  plat::RECT textRect = rect;
  if (!mainText.empty()) {
    if (colours) {
      // The glow goes under the text, with the hot or normal size and colour chosen by state, and
      // the active or inactive glow mask chosen by activity.
      const int glowSize = state ? colours->HotGlowSize : colours->GlowSize;
      if (glowSize > 0) {
        const TColor glowColor = state ? colours->HotGlowColor : colours->GlowColor;
        DrawTextGlow(bmp, mainText, rect, active ? FGlow1 : FGlow2, glowColor, glowSize, 0, kCaptionFormat);
      }
    }
    WriteSectionText(canvas, mainText, true, skin, state, colourSection, kCaptionFormat, rect);
    // The added text starts after the main caption and its 4-pixel gap, never beyond the rect's
    // right edge.
    textRect.left = std::min<int>(rect.right, rect.left + captionWidth + 4);
  }
  if (addedWidth > 4 && textRect.left < textRect.right) {
    canvas.Font().Assign(addedTitle_.Font());
    TColor color = addedTitle_.Font()->Color();
    const TColor sectionFont = colours ? (active ? colours->HotFontColor.Color : colours->FontColor.Color) : 0;
    // Default colours (none or window text) take the section's font colour. Any other colour on an
    // inactive form is mixed with the section's normal font colour using weight 128.
    if (color == fw::clNone || color == fw::clWindowText) color = sectionFont;
    else if (!active && colours) color = static_cast<TColor>(plat::LerpColor(static_cast<plat::Pixel>(fw::ColorToRGB(color)), static_cast<plat::Pixel>(colours->FontColor.Color), 128));
    canvas.Font().SetColor(color);
    // A clear brush leaves the picture behind the text visible.
    canvas.Brush().SetStyle(fw::bsClear);
    plat::RECT r = textRect;
    plat::DrawText(canvas.Handle(), addedTitle_.Text.c_str(), -1, &r, kCaptionFormat);
  }
}

void TsSkinProvider::UpdateRgn(bool repaint) {
  // RgnChanging blocks a nested call while the region is being built and set.
  if (!DrawNonClientArea || !Form->HandleAllocated() || RgnChanging) return;
  const bool iconic = plat::IsIconic(Form->Handle());
  // A form with no border and no caption keeps its plain rectangle unless it is minimized.
  if (!HaveBorder() && !HaveCaption() && !iconic) return;
  const TacSkinIndex* skin = Skin();
  if (!skin) return;
  RgnChanging = true;
  const plat::RECT window = WindowRect();
  const int width = CaptionWidth();
  const int height = plat::RectHeight(window);
  plat::HRGN region = nullptr;
  // A maximized form gets a plain rectangle inset by the frame border. For 800×600 with border 4,
  // that is 4,4 to 796,596.
  if (plat::IsZoomed(Form->Handle())) {
    const int f = FrameBorderWidth(false);
    region = plat::CreateRectRgn(f, f, width - f, height - f);
  } else {
    ArOR.clear();
    if (ValidMask(skin, skinData_.BorderIndex)) {
      const TsMaskData& mask = skin->ma[static_cast<std::size_t>(skinData_.BorderIndex)];
      // The corners cut away come from the border mask at the top and at the bottom, where the
      // bottom row starts at height minus the mask's WB.
      CornerRects(ArOR, width, mask, false, 0);
      CornerRects(ArOR, width, mask, true, height - mask.WB);
    }
    const int titleBorder = skin->GetMaskIndex(FTitleSkinIndex, SectionAt(skin, FTitleSkinIndex)
                                                                     ? skin->gd[static_cast<std::size_t>(FTitleSkinIndex)].ClassName
                                                                     : std::string(),
                                               "BORDERSMASK");
    // The title's own border mask can cut the top corners further.
    if (ValidMask(skin, titleBorder)) CornerRects(ArOR, width, skin->ma[static_cast<std::size_t>(titleBorder)], false, 0);
    // The region is the whole window minus each collected corner rectangle.
    region = plat::CreateRectRgn(0, 0, width, height);
    for (const plat::RECT& r : ArOR) {
      const plat::HRGN cut = plat::CreateRectRgn(r.left, r.top, r.right, r.bottom);
      plat::CombineRgn(region, region, cut, plat::RGN_DIFF);
      plat::DeleteObject(cut);
    }
  }
  // The region handle is not deleted here; it goes to the window.
  plat::SetWindowRgn(Form->Handle(), region, repaint ? plat::TRUE : plat::FALSE);
  RgnChanged = false;
  RgnChanging = false;
}

void TsSkinProvider::PaintNonClient(plat::HDC dc) {
  if (!Form->HandleAllocated()) return;
  // A stale region is rebuilt before drawing, without a repaint of its own.
  if (RgnChanged) UpdateRgn(false);
  if (!PictureReady()) return;
  fw::TBitmap& bmp = *skinData_.FCacheBmp;
  const plat::HWND window = Form->Handle();
  const bool own = dc == nullptr;
  if (own) dc = plat::GetWindowDC(window);
  const plat::HDC src = bmp.Canvas().Handle();
  const int width = bmp.Width();
  const int height = bmp.Height();
  // Picture coordinates are window coordinates, and the client area lies at OffsetX, OffsetY
  // inside them.
  const int top = OffsetY();
  const int left = OffsetX();
  const plat::RECT client = Form->ClientRect();
  const int bottom = top + client.bottom;
  const int right = left + client.right;
  auto strip = [&](int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    plat::BitBlt(dc, x, y, w, h, src, x, y, plat::SRCCOPY);
    pixelsPushed_ += static_cast<long long>(w) * h;
  };
  // Only the four strips around the client area are copied. With offsets 4 and 26, a 792×570
  // client and an 800×600 picture, the strips are 800×26, 4×570, 4×570 and 800×4.
  strip(0, 0, width, top);                      // title with the top border
  strip(0, top, left, bottom - top);            // left
  strip(right, top, width - right, bottom - top);  // right
  strip(0, bottom, width, height - bottom);     // bottom
  // Only a device context obtained here is released.
  if (own) plat::ReleaseDC(window, dc);
}

bool TsSkinProvider::PaintClientBackground(plat::HDC dc) {
  if (!dc || !PictureReady()) return false;
  const plat::RECT client = Form->ClientRect();
  // The client's own origin takes the picture's pixels at the client offset.
  plat::BitBlt(dc, 0, 0, client.right, client.bottom, skinData_.FCacheBmp->Canvas().Handle(), OffsetX(), OffsetY(),
               plat::SRCCOPY);
  return true;
}

// The window gets one rectangle of the picture, at the same place.
void TsSkinProvider::PushToWindow(const plat::RECT& r) {
  // Without a handle, a picture or a non-empty rectangle, nothing is copied.
  if (!Form->HandleAllocated() || !skinData_.FCacheBmp || plat::IsRectEmpty(&r)) return;
  const plat::HDC dc = plat::GetWindowDC(Form->Handle());
  plat::BitBlt(dc, r.left, r.top, plat::RectWidth(r), plat::RectHeight(r), skinData_.FCacheBmp->Canvas().Handle(), r.left,
               r.top, plat::SRCCOPY);
  plat::ReleaseDC(Form->Handle(), dc);
  // Each copied pixel counts toward PixelsPushed, like the frame strips.
  pixelsPushed_ += static_cast<long long>(plat::RectWidth(r)) * plat::RectHeight(r);
}

}  // namespace velmora
