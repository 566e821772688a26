/*
 * Pixel operations on framework bitmaps, done straight on the 32-bit B,G,R,A store that Pixels32
 * finds behind each bitmap. A bitmap with no store, an empty store or another format is left
 * alone, so every call is a no-op on it. Areas on one bitmap are cut to it with ClipTo; source and
 * destination pairs are cut to both bitmaps with Place, in 64-bit arithmetic. The cut rows then go
 * one by one to the kernels of row_kernels.h. Tints first build a 256-entry lookup table per
 * channel. The Brush functions paint through a device context instead of the pixel store.
 */
#include "paint/bitmap_ops.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "paint/color_ops.h"
#include "paint/row_kernels.h"
#include "platform/base/assert.h"
#include "platform/base/pixel_rows.h"

namespace velmora {

namespace {

using plat::Pixel;
using plat::RECT;

// The colour's low three bytes go through ExchangeRedBlue and the top byte is replaced by alpha.
// Alpha 128, for example, puts 0x80 in bits 24 to 31.
Pixel ColorPixel(fw::TColor color, std::uint8_t alpha) {
  return (static_cast<Pixel>(alpha) << 24) | (ExchangeRedBlue(static_cast<std::uint32_t>(color)) & 0x00FFFFFFu);
}

// The rectangle must already be cut to the bitmap. The kernel gets a pointer to the row's left
// pixel and the width, once for each row from top down to just above bottom.
template <class RowOp>
void ForRows(plat::Bitmap& b, const RECT& r, RowOp op) {
  for (int y = r.top; y < r.bottom; ++y) op(b.Row(y) + r.left, r.right - r.left);
}

// Two placed areas (a source and a destination), cut to both bitmaps. Positions are worked in 64
// bits so that no rectangle, however wild, can overflow on the way.
struct Placement {
  // All six are zero in a default Placement, which Place returns when nothing is left.
  int srcX = 0, srcY = 0, dstX = 0, dstY = 0, width = 0, height = 0;
  // A negative width or height counts as empty as well.
  bool Empty() const { return width <= 0 || height <= 0; }
};

// A piece of width x height at src in the source and dst in the destination: negative positions
// on either side move both inward; the piece is cut to both bitmaps.
Placement Place(long long sx, long long sy, long long dx, long long dy, long long width, long long height,
                const plat::Bitmap& src, const plat::Bitmap& dst) {
  // A negative position on one side moves both positions right by the same amount and shortens the
  // piece. The length is then cut so that it fits both limits. With d=-5, s=10, n=20, a source
  // width of 30 and a destination width of 100: s becomes 15, n becomes 15, d becomes 0, and
  // min(15, 30-15, 100-0) leaves 15.
  auto cut = [](long long& s, long long& d, long long& n, long long sLimit, long long dLimit) {
    if (d < 0) s -= d, n += d, d = 0;
    if (s < 0) d -= s, n += s, s = 0;
    n = std::min({n, sLimit - s, dLimit - d});
  };
  // Horizontal and vertical cuts are independent of each other.
  cut(sx, dx, width, src.Width(), dst.Width());
  cut(sy, dy, height, src.Height(), dst.Height());
  // The cut can leave width or height at zero or below. That happens when the piece lies wholly
  // outside either bitmap.
  if (width <= 0 || height <= 0) return {};
  // After the cuts, both pieces lie wholly inside their bitmaps.
  VELMORA_ASSERT(sx >= 0 && sy >= 0 && dx >= 0 && dy >= 0 && sx + width <= src.Width() && dx + width <= dst.Width() &&
                 sy + height <= src.Height() && dy + height <= dst.Height());
  // Each value is bounded by a bitmap side here, so it fits in an int.
  return {static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(width),
          static_cast<int>(height)};
}

// nearbyint rounds in the current rounding mode (ties to even by default), and the result is then
// held to 0..255. For example, 255.6 becomes 255 and -3.2 becomes 0.
std::uint8_t ChannelByte(double v) { return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

// Tables of one tint rule per channel of the colour (given in colour order, red low).
template <class Rule>
ChannelTables TintTables(plat::COLORREF color, Rule rule) {
  // Entry c of each table is what that channel becomes when its value is c. The target value is
  // the colour's own channel.
  ChannelTables t;
  for (int c = 0; c < 256; ++c) {
    t.r[c] = ChannelByte(rule(c, static_cast<int>(plat::GetRValue(color))));
    t.g[c] = ChannelByte(rule(c, static_cast<int>(plat::GetGValue(color))));
    t.b[c] = ChannelByte(rule(c, static_cast<int>(plat::GetBValue(color))));
  }
  return t;
}

}  // namespace

// Callers treat nullptr as "do nothing", which is how every operation here skips bitmaps without a
// usable 32-bit store.
plat::Bitmap* Pixels32(const fw::TBitmap& bitmap) {
  plat::Bitmap* pixels = bitmap.Pixels();
  return pixels && !pixels->Empty() && pixels->Format() == plat::PixelFormat::Bgra32 ? pixels : nullptr;
}

// When r lies outside the bitmap, the result can be inverted (left >= right), so callers check
// IsEmpty before use.
RECT ClipTo(const RECT& r, const plat::Bitmap& b) {
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, b.Width()), std::min(r.bottom, b.Height())};
}

// Negative sizes are taken as 0.
std::unique_ptr<fw::TBitmap> MakeBitmap32(int width, int height) {
  auto bitmap = std::make_unique<fw::TBitmap>();
  try {
    // The size is set, but the pixel format is not changed here.
    bitmap->SetSize(std::max(width, 0), std::max(height, 0));
  } catch (const std::exception&) {
    // A size the platform refuses leaves the bitmap empty, which every operation here ignores.
  }
  return bitmap;
}

// Only the format and the size are carried over; no pixels are copied. A refused format or size
// leaves the clone as it stood.
std::unique_ptr<fw::TBitmap> CloneShape(const fw::TBitmap& bitmap) {
  auto clone = std::make_unique<fw::TBitmap>();
  try {
    clone->SetPixelFormat(bitmap.PixelFormat());
    clone->SetSize(bitmap.Width(), bitmap.Height());
  } catch (const std::exception&) {
  }
  return clone;
}

// The pixel written is ColorPixel(color, alpha), so alpha lands in the top byte of each pixel.
void FillPixels(fw::TBitmap& bitmap, const RECT& rect, fw::TColor color, std::uint8_t alpha) {
  plat::Bitmap* b = Pixels32(bitmap);
  if (!b) return;
  const RECT r = ClipTo(rect, *b);
  if (plat::IsEmpty(r)) return;
  const Pixel p = ColorPixel(color, alpha);
  ForRows(*b, r, [p](Pixel* row, int n) { FillRow(row, n, p); });
}

// There are four strips that do not overlap: the top spans the full width, the left runs below it,
// the bottom runs right of the left strip, and the right fills the rest. For r={0,0,10,10} with
// all widths 1, they are {0,0,10,1}, {0,1,1,10}, {1,9,10,10} and {9,1,10,9}.
void PixelFrame(fw::TBitmap& bitmap, const RECT& r, int left, int top, int right, int bottom, fw::TColor color) {
  FillPixels(bitmap, {r.left, r.top, r.right, r.top + top}, color, 255);
  FillPixels(bitmap, {r.left, r.top + top, r.left + left, r.bottom}, color, 255);
  FillPixels(bitmap, {r.left + left, r.bottom - bottom, r.right, r.bottom}, color, 255);
  FillPixels(bitmap, {r.right - right, r.top + top, r.right, r.bottom - bottom}, color, 255);
}

// The area is cut to the bitmap and each row goes to SetAlphaRow with the alpha and the key pixel.
void SetRectAlpha(fw::TBitmap& bitmap, const RECT& rect, std::uint8_t alpha, std::uint32_t keyPixel) {
  plat::Bitmap* b = Pixels32(bitmap);
  if (!b) return;
  const RECT r = ClipTo(rect, *b);
  if (plat::IsEmpty(r)) return;
  ForRows(*b, r, [&](Pixel* row, int n) { SetAlphaRow(row, n, alpha, keyPixel); });
}

// RestoreDC puts back the brush that was selected before, so the new brush is no longer selected
// when DeleteObject frees it. The order of these two lines matters.
void BrushFill(plat::HDC dc, const RECT& rect, fw::TColor color) {
  if (!dc || plat::IsEmpty(rect)) return;
  const int saved = plat::SaveDC(dc);
  plat::HBRUSH brush = plat::CreateSolidBrush(fw::ColorToRGB(color));
  plat::SelectObject(dc, brush);
  plat::PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, plat::PATCOPY);
  plat::RestoreDC(dc, saved);
  plat::DeleteObject(brush);
}

// The strips have the same layout as PixelFrame, drawn with a brush on a device context.
void BrushFrame(plat::HDC dc, const RECT& r, int left, int top, int right, int bottom, fw::TColor color) {
  BrushFill(dc, {r.left, r.top, r.right, r.top + top}, color);
  BrushFill(dc, {r.left, r.top + top, r.left + left, r.bottom}, color);
  BrushFill(dc, {r.left + left, r.bottom - bottom, r.right, r.bottom}, color);
  BrushFill(dc, {r.right - right, r.top + top, r.right, r.bottom - bottom}, color);
}

// percent is the share of the pixel's own value that is kept: each channel becomes k*c + (1-k)*to.
// At 100 the pixel is unchanged and at 0 it takes the colour. With percent 25, a red of 200 and a
// target of 0 give 50.
void TintRect(fw::TBitmap& bitmap, const RECT& rect, int percent, fw::TColor color) {
  plat::Bitmap* b = Pixels32(bitmap);
  if (!b) return;
  const RECT r = ClipTo(rect, *b);
  if (plat::IsEmpty(r)) return;
  const double k = percent / 100.0;
  const ChannelTables t = TintTables(fw::ColorToRGB(color), [k](int c, int to) { return k * c + (1 - k) * to; });
  ForRows(*b, r, [&t](Pixel* row, int n) { MapChannelsRow(row, n, t); });
}

// Here percent is the share of the colour, the reverse of TintRect: c - percent*(c-to)/100. With
// percent 25, c=200 and to=0, the result is 150. The alpha byte is set as well.
void TintRectAlpha(fw::TBitmap& bitmap, const RECT& rect, fw::TColor color, std::uint8_t alpha, int percent) {
  plat::Bitmap* b = Pixels32(bitmap);
  if (!b) return;
  const RECT r = ClipTo(rect, *b);
  if (plat::IsEmpty(r)) return;
  const ChannelTables t = TintTables(fw::ColorToRGB(color), [percent](int c, int to) {
    return c - static_cast<double>(percent) * (c - to) / 100;
  });
  ForRows(*b, r, [&](Pixel* row, int n) { MapChannelsSetAlphaRow(row, n, t, alpha); });
}

// srcRect's size is taken in 64 bits, so right minus left cannot overflow for any rectangle. keep
// goes to BlendKeepRow unchanged.
void BlendBitmapInto(fw::TBitmap& dst, const fw::TBitmap& src, std::uint8_t keep, plat::POINT at, const RECT& srcRect) {
  plat::Bitmap* d = Pixels32(dst);
  plat::Bitmap* s = Pixels32(src);
  if (!d || !s) return;
  // The width and height can come out negative, which Place reports as an empty placement.
  const long long width = static_cast<long long>(srcRect.right) - srcRect.left;
  const long long height = static_cast<long long>(srcRect.bottom) - srcRect.top;
  const Placement p = Place(srcRect.left, srcRect.top, at.x, at.y, width, height, *s, *d);
  if (p.Empty()) return;
  for (int y = 0; y < p.height; ++y) BlendKeepRow(d->Row(p.dstY + y) + p.dstX, s->Row(p.srcY + y) + p.srcX, p.width, keep);
}

// The two bitmaps must have exactly the same width and height; any difference means nothing is
// drawn.
void BlendSameSize(fw::TBitmap& dst, const fw::TBitmap& src, std::uint8_t keep) {
  plat::Bitmap* d = Pixels32(dst);
  plat::Bitmap* s = Pixels32(src);
  if (!d || !s || d->Width() != s->Width() || d->Height() != s->Height()) return;
  // 32-bit rows are packed: the picture is one long row.
  BlendKeepRow(d->Row(0), s->Row(0), d->Width() * d->Height(), keep);
}

// Unlike the other blends, srcRect's right and bottom are inclusive here.
void BlendKeyed(fw::TBitmap& dst, int x, int y, std::uint32_t keyPixel, double weight, const RECT& srcRect,
                const fw::TBitmap& src) {
  // Both stores must be 32-bit, or nothing is done.
  plat::Bitmap* d = Pixels32(dst);
  plat::Bitmap* s = Pixels32(src);
  if (!d || !s) return;
  // Right and Bottom are inside the source rectangle here.
  const long long right = std::min<long long>(srcRect.right, s->Width() - 1);
  // A clamped right and bottom can be no further than the source's last column and row. So srcRect
  // {0,0,9,9} on a 100x100 source is a 10x10 piece, and {0,0,500,500} shrinks to the full 100x100.
  const long long bottom = std::min<long long>(srcRect.bottom, s->Height() - 1);
  // The +1 turns the inclusive right and bottom into a width and height.
  const Placement p = Place(srcRect.left, srcRect.top, x, y, right - srcRect.left + 1, bottom - srcRect.top + 1, *s, *d);
  if (p.Empty()) return;
  // Checking a weight's fixed-point form costs more than a small blend: the last one is kept.
  static double lastWeight = 0.4;
  // The cached fixed-point form starts as that of 0.4, matching lastWeight, and is shared by every
  // call. A new form is built only when the weight differs from the previous call's.
  static KeyedWeight last(lastWeight);
  if (weight != lastWeight) {
    last = KeyedWeight(weight);
    lastWeight = weight;
  }
  for (int row = 0; row < p.height; ++row)
    BlendKeyedRow(d->Row(p.dstY + row) + p.dstX, s->Row(p.srcY + row) + p.srcX, p.width, keyPixel, last);
}

// The whole source is placed with its top-left corner at x,y and cut to the destination. The key
// colour is converted with ExchangeRedBlue, as ColorPixel does, but without an alpha byte.
void CopyKeyed(fw::TBitmap& dst, const fw::TBitmap& src, int x, int y, fw::TColor keyColor) {
  plat::Bitmap* d = Pixels32(dst);
  plat::Bitmap* s = Pixels32(src);
  if (!d || !s) return;
  const Placement p = Place(0, 0, x, y, s->Width(), s->Height(), *s, *d);
  if (p.Empty()) return;
  const Pixel key = ExchangeRedBlue(static_cast<std::uint32_t>(keyColor));
  for (int row = 0; row < p.height; ++row)
    plat::CopyRowKeyed(d->Row(p.dstY + row) + p.dstX, s->Row(p.srcY + row) + p.srcX, p.width, key, 0x00FFFFFFu,
                       0xFF000000u);
}

// The piece takes the smaller width and height of the two rectangles, in 64 bits. Its top-left
// corner is at srcRect in the source and dstRect in the destination.
void BlendAlphaImage(const RECT& dstRect, const RECT& srcRect, fw::TBitmap& dst, bool cornerMode, const TCacheInfo& cache,
                     const fw::TBitmap& src) {
  plat::Bitmap* d = Pixels32(dst);
  plat::Bitmap* s = Pixels32(src);
  if (!d || !s) return;
  const long long width = std::min<long long>(static_cast<long long>(dstRect.right) - dstRect.left,
                                              static_cast<long long>(srcRect.right) - srcRect.left);
  const long long height = std::min<long long>(static_cast<long long>(dstRect.bottom) - dstRect.top,
                                               static_cast<long long>(srcRect.bottom) - srcRect.top);
  const Placement p = Place(srcRect.left, srcRect.top, dstRect.left, dstRect.top, width, height, *s, *d);
  if (p.Empty()) return;
  // The cached picture is used only in corner mode, and only when the cache is ready and holds a
  // usable 32-bit bitmap.
  plat::Bitmap* behind = cornerMode && cache.Ready && cache.Bmp ? Pixels32(*cache.Bmp) : nullptr;
  for (int row = 0; row < p.height; ++row) {
    Pixel* out = d->Row(p.dstY + row) + p.dstX;
    const Pixel* in = s->Row(p.srcY + row) + p.srcX;
    // When the cache is not ready, each row is blended without it.
    if (!cache.Ready) {
      BlendAlphaRow(out, in, p.width);
      continue;
    }
    // The cache row matching a destination row is that row plus cache.Y. Columns are offset by
    // cache.X the same way.
    const long long cacheY = static_cast<long long>(p.dstY) + row + cache.Y;
    // Rows outside the cached bitmap, or the case with no cached bitmap, pass a null row with
    // offset and width 0 to the kernel.
    const bool inside = behind && cacheY >= 0 && cacheY < behind->Height();
    const Pixel* cacheRow = inside ? behind->Row(static_cast<int>(cacheY)) : nullptr;
    BlendAlphaRowKeyed(out, in, p.width, cacheRow, inside ? p.dstX + cache.X : 0, inside ? behind->Width() : 0);
  }
}

}  // namespace velmora
