#pragma once
// A folder taken out of the way at once and deleted afterwards, on a worker thread: a folder of
// many small files and folders (a page's undo history) costs its caller only one rename.
//
// The folder is renamed into a hidden folder of its own (the "cestino" the caller names, on the
// same file system), under a name nothing else uses, so that from that moment no reader, writer
// or copy of the folder's old place can meet what is being deleted. What a stopped program left
// in that hidden folder goes with the next deletion.
#include <QString>

namespace q4::fs {

// `cartella` renamed into `cestino` (made when missing) and deleted later; false when it could
// not be renamed there (the folder then stays where it is, for the caller to delete itself).
bool CancellaDopo(const QString& cartella, const QString& cestino);

// Returns once every folder handed over so far is deleted.
void AttendiCancellazioni();

}  // namespace q4::fs
