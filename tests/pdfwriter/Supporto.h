// Helpers of the PDF writer's tests: a temporary folder, the external checkers (qpdf, poppler's
// tools, zbarimg), a reader of what landed in the file, and small image fixtures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace supporto {

namespace fs = std::filesystem;

// A folder of its own for one test, removed at the end.
class CartellaTemporanea {
 public:
  CartellaTemporanea();
  ~CartellaTemporanea();
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string LeggiFile(const fs::path& p);
void ScriviFile(const fs::path& p, const std::string& data);

struct Esito {
  int codice = -1;
  std::string out, err;
};
// Runs a program with its arguments (no shell); the exit code and what it printed.
Esito Esegui(const std::vector<std::string>& argv);
bool StrumentoPresente(const std::string& name);

// The objects of a PDF file as the writer lays them out, found through its cross-reference table.
class FilePdf {
 public:
  explicit FilePdf(std::string bytes);
  // Empty when the table is well-formed and every entry points at its "n 0 obj"; else the fault.
  std::string ControllaXref() const;
  // The text of object n, from "n 0 obj" to its "endobj".
  std::string Oggetto(int n) const;
  // The data of the stream of object n, exactly /Length bytes (a direct or indirect length).
  std::string Flusso(int n) const;
  // The lines of a content stream (CR LF, CR or LF separated), without empty ones.
  std::vector<std::string> Righe(int n) const;
  int Dimensione() const { return size_; }
  // Object numbers of the pages, in /Kids order.
  std::vector<int> Pagine() const;
  // The content stream of page k (from 0).
  std::vector<std::string> RighePagina(int k) const;
  const std::string& bytes() const { return bytes_; }
  std::map<int, long> offsets;  // object number -> offset, in-use entries only

 private:
  std::string bytes_;
  int size_ = 0;
  std::string fault_;
};

// A page rendered by pdftoppm at a resolution; pixels in RGB.
struct Raster {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  bool ok = false;
  std::string err;
  // The pixel at (x, y) in points from the top-left corner of the page.
  void At(double xPt, double yPt, int dpi, int& r, int& g, int& b) const;
};
Raster Rasterizza(const fs::path& pdf, int page, int dpi);

// Fixtures written by the tests themselves.
// A 24-bit BMP, pixels given top row first as 0xRRGGBB.
void ScriviBmp24(const fs::path& p, int w, int h, const std::vector<std::uint32_t>& topFirst);
// An indexed BMP of 1, 4 or 8 bits: indexes top row first and the palette (0xRRGGBB).
void ScriviBmpIndicizzata(const fs::path& p, int bits, int w, int h,
                          const std::vector<int>& topFirst, const std::vector<std::uint32_t>& pal);
// A GIF frame, indexes top row first; `depth` is the table's bit count (1-8).
struct FrameGif {
  int left = 0, top = 0, w = 0, h = 0;
  std::vector<int> indexes;
  std::vector<std::uint32_t> localTable;  // empty: use the global table
  int localDepth = 0;
  bool interlaced = false;
  // A real LZW encoder whose table grows to 4095 codes and then goes on full, without a clear
  // code; otherwise codes that never grow the table.
  bool lzwPieno = false;
};
void ScriviGif(const fs::path& p, int screenW, int screenH,
               const std::vector<std::uint32_t>& global, int globalDepth,
               const std::vector<FrameGif>& frames);
// A baseline JPEG through Qt's writer (the test executable links Qt): solid colour or grey.
bool ScriviJpeg(const fs::path& p, int w, int h, std::uint32_t rgb, bool grey);

// Fonts of Debian packages the tests read.
std::string FontDejaVu();
std::string FontLiberation();

}  // namespace supporto

namespace supporto {
// Empty when qpdf --check finds the file clean (no error, no warning); else what it said. Also
// empty when qpdf is not installed: callers that need it skip on StrumentoPresente.
std::string ProblemiQpdf(const fs::path& pdf);
// Empty when pdfinfo reads the document's properties with nothing on standard error.
std::string ProblemiInfo(const fs::path& pdf);
// Empty when pdftoppm renders every page with nothing on standard error.
std::string ProblemiRender(const fs::path& pdf);
// The whole check of a written file: cross-reference offsets, no reference to object 0, qpdf,
// pdfinfo and pdftoppm.
std::string ProblemiFile(const fs::path& pdf);
}  // namespace supporto
