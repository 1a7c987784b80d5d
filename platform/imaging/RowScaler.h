#pragma once
// A picture streamed in rows brought to a size a little larger or smaller: a print background up
// to its page and bleed, a photo decoded at the DCT scale down to its print box. It does only
// the work such a change of size needs, where the general scalers spend most of their time
// elsewhere: planes split and packed again, columns computed only to be cut away, the taps of a
// kernel far wider than a small reduction asks.
//
// A side that grows takes a three-lobe Lanczos kernel; a side that shrinks, to no less than half,
// the mean of the pixels each result pixel covers (the smooth reduction of the screen's scaler)
// or, asked for, the Lanczos kernel stretched by the factor (a photo's copy). Each channel is
// filtered on its own. The weights are fixed-point, each set summing exactly to one, so an even
// colour stays that colour and a factor of 1 gives the picture back; borders repeat the edge pixel.
// The arithmetic is integer throughout: the result is the same on every thread, in every run and
// whichever vector instructions the processor has.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <memory>

namespace q4::imaging {

class RowScaler {
 public:
  RowScaler();
  ~RowScaler();
  RowScaler(const RowScaler&) = delete;
  RowScaler& operator=(const RowScaler&) = delete;

  enum class Reduction { Mean, Lanczos };

  // Whether a picture of `from` can be brought to `to`: neither side below half the picture's.
  static bool Takes(QSize from, QSize to);

  // A picture of `from` brought to `to`, the part of the result whose top left is `origin` and
  // whose size is into's going into `into` (kept by the caller until End). Only the rows and
  // columns that part needs are filtered; a side that shrinks takes `reduction`. `into` is
  // Format_RGB32 (the result opaque whatever the fourth byte of the rows fed), or
  // Format_ARGB32_Premultiplied where both sides take the mean (a mean of premultiplied pixels
  // stays premultiplied). False when the sizes are refused or the part leaves the result.
  bool Begin(QSize from, QSize to, QImage& into, QPoint origin,
             Reduction reduction = Reduction::Mean);
  // The picture's rows, top to bottom, 32 bits a pixel in into's format, in bands of any height.
  bool Feed(const uchar* rows, qsizetype bytesPerLine, int n);
  // True when every row came in and the whole part was filled.
  bool End();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// The whole picture (Format_RGB32 or Format_ARGB32_Premultiplied) brought to w x h through a
// scaler of this thread; null when RowScaler does not take the sizes or the format. A page-sized
// result goes into a kept buffer.
QImage RowScaled(const QImage& src, int w, int h);

}  // namespace q4::imaging
