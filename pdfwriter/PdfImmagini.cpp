// Images: placing them on the page and writing their objects at the end of the document.
#include "pdfwriter/PdfImageReaders.h"
#include "pdfwriter/clsScrittorePDF.h"

using q4pdf::Bytes;
using q4pdf::FormatInt;
using q4pdf::ImageKind;

namespace {

// What an image record becomes in the file: its pixels as the PDF image wants them.
struct ImageData {
  std::int32_t width = 0, height = 0;
  std::uint8_t depth = 0;  // 24 direct colour, 1-8 indexed
  std::string colorSpace;  // of the pixels, or the base of the indexed space
  std::string decode;      // a /Decode entry, with its leading blank
  bool jpeg = false;
  Bytes data, table;
};

bool LoadImage(const clsScrittorePDF::ImageRecord& r, ImageData& out,
               const std::function<void()>& perRow) {
  const bool grey = r.GreyFlag != 0;
  switch (q4pdf::ImageKindOf(r.ImagePath)) {
    case ImageKind::Jpeg: {
      q4pdf::JpegInfo info;
      if (!q4pdf::ReadFileBytes(r.ImagePath, out.data)) return false;
      if (!q4pdf::ReadJpegInfo(out.data, info)) return false;
      out.width = info.width;
      out.height = info.height;
      out.depth = 24;
      out.jpeg = true;
      // The colour space is the file's own: grey, RGB or CMYK.
      out.colorSpace = info.components == 1   ? "DeviceGray"
                       : info.components == 4 ? "DeviceCMYK"
                                              : "DeviceRGB";
      if (info.components == 4 && info.adobe) out.decode = " /Decode [1 0 1 0 1 0 1 0]";
      return true;
    }
    case ImageKind::Bmp:
    case ImageKind::Gif: {
      Bytes file;
      if (!q4pdf::ReadFileBytes(r.ImagePath, file)) return false;
      q4pdf::DecodedImage img;
      const bool ok = q4pdf::ImageKindOf(r.ImagePath) == ImageKind::Bmp
                          ? q4pdf::prReadBMP(file, grey, img)
                          : q4pdf::prReadGIF(file, r.FrameNo, grey, img, perRow);
      if (!ok) return false;
      out.width = img.width;
      out.height = img.height;
      out.depth = img.depth;
      out.colorSpace = img.grey ? "DeviceGray" : "DeviceRGB";
      out.data.swap(img.pixels);
      out.table.swap(img.table);
      return true;
    }
    default:
      return false;
  }
}

// The stream length of data the byte writer puts into the file: the data, and the line ends
// between its lines.
std::int64_t WrittenLength(const Bytes& data, bool lines) {
  if (!lines || data.empty()) return static_cast<std::int64_t>(data.size());
  std::int64_t lineCount = 0;
  for (std::size_t i = 0; i < data.size(); i += q4pdf::DataLineLength(data, i)) ++lineCount;
  return static_cast<std::int64_t>(data.size()) + 3 * (lineCount - 1);
}

}  // namespace

bool clsScrittorePDF::DrawImage(const std::string& Filename, float DestX, float DestY,
                                float ImgWidth, float ImgHeight, std::int32_t FrameNumber,
                                std::int32_t ColorSpace, float Angle) {
  if (!prInContent()) return false;
  const ImageKind kind = q4pdf::ImageKindOf(Filename);
  if (kind == ImageKind::None) return false;
  {
    const float s = ScaleFactor;
    if (!prFits({s * DestX, s * DestY, s * ImgWidth, s * ImgHeight, s * (DestX + ImgWidth),
                 s * (DestY + ImgHeight), Angle}))
      return false;
  }
  // Frame 0 asks for the first frame of a GIF; the other kinds have one picture.
  const std::int32_t frame = kind == ImageKind::Gif ? (FrameNumber < 1 ? 1 : FrameNumber) : 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < Images.size(); ++i)
    if (Images[i].ImagePath == Filename && Images[i].FrameNo == frame) {
      n = i + 1;
      break;
    }
  if (n == 0) {
    ImageRecord r;
    r.ImagePath = Filename;
    r.FrameNo = frame;
    r.GreyFlag = ColorSpace;
    if (kind == ImageKind::Jpeg) {
      // A JPEG's data goes into the file unchanged, so the whole file is checked now.
      q4pdf::JpegInfo info;
      if (!q4pdf::ReadJpegInfo(Filename, info)) return false;
      r.PixelWidth = info.width;
      r.PixelHeight = info.height;
      r.Components = info.components;
      r.AdobeCmyk = info.adobe && info.components == 4;
      r.PresetFilter = "/DCTDecode ";
    } else {
      // A BMP or GIF is decoded now, so that one that cannot be written is refused before
      // anything names it; its data is decoded again at EndDoc.
      ImageData probe;
      if (!LoadImage(r, probe, {})) return false;
      r.PixelWidth = probe.width;
      r.PixelHeight = probe.height;
      r.Components = probe.colorSpace == "DeviceGray" ? 1 : 3;
    }
    r.BitsPerPixel = 0;
    Images.push_back(r);
    n = Images.size();
  }
  CurrentX = ScaleFactor * DestX;
  CurrentY = ScaleFactor * DestY;
  const float s = kind == ImageKind::Jpeg ? -1.0f : 1.0f;
  BeginGraphicSpace(DestX + ImgWidth / 2, DestY + ImgHeight / 2, 1, 1, Angle);
  BeginGraphicSpace(-ImgWidth / 2, -s * ImgHeight / 2, ScaleFactor * ImgWidth,
                    s * ScaleFactor * ImgHeight, 0);
  prOp("/_IMG_#i Do", {static_cast<std::int64_t>(n)});
  EndGraphicSpace();
  EndGraphicSpace();
  return true;
}

void clsScrittorePDF::prWriteImages() {
  const std::int32_t count = static_cast<std::int32_t>(Images.size());
  float w = 0;
  if (Progresso_) {
    w = Progresso_->AzzeraBarraProgresso();
    Progresso_->ImpostaDidascalia("preparazione PDF (caricamento pagine) in corso....");
  }
  const float step = count > 0 ? w / static_cast<float>(count) : 0;
  std::function<void()> perRow;
  if (Progresso_) perRow = [this]() { Progresso_->ElaboraEventi(); };
  for (std::int32_t n = 1; n <= count; ++n) {
    ImageRecord& r = Images[static_cast<std::size_t>(n - 1)];
    if (Progresso_) {
      Progresso_->SpostaBarra(-w + step * static_cast<float>(n));
      Progresso_->ElaboraEventi();
    }
    std::int32_t obj = prBeginObj(0);
    const std::string res = "_IMG_" + FormatInt(n);
    ImageData img;
    if (!LoadImage(r, img, perRow)) {
      // The file was readable when it was drawn and is no longer: the placement still needs its
      // image, so a single white pixel stands in for it.
      img = ImageData();
      img.width = img.height = 1;
      img.depth = 24;
      img.colorSpace = "DeviceGray";
      img.data = {255};
    }
    r.BitsPerPixel = img.depth;
    const bool indexed = img.depth <= 8;
    std::string f;
    bool lines = false;
    if (img.jpeg) {
      f = r.PresetFilter;
    } else {
      if (FilterDecode_ & 1) {
        f = "/RunLengthDecode " + f;
        img.data = prRunLengthEncode(img.data);
        if (indexed) img.table = prRunLengthEncode(img.table);
      }
      if (FilterDecode_ & 2) {
        f = "/LZWDecode " + f;
        img.data = prLZWEncode(img.data);
        if (indexed) img.table = prLZWEncode(img.table);
      }
    }
    if (FilterDecode_ & 4) {
      lines = true;
      f = "/ASCII85Decode " + f;
      img.data = prToASCII85(img.data);
      if (indexed) img.table = prToASCII85(img.table);
    }
    if (FilterDecode_ & 8) {
      lines = true;
      f = "/ASCIIHexDecode " + f;
      img.data = prASCIIHexEncode(img.data);
      if (indexed) img.table = prASCIIHexEncode(img.table);
    }
    if (!f.empty()) f = "\r/Filter [" + f + "] ";
    prWriteFormatted("<< /Type /XObject /Subtype /Image /Name /#t /Width #i /Height #i #t ",
                     {res, img.width, img.height, f});
    if (indexed) {
      prWriteFormatted(
          "/BitsPerComponent #i /ColorSpace [/Indexed /#t #i #i 0 R] /Length #i 0 R",
          {static_cast<int>(img.depth), img.colorSpace, (1 << img.depth) - 1, obj + 2, obj + 1});
    } else {
      prWriteFormatted("/BitsPerComponent 8 /ColorSpace /#t#t /Length #i 0 R",
                       {img.colorSpace, img.decode, obj + 1});
    }
    prWriteFormatted(">>\rstream");
    prWriteBytes(img.data, lines);
    prWriteFormatted("\rendstream");
    prEndObj();
    ImageResources += "/" + res + " " + FormatInt(obj) + " 0 R \r";
    prBeginObj(obj + 1);
    prWriteFormatted("#i", {WrittenLength(img.data, lines)});
    prEndObj();
    if (indexed) {
      prBeginObj(obj + 2);
      prWriteFormatted("<< #t /Length #i >>", {f, WrittenLength(img.table, lines)});
      prWriteFormatted("stream");
      prWriteBytes(img.table, lines);
      prWriteFormatted("endstream");
      prEndObj();
    }
  }
}
