#pragma once
// The thumbnail strip: a headless model of its thumbnails, captions and selection
// (ThumbStripModel) and the widget that shows it and takes the mouse (ThumbStrip).
//
// Thumbnails are addressed by index from 0. Each has its file, its picture and four caption
// slots; slot 2 is written under the picture. The layout: thumbnails of ThumbWidth x
// ThumbHeight with gaps ThumbGapX / ThumbGapY, in as many columns as StripSettingE says
// (0: one row that scrolls sideways; 1: one column; n: n columns; below 0: as many as fit).
// Events are std::function members; the right button is numbered 1, the left 0.

#include <QAbstractScrollArea>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace q4::imaging {

class ImageCanvas;
struct ThumbJob;
struct ThumbNotifier;

class ThumbStripModel {
 public:
  ThumbStripModel();
  virtual ~ThumbStripModel();
  ThumbStripModel(const ThumbStripModel&) = delete;
  ThumbStripModel& operator=(const ThumbStripModel&) = delete;
  // Takes the other's thumbnails, settings and events; the other is left without thumbnails.
  ThumbStripModel(ThumbStripModel&& o) noexcept;

  // ---- events -----------------------------------------------------------------------------
  std::function<void(int index)> ThumbClick;
  std::function<void(int index)> ThumbDblClick;
  std::function<void()> StripSelectionCleared;
  std::function<void()> StripSelectionChanged;
  std::function<void(int button, int shift, int x, int y)> StripMouseDown;
  std::function<void(int shift, int x, int y)> StripMouseMove;

  // What the user does, in view pixels (the widget calls these; tests may too).
  void MouseDown(int button, int shift, int x, int y);
  void MouseMove(int shift, int x, int y);
  void DoubleClick(int x, int y);

  // ---- thumbnails ---------------------------------------------------------------------------
  // Inserts the picture of a file at the index (at the end when the index is the count or
  // beyond). While ThumbAutoOrientation is on, the picture is turned upright by its EXIF
  // orientation. The picture is decoded at thumbnail size before this returns (or taken from
  // ThumbReadAhead), so a file whose data do not decode is told here, whatever its format. A
  // file that cannot be read at all still gets its thumbnail, without picture, so its caption
  // keeps its place; a file whose header reads but whose data are damaged or cut short adds
  // nothing (see ThumbKeepDamaged). Both return false, and LastError() tells why.
  bool ThumbInsertFile(int index, const QString& path);
  // Starts decoding these files' pictures on worker threads (every core at once, within the
  // thumbnails' memory budget) at the present cell size and ThumbAutoOrientation: a later
  // ThumbInsertFile of one of them takes that picture, waiting for its worker if need be,
  // instead of decoding it then. For callers that insert many files, so a folder of hundreds of
  // large photos decodes on every core; what is never inserted goes with ThumbClear or the strip.
  void ThumbReadAhead(const QStringList& paths);
  // The same for a file whose picture the caller already holds (a copy just written): the
  // picture is shown as given, scaled to the cell, and the file is not read.
  void ThumbInsertFile(int index, const QString& path, const QImage& picture);
  // Appends every picture file of the folder (jpg, jpeg, png, bmp, tif, tiff, psd, by name,
  // letter case ignored) in name order, each as ThumbInsertFile would (read ahead on every core);
  // gives the number of files taken.
  // Sub-folders and other files are passed over.
  int ThumbFillFromFolder(const QString& folder);
  // Puts a picture (or the current picture of a canvas) as thumbnail index; index equal to
  // the count appends.
  void ThumbSetPicture(int index, const QImage& picture);
  void ThumbSetFromCanvas(int index, const ImageCanvas& canvas);
  void ThumbSetText(int index, int slot, const QString& text);
  QString ThumbGetText(int index, int slot) const;
  QString ThumbFileName(int index) const;
  // The thumbnail's picture, decoded now when its worker has not done it yet; a file's picture
  // follows a cell size set after it was inserted.
  QImage ThumbPicture(int index) const;
  int ThumbCount() const { return int(thumbs_.size()); }
  int ThumbTotal() const { return int(thumbs_.size()); }
  void ThumbRemove(int index);
  void ThumbClear();
  QString LastError() const { return lastError_; }

  // ---- selection ----------------------------------------------------------------------------
  int SelectedThumb() const;      // the last thumbnail selected, -1 for none
  void SelectedThumb(int index);  // selects it; adds to the selection while multi-select is on
  int SelectedCount() const;
  bool ThumbIsSelected(int index) const;
  void ThumbDeselect(int index);
  void DeselectAllThumbs();
  bool MultiSelectEnabled() const { return multiSelect_; }
  void MultiSelectEnabled(bool v) { multiSelect_ = v; }
  // Moves the selected thumbnails, in their order, in front of the thumbnail that stands at
  // the index before the move (the first one not selected from there on), or to the end when
  // there is none: with thumbnail s selected, index s - 1 puts it at s - 1 and index s + 2 at
  // s + 1.
  void MoveSelectedThumbsTo(int index);

  // ---- layout and display -----------------------------------------------------------------
  int ThumbWidth() const { return thumbW_; }
  void ThumbWidth(int v);
  int ThumbHeight() const { return thumbH_; }
  void ThumbHeight(int v);
  int ThumbGapX() const { return gapX_; }
  void ThumbGapX(int v);
  int ThumbGapY() const { return gapY_; }
  void ThumbGapY(int v);
  int VertBorder() const { return gapY_; }
  void VertBorder(int v) { ThumbGapY(v); }
  // On: a file whose data are damaged or cut short is inserted too, without picture, like one
  // whose header does not read (the photo pickers keep every photo in view so the intake can
  // tell the user about it).
  bool ThumbKeepDamaged() const { return keepDamaged_; }
  void ThumbKeepDamaged(bool v) { keepDamaged_ = v; }
  bool ThumbAutoOrientation() const { return autoOrient_; }
  void ThumbAutoOrientation(bool v) { autoOrient_ = v; }
  bool StripUpdatesEnabled() const { return updates_; }
  void StripUpdatesEnabled(bool v);
  void StripRefresh() { StripChanged(); }
  void StripScrollTo(int x, int y);
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  // Display options the windows set by value.
  bool StripFlag(char letter) const;
  void SetStripFlag(char letter, bool v);
  int StripSetting(char letter) const;
  void SetStripSetting(char letter, int v);
  bool StripFlagA() const { return StripFlag('A'); }
  void StripFlagA(bool v) { SetStripFlag('A', v); }
  bool StripFlagB() const { return StripFlag('B'); }
  void StripFlagB(bool v) { SetStripFlag('B', v); }
  bool StripFlagC() const { return StripFlag('C'); }
  void StripFlagC(bool v) { SetStripFlag('C', v); }
  bool StripFlagD() const { return StripFlag('D'); }
  void StripFlagD(bool v) { SetStripFlag('D', v); }
  // On: the user takes several thumbnails, a Ctrl+click taking one into the selection or out of
  // it and a Shift+click the run from the last one clicked without Shift. Off: a click selects
  // the one clicked alone.
  bool StripFlagE() const { return StripFlag('E'); }
  void StripFlagE(bool v) { SetStripFlag('E', v); }
  bool StripFlagF() const { return StripFlag('F'); }
  void StripFlagF(bool v) { SetStripFlag('F', v); }
  bool StripFlagG() const { return StripFlag('G'); }
  void StripFlagG(bool v) { SetStripFlag('G', v); }
  int StripSettingA() const { return StripSetting('A'); }
  void StripSettingA(int v) { SetStripSetting('A', v); }
  int StripSettingB() const { return StripSetting('B'); }
  void StripSettingB(int v) { SetStripSetting('B', v); }
  int StripSettingC() const { return StripSetting('C'); }
  void StripSettingC(int v) { SetStripSetting('C', v); }
  int StripSettingD() const { return StripSetting('D'); }
  void StripSettingD(int v) { SetStripSetting('D', v); }
  int StripSettingE() const { return StripSetting('E'); }  // the number of columns
  void StripSettingE(int v) { SetStripSetting('E', v); }
  int StripSettingF() const { return StripSetting('F'); }
  void StripSettingF(int v) { SetStripSetting('F', v); }
  int StripSettingG() const { return StripSetting('G'); }
  void StripSettingG(int v) { SetStripSetting('G', v); }
  int StripSettingH() const { return StripSetting('H'); }
  void StripSettingH(int v) { SetStripSetting('H', v); }
  // The colour of the thumbnails' frames ("r,g,b") and of the strip's ground.
  QString StripColor() const { return frameColor_; }
  void StripColor(const QString& rgb);
  void SetStripColor(const QString& rgb);
  QColor FrameColor() const;
  QColor GroundColor() const;

  // Geometry, in content pixels (before scrolling).
  int Columns() const;
  QRect ThumbRect(int index) const;
  QSize ContentSize() const;
  int ThumbAtPos(int x, int y) const;  // view pixels; -1 for none
  void SetViewportSize(int w, int h);

 protected:
  // Called after every change that alters what the strip shows.
  virtual void StripChanged() {}
  // The picture when it is ready, else a null picture (its decoding is under way): for
  // painting, which never waits.
  QImage ThumbPictureIfReady(int index) const;
  // What a paint of the cell's picture would draw, as a value that changes whenever that may
  // change (a picture given, a decoding started or finished); nothing is started or taken.
  struct PictureState {
    qint64 key = 0;
    bool pending = false;
    const void* job = nullptr;
    bool done = false;
    QSize decodedFor;
    bool operator==(const PictureState&) const = default;
  };
  PictureState ThumbPictureState(int index) const;

 private:
  struct Thumb {
    QString file;
    mutable QImage picture;
    mutable bool pending = false;           // the file's picture is still to be decoded
    mutable std::shared_ptr<ThumbJob> job;  // its decoding on a worker thread
    mutable QSize decodedFor;  // the box the file's picture was decoded for; none when given
    qint64 givenKey = 0;       // the cache key of the picture given, before its reduction
    bool autoOrient = true;
    QString texts[4];
    bool selected = false;
    quint64 order = 0;    // when it was selected, for SelectedThumb
    bool anchor = false;  // where a Shift+click's run starts
  };
  bool Valid(int i) const { return i >= 0 && i < int(thumbs_.size()); }
  void Select(int index);  // adds it to the selection, as the last one selected
  void SetAnchor(int index);
  int Anchor() const;  // -1 for none
  void Changed() {
    if (updates_) StripChanged();
  }
  // A decoding of `file` on a worker at the present cell size and orientation switch.
  std::shared_ptr<ThumbJob> StartDecode(const QString& file, bool autoOrient) const;
  // Starts decoding thumbnail t's picture on a worker at the present cell size.
  void StartJob(const Thumb& t) const;
  static void CancelJob(const Thumb& t);
  void DropReadAhead();

  // Keeps only the reductions of the pictures the cells hold.
  void ForgetReductions();

  std::vector<Thumb> thumbs_;
  // The reductions of pictures given lately, by the given picture's cache key: a strip emptied
  // and filled again with the same pictures (the page strip refilled after a page count change)
  // reduces only the new ones.
  struct Reduction {
    QSize box;
    QImage picture;
  };
  std::map<qint64, Reduction> reductions_;
  quint64 selectCounter_ = 0;
  bool multiSelect_ = false;
  int thumbW_ = 120, thumbH_ = 120, gapX_ = 4, gapY_ = 4;
  bool autoOrient_ = true;
  bool keepDamaged_ = false;
  bool updates_ = true;
  int scrollX_ = 0, scrollY_ = 0, viewW_ = 0, viewH_ = 0;
  bool flags_[7] = {};
  int settings_[8] = {0, 0, 0, 0, -1, 0, 0, 0};
  QString frameColor_ = QStringLiteral("128,128,128");
  QString groundColor_ = QStringLiteral("240,240,240");
  QString lastError_;
  std::multimap<QString, std::shared_ptr<ThumbJob>> readAhead_;  // by file, in the order asked
  // Receives, on the window thread, the word that a worker finished a picture.
  std::shared_ptr<ThumbNotifier> notifier_;
};

// A cell's caption as it is drawn under its picture, in lines at most `width` pixels wide: whole
// on one line when it fits, else broken over two (at a space, a "_" or "-" where one falls
// in the line, anywhere else in a name without them); a caption longer than two lines keeps
// its end (the extension) on the second, cut in its middle.
QStringList CaptionLines(const QString& caption, const QFontMetrics& fm, int width);

class ThumbStrip : public QAbstractScrollArea, public ThumbStripModel {
 public:
  explicit ThumbStrip(QWidget* parent = nullptr);

 protected:
  void StripChanged() override;
  // Every event, the viewport's too, through the net for a handler that runs out of memory.
  bool event(QEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  bool viewportEvent(QEvent*) override;  // the whole caption as a tooltip
  // The cells draw in their own colours, enabled or not, and no focus: neither change paints.
  void changeEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

 private:
  bool viewportEventDelivered(QEvent* e);
  void UpdateBars();
  // What the view showed at the last change: the cells in view with what each draws, so the
  // next change repaints only the cells it touched (a page strip filled again repaints the few
  // cells in view, not the whole view once per page).
  struct CellShown {
    QRect rect;
    PictureState picture;
    QString caption;
    bool selected = false;
    bool operator==(const CellShown&) const = default;
  };
  struct Shown {
    QSize view;
    QPoint scroll;
    QColor ground, frame;
    std::map<int, CellShown> cells;
  };
  Shown WhatIsShown() const;
  std::optional<Shown> shown_;
  bool syncing_ = false;
};

}  // namespace q4::imaging
