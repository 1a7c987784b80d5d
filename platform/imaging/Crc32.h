#pragma once
// The CRC-32 of zlib, of ZIP and of PNG, made by libdeflate: about three times as fast as zlib's
// own on the megabytes of a page file, a print or a history step, and the very same value.

#include <libdeflate.h>

#include <QtGlobal>
#include <cstddef>

namespace q4::imaging {

// The CRC-32 of `n` more bytes after those that gave `crc` (0 for none).
inline quint32 Crc32(quint32 crc, const void* data, std::size_t n) {
  return n > 0 ? quint32(libdeflate_crc32(crc, data, n)) : crc;
}

}  // namespace q4::imaging
