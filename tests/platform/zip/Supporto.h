// Fixtures of the ZIP tests: a temporary folder, files, folder trees read back whole, and
// archives written with libzip directly so that a test can put into them what our packer never
// writes (hostile names, links, other code pages, damaged data).
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace q4::zip::prova {

namespace fs = std::filesystem;

class CartellaTemporanea {
 public:
  CartellaTemporanea() {
    std::string modello = (fs::temp_directory_path() / "q4zip-XXXXXX").string();
    if (!mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
    percorso_ = modello;
  }
  ~CartellaTemporanea() {
    std::error_code ec;
    fs::remove_all(percorso_, ec);
  }
  const fs::path& operator()() const { return percorso_; }

 private:
  fs::path percorso_;
};

inline void ScriviFile(const fs::path& p, const std::string& dati) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(dati.data(), static_cast<std::streamsize>(dati.size()));
  if (!f) throw std::runtime_error("write " + p.string());
}

inline std::string LeggiFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Bytes that deflate cannot shrink, different for each seed.
inline std::string DatiCasuali(std::size_t n, std::uint32_t seme) {
  std::string s(n, '\0');
  std::uint32_t x = seme * 2654435761u + 1;
  for (auto& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  return s;
}

// The whole tree below `radice`: relative path ("/" separators) to "<cartella>" or the file's
// bytes; links show as "<link>".
inline std::map<std::string, std::string> Albero(const fs::path& radice) {
  std::map<std::string, std::string> albero;
  if (!fs::exists(radice)) return albero;
  for (auto it = fs::recursive_directory_iterator(radice); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string rel = it->path().lexically_relative(radice).generic_string();
    if (it->is_symlink())
      albero[rel] = "<link>";
    else if (it->is_directory())
      albero[rel] = "<cartella>";
    else if (it->is_regular_file())
      albero[rel] = LeggiFile(it->path());
    else
      albero[rel] = "<speciale>";  // never read: a pipe would block
  }
  return albero;
}

// A member for an archive written by the tests.
struct MembroProva {
  std::string nome;  // bytes as they go into the archive
  std::string dati;
  zip_uint32_t modo = 0;                    // unix mode for the external attributes; 0: none set
  zip_flags_t codifica = ZIP_FL_ENC_GUESS;  // how libzip is told the name is encoded
  zip_int32_t metodo = ZIP_CM_DEFAULT;
  const char* password = nullptr;  // encrypts the member when set
};

inline void CreaArchivio(const fs::path& archivio, const std::vector<MembroProva>& membri) {
  int errore = 0;
  zip_t* za = zip_open(archivio.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
  ASSERT_NE(za, nullptr) << "zip_open " << errore;
  for (const auto& m : membri) {
    zip_source_t* zs = zip_source_buffer(za, m.dati.data(), m.dati.size(), 0);
    ASSERT_NE(zs, nullptr);
    const zip_int64_t i = zip_file_add(za, m.nome.c_str(), zs, m.codifica);
    ASSERT_GE(i, 0) << m.nome << ": " << zip_strerror(za);
    const auto u = static_cast<zip_uint64_t>(i);
    if (m.modo != 0) {
      ASSERT_EQ(zip_file_set_external_attributes(za, u, 0, ZIP_OPSYS_UNIX, m.modo << 16), 0);
    }
    ASSERT_EQ(zip_set_file_compression(za, u, m.metodo, 0), 0);
    if (m.password) {
      ASSERT_EQ(zip_file_set_encryption(za, u, ZIP_EM_TRAD_PKWARE, m.password), 0);
    }
  }
  ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

// A member as the central directory of an archive holds it.
struct VoceCentrale {
  std::string nome;
  std::uint16_t flag = 0;          // general purpose bits: 0x0800 marks a UTF-8 name
  std::uint32_t offsetLocale = 0;  // where its local header starts
  std::uint32_t compresso = 0;
};

inline std::uint32_t Le(const std::string& s, std::size_t pos, int byte) {
  std::uint32_t v = 0;
  for (int k = byte - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(s.at(pos + k));
  return v;
}

inline std::vector<VoceCentrale> DirectoryCentrale(const fs::path& archivio) {
  const std::string s = LeggiFile(archivio);
  const auto eocd = s.rfind(std::string("PK\x05\x06", 4));
  EXPECT_NE(eocd, std::string::npos);
  if (eocd == std::string::npos) return {};
  const std::uint32_t voci = Le(s, eocd + 10, 2);
  std::size_t pos = Le(s, eocd + 16, 4);
  std::vector<VoceCentrale> out;
  for (std::uint32_t k = 0; k < voci; ++k) {
    EXPECT_EQ(s.compare(pos, 4, std::string("PK\x01\x02", 4)), 0);
    VoceCentrale v;
    v.flag = static_cast<std::uint16_t>(Le(s, pos + 8, 2));
    v.compresso = Le(s, pos + 20, 4);
    const std::uint32_t n = Le(s, pos + 28, 2), extra = Le(s, pos + 30, 2),
                        commento = Le(s, pos + 32, 2);
    v.offsetLocale = Le(s, pos + 42, 4);
    v.nome = s.substr(pos + 46, n);
    out.push_back(v);
    pos += 46 + n + extra + commento;
  }
  return out;
}

// Where the data of the member at `offsetLocale` begins.
inline std::size_t InizioDati(const std::string& archivio, std::uint32_t offsetLocale) {
  return offsetLocale + 30 + Le(archivio, offsetLocale + 26, 2) +
         Le(archivio, offsetLocale + 28, 2);
}

}  // namespace q4::zip::prova
