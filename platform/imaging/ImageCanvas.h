#pragma once
// ImageCanvas: the imaging control as the system uses it, without a window.
//
// Layers: layer 0 is the background, a higher index lies in front. Each layer has a picture,
// a box (position and size in canvas pixels; the picture is stretched over the box until
// LayersFixSizes bakes the size into it), a rotation in degrees anticlockwise about the box
// centre (baked by LayersFixRotation), an opacity 0..255, lock, selection and visibility
// flags, a shadow flag, a resample filter and a name text. The visibility flag shows or hides
// the layer's box and grips only: every layer's pixels are drawn and merged.
// One layer is current (LayersCurrent); the image operations act on its picture.
//
// Text objects are kept by index, their properties read and written as text by key (see
// TextObjects.h). The layers file and the objects file are formats of ours (described at
// their reader, CanvasFiles.cpp). Mouse positions, hit tests and the rectangle selection of
// the mouse are in pixels of the view: canvas pixels times the zoom, less the scroll offset;
// at zoom 100 with no scroll they are canvas pixels. CropToRect and SetSelectionRect take the
// right and bottom edges as lying just outside the kept area ([x1, x2) x [y1, y2)).
//
// Operations keep the names the system calls them by; a property is a getter and a setter of
// the same name (LayersCurrent() / LayersCurrent(2)). Events are std::function members: a
// window attaches its handler by assigning it (canvas.CanvasMouseDown = ...). Failures never
// throw: an operation that fails leaves the canvas as it was and LastError() tells why.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/imaging/TextObjects.h"

namespace q4::imaging {

class ImagePdf;
struct ImageParams;
struct LoadedImage;
struct PackedPicture;

// What a layers or objects file of a canvas may hold beyond the formats' own bounds (0: no bound
// of its own): a page of the program holds a background and so many photos, so many texts of so
// many characters. A reader refuses a file beyond them before it unpacks or parses the rest, and
// a writer refuses to write one, as it refuses anything else its reader would.
struct FileLimits {
  int layers = 0;       // layers, the background's included
  int objects = 0;      // text objects
  int valueLength = 0;  // characters of one property value of a text object
};

struct Layer {
  QImage image;  // null for a layer that has no picture yet
  int posX = 0, posY = 0, width = 0, height = 0;
  double rotation = 0;
  int opacity = 255;
  bool locked = false, selected = false, visible = true, shadow = false;
  int resampleFilter = 0;
  QString name;
  QByteArray sourceJpeg;  // the file's bytes while the picture is exactly as loaded from a JPEG
  // The picture's cacheKey when it was last filled whole with the colour `filledWith`: while the
  // key holds, the picture is still that colour all over and need not be filled again.
  qint64 filledKey = 0;
  QRgb filledWith = 0;
};

// The largest layers file and the largest objects file a canvas of these limits reads: each
// reader refuses a larger file unread, so one is no file of such a canvas, nor worth a copy.
qint64 LargestLayersFile(const FileLimits& limits);
qint64 LargestObjectsFile(const FileLimits& limits);

// The bytes of a layers file with what no picture drawn from it shows set to fixed values: the
// current layer, each layer's locked and selected marks, and the file's CRC that covers them.
// Two files that give the same value draw the same page. Bytes that are not a whole layers
// file come back as they are.
QByteArray LayersFileAsDrawn(QByteArray bytes);

// The bytes of the layers file at path, read no further than the heads of its layers account
// for: false, with why, for a file that is no layers file (its checks are not summed here) or
// holds more than its heads tell, never read whole then.
bool ReadLayersFile(const QString& path, QByteArray& bytes, QString& error);
// The same within what a canvas of these limits reads: a file of more layers than they allow is
// refused from its head.
bool ReadLayersFile(const QString& path, const FileLimits& limits, QByteArray& bytes,
                    QString& error);
// The bytes of the objects file at path, read within the largest an objects file can be.
bool ReadObjectsFile(const QString& path, QByteArray& bytes, QString& error);

// For the tests: where the layers file's packer makes a thread's compressor, or takes the memory
// for a picture's packed rows, `guasto` is asked first, and its true makes that fail as it does
// when the memory is lacking. Empty: nothing fails.
enum class GuastoPacker { Compressore, Memoria };
void ImpostaGuastoPackerPerProva(std::function<bool(GuastoPacker)> guasto);

class ImageCanvas {
 public:
  ImageCanvas();
  virtual ~ImageCanvas();
  ImageCanvas(const ImageCanvas&) = delete;
  ImageCanvas& operator=(const ImageCanvas&) = delete;

  // ---- events --------------------------------------------------------------------------------
  // Buttons: 0 left, 1 right. Shift: 1 Shift, 2 Ctrl, 4 Alt, added. Positions in view pixels.
  std::function<void(int button, int shift, int x, int y)> CanvasMouseDown;
  std::function<void(int shift, int x, int y)> CanvasMouseMove;
  std::function<void(int button, int shift, int x, int y)> CanvasMouseUp;
  std::function<void()> CanvasDblClick;
  std::function<void(int& keyCode, int shift)> CanvasKeyDown;  // set keyCode to 0 to eat it
  std::function<void(int keyCode, int shift)> CanvasKeyUp;
  std::function<void(int& keyAscii)> CanvasKeyPress;
  std::function<void()> CanvasSelectionChanged;
  std::function<void()> CanvasObjectsChanged;
  std::function<void(int index)> CanvasObjectCreated;
  std::function<void()> CanvasViewChanged;  // zoom or scroll changed

  // ---- what the user does (the widget calls these; tests may too) ------------------------------
  void MouseDown(int button, int shift, int x, int y);
  void MouseMove(int shift, int x, int y);
  void MouseUp(int button, int shift, int x, int y);
  void DoubleClick(int x, int y);  // selects the text object under the pointer, as a press
  void KeyDown(int keyCode, int shift);
  void KeyUp(int keyCode, int shift);
  void KeyPress(int keyAscii);

  // ---- files and their properties ----------------------------------------------------------
  // Loads a picture into the current layer (format from the file's content; psd through
  // Magick++). The box takes the picture's size, the position stays. On failure the layer is
  // unchanged and false is returned.
  bool LoadFromFile(const QString& path);
  // Loads a picture that will take at most w x h on the page: a JPEG decodes straight at the
  // smallest scale that still covers that box (then resampled to it by the caller), which
  // saves most of the decoding of a large photo. The file's parameters are as LoadFromFile
  // gives them.
  bool LoadFromFileForSize(const QString& path, int w, int h);
  // Puts a picture read elsewhere (on another thread, say) on the current layer with its file's
  // parameters, as loading that file here would have.
  void LoadFromPicture(LoadedImage picture);
  bool LoadFromFileJpeg(const QString& path) { return LoadFromFile(path); }
  bool LoadFromFileBmp(const QString& path) { return LoadFromFile(path); }
  bool LoadFromFileTiff(const QString& path) { return LoadFromFile(path); }
  bool LoadFromFilePng(const QString& path) { return LoadFromFile(path); }
  bool LoadFromFilePsd(const QString& path) { return LoadFromFile(path); }
  // Writes the current layer's picture by extension, at "JPEG_QUALITY" and the DPI of SetDPI.
  // Only the picture: text objects reach a picture through MergeObjectsIntoImage or
  // MergeAllLayers, so a scratch canvas that still holds the texts of another page never
  // writes them into a photo.
  bool SaveToFile(const QString& path);
  // The same in the saver's own format, whatever the file's extension says.
  bool SaveToFileJpeg(const QString& path);
  bool SaveToFileBmp(const QString& path);
  bool SaveToFileTiff(const QString& path);
  bool SaveToFilePng(const QString& path);
  bool SaveToFilePsd(const QString& path);
  // Reads a file's header only: "WIDTH", "HEIGHT", "EXIF_Orientation", "EXIF_DateTimeOriginal"
  // and, for a JPEG, "JPEG_ColorSpace" ("1" a CMYK file, "0" any other; every JPEG is decoded
  // to RGB, so the value written back before loading changes nothing). LoadFromFile sets the
  // same properties anew.
  bool ParamsFromFile(const QString& path);
  // "JPEG_QUALITY", "PDF_PAPERWIDTH", "PDF_PAPERHEIGHT", "PDF_CREATOR", "PDF_PRODUCER",
  // "PDF_Compression" and any other name: kept as text.
  void SetIOProperty(const QString& name, const QString& value);
  void SetIOProperty(const QString& name, int value);  // the number as text
  QString GetIOProperty(const QString& name) const;
  void IOPropertyResetInfo();  // forgets what the last file told (size, EXIF)
  int SystemDPI() const { return systemDpi_; }
  void SystemDPI(int dpi) { systemDpi_ = dpi; }
  void SetDPI(int x, int y);
  int DpiX() const { return dpiX_; }
  int DpiY() const { return dpiY_; }
  QString LastError() const { return lastError_; }
  static bool JpegLosslessCut(const QString& source, const QString& dest, int left, int top,
                              int right, int bottom);

  // ---- the current picture -----------------------------------------------------------------
  int ImageWidth() const;
  int ImageHeight() const;
  void ImageWidth(int w);   // a settable size: the picture is cut or widened with the
  void ImageHeight(int h);  // background colour, not resampled
  QColor BackgroundColor() const { return background_; }
  void BackgroundColor(QColor c) { background_ = c; }
  // Empties the current picture: the background colour all over, the size kept.
  void Clear();
  // To exactly w x h; -1 for one side keeps the aspect. filter -1: the layer's own filter.
  void Resample(int w, int h, int filter = -1);
  // Turns by any angle, anticlockwise, the canvas grown to hold the whole picture.
  void ROTATE(double degrees, bool antialias = true, int quality = 2);
  void Rotate(double degrees) { ROTATE(degrees); }
  void FinishTransform() {}  // turns are finished at once
  void Flip(int mode);       // 0 horizontal mirror, 1 vertical
  void ConvertToGray();
  void WhiteBalance_coef(double r, double g, double b);
  void AdjustBrightnessContrastSaturation(int brightness, int contrast, int saturation);
  void CorrectRedEyes();                            // inside the selection (rectangle or circle)
  void CropToRect(int x1, int y1, int x2, int y2);  // keeps [x1, x2) x [y1, y2)
  void CropToSelection();
  void SnapshotSave();
  void SnapshotRestore();
  // Binds this canvas as the alpha channel of `target`'s current picture: when the binding ends
  // (nullptr, another target, or this canvas going), the grey of this canvas's picture as it
  // then is, stretched, becomes that picture's alpha, provided this canvas's picture changed
  // while bound. The masks a caller loads, resamples and greys on the way are not each written.
  void SetExternalBitmapAlpha(ImageCanvas* target);
  int BitmapPixelFormat() const;  // 3: 8-bit grey; 0: colour
  void BitmapPixelFormat(int f);
  QImage CurrentImage() const;
  void SetCurrentImage(const QImage& img);
  // Hands this canvas's current picture to the current layer of `canvas`, as loading it there
  // would: the layer's box takes the picture's size, its position stays and its rotation is 0.
  // This canvas keeps its picture.
  void AssignFrom(ImageCanvas& canvas) const;
  // Writing straight into the picture.
  void DrawFontName(const QString& name) { drawFont_ = name; }
  void DrawFontSize(int size) { drawFontSize_ = size; }
  void DrawText(int x, int y, const QString& text);

  // ---- layers ---------------------------------------------------------------------------
  int LayersCount() const { return int(layers_.size()); }
  int LayersCurrent() const { return current_; }
  void LayersCurrent(int i);  // -1: no layer selected for the mouse (operations act on 0)
  int LayersAdd();            // appends a layer without picture and makes it current
  int LayersInsert(int index);
  void LayersRemove(int index);
  void LayersMove(int index, int newIndex);
  void RemoveAllLayers();  // keeps layer 0
  // Merges layers a and b into the lower index, which becomes current.
  void LayersMergePair(int a, int b);
  // Flattens every layer and text object into layer 0 over the background colour. Layers that
  // stick out left or above widen the picture there; right and below it ends with layer 0.
  void MergeAllLayers();
  void MergeObjectsIntoImage();            // draws the text objects into layer 0's picture
  void LayersFixSizes(int layer = -1);     // -1: every layer
  void LayersFixRotation(int layer = -1);  // -1: every layer
  // LayersFixRotation of the layer, then its picture brought to w x h (LayersSetWidth,
  // LayersSetHeight, LayersFixSizes); a turned picture reduced by no more than half is turned
  // and resampled in one sampling (RotatedToSize).
  void LayersFixRotationToSize(int layer, int w, int h);
  int LayersGetPosX(int i) const;
  int LayersGetPosY(int i) const;
  int LayersGetWidth(int i) const;
  int LayersGetHeight(int i) const;
  void LayersSetPosX(int i, int v);
  void LayersSetPosY(int i, int v);
  void LayersSetWidth(int i, int v);
  void LayersSetHeight(int i, int v);
  double LayersGetRotation(int i) const;
  void LayersSetRotation(int i, double degrees);
  int LayersGetTransparency(int i) const;
  void LayersSetTransparency(int i, int v);
  bool LayersGetLocked(int i) const;
  void LayersSetLocked(int i, bool v);
  bool LayersGetSelected(int i) const;
  void LayersSetSelected(int i, bool v);
  bool LayersGetVisible(int i) const;
  void LayersSetVisible(int i, bool v);
  int LayersGetResampleFilter(int i) const;
  void LayersSetResampleFilter(int i, int filter);
  QString LayersGetName(int i) const;
  void LayersSetName(int i, const QString& name);
  bool LayersGetShadow(int i) const;
  // A drop shadow drawn into the current layer's picture (see ImageOps.h); the colour "r,g,b".
  void LayersAddShadow(double radius, int offX, int offY, bool grow, const QString& color);
  int LayersAtPos(int x, int y) const;  // the layer under a view point, -1 for none
  const Layer& LayerAt(int i) const { return layers_.at(size_t(i)); }
  // The layers file; the option value is kept for the callers' sake (1: with names).
  bool LayersSaveToFile(const QString& path, int option = 1);
  // Without `pictures` the layers come with their boxes, turns, opacities, flags, filters and
  // names and no picture, none unpacked: for a reader that wants only where each layer stands
  // (the file is checked whole just the same).
  bool LayersLoadFromFile(const QString& path, bool pictures = true);
  // The bounds both files of this canvas are read and written within (none by default).
  void SetFileLimits(const FileLimits& limits) { fileLimits_ = limits; }
  const FileLimits& GetFileLimits() const { return fileLimits_; }
  // Why the layers file, or the objects file, of what the canvas holds would be refused by its
  // reader (and so is not written); empty when it would be read back.
  QString LayersFileFault() const;
  QString ObjectsFileFault() const;
  // The same were layer `layer` an unturned picture that fills `box` (canvas pixels), the other
  // layers as they are: whether a layer may take a size, asked before any pixel of it is made.
  QString LayersFileFault(int layer, const QRect& box) const;
  // The layers of `other` taken as its layers file would give them back once written and read
  // (the pictures in the file's formats, sharing their pixels; the boxes, turns, opacities,
  // flags, filters and names; the current layer and the DPI), without the file's packing and
  // unpacking. The text objects stay.
  void LayersCopyFrom(const ImageCanvas& other);

  // ---- text objects ------------------------------------------------------------------------
  // A new object with the default properties, selected alone; raises CanvasObjectsChanged and
  // then CanvasObjectCreated with its index.
  int AddObject();
  void RemoveObject(int i);
  void RemoveAllObjects();
  void RemoveSelectedObjects();
  int ObjectsCount() const { return int(objects_.size()); }
  // A "WIDTH" or "HEIGHT" never written gives the box the object is drawn in (its text's own
  // size while "TEXTAUTOSIZE" is "1").
  QString GetObjectProperty(int i, const QString& key) const;
  void SetObjectProperty(int i, const QString& key, const QString& value);
  // Without an index: the selected objects when there are any, else the properties new
  // objects start with.
  QString GetDefaultObjectProperty(const QString& key) const;
  void SetDefaultObjectProperty(const QString& key, const QString& value);
  void ObjectBringToFront(int i, int = -1);
  void ObjectSendToBack(int i, int = -1);
  void SelectObject(int i, bool add = false);
  bool ObjectIsSelected(int i) const;
  int SelectedObjectCount() const;
  void DeselectObjects();
  int ObjectAtPos(int x, int y) const;  // the object under a view point, -1 for none
  const TextObject& ObjectAt(int i) const { return objects_.at(size_t(i)); }
  bool SaveToFileIEV(const QString& path);
  bool LoadFromFileIEV(const QString& path);
  void ObjectStyleTriple(int a, int b, int c) {
    styleTriple_[0] = a, styleTriple_[1] = b, styleTriple_[2] = c;
  }

  // ---- interaction ------------------------------------------------------------------------
  // "MOVELAYERS", "RESIZELAYERS", "ROTATELAYERS", "OBJECTSELECT", "SELECTRECT", "SELECTCIRCLE",
  // "SCROLL", "MEMOFORMATTEDSTRING", with "1" or "0". SELECTRECT, SELECTCIRCLE and SCROLL exclude
  // each other and the layer and object work.
  void SetInteractionOption(const QString& name, const QString& value);
  bool InteractionOption(const QString& name) const;
  // The selection, in pixels of the current picture.
  void SetSelectionRect(int x1, int y1, int x2, int y2, int = 0);
  bool HasSelection() const { return hasSelection_; }
  bool SelectionIsCircle() const { return selectionCircle_; }
  int SelectionLeft() const { return selection_.left(); }
  int SelectionTop() const { return selection_.top(); }
  int SelectionRight() const { return selection_.left() + selection_.width(); }
  int SelectionBottom() const { return selection_.top() + selection_.height(); }
  void ClearSelection();
  bool HitTestSelection(int x, int y) const;      // a picture point inside the selection
  bool CanvasStateFlag() const { return false; }  // no text is edited in place on this canvas

  // ---- view -------------------------------------------------------------------------------
  double Zoom() const { return zoom_; }  // percent
  void Zoom(double percent);
  int ViewX() const { return viewX_; }
  int ViewY() const { return viewY_; }
  void SetViewXY(int x, int y);
  void SetViewSize(int w, int h);  // the window's client size (for fitting)
  bool ViewFlagA() const { return fitOnLoad_; }
  void ViewFlagA(bool v) { fitOnLoad_ = v; }  // on: a loaded picture is zoomed to fit the view
  QPointF ViewToCanvas(QPointF p) const;
  QPointF CanvasToView(QPointF p) const;
  void UpdateView() { ViewChanged(); }
  // The canvas extent in canvas pixels (layer 0's box, at least 1 x 1).
  QSize CanvasSize() const;
  // Draws layers and objects in canvas pixels with the painter's transform.
  void Paint(QPainter& p, bool withObjects = true) const;
  // The layers from `from` up, then the text objects, drawn as the merges draw them (the
  // painter's transform and clip stand).
  void DrawLayers(QPainter& p, int from = 0) const;
  void DrawObjects(QPainter& p) const;
  // A rectangle, in canvas pixels, holding every pixel the text objects may paint (empty with
  // none).
  QRect ObjectsPaintBounds() const;

  // Settings whose values the windows set and read; the control keeps them.
  bool CanvasFlagA() const { return flags_[0]; }
  void CanvasFlagA(bool v) { flags_[0] = v; }
  bool CanvasFlagB() const { return flags_[1]; }
  void CanvasFlagB(bool v) { flags_[1] = v; }
  bool CanvasFlagC() const { return flags_[2]; }
  void CanvasFlagC(bool v) { flags_[2] = v; }
  bool CanvasFlagD() const { return flags_[3]; }
  void CanvasFlagD(bool v) { flags_[3] = v; }
  bool CanvasFlagE() const { return flags_[4]; }
  void CanvasFlagE(bool v) { flags_[4] = v; }
  bool SelectionFlagA() const { return flags_[5]; }
  void SelectionFlagA(bool v) { flags_[5] = v; }
  bool SelectionFlagB() const { return flags_[6]; }
  void SelectionFlagB(bool v) { flags_[6] = v; }
  bool SelectionFlagC() const { return flags_[7]; }
  void SelectionFlagC(bool v) { flags_[7] = v; }
  int RotationOptionA() const { return rotationA_; }
  void RotationOptionA(int v) { rotationA_ = v; }
  bool RotationOptionB() const { return rotationB_; }
  void RotationOptionB(bool v) { rotationB_ = v; }
  // The colours of the selection outline, as colours or as texts "r,g,b".
  void SetSelectionColors(QColor a, QColor b) { selColors_[0] = a, selColors_[1] = b; }
  void SetSelectionColors(const QString& a, const QString& b);
  QColor SelectionColor(int i) const { return selColors_[i & 1]; }
  // The grips of the current layer: border and fill colours ("r,g,b") and three style values.
  void SetGripStyle(int a, int b, int c) { grip_[0] = a, grip_[1] = b, grip_[2] = c; }
  void SetGripStyle(const QString& border, const QString& fill, int a, int b, int c);
  QColor GripColor(int i) const { return gripColors_[i & 1]; }

  // ---- the PDF of added pictures -----------------------------------------------------------
  // Paper size and texts from the "PDF_" properties; PdfAddImage adds the current picture
  // alone, as SaveToFile writes it (a picture still as loaded from a JPEG goes in as the
  // file's own bytes).
  bool PdfOpenFile(const QString& path);
  bool PdfAddImage();
  bool PdfCloseFile();

 protected:
  // Called after every change that alters what the canvas shows; the widget repaints.
  virtual void ViewChanged() {}

 private:
  enum class Drag {
    None,
    MoveLayer,
    ResizeLayer,
    RotateLayer,
    MoveObject,
    ResizeObject,
    NewSelection,
    MoveSelection,
    ResizeSelection,
    Scroll
  };

  // The drag a press starts, once its handler has chosen the layer and the options.
  void StartDrag(int button, int shift, int x, int y);
  Layer& Cur();
  const Layer& Cur() const;
  int OpIndex() const;  // the layer the image operations act on
  bool Valid(int i) const { return i >= 0 && i < int(layers_.size()); }
  void PictureChanged(Layer& l);  // after an operation changed a layer's picture
  // The current layer's picture cut or widened to w x h with the background colour.
  void SetFrame(int w, int h);
  // True while the layer's picture is still the background colour all over, as last filled.
  bool StillFilled(const Layer& l) const;
  void Fail(const QString& error) { lastError_ = error; }
  bool SaveAs(const QString& path, const QByteArray& format);  // empty format: by extension
  void SetFileInfo(const ImageParams& params);
  QImage Composite(QRect area, bool withObjects, bool overBackground) const;
  void DrawLayer(QPainter& p, const Layer& l) const;
  void PushAlpha();  // notes that the bound target's alpha is to be written at the end
  QPolygonF LayerOutline(const Layer& l) const;
  int GripAt(QRectF box, QPointF viewPt) const;

  std::vector<Layer> layers_;
  int current_ = 0;
  std::vector<TextObject> objects_;
  TextObject defaults_;
  std::map<QString, QString> io_;
  int systemDpi_ = 96, dpiX_ = 0, dpiY_ = 0;
  QColor background_ = Qt::white;
  QString lastError_;
  FileLimits fileLimits_;
  // The pictures of the layers file written or read last, packed (CanvasFiles.cpp): while the
  // canvas holds them, saving them again packs none of them.
  std::vector<std::shared_ptr<const PackedPicture>> packed_;
  QImage snapshot_;
  bool hasSnapshot_ = false;
  ImageCanvas* alphaTarget_ = nullptr;      // the canvas whose alpha this one is
  bool alphaPending_ = false;               // this picture changed since the binding began
  std::vector<ImageCanvas*> alphaSources_;  // canvases bound to this one
  QString drawFont_ = QStringLiteral("Arial");
  int drawFontSize_ = 12;
  std::map<QString, bool> options_;
  QRect selection_;
  bool hasSelection_ = false, selectionCircle_ = false;
  double zoom_ = 100;
  int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;
  bool fitOnLoad_ = false;
  bool flags_[8] = {};
  int rotationA_ = 0;
  bool rotationB_ = false;
  QColor selColors_[2] = {QColor(0, 0, 0), QColor(255, 255, 255)};
  int grip_[3] = {};
  QColor gripColors_[2] = {QColor(0, 0, 0), QColor(255, 255, 255)};
  int styleTriple_[3] = {};
  std::unique_ptr<ImagePdf> pdf_;

  // The gesture in progress.
  Drag drag_ = Drag::None;
  QPointF dragStart_;     // canvas pixels
  QRectF dragBox_;        // the box at the press
  double dragAngle_ = 0;  // rotation at the press
  int dragGrip_ = -1;
  int dragIndex_ = -1;
  bool dragMoved_ = false;
  // A release that arrives while the press's own handler lets events run is carried out once
  // the press has set its drag up, so the drag never outlives the button.
  bool inPress_ = false;
  bool releasePending_ = false;
  int pendingRelease_[4] = {};
};

}  // namespace q4::imaging
