// Readers of the image files the PDF writer places: JPEG (sizes and components only, the data is
// embedded unchanged), Windows BMP and GIF (decoded to the pixel rows and colour table of a PDF
// image). Every reader checks the file's own sizes against the file's length before it allocates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pdfwriter/PdfBase.h"

namespace q4pdf {

enum class ImageKind { None, Jpeg, Gif, Bmp };

// By the ending of the path, in any letter case: ".jpg", ".jpeg", ".gif", ".bmp".
ImageKind ImageKindOf(const std::string& path);

struct JpegInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int components = 0;  // 1 grey, 3 RGB (YCbCr), 4 CMYK
  bool adobe = false;  // an Adobe APP14 segment: CMYK data is stored inverted
};

// Walks the whole JPEG file: its frame header, at least one scan whose coded data runs to a
// marker, and the end-of-image marker. False for a file that is not a JPEG a PDF reader can
// decode (no frame header, sizes 0, lossless or arithmetic coding, other than 8 bits per sample,
// components other than 1, 3 or 4), for one cut short, and for one too short to hold the picture
// its header claims.
bool ReadJpegInfo(const std::string& path, JpegInfo& info);
bool ReadJpegInfo(const Bytes& file, JpegInfo& info);

// The decoded picture: rows from the bottom row to the top row, no padding; 24 bits RGB, 8 bits
// grey, or indexes of 1, 2, 4 or 8 bits packed from the most significant bit.
struct DecodedImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint8_t depth = 0;  // 24 for direct colour (1 byte a pixel when grey), or 1, 2, 4, 8
  bool grey = false;       // the pixels (depth 24 input) or the table entries are grey levels
  Bytes pixels;
  Bytes table;  // indexed only: 2^depth entries of 3 bytes (RGB) or 1 byte (grey)
};

// An uncompressed bottom-up BMP of 1, 4, 8 or 24 bits; false for anything else.
bool prReadBMP(const Bytes& file, bool toGrey, DecodedImage& out);

// Frame `frame` (counted from 1; 0 means the first) of a GIF87a/GIF89a file, placed on its logical
// screen. `perRow` runs after each decoded row. False when the frame is missing or unreadable.
bool prReadGIF(const Bytes& file, int frame, bool toGrey, DecodedImage& out,
               const std::function<void()>& perRow = {});

// The grey level the writer uses for a colour: 0.33 R + 0.59 G + 0.11 B, halves to even, at most
// 255.
std::uint8_t GreyLevel(int red, int green, int blue);

}  // namespace q4pdf
