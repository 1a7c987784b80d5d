#pragma once
// A three-lobe Lanczos enlargement of an opaque picture streamed in rows, for a large picture
// brought a little up (a print background to its page and bleed), where the general scaler
// spends most of its time on work this one leaves out: planes split and packed again, and
// columns computed only to be cut away.
//
// Each channel is filtered on its own. The weights are fixed-point, each set summing exactly to
// one, so an even colour stays that colour and a factor of 1 gives the picture back; borders
// repeat the edge pixel. The arithmetic is integer throughout: the result is the same on every
// thread, in every run and whichever vector instructions the processor has.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <memory>

namespace q4::imaging {

class LanczosEnlarger {
 public:
  LanczosEnlarger();
  ~LanczosEnlarger();
  LanczosEnlarger(const LanczosEnlarger&) = delete;
  LanczosEnlarger& operator=(const LanczosEnlarger&) = delete;

  // A picture of `from` brought to `to` (neither side smaller than the picture's), the part of
  // the result whose top left is `origin` and whose size is into's going into `into`
  // (Format_RGB32, kept by the caller until End). Only the rows and columns that part needs are
  // filtered. False when the sizes are refused or the part leaves the result.
  bool Begin(QSize from, QSize to, QImage& into, QPoint origin);
  // The picture's rows, top to bottom, 32 bits a pixel as Format_RGB32, in bands of any height.
  bool Feed(const uchar* rows, qsizetype bytesPerLine, int n);
  // True when every row came in and the whole part was filled.
  bool End();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

}  // namespace q4::imaging
