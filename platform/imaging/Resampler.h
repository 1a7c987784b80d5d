#pragma once
// High-quality resampling on libswscale's kernels, for reducing and enlarging alike; an opaque
// picture on the Lanczos kernel with no side brought below half goes through RowScaler's
// Lanczos kernel instead, the same filter made nearer the exact one in a third of the time.
//
// Each colour channel (and alpha) is filtered on its own, with no colour model in between, so
// a resample shifts no colour and bleeds no chroma. The result depends only on the picture,
// the size and the kernel: the same on every thread and in every run. An opaque picture comes
// back Format_RGB32 (alpha 255), one with transparency Format_ARGB32_Premultiplied, each
// colour held at most its alpha.

#include <QImage>
#include <QRect>
#include <functional>
#include <memory>

namespace q4::imaging {

enum class ResampleKernel {
  Lanczos,  // three lobes: the sharpest, for photos brought to their print size
  Bicubic,
};

// Keeps the scaling context (its filters) from one picture to the next: a worker that resamples
// many photos of one size computes them once. One per thread; not shared.
class Resampler {
 public:
  explicit Resampler(ResampleKernel kernel = ResampleKernel::Lanczos);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // The picture brought to exactly w x h (after ResolveSize), then turned upright by the EXIF
  // orientation `orientation` (1..8, as ApplyExifOrientation turns it) in the same pass. A
  // picture handed over with std::move is let go as soon as it is filtered, before the result
  // is made, so the two are never held at once.
  QImage Resample(QImage src, int w, int h, int orientation = 1);

  // The same for a picture that arrives in bands of rows, top to bottom, as a decoder hands them
  // out, so it is never held whole: Begin with its size and the result's (after ResolveSize),
  // Feed its rows (32 bits a pixel as Format_RGB32, or Format_ARGB32_Premultiplied with
  // alpha) until all are in, then End. The result is kept here until the next Begin:
  // Packed gives it whole, UprightRows hands it out in bands, Reduced gives a small copy, each
  // turned upright by `orientation`. The working memory stays with the resampler, so a worker
  // that resamples photo after photo of one size reuses it rather than asking the system for
  // fresh pages each time. False when the size is refused or the memory is not there.
  bool Begin(QSize from, bool alpha, int w, int h);
  bool Feed(const uchar* rows, qsizetype bytesPerLine, int n);
  bool End();
  // The same with the result's rows going straight into `into` as they are made: the part of the
  // result whose top left is `origin` and whose size is into's (within the result) fills its
  // rows, and neither the whole result nor its planes are ever held (a page-sized background
  // cut to its page). `into` is Format_RGB32, or Format_ARGB32_Premultiplied with alpha, and
  // stays with the caller until End; Packed, UprightRows and Reduced then have nothing to give.
  // The rows go to the library a few at a time, which it cannot take for a reduction of more than
  // 16 times in height: such a one is refused. (Fed in bands after Begin, the same holds.)
  bool BeginInto(QSize from, bool alpha, int w, int h, QImage& into, QPoint origin);
  // The upright size of the result.
  QSize ResultSize(int orientation) const;
  QImage Packed(int orientation) const;
  // The result's upright rows, `band` at a time into a buffer of this resampler: `rows` gets the
  // first of them, their stride and how many; it returns false to stop (UprightRows is false).
  bool UprightRows(
      int orientation, int band,
      const std::function<bool(const uchar* rows, qsizetype bytesPerLine, int n)>& rows) const;
  // The result brought into w x h (after ResolveSize), each pixel the mean of those it covers,
  // and turned upright: the thumbnails and previews of the picture, made from the pixels in hand.
  QImage Reduced(int w, int h, int orientation) const;

 private:
  struct Work;
  // The result kept whole, or streamed into `into` at `origin` when given.
  bool Start(QSize from, bool alpha, int w, int h, QImage* into, QPoint origin);
  // Rows [yFrom, yTo) of the kept result turned upright, packed at bits, rows bpl apart.
  void PackResult(int orientation, int yFrom, int yTo, uchar* bits, qsizetype bpl) const;
  bool FeedInto(const uchar* rows, qsizetype bytesPerLine, int n);
  ResampleKernel kernel_;
  std::unique_ptr<Work> work_;
};

// One picture through a resampler of its own.
QImage ResampledHighQuality(const QImage& src, int w, int h,
                            ResampleKernel kernel = ResampleKernel::Lanczos);

}  // namespace q4::imaging
