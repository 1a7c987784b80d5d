#pragma once
// The bare libjpeg-turbo work the benchmarks set the program beside: a JPEG held in memory
// decoded (at the smallest DCT scale M/8 that still covers a box, when one is given) and a
// picture encoded at quality 100, with nothing of the program in between.
#include <jpeglib.h>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdlib>
#include <vector>

namespace jpegnudo {

// The smallest DCT scale M/8 at which a w x h JPEG still covers a boxW x boxH box; 8 where none
// smaller does.
inline int ScalaPerScatola(unsigned w, unsigned h, int boxW, int boxH) {
  int m = 1;
  while (m < 8 && ((int(w) * m + 7) / 8 < boxW || (int(h) * m + 7) / 8 < boxH)) ++m;
  return m;
}

// Decodes into rows of `components` bytes a pixel; gives back the size decoded.
inline QSize Decode(const QByteArray& bytes, J_COLOR_SPACE space, int components,
                    std::vector<unsigned char>& out, int boxW = 0, int boxH = 0) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d, TRUE);
  d.out_color_space = space;
  const int m =
      boxW > 0 && boxH > 0 ? ScalaPerScatola(d.image_width, d.image_height, boxW, boxH) : 8;
  d.scale_num = unsigned(m);
  d.scale_denom = 8;
  jpeg_start_decompress(&d);
  const QSize decoded(int(d.output_width), int(d.output_height));
  out.resize(size_t(d.output_width) * d.output_height * size_t(components));
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out.data() + size_t(d.output_scanline) * d.output_width * size_t(components);
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return decoded;
}

// Encodes an RGB32 picture at quality 100; gives back the bytes written.
inline unsigned long Encode(const QImage& im) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&c, &out, &outSize);
  c.image_width = JDIMENSION(im.width());
  c.image_height = JDIMENSION(im.height());
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(im.constScanLine(int(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::free(out);
  return outSize;
}

}  // namespace jpegnudo
