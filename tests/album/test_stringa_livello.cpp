// The layer data string and the background descriptor: writing a slot into a layer's string,
// reading it back, single-field rewrites, and the whole canvas read back into a record.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "album/StringaDatiLivello.h"

using namespace q4;

namespace {

// Fifteen fields joined by " [ ". Fields 5 and 6 are the grey and lock flags, 7 the rotation, 13
// the ratio and 14 the opacity; the rest, the shadow in field 8 included, are empty. The doubled
// blanks are two separators meeting around an empty field, so removing one changes the text the
// exact comparison expects.
const QString Default = QStringLiteral(" [  [  [  [  [ False [ False [ 0 [  [  [  [  [  [ 0 [ 255");

// Starting point for the slots built here: tests set only the fields they care about, and the rest
// hold the cleared values. Those match the default string, for example opacity 255 and grey off.
DatiFoto SlotVuoto() {
  DatiFoto f;
  SvuotaSlotFoto(f);
  return f;
}

// What a read-back cannot give back: the lock flag and the photo-list index are not read.
DatiFoto SenzaNonLetti(DatiFoto f) {
  // Both fields go back to their cleared values, so a slot read into a cleared one can be compared
  // as a whole. The parameter is a copy, so the caller's slot keeps its own lock and index.
  f.Bloccata = Falso;
  f.IndiceElenco = 0;
  return f;
}

// Position and size are not among the fifteen text fields, so the read takes them from the canvas
// rectangle. The casts drop decimals; the test slots use whole sizes, so nothing is lost on the
// way back.
RiquadroLivello RiquadroDi(const DatiFoto& f) {
  return {f.PosX, f.PosY, static_cast<int>(f.Larghezza), static_cast<int>(f.Altezza)};
}

// The name is only printed with a failed check, to tell which slot of the loop it came from.
struct CasoSlot {
  const char* nome;
  DatiFoto slot;
};

// The order is part of the contract: other tests take entry 1 as the slot with many fields set and
// entry 2 as a differing one, and the page fixture uses entries 1 to 3. Add new cases at the end.
// The list is built afresh on each call, so a test may change what it gets.
std::vector<CasoSlot> CasiSlot() {
  std::vector<CasoSlot> casi;
  {
    DatiFoto f = SlotVuoto();
    casi.push_back({"free slot", f});
  }
  {
    DatiFoto f = SlotVuoto();
    // Accented letters and a dash outside ASCII check that names pass through the string
    // unchanged.
    f.NomeFotoOrigine = QStringLiteral("\\Città di Mantova – sera.jpg");
    f.NomeFotoLocale = QStringLiteral("\\Città di Mantova – sera_3_1.jpg");
    f.PosX = -40;
    f.PosY = 12;
    f.Larghezza = 300;
    f.Altezza = 200;
    f.Riflette = QStringLiteral("1;0");
    // Values within a field are parted by semicolons and use a decimal comma, so neither sign can
    // serve as the field separator.
    f.VariazioneColori = QStringLiteral("1,1;0,95;1");
    f.LumContrSatur = QStringLiteral("-100;100;0");
    f.Grigio = Vero;
    f.Rotazione = -12.5f;
    f.Cornice = QStringLiteral("Classiche\\12");
    f.Maschera = QStringLiteral("Cuori\\3");
    f.Ombra = 1;
    f.ParamRitaglio = QStringLiteral("ritaglio|1,333333");
    f.Orientamento = QStringLiteral("O");
    f.RapportoDim = 1.5f;
    // Zero is a real opacity here and must come back as 0, not as the 255 of a cleared slot.
    f.Trasparenza = 0;
    casi.push_back({"every field set, opacity 0", f});
  }
  {
    DatiFoto f = SlotVuoto();
    f.NomeFotoOrigine = QStringLiteral("\\IMG_0001.JPG");
    f.NomeFotoLocale = QStringLiteral("\\IMG_0001_4_2.JPG");
    f.Rotazione = 359.75f;
    // Two thirds has no exact float, so the text must carry enough digits for the read to return
    // the same float; the round trip compares without tolerance.
    f.RapportoDim = 0.6666667f;
    f.Trasparenza = 255;
    f.Orientamento = QStringLiteral("V");
    f.ParamRitaglio = QStringLiteral("occhi rossi|");
    casi.push_back({"portrait, opacity 255, fraction ratio", f});
  }
  {
    DatiFoto f = SlotVuoto();
    f.NomeFotoOrigine = QStringLiteral("\\quadrata.jpg");
    f.Rotazione = 0.1f;
    f.RapportoDim = 1;
    f.Trasparenza = 128;
    f.Orientamento = QStringLiteral("Q");
    casi.push_back({"small rotation, empty preview name", f});
  }
  {
    DatiFoto f = SlotVuoto();
    f.NomeFotoOrigine = QStringLiteral("\\Natale.jpg");
    // The whole part is zero, so the sign has to survive on its own in "-0,5".
    f.Rotazione = -0.5f;
    f.RapportoDim = 12345.67f;
    casi.push_back({"negative half degree, large ratio", f});
  }
  return casi;
}

}  // namespace

TEST(StringaDatiLivello, DefaultStringOfANewLayer) {
  EXPECT_EQ(StringaDatiLivelloIniziale(), Default);
  const CampiLivello c = CampiDaStringa(Default);
  EXPECT_EQ(c, CampiLivelloIniziali());
  EXPECT_EQ(c[CampoGrigio], QStringLiteral("False"));
  EXPECT_EQ(c[CampoTrasparenza], QStringLiteral("255"));
  // The default string read into a cleared slot leaves it as it was.
  DatiFoto f = SlotVuoto();
  // This works only while the cleared slot and the default string agree. An empty text field reads
  // as empty, an empty shadow as 0, and 255 as the cleared opacity.
  LeggiStringaDatiLivello(Default, f);
  EXPECT_EQ(f, SlotVuoto());
}

// Pins the exact text: field order, True and False as flag words, and the decimal comma, as in
// -12.5f written "-12,5". Strings already stored depend on this order, since fields are found by
// position alone.
TEST(StringaDatiLivello, FieldOrderAndNumberForms) {
  DatiFoto f = SlotVuoto();
  f.NomeFotoOrigine = QStringLiteral("\\a.jpg");
  f.NomeFotoLocale = QStringLiteral("\\a_3_1.jpg");
  f.Riflette = QStringLiteral("1;0");
  f.VariazioneColori = QStringLiteral("1,1;1;0,9");
  f.LumContrSatur = QStringLiteral("10;-5;0");
  f.Grigio = Vero;
  f.Bloccata = Falso;
  f.Rotazione = -12.5f;
  f.Ombra = 1;
  f.Maschera = QStringLiteral("Ovali\\3");
  f.Cornice = QStringLiteral("Classiche\\7");
  f.Orientamento = QStringLiteral("O");
  f.ParamRitaglio = QStringLiteral("ritaglio|1,5");
  f.RapportoDim = 1.5f;
  f.Trasparenza = 128;
  EXPECT_EQ(StringaDatiLivelloDaSlot(f),
            QStringLiteral("\\a.jpg [ \\a_3_1.jpg [ 1;0 [ 1,1;1;0,9 [ 10;-5;0 [ True [ False [ "
                           "-12,5 [ 1 [ Ovali\\3 [ Classiche\\7 [ O [ ritaglio|1,5 [ 1,5 [ 128"));
  // Both flags are swapped against the first string, so writing one in the other's place would
  // show.
  f.Bloccata = Vero;
  f.Grigio = Falso;
  EXPECT_EQ(CampiDaStringa(StringaDatiLivelloDaSlot(f))[CampoBloccata], QStringLiteral("True"));
  EXPECT_EQ(CampiDaStringa(StringaDatiLivelloDaSlot(f))[CampoGrigio], QStringLiteral("False"));
  // Valid indexes run from 0 to 14; one step outside on either side gives an empty text.
  EXPECT_TRUE(TestoCampoSlot(f, 15).isEmpty());
  EXPECT_TRUE(TestoCampoSlot(f, -1).isEmpty());
}

TEST(StringaDatiLivello, RoundTripSlotStringSlot) {
  for (const CasoSlot& c : CasiSlot()) {
    const QString s = StringaDatiLivelloDaSlot(c.slot);
    DatiFoto letto = SlotVuoto();
    // The string supplies the text fields and the rectangle supplies position and size; both are
    // needed to get the whole slot back.
    AggiornaSlotDaLivello(letto, s, RiquadroDi(c.slot));
    EXPECT_EQ(letto, SenzaNonLetti(c.slot)) << c.nome << ": " << s.toStdString();
    // Reading over a slot holding other values gives the same: every field comes from the
    // string.
    DatiFoto sopra = CasiSlot()[1].slot;
    // The read leaves these two as they were, so they must hold the expected values beforehand for
    // the whole-slot comparison to match.
    sopra.Bloccata = Falso;
    sopra.IndiceElenco = 0;
    AggiornaSlotDaLivello(sopra, s, RiquadroDi(c.slot));
    EXPECT_EQ(sopra, SenzaNonLetti(c.slot)) << c.nome;
  }
}

// The string does carry the lock, written here as True, yet the reader leaves the slot's own flag
// alone. The list index has no field in the string at all, so the 9 set beforehand must survive.
TEST(StringaDatiLivello, LockAndListIndexAreNotReadBack) {
  DatiFoto f = CasiSlot()[1].slot;
  f.Bloccata = Vero;
  const QString s = StringaDatiLivelloDaSlot(f);
  DatiFoto letto = SlotVuoto();
  letto.IndiceElenco = 9;
  LeggiStringaDatiLivello(s, letto);
  EXPECT_EQ(letto.Bloccata, Falso);
  EXPECT_EQ(letto.IndiceElenco, 9);
}

// Each row replaces one field of a valid string and then checks all five values, so a change
// leaking into a neighbour is caught too. A result equal to the starting value means the bad text
// was ignored; a 0 means it was read as zero.
TEST(StringaDatiLivello, ReadingEachNumberField) {
  struct Caso {
    int campo;
    const char* testo;
    float rotazione, rapporto;  // expected values (the slot starts at 33 and 2)
    int ombra, trasparenza;     // (the slot starts at 1 and 77)
    int grigio;                 // (the slot starts true)
  };
  // Rotation takes "-12,5" whole, but "12,5 gradi" is not a number as a whole, so only its leading
  // part up to the comma counts: 12. Shadow 256 and -1 do not fit a byte and leave the 1. Opacity
  // rounds halves to the even side, so 254.5 and 253.5 both give 254, while "128,9" stops at the
  // comma and gives 128. Opacity 40000 exceeds 16 bits and leaves 77.
  const Caso casi[] = {
      // rotation: the decimal comma keeps its decimals, the cover's point form too
      {CampoRotazione, "-12,5", -12.5f, 2, 1, 77, Vero},
      {CampoRotazione, " -12.5", -12.5f, 2, 1, 77, Vero},
      {CampoRotazione, "7", 7, 2, 1, 77, Vero},
      {CampoRotazione, "12,5 gradi", 12, 2, 1, 77, Vero},
      {CampoRotazione, "abc", 0, 2, 1, 77, Vero},
      {CampoRotazione, "", 0, 2, 1, 77, Vero},
      // ratio: the whole text in the user's form; anything else leaves it
      {CampoRapportoDim, "1,5", 33, 1.5f, 1, 77, Vero},
      {CampoRapportoDim, "1.5", 33, 2, 1, 77, Vero},
      {CampoRapportoDim, "abc", 33, 2, 1, 77, Vero},
      {CampoRapportoDim, "", 33, 2, 1, 77, Vero},
      // shadow: leading number to a byte
      {CampoOmbra, "0", 33, 2, 0, 77, Vero},
      {CampoOmbra, "1", 33, 2, 1, 77, Vero},
      {CampoOmbra, "0,9", 33, 2, 0, 77, Vero},
      {CampoOmbra, "256", 33, 2, 1, 77, Vero},
      {CampoOmbra, "-1", 33, 2, 1, 77, Vero},
      {CampoOmbra, "", 33, 2, 0, 77, Vero},
      // opacity: leading number, half to even, 16-bit range
      {CampoTrasparenza, "0", 33, 2, 1, 0, Vero},
      {CampoTrasparenza, "255", 33, 2, 1, 255, Vero},
      {CampoTrasparenza, "254.5", 33, 2, 1, 254, Vero},
      {CampoTrasparenza, "253.5", 33, 2, 1, 254, Vero},
      {CampoTrasparenza, "128,9", 33, 2, 1, 128, Vero},
      {CampoTrasparenza, "40000", 33, 2, 1, 77, Vero},
      {CampoTrasparenza, "xyz", 33, 2, 1, 0, Vero},
      // grey: a flag word in any case or a number; anything else leaves it
      {CampoGrigio, "False", 33, 2, 1, 77, Falso},
      {CampoGrigio, "FALSE", 33, 2, 1, 77, Falso},
      {CampoGrigio, "0", 33, 2, 1, 77, Falso},
      {CampoGrigio, "", 33, 2, 1, 77, Vero},
      {CampoGrigio, "forse", 33, 2, 1, 77, Vero},
  };
  for (const Caso& c : casi) {
    DatiFoto f = SlotVuoto();
    f.Rotazione = 33;
    f.RapportoDim = 2;
    f.Ombra = 1;
    f.Trasparenza = 77;
    f.Grigio = Vero;
    // The string is made from the slot itself, so the fourteen untouched fields read back as the
    // values already there.
    CampiLivello campi = CampiDaStringa(StringaDatiLivelloDaSlot(f));
    campi[c.campo] = QString::fromUtf8(c.testo);
    LeggiStringaDatiLivello(UnisciCampiLivello(campi), f);
    const std::string quale = std::to_string(c.campo) + " \"" + c.testo + "\"";
    EXPECT_FLOAT_EQ(f.Rotazione, c.rotazione) << quale;
    EXPECT_FLOAT_EQ(f.RapportoDim, c.rapporto) << quale;
    EXPECT_EQ(f.Ombra, c.ombra) << quale;
    EXPECT_EQ(f.Trasparenza, c.trasparenza) << quale;
    EXPECT_EQ(f.Grigio, c.grigio) << quale;
  }
  DatiFoto f = SlotVuoto();
  f.Grigio = Falso;
  CampiLivello campi = CampiLivelloIniziali();
  for (const char* vero : {"true", "TRUE", "True", "-1", "1"}) {
    // Reset on each pass, because text that is not understood leaves the flag alone and a true
    // left from the previous word would hide that.
    f.Grigio = Falso;
    campi[CampoGrigio] = QString::fromUtf8(vero);
    LeggiStringaDatiLivello(UnisciCampiLivello(campi), f);
    EXPECT_EQ(f.Grigio, Vero) << vero;
  }
}

// The split happens at the bare "[", with or without blanks around it, as in "[\\p.jpg[". Blanks
// are then cut from both ends only, so the one inside "\\a b.jpg" stays.
TEST(StringaDatiLivello, TextFieldsAreTrimmedOfBlanks) {
  DatiFoto f = SlotVuoto();
  LeggiStringaDatiLivello(
      QStringLiteral("   \\a b.jpg    [\\p.jpg[ 1;1 [ [ [ False [ False [ 0 [ [ m\\1 [ c\\2 [ V "
                     "[ ritaglio| [ 0 [ 255"),
      f);
  EXPECT_EQ(f.NomeFotoOrigine, QStringLiteral("\\a b.jpg"));
  EXPECT_EQ(f.NomeFotoLocale, QStringLiteral("\\p.jpg"));
  EXPECT_EQ(f.Riflette, QStringLiteral("1;1"));
  EXPECT_EQ(f.Maschera, QStringLiteral("m\\1"));
  EXPECT_EQ(f.Cornice, QStringLiteral("c\\2"));
  EXPECT_EQ(f.Orientamento, QStringLiteral("V"));
  EXPECT_EQ(f.ParamRitaglio, QStringLiteral("ritaglio|"));
}

TEST(StringaDatiLivello, ShortStringsKeepTheFieldsTheyLack) {
  // Strings of fewer fields (layers of older albums, a hand-damaged file): what the string
  // has is read, what it lacks stays in the slot.
  DatiFoto originale = CasiSlot()[1].slot;
  // With n = 5, for example, fields 0 to 4 come from the new slot and fields 5 to 14 keep the
  // original's values. The counts cut the string at both ends and in the middle.
  for (int n : {1, 2, 5, 8, 12, 14}) {
    DatiFoto nuovo = CasiSlot()[2].slot;
    const CampiLivello campiNuovi = CampiDaStringa(StringaDatiLivelloDaSlot(nuovo));
    QStringList parti;
    for (int k = 0; k < n; ++k) parti << campiNuovi[k];
    DatiFoto f = originale;
    LeggiStringaDatiLivello(parti.join(QStringLiteral(" [ ")), f);
    for (int k = 0; k < NumeroCampiLivello; ++k) {
      // The lock is not taken from the string, however many fields it has.
      if (k == CampoBloccata) continue;
      const QString atteso = k < n ? TestoCampoSlot(nuovo, k) : TestoCampoSlot(originale, k);
      EXPECT_EQ(TestoCampoSlot(f, k), atteso) << n << " fields, field " << k;
    }
  }
  // No text at all: nothing of the slot changes.
  DatiFoto f = originale;
  LeggiStringaDatiLivello(QString(), f);
  EXPECT_EQ(f, originale);
}

TEST(StringaDatiLivello, DamagedStringsGiveADefinedSlot) {
  // A "[" inside a value shifts the fields after it; the read still ends well.
  DatiFoto f = SlotVuoto();
  // The name splits into "\\foto" and "1].jpg", and each later field moves one place on. The
  // opacity 200 becomes a sixteenth part and is dropped.
  f.NomeFotoOrigine = QStringLiteral("\\foto[1].jpg");
  f.Trasparenza = 200;
  const QString s = StringaDatiLivelloDaSlot(f);
  DatiFoto letto = SlotVuoto();
  LeggiStringaDatiLivello(s, letto);
  EXPECT_EQ(letto.NomeFotoOrigine, QStringLiteral("\\foto"));
  EXPECT_EQ(letto.NomeFotoLocale, QStringLiteral("1].jpg"));
  // Field 14 of the shifted string is the old field 13, "0".
  EXPECT_EQ(letto.Trasparenza, 0);

  // More than 15 parts: the extra ones are dropped.
  letto = SlotVuoto();
  // Seventeen parts: the first fifteen are the defaults, so the slot must stay as cleared.
  LeggiStringaDatiLivello(Default + QStringLiteral(" [ 99 [ 98"), letto);
  EXPECT_EQ(letto, SlotVuoto());
  EXPECT_EQ(CampiDaStringa(Default + QStringLiteral(" [ 99")), CampiLivelloIniziali());

  // Random texts of separators, digits, commas and letters: no crash, no undefined behaviour,
  // and a text field never holds a "[".
  QRandomGenerator gen(20241218);
  // "[" is listed three times to make separators more frequent, so that many texts split into
  // several fields.
  const QString alfabeto = QStringLiteral("[[[ |,.-+0123456789eEdD&Hxà\\");
  for (int i = 0; i < 2000; ++i) {
    QString t;
    // The upper bound is excluded: lengths run from 0 to 79, and empty texts do occur.
    const int len = gen.bounded(0, 80);
    for (int k = 0; k < len; ++k) t += alfabeto[gen.bounded(0, static_cast<int>(alfabeto.size()))];
    DatiFoto g = CasiSlot()[1].slot;
    // 40000 and -40000 both lie outside the 16-bit range of -32768 to 32767 that the position can
    // hold.
    AggiornaSlotDaLivello(g, t, {40000, -40000, 10, 10});
    EXPECT_FALSE(g.NomeFotoOrigine.contains(QLatin1Char('['))) << t.toStdString();
    EXPECT_EQ(g.PosX, CasiSlot()[1].slot.PosX);  // beyond 16 bits: kept
    // The index runs from -2 to 16, so it falls on both sides of the valid 0 to 14.
    const QString r = RiscriviCampoLivello(t, gen.bounded(-2, 17), QStringLiteral("x"),
                                           QStringLiteral("\\o"), QStringLiteral("\\l"));
    if (t.isEmpty()) {
      EXPECT_TRUE(r.isEmpty());
    } else {
      // A rewrite completes short texts and cuts long ones, so whatever came in, a non-empty text
      // leaves with exactly fifteen parts, even when the index replaced nothing.
      EXPECT_EQ(PartiStringaDatiLivello(r).size(), NumeroCampiLivello) << t.toStdString();
    }
    const DescrittoreSfondo d = LeggiDescrittoreSfondo(t);
    // An opacity out of range is reported as absent, not clamped, so a value that is present can
    // be used without another check.
    if (d.Livello) {
      EXPECT_GE(*d.Livello, 0);
      EXPECT_LE(*d.Livello, 255);
    }
  }
}

TEST(StringaDatiLivello, SingleFieldRewrite) {
  const QString nomeO = QStringLiteral("\\è.jpg");
  const QString nomeL = QStringLiteral("\\è_3_2.jpg");
  // A layer without a text keeps none.
  EXPECT_TRUE(
      RiscriviCampoLivello(QString(), CampoOmbra, QStringLiteral("1"), nomeO, nomeL).isEmpty());
  // An empty field 0 first takes the slot's names, whatever field was meant.
  const QString s = RiscriviCampoLivello(Default, CampoOmbra, QStringLiteral("1"), nomeO, nomeL);
  CampiLivello atteso = CampiLivelloIniziali();
  // Only the shadow was asked for, but both names are expected as well, since field 0 of the
  // default string is empty.
  atteso[CampoNomeFotoOrigine] = nomeO;
  atteso[CampoNomeFotoLocale] = nomeL;
  atteso[CampoOmbra] = QStringLiteral("1");
  EXPECT_EQ(s, UnisciCampiLivello(atteso));
  // With field 0 set, the names stay as the string has them.
  const QString s2 = RiscriviCampoLivello(s, CampoCornice, QStringLiteral("Classiche\\4"),
                                          QStringLiteral("\\x"), QStringLiteral("\\y"));
  atteso[CampoCornice] = QStringLiteral("Classiche\\4");
  EXPECT_EQ(s2, UnisciCampiLivello(atteso));
  // The value is stored as given, blanks and all; the next read trims it.
  const QString s3 = RiscriviCampoLivello(s2, CampoRotazione, QStringLiteral(" 7"), nomeO, nomeL);
  // One blank belongs to the separator and the other to the stored value, hence two before the 7.
  EXPECT_TRUE(s3.contains(QStringLiteral(" [  7 [ ")));
  // An index outside 0..14 replaces nothing.
  EXPECT_EQ(RiscriviCampoLivello(s2, 15, QStringLiteral("zz"), nomeO, nomeL), s2);
  EXPECT_EQ(RiscriviCampoLivello(s2, -1, QStringLiteral("zz"), nomeO, nomeL), s2);
  // A short string is completed with the defaults, never with what an earlier string held.
  const QString piena = StringaDatiLivelloDaSlot(CasiSlot()[1].slot);
  (void)RiscriviCampoLivello(piena, CampoOmbra, QStringLiteral("0"), nomeO, nomeL);
  // Field 0 is filled here, so the two names passed in are ignored. Fields 2 to 14 come from the
  // defaults, apart from the shadow, and not from the full string rewritten just before.
  const QString corta = RiscriviCampoLivello(QStringLiteral("\\b.jpg [ \\b_3_1.jpg"), CampoOmbra,
                                             QStringLiteral("1"), nomeO, nomeL);
  CampiLivello attesoCorto = CampiLivelloIniziali();
  attesoCorto[0] = QStringLiteral("\\b.jpg");
  attesoCorto[1] = QStringLiteral("\\b_3_1.jpg");
  attesoCorto[CampoOmbra] = QStringLiteral("1");
  EXPECT_EQ(corta, UnisciCampiLivello(attesoCorto));
}

TEST(StringaDatiLivello, SingleFieldRewritesBuildTheSlotString) {
  // Fifteen rewrites of a default string in field order give the slot's whole string.
  for (const CasoSlot& c : CasiSlot()) {
    QString s = StringaDatiLivelloIniziale();
    // The first rewrite finds field 0 empty and fills in both names at once. They are the slot's
    // own, so the later write of field 1 puts the same text there again.
    for (int k = 0; k < NumeroCampiLivello; ++k)
      s = RiscriviCampoLivello(s, k, TestoCampoSlot(c.slot, k), c.slot.NomeFotoOrigine,
                               c.slot.NomeFotoLocale);
    EXPECT_EQ(s, StringaDatiLivelloDaSlot(c.slot)) << c.nome;
  }
}

TEST(StringaDatiLivello, KeepingAndRestoringTheEditFields) {
  DatiFoto f = CasiSlot()[1].slot;
  const QString s = StringaDatiLivelloDaSlot(f);
  // The parameters must be taken before the reset below, since they are what brings the cleared
  // edits back.
  const ParametriFoto p = ParametriDelSlot(f);
  // A re-application of the effects resets the edits in slot and string.
  DatiFoto dopo = f;
  dopo.Riflette.clear();
  dopo.VariazioneColori.clear();
  dopo.LumContrSatur.clear();
  dopo.Grigio = Falso;
  const QString azzerata = StringaDatiLivelloDaSlot(dopo);
  // One call restores both sides: it changes the slot in place and returns the rewritten string.
  // The caller has to store that string, or the layer and the record would disagree.
  const QString ripristinata = RipristinaParametri(dopo, p, azzerata);
  EXPECT_EQ(dopo, f);
  EXPECT_EQ(ripristinata, s);
}

// ---- background descriptor ------------------------------------------------------------------

TEST(DescrittoreSfondo, BuildAndReadBack) {
  struct Caso {
    const char* categoria;
    std::int16_t livello;
    bool grigio, seppia;
    const char* testo;
  };
  // The rows cover both ends of the opacity range and all four flag pairs. The category keeps its
  // trailing backslash in both directions.
  const Caso casi[] = {
      {"Pittorico\\", 255, false, false, "Pittorico\\ | 255 | False | False"},
      {"copertina\\", 0, true, false, "copertina\\ | 0 | True | False"},
      {"personalizzati\\", 128, false, true, "personalizzati\\ | 128 | False | True"},
      {"Città d'arte\\", 17, true, true, "Città d'arte\\ | 17 | True | True"},
  };
  for (const Caso& c : casi) {
    const QString cat = QString::fromUtf8(c.categoria);
    const QString t = TestoDescrittoreSfondo(cat, c.livello, c.grigio, c.seppia);
    EXPECT_EQ(t, QString::fromUtf8(c.testo));
    const DescrittoreSfondo d = LeggiDescrittoreSfondo(t);
    EXPECT_EQ(d, (DescrittoreSfondo{cat, c.livello, c.grigio, c.seppia})) << c.testo;
  }
}

TEST(DescrittoreSfondo, ReadersAcceptBlanksAndAnyCase) {
  struct Caso {
    const char* testo;
    DescrittoreSfondo atteso;
  };
  // The opacity follows the leading-number reading: "127,6" stops at the comma and gives 127,
  // "127.6" rounds to 128, and "abc" gives 0. Values outside 0 to 255 leave it without a value, as
  // does a missing part. The flags are true only for the word "true" in some mix of cases; unlike
  // the grey field of a photo, "1" counts as false here.
  const Caso casi[] = {
      {"  pittorico\\ |  12 |  TRUE | false ", {"pittorico\\", 12, true, false}},
      {"Pittorico\\|255|False|tRuE", {"Pittorico\\", 255, false, true}},
      {"Pittorico\\", {"Pittorico\\", std::nullopt, false, false}},
      {"Pittorico\\ | 200 | True", {"Pittorico\\", 200, true, false}},
      {"x | 127,6 | vero | 1", {"x", 127, false, false}},
      {"x | 127.6", {"x", 128, false, false}},
      {"x | abc | True | True", {"x", 0, true, true}},
      {"x | 300 | False | False", {"x", std::nullopt, false, false}},
      {"x | -1", {"x", std::nullopt, false, false}},
      {"", {"", std::nullopt, false, false}},
  };
  for (const Caso& c : casi) {
    DescrittoreSfondo d = LeggiDescrittoreSfondo(QString::fromUtf8(c.testo));
    DescrittoreSfondo a = c.atteso;
    EXPECT_EQ(d, a) << c.testo;
  }
}

// A lone category is trimmed and gets opacity 255 and both flags off. With three parts the text is
// left as it is, even though the last flag is missing; the reader takes that flag as false.
TEST(DescrittoreSfondo, ShortDescriptorsAreCompleted) {
  EXPECT_EQ(CompletaDescrittoreSfondo(QStringLiteral("Pittorico\\")),
            QStringLiteral("Pittorico\\ | 255 | False | False"));
  EXPECT_EQ(CompletaDescrittoreSfondo(QStringLiteral("  Pittorico\\  ")),
            QStringLiteral("Pittorico\\ | 255 | False | False"));
  EXPECT_EQ(CompletaDescrittoreSfondo(QStringLiteral("Pittorico\\ | 90 | True")),
            QStringLiteral("Pittorico\\ | 90 | True"));
  EXPECT_EQ(CompletaDescrittoreSfondo(QStringLiteral("Pittorico\\ | 90 | True | False")),
            QStringLiteral("Pittorico\\ | 90 | True | False"));
}

// The background layer uses the same fifteen-field form as a photo, but field 0 holds the
// descriptor and field 1 the model number. The descriptor parts its values with "|", so it stays
// whole when the string is split at "[".
TEST(DescrittoreSfondo, BackgroundLayerString) {
  const QString sfondo = QStringLiteral("Pittorico\\ | 255 | True | False");
  const QString s = StringaDatiLivelloSfondo(sfondo, 7);
  const CampiLivello c = CampiDaStringa(s);
  EXPECT_EQ(c[CampoDescrittoreSfondo], sfondo);
  EXPECT_EQ(c[CampoNumeroModello], QStringLiteral("7"));
  for (int k = 2; k < NumeroCampiLivello; ++k) EXPECT_EQ(c[k], CampiLivelloIniziali()[k]) << k;
  // The model number is written so that the leading-number reading gives it back whole,
  // long personal-background numbers included.
  for (double n : {0.0, 2.0, 12.0, 123.0, 20241218153045.0}) {
    DatiPagina p;
    AggiornaPaginaDaLivelli(p, {{StringaDatiLivelloSfondo(sfondo, n), {}}});
    EXPECT_EQ(p.NumeroModello, n);
  }
}

// ---- canvas to record -------------------------------------------------------------------------

namespace {

// A page record with three photos and a grey background, and the canvas layers that show it.
struct PaginaDiProva {
  // Layer 0 shows the background and layer k shows photo slot k, so an index means the same in
  // both members.
  DatiPagina pagina;
  std::vector<LivelloCanvas> livelli;
};

PaginaDiProva Prova() {
  PaginaDiProva t;
  t.pagina.Sfondo = QStringLiteral("Pittorico\\ | 200 | True | False");
  t.pagina.NumeroModello = 7;
  // Starts at 1 because slot 0 belongs to the background.
  for (int k = 1; k <= UltimoSlot; ++k) SvuotaSlotFoto(t.pagina.Foto[k]);
  const std::vector<CasoSlot> casi = CasiSlot();
  for (int k = 1; k <= 3; ++k) {
    t.pagina.Foto[k] = casi[static_cast<std::size_t>(k)].slot;
    // Position and size differ for each slot, for example 200,20 and 152 by 102 for slot 2, so a
    // rectangle applied to the wrong slot is noticed.
    t.pagina.Foto[k].PosX = static_cast<std::int16_t>(100 * k);
    t.pagina.Foto[k].PosY = static_cast<std::int16_t>(10 * k);
    t.pagina.Foto[k].Larghezza = static_cast<float>(150 + k);
    t.pagina.Foto[k].Altezza = static_cast<float>(100 + k);
  }
  // The background has to go in first: the reader tells layers apart by their place in the list.
  t.livelli.push_back({StringaDatiLivelloSfondo(t.pagina.Sfondo, t.pagina.NumeroModello), {}});
  for (int k = 1; k <= 3; ++k)
    t.livelli.push_back({StringaDatiLivelloDaSlot(t.pagina.Foto[k]), RiquadroDi(t.pagina.Foto[k])});
  return t;
}

// A record with old content in every slot, slot 0 included, so that anything the read fails to
// overwrite or clear shows up as a leftover.
DatiPagina PaginaRiempita() {
  DatiPagina p;
  p.Sfondo = QStringLiteral("Vecchio\\ | 1 | False | False");
  p.NumeroModello = 99;
  for (int k = 0; k <= UltimoSlot; ++k) {
    p.Foto[k] = CasiSlot()[1].slot;
    p.Foto[k].NomeFotoOrigine = QStringLiteral("\\vecchia%1.jpg").arg(k);
  }
  return p;
}

}  // namespace

TEST(AggiornaPaginaDaLivelli, CanvasBackIntoTheRecord) {
  const PaginaDiProva t = Prova();
  DatiPagina letta = PaginaRiempita();
  // Copied before the read changes the record, to check later what must have been kept.
  const DatiPagina prima = letta;
  const EsitoLetturaPagina e = AggiornaPaginaDaLivelli(letta, t.livelli);
  EXPECT_EQ(letta.Sfondo, t.pagina.Sfondo);
  EXPECT_EQ(letta.NumeroModello, 7);
  // The descriptor already has its four parts, so layer 0 needs no new text.
  EXPECT_FALSE(e.NuovaStringaSfondo.has_value());
  EXPECT_EQ(e.Sfondo, (DescrittoreSfondo{QStringLiteral("Pittorico\\"), 200, true, false}));
  for (int k = 1; k <= 3; ++k) {
    DatiFoto atteso = SenzaNonLetti(t.pagina.Foto[k]);
    atteso.Bloccata = prima.Foto[k].Bloccata;  // kept from the record
    atteso.IndiceElenco = prima.Foto[k].IndiceElenco;
    EXPECT_EQ(letta.Foto[k], atteso) << k;
  }
  // Slots without a layer are cleared; the old photos put there must not stay in the record.
  for (int k = 4; k <= UltimoSlot; ++k) EXPECT_EQ(letta.Foto[k], SlotVuoto()) << k;
  EXPECT_EQ(letta.Foto[0], prima.Foto[0]);  // the background slot is not read
  EXPECT_EQ(letta.Testi, prima.Testi);
}

TEST(AggiornaPaginaDaLivelli, DeletedLayerShiftsTheSlots) {
  PaginaDiProva t = Prova();
  const DatiFoto terza = t.pagina.Foto[3];
  // The background is element 0, so begin() + 2 is the layer of photo 2.
  t.livelli.erase(t.livelli.begin() + 2);  // layer 2 deleted on the canvas
  DatiPagina letta = t.pagina;
  AggiornaPaginaDaLivelli(letta, t.livelli);
  EXPECT_EQ(letta.Foto[1].NomeFotoOrigine, t.pagina.Foto[1].NomeFotoOrigine);
  // Slots are filled by layer position: the third photo now sits in layer 2 and moves to slot 2,
  // with its rectangle and rotation, and slot 3 is cleared.
  EXPECT_EQ(letta.Foto[2].NomeFotoOrigine, terza.NomeFotoOrigine);
  EXPECT_EQ(letta.Foto[2].PosX, terza.PosX);
  EXPECT_FLOAT_EQ(letta.Foto[2].Rotazione, terza.Rotazione);
  EXPECT_EQ(letta.Foto[3], SlotVuoto());
}

TEST(AggiornaPaginaDaLivelli, OnlyTheBackgroundClearsEveryPhotoSlot) {
  const PaginaDiProva t = Prova();
  DatiPagina letta = PaginaRiempita();
  AggiornaPaginaDaLivelli(letta, {t.livelli[0]});
  for (int k = 1; k <= UltimoSlot; ++k) EXPECT_EQ(letta.Foto[k], SlotVuoto()) << k;
}

TEST(AggiornaPaginaDaLivelli, ShortDescriptorIsCompletedInRecordAndLayer) {
  DatiPagina p = PaginaRiempita();
  const QString livello0 = StringaDatiLivelloSfondo(QStringLiteral("Pittorico\\"), 3);
  const EsitoLetturaPagina e = AggiornaPaginaDaLivelli(p, {{livello0, {}}});
  const QString completo = QStringLiteral("Pittorico\\ | 255 | False | False");
  EXPECT_EQ(p.Sfondo, completo);
  EXPECT_EQ(p.NumeroModello, 3);
  // A fatal check, because the next one reads the optional's value.
  ASSERT_TRUE(e.NuovaStringaSfondo.has_value());
  // The record is completed in place, but the layer's new string is handed back, with the model
  // number kept; the caller must put it on layer 0 for canvas and record to match.
  EXPECT_EQ(CampiDaStringa(*e.NuovaStringaSfondo),
            CampiDaStringa(StringaDatiLivelloSfondo(completo, 3)));
  EXPECT_EQ(e.Sfondo.Livello, std::optional<std::int16_t>(255));
}

TEST(AggiornaPaginaDaLivelli, BackgroundWithoutStringKeepsTheRecordBackground) {
  DatiPagina p = PaginaRiempita();
  const QString sfondo = p.Sfondo;
  // An empty layer string counts as no information, so both the descriptor and the model number of
  // the record stay.
  AggiornaPaginaDaLivelli(p, {{QString(), {}}});
  EXPECT_EQ(p.Sfondo, sfondo);
  EXPECT_EQ(p.NumeroModello, 99);
  // Layer 0 with only its descriptor: the model number stays.
  AggiornaPaginaDaLivelli(p, {{QStringLiteral("Pittorico\\ | 255 | False | False"), {}}});
  EXPECT_EQ(p.Sfondo, QStringLiteral("Pittorico\\ | 255 | False | False"));
  // The text has no "[", so it is a single field; field 1 is missing and the number is not reset
  // to 0.
  EXPECT_EQ(p.NumeroModello, 99);
}

TEST(AggiornaPaginaDaLivelli, MoreLayersThanSlotsStopAtSlotTwenty) {
  PaginaDiProva t = Prova();
  std::vector<LivelloCanvas> livelli = {t.livelli[0]};
  for (int k = 1; k <= 25; ++k) {
    DatiFoto f = SlotVuoto();
    f.NomeFotoOrigine = QStringLiteral("\\f%1.jpg").arg(k);
    // Position and name both carry the layer number, so slot 20 shows which layer it was filled
    // from.
    livelli.push_back({StringaDatiLivelloDaSlot(f), {k, k, 10, 10}});
  }
  DatiPagina p = t.pagina;
  AggiornaPaginaDaLivelli(p, livelli);
  EXPECT_EQ(p.Foto[20].NomeFotoOrigine, QStringLiteral("\\f20.jpg"));
  EXPECT_EQ(p.Foto[20].PosX, 20);
  // Layers 21 to 25 are ignored and must not spill into slot 0.
  EXPECT_EQ(p.Foto[0], t.pagina.Foto[0]);
}

// With an empty list even layer 0 is missing: the background is kept and the returned descriptor
// is read from the record, while the photo slots are all cleared.
TEST(AggiornaPaginaDaLivelli, NoLayersAtAll) {
  DatiPagina p = PaginaRiempita();
  const QString sfondo = p.Sfondo;
  const EsitoLetturaPagina e = AggiornaPaginaDaLivelli(p, {});
  EXPECT_EQ(p.Sfondo, sfondo);
  EXPECT_EQ(e.Sfondo.Categoria, QStringLiteral("Vecchio\\"));
  for (int k = 1; k <= UltimoSlot; ++k) EXPECT_EQ(p.Foto[k], SlotVuoto()) << k;
}
