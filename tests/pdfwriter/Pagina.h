// One page written by a test's drawing calls, and the content lines that landed on disk.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pdfwriter/clsScrittorePDF.h"
#include "tests/pdfwriter/Supporto.h"

namespace supporto {

struct Pagina {
  std::vector<std::string> righe;  // the content after the page's own first three lines
  std::string problemi;            // what ProblemiFile found
  std::string bytes;
};

inline Pagina ScriviPagina(const std::function<void(clsScrittorePDF&)>& draw,
                           const std::function<void(clsScrittorePDF&)>& before = {}) {
  CartellaTemporanea dir;
  const fs::path file = dir / "pagina.pdf";
  Pagina p;
  {
    clsScrittorePDF pdf;
    if (before) before(pdf);
    std::string name = file.string();
    pdf.BeginDoc(name);
    pdf.BeginPage();
    draw(pdf);
    pdf.EndPage();
    pdf.EndDoc();
  }
  p.bytes = LeggiFile(file);
  FilePdf f(p.bytes);
  std::vector<std::string> all = f.RighePagina(0);
  if (all.size() >= 3) p.righe.assign(all.begin() + 3, all.end());
  p.problemi = ProblemiFile(file);
  return p;
}

}  // namespace supporto
