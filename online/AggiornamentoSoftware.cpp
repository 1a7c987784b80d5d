#include "online/AggiornamentoSoftware.h"

#include <QRegularExpression>
#include <cmath>

#include "foundation/FormMsg.h"
#include "online/ModuleCollegaSito.h"
#include "online/StatoOnline.h"
#include "platform/forms/form.h"
#include "platform/text/Numeri.h"

namespace q4 {

std::optional<double> NumeroVersioneServer(const QString& risposta) {
  static const QRegularExpression numero(QStringLiteral("^(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
  const QString t = risposta.trimmed();
  if (!numero.match(t).hasMatch()) return std::nullopt;
  const double v = text::Val(t);
  if (!(v >= 0 && v <= 1000000)) return std::nullopt;
  return v;
}

QString IdDownload(double numero) {
  return QString::number(static_cast<long long>(std::floor(numero))) + u'1';
}

QString PercorsoDownload(double numero) {
  return QStringLiteral("ita/_downloadaggiornamento.asp?id=") + IdDownload(numero);
}

void ControlloAggSoftware(bool MostraMessaggi, const FinestraAggiornamento& finestra) {
  if (finestra.Occupata) finestra.Occupata(true);
  const QString risposta = LeggeVersioneServer();
  if (online().ServerRaggiungibile) {
    // An answer that is not a plain number in range means no update: nothing is risked on it.
    const std::optional<double> numero = NumeroVersioneServer(risposta);
    if (numero && *numero > 1) {
      ui::DoEvents();
      if (ChiediConferma(QStringLiteral("Trovato aggiornamenti! Vuoi scaricarli adesso?"),
                         QStringLiteral("(Dopo lo scaricamento il programma verrà chiuso e "
                                        "inizierà l'aggiornamento.)"))) {
        // The window's own exit asks about unsaved work and clears the working folder; the
        // page opens only once the program is really ending.
        if (finestra.Esci && finestra.Esci()) {
          if (finestra.PrimaDellaChiusura) finestra.PrimaDellaChiusura();
          ApriPaginaSito(PercorsoDownload(*numero));
          return;
        }
      }
    } else if (MostraMessaggi) {
      MostraDueRighe(QStringLiteral("Al momento non ci sono aggiornamenti disponibili!"),
                     QString());
    }
  } else if (MostraMessaggi) {
    MostraErroreConnessione();
  }
  if (finestra.Occupata) finestra.Occupata(false);
}

void ApreSitoWeb() { ApriPaginaSito(); }

}  // namespace q4
