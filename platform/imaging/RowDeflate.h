#pragma once
// A deflate writer made for the rows of a layer picture. zlib's deflate, even at its fastest
// level, spends most of its time looking for repeats at every byte of a photo, where a picture
// has few but the ones a pixel or a row back (an even sky, a border, a transparent corner, a
// plain background): this writer looks there first, then once a pixel in a small table of
// recent pixels, and otherwise codes the bytes with codes made for their counts (one dynamic
// block per call). Photos and backgrounds come out 4 to 13 per cent larger than zlib makes them
// at level 1, in about a fifth of its time; where no code pays, the rows are stored as they are.
//
// What it writes is plain deflate data (RFC 1951), which every inflater reads: the layers file's
// reader, which inflates with zlib, reads it as it reads zlib's own.

#include <QByteArray>
#include <QtGlobal>

namespace q4::imaging {

// The bytes rows[from, to) of a picture whose pixels are `pixelBytes` long (4, or 1 for grey)
// and whose rows `rowBytes`, as raw deflate data appended to `out`. rows[0, from) are the bytes
// an inflater has put out before these (the pieces of the picture before this one): a repeat may
// reach up to 32 kB back into them. With `last` the data ends the stream; otherwise it ends on an
// empty stored block, on a byte boundary, as a zlib sync flush does, so the pieces of a picture
// joined in order are one stream. The data depends on nothing but the arguments: the same bytes
// on every thread and in every run.
void DeflateRows(const uchar* rows, qsizetype from, qsizetype to, int pixelBytes,
                 qsizetype rowBytes, bool last, QByteArray& out);

}  // namespace q4::imaging
