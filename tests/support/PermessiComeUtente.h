// The files' permissions made binding on the calling thread as they are for any user: a process
// run as root (as CI runs the tests) would write into a read-only folder all the same. The
// thread gives up, for as long as the object lives, the capabilities that let it past them
// (overriding the access bits, reading and searching folders, acting as every file's owner);
// threads it starts meanwhile are born without them. For a user who lacks them it changes
// nothing. They come back on destruction.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace q4::prova {

class PermessiComeUtente {
 public:
  PermessiComeUtente() {
    if (::syscall(SYS_capget, &intestazione_, prima_) != 0) return;
    __user_cap_data_struct senza[2] = {prima_[0], prima_[1]};
    constexpr __u32 scavalcano =
        (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    senza[0].effective &= ~scavalcano;
    tolti_ = ::syscall(SYS_capset, &intestazione_, senza) == 0;
  }
  ~PermessiComeUtente() {
    if (tolti_) ::syscall(SYS_capset, &intestazione_, prima_);
  }
  PermessiComeUtente(const PermessiComeUtente&) = delete;
  PermessiComeUtente& operator=(const PermessiComeUtente&) = delete;

  // Whether a folder without write permission in `dove` now refuses a new file.
  bool attivo(const QString& dove) const {
    const QString prova = dove + QStringLiteral("/.prova-permessi");
    if (!QDir().mkpath(prova) || !QFile::setPermissions(prova, QFile::ReadOwner | QFile::ExeOwner))
      return false;
    QFile f(prova + QStringLiteral("/x"));
    const bool rifiutato = !f.open(QIODevice::WriteOnly);
    f.close();
    QFile::setPermissions(prova, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(prova).removeRecursively();
    return rifiutato;
  }

 private:
  __user_cap_header_struct intestazione_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct prima_[2]{};
  bool tolti_ = false;
};

}  // namespace q4::prova
