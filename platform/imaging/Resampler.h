#pragma once
// High-quality resampling on libswscale's kernels, for reducing and enlarging alike.
//
// Each colour channel (and alpha) is filtered on its own, with no colour model in between, so
// a resample shifts no colour and bleeds no chroma. The result depends only on the picture,
// the size and the kernel: the same on every thread and in every run. An opaque picture comes
// back Format_RGB32 (alpha 255), one with transparency Format_ARGB32_Premultiplied, each
// colour held at most its alpha.

#include <QImage>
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

 private:
  struct Work;
  ResampleKernel kernel_;
  std::unique_ptr<Work> work_;
};

// One picture through a resampler of its own.
QImage ResampledHighQuality(const QImage& src, int w, int h,
                            ResampleKernel kernel = ResampleKernel::Lanczos);

}  // namespace q4::imaging
