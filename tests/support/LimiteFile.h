// A low file-size limit on the test process, as a nearly full disk: a write past it fails with
// EFBIG (the signal the kernel would send is ignored meanwhile). Both go back on destruction.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace q4::prova {

class LimiteFile {
 public:
  explicit LimiteFile(rlim_t byte) {
    precedenteSegnale_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &precedente_);
    rlimit nuovo = precedente_;
    nuovo.rlim_cur = byte;
    attivo_ = setrlimit(RLIMIT_FSIZE, &nuovo) == 0;
  }
  ~LimiteFile() {
    setrlimit(RLIMIT_FSIZE, &precedente_);
    std::signal(SIGXFSZ, precedenteSegnale_);
  }
  LimiteFile(const LimiteFile&) = delete;
  LimiteFile& operator=(const LimiteFile&) = delete;
  bool attivo() const { return attivo_; }

 private:
  rlimit precedente_{};
  void (*precedenteSegnale_)(int) = SIG_DFL;
  bool attivo_ = false;
};

}  // namespace q4::prova
