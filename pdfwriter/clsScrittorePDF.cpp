// The writer's core (formatter, objects, byte writer), the document frame, pages, form objects,
// tiling patterns and shadings, the outline and the XMP packet.
#include "pdfwriter/clsScrittorePDF.h"

#include <algorithm>
#include <cmath>
#include <random>

using q4pdf::Bytes;
using q4pdf::FormatInt;
using q4pdf::FormatNumber;

// Builds a PDF file front to back: each line goes through the template formatter and prWriteRaw,
// which advances Position_, and prBeginObj stores that position so EndDoc can write the
// cross-reference table. BeginDoc reserves objects 1 to 6, and later parts refer to those numbers
// before the objects exist. Page, form object and tiling content are streams of which just one is
// open at a time, tracked in Stream_, with StreamObj_ and StreamStart describing it. Names of
// forms, patterns and shadings, page references, labels and bookmarks pile up in members until
// EndDoc turns them into the resource dictionaries, outline, page tree and catalog. The calling
// order is therefore SetDocProperty, BeginDoc, the form objects, tilings and pages, then EndDoc.
const char* const clsScrittorePDF::kAuthorCredit = "QUARNELO4";
const char* const clsScrittorePDF::kCreatorText = "QUARNELO4 clienti";
const char* const clsScrittorePDF::kCreditText = "clsScrittorePDF";

clsScrittorePDF::clsScrittorePDF() {
  PDFReader_ = 0;
  FilterDecode_ = 0;
  DocTitle = "(senza titolo)";
  // Taken once here, so the information dictionary and the XMP packet show the same time however
  // long the document takes.
  CreationTime_ = std::time(nullptr);
  DocCreationDate = q4pdf::PdfDate(CreationTime_);
  DocAuthor = prEscapeString(kAuthorCredit);
  DocCreator = prEscapeString(kCreatorText);
  DocProducer = prEscapeString(kCreditText);
  // The scale has to be set before AddBookmark below, which multiplies by ScaleFactor.
  SetScale(0);
  SetPaperSize(0);
  PageOrientation = 0;
  MarginPt = 0;
  PageCount = 0;
  FillColor = "#000000";
  LineColor = "#000000";
  // Text measured before the first page works with the scaling a page starts with.
  HorizScaling = 100;
  Fonts.clear();
  Bookmarks.clear();
  // Bookmarks[0] is the top outline item carrying the document title, and it stays for the life of
  // the object. A size above 1 is therefore the test for a real outline in EndDoc.
  AddBookmark(DocTitle, 0, 0, 0, 0, 0, 0, 0);
}

clsScrittorePDF::~clsScrittorePDF() {
  // A document still open stays as far as it was written.
  if (FileNumber) std::fclose(FileNumber);
}

// ---- the template formatter ------------------------------------------------------------------

bool clsScrittorePDF::prFormat(std::string& out, std::string_view tmpl,
                               std::initializer_list<ArgPDF> args) {
  // Arguments are matched to '#' placeholders from left to right, one placeholder per argument. On
  // false, out may hold the part expanded so far, so callers must not use it.
  out.clear();
  // Without arguments the text is copied untouched, '#' included. Finished strings such as titles,
  // colour names or the XMP namespaces rely on this, so adding an argument to such a call would
  // change their meaning.
  if (args.size() == 0) {
    out.append(tmpl);
    return true;
  }
  std::size_t pos = 0;
  for (const ArgPDF& a : args) {
    // More arguments than placeholders is a failure, whereas placeholders left over after the last
    // argument are copied as they stand.
    const std::size_t h = tmpl.find('#', pos);
    if (h == std::string_view::npos) return false;
    out.append(tmpl.substr(pos, h - pos));
    if (h + 1 >= tmpl.size()) {  // a "#" alone at the end stays
      out += '#';
      pos = h + 1;
      continue;
    }
    const char kind = tmpl[h + 1];
    pos = h + 2;
    // A number out of a reader's range spoils the whole line: it is not written at all.
    if (a.kind() == ArgPDF::Kind::Real && !q4pdf::NumberFits(a.real()) &&
        (kind == 'i' || kind == 'c' || kind == 's' || kind == 't'))
      return false;
    switch (kind) {
      // "##" writes one '#' but still uses up an argument.
      case '#':
        out += '#';
        break;
      case 'i': {
        if (a.kind() == ArgPDF::Kind::Real) {
          // floor rounds towards minus infinity, so -1.5 is written as -2, not -1.
          out += FormatInt(static_cast<std::int64_t>(std::floor(a.real())));
        } else {
          out += FormatInt(a.integer());
        }
        break;
      }
      case 'c': {
        // Maps a colour component from 0..255 to the 0..1 range PDF uses: 255 gives 1 and 51 gives
        // 0.2.
        const float v = static_cast<float>(a.real()) / 255.0f;
        out += FormatNumber(v, 3);
        break;
      }
      case 's':
        out += FormatNumber(a.real(), 3);
        break;
      // The argument's own type picks the form here: text goes in unescaped, so the caller must
      // have escaped it or built it as PDF syntax. 'p' is the variant that escapes.
      case 't':
        if (a.kind() == ArgPDF::Kind::Text)
          out.append(a.text());
        else if (a.kind() == ArgPDF::Kind::Real)
          out += FormatNumber(a.real(), 6);
        else
          out += FormatInt(a.integer());
        break;
      case 'p':
        out += q4pdf::EscapeString(a.text());
        break;
      case 'd':
        out += q4pdf::PdfDate(static_cast<std::time_t>(a.integer()));
        break;
      case 'b':
        out +=
            (a.kind() == ArgPDF::Kind::Real ? a.real() != 0 : a.integer() != 0) ? "true" : "false";
        break;
      default:
        out += '#';
        out += kind;
        break;
    }
  }
  out.append(tmpl.substr(pos));
  return true;
}

void clsScrittorePDF::prWriteRaw(const char* data, std::size_t n) {
  if (FileNumber && n > 0) std::fwrite(data, 1, n, FileNumber);
  // The position advances even when no file is open, so object offsets and stream lengths come
  // from this count and not from the file. Bytes written around this method would shift every
  // later offset.
  Position_ += static_cast<std::int64_t>(n);
}

bool clsScrittorePDF::prWriteFormatted(std::string_view tmpl, std::initializer_list<ArgPDF> args) {
  // The line is built completely in Line_ before a byte goes out, so a failed format leaves
  // neither the file nor Position_ changed. Line_ is reused by each call.
  if (!prFormat(Line_, tmpl, args)) return false;
  Line_ += "\r\n";
  prWriteRaw(Line_.data(), Line_.size());
  return true;
}

bool clsScrittorePDF::prOp(std::string_view tmpl, std::initializer_list<ArgPDF> args) {
  // Content operators are dropped unless a content stream is open, because outside one they would
  // land between objects and break the file's structure.
  if (!prInContent()) return false;
  return prWriteFormatted(tmpl, args);
}

void clsScrittorePDF::prWriteBytes(const Bytes& bytes, bool lines) {
  // Data ends with CR CR LF, three bytes, unlike the two-byte CR LF of formatted lines. Code that
  // works out a length by hand has to count the right one.
  static const char kEnd[3] = {13, 13, 10};
  if (!lines || bytes.empty()) {
    prWriteRaw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    prWriteRaw(kEnd, 3);
    return;
  }
  // In line mode each piece measured by DataLineLength gets its own line end; the loop moves on by
  // that length alone, so it must be above zero.
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = q4pdf::DataLineLength(bytes, i);
    prWriteRaw(reinterpret_cast<const char*>(bytes.data() + i), n);
    prWriteRaw(kEnd, 3);
    i += n;
  }
}

void clsScrittorePDF::prReadFileBytes(const std::string& path, Bytes& bytes) {
  q4pdf::ReadFileBytes(path, bytes);
}

std::int32_t clsScrittorePDF::prBeginObj(std::int32_t& n) {
  // Passing 0 takes the next free number and hands it back through n; any other value is a number
  // promised earlier, such as the p + 1 of a page's content.
  if (n == 0) n = ObjectCount + 1;
  // ObjectCount is the highest number begun, not how many were written. Beginning 12 while 11 is
  // still pending leaves 11 at offset -1, which EndDoc lists as free unless 11 is begun later.
  if (n > ObjectCount) ObjectCount = n;
  if (static_cast<std::int32_t>(ObjOffsets.size()) < ObjectCount + 1)
    ObjOffsets.resize(static_cast<std::size_t>(ObjectCount) + 1, -1);
  // The offset must be taken before the "obj" line is written, since the cross-reference entry
  // points at the first digit of that line.
  ObjOffsets[static_cast<std::size_t>(n)] = Position_;
  prWriteFormatted("#i 0 obj", {n});
  return n;
}

void clsScrittorePDF::prEndObj() { prWriteFormatted("endobj"); }

// ---- document --------------------------------------------------------------------------------

void clsScrittorePDF::SetDocProperty(const std::string& title, const std::string& subject,
                                     const std::string& author, const std::string& creator,
                                     const std::string& producer, const std::string& keywords) {
  // BeginDoc writes the information dictionary at once, while the XMP packet and the outline are
  // written by EndDoc. Call this before BeginDoc so that all of them carry the same values.
  DocTitle = title;
  if (!Bookmarks.empty()) Bookmarks[0].Title = title;
  DocSubject = subject;
  DocKeywords = keywords;
  // Empty author, creator and producer keep the current value, but an empty title, subject or
  // keywords replaces it.
  if (!author.empty()) DocAuthor = author;
  if (!creator.empty()) DocCreator = creator;
  if (!producer.empty()) DocProducer = producer;
}

std::string clsScrittorePDF::BeginDoc(std::string& strFileName) {
  if (FileNumber) {
    std::fclose(FileNumber);
    FileNumber = nullptr;
  }
  if (DocumentsBegun_ > 0) {
    // A second document on the same instance starts from clean pages and resources; the font
    // records stay, since they may be added before BeginDoc.
    PageKids.clear();
    PageObjects_.clear();
    PageLabels.clear();
    LabelAtZero_ = false;
    PageCount = 0;
    FontResources.clear();
    ImageResources.clear();
    PatternResources.clear();
    FormResources.clear();
    Images.clear();
    Shadings.clear();
    ShadingCount = 0;
    FormObjects.clear();
    FormObjectCount = 0;
    TilingNames_.clear();
    // Only the title item survives into the next document; the other bookmarks refer to page
    // objects of the previous one.
    if (Bookmarks.size() > 1) Bookmarks.resize(1);
    PageAnnots.clear();
    AnnotCount = 0;
    HasFreeText_ = false;
    PageObjNo = 0;
  }
  ++DocumentsBegun_;
  Stream_ = Stream::None;
  if (strFileName.empty()) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::random_device rd;
    const int digit = static_cast<int>(rd() % 10);
    // Day, hour, minute, second and a random digit are strung together as one decimal number, then
    // written in hex. Day 5 at 14:30:09 with digit 7 gives 51430097, so the file is named
    // "~310C2D1.pdf". The name goes back to the caller through strFileName.
    std::int64_t v = tm.tm_mday;
    v = v * 100 + tm.tm_hour;
    v = v * 100 + tm.tm_min;
    v = v * 100 + tm.tm_sec;
    v = v * 10 + digit;
    static const char* kHex = "0123456789ABCDEF";
    std::string hex;
    do {
      hex.insert(hex.begin(), kHex[v % 16]);
      v /= 16;
    } while (v > 0);
    strFileName = "~" + hex + ".pdf";
  }
  FilePath = strFileName;
  FileNumber = std::fopen(FilePath.c_str(), "wb");
  // setvbuf has to come before the first write to the stream; it gives a full buffer of 1 MiB for
  // the many short lines.
  if (FileNumber) std::setvbuf(FileNumber, nullptr, _IOFBF, 1 << 20);
  Position_ = 0;
  ObjectCount = 0;
  // Index 0 belongs to no object, which lets ObjOffsets be indexed directly by object number.
  ObjOffsets.assign(1, -1);
  DocOpen_ = true;
  // PDFReader_ counts from version 1.3, so 0 writes "%PDF-1.3" and 1 writes "%PDF-1.4".
  prWriteFormatted("%PDF-1.#i", {PDFReader_ + 3});
  prWriteFormatted("% #t rel. #t", {kCreditText, Version()});
  prBeginObj(1);
  using q4pdf::PdfTextString;
  prWriteFormatted(
      "<<\r/Title #t\r/Author #t\r/Creator #t\r/Producer #t\r/CreationDate (#p)\r"
      "/Subject #t\r/Keywords #t\r>>",
      {PdfTextString(DocTitle), PdfTextString(DocAuthor), PdfTextString(DocCreator),
       PdfTextString(DocProducer), DocCreationDate, PdfTextString(DocSubject),
       PdfTextString(DocKeywords)});
  prEndObj();
  // Numbers 2 to 6 are held back for the catalog, encoding, page tree and the two resource
  // dictionaries, which EndDoc writes last. Pages can thus name 4 as their parent straight away,
  // and the first free number is 7.
  ObjectCount = 6;
  ObjOffsets.resize(7, -1);
  return FilePath;
}

void clsScrittorePDF::EndDoc() {
  if (!DocOpen_) return;
  // Whatever is left open is closed first, so every object number it named gets its object.
  if (Stream_ == Stream::Page) EndPage();
  if (Stream_ == Stream::Form) EndObject();
  if (Stream_ == Stream::Tiling) EndTiling();

  // A document without pages is one empty page of the current size: readers refuse "/Count 0".
  if (PageCount == 0) {
    // The empty page gets its content object right after it, with a literal length of 0, and
    // enters PageObjects_ and PageKids like any other page. This must happen before the outline is
    // written, because bookmarks without a page point at the first entry of PageObjects_.
    ++PageCount;
    const std::int32_t p = prBeginObj(0);
    PageObjects_.push_back(p);
    prWriteFormatted("<< /Type /Page /Parent #i 0 R /Contents #i 0 R\r#t>>",
                     {4, p + 1, prPageBoxes()});
    prEndObj();
    PageKids += FormatInt(p) + " 0 R ";
    prBeginObj(p + 1);
    prWriteFormatted("<< /Length 0 >>");
    prWriteFormatted("stream");
    prWriteFormatted("endstream");
    prEndObj();
  }

  const std::int32_t bookmarkCount = static_cast<std::int32_t>(Bookmarks.size());
  std::int32_t outlineRoot = 0;
  if (bookmarkCount > 1) outlineRoot = prWriteOutlines();
  // Fonts and images come before the catalog and resource dictionaries, which read FontResources
  // and ImageResources further down.
  if (!Fonts.empty()) prWriteFonts();
  if (!Images.empty()) prWriteImages();

  std::int32_t m = prBeginObj(0);
  // The length is not known until the stream is written, so it is a reference to the next object.
  // Pages, form objects and tilings use the same scheme.
  prWriteFormatted("<< /Type /Metadata /Subtype /XML /Length #i 0 R >>", {m + 1});
  prWriteFormatted("stream");
  StreamStart = Position_;
  const std::string xmp = prBuildXMP();
  // The packet is passed without arguments, so the '#' in its namespace addresses is not taken for
  // a placeholder.
  prWriteFormatted(xmp);
  // StreamStart first holds the offset where the data begins and from here on its length. It
  // includes the CR LF after the packet, so it is two more than the packet's own size.
  StreamStart = Position_ - StreamStart;
  prWriteFormatted("endstream");
  prEndObj();
  prBeginObj(m + 1);
  prWriteFormatted("#i", {StreamStart});
  prEndObj();

  // Shadings are kept as text while pages are written and get object numbers only here. Their
  // names must enter PatternResources before object 6 is written, or the pages that use them would
  // not find them.
  for (std::int32_t i = 1; i <= ShadingCount; ++i) {
    std::int32_t s = prBeginObj(0);
    prWriteFormatted(Shadings[static_cast<std::size_t>(i - 1)]);
    prEndObj();
    PatternResources += "/SHAD_" + FormatInt(i) + "_ING " + FormatInt(s) + " 0 R \r";
  }

  std::string cat = "<< /Type /Catalog\r/Pages 4 0 R\r";
  if (bookmarkCount > 1) cat += "/Outlines " + FormatInt(outlineRoot) + " 0 R\r";
  cat += "/PageLayout /OneColumn\r";
  cat += bookmarkCount > 1 ? "/PageMode /UseOutlines\r" : "/PageMode /UseNone\r";
  cat += "/Lang (it) \r";
  if (!PageLabels.empty()) cat += "/PageLabels << /Nums [ " + PageLabels + " ] >>\r";
  cat += "/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false >>\r";
  if (HasFreeText_ && !FontResources.empty())
    // The free-text boxes name their font in /DA; a viewer finds it in these resources.
    cat += "/AcroForm << /Fields [ ] /DR << /Font << " + FontResources + ">> >> >>\r";
  cat += "/Metadata " + FormatInt(m) + " 0 R\r>>";
  prBeginObj(2);
  prWriteFormatted(cat);
  prEndObj();

  prBeginObj(3);
  prWriteFormatted("<< /Type /Encoding /BaseEncoding /#t >>", {"WinAnsiEncoding"});
  prEndObj();

  // The same string serves two objects: 5 is written first without patterns, for the tiling cells,
  // then the pattern entries are appended and 6 is written for the pages.
  std::string res = "<<\r";
  if (!FontResources.empty()) res += "/Font <<\r" + FontResources + ">>\r";
  res += "/ProcSet [/PDF /Text";
  if (!ImageResources.empty()) res += " /ImageB /ImageC /ImageI";
  res += " ]\r";
  if (!ImageResources.empty() || !FormResources.empty()) {
    res += "/XObject <<\r";
    if (!ImageResources.empty()) res += ImageResources + "\r";
    res += FormResources + ">>\r";
  }
  prBeginObj(5);
  prWriteFormatted(res + ">>");
  prEndObj();
  if (!PatternResources.empty())
    res += "/ColorSpace << /xxCSxx [ /Pattern /DeviceRGB ] >> \r/Pattern <<\r" + PatternResources +
           ">>\r";
  prBeginObj(6);
  prWriteFormatted(res + ">>");
  prEndObj();

  // Pages inherit what they do not state themselves. Each has its own boxes, so those here are
  // defaults, but /Resources 6 reaches the pages only through this object, and /Rotate applies to
  // pages without their own.
  std::string tree = "<<\r/Type /Pages\r/Count " + FormatInt(PageCount) + "\r";
  tree += "/MediaBox [0 0 " + FormatNumber(PageWidth) + " " + FormatNumber(PageHeight) + "]\r";
  tree += "/CropBox [" + FormatNumber(MarginPt) + " " + FormatNumber(MarginPt) + " " +
          FormatNumber(PageWidth - MarginPt) + " " + FormatNumber(PageHeight - MarginPt) + "]\r";
  if (PageOrientation == 1) tree += "/Rotate 90\r";
  tree += "/Kids [" + PageKids + " ]\r/Resources 6 0 R\r>>";
  prBeginObj(4);
  prWriteFormatted(tree);
  prEndObj();

  // Cross-reference table: every number never begun is a free entry of the free list.
  const std::int64_t xref = Position_;
  prWriteFormatted("xref");
  // The count is one above ObjectCount because entry 0, the head of the free list, is included.
  prWriteFormatted("0 #i", {ObjectCount + 1});
  ObjOffsets.resize(static_cast<std::size_t>(ObjectCount) + 1, -1);
  std::vector<std::int32_t> freeList;
  for (std::int32_t n = 1; n <= ObjectCount; ++n)
    if (ObjOffsets[static_cast<std::size_t>(n)] < 0) freeList.push_back(n);
  // Readers find entries by multiplying, so each must be exactly 20 bytes: ten digits, an
  // eight-character tail and the CR LF of prWriteFormatted. Offset 517 becomes "0000000517 00000
  // n".
  auto entry = [](std::int64_t value, const char* tail) {
    std::string digits = FormatInt(value);
    std::string e(digits.size() < 10 ? 10 - digits.size() : 0, '0');
    e += digits.size() > 10 ? digits.substr(digits.size() - 10) : digits;
    return e + tail;
  };
  // Each free entry names the next free number and the last one names 0. With 9 and 12 free, entry
  // 0 holds 9, entry 9 holds 12 and entry 12 holds 0.
  std::size_t nextFree = 0;
  prWriteFormatted(entry(freeList.empty() ? 0 : freeList[0], " 65535 f"));
  for (std::int32_t n = 1; n <= ObjectCount; ++n) {
    const std::int64_t off = ObjOffsets[static_cast<std::size_t>(n)];
    if (off >= 0) {
      prWriteFormatted(entry(off, " 00000 n"));
    } else {
      ++nextFree;
      prWriteFormatted(entry(nextFree < freeList.size() ? freeList[nextFree] : 0, " 00001 f"));
    }
  }
  prWriteFormatted("trailer");
  prWriteFormatted("<< /Size #i /Info #i 0 R /Root #i 0 R >>", {ObjectCount + 1, 1, 2});
  prWriteFormatted("startxref\r" + FormatInt(xref));
  prWriteFormatted("%%EOF\r");
  if (FileNumber) {
    std::fclose(FileNumber);
    FileNumber = nullptr;
  }
  DocOpen_ = false;
}

namespace {
std::function<bool(const std::string&)>& ApriPredefinito() {
  // A static inside the function is created on first use, so the default opener can be set even
  // while other static objects are being initialised.
  static std::function<bool(const std::string&)> apri;
  return apri;
}
}  // namespace

void clsScrittorePDF::SetApriDocumentoPredefinito(std::function<bool(const std::string&)> apri) {
  ApriPredefinito() = std::move(apri);
}

void clsScrittorePDF::OpenDoc() {
  // An opener set on this instance wins over the shared default. With neither, or before a file
  // name is known, the call does nothing.
  const std::function<bool(const std::string&)>& apri = Apri_ ? Apri_ : ApriPredefinito();
  if (apri && !FilePath.empty()) apri(FilePath);
}

// ---- pages -----------------------------------------------------------------------------------

bool clsScrittorePDF::SetScale(std::int32_t ScaleMode, float UserFactor) {
  if (ScaleMode == 255 && !prFits({UserFactor})) return false;
  // ScaleFactor is the number of points in one user unit: 72 for inches, about 2.835 for
  // millimetres. Unknown modes keep the current factor and still return true.
  switch (ScaleMode) {
    case 0:
      ScaleFactor = 1;
      break;
    case 1:
      ScaleFactor = 72;
      break;
    case 2:
      ScaleFactor = static_cast<float>(72 / 25.4);
      break;
    case 3:
      ScaleFactor = static_cast<float>(72 / 2.54);
      break;
    case 255:
      ScaleFactor = UserFactor;
      break;
    default:
      break;
  }
  return true;
}

bool clsScrittorePDF::SetPaperSize(std::int32_t PaperSize, float UserWidth, float UserHeight) {
  static const float kSizes[17][2] = {
      {596, 842},   {842, 596},   {842, 1192},  {1192, 842}, {1192, 1685}, {1685, 1192},
      {1685, 2384}, {2384, 1685}, {2384, 3371}, {421, 596},  {596, 421},   {298, 421},
      {421, 298},   {210, 298},   {298, 210},   {612, 792},  {612, 864}};
  if (PaperSize >= 0 && PaperSize <= 16) {
    PageWidth = kSizes[PaperSize][0];
    PageHeight = kSizes[PaperSize][1];
  } else if (PaperSize == 255) {
    // A custom size is given in user units, so SetScale has to be called first: a width of 210 in
    // millimetres becomes about 595.28 points. The table above is in points already and ignores
    // the scale.
    const float w = UserWidth * ScaleFactor, h = UserHeight * ScaleFactor;
    if (!prFits({w, h})) return false;
    PageWidth = w;
    PageHeight = h;
  }
  return true;
}

bool clsScrittorePDF::Margin(float vData) {
  // The margin is converted with the scale in force now and kept in points, so a later SetScale
  // does not change it.
  const float m = vData * ScaleFactor;
  // The crop box runs from the margin to the page size less the margin.
  if (!prFits({m, PageWidth - m, PageHeight - m})) return false;
  MarginPt = m;
  return true;
}

std::string clsScrittorePDF::prPageBoxes() const {
  return "/MediaBox [0 0 " + FormatNumber(PageWidth) + " " + FormatNumber(PageHeight) + "]\r" +
         "/CropBox [" + FormatNumber(MarginPt) + " " + FormatNumber(MarginPt) + " " +
         FormatNumber(PageWidth - MarginPt) + " " + FormatNumber(PageHeight - MarginPt) + "]\r";
}

float clsScrittorePDF::GetX() const { return ScaleFactor != 0 ? CurrentX / ScaleFactor : 0; }
float clsScrittorePDF::GetY() const { return ScaleFactor != 0 ? CurrentY / ScaleFactor : 0; }

std::int32_t clsScrittorePDF::BeginPage(std::int32_t Orientation, std::int32_t PageLabel,
                                        const std::string& LabelPrefix, std::int32_t FirstValue) {
  // A page, form object or tiling cell left open is closed, so pages never nest.
  if (Stream_ == Stream::Page) EndPage();
  if (Stream_ == Stream::Form) EndObject();
  if (Stream_ == Stream::Tiling) EndTiling();
  ++PageCount;
  AnnotCount = 0;
  PageAnnots.clear();
  // A page takes consecutive numbers: p for the page, p + 1 its content, p + 2 the content length,
  // p + 3 the annotation array and p + 4 onwards the annotations. Nothing else may begin a new
  // object until EndPage has written them.
  std::int32_t p = prBeginObj(0);
  PageObjNo = p;
  PageObjects_.push_back(p);
  // Each page carries the box it is laid out in, so pages of different sizes keep theirs.
  prWriteFormatted(Orientation == 1 ? "<< /Type /Page /Parent #i 0 R /Contents #i 0 R\r"
                                      "#t/Rotate 90\r/Annots #i 0 R >>"
                                    : "<< /Type /Page /Parent #i 0 R /Contents #i 0 R\r"
                                      "#t/Annots #i 0 R >>",
                   {4, p + 1, prPageBoxes(), p + 3});
  prEndObj();
  PageKids += FormatInt(p) + " 0 R ";

  std::string e;
  switch (PageLabel) {
    case 0:
      e = " /S /D";
      break;
    case 1:
      e = " /S /R";
      break;
    case 2:
      e = " /S /r";
      break;
    case 3:
      e = " /S /A";
      break;
    case 4:
      e = " /S /a";
      break;
    default:
      break;
  }
  if (!LabelPrefix.empty()) e += " /P " + q4pdf::PdfTextString(LabelPrefix);
  // A label range starts at 1 or more: "/St 0" is no valid start.
  if (FirstValue >= 1) e += " /St " + FormatInt(FirstValue);
  if (!e.empty()) {
    // Labels are keyed by zero-based page index. If page 3 is the first labelled one, in style 1
    // starting at 1, the tree gets index 0 with /S /D and then index 2 with /S /R /St 1.
    const std::int32_t index = PageCount - 1;
    // The number tree must hold page index 0; pages before the first labelled one keep the
    // decimal numbering a viewer shows anyway.
    if (!LabelAtZero_ && index != 0) PageLabels += "0 << /S /D >> ";
    LabelAtZero_ = true;
    PageLabels += FormatNumber(index) + " << " + e + " >> ";
  }

  StreamObj_ = p + 1;
  prBeginObj(p + 1);
  prWriteFormatted("<< /Length #i 0 R >>", {p + 2});
  prWriteFormatted("stream");
  StreamStart = Position_;
  Stream_ = Stream::Page;
  // Turns the y axis over so that content is laid out from the top edge down: on a page 842 points
  // high, y = 100 lands at 742. It has to be the first operator, since everything after it relies
  // on it.
  prOp("1 0 0 -1 0 #s cm ", {PageHeight});
  SetColorFill("Black", "");
  SetColorLine("Black", "");
  // Form objects meant to lie under the page content are drawn now, the others in EndPage.
  prPlayPageObjects(false);
  // A new content stream starts with default text state, so the tracked values go back to those
  // defaults to match what a viewer assumes.
  CharSpacing = 0;
  WordSpacing = 0;
  HorizScaling = 100;
  CurrentX = 0;
  CurrentY = 0;
  return PageCount;
}

void clsScrittorePDF::EndPage() {
  if (Stream_ != Stream::Page) return;
  // Must run before the length is taken, because the objects drawn on top are part of the content
  // stream.
  prPlayPageObjects(true);
  StreamStart = Position_ - StreamStart;
  prWriteFormatted("endstream");
  prEndObj();
  Stream_ = Stream::None;
  // StreamObj_ is the content object p + 1, so l is p + 2, the array is p + 3 and annotation i is
  // p + 3 + i. These are the numbers BeginPage promised.
  std::int32_t l = prBeginObj(StreamObj_ + 1);
  prWriteFormatted("#i", {StreamStart});
  prEndObj();
  std::string refs;
  for (std::int32_t i = 1; i <= AnnotCount; ++i) {
    prBeginObj(l + 1 + i);
    prWriteFormatted(PageAnnots[static_cast<std::size_t>(i - 1)]);
    prEndObj();
    refs += FormatInt(l + 1 + i) + " 0 R ";
  }
  // Written even when there are no annotations, because the page dictionary already refers to it.
  prBeginObj(l + 1);
  prWriteFormatted("[ #t ]", {refs});
  prEndObj();
  AnnotCount = 0;
  PageAnnots.clear();
}

// ---- form objects ----------------------------------------------------------------------------

bool clsScrittorePDF::BeginObject(const std::string& Name, std::int32_t Options) {
  // Form objects cannot be defined inside an open page or other stream, since objects do not nest
  // in PDF. Define them before the pages that should show them.
  if (!DocOpen_ || Stream_ != Stream::None) return false;
  // Names are compared and stored in escaped form, the form used as key in the resource
  // dictionary, so two spellings that escape alike count as duplicates.
  const std::string name = q4pdf::EscapeName(Name);
  if (name.empty()) return false;
  // The image names share the /XObject dictionary with the form objects.
  if (name.rfind("_IMG_", 0) == 0) return false;
  for (const FormObjectRecord& r : FormObjects)
    if (r.Name == name) return false;
  std::int32_t n = prBeginObj(0);
  prWriteFormatted("<< /Type /XObject /Subtype /Form /FormType 1 /Name /#t", {name});
  prWriteFormatted("/BBox [#s #s #s #s]",
                   {MarginPt, MarginPt, PageWidth - MarginPt, PageHeight - MarginPt});
  prWriteFormatted("/Matrix [1 0 0 1 0 0]");
  prWriteFormatted("/Length #i 0 R >>", {n + 1});
  prWriteFormatted("stream");
  StreamStart = Position_;
  Stream_ = Stream::Form;
  StreamObj_ = n;
  FormResources += "/" + name + " " + FormatInt(n) + " 0 R \r";
  // Paired with the Q in EndObject, so colours or transformations set in the object do not carry
  // over to what follows.
  prOp("q");
  ++FormObjectCount;
  // From here on BeginPage and EndPage draw the object by themselves on the pages its option bits
  // select.
  FormObjects.push_back({name, Options});
  return true;
}

void clsScrittorePDF::EndObject() {
  if (Stream_ != Stream::Form) return;
  prOp("Q");
  StreamStart = Position_ - StreamStart;
  prWriteFormatted("endstream");
  prEndObj();
  Stream_ = Stream::None;
  prBeginObj(StreamObj_ + 1);
  prWriteFormatted("#i", {StreamStart});
  prEndObj();
}

void clsScrittorePDF::PlayObject(const std::string& Name) {
  const std::string name = q4pdf::EscapeName(Name);
  if (name.empty()) return;
  // The name must have been given to BeginObject; escaping it the same way yields the same key.
  // Outside a content stream prOp writes nothing.
  prOp("/#t Do", {name});
}

void clsScrittorePDF::prPlayPageObjects(bool atEnd) {
  const std::int32_t n = PageCount;
  for (const FormObjectRecord& r : FormObjects) {
    // Bit 2 selects even pages, 4 odd pages, 8 leaves out page 1 and 16 draws over the content
    // instead of under it. All of 1, 2 and 4 together mean every page, and then bit 8 has no
    // effect: 14 skips page 1, 15 does not. Bit 1 alone draws nothing.
    const std::int32_t f = r.Options;
    if (((f & 16) != 0) != atEnd) continue;
    const bool every = (f & 7) == 7;
    const bool even = n % 2 == 0 && (f & 2);
    const bool odd = n % 2 == 1 && (f & 4) && !((f & 8) && n == 1);
    if (every || even || odd) prOp("/#t Do", {r.Name});  // the name is stored escaped
  }
}

// ---- tiling patterns and shadings ------------------------------------------------------------

bool clsScrittorePDF::BeginTiling(const std::string& name, float x0, float y0, float x1, float y1,
                                  float xStep, float yStep, std::int32_t paintType) {
  if (!DocOpen_ || Stream_ != Stream::None) return false;
  const std::string pname = q4pdf::EscapeName(name);
  if (pname.empty()) return false;
  // A name the colour setters read as a colour could never be selected.
  if (name[0] == '#' || name[0] == '%' || prParseColor(name) != name) return false;
  // This prefix belongs to the shadings, which share the /Pattern dictionary with the tilings.
  if (pname.rfind("SHAD_", 0) == 0) return false;
  if (std::find(TilingNames_.begin(), TilingNames_.end(), pname) != TilingNames_.end())
    return false;
  const float s = ScaleFactor;
  // All scaled values are checked before anything is written, since prFormat drops a whole line
  // with a number out of range and the pattern dictionary would lose an entry. A refused call also
  // leaves the name free.
  if (!prFits({x0 * s, y0 * s, x1 * s, y1 * s, xStep * s, yStep * s, (y1 - y0) * s})) return false;
  TilingNames_.push_back(pname);
  std::int32_t n = prBeginObj(0);
  // Paint type 0 writes PDF type 1, a cell that sets its own colours. Other values write type 2,
  // where the colour is given when the pattern is selected.
  prWriteFormatted("<< /Type /Pattern /PatternType 1 /PaintType #t", {paintType == 0 ? "1" : "2"});
  prWriteFormatted("/TilingType 1");
  prWriteFormatted("/BBox [#s #s #s #s]",
                   {x0 * ScaleFactor, y0 * ScaleFactor, x1 * ScaleFactor, y1 * ScaleFactor});
  prWriteFormatted("/XStep #s /YStep #s", {xStep * ScaleFactor, yStep * ScaleFactor});
  // Object 5 holds fonts and images but no patterns, so a cell does not refer back to a dictionary
  // that contains itself.
  prWriteFormatted("/Resources #i 0 R", {5});
  prWriteFormatted("/Matrix [1 0 0 1 0 0]");
  prWriteFormatted("/Length #i 0 R >>", {n + 1});
  prWriteFormatted("stream");
  StreamStart = Position_;
  Stream_ = Stream::Tiling;
  StreamObj_ = n;
  PatternResources += "/" + pname + " " + FormatInt(n) + " 0 R \r";
  // Pattern cells do not inherit the page's flipped axis, so the cell does its own flip. With y0 =
  // 0, y1 = 20 and scale 1, y = 5 lands at 15.
  prOp("1 0 0 -1 0 #s cm", {(y1 - y0) * ScaleFactor});
  return true;
}

void clsScrittorePDF::EndTiling() {
  if (Stream_ != Stream::Tiling) return;
  StreamStart = Position_ - StreamStart;
  prWriteFormatted("endstream");
  prEndObj();
  Stream_ = Stream::None;
  prBeginObj(StreamObj_ + 1);
  prWriteFormatted("#i", {StreamStart});
  prEndObj();
}

namespace {

// Expects a '#' followed by six hex digits, reads the pairs at positions 1, 3 and 5, and returns
// them as three space-separated numbers from 0 to 1.
std::string Components(const std::string& rgb) {
  std::string s;
  for (int k = 0; k < 3; ++k) {
    const float c =
        static_cast<float>(q4pdf::HexPair(rgb, 1 + 2 * static_cast<std::size_t>(k))) / 255.0f;
    s += FormatNumber(c) + (k < 2 ? " " : "");
  }
  return s;
}
}  // namespace

bool clsScrittorePDF::SetRadialFill(const std::string& startColor, const std::string& endColor,
                                    float x0, float y0, float r0, float x1, float y1, float r1,
                                    bool extendBefore, bool extendAfter) {
  const float s = ScaleFactor;
  if (!prFits({x0 * s, y0 * s, r0 * s, x1 * s, y1 * s, r1 * s})) return false;
  // Raised only after the range check, so ShadingCount stays equal to the size of Shadings, which
  // EndDoc indexes with it.
  ++ShadingCount;
  // A pattern is placed relative to the page's default axes, not those set by the flip in
  // BeginPage, so its matrix repeats that flip. PageHeight is fixed into the text here, hence the
  // paper size must already be that of the page being filled.
  std::string t = "<<\r/Type /Pattern\r/PatternType 2\r/Matrix [ 1 0 0 -1 0 " +
                  FormatNumber(PageHeight) + "]\r/Shading <<\r/ShadingType 3\r" +
                  "/ColorSpace /DeviceRGB\r/Coords [" + FormatNumber(x0 * s) + " " +
                  FormatNumber(y0 * s) + " " + FormatNumber(r0 * s) + " " + FormatNumber(x1 * s) +
                  " " + FormatNumber(y1 * s) + " " + FormatNumber(r1 * s) + "]\r";
  t += std::string("/Extend [") + (extendBefore ? "true" : "false") + " " +
       (extendAfter ? "true" : "false") + "] /Function \r";
  // The outer function has empty bounds and so wraps a single inner one. With N equal to 1 that
  // one blends evenly: halfway along, the colour is the mean of C0 and C1.
  t += "<< /FunctionType 3 \r/Domain [0.000 1.000] \r/Bounds [] /Encode [0 1 ]/Functions [\r";
  t += "<< /FunctionType 2 \r/Domain [0.000 1.000]\r/C0 [" + Components(prParseColor(startColor)) +
       " ]\r/C1 [" + Components(prParseColor(endColor)) + " ]\r/N 1.000 >>]\r>>\r>>>>";
  Shadings.push_back(t);
  // Makes the new shading the current fill at once. The name must match the one EndDoc builds from
  // the same counter.
  SetColorFill("SHAD_" + FormatInt(ShadingCount) + "_ING", "");
  return true;
}

bool clsScrittorePDF::SetLinearFill(const std::string& startColor, const std::string& endColor,
                                    float x0, float y0, float x1, float y1, bool extendBefore,
                                    bool extendAfter) {
  const float s = ScaleFactor;
  if (!prFits({x0 * s, y0 * s, x1 * s, y1 * s})) return false;
  // Numbered from the same counter as the radial fills, so the names of both kinds never clash in
  // the pattern dictionary.
  ++ShadingCount;
  std::string t = "<<\r/Type /Pattern\r/PatternType 2\r/Matrix [ 1 0 0 -1 0 " +
                  FormatNumber(PageHeight) + "]\r/Shading <<\r/ShadingType 2\r" +
                  "/ColorSpace /DeviceRGB\r/Coords [" + FormatNumber(x0 * s) + " " +
                  FormatNumber(y0 * s) + " " + FormatNumber(x1 * s) + " " + FormatNumber(y1 * s) +
                  "]\r";
  t += std::string("/Extend [") + (extendBefore ? "true" : "false") + " " +
       (extendAfter ? "true" : "false") + "] /Function \r";
  t += "<< /FunctionType 3 \r/Domain [0.000 1.000] \r/Bounds [] /Encode [0 1 ]/Functions [\r";
  t += "<< /FunctionType 2 \r/Domain [0.000 1.000]\r/C0 [" + Components(prParseColor(startColor)) +
       " ]\r/C1 [" + Components(prParseColor(endColor)) + " ]\r/N 1 >>]\r>>\r>>>>";
  Shadings.push_back(t);
  SetColorFill("SHAD_" + FormatInt(ShadingCount) + "_ING", "");
  return true;
}

// ---- bookmarks -------------------------------------------------------------------------------

bool clsScrittorePDF::AddBookmark(const std::string& Text, std::int32_t Level,
                                  std::int32_t TypeOfBookmark, float X, float Y, float Width,
                                  float Height, float Zoom) {
  BookmarkRecord b;
  float x, y;
  prAnchor(X, Y, x, y);
  if (!prFits({x, y, x + ScaleFactor * Width, y - ScaleFactor * Height, Zoom / 100})) return false;
  b.Title = Text;
  std::int32_t level = Level;
  if (!Bookmarks.empty()) {
    // The top item is alone at level 0 of its own; the user's items hang below it from level 0,
    // and each is at most one level deeper than the one before it.
    const std::int32_t prev = Bookmarks.size() == 1 ? -1 : Bookmarks.back().OutlineLevel;
    // Levels requested as 2, 1, 5 after the top item become 0, 1, 2. Without the clamp an item
    // could have no parent at the level above it.
    if (level > prev + 1) level = prev + 1;
    if (level < 0) level = 0;
  }
  b.OutlineLevel = level;
  // Still 0 before the first page; prDestination resolves that later, once page objects exist.
  b.PageObj = PageObjNo;
  b.DestKind = TypeOfBookmark;
  switch (TypeOfBookmark) {
    case 0:
      b.DestTail = " /FitB";
      break;
    case 1:
      b.DestTail = " /FitV " + FormatNumber(x);
      break;
    case 2:
      b.DestTail = " /FitH " + FormatNumber(y);
      break;
    case 3:
      b.DestTail = " /FitR " + FormatNumber(x) + " " + FormatNumber(y) + " " +
                   FormatNumber(x + ScaleFactor * Width) + " " +
                   FormatNumber(y - ScaleFactor * Height);
      break;
    case 4:
      // Zoom is given in percent and written as a factor: 150 becomes 1.5.
      b.DestTail =
          " /XYZ " + FormatNumber(x) + " " + FormatNumber(y) + " " + FormatNumber(Zoom / 100);
      break;
    default:
      // An unknown kind still makes an outline item, but one without a destination.
      b.DestKind = -1;
      break;
  }
  Bookmarks.push_back(b);
  return true;
}

std::string clsScrittorePDF::prDestination(const BookmarkRecord& b) const {
  if (b.DestKind < 0 || PageObjects_.empty()) return {};
  // Items made before the first page show the first page.
  const std::int32_t page = b.PageObj > 0 ? b.PageObj : PageObjects_.front();
  return "[" + FormatInt(page) + " 0 R" + b.DestTail + "]";
}

std::int32_t clsScrittorePDF::prWriteOutlines() {
  const std::int32_t n = static_cast<std::int32_t>(Bookmarks.size());
  // All object numbers are fixed before anything is written, because items refer forward to
  // siblings and children. Item i gets root + 1 + i, so no other object may be begun in between.
  const std::int32_t root = ObjectCount + 1;
  Bookmarks[0].ParentObj = root;
  for (std::int32_t i = 0; i < n; ++i) {
    BookmarkRecord& b = Bookmarks[static_cast<std::size_t>(i)];
    b.ObjNo = root + 1 + i;
    // Links are rebuilt from nothing, as the top item and its neighbours may hold values from an
    // earlier run; the 0 set here means no link.
    if (i > 0) b.ParentObj = b.FirstObj = b.LastObj = b.NextObj = b.PrevObj = 0;
  }
  Bookmarks[0].FirstObj = Bookmarks[0].LastObj = 0;
  // The latest item seen at each level; level 0 items hang from the top item.
  std::vector<std::int32_t> latest;
  std::int32_t topChildren = 0;
  for (std::int32_t i = 1; i < n; ++i) {
    BookmarkRecord& b = Bookmarks[static_cast<std::size_t>(i)];
    const std::size_t level = static_cast<std::size_t>(b.OutlineLevel);
    std::int32_t parent = 0;
    if (level == 0) {
      ++topChildren;
    } else if (level - 1 < latest.size()) {
      parent = latest[level - 1];
    }
    // Cutting the list to this level forgets deeper items of earlier branches. With levels 0, 1,
    // 0, 1 the fourth item hangs from the third, not from the first.
    latest.resize(level + 1);
    latest[level] = i;
    BookmarkRecord& p = Bookmarks[static_cast<std::size_t>(parent)];
    b.ParentObj = p.ObjNo;
    if (p.FirstObj == 0) p.FirstObj = b.ObjNo;
    if (p.LastObj != 0) {
      // The previous child of the same parent is the sibling before this one.
      BookmarkRecord& sib = Bookmarks[static_cast<std::size_t>(p.LastObj - root - 1)];
      sib.NextObj = b.ObjNo;
      b.PrevObj = sib.ObjNo;
    }
    p.LastObj = b.ObjNo;
  }
  prBeginObj(root);
  prWriteFormatted("<< /Count 1 /First #i 0 R /Last #i 0 R >>",
                   {Bookmarks[0].ObjNo, Bookmarks[0].ObjNo});
  prEndObj();
  for (std::int32_t i = 0; i < n; ++i) {
    const BookmarkRecord& b = Bookmarks[static_cast<std::size_t>(i)];
    prBeginObj(b.ObjNo);
    std::string t = "<< /Title " + q4pdf::PdfTextString(b.Title) + "\r/Parent " +
                    FormatInt(b.ParentObj) + " 0 R";
    if (b.FirstObj > 0) t += "\r/First " + FormatInt(b.FirstObj) + " 0 R";
    if (b.LastObj > 0) t += "\r/Last " + FormatInt(b.LastObj) + " 0 R";
    if (b.PrevObj > 0) t += "\r/Prev " + FormatInt(b.PrevObj) + " 0 R";
    if (b.NextObj > 0) t += "\r/Next " + FormatInt(b.NextObj) + " 0 R";
    // A positive count shows the top item opened. It covers just its direct children; deeper items
    // get no count.
    if (i == 0 && topChildren != 0) t += "\r/Count " + FormatInt(topChildren);
    const std::string dest = prDestination(b);
    if (!dest.empty()) t += "\r/Dest " + dest;
    t += "\r>>";
    prWriteFormatted(t);
    prEndObj();
  }
  return root;
}

// ---- XMP metadata ----------------------------------------------------------------------------

std::string clsScrittorePDF::prBuildXMP() const {
  using q4pdf::XmlText;
  // One date fills the creation, modification and metadata entries alike, since the file is
  // written in a single run.
  const std::string date = q4pdf::IsoDate(CreationTime_);
  const std::string title = XmlText(DocTitle);
  const std::string subject = XmlText(DocSubject);
  const std::string keywords = XmlText(DocKeywords);
  // The same properties as the information dictionary, so every reader shows the same ones.
  const std::string producer = XmlText(DocProducer);
  const std::string author = XmlText(DocAuthor);
  const std::string creator = XmlText(DocCreator);
  // Only the number n differs between calls, so the packet's size changes only when n gains or
  // loses a digit.
  auto build = [&](std::size_t n) {
    std::string x;
    x.reserve(2048);
    x += "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d' bytes='" +
         FormatInt(static_cast<std::int64_t>(n)) + "'?>\r";
    x += "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'\r";
    x += " xmlns:iX='http://ns.adobe.com/iX/1.0/'>\r";
    x += " <rdf:Description rdf:about=''\r";
    x += "  xmlns='http://ns.adobe.com/pdf/1.3/'\r";
    x += "  xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\r";
    x += "  <pdf:Producer>" + producer + "</pdf:Producer>\r";
    x += "  <pdf:Author>" + author + "</pdf:Author>\r";
    x += "  <pdf:Creator>" + creator + "</pdf:Creator>\r";
    x += "  <pdf:ModDate>" + date + "</pdf:ModDate>\r";
    x += "  <pdf:Title>" + title + "</pdf:Title>\r";
    x += "  <pdf:CreationDate>" + date + "</pdf:CreationDate>\r";
    x += "  <pdf:Subject>" + subject + "</pdf:Subject>\r";
    x += "  <pdf:Keywords>" + keywords + "</pdf:Keywords>\r";
    x += " </rdf:Description>\r";
    x += " <rdf:Description rdf:about=''\r";
    x += "  xmlns='http://ns.adobe.com/xap/1.0/'\r";
    x += "  xmlns:xap='http://ns.adobe.com/xap/1.0/'>\r";
    x += "  <xap:Author>" + author + "</xap:Author>\r";
    x += "  <xap:ModifyDate>" + date + "</xap:ModifyDate>\r";
    x += "  <xap:Title>\r";
    x += "   <rdf:Alt>\r";
    x += "  <rdf:li xml:lang='x-default'>" + title + "</rdf:li>\r";
    x += "   </rdf:Alt>\r";
    x += "  </xap:Title>\r";
    x += "  <xap:CreateDate>" + date + "</xap:CreateDate>\r";
    x += "  <xap:Description>\r";
    x += "   <rdf:Alt>\r";
    x += "  <rdf:li xml:lang='x-default'>" + subject + "</rdf:li>\r";
    x += "   </rdf:Alt>\r";
    x += "  </xap:Description>\r";
    x += "  <xap:MetadataDate>" + date + "</xap:MetadataDate>\r";
    x += " </rdf:Description>\r";
    x += " <rdf:Description rdf:about=''\r";
    x += "  xmlns='http://purl.org/dc/elements/1.1/'\r";
    x += "  xmlns:dc='http://purl.org/dc/elements/1.1/'>\r";
    x += "  <dc:creator>" + author + "</dc:creator>\r";
    x += "  <dc:title>" + title + "</dc:title>\r";
    x += "  <dc:description>" + subject + "</dc:description>\r";
    x += " </rdf:Description>\r";
    x += "</rdf:RDF>\r";
    // The 'r' marks the packet as read-only, which is why no padding for later editing is added
    // before it.
    x += "<?xpacket end='r'?>";
    return x;
  };
  // The bytes attribute counts the packet's own bytes, its own digits included.
  std::size_t n = 1000;
  std::string packet;
  // Builds until the stated size equals the real one. The first guess has four digits, so a packet
  // of 1000 to 9999 bytes settles by the second pass; a longer one needs another, as the extra
  // digit itself adds a byte. The limit keeps the loop finite.
  for (int pass = 0; pass < 8; ++pass) {
    packet = build(n);
    if (packet.size() == n) break;
    n = packet.size();
  }
  return packet;
}
