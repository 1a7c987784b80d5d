/*
 * Keeps an ordered row or grid of thumbnails, decodes their pictures on a worker pool and paints
 * the cells in view. ThumbStripModel holds thumbnails, selection, layout and scroll position in
 * window-independent terms; ThumbStrip is the widget that feeds it mouse, wheel and size events
 * and repaints what changed. Each decoding is a ThumbJob shared by strip and worker, with its
 * state and result under the job's mutex. A worker that finishes posts one queued call through
 * ThumbNotifier, which reaches Changed() on the strip's thread. Painting then takes the finished
 * pictures without waiting, while ThumbPicture and inserting a file wait for theirs.
 */
#include "platform/imaging/ThumbStrip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>

#include "platform/forms/outofmemory.h"
#include "platform/forms/painthold.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/NumberText.h"
#include "platform/threads/Threads.h"

namespace q4::imaging {

// ---- decoding on worker threads ---------------------------------------------------------------

// One thumbnail's decoding. The worker takes it only while it waits; the window thread may take
// it first (a picture asked for before its turn) or cancel it (the thumbnail went away).
struct ThumbJob {
  // The state moves forward only: waiting, running, done. Whoever changes InAttesa to InCorso
  // under m owns the decoding, so a file is decoded once per job even when the pool and the window
  // thread both reach for it.
  enum Stato { InAttesa, InCorso, Fatto };
  std::mutex m;
  std::condition_variable cv;
  Stato stato = InAttesa;
  // Read by the worker only when it takes the job. A decoding already running is not interrupted,
  // and Finish does not look at the flag.
  std::atomic<bool> annullato{false};
  QString file;
  // The box the picture is reduced to, twice the cell in each direction. It is also compared with
  // the present cell to tell whether a job still fits after a size change.
  int w = 0, h = 0;
  bool autoOrient = true;
  QImage img;
  bool ok = false;
  QString error;

  // Called by whoever claimed the job, without holding m: the slow read works on locals, so
  // ThumbPictureIfReady and ThumbPictureState can lock the job meanwhile without being held up.
  // The result is published under the lock in one step, with Fatto set last and the waiters woken.
  void Decode() {
    QString e;
    QImage out;
    bool done = false;
    try {
      done = ReadThumbnail(file, std::max(1, w), std::max(1, h), autoOrient, out, e);
    } catch (const std::bad_alloc&) {
      // No picture, as for a file that cannot be read; whoever waits for it is not left waiting.
      static const QString memoria = QStringLiteral("memoria insufficiente");
      out = QImage();
      e = memoria;
    }
    std::lock_guard lk(m);
    img = done ? std::move(out) : QImage();
    ok = done;
    error = e;
    stato = Fatto;
    cv.notify_all();
  }

  // The picture done, decoded on this thread when no worker has begun it, else waited for.
  void Finish() {
    // The claim is made under the lock but the decoding happens after it is released, since Decode
    // locks m itself and a std::mutex cannot be locked twice by one thread.
    bool here = false;
    {
      std::lock_guard lk(m);
      if (stato == InAttesa) {
        stato = InCorso;  // the worker will pass it over
        here = true;
      }
    }
    if (here) Decode();
    std::unique_lock lk(m);
    cv.wait(lk, [&] { return stato == Fatto; });
  }
};

// The strip's window-thread object, reachable from the workers for as long as the strip lives.
struct ThumbNotifier {
  std::mutex m;
  QObject* receiver = nullptr;  // null once the strip is gone
  std::function<void()> ready;  // runs on the window thread
  bool posted = false;          // one word on its way is enough for many pictures

  // Called from a worker. The lock is held until the call is queued, so the destructor, which
  // clears receiver under the same lock, cannot delete the object halfway through.
  void Post() {
    std::lock_guard lk(m);
    if (!receiver || posted) return;
    posted = true;
    try {
      QMetaObject::invokeMethod(
          receiver,
          [this] {
            {
              std::lock_guard l(m);
              // Cleared before ready() runs, so a picture that finishes during ready() posts a new
              // word instead of being taken for one already announced.
              posted = false;
            }
            if (ready) ready();
          },
          Qt::QueuedConnection);
    } catch (const std::bad_alloc&) {
      // No memory for the word: the next picture done sends it, or the strip's next paint
      // takes what is ready.
      posted = false;
    }
  }
};

namespace {

threads::Pool& ThumbPool() {
  // One pool shared by the strips of the process, built at the first decoding.
  static threads::Pool pool;
  return pool;
}

}  // namespace

ThumbStripModel::ThumbStripModel() : notifier_(std::make_shared<ThumbNotifier>()) {
  // The receiver belongs to the thread that builds the strip, and queued calls to it run there.
  // That is how a worker's word reaches the window thread.
  notifier_->receiver = new QObject();
  notifier_->ready = [this] { Changed(); };
}

// Delegates to the default constructor to get a notifier of its own: the ready callback holds the
// address of its strip, so the other strip's notifier could not serve this one.
ThumbStripModel::ThumbStripModel(ThumbStripModel&& o) noexcept : ThumbStripModel() {
  ThumbClick = std::move(o.ThumbClick);
  ThumbDblClick = std::move(o.ThumbDblClick);
  StripSelectionCleared = std::move(o.StripSelectionCleared);
  StripSelectionChanged = std::move(o.StripSelectionChanged);
  StripMouseDown = std::move(o.StripMouseDown);
  StripMouseMove = std::move(o.StripMouseMove);
  thumbs_ = std::move(o.thumbs_);
  // Emptied explicitly so that the other strip's destructor finds no thumbnails and cancels none
  // of the jobs that now belong here. The same goes for readAhead_ below.
  o.thumbs_.clear();
  selectCounter_ = o.selectCounter_;
  multiSelect_ = o.multiSelect_;
  thumbW_ = o.thumbW_, thumbH_ = o.thumbH_, gapX_ = o.gapX_, gapY_ = o.gapY_;
  autoOrient_ = o.autoOrient_;
  keepDamaged_ = o.keepDamaged_;
  updates_ = o.updates_;
  scrollX_ = o.scrollX_, scrollY_ = o.scrollY_, viewW_ = o.viewW_, viewH_ = o.viewH_;
  std::copy(std::begin(o.flags_), std::end(o.flags_), std::begin(flags_));
  std::copy(std::begin(o.settings_), std::end(o.settings_), std::begin(settings_));
  frameColor_ = o.frameColor_;
  groundColor_ = o.groundColor_;
  lastError_ = o.lastError_;
  readAhead_ = std::move(o.readAhead_);
  o.readAhead_.clear();
}

ThumbStripModel::~ThumbStripModel() {
  for (const Thumb& t : thumbs_) CancelJob(t);
  DropReadAhead();
  QObject* r = nullptr;
  {
    // After this block no worker can queue another word. One queued earlier belongs to the
    // receiver and is discarded when Qt deletes it, so the callback cannot run on a destroyed
    // strip.
    std::lock_guard lk(notifier_->m);
    r = notifier_->receiver;
    notifier_->receiver = nullptr;
  }
  delete r;  // drops a word still on its way
}

std::shared_ptr<ThumbJob> ThumbStripModel::StartDecode(const QString& file, bool autoOrient) const {
  auto job = std::make_shared<ThumbJob>();
  job->file = file;
  // Decoded at twice the cell so the picture stays sharp on a high-density screen.
  job->w = thumbW_ * 2;
  job->h = thumbH_ * 2;
  job->autoOrient = autoOrient;
  // Held weakly so that a job still in the pool does not keep the notifier of a closed strip
  // alive. The job itself is held by shared pointer, so it outlives a thumbnail that lets go of
  // it.
  std::weak_ptr<ThumbNotifier> notifier = notifier_;
  ThumbPool().Start([job, notifier] {
    {
      std::lock_guard lk(job->m);
      // Passed over when cancelled or when Finish has claimed it on the window thread. Neither
      // case posts a word: nobody wants the first, and the second was delivered to its caller
      // directly.
      if (job->annullato || job->stato != ThumbJob::InAttesa) return;
      job->stato = ThumbJob::InCorso;
    }
    job->Decode();
    if (auto n = notifier.lock()) n->Post();
  });
  return job;
}

void ThumbStripModel::StartJob(const Thumb& t) const {
  // A thumbnail has at most one job, so the earlier one is given up before the new one takes its
  // place.
  CancelJob(t);
  t.job = StartDecode(t.file, t.autoOrient);
}

void ThumbStripModel::CancelJob(const Thumb& t) {
  // Only marks the job and lets go of it. A worker in the middle of decoding finishes, and the
  // result disappears with the last holder.
  if (t.job) t.job->annullato = true;
  t.job.reset();
}

void ThumbStripModel::DropReadAhead() {
  for (auto& [file, job] : readAhead_) job->annullato = true;
  readAhead_.clear();
}

// ---- the model ----------------------------------------------------------------------------------

bool ThumbStripModel::ThumbInsertFile(int index, const QString& path) {
  // An index out of range is brought to the nearest end, so -1 inserts first and a too large one
  // appends.
  index = std::clamp(index, 0, int(thumbs_.size()));
  Thumb t;
  t.file = path;
  t.autoOrient = autoOrient_;
  ImageParams params;
  QString error;
  if (!ProbeImageFile(path, params, error)) {
    // A file that cannot be read at all keeps its place, so its caption still shows.
    lastError_ = error;
    thumbs_.insert(thumbs_.begin() + index, std::move(t));
    Changed();
    return false;
  }
  // A header that reads promises nothing about the data: the picture tells.
  const QSize box(thumbW_ * 2, thumbH_ * 2);
  std::shared_ptr<ThumbJob> job;
  // A path may have several decodings waiting, one for each time it was listed, and each is used
  // up by one insertion. One made for another cell size or orientation setting is left alone, as
  // its picture would not match.
  for (auto [it, end] = readAhead_.equal_range(path); it != end; ++it)
    if (it->second->w == box.width() && it->second->h == box.height() &&
        it->second->autoOrient == autoOrient_) {
      job = std::move(it->second);
      readAhead_.erase(it);
      break;
    }
  if (!job) {
    // This job never goes to the pool. It stays InAttesa, so Finish below decodes it on this
    // thread.
    job = std::make_shared<ThumbJob>();
    job->file = path;
    job->w = box.width();
    job->h = box.height();
    job->autoOrient = autoOrient_;
  }
  // Waits for the picture, because the return value has to tell whether the data could be decoded.
  job->Finish();
  if (!job->ok) {
    lastError_ = job->error;
    if (keepDamaged_) {
      thumbs_.insert(thumbs_.begin() + index, std::move(t));
      Changed();
    }
    return false;
  }
  t.picture = job->img;
  // Remembers the box the picture was made for. When the cell size changes the two differ, and
  // that starts a new decoding from the file.
  t.decodedFor = box;
  thumbs_.insert(thumbs_.begin() + index, std::move(t));
  Changed();
  return true;
}

void ThumbStripModel::ThumbReadAhead(const QStringList& paths) {
  // Files are queued in list order, and the entries stay until an insertion takes them or
  // DropReadAhead cancels them.
  for (const QString& p : paths) readAhead_.emplace(p, StartDecode(p, autoOrient_));
}

void ThumbStripModel::ThumbInsertFile(int index, const QString& path, const QImage& picture) {
  index = std::clamp(index, 0, int(thumbs_.size()));
  Thumb t;
  t.file = path;
  t.autoOrient = autoOrient_;
  QImage p = picture;
  // Reduced only when larger than twice the cell, never enlarged. With a 100 by 80 cell the box is
  // 200 by 160, so a 400 by 200 picture becomes 200 by 100.
  if (p.width() > thumbW_ * 2 || p.height() > thumbH_ * 2)
    p = p.scaled(thumbW_ * 2, thumbH_ * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  t.picture = p;
  thumbs_.insert(thumbs_.begin() + index, std::move(t));
  Changed();
}

int ThumbStripModel::ThumbFillFromFolder(const QString& folder) {
  const QFileInfoList files =
      QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  int added = 0;
  QStringList paths;
  for (const QFileInfo& f : files)
    if (!FormatForPath(f.fileName()).isEmpty()) paths << QDir::toNativeSeparators(f.filePath());
  // All files are handed to the workers before the first insertion, so while the loop waits for
  // one picture the next ones are already being decoded.
  ThumbReadAhead(paths);
  // The previous setting is restored afterwards, so a caller that had switched updates off finds
  // them still off.
  const bool updates = updates_;
  updates_ = false;  // one repaint at the end, not one a file
  for (const QString& p : paths) {
    ThumbInsertFile(int(thumbs_.size()), p);
    ++added;
  }
  updates_ = updates;
  Changed();
  return added;
}

void ThumbStripModel::ThumbSetPicture(int index, const QImage& picture) {
  // An index equal to the count appends an empty thumbnail and fills it; any other index out of
  // range does nothing.
  if (index == int(thumbs_.size())) thumbs_.emplace_back();
  if (!Valid(index)) return;
  QImage p = picture;
  const QSize box(thumbW_ * 2, thumbH_ * 2);
  if (p.width() > box.width() || p.height() > box.height()) {
    // The reduced copy is kept under the source picture's cacheKey, so giving the same QImage
    // again with the same cell size costs no second scaling. An entry made for another box is
    // replaced.
    const auto kept = reductions_.find(picture.cacheKey());
    if (kept != reductions_.end() && kept->second.box == box) {
      p = kept->second.picture;
    } else {
      p = p.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      reductions_[picture.cacheKey()] = {box, p};
    }
  }
  // A file decoding still on its way is given up, or its result would later replace the picture
  // given here.
  CancelJob(thumbs_[size_t(index)]);
  thumbs_[size_t(index)].givenKey = picture.cacheKey();
  // Bounds the cache: with 10 thumbnails it is pruned above 104 entries. givenKey is set before
  // this, so the reduction just made counts as held and survives.
  if (reductions_.size() > 4 * thumbs_.size() + 64) ForgetReductions();
  thumbs_[size_t(index)].picture = p;
  thumbs_[size_t(index)].pending = false;
  thumbs_[size_t(index)].decodedFor = QSize();  // a picture given, not a file's
  Changed();
}

void ThumbStripModel::ThumbSetFromCanvas(int index, const ImageCanvas& canvas) {
  ThumbSetPicture(index, canvas.CurrentImage());
}

void ThumbStripModel::ThumbSetText(int index, int slot, const QString& text) {
  if (!Valid(index) || slot < 0 || slot > 3) return;
  thumbs_[size_t(index)].texts[slot] = text;
  Changed();
}

QString ThumbStripModel::ThumbGetText(int index, int slot) const {
  if (!Valid(index) || slot < 0 || slot > 3) return QString();
  return thumbs_[size_t(index)].texts[slot];
}

QString ThumbStripModel::ThumbFileName(int index) const {
  return Valid(index) ? thumbs_[size_t(index)].file : QString();
}

// The waiting counterpart of ThumbPictureIfReady. It returns at once for a picture that was given
// or that fits the present cell; otherwise it finishes a decoding, on this thread if no worker has
// begun it. The const method can do this because it updates only the thumbnail's cached picture
// and job.
QImage ThumbStripModel::ThumbPicture(int index) const {
  if (!Valid(index)) return QImage();
  const Thumb& t = thumbs_[size_t(index)];
  const QSize want(thumbW_ * 2, thumbH_ * 2);
  if (!t.pending) {
    if (!t.decodedFor.isValid() || t.decodedFor == want) return t.picture;
    t.pending = true;
  }
  if (!t.job || t.job->w != want.width() || t.job->h != want.height()) StartJob(t);
  std::shared_ptr<ThumbJob> job = t.job;
  job->Finish();
  {
    std::lock_guard lk(job->m);
    t.picture = job->img;
  }
  t.decodedFor = want;
  t.pending = false;
  t.job.reset();
  return t.picture;
}

// Used by painting, so it does not wait for a decoding: it starts one where needed and collects
// the result on a later call, once the job is Fatto.
QImage ThumbStripModel::ThumbPictureIfReady(int index) const {
  if (!Valid(index)) return QImage();
  const Thumb& t = thumbs_[size_t(index)];
  if (!t.pending) {
    // The cell changed size: the old picture shows until the new one is ready.
    if (t.decodedFor.isValid() && t.decodedFor != QSize(thumbW_ * 2, thumbH_ * 2)) {
      t.pending = true;
      StartJob(t);
    }
    return t.picture;
  }
  if (!t.job || t.job->w != thumbW_ * 2 || t.job->h != thumbH_ * 2) {
    StartJob(t);
    return QImage();
  }
  {
    std::lock_guard lk(t.job->m);
    if (t.job->stato != ThumbJob::Fatto) return QImage();
    t.picture = t.job->img;
  }
  t.decodedFor = QSize(t.job->w, t.job->h);
  t.pending = false;
  // Let go only after the lock above is released: this may be the last holder, and a mutex must
  // not be destroyed while it is locked.
  t.job.reset();
  return t.picture;
}

// A small value to compare, taken without starting or collecting anything. When a worker finishes,
// done turns true while the rest stays equal; that difference makes StripChanged repaint the cell,
// and the paint then collects the picture.
ThumbStripModel::PictureState ThumbStripModel::ThumbPictureState(int index) const {
  PictureState s;
  if (!Valid(index)) return s;
  const Thumb& t = thumbs_[size_t(index)];
  s.key = t.picture.isNull() ? 0 : t.picture.cacheKey();
  s.pending = t.pending;
  s.decodedFor = t.decodedFor;
  if (t.job) {
    s.job = t.job.get();
    std::lock_guard lk(t.job->m);
    s.done = t.job->stato == ThumbJob::Fatto;
  }
  return s;
}

void ThumbStripModel::ThumbRemove(int index) {
  if (!Valid(index)) return;
  CancelJob(thumbs_[size_t(index)]);
  thumbs_.erase(thumbs_.begin() + index);
  // The strip is shorter: a view scrolled to its end comes back to the new end rather than
  // showing empty space below it.
  StripScrollTo(scrollX_, scrollY_);
}

// Drops the reductions whose source is no longer the picture last given to some thumbnail.
void ThumbStripModel::ForgetReductions() {
  std::set<qint64> held;
  for (const Thumb& t : thumbs_)
    if (t.givenKey != 0) held.insert(t.givenKey);
  for (auto it = reductions_.begin(); it != reductions_.end();)
    it = held.count(it->first) ? std::next(it) : reductions_.erase(it);
}

void ThumbStripModel::ThumbClear() {
  for (const Thumb& t : thumbs_) CancelJob(t);
  DropReadAhead();
  // Runs before thumbs_ is emptied, so the reductions of the pictures shown until now are kept. A
  // strip cleared and filled again with the same pictures need not scale them again.
  ForgetReductions();
  thumbs_.clear();
  Changed();
}

// With several selected, the one selected last counts, found by its order number; -1 when none is.
int ThumbStripModel::SelectedThumb() const {
  int best = -1;
  quint64 order = 0;
  for (int i = 0; i < int(thumbs_.size()); ++i)
    if (thumbs_[size_t(i)].selected && (best < 0 || thumbs_[size_t(i)].order > order)) {
      best = i;
      order = thumbs_[size_t(i)].order;
    }
  return best;
}

void ThumbStripModel::SelectedThumb(int index) {
  // Without multiple selection an invalid index therefore clears the selection; with it, the call
  // adds to what is selected.
  if (!multiSelect_)
    for (Thumb& t : thumbs_) t.selected = false;
  if (Valid(index)) {
    Select(index);
    SetAnchor(index);
  }
  Changed();
}

void ThumbStripModel::Select(int index) {
  thumbs_[size_t(index)].selected = true;
  thumbs_[size_t(index)].order = ++selectCounter_;
}

void ThumbStripModel::SetAnchor(int index) {
  // At most one thumbnail is the anchor. The mark sits in the thumbnail rather than as an index,
  // so it stays with it through insertions, removals and moves.
  for (int i = 0; i < int(thumbs_.size()); ++i) thumbs_[size_t(i)].anchor = i == index;
}

int ThumbStripModel::Anchor() const {
  for (int i = 0; i < int(thumbs_.size()); ++i)
    if (thumbs_[size_t(i)].anchor) return i;
  return -1;
}

int ThumbStripModel::SelectedCount() const {
  return int(
      std::count_if(thumbs_.begin(), thumbs_.end(), [](const Thumb& t) { return t.selected; }));
}

bool ThumbStripModel::ThumbIsSelected(int index) const {
  return Valid(index) && thumbs_[size_t(index)].selected;
}

void ThumbStripModel::ThumbDeselect(int index) {
  if (!Valid(index)) return;
  thumbs_[size_t(index)].selected = false;
  Changed();
}

void ThumbStripModel::DeselectAllThumbs() {
  // The anchor goes too, so a following Shift click starts its run at the thumbnail clicked.
  for (Thumb& t : thumbs_) t.selected = t.anchor = false;
  Changed();
}

void ThumbStripModel::MoveSelectedThumbsTo(int index) {
  // The thumbnail they go in front of, counted among those that stay.
  int anchor = 0;
  // Example: A B C D E with B and D selected, moved to 4. Of the first four, A and C stay, so
  // anchor is 2; the rest is A C E and the result A C B D E. The moved ones keep their strip
  // order, not the order of selection.
  for (int i = 0; i < std::clamp(index, 0, int(thumbs_.size())); ++i)
    anchor += thumbs_[size_t(i)].selected ? 0 : 1;
  std::vector<Thumb> moving, rest;
  for (Thumb& t : thumbs_) (t.selected ? moving : rest).push_back(std::move(t));
  rest.insert(rest.begin() + anchor, std::make_move_iterator(moving.begin()),
              std::make_move_iterator(moving.end()));
  thumbs_ = std::move(rest);
  Changed();
}

void ThumbStripModel::ThumbWidth(int v) {
  thumbW_ = std::max(1, v);
  Changed();
}
void ThumbStripModel::ThumbHeight(int v) {
  thumbH_ = std::max(1, v);
  Changed();
}
void ThumbStripModel::ThumbGapX(int v) {
  gapX_ = std::max(0, v);
  Changed();
}
void ThumbStripModel::ThumbGapY(int v) {
  gapY_ = std::max(0, v);
  Changed();
}

void ThumbStripModel::StripUpdatesEnabled(bool v) {
  updates_ = v;
  // Switching updates on again catches up with whatever changed while they were off.
  if (v) StripChanged();
}

void ThumbStripModel::StripScrollTo(int x, int y) {
  const QSize c = ContentSize();
  // A content 500 wide in a view of 300 allows 0 to 200. Content smaller than the view allows only
  // 0.
  scrollX_ = std::clamp(x, 0, std::max(0, c.width() - viewW_));
  scrollY_ = std::clamp(y, 0, std::max(0, c.height() - viewH_));
  Changed();
}

bool ThumbStripModel::StripFlag(char letter) const {
  // Letters A to G give 0 to 6. Any other letter reads as false and writes nothing.
  const int i = letter - 'A';
  return i >= 0 && i < 7 && flags_[i];
}
void ThumbStripModel::SetStripFlag(char letter, bool v) {
  const int i = letter - 'A';
  if (i >= 0 && i < 7) flags_[i] = v;
  Changed();
}
int ThumbStripModel::StripSetting(char letter) const {
  // Letters A to H give 0 to 7; any other letter reads as 0.
  const int i = letter - 'A';
  return (i >= 0 && i < 8) ? settings_[i] : 0;
}
void ThumbStripModel::SetStripSetting(char letter, int v) {
  const int i = letter - 'A';
  if (i >= 0 && i < 8) settings_[i] = v;
  Changed();
}

void ThumbStripModel::StripColor(const QString& rgb) {
  // Sets the colour of the cell frames; the background is set by SetStripColor.
  frameColor_ = rgb;
  Changed();
}
void ThumbStripModel::SetStripColor(const QString& rgb) {
  groundColor_ = rgb;
  Changed();
}
QColor ThumbStripModel::FrameColor() const {
  int r, g, b;
  ParseRgb(frameColor_, r, g, b);
  return QColor(r, g, b);
}
QColor ThumbStripModel::GroundColor() const {
  int r, g, b;
  ParseRgb(groundColor_, r, g, b);
  return QColor(r, g, b);
}

int ThumbStripModel::Columns() const {
  // Setting E chooses the layout: 0 puts all thumbnails in one row, a positive number fixes the
  // columns, a negative one fits as many as the view holds. With a view of 430, cells of 100 and
  // gaps of 10 that is 420 / 110, so 3.
  const int e = settings_['E' - 'A'];
  if (e == 0) return std::max(1, int(thumbs_.size()));
  if (e > 0) return e;
  return std::max(1, (viewW_ - gapX_) / (thumbW_ + gapX_));
}

QRect ThumbStripModel::ThumbRect(int index) const {
  // Content coordinates, before scrolling. With 3 columns, cells 100 wide and gaps of 10, index 4
  // falls in column 1 of row 1, at x = 10 + 110 = 120.
  const int cols = Columns();
  const int col = index % cols, row = index / cols;
  return QRect(gapX_ + col * (thumbW_ + gapX_), gapY_ + row * (thumbH_ + gapY_), thumbW_, thumbH_);
}

QSize ThumbStripModel::ContentSize() const {
  if (thumbs_.empty()) return QSize(0, 0);
  // Columns are capped at the number of thumbnails so that a fixed count larger than that does not
  // widen the content. Rows round up: 7 in 3 columns make (7 + 2) / 3 = 3.
  const int cols = std::min(Columns(), int(thumbs_.size()));
  const int rows = (int(thumbs_.size()) + Columns() - 1) / Columns();
  return QSize(gapX_ + cols * (thumbW_ + gapX_), gapY_ + rows * (thumbH_ + gapY_));
}

int ThumbStripModel::ThumbAtPos(int x, int y) const {
  // View coordinates come in and are shifted by the scroll position, as ThumbRect works in content
  // coordinates. A point in a gap gives -1.
  const QPoint p(x + scrollX_, y + scrollY_);
  for (int i = 0; i < int(thumbs_.size()); ++i)
    if (ThumbRect(i).contains(p)) return i;
  return -1;
}

void ThumbStripModel::SetViewportSize(int w, int h) {
  // Neither rescrolls nor announces a change; resizeEvent follows it with StripScrollTo, which
  // does both.
  viewW_ = w;
  viewH_ = h;
}

void ThumbStripModel::MouseDown(int button, int shift, int x, int y) {
  // Called for every button and before the cell is looked up, so a handler that rearranges the
  // strip does not leave the click with an outdated index.
  if (StripMouseDown) StripMouseDown(button, shift, x, y);
  if (button != 0) return;
  const int i = ThumbAtPos(x, y);
  if (i < 0) {
    if (SelectedCount() > 0) {
      DeselectAllThumbs();
      if (StripSelectionCleared) StripSelectionCleared();
    }
    return;
  }
  // Ctrl (2) and Shift (1) count only where the strip takes several thumbnails.
  const bool several = StripFlagE() || multiSelect_;
  const bool ctrl = several && (shift & 2), range = several && (shift & 1);
  if (range) {
    // The run from the last thumbnail clicked without Shift (or selected by the window) to this
    // one, in place of the selection or, with Ctrl, added to it; the one clicked is the last.
    int from = Anchor();
    if (from < 0) from = SelectedThumb();
    if (from < 0) from = i;
    if (!ctrl)
      for (Thumb& t : thumbs_) t.selected = false;
    // From 2 to 5 this selects 2, 3 and 4, and the line after it selects 5, which gets the highest
    // order number and becomes SelectedThumb. The anchor is not moved, so another Shift click
    // measures from the same start.
    for (int k = from; k != i; k += (i > from ? 1 : -1)) Select(k);
    Select(i);
    Changed();
  } else if (ctrl && thumbs_[size_t(i)].selected) {
    SetAnchor(i);
    ThumbDeselect(i);
  } else {
    if (!ctrl)
      for (Thumb& t : thumbs_) t.selected = false;
    Select(i);
    SetAnchor(i);
    Changed();
  }
  // The callbacks come after the selection is complete, so a handler that asks for it sees the new
  // state.
  if (StripSelectionChanged) StripSelectionChanged();
  if (ThumbClick) ThumbClick(i);
}

void ThumbStripModel::MouseMove(int shift, int x, int y) {
  if (StripMouseMove) StripMouseMove(shift, x, y);
}

void ThumbStripModel::DoubleClick(int x, int y) {
  const int i = ThumbAtPos(x, y);
  if (i >= 0 && ThumbDblClick) ThumbDblClick(i);
}

// ---- the widget ------------------------------------------------------------------------------

ThumbStrip::ThumbStrip(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking Qt reports moves only while a button is down, and StripMouseMove would miss
  // the others.
  viewport()->setMouseTracking(true);
  setFrameShape(QFrame::NoFrame);
}

void ThumbStrip::StripChanged() {
  // The bars come first: showing or hiding one can change the viewport's size, which the snapshot
  // below records.
  UpdateBars();
  Shown now = WhatIsShown();
  // The first time, or when the view size, scroll position or a colour differs, everything is
  // repainted. Otherwise the old and new snapshots are compared cell by cell.
  if (!shown_ || now.view != shown_->view || now.scroll != shown_->scroll ||
      now.ground != shown_->ground || now.frame != shown_->frame) {
    viewport()->update();
  } else {
    // A selected cell's frame is drawn 3 pixels wide across its edge, a caption may overhang
    // its box by a pixel: each touched cell is repainted with a margin.
    const auto area = [&](const QRect& cell) {
      return cell.translated(-now.scroll).adjusted(-3, -3, 3, 3);
    };
    QRegion touched;
    // Cells that vanished or changed are repainted where they were, and the second loop repaints
    // them where they are now. Both are needed when a cell moves. The old places are still right
    // because the scroll position is the same here.
    for (const auto& [i, cell] : shown_->cells) {
      const auto it = now.cells.find(i);
      if (it == now.cells.end() || !(it->second == cell)) touched += area(cell.rect);
    }
    for (const auto& [i, cell] : now.cells) {
      const auto it = shown_->cells.find(i);
      if (it == shown_->cells.end() || !(it->second == cell)) touched += area(cell.rect);
    }
    if (!touched.isEmpty()) viewport()->update(touched);
  }
  shown_ = std::move(now);
}

ThumbStrip::Shown ThumbStrip::WhatIsShown() const {
  Shown s;
  s.view = viewport()->size();
  s.scroll = QPoint(ScrollX(), ScrollY());
  s.ground = GroundColor();
  s.frame = FrameColor();
  const QRect visible = QRect(QPoint(0, 0), s.view).translated(s.scroll).adjusted(-3, -3, 3, 3);
  for (int i = 0; i < ThumbCount(); ++i) {
    const QRect cell = ThumbRect(i);
    // Cells out of view are left out, so a change to them asks for no repaint.
    if (!cell.intersects(visible)) continue;
    s.cells[i] = {cell, ThumbPictureState(i), ThumbGetText(i, 2), ThumbIsSelected(i)};
  }
  return s;
}

void ThumbStrip::UpdateBars() {
  // Setting a range or value can make Qt call scrollContentsBy. The flag keeps that from writing
  // half-updated bar positions back into the model.
  syncing_ = true;
  const QSize c = ContentSize();
  horizontalScrollBar()->setRange(0, std::max(0, c.width() - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, c.height() - viewport()->height()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
  // An arrow click moves the strip by one cell, and a wheel notch (three steps, at most a page)
  // by a row or a column of thumbnails or more; never by more than the view holds.
  horizontalScrollBar()->setSingleStep(
      std::clamp(ThumbWidth() + ThumbGapX(), 1, std::max(1, viewport()->width())));
  verticalScrollBar()->setSingleStep(
      std::clamp(ThumbHeight() + ThumbGapY(), 1, std::max(1, viewport()->height())));
  // Set after the ranges, because a bar cuts its value to the range it has at that moment.
  horizontalScrollBar()->setValue(ScrollX());
  verticalScrollBar()->setValue(ScrollY());
  syncing_ = false;
}

void ThumbStrip::resizeEvent(QResizeEvent*) {
  // The size is stored first, since StripScrollTo limits the position by it and the column count
  // may depend on it.
  SetViewportSize(viewport()->width(), viewport()->height());
  StripScrollTo(ScrollX(), ScrollY());
  UpdateBars();
}

void ThumbStrip::wheelEvent(QWheelEvent* e) {
  // A strip that runs sideways has nowhere to go up or down: the wheel moves it sideways.
  if (verticalScrollBar()->maximum() == 0 && horizontalScrollBar()->maximum() > 0 &&
      std::abs(e->angleDelta().y()) >= std::abs(e->angleDelta().x())) {
    QCoreApplication::sendEvent(horizontalScrollBar(), e);
    return;
  }
  QAbstractScrollArea::wheelEvent(e);
}

void ThumbStrip::scrollContentsBy(int, int) {
  if (syncing_) return;
  // The distances passed in are not used; the bars' own values are taken, so model and bars agree.
  StripScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ThumbStrip::paintEvent(QPaintEvent* e) {
  // Held (ui::PaintHeld): the cells painted last stay in place until the hold ends and the whole
  // view is painted.
  if (!updatesEnabled()) return;
  // A surface that could not be had (memory short) is not painted.
  QPainter p;
  if (!p.begin(viewport())) return;
  // Only the area asked for: what lies outside it stays as it was painted.
  p.fillRect(e->rect(), GroundColor());
  // After the background fill, which is in view coordinates. From here on drawing uses the content
  // coordinates of ThumbRect.
  p.translate(-ScrollX(), -ScrollY());
  const QRect visible = viewport()->rect().translated(ScrollX(), ScrollY());
  // A cell beside the area can reach into it by its frame.
  const QRect asked = e->rect().translated(ScrollX(), ScrollY()).adjusted(-3, -3, 3, 3);
  const QFontMetrics fm(font());
  for (int i = 0; i < ThumbCount(); ++i) {
    const QRect cell = ThumbRect(i);
    if (!cell.intersects(visible) || !cell.intersects(asked)) continue;
    const QString caption = ThumbGetText(i, 2);
    const QStringList lines =
        caption.isEmpty() ? QStringList() : CaptionLines(caption, fm, cell.width() - 4);
    QRect pic = cell.adjusted(3, 3, -3, -3);
    // Caption lines are taken off the bottom of the picture area. A 100 by 120 cell leaves 94 by
    // 114, and two lines of 15 pixels leave 94 by 84.
    pic.setBottom(pic.bottom() - fm.height() * int(lines.size()));
    // This call also starts the new decoding after a change of cell size, so cells out of view are
    // not decoded until they are scrolled to.
    const QImage img = ThumbPictureIfReady(i);
    if (!img.isNull()) {
      // Fitted and centred with its proportions kept: a 200 by 100 picture in 94 by 84 is drawn 94
      // by 47, 18 pixels down.
      const QSize s = img.size().scaled(pic.size(), Qt::KeepAspectRatio);
      const QRect target(pic.x() + (pic.width() - s.width()) / 2,
                         pic.y() + (pic.height() - s.height()) / 2, s.width(), s.height());
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(target, img);
    }
    p.setPen(Qt::black);
    for (qsizetype k = 0; k < lines.size(); ++k)
      p.drawText(
          QRect(cell.x(), pic.bottom() + 1 + int(k) * fm.height(), cell.width(), fm.height() + 2),
          Qt::AlignHCenter, lines[k]);
    p.setBrush(Qt::NoBrush);
    p.setPen(
        QPen(ThumbIsSelected(i) ? QColor(0, 90, 200) : FrameColor(), ThumbIsSelected(i) ? 3 : 1));
    // QPainter draws a rectangle's right and bottom edges one pixel beyond its size; the
    // shortening keeps a thin frame within the cell.
    p.drawRect(cell.adjusted(0, 0, -1, -1));
  }
}

// Splits a caption into at most two lines. If ten letters fit, "summer holidays" is cut first
// after "summer hol", then drawn back to the space, giving "summer" and "holidays". The first line
// takes at least one character however narrow the width, and the second is shortened in its middle
// so that its end stays readable.
QStringList CaptionLines(const QString& caption, const QFontMetrics& fm, int width) {
  if (caption.isEmpty() || fm.horizontalAdvance(caption) <= width) return {caption};
  // The longest start that fits, drawn back to just after a space, "_" or "-" when one lies in
  // its second half.
  qsizetype n = 1;
  while (n < caption.size() && fm.horizontalAdvance(caption.left(n + 1)) <= width) ++n;
  for (qsizetype k = n; k > n / 2; --k) {
    const QChar c = caption[k - 1];
    if (c == u' ' || c == u'_' || c == u'-') {
      n = k;
      break;
    }
  }
  const QString rest = caption.mid(n);
  return {caption.left(n).trimmed(), fm.elidedText(rest.trimmed(), Qt::ElideMiddle, width)};
}

void ThumbStrip::changeEvent(QEvent* e) {
  // Handled here and kept from the base class; viewportEventDelivered likewise stops the same
  // event for the viewport.
  if (e->type() == QEvent::EnabledChange) {
    ui::EnabledChangeUnpainted(this);
    return;
  }
  QAbstractScrollArea::changeEvent(e);
}

bool ThumbStrip::event(QEvent* e) {
  return ui::Delivered([&] { return QAbstractScrollArea::event(e); }, true);
}

bool ThumbStrip::viewportEvent(QEvent* e) {
  // Qt hands a scroll area its viewport's paint, mouse and wheel events through this method and
  // not through event(), so it needs the same wrapping.
  return ui::Delivered([&] { return viewportEventDelivered(e); }, true);
}

bool ThumbStrip::viewportEventDelivered(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) return true;
  if (e->type() == QEvent::ToolTip) {
    const auto* h = static_cast<QHelpEvent*>(e);
    const int i = ThumbAtPos(h->pos().x(), h->pos().y());
    // The tip shows the caption whole, where the painted one may be split and shortened. Over a
    // gap or a thumbnail without caption any open tip is hidden.
    const QString caption = i >= 0 ? ThumbGetText(i, 2) : QString();
    if (caption.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(h->globalPos(), caption, viewport());
    return true;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

void ThumbStrip::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const QPoint pt = e->position().toPoint();
  // The model's button codes are 0 left, 1 right and 2 for any other.
  MouseDown(e->button() == Qt::RightButton  ? 1
            : e->button() == Qt::LeftButton ? 0
                                            : 2,
            ShiftState(e->modifiers()), pt.x(), pt.y());
}

void ThumbStrip::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  MouseMove(ShiftState(e->modifiers()), pt.x(), pt.y());
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so MouseDown
// runs for the first press only.
void ThumbStrip::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  DoubleClick(pt.x(), pt.y());
}

}  // namespace q4::imaging
