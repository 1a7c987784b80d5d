/*
 * Turns the name bytes stored in an archive into UTF-8, and then into a list of path parts that
 * cannot climb out of the folder they are joined to. DecodificaNomeMembro keeps bytes that already
 * form valid UTF-8; otherwise it scores them as code page 850 and as Windows-1252 and converts
 * with the likelier one. VerificaNomeMembro works on that decoded text, refusing some names and
 * splitting the rest. The functions share only constant tables and keep no state between calls.
 */
#include "platform/zip/NomiMembri.h"

#include <array>

namespace q4::zip {

namespace {

// Code points of bytes 0x80 to 0xFF; 0 marks a byte the code page leaves undefined.
constexpr std::array<char32_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Covers only 0x80 to 0x9F, where Windows-1252 departs from Latin-1; 0 again marks an undefined
// byte.
constexpr std::array<char32_t, 32> kCp1252Bassi = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

char32_t DaCp850(unsigned char b) { return b < 0x80 ? b : kCp850[b - 0x80]; }

char32_t DaCp1252(unsigned char b) {
  if (b < 0x80 || b >= 0xA0) return b;  // 0xA0..0xFF are Latin-1
  return kCp1252Bassi[b - 0x80];
}

// The accented letters names are written with in the languages of Western Europe; the rarer
// ones (ø, ð, þ, ý, å, æ, ã, õ) count as neither letter nor noise.
constexpr std::u32string_view kMinuscoleComuni = U"àáâäèéêëìíîïòóôöùúûüçñß";
constexpr std::u32string_view kMaiuscoleComuni = U"ÀÁÂÄÈÉÊËÌÍÎÏÒÓÔÖÙÚÛÜÇÑ";

bool Minuscola(char32_t c) {
  return (c >= U'a' && c <= U'z') || kMinuscoleComuni.find(c) != std::u32string_view::npos;
}

bool Segno(char32_t c) {  // box drawing and block elements: never in a file name
  return c >= 0x2500 && c <= 0x25FF;
}

// How well a reading of the bytes looks like a file name: only the bytes above 0x7F count.
int Punteggio(std::string_view grezzo, char32_t (*leggi)(unsigned char)) {
  // For "citt" followed by byte 0xE0, Windows-1252 reads "à" and scores 2, while code page 850
  // reads "Ó" right after a lower-case letter and scores 0.
  int punti = 0;
  // Starting from 0, which is no lower-case letter, lets an accented capital at the start of the
  // name earn its point.
  char32_t prima = 0;
  for (char ch : grezzo) {
    const auto b = static_cast<unsigned char>(ch);
    const char32_t c = leggi(b);
    if (b >= 0x80) {
      // An undefined byte costs most, since a name written in this code page could hardly contain
      // it.
      if (c == 0)
        punti -= 3;
      else if (Segno(c))
        punti -= 1;
      else if (kMinuscoleComuni.find(c) != std::u32string_view::npos)
        punti += 2;
      else if (kMaiuscoleComuni.find(c) != std::u32string_view::npos && !Minuscola(prima))
        punti += 1;  // a capital inside a lower-case word is a misreading
    }
    // Updated for plain ASCII too: those characters earn nothing but decide whether a following
    // capital is plausible.
    prima = c;
  }
  return punti;
}

// Splits the code point into groups of six bits, lowest last. U+00E0 becomes 0xC0 | 3 = 0xC3, then
// 0x80 | 0x20 = 0xA0.
void AggiungiUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Empty and plain ASCII text count as valid, so DecodificaNomeMembro returns them unchanged.
bool Utf8Valido(std::string_view testo) {
  std::size_t i = 0;
  while (i < testo.size()) {
    const auto b = static_cast<unsigned char>(testo[i]);
    std::size_t seguono = 0;
    char32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      seguono = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      seguono = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      seguono = 3;
      c = b & 0x07;
    } else {
      return false;
    }
    // `i + seguono` is the index of the last byte needed; a sequence cut off by the end of the
    // text is refused before it is read.
    if (i + seguono >= testo.size()) return false;
    for (std::size_t k = 1; k <= seguono; ++k) {
      const auto s = static_cast<unsigned char>(testo[i + k]);
      if ((s & 0xC0) != 0x80) return false;
      c = (c << 6) | (s & 0x3F);
    }
    static constexpr char32_t kMinimo[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past the Unicode range. The bytes C0 AF decode
    // to 0x2F, a slash, but two-byte forms start at 0x80, so they are not valid.
    if (c < kMinimo[seguono] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += seguono + 1;
  }
  return true;
}

std::string DecodificaNomeMembro(std::string_view grezzo) {
  if (Utf8Valido(grezzo)) return std::string(grezzo);
  char32_t (*leggi)(unsigned char) = &DaCp850;
  // Windows-1252 must score strictly higher; a tie stays with code page 850.
  if (Punteggio(grezzo, &DaCp1252) > Punteggio(grezzo, &DaCp850)) leggi = &DaCp1252;
  std::string out;
  out.reserve(grezzo.size() * 2);
  for (char ch : grezzo) {
    const char32_t c = leggi(static_cast<unsigned char>(ch));
    // An undefined byte becomes an underscore; left as 0 it would be a control character, and
    // VerificaNomeMembro would refuse the name.
    AggiungiUtf8(out, c == 0 ? U'_' : c);
  }
  return out;
}

std::string NomeMembro::relativo() const {
  std::string out;
  for (const auto& p : parti) {
    if (!out.empty()) out += '/';
    out += p;
  }
  return out;
}

// `motivo` may be null and is written only on refusal.
std::optional<NomeMembro> VerificaNomeMembro(std::string_view nome, std::string* motivo) {
  auto rifiuta = [&](const char* perche) -> std::optional<NomeMembro> {
    if (motivo) *motivo = perche;
    return std::nullopt;
  };
  if (nome.empty()) return rifiuta("nome vuoto");
  for (char ch : nome) {
    const auto b = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass, because they are pieces of multi-byte UTF-8 characters.
    if (b < 0x20 || b == 0x7F) return rifiuta("caratteri di controllo nel nome");
  }
  const auto separatore = [](char ch) { return ch == '/' || ch == '\\'; };
  if (separatore(nome.front())) return rifiuta("percorso assoluto");
  // "C:" at the start names a drive on Windows, whatever follows it.
  if (nome.size() >= 2 && nome[1] == ':' &&
      ((nome[0] >= 'A' && nome[0] <= 'Z') || (nome[0] >= 'a' && nome[0] <= 'z')))
    return rifiuta("percorso con lettera di unità");

  NomeMembro risultato;
  risultato.cartella = separatore(nome.back());
  std::size_t inizio = 0;
  // The comparison includes the end so that the piece after a final separator is visited too:
  // "a/b/" gives "a", "b" and an empty piece, which is dropped.
  while (inizio <= nome.size()) {
    std::size_t fine = inizio;
    while (fine < nome.size() && !separatore(nome[fine])) ++fine;
    const std::string_view parte = nome.substr(inizio, fine - inizio);
    // Refused wherever it occurs, even in "a/../b", which would not leave the folder.
    if (parte == "..") return rifiuta("percorso che risale con \"..\"");
    // Empty and "." pieces vanish, so "a//./b" becomes "a" and "b".
    if (!parte.empty() && parte != ".") risultato.parti.emplace_back(parte);
    inizio = fine + 1;
  }
  // Catches names such as "./" that leave no part; callers rely on at least one when they take the
  // last part as the file name.
  if (risultato.parti.empty()) return rifiuta("nome vuoto");
  return risultato;
}

}  // namespace q4::zip
