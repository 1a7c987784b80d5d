// The canvas: its picture files, its current picture and the edits made on it, its text
// objects, the interaction options and the selection, the view and the PDF it writes. Its layers
// are in ImageCanvasLayers.cpp, its layers and objects files in CanvasFiles.cpp, its mouse work
// in CanvasMouse.cpp.
#include "platform/imaging/ImageCanvas.h"

#include <QColorSpace>
#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/imaging/ImageCanvasPictures.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/ImagePdf.h"
#include "platform/imaging/NumberText.h"

namespace q4::imaging {

namespace {
const QString kMove = QStringLiteral("MOVELAYERS");
const QString kResize = QStringLiteral("RESIZELAYERS");
const QString kRotate = QStringLiteral("ROTATELAYERS");
const QString kObjects = QStringLiteral("OBJECTSELECT");
const QString kSelRect = QStringLiteral("SELECTRECT");
const QString kSelCircle = QStringLiteral("SELECTCIRCLE");
const QString kScroll = QStringLiteral("SCROLL");
constexpr double kGripTolerance = 5.0;  // view pixels around a grip that grab it
}  // namespace

// One layer from the start: Cur() falls back on layer 0, and CanvasSize reads layers_[0] without
// checking that the list holds anything.
ImageCanvas::ImageCanvas() { layers_.emplace_back(); }

ImageCanvas::~ImageCanvas() {
  // Ends this canvas's own binding while its picture still exists, so a mask still pending is
  // written into the target.
  SetExternalBitmapAlpha(nullptr);
  // The canvases bound to this one forget it; otherwise ending their binding later would write
  // into a destroyed canvas.
  for (ImageCanvas* s : alphaSources_) s->alphaTarget_ = nullptr;
}

// The reference points into the layers_ vector, so it must not be held across a call that adds or
// removes layers.
Layer& ImageCanvas::Cur() { return layers_[size_t(OpIndex())]; }
const Layer& ImageCanvas::Cur() const { return layers_[size_t(OpIndex())]; }
// A current_ of -1 means that no layer is selected for the mouse; picture operations then act on
// layer 0.
int ImageCanvas::OpIndex() const { return Valid(current_) ? current_ : 0; }

// The common end of the picture edits. It drops the JPEG bytes, which no longer match the pixels,
// so a caller that has bytes to keep must set them after this call, as LoadFromPicture and
// AssignFrom do.
void ImageCanvas::PictureChanged(Layer& l) {
  l.sourceJpeg.clear();
  // The mask is read from the current layer, so a change to another layer leaves the target's
  // alpha alone.
  if (alphaTarget_ && &l == &Cur()) PushAlpha();
  ViewChanged();
}

// ---- files -------------------------------------------------------------------------------------

bool ImageCanvas::LoadFromFile(const QString& path) { return LoadFromFileForSize(path, 0, 0); }

bool ImageCanvas::LoadFromFileForSize(const QString& path, int w, int h) {
  LoadedImage li;
  QString error;
  // A picture read recently for the same path and size skips the file read and the decoding.
  if (!TakeRecentPicture(path, w, h, li)) {
    // Taken before the read, so that a file replaced meanwhile is not kept under the identity of
    // its newer content.
    const FileIdentity read = IdentityOf(path);
    if (!ReadImageFileForSize(path, w, h, li, error)) {
      Fail(error);
      return false;
    }
    KeepRecentPicture(path, w, h, read, li);
  }
  LoadFromPicture(std::move(li));
  return true;
}

// Position, opacity, flags and name stay as they were; picture, box size and rotation are
// replaced. The stored file properties are replaced too.
void ImageCanvas::LoadFromPicture(LoadedImage li) {
  Layer& l = Cur();
  l.image = std::move(li.image);
  l.width = l.image.width();
  l.height = l.image.height();
  l.rotation = 0;
  SetFileInfo(li.params);
  // The smaller ratio makes both sides fit: an 800 x 400 picture in a 400 x 300 view gives min(50,
  // 75) = 50 percent. Without a view size from SetViewSize the zoom stays.
  if (fitOnLoad_ && viewW_ > 0 && viewH_ > 0 && l.width > 0 && l.height > 0)
    zoom_ = std::min(100.0 * viewW_ / l.width, 100.0 * viewH_ / l.height);
  PictureChanged(l);
  // Set after PictureChanged, which has just cleared it. While these bytes stand, PdfAddImage puts
  // them in the PDF instead of encoding the picture again.
  l.sourceJpeg = std::move(li.jpegBytes);
}

bool ImageCanvas::SaveAs(const QString& path, const QByteArray& format) {
  const QImage& img = Cur().image;
  if (img.isNull()) {
    Fail(QStringLiteral("nessuna immagine da salvare: %1").arg(path));
    return false;
  }
  // The quality is kept as text among the properties, so it is parsed at each save.
  const int q = int(LeadingNumber(GetIOProperty(QStringLiteral("JPEG_QUALITY")), 80));
  // The horizontal value stands for both directions; 0 is passed on while SetDPI has given none.
  const int dpi = dpiX_ > 0 ? dpiX_ : 0;
  QString error;
  const bool ok = format.isEmpty()
                      ? WriteImageFile(path, img, q, dpi, background_, error)
                      : WriteImageFileAs(path, format, img, q, dpi, background_, error);
  if (!ok) Fail(error);
  return ok;
}

bool ImageCanvas::SaveToFile(const QString& path) { return SaveAs(path, QByteArray()); }
bool ImageCanvas::SaveToFileJpeg(const QString& path) { return SaveAs(path, "jpeg"); }
bool ImageCanvas::SaveToFileBmp(const QString& path) { return SaveAs(path, "bmp"); }
bool ImageCanvas::SaveToFileTiff(const QString& path) { return SaveAs(path, "tiff"); }
bool ImageCanvas::SaveToFilePng(const QString& path) { return SaveAs(path, "png"); }
bool ImageCanvas::SaveToFilePsd(const QString& path) { return SaveAs(path, "psd"); }

// The old file's entries go first, because JPEG_ColorSpace is written for a JPEG alone and would
// otherwise survive the loading of, say, a PNG.
void ImageCanvas::SetFileInfo(const ImageParams& params) {
  IOPropertyResetInfo();
  io_[QStringLiteral("WIDTH")] = IntText(params.width);
  io_[QStringLiteral("HEIGHT")] = IntText(params.height);
  io_[QStringLiteral("EXIF_Orientation")] = IntText(params.exifOrientation);
  io_[QStringLiteral("EXIF_DateTimeOriginal")] = params.exifDateTimeOriginal;
  // Four components mark a CMYK file and give "1"; a grey or three-component JPEG gives "0".
  if (params.format == "jpeg")
    io_[QStringLiteral("JPEG_ColorSpace")] = IntText(params.jpegComponents == 4 ? 1 : 0);
}

bool ImageCanvas::ParamsFromFile(const QString& path) {
  // Cleared before the probe, so after a failure the properties do not still describe the previous
  // file.
  IOPropertyResetInfo();
  ImageParams params;
  QString error;
  if (!ProbeImageFile(path, params, error)) {
    Fail(error);
    return false;
  }
  SetFileInfo(params);
  return true;
}

void ImageCanvas::SetIOProperty(const QString& name, const QString& value) { io_[name] = value; }
void ImageCanvas::SetIOProperty(const QString& name, int value) { io_[name] = IntText(value); }

// A name that was not set gives an empty text, apart from the quality, which has a default.
QString ImageCanvas::GetIOProperty(const QString& name) const {
  auto it = io_.find(name);
  if (it != io_.end()) return it->second;
  if (name == u"JPEG_QUALITY") return QStringLiteral("80");
  return QString();
}

// Erases the entries that describe a file and leaves the settings in the same map, such as
// JPEG_QUALITY and the PDF_ texts, for the next file.
void ImageCanvas::IOPropertyResetInfo() {
  for (const char* k :
       {"WIDTH", "HEIGHT", "EXIF_Orientation", "EXIF_DateTimeOriginal", "JPEG_ColorSpace"})
    io_.erase(QString::fromLatin1(k));
}

void ImageCanvas::SetDPI(int x, int y) {
  dpiX_ = x;
  dpiY_ = y;
}

bool ImageCanvas::JpegLosslessCut(const QString& source, const QString& dest, int left, int top,
                                  int right, int bottom) {
  QString error;
  // Qualified because the member of the same name hides the free function. Being static, this has
  // no canvas whose LastError could hold the text, so the caller gets the result alone.
  return q4::imaging::JpegLosslessCut(source, dest, left, top, right, bottom, error);
}

// ---- the current picture
// -------------------------------------------------------------------------

int ImageCanvas::ImageWidth() const {
  // A layer without a picture answers with the size of its box.
  return Cur().image.isNull() ? Cur().width : Cur().image.width();
}
int ImageCanvas::ImageHeight() const {
  return Cur().image.isNull() ? Cur().height : Cur().image.height();
}

void ImageCanvas::ImageWidth(int w) {
  // The other side is raised to at least 1, so a layer with no size yet can be given one side at a
  // time: ImageWidth(300) on an empty 0 x 0 layer makes a 300 x 1 picture, and ImageHeight(200)
  // then makes it 300 x 200.
  if (w > 0) SetFrame(w, std::max(1, ImageHeight()));
}

void ImageCanvas::ImageHeight(int h) {
  if (h > 0) SetFrame(std::max(1, ImageWidth()), h);
}

namespace {

// A picture of the size, resolution and colour space of `like`, filled with `colour`. The last
// one made on each thread is handed out again while it fits: the page canvas is cleared before
// every build, and each clear made and filled a page of pixels that the background loaded next
// replaced. A shared picture is copied before anything draws into it, so the one kept never
// changes; page-sized pictures of a print are made afresh.
QImage FilledPicture(const QImage& like, const QColor& colour) {
  // 2 << 20 is 2,097,152 pixels: a 1600 x 1200 picture (1,920,000) is kept for reuse, a 2000 x
  // 1500 one (3,000,000) is not.
  constexpr qint64 kLargestShared = qint64(2) << 20;  // pixels
  thread_local QImage last;
  thread_local QRgb lastColour = 0;
  // Resolution and colour space must match as well as size and colour, since the picture handed
  // out replaces `like` and has to carry its properties.
  if (!last.isNull() && last.size() == like.size() && lastColour == colour.rgba() &&
      last.dotsPerMeterX() == like.dotsPerMeterX() &&
      last.dotsPerMeterY() == like.dotsPerMeterY() && last.colorSpace() == like.colorSpace())
    return last;
  QImage nuova(like.size(), QImage::Format_RGB32);
  nuova.setDotsPerMeterX(like.dotsPerMeterX());
  nuova.setDotsPerMeterY(like.dotsPerMeterY());
  nuova.setColorSpace(like.colorSpace());
  nuova.fill(colour);
  // Widened to 64 bits before multiplying, so the product of two large sides cannot overflow an
  // int.
  if (qint64(like.width()) * like.height() <= kLargestShared) {
    last = nuova;
    lastColour = colour.rgba();
  }
  return nuova;
}

}  // namespace

// Writing into a QImage changes its cacheKey, so an equal key proves that nothing was drawn since
// the fill. A background colour changed since then also gives false, and the picture must be
// filled again.
bool ImageCanvas::StillFilled(const Layer& l) const {
  return !l.image.isNull() && l.image.format() == QImage::Format_RGB32 &&
         l.filledKey == l.image.cacheKey() && l.filledWith == background_.rgba();
}

void ImageCanvas::SetFrame(int w, int h) {
  Layer& l = Cur();
  // Alpha survives the change of frame in premultiplied form; an opaque, grey or missing picture
  // gives RGB32.
  const QImage::Format format =
      l.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  // A page-sized picture: its rows in huge pages, spared the page faults of small ones.
  QImage img = LargeImage(w, h, format);
  // The ordinary allocation takes over when the large one gives no picture.
  if (img.isNull()) img = QImage(w, h, format);
  img.fill(background_);
  // A picture that is the background colour all over draws nothing new onto that colour.
  const bool blank = l.image.isNull() || (format == QImage::Format_RGB32 && StillFilled(l));
  if (!blank) {
    // Drawn at the top left corner without scaling: a 100 x 80 picture framed to 150 x 60 gains 50
    // background columns on the right and loses its lowest 20 rows.
    QPainter p(&img);
    p.drawImage(0, 0, l.image);
  }
  l.image = img;
  // Read after the fill, so the key belongs to the finished pixels. The 0 kept for a drawn picture
  // is the key of a null QImage, and StillFilled rejects null pictures, so it cannot pass for a
  // filled one.
  l.filledKey = blank ? l.image.cacheKey() : 0;
  l.filledWith = background_.rgba();
  l.width = w;
  l.height = h;
  PictureChanged(l);
}

void ImageCanvas::Clear() {
  Layer& l = Cur();
  // A layer that has a box but no picture gets one of the box's size; with no box there is nothing
  // to fill.
  if (l.image.isNull()) {
    if (l.width <= 0 || l.height <= 0) return;
    l.image = QImage(l.width, l.height, QImage::Format_RGB32);
  }
  // The new picture's pixels are uninitialised. Its key is also new, so StillFilled fails below
  // and the fill does take place.
  if (l.image.format() != QImage::Format_RGB32)
    l.image = QImage(l.image.size(), QImage::Format_RGB32);
  if (!StillFilled(l)) {
    // A picture shared with another canvas or a kept picture is not copied only to be filled.
    if (!l.image.isDetached()) {
      l.image = FilledPicture(l.image, background_);
    } else {
      l.image.fill(background_);
    }
    // The key must be read after the fill, which changes it.
    l.filledKey = l.image.cacheKey();
    l.filledWith = background_.rgba();
  }
  ClearSelection();
  PictureChanged(l);
}

// The new size goes into the layer's box too, so the picture is afterwards shown at its own size.
void ImageCanvas::Resample(int w, int h, int filter) {
  Layer& l = Cur();
  // Without pixels the box alone is resized, with a side of -1 worked out in the same call.
  if (l.image.isNull()) {
    const QSize s = ResolveSize(QSize(l.width, l.height), w, h);
    l.width = s.width();
    l.height = s.height();
    return;
  }
  l.image = Resampled(l.image, w, h, filter < 0 ? l.resampleFilter : filter);
  l.width = l.image.width();
  l.height = l.image.height();
  PictureChanged(l);
}

// Turns the pixels themselves and leaves the layer's own rotation value alone. The box takes the
// size of the turned picture; the unnamed last argument is ignored.
void ImageCanvas::ROTATE(double degrees, bool antialias, int) {
  Layer& l = Cur();
  if (l.image.isNull()) return;
  l.image = Rotated(l.image, degrees, antialias ? kFilterBilinear : kFilterFast);
  l.width = l.image.width();
  l.height = l.image.height();
  PictureChanged(l);
}

void ImageCanvas::Flip(int mode) {
  Layer& l = Cur();
  // Qualified, here and in the edits below, because the member of the same name hides the free
  // function.
  q4::imaging::Flip(l.image, mode);
  PictureChanged(l);
}

void ImageCanvas::ConvertToGray() {
  Layer& l = Cur();
  q4::imaging::ConvertToGray(l.image);
  PictureChanged(l);
}

void ImageCanvas::WhiteBalance_coef(double r, double g, double b) {
  Layer& l = Cur();
  WhiteBalanceCoef(l.image, r, g, b);
  PictureChanged(l);
}

void ImageCanvas::AdjustBrightnessContrastSaturation(int brightness, int contrast, int saturation) {
  Layer& l = Cur();
  q4::imaging::AdjustBrightnessContrastSaturation(l.image, brightness, contrast, saturation);
  PictureChanged(l);
}

void ImageCanvas::CorrectRedEyes() {
  // Without a selection there is no area to correct, so the picture and its JPEG bytes stay
  // untouched.
  if (!hasSelection_) return;
  Layer& l = Cur();
  q4::imaging::CorrectRedEyes(l.image, selection_, selectionCircle_);
  PictureChanged(l);
}

void ImageCanvas::CropToRect(int x1, int y1, int x2, int y2) {
  Layer& l = Cur();
  if (l.image.isNull()) return;
  // The whole picture kept (a rectangle that reaches past the picture keeps only what lies in
  // it): nothing to cut, and no page-sized copy of it.
  if (x1 <= 0 && y1 <= 0 && x2 >= l.image.width() && y2 >= l.image.height() &&
      l.width == l.image.width() && l.height == l.image.height())
    return;
  // QRect built from two points includes both corners, hence the - 1: x1 = 10 and x2 = 15 keep
  // columns 10 to 14, five in all.
  QImage c = Cropped(l.image, QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
  if (c.isNull()) {
    Fail(QStringLiteral("rettangolo di ritaglio fuori dall'immagine"));
    return;
  }
  l.image = c;
  l.width = c.width();
  l.height = c.height();
  PictureChanged(l);
}

void ImageCanvas::CropToSelection() {
  if (!hasSelection_) return;
  const QRect r = selection_;
  // left + width is the edge just outside, as CropToRect expects; QRect::right() would be one less
  // and lose the last column.
  CropToRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
  ClearSelection();
}

void ImageCanvas::SnapshotSave() {
  // QImage shares its pixels until one side is written to, so taking a snapshot copies no pixels;
  // the next edit of the layer does.
  snapshot_ = Cur().image;
  hasSnapshot_ = true;
}

// Puts back the picture and the box size; position and rotation stay as they are now. The snapshot
// is kept, so it can be restored again.
void ImageCanvas::SnapshotRestore() {
  if (!hasSnapshot_) return;
  Layer& l = Cur();
  l.image = snapshot_;
  l.width = l.image.width();
  l.height = l.image.height();
  PictureChanged(l);
}

// Ends the present binding, if there is one, then starts the new one. The mask is written at the
// end of the binding, so the target's alpha is not up to date before this is called again or this
// canvas is destroyed.
void ImageCanvas::SetExternalBitmapAlpha(ImageCanvas* target) {
  if (alphaTarget_) {
    // Not set when this picture stayed unchanged since the binding began; the target's alpha is
    // then left alone.
    if (alphaPending_) {
      alphaPending_ = false;
      Layer& tl = alphaTarget_->Cur();
      if (!tl.image.isNull()) {
        SetAlphaFromMask(tl.image, Cur().image);
        // The pixels no longer match the file they came from, so its bytes may not stand for them.
        tl.sourceJpeg.clear();
      }
    }
    auto& v = alphaTarget_->alphaSources_;
    // Taken off the target's list, or the target's destructor would follow a pointer to a canvas
    // no longer bound to it.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Back to premultiplied alpha, the form SetFrame and SetCurrentImage use. The layers are all
    // looked at because the target's current one may have changed during the binding.
    for (Layer& l : alphaTarget_->layers_)
      if (l.image.format() == QImage::Format_ARGB32)
        l.image.convertTo(QImage::Format_ARGB32_Premultiplied);
    alphaTarget_->ViewChanged();
  }
  alphaTarget_ = target;
  alphaPending_ = false;
  if (!target) return;
  target->alphaSources_.push_back(this);
  Layer& tl = target->Cur();
  // Straight alpha while bound, so that each new mask replaces the last without losing colour.
  if (!tl.image.isNull() && tl.image.format() != QImage::Format_ARGB32)
    tl.image.convertTo(QImage::Format_ARGB32);
}

// Marks the mask as changed without touching the target, so a run of edits on the mask costs one
// write at the end.
void ImageCanvas::PushAlpha() {
  if (alphaTarget_) alphaPending_ = true;
}

int ImageCanvas::BitmapPixelFormat() const {
  return Cur().image.format() == QImage::Format_Grayscale8 ? 3 : 0;
}

void ImageCanvas::BitmapPixelFormat(int f) {
  Layer& l = Cur();
  if (l.image.isNull()) return;
  if (f == 3 && l.image.format() != QImage::Format_Grayscale8) {
    // Our own grey, so an 8-bit grey picture reads as ConvertToGray gives it.
    l.image = GreyPicture(l.image);
  } else if (l.image.format() == QImage::Format_Grayscale8)
    l.image.convertTo(QImage::Format_RGB32);
  PictureChanged(l);
}

QImage ImageCanvas::CurrentImage() const { return Cur().image; }

void ImageCanvas::AssignFrom(ImageCanvas& canvas) const {
  // Handing a picture to its own canvas would still reset the rotation, so it is left out.
  if (&canvas == this) return;
  const Layer& src = Cur();
  Layer& l = canvas.Cur();
  // The pixels are shared, not copied; the first canvas to edit its picture gets its own copy.
  l.image = src.image;
  if (!l.image.isNull()) {
    // A grey picture, such as a mask, arrives as a colour one, so later drawing on it can use
    // colours.
    if (l.image.format() == QImage::Format_Grayscale8) l.image.convertTo(QImage::Format_RGB32);
    l.width = l.image.width();
    l.height = l.image.height();
  }
  l.rotation = 0;
  canvas.PictureChanged(l);
  l.sourceJpeg = src.sourceJpeg;  // still the file's bytes while the picture is unedited
}

void ImageCanvas::SetCurrentImage(const QImage& img) {
  Layer& l = Cur();
  l.image = img;
  // Brings other formats to the two that the canvas works with: premultiplied when there is alpha,
  // RGB32 when there is none.
  if (l.image.format() != QImage::Format_RGB32 &&
      l.image.format() != QImage::Format_ARGB32_Premultiplied)
    l.image.convertTo(l.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
  l.width = l.image.width();
  l.height = l.image.height();
  PictureChanged(l);
}

void ImageCanvas::DrawText(int x, int y, const QString& text) {
  Layer& l = Cur();
  if (l.image.isNull()) return;
  if (l.image.format() == QImage::Format_Grayscale8) l.image.convertTo(QImage::Format_RGB32);
  QPainter p(&l.image);
  QFont f(drawFont_);
  // The vertical resolution of SetDPI decides, and the system's where none is set.
  const int dpi = dpiY_ > 0 ? dpiY_ : systemDpi_;
  // Points to pixels at 72 points to the inch: size 12 gives 16 pixels at 96 dpi and 50 at 300. At
  // least 1, since Qt refuses a pixel size of 0.
  f.setPixelSize(std::max(1, int(std::lround(drawFontSize_ * dpi / 72.0))));
  p.setFont(f);
  p.setPen(Qt::black);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Qt places text by its baseline, so the ascent is added to make y the top of the line.
  p.drawText(QPoint(x, y + QFontMetrics(f).ascent()), text);
  // The painter is finished before PictureChanged, whose ViewChanged may read the picture.
  p.end();
  PictureChanged(l);
}

// ---- text objects ---------------------------------------------------------------------------

int ImageCanvas::AddObject() {
  // The new object is the one selected, so the default properties written next reach it.
  for (TextObject& other : objects_) other.selected = false;
  // A copy of the defaults: changing them later does not reach objects already made.
  TextObject o = defaults_;
  o.selected = true;
  objects_.push_back(std::move(o));
  const int index = int(objects_.size()) - 1;
  ViewChanged();
  // Raised once the object is in the list and selected, so a handler can already use its index.
  if (CanvasObjectsChanged) CanvasObjectsChanged();
  if (CanvasObjectCreated) CanvasObjectCreated(index);
  return index;
}

// The objects behind the removed one move down by one, so indices a caller has kept may be stale.
// An index out of range does nothing.
void ImageCanvas::RemoveObject(int i) {
  if (i < 0 || i >= int(objects_.size())) return;
  objects_.erase(objects_.begin() + i);
  ViewChanged();
  if (CanvasObjectsChanged) CanvasObjectsChanged();
}

void ImageCanvas::RemoveAllObjects() {
  if (objects_.empty()) return;
  objects_.clear();
  ViewChanged();
  if (CanvasObjectsChanged) CanvasObjectsChanged();
}

void ImageCanvas::RemoveSelectedObjects() {
  const size_t before = objects_.size();
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const TextObject& o) { return o.selected; }),
                 objects_.end());
  // With nothing removed, neither a repaint nor the change event is raised.
  if (objects_.size() == before) return;
  ViewChanged();
  if (CanvasObjectsChanged) CanvasObjectsChanged();
}

QString ImageCanvas::GetObjectProperty(int i, const QString& key) const {
  if (i < 0 || i >= int(objects_.size())) return QString();
  const TextObject& o = objects_[size_t(i)];
  // Until a size is written, it is measured from the box the object is drawn in, rounded to a
  // whole number. A stored value takes precedence.
  if ((key == u"WIDTH" || key == u"HEIGHT") && !o.Has(key)) {
    const QRectF box = o.Box();
    return IntText(RoundEven(key == u"WIDTH" ? box.width() : box.height()));
  }
  return o.Get(key);
}

void ImageCanvas::SetObjectProperty(int i, const QString& key, const QString& value) {
  // Writing to a missing object records an error, whereas reading from one just gives an empty
  // text.
  if (i < 0 || i >= int(objects_.size())) {
    Fail(QStringLiteral("oggetto inesistente: %1").arg(i));
    return;
  }
  objects_[size_t(i)].Set(key, value);
  ViewChanged();
}

// With several objects selected, the one with the lowest index answers.
QString ImageCanvas::GetDefaultObjectProperty(const QString& key) const {
  for (int i = 0; i < int(objects_.size()); ++i)
    if (objects_[size_t(i)].selected) return GetObjectProperty(i, key);
  return defaults_.Get(key);
}

void ImageCanvas::SetDefaultObjectProperty(const QString& key, const QString& value) {
  bool any = false;
  for (TextObject& o : objects_)
    if (o.selected) {
      o.Set(key, value);
      any = true;
    }
  // The defaults change when no object is selected; otherwise the value goes to the selected ones
  // alone, and new objects do not inherit it.
  if (!any) defaults_.Set(key, value);
  ViewChanged();
}

// The last object is drawn last and so lies in front. From A, B, C, bringing index 0 forward gives
// B, C, A, so the other objects' indices change too.
void ImageCanvas::ObjectBringToFront(int i, int) {
  if (i < 0 || i >= int(objects_.size())) return;
  TextObject o = std::move(objects_[size_t(i)]);
  objects_.erase(objects_.begin() + i);
  objects_.push_back(std::move(o));
  ViewChanged();
}

// Index 0 is drawn first: from A, B, C, sending index 2 back gives C, A, B.
void ImageCanvas::ObjectSendToBack(int i, int) {
  if (i < 0 || i >= int(objects_.size())) return;
  TextObject o = std::move(objects_[size_t(i)]);
  objects_.erase(objects_.begin() + i);
  objects_.insert(objects_.begin(), std::move(o));
  ViewChanged();
}

// An index out of range selects nothing, but without `add` it still clears the previous selection.
void ImageCanvas::SelectObject(int i, bool add) {
  if (!add)
    for (TextObject& o : objects_) o.selected = false;
  if (i >= 0 && i < int(objects_.size())) objects_[size_t(i)].selected = true;
  ViewChanged();
}

bool ImageCanvas::ObjectIsSelected(int i) const {
  return i >= 0 && i < int(objects_.size()) && objects_[size_t(i)].selected;
}

int ImageCanvas::SelectedObjectCount() const {
  return int(std::count_if(objects_.begin(), objects_.end(),
                           [](const TextObject& o) { return o.selected; }));
}

void ImageCanvas::DeselectObjects() {
  for (TextObject& o : objects_) o.selected = false;
  ViewChanged();
}

int ImageCanvas::ObjectAtPos(int x, int y) const {
  const QPointF pt = ViewToCanvas(QPointF(x, y));
  // Searched from the last object down, against the drawing order, so of overlapping objects the
  // one in front is found.
  for (int i = int(objects_.size()) - 1; i >= 0; --i)
    if (TextObjectContains(objects_[size_t(i)], pt)) return i;
  return -1;
}

// ---- interaction options and selection --------------------------------------------------------

void ImageCanvas::SetInteractionOption(const QString& name, const QString& value) {
  // Read as a number, so any value other than zero turns the option on.
  const bool on = LeadingNumber(value, 0) != 0;
  options_[name] = on;
  // Turning one of the three on turns the other two off; turning one off leaves the others as they
  // are.
  if (on && (name == kSelRect || name == kSelCircle || name == kScroll))
    for (const QString& other : {kSelRect, kSelCircle, kScroll})
      if (other != name) options_[other] = false;
}

bool ImageCanvas::InteractionOption(const QString& name) const {
  auto it = options_.find(name);
  return it != options_.end() && it->second;
}

void ImageCanvas::SetSelectionRect(int x1, int y1, int x2, int y2, int) {
  // The corners may come in any order: (50, 40) and (10, 20) give left 10, top 20, width 40 and
  // height 20.
  selection_ = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                     QSize(std::abs(x2 - x1), std::abs(y2 - y1)));
  // Two equal x or y values make an empty rectangle, which counts as no selection.
  // HitTestSelection relies on this when it divides by the sides.
  hasSelection_ = !selection_.isEmpty();
  // The shape is fixed now; changing the option later does not alter a selection already made.
  selectionCircle_ = InteractionOption(kSelCircle);
  ViewChanged();
}

void ImageCanvas::ClearSelection() {
  hasSelection_ = false;
  selection_ = QRect();
  ViewChanged();
}

bool ImageCanvas::HitTestSelection(int x, int y) const {
  if (!hasSelection_) return false;
  if (!selectionCircle_) return selection_.contains(x, y);
  // The ellipse that touches the rectangle's sides, tested at the pixel's centre (hence + 0.5). In
  // a 10 x 10 selection at 0, 0, pixel (0, 0) gives 0.81 + 0.81 = 1.62 and lies outside, while
  // pixel (5, 0) gives 0.01 + 0.81 = 0.82 and lies inside.
  const double cx = selection_.x() + selection_.width() / 2.0,
               cy = selection_.y() + selection_.height() / 2.0;
  const double dx = (x + 0.5 - cx) / (selection_.width() / 2.0),
               dy = (y + 0.5 - cy) / (selection_.height() / 2.0);
  return dx * dx + dy * dy <= 1.0;
}

void ImageCanvas::SetSelectionColors(const QString& a, const QString& b) {
  int r, g, bl;
  ParseRgb(a, r, g, bl);
  selColors_[0] = QColor(r, g, bl);
  ParseRgb(b, r, g, bl);
  selColors_[1] = QColor(r, g, bl);
  ViewChanged();
}

void ImageCanvas::SetGripStyle(const QString& border, const QString& fill, int a, int b, int c) {
  int r, g, bl;
  ParseRgb(border, r, g, bl);
  gripColors_[0] = QColor(r, g, bl);
  ParseRgb(fill, r, g, bl);
  gripColors_[1] = QColor(r, g, bl);
  // The overload with three numbers, which stores them without a repaint; the one below covers
  // colours and style together.
  SetGripStyle(a, b, c);
  ViewChanged();
}

// ---- view -------------------------------------------------------------------------------

void ImageCanvas::Zoom(double percent) {
  // The lower bound also keeps the divisor in ViewToCanvas away from 0.
  zoom_ = std::clamp(percent, 1.0, 3200.0);
  ViewChanged();
  if (CanvasViewChanged) CanvasViewChanged();
}

void ImageCanvas::SetViewXY(int x, int y) {
  viewX_ = x;
  viewY_ = y;
  ViewChanged();
  if (CanvasViewChanged) CanvasViewChanged();
}

// Stored without a repaint or a new zoom: the size takes effect when a picture is next loaded with
// fitting on.
void ImageCanvas::SetViewSize(int w, int h) {
  viewW_ = w;
  viewH_ = h;
}

// The scroll offset is in view pixels, so it is added before dividing by the zoom: at 200 percent
// and viewX_ 30, view x 70 gives (70 + 30) / 2 = 50.
QPointF ImageCanvas::ViewToCanvas(QPointF p) const {
  const double z = zoom_ / 100.0;
  return QPointF((p.x() + viewX_) / z, (p.y() + viewY_) / z);
}

// The exact inverse, scaling before the scroll is taken off: 50 * 2 - 30 = 70. A change to one of
// the two must be made in the other.
QPointF ImageCanvas::CanvasToView(QPointF p) const {
  const double z = zoom_ / 100.0;
  return QPointF(p.x() * z - viewX_, p.y() * z - viewY_);
}

QSize ImageCanvas::CanvasSize() const {
  const Layer& b = layers_[0];
  if (b.width > 0 && b.height > 0) return QSize(b.width, b.height);
  // While layer 0 has no size, the extent comes from the bounds of the layers that have one, their
  // turns included.
  QRectF all;
  for (const Layer& l : layers_)
    if (l.width > 0 && l.height > 0) all |= LayerOutline(l).boundingRect();
  const QRect r = all.toAlignedRect();
  // Measured from the canvas origin, since QRect::right() is the last column inside: a layer from
  // 20 to 119 gives a width of 120. Parts left of or above 0 add nothing.
  return QSize(std::max(1, r.right() + 1), std::max(1, r.bottom() + 1));
}

void ImageCanvas::Paint(QPainter& p, bool withObjects) const {
  DrawLayers(p);
  if (withObjects) DrawObjects(p);
}

void ImageCanvas::DrawLayers(QPainter& p, int from) const {
  // Drawn in rising index, so a higher layer covers a lower one; a negative `from` starts at layer
  // 0.
  for (size_t i = size_t(std::max(0, from)); i < layers_.size(); ++i) DrawLayer(p, layers_[i]);
}

void ImageCanvas::DrawObjects(QPainter& p) const {
  for (const TextObject& o : objects_) DrawTextObject(p, o);
}

QRect ImageCanvas::ObjectsPaintBounds() const {
  QRectF all;
  for (const TextObject& o : objects_) all |= TextObjectPaintBounds(o);
  // Rounded outwards to whole pixels, so a partly covered edge pixel is still inside.
  return all.toAlignedRect();
}

// ---- PDF -------------------------------------------------------------------------------------

bool ImageCanvas::PdfOpenFile(const QString& path) {
  pdf_ = std::make_unique<ImagePdf>();
  QString error;
  if (!pdf_->Open(path, error)) {
    // Dropped on failure, so PdfAddImage and PdfCloseFile report that no PDF is open instead of
    // using a half-opened one.
    pdf_.reset();
    Fail(error);
    return false;
  }
  return true;
}

bool ImageCanvas::PdfAddImage() {
  if (!pdf_) {
    Fail(QStringLiteral("nessun PDF aperto"));
    return false;
  }
  // The properties are passed on anew with each picture, so a paper size changed between two calls
  // reaches the next one.
  pdf_->SetPaperSize(LeadingNumber(GetIOProperty(QStringLiteral("PDF_PAPERWIDTH")), 0),
                     LeadingNumber(GetIOProperty(QStringLiteral("PDF_PAPERHEIGHT")), 0));
  pdf_->SetCreator(GetIOProperty(QStringLiteral("PDF_CREATOR")));
  pdf_->SetProducer(GetIOProperty(QStringLiteral("PDF_PRODUCER")));
  const Layer& l = Cur();
  QString error;
  // An unedited JPEG goes in as its own bytes, with no second loss of quality; any other picture
  // is handed over as pixels with the JPEG_QUALITY setting.
  const bool ok =
      !l.sourceJpeg.isEmpty()
          ? pdf_->AddJpeg(l.sourceJpeg, error)
          : pdf_->AddImage(l.image,
                           int(LeadingNumber(GetIOProperty(QStringLiteral("JPEG_QUALITY")), 80)),
                           error);
  if (!ok) Fail(error);
  return ok;
}

bool ImageCanvas::PdfCloseFile() {
  if (!pdf_) {
    Fail(QStringLiteral("nessun PDF aperto"));
    return false;
  }
  QString error;
  const bool ok = pdf_->Close(error);
  // Released whether or not the closing succeeded, so after a failure the file must be opened
  // again and not closed twice.
  pdf_.reset();
  if (!ok) Fail(error);
  return ok;
}

}  // namespace q4::imaging
