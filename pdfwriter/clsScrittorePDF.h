// clsScrittorePDF: writes one PDF document in a single pass. The caller opens the document
// (BeginDoc), writes pages with what is drawn on them, and closes it (EndDoc); every object goes to
// the file once it is complete, and what others must name before it exists has a fixed number
// (1 information, 2 catalog, 3 font encoding, 4 page tree, 5 pattern resources, 6 page resources).
//
// Texts given to the class are single-byte Windows-1252 text (Utf8ToWinAnsi in PdfBase.h converts
// from UTF-8). Positions are user units (SetScale) from the top-left corner of the page, y down.
// Numbers are always written with "." whatever the process locale.
//
// The class reports no error by exception: a step that fails is skipped. The calls that take
// numbers refuse, with nothing written and false returned, a value that is not finite or whose
// position or size would leave the range a reader takes (q4pdf::kLargestNumber, in points); the
// ones that measure return 0 then. DrawImage, BeginObject and BeginTiling also return false when
// they refused for another reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "pdfwriter/PdfBase.h"

// The progress display the writer moves while it writes fonts and images at EndDoc. The
// application passes its page editor's bar; the default shows nothing.
class ProgressoPDF {
 public:
  virtual ~ProgressoPDF() = default;
  // Empties the bar and returns its inner width.
  virtual float AzzeraBarraProgresso() { return 0; }
  // The caption naming the job under way.
  virtual void ImpostaDidascalia(const std::string& /*testo*/) {}
  // Moves the inner bar's left edge (from minus the width, empty, to 0, full).
  virtual void SpostaBarra(float /*left*/) {}
  // Lets the window handle its pending events.
  virtual void ElaboraEventi() {}
};

// One value for the template formatter.
class ArgPDF {
 public:
  enum class Kind { Integer, Real, Text, Boolean, Date };
  ArgPDF(int v) : kind_(Kind::Integer), i_(v) {}
  ArgPDF(long v) : kind_(Kind::Integer), i_(v) {}
  ArgPDF(long long v) : kind_(Kind::Integer), i_(v) {}
  ArgPDF(unsigned v) : kind_(Kind::Integer), i_(v) {}
  ArgPDF(unsigned long v) : kind_(Kind::Integer), i_(static_cast<std::int64_t>(v)) {}
  ArgPDF(float v) : kind_(Kind::Real), r_(v) {}
  ArgPDF(double v) : kind_(Kind::Real), r_(v) {}
  ArgPDF(const char* s) : kind_(Kind::Text), s_(s) {}
  ArgPDF(std::string_view s) : kind_(Kind::Text), s_(s) {}
  ArgPDF(const std::string& s) : kind_(Kind::Text), s_(s) {}
  template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  ArgPDF(B b) : kind_(Kind::Boolean), i_(b ? 1 : 0) {}
  static ArgPDF Date(std::time_t t) {
    ArgPDF a(0);
    a.kind_ = Kind::Date;
    a.i_ = static_cast<std::int64_t>(t);
    return a;
  }
  Kind kind() const { return kind_; }
  std::int64_t integer() const { return i_; }
  double real() const { return kind_ == Kind::Real ? r_ : static_cast<double>(i_); }
  std::string_view text() const { return s_; }

 private:
  Kind kind_;
  std::int64_t i_ = 0;
  double r_ = 0;
  std::string_view s_;
};

class clsScrittorePDF {
 public:
  struct FontRecord {
    std::string Key;
    bool IsTrueType = false;
    std::string BaseFont;
    std::string Descriptor;
    std::int16_t Widths[256] = {};
    std::int32_t Metric = 0;
    std::int32_t FontFileLength = 0;
    std::string FontFile;
    bool Embed = false;
  };
  struct ImageRecord {
    std::string ImagePath;
    std::int32_t PixelWidth = 0;
    std::int32_t PixelHeight = 0;
    std::uint8_t BitsPerPixel = 0;
    std::int32_t GreyFlag = 0;
    std::int32_t FrameNo = 0;
    std::string PresetFilter;
    int Components = 0;  // JPEG: from the frame header
    bool AdobeCmyk = false;
  };
  struct BookmarkRecord {
    std::string Title;
    std::int32_t OutlineLevel = 0;
    std::int32_t DestKind = -1;  // the TypeOfBookmark; the page is filled in when written
    std::string DestTail;        // what follows "n 0 R" in the destination array
    std::int32_t PageObj = 0;    // 0: before the first page
    std::int32_t ParentObj = 0, ObjNo = 0, FirstObj = 0, LastObj = 0, NextObj = 0, PrevObj = 0;
  };
  struct FormObjectRecord {
    std::string Name;
    std::int32_t Options = 0;
  };

  clsScrittorePDF();
  ~clsScrittorePDF();
  clsScrittorePDF(const clsScrittorePDF&) = delete;
  clsScrittorePDF& operator=(const clsScrittorePDF&) = delete;

  // ---- hooks of the application --------------------------------------------------------------
  void SetProgresso(ProgressoPDF* progresso) { Progresso_ = progresso; }
  // Opens a finished file with the default program (the platform's opener); OpenDoc calls it.
  void SetApriDocumento(std::function<bool(const std::string&)> apri) { Apri_ = std::move(apri); }
  // The opener of every instance given none of its own. The class knows no platform: the
  // program installs the system's at start-up; until then (and in the tests) OpenDoc of such an
  // instance opens nothing.
  static void SetApriDocumentoPredefinito(std::function<bool(const std::string&)> apri);

  // ---- document ----------------------------------------------------------------------------
  void PDFReader(std::int32_t v) { PDFReader_ = v; }
  void FilterDecode(std::int32_t v) { FilterDecode_ = v; }
  void SetDocProperty(const std::string& title, const std::string& subject,
                      const std::string& author, const std::string& creator,
                      const std::string& producer, const std::string& keywords);
  std::string BeginDoc(std::string& strFileName);
  void EndDoc();
  void OpenDoc();
  static std::string Version() { return "1.9.1"; }

  // ---- pages and coordinates ---------------------------------------------------------------
  bool SetScale(std::int32_t ScaleMode, float UserFactor = 1);
  bool SetPaperSize(std::int32_t PaperSize, float UserWidth = 0, float UserHeight = 0);
  void Orientation(std::int32_t NewOrientation) { PageOrientation = NewOrientation; }
  bool Margin(float vData);
  std::int32_t Pages() const { return PageCount; }
  float GetX() const;
  float GetY() const;
  std::int32_t BeginPage(std::int32_t Orientation = 0, std::int32_t PageLabel = -1,
                         const std::string& LabelPrefix = "", std::int32_t FirstValue = -1);
  void EndPage();

  // ---- line style and colours ----------------------------------------------------------------
  bool SetLineStyle(float width, std::int32_t cap, std::int32_t join, float miterLimit,
                    float dashLength, float gapLength);
  void SetColorFill(const std::string& color, const std::string& patternColor = "");
  void SetColorLine(const std::string& color, const std::string& patternColor = "");
  static std::string ToColor(std::initializer_list<double> values);

  // ---- paths and shapes (options: 1 stroke, 2 close, 4 fill) ------------------------------
  bool MoveTo(float x, float y);
  bool DrawLineTo(float x, float y, std::int32_t options);
  bool DrawLine(float x1, float y1, float x2, float y2, std::int32_t options);
  bool DrawRect(float x, float y, float width, float height, std::int32_t options,
                float radius = 0);
  bool DrawCurveA(float x1, float y1, float x2, float y2, float x3, float y3, std::int32_t options);
  bool DrawCurveB(float x2, float y2, float x3, float y3, std::int32_t options);
  bool DrawCurveC(float x1, float y1, float x3, float y3, std::int32_t options);
  bool DrawCircle(float x, float y, float radius, std::int32_t options);
  bool DrawEllipse(float x, float y, float rx, float ry, std::int32_t options);
  bool DrawArc(float x, float y, float radius, float startAngle, float endAngle, float ratio,
               bool pie, float rotation, std::int32_t step, std::int32_t options);

  // ---- graphic spaces and axis transforms ----------------------------------------------------
  bool BeginGraphicSpace(float originX, float originY, float scaleX, float scaleY, float rotation);
  void EndGraphicSpace();
  bool MakeAxisTranslation(float x, float y);
  bool MakeAxisScaling(float scaleX, float scaleY);
  bool MakeAxisRotation(float angle);
  bool MakeAxisSkewing(float angleX, float angleY);

  // ---- stream encoders -------------------------------------------------------------------------
  static q4pdf::Bytes prToASCII85(const q4pdf::Bytes& InBuf) { return q4pdf::ASCII85Encode(InBuf); }

  // ---- fonts and text --------------------------------------------------------------------------
  std::string AddFont(const std::string& path, const std::string& alias, bool embed);
  bool SetFont(const std::string& FontFamily, float Size, std::int32_t Style);
  bool SetFontSize(float size);
  bool SetCharSpacing(float spacing);
  bool SetWordSpacing(float spacing);
  bool SetTextHorizontalScaling(float percent);
  void SetTextRenderingMode(std::int32_t mode);
  bool DrawText(float X, float Y, const std::string& Text, std::int32_t Align = 1,
                float ROTATE = 0);
  float TextLength(const std::string& Phrase);
  float TextHeight() const;
  std::int32_t DrawParagraph(float X, float Y, float Width, float Height, const std::string& Text,
                             float LineSpacing = 1, float Indentation = 0, std::int32_t Align = 1,
                             float ROTATE = 0);
  std::int32_t DrawTextBox(float X, float Y, float Width, float Height, const std::string& Text,
                           float LineSpacing = 1, float Indentation = 0, std::int32_t Align = 1,
                           float ROTATE = 0);

  // ---- images ----------------------------------------------------------------------------------
  // False, with nothing drawn, for a file that cannot be read or is no supported image.
  bool DrawImage(const std::string& Filename, float DestX, float DestY, float ImgWidth,
                 float ImgHeight, std::int32_t FrameNumber = 0, std::int32_t ColorSpace = 0,
                 float Angle = 0);

  // ---- form objects, tiling patterns and shadings --------------------------------------------
  bool BeginObject(const std::string& Name, std::int32_t Options = 0);
  void EndObject();
  void PlayObject(const std::string& Name);
  bool BeginTiling(const std::string& name, float x0, float y0, float x1, float y1, float xStep,
                   float yStep, std::int32_t paintType);
  void EndTiling();
  bool SetRadialFill(const std::string& startColor, const std::string& endColor, float x0, float y0,
                     float r0, float x1, float y1, float r1, bool extendBefore, bool extendAfter);
  bool SetLinearFill(const std::string& startColor, const std::string& endColor, float x0, float y0,
                     float x1, float y1, bool extendBefore, bool extendAfter);

  // ---- annotations, links, bookmarks -----------------------------------------------------------
  bool AddNoteIcon(const std::string& Text, std::int32_t Icon = 0, float X = 0, float Y = 0,
                   bool Opened = true, const std::string& IconColor = "",
                   const std::string& NoteAuthor = "", std::int32_t Flag = 0);
  bool AddNoteBox(const std::string& Text, float X = 0, float Y = 0, float Width = 0,
                  float Height = 0, std::int32_t TextAlign = 1, const std::string& BackColor = "",
                  const std::string& ForeColor = "", std::int32_t Border = 0,
                  std::int32_t BorderWidth = 1, float DashOn = 1, float DashOff = 1,
                  const std::string& NoteAuthor = "", std::int32_t Flag = 0);
  bool AddNoteStamp(const std::string& Text, std::int32_t TypeOfStamp, float X = 0, float Y = 0,
                    float Width = 0, float Height = 0, const std::string& TitleBarColor = "",
                    const std::string& NoteAuthor = "", std::int32_t Flag = 0);
  bool AddWebLink(const std::string& URL, float X = 0, float Y = 0, float Width = 0,
                  float Height = 0, std::int32_t BorderWidth = 1, std::int32_t OnMouseDown = 0);
  bool AddBookmark(const std::string& Text, std::int32_t Level, std::int32_t TypeOfBookmark = 0,
                   float X = 0, float Y = 0, float Width = 0, float Height = 0, float Zoom = 0);

  // ---- tables and bar codes
  // ----------------------------------------------------------------------
  bool BeginTable(float x, float y, const std::string& backColor, float borderWidth,
                  const std::string& borderColor);
  bool BeginRow(float height, const std::string& backColor, float borderWidth,
                const std::string& borderColor);
  void EndRow();
  bool BeginColumn(float width, const std::string& backColor, float borderWidth,
                   const std::string& borderColor);
  void EndColumn();
  void EndTable();
  float DrawEAN13(const std::string& code, float x, float y, bool showText, float zoom,
                  float height);
  float DrawCODE39(const std::string& code, float x, float y, bool showText, bool addCheck,
                   float zoom, float height);

  // ---- read-only views for tests and callers ---------------------------------------------------
  const std::vector<FontRecord>& FontRecords() const { return Fonts; }
  const std::string& CurrentFontResName() const { return FontResName; }
  float CurrentFontSize() const { return FontSize; }
  const std::string& CurrentFillColor() const { return FillColor; }
  const std::string& CurrentLineColor() const { return LineColor; }
  float CurrentLineWidth() const { return LineWidth; }
  float CurrentScaleFactor() const { return ScaleFactor; }
  float CurrentPageWidth() const { return PageWidth; }
  float CurrentPageHeight() const { return PageHeight; }
  float CurrentMarginPt() const { return MarginPt; }
  const std::string& FilePathWritten() const { return FilePath; }
  std::int32_t ObjectCountUsed() const { return ObjectCount; }

  // The three fixed texts of the class.
  static const char* const kAuthorCredit;
  static const char* const kCreatorText;
  static const char* const kCreditText;

  // The formatter and number rule, public so their exact forms can be checked.
  // Fills the template's placeholders; false when the template has too few "#" for the
  // arguments, or a number is not finite or beyond q4pdf::kLargestNumber, in which case nothing
  // is to be written.
  static bool prFormat(std::string& out, std::string_view tmpl, std::initializer_list<ArgPDF> args);
  static std::string prFormatNumber(double value, int decimals = 3) {
    return q4pdf::FormatNumber(value, decimals);
  }
  static std::string prEscapeString(std::string_view text) { return q4pdf::EscapeString(text); }
  static std::string prParseColor(const std::string& color);

 private:
  enum class Stream { None, Page, Form, Tiling };

  // core
  std::int32_t prBeginObj(std::int32_t& n);
  std::int32_t prBeginObj(const std::int32_t& n) {
    std::int32_t v = n;
    return prBeginObj(v);
  }
  void prEndObj();
  // False, with nothing written, when the formatter refused the line.
  bool prWriteFormatted(std::string_view tmpl, std::initializer_list<ArgPDF> args = {});
  void prWriteLine(std::string_view text) { prWriteFormatted(text); }
  // A line of page, form or cell content: dropped when no content stream is open, so nothing
  // stray lands between the objects of the file.
  bool prOp(std::string_view tmpl, std::initializer_list<ArgPDF> args = {});
  // True when every value (in points, as written) may go into the file.
  static bool prFits(std::initializer_list<double> values) { return q4pdf::NumbersFit(values); }
  void prWriteBytes(const q4pdf::Bytes& bytes, bool lines);
  void prWriteRaw(const char* data, std::size_t n);
  static void prReadFileBytes(const std::string& path, q4pdf::Bytes& bytes);
  bool prInContent() const { return Stream_ != Stream::None; }

  // pages
  void prPaintPath(std::int32_t options);
  void prPlayPageObjects(bool atEnd);
  // The page's /MediaBox and /CropBox entries, from the current size and margin.
  std::string prPageBoxes() const;

  // fonts and text
  void prLoadArialMetrics(std::int32_t style);
  void prLoadTimesMetrics(std::int32_t style);
  void prLoadCourierMetrics(std::int32_t style);
  void prLoadSymbolMetrics(std::int32_t style);
  void prLoadZapfDingbatsMetrics(std::int32_t style);
  void prAppendStandard(const std::string& family, bool styled, std::int32_t style,
                        const std::int16_t* widths, std::int16_t constant);
  void prEnsureFont();
  // A font whose glyphs are symbols: Symbol, ZapfDingbats, or a TrueType font that says so.
  static bool prIsSymbolFont(const FontRecord& r);
  void prWriteFonts();
  std::int32_t prEmbedFontFile(const std::string& path);
  std::string prTextMatrix(float x, float y, float angle) const;
  float prFontMetricAtSize() const;
  std::int32_t prSetText(bool box, float X, float Y, float Width, float Height,
                         const std::string& Text, float LineSpacing, float Indentation,
                         std::int32_t Align, float ROTATE);

  // encoders and readers (the byte work lives in PdfBase.h and PdfImageReaders.h)
  static q4pdf::Bytes prRunLengthEncode(const q4pdf::Bytes& in) {
    return q4pdf::RunLengthEncode(in);
  }
  static q4pdf::Bytes prLZWEncode(const q4pdf::Bytes& in) { return q4pdf::LZWEncode(in); }
  static q4pdf::Bytes prASCIIHexEncode(const q4pdf::Bytes& in) { return q4pdf::ASCIIHexEncode(in); }
  static std::int64_t prReadBigEndian(const q4pdf::Bytes& file, std::int64_t offset, int size,
                                      bool isUnsigned) {
    return q4pdf::ReadBigEndian(file, offset, size, isUnsigned);
  }

  // images
  void prWriteImages();

  // bookmarks, metadata
  std::int32_t prWriteOutlines();
  std::string prBuildXMP() const;
  std::string prDestination(const BookmarkRecord& b) const;

  // tables
  void prCell(float cx, float cy, float w, float h, const std::string& back, float border,
              const std::string& borderColor);

  // annotations
  void prAnchor(float X, float Y, float& x, float& y) const;
  std::string prColorEntry(const std::string& color) const;

  // ---- members, in the order the class declares them ----------------------------------------
  std::FILE* FileNumber = nullptr;
  std::string DocTitle;
  std::string DocSubject;
  std::string DocKeywords;
  std::string DocAuthor;
  std::string DocCreator;
  std::string DocProducer;
  std::string DocCreationDate;
  float PageWidth = 596;
  float PageHeight = 842;
  float ScaleFactor = 1;
  std::int32_t PageOrientation = 0;
  std::int32_t PageCount = 0;
  float MarginPt = 0;
  std::string FilePath;
  std::int32_t FilterDecode_ = 0;
  std::int32_t PDFReader_ = 0;
  std::string PageKids;
  std::string FontResources;
  std::string ImageResources;
  std::string PatternResources;
  std::string FormResources;
  std::int32_t AnnotCount = 0;
  std::int32_t FormObjectCount = 0;
  std::int32_t ObjectCount = 0;
  std::int64_t StreamStart = 0;
  std::int32_t ShadingCount = 0;
  float CharSpacing = 0;
  float WordSpacing = 0;
  float HorizScaling = 100;
  std::string FillColor = "#000000";
  std::string LineColor = "#000000";
  float LineWidth = 0;
  float CurrentX = 0;
  float CurrentY = 0;
  std::int32_t PageObjNo = 0;
  std::string PageLabels;
  std::string FontName;
  std::int32_t FontStyle = 0;
  float FontSize = 0;
  std::string FontResName;
  std::int32_t FontIndex = 0;
  bool FontUnderline = false, FontOverline = false, FontStrikeout = false;
  std::string TableBackColor;
  float TableBorderWidth = 0;
  std::string TableBorderColor;
  float TableX = 0, TableY = 0, CellX = 0, CellY = 0;
  bool InRow = false, InColumn = false;
  float ColumnX = 0, ColumnY = 0, ColumnWidth = 0;
  std::string ColumnBackColor;
  float ColumnBorderWidth = 0;
  std::string ColumnBorderColor;
  float RowX = 0, RowY = 0, RowHeight = 0;
  std::string RowBackColor;
  float RowBorderWidth = 0;
  std::string RowBorderColor;
  std::vector<std::int64_t> ObjOffsets;  // position n: offset of object n; -1 never begun
  std::vector<FormObjectRecord> FormObjects;
  std::vector<FontRecord> Fonts;
  std::vector<ImageRecord> Images;
  std::vector<BookmarkRecord> Bookmarks;
  std::vector<std::string> PageAnnots;
  std::vector<std::string> Shadings;

  // State the single pass keeps to stay well-formed.
  ProgressoPDF* Progresso_ = nullptr;
  std::function<bool(const std::string&)> Apri_;
  std::time_t CreationTime_ = 0;
  std::int64_t Position_ = 0;  // bytes written so far
  std::string Line_;           // the line being formatted, kept to spare allocations
  Stream Stream_ = Stream::None;
  std::int32_t StreamObj_ = 0;  // the object whose stream is open
  bool DocOpen_ = false;
  std::vector<std::int32_t> PageObjects_;  // object number of each page, in page order
  std::vector<std::string> TilingNames_;
  bool HasFreeText_ = false;
  bool LabelAtZero_ = false;
  int DocumentsBegun_ = 0;  // the label number tree has its entry for page index 0
};
