#pragma once
// The small pictures a canvas decoded lately, kept for the next load of the same file.
//
// A page is built again and again from the same few small files (the 700-pixel previews of its
// photos, the background model, the masks and frames): dressing a photo decodes its preview two
// or three times, a layout applied decodes all of them again, every added page decodes the same
// background. A picture is handed out again only while the file holds the very bytes it was
// decoded from (same length, same 64-bit hash of the whole file, read again at each use), so a
// file written again under the same name is decoded anew. Only pictures decoded at the file's
// own size and of at most kLargestKept pixels are kept, within kBudget bytes, the least recently
// used going first.

#include <QString>
#include <QStringList>

#include "platform/imaging/ImageFiles.h"

namespace q4::imaging {

inline constexpr qint64 kLargestKept = 1'200'000;  // pixels
// Room for a full page's previews (a 700-pixel preview is 1.3 MB) with its background, masks
// and frames: kept fewer than a page holds, every rebuild decoded them all again.
inline constexpr qint64 kBudget = qint64(32) << 20;  // bytes

// The picture kept for that file and box; false when there is none or the file changed.
bool TakeRecentPicture(const QString& path, int minW, int minH, LoadedImage& out);
// The file's state before a read, to tell whether it changed while it was read.
struct FileIdentity {
  bool exists = false;
  qint64 device = 0, inode = 0, size = 0, modifiedNs = 0, changedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const QString& path);
// Keeps a picture just read from the file, when it may be kept and the file did not change
// since `before`.
void KeepRecentPicture(const QString& path, int minW, int minH, const FileIdentity& before,
                       const LoadedImage& picture);
// Reads side by side, on the read-ahead workers, those of the files (loaded whole, as
// ImageCanvas::LoadFromFile loads them) whose picture is not kept yet, and keeps each: a page
// about to load its photos' previews one by one, dressing each photo in turn, finds them decoded
// at once rather than one after the other.
void KeepRecentPictures(const QStringList& paths);
// Forgets every picture kept.
void ForgetRecentPictures();

}  // namespace q4::imaging
