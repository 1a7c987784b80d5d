// The PDF writer beside libharu on the same two jobs, contents uncompressed on both sides:
//  - 40 pages, each drawing a distinct 3508 x 2480 JPEG;
//  - 100 pages of justified text in Helvetica.
// Each run happens in a child process of its own, so its peak memory is its own.
// Usage: bench_pdfwriter [work folder] [repetitions]
#include <cstdio>  // before jpeglib.h, which uses FILE

#include <fcntl.h>
#include <hpdf.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "pdfwriter/clsScrittorePDF.h"

namespace fs = std::filesystem;

namespace {

// WriteJpeg uses the sizes only when it creates a picture, and main keeps any foto_N.jpg it finds.
// After changing kW or kH, empty the work folder, or the old pictures are measured again.
constexpr int kW = 3508, kH = 2480, kImages = 40, kTextPages = 100;

// Writes one RGB picture at quality 90, a scanline at a time. The seed shifts the colours and the
// noise, so each picture differs from the others yet comes out the same on every run.
void WriteJpeg(const fs::path& p, int seed) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = kW;
  c.image_height = kH;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults are derived from in_color_space, so that field has to be set first; the quality
  // then adjusts the tables the defaults installed.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(kW * 3);
  // The xorshift steps below would stay at zero forever from a zero state; seeds 0 to 39 all give
  // a nonzero start.
  unsigned state = 2463534242u + static_cast<unsigned>(seed) * 7919u;
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < kW; ++x) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const int grain = static_cast<int>(state & 15);
      // The mask wraps the sum instead of clamping it: with seed 1 at x = 3507, 254 + 6 gives 260,
      // so red is 4 before the grain is added.
      row[x * 3] = static_cast<unsigned char>((x * 255 / kW + seed * 6 + grain) & 255);
      row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / kH + grain) & 255);
      row[x * 3 + 2] = static_cast<unsigned char>(((x + y) / 16 + seed * 31) & 255);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// Builds the same 700 words on every call, picking them by arithmetic: k = 0, 1, 2, 3 give entries
// 0, 7, 14, 7. A CR LF follows every 97th word, which makes seven breaks and a last paragraph of
// 21 words.
std::string Text() {
  static const char* words[] = {"album",   "fotografia",  "pagina",   "copertina", "ricordo",
                                "vacanza", "mare",        "montagna", "famiglia",  "viaggio",
                                "stampa",  "laboratorio", "sfondo",   "cornice",   "testo"};
  std::string t;
  for (int k = 0; k < 700; ++k) {
    t += words[(k * 7 + k / 3) % 15];
    t += (k % 97 == 96) ? "\r\n" : " ";
  }
  return t;
}

// False when the writer refused a picture: the document would lack it, and the figures with it.
bool OursImages(const std::vector<fs::path>& jpgs, const fs::path& out) {
  clsScrittorePDF p;
  std::string name = out.string();
  p.BeginDoc(name);
  bool all = true;
  for (const fs::path& j : jpgs) {
    p.BeginPage();
    // A refusal doesn't stop the loop, so every refused picture is named in one run.
    if (!p.DrawImage(j.string(), 0, 0, 596, 421)) {
      std::fprintf(stderr, "DrawImage refused %s\n", j.c_str());
      all = false;
    }
    p.EndPage();
  }
  p.EndDoc();
  return all;
}

bool HaruImages(const std::vector<fs::path>& jpgs, const fs::path& out) {
  // With no error handler, libharu reports failures through return values, which the checks below
  // read.
  HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
  HPDF_SetCompressionMode(pdf, HPDF_COMP_NONE);
  for (const fs::path& j : jpgs) {
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetWidth(page, 596);
    HPDF_Page_SetHeight(page, 842);
    HPDF_Image img = HPDF_LoadJpegImageFromFile(pdf, j.c_str());
    if (!img) {
      HPDF_Free(pdf);
      return false;
    }
    // PDF coordinates start at the bottom left, so y = 421 puts the picture in the upper half of
    // the 842-point page.
    HPDF_Page_DrawImage(page, img, 0, 842 - 421, 596, 421);
  }
  const bool saved = HPDF_SaveToFile(pdf, out.c_str()) == HPDF_OK;
  HPDF_Free(pdf);
  return saved;
}

bool OursText(const std::string& text, const fs::path& out) {
  clsScrittorePDF p;
  std::string name = out.string();
  p.BeginDoc(name);
  for (int k = 0; k < kTextPages; ++k) {
    p.BeginPage();
    p.SetFont("Helvetica", 10, 0);
    p.DrawParagraph(40, 60, 516, 760, text, 1.2f, 0, 64, 0);
    p.EndPage();
  }
  p.EndDoc();
  return true;
}

bool HaruText(const std::string& text, const fs::path& out) {
  HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
  HPDF_SetCompressionMode(pdf, HPDF_COMP_NONE);
  HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
  std::string plain;  // libharu breaks paragraphs at LF
  for (char c : text)
    if (c != '\r') plain += c;
  for (int k = 0; k < kTextPages; ++k) {
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetWidth(page, 596);
    HPDF_Page_SetHeight(page, 842);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, 10);
    // 12 points is the 10-point size times the 1.2 spacing OursText passes.
    HPDF_Page_SetTextLeading(page, 12);
    // TextRect takes edges, not a width: 40 to 556 is the same 516-point column as in OursText.
    HPDF_Page_TextRect(page, 40, 842 - 50, 556, 30, plain.c_str(), HPDF_TALIGN_JUSTIFY, nullptr);
    HPDF_Page_EndText(page);
  }
  const bool saved = HPDF_SaveToFile(pdf, out.c_str()) == HPDF_OK;
  HPDF_Free(pdf);
  return saved;
}

struct Result {
  // Best run of the child, or -1 when it sent no time.
  double seconds = 0;
  long peakKb = 0;
  // Holds the largest uintmax_t when the size can't be read.
  std::uintmax_t bytes = 0;
  bool ok = false;  // every run did its whole job
};

// Runs the job `reps` times in a child and returns the best time and the child's peak memory.
Result InChild(const std::function<bool()>& job, const fs::path& out, int reps) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    double best = 1e30;
    for (int r = 0; r < reps; ++r) {
      const auto t0 = std::chrono::steady_clock::now();
      // Leaving without writing makes the parent's read come up short. _exit also skips flushing
      // stdio buffers inherited from the parent, which could print earlier report lines twice.
      if (!job()) _exit(2);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (s < best) best = s;
    }
    if (write(pipefd[1], &best, sizeof best) != sizeof best) _exit(1);
    _exit(0);
  }
  // The parent must drop its own write end, or the read below would never see end of file after a
  // child that failed.
  close(pipefd[1]);
  Result res;
  // Blocks until the child has finished all its runs or exited, so the two sides never run at
  // once.
  if (read(pipefd[0], &res.seconds, sizeof res.seconds) != sizeof res.seconds) res.seconds = -1;
  close(pipefd[0]);
  int status = 0;
  rusage ru{};
  // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would give the largest peak
  // among all children waited for so far.
  wait4(pid, &status, 0, &ru);
  res.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && res.seconds >= 0;
  res.peakKb = ru.ru_maxrss;
  std::error_code ec;
  res.bytes = fs::file_size(out, ec);
  return res;
}

// Ratios are ours over libharu, so below 1 favours ours: 0.5 s against 1.0 s prints 0.50. A
// libharu figure that is zero or negative prints a ratio of 0.00.
void Report(const char* job, const Result& ours, const Result& haru) {
  std::printf(
      "%-28s ours %8.3f s %8ld KB %10ju B | libharu %8.3f s %8ld KB %10ju B | "
      "time ratio %.2f, memory ratio %.2f\n",
      job, ours.seconds, ours.peakKb, ours.bytes, haru.seconds, haru.peakKb, haru.bytes,
      haru.seconds > 0 ? ours.seconds / haru.seconds : 0.0,
      haru.peakKb > 0 ? static_cast<double>(ours.peakKb) / haru.peakKb : 0.0);
}

// qpdf --check on a written file: true when it finds neither error nor warning (status 0).
bool QpdfClean(const fs::path& pdf) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execlp("qpdf", "qpdf", "--check", pdf.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails; 127 is the shell's status for a command not found, and the
    // parent tells a missing qpdf by it.
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    std::fprintf(stderr, "qpdf is not installed (bash scripts/deps test)\n");
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Both sides' runs did their whole job and their files pass qpdf --check.
bool Checked(const char* job, const Result& ours, const fs::path& oursFile, const Result& haru,
             const fs::path& haruFile) {
  bool ok = true;
  // The tuples hold pointers because the elements of a braced list are copied.
  for (const auto& [side, r, file] :
       {std::tuple{"ours", &ours, &oursFile}, std::tuple{"libharu", &haru, &haruFile}}) {
    if (!r->ok) {
      std::fprintf(stderr, "%s: the %s side failed\n", job, side);
      ok = false;
    } else if (!QpdfClean(*file)) {
      std::fprintf(stderr, "%s: qpdf --check finds fault with %s\n", job, file->c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

// Prepares pictures and text before any fork, so the children inherit them and their making is not
// timed.
int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "q4-bench-pdf";
  // A count that isn't a number reads as 0 and becomes 1, so each child has at least one time to
  // send.
  const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  fs::create_directories(dir);
  std::vector<fs::path> jpgs;
  for (int k = 0; k < kImages; ++k) {
    const fs::path p = dir / std::string("foto_").append(std::to_string(k)).append(".jpg");
    if (!fs::exists(p)) WriteJpeg(p, k);
    jpgs.push_back(p);
  }
  const std::string text = Text();
  bool ok = true;
  const char* images = "40 JPEG pages (3508x2480)";
  const Result oi =
      InChild([&] { return OursImages(jpgs, dir / "ours_img.pdf"); }, dir / "ours_img.pdf", reps);
  const Result hi =
      InChild([&] { return HaruImages(jpgs, dir / "haru_img.pdf"); }, dir / "haru_img.pdf", reps);
  Report(images, oi, hi);
  ok = Checked(images, oi, dir / "ours_img.pdf", hi, dir / "haru_img.pdf") && ok;
  const char* texts = "100 pages justified text";
  const Result ot =
      InChild([&] { return OursText(text, dir / "ours_txt.pdf"); }, dir / "ours_txt.pdf", reps);
  const Result ht =
      InChild([&] { return HaruText(text, dir / "haru_txt.pdf"); }, dir / "haru_txt.pdf", reps);
  Report(texts, ot, ht);
  // Checked stands before && so that the text files are examined even when the image job has
  // already failed.
  ok = Checked(texts, ot, dir / "ours_txt.pdf", ht, dir / "haru_txt.pdf") && ok;
  if (!ok) std::fprintf(stderr, "the figures above do not hold: the output is wrong\n");
  return ok ? 0 : 1;
}
