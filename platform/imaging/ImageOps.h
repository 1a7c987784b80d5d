#pragma once
// The pixel operations of the imaging control, on plain QImages.
//
// Pictures are Format_RGB32 (opaque) or Format_ARGB32_Premultiplied; an operation returns or
// leaves one of those two (a masked picture is Format_ARGB32 while its mask is being bound).
// The arithmetic of each operation is written next to it, so callers and tests can compute
// what a pixel becomes.

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

namespace q4::imaging {

// Resample filters by their codes: 0 fast (nearest pixel), 1 bilinear, 11 high quality
// (area average when reducing both sides, libswscale's Lanczos kernel when either side grows).
enum ResampleFilter { kFilterFast = 0, kFilterBilinear = 1, kFilterHigh = 11 };

// A new size from the requested one: -1 for one side keeps the aspect ratio (rounded, at
// least 1 pixel). Both -1 or a result of 0 gives the size unchanged.
QSize ResolveSize(QSize from, int w, int h);

// The picture brought to exactly w x h (after ResolveSize).
QImage Resampled(const QImage& src, int w, int h, int filter);

// The picture turned by `degrees` anticlockwise on a canvas grown to hold all of it; the new
// corners are transparent. Multiples of 90 turn exactly, without resampling.
QImage Rotated(const QImage& src, double degrees, int filter);
// The size of that canvas.
QSize TurnedSize(QSize size, double degrees);
// The turned picture brought to w x h, as Resampled(Rotated(...)) makes it; where that resample
// reduces by no more than half (a photo turned within its box), the turn and the resample are
// one bilinear sampling (BilinearTurnFitted).
QImage RotatedToSize(const QImage& src, double degrees, int w, int h, int filter);

// 0 mirrors left to right, 1 top to bottom.
void Flip(QImage& img, int mode);

// Each pixel becomes the grey (299 R + 587 G + 114 B + 500) / 1000; alpha is kept.
void ConvertToGray(QImage& img);
// The same grey as an 8-bit grey picture (the alpha left out), made in one pass.
QImage GreyPicture(const QImage& img);

// Each channel multiplied by its coefficient, rounded, at most 255 (at most alpha in a
// premultiplied picture).
void WhiteBalanceCoef(QImage& img, double r, double g, double b);

// Brightness, contrast and saturation, each -100..100, in this order on each channel v:
//   v1 = v + 2.55 * brightness
//   v2 = (v1 - 127.5) * f + 127.5, with f = (100 + contrast) / 100 for contrast <= 0 and
//        f = 100 / (100 - contrast) for contrast > 0 (contrast taken at most 99)
//   y  = 0.299 R2 + 0.587 G2 + 0.114 B2;  v3 = y + (v2 - y) * (1 + saturation / 100)
// then rounded and held to 0..255. Transparent areas keep their alpha.
void AdjustBrightnessContrastSaturation(QImage& img, int brightness, int contrast, int saturation);

// Red eyes inside the area (the ellipse inscribed in it when `ellipse`): a pixel whose red is
// above 50 and above 1.5 times the mean of green and blue takes that mean as its red.
void CorrectRedEyes(QImage& img, QRect area, bool ellipse);

// The picture's alpha replaced by the grey of `mask` stretched to its size (white opaque,
// black transparent). `img` becomes Format_ARGB32 (straight alpha), so replacing the mask
// again later loses no colour.
void SetAlphaFromMask(QImage& img, const QImage& mask);

// The grey SetAlphaFromMask makes the alpha of: an 8-bit grey picture as it is, any other the
// grey of its colours (opaque) by the weights of ConvertToGray. A caller that binds one mask to
// many pictures of one size makes it once and hands it over.
QImage MaskGrey(const QImage& mask);

// A straight-alpha picture (Format_ARGB32) made Format_ARGB32_Premultiplied in its own rows,
// with Qt's rounding; other formats are converted as QImage::convertTo would.
void Premultiply(QImage& img);

// SetAlphaFromMask and then Premultiply: for an opaque picture and an 8-bit grey mask of its
// size, in one pass over its own rows.
void SetPremultipliedAlphaFromMask(QImage& img, const QImage& mask);

// A soft drop shadow under the picture: the picture's alpha, moved by (offX, offY), blurred
// with a spread of `radius` pixels and filled with `color`. With `grow` the canvas grows by a
// margin m = round(3.4 x radius) on every side plus the offsets, and the picture stands at
// (m, m) (further right or down for negative offsets); contentOffset receives where it stands.
QImage WithDropShadow(const QImage& src, double radius, int offX, int offY, bool grow, QColor color,
                      QPoint* contentOffset = nullptr);

// Blurs a w x h plane of 8-bit values in place: three passes of a box whose width gives a
// Gaussian spread of about `radius`.
void BlurPlane(std::vector<uint8_t>& plane, int w, int h, double radius);
// The same on a plane of w x h bytes at `plane`.
void BlurPlane(uint8_t* plane, int w, int h, double radius);

// The picture cut to the rectangle, held inside the picture.
QImage Cropped(const QImage& src, QRect r);

// A buffer of malloc for a picture or a file of many megabytes (on huge-page boundaries when
// large). Freed with std::free.
void* LargeBuffer(size_t n);
// A buffer of at least n bytes, for many megabytes one kept from a page-sized picture that went
// (its pages already mapped) or else a new LargeBuffer; its bytes are not set. Given back with
// GiveBackLargeBuffer, which keeps it for the next (up to a bound) or frees it; a buffer of
// malloc that did not come from here is freed.
void* TakeLargeBuffer(size_t n);
void GiveBackLargeBuffer(void* p);
// Frees the kept buffers, on a thread of their own.
void ForgetLargeBuffers();
// Returns once the buffers being freed on threads of their own are freed and the memory being
// handed back is handed back.
void WaitForBuffersFreed();
// The most the kept buffers hold at once, in bytes, beyond what a job held at its most.
size_t LargeBuffersKeptAtMost();
// While one lives, the memory the program frees stays with it for the next pictures, in place
// of going back to the system at once and coming again page by page: a batch job that draws
// page after page on every core spends less time in the kernel's page faults, and less waiting
// on the lock that every mapping change takes for the whole process. The large buffers it lets
// go are kept beyond the bound too, up to what it held at its most (so they never hold more at
// once than the bound beyond that). When the last one goes, the kept buffers go and the memory
// the jobs freed goes back to the system, on a thread of its own, the allocator's arenas of
// their threads with it (each thread that took a buffer here while a job ran, large or small);
// the allocator works as before. One per job; jobs may overlap.
class FreedMemoryKept {
 public:
  FreedMemoryKept();
  ~FreedMemoryKept();
  FreedMemoryKept(const FreedMemoryKept&) = delete;
  FreedMemoryKept& operator=(const FreedMemoryKept&) = delete;
};
// The memory of one batch job (a print, an album's composition) for as long as it lives: what it
// frees kept while it runs (FreedMemoryKept), and when it ends the page-sized buffers kept for its
// pictures gone, even while another job goes on.
class JobMemory {
 public:
  JobMemory() = default;
  JobMemory(const JobMemory&) = delete;
  JobMemory& operator=(const JobMemory&) = delete;

 private:
  struct Forget {
    ~Forget() { ForgetLargeBuffers(); }
  } forget_;  // after kept_ has gone
  FreedMemoryKept kept_;
};
// Hands the memory that lies free in the allocator back to the system: for when a job's result
// is with the user, who no longer waits.
void GiveBackFreedMemory();

// How the large buffers were had since StartLargeBufferCounts, for whoever measures a job.
struct LargeBufferCounts {
  size_t fresh = 0, reused = 0;            // buffers taken
  size_t freshBytes = 0, reusedBytes = 0;  // bytes asked for
  size_t heldAtMost = 0;                   // the most handed out and kept at once
};
void StartLargeBufferCounts();
LargeBufferCounts LargeBufferCountsSoFar();
// A new picture of that size and format whose rows lie in a TakeLargeBuffer (null when it
// cannot be had); its pixels are not set.
QImage LargeImage(int w, int h, QImage::Format format);

}  // namespace q4::imaging
