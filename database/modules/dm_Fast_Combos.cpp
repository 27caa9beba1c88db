// The key combo box fillers of the settings cache: every pick list of the edit forms with its
// first entry, keys and texts.

#include "dm_Fast.h"

#include "dm_Datenbank.h"
#include "dm_Recht.h"
#include "qj_const_univers.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_KeyComboBox.h"
#include "vz7_const.h"
#include "vz7_str.h"
#include "vz7_str_fields.h"

namespace {

// Runs Fill between RememberKey and RestoreKey, so that the box keeps its choice when the
// chosen key is still offered.
template <class F>
void KeptKey(TvzkKeyComboBox *Box, F Fill)
{
    Box->RememberKey();
    Fill();
    Box->RestoreKey();
}

// The rows of a memory table, key and text taken from two of its fields.
void AddRows(TvzkKeyComboBox *Box, TjqnMemTable &Table, const QString &KeyField, const QString &TextField)
{
    if (!Table.isOpen())
        return;
    for (Table.first(); !Table.eof(); Table.next())
        Box->AddKey(Table.field(KeyField).asText(), Table.field(TextField).asText());
}

}  // namespace

// --- Facilities and carriers --------------------------------------------------------------

void TdmFast::FillKitaCombo(TvzkKeyComboBox *Box)
{
    FillKitaComboTraeger(Box, -1);
}

void TdmFast::FillKitaComboTraeger(TvzkKeyComboBox *Box, int TraegerId)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKeyNZ(QString());
    const int kitaId = Datenbank().KitaID();
    if (kitaId != 0) {
        QString text;
        GetKitaKurz(kitaId, text);
        Box->AddKeyInt(kitaId, text);
    } else {
        AddKitas(Box, TraegerId);
    }
    Box->SelectSingleEntry(false);
}

void TdmFast::AddKitas(TvzkKeyComboBox *Box, int TraegerId)
{
    if (!Box)
        return;
    for (int i = 0; i < slKita.Count(); ++i) {
        const TKitaObj *kita = slKita.At(i);
        if (TraegerId > 0 && kita->TRAEGER_ID != TraegerId)
            continue;
        QString text;
        GetKitaKurz(kita->ID, text);
        Box->AddKeyInt(kita->ID, text);
    }
}

void TdmFast::FillKitaFilterCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    const int before = Box->KeyAsInteger();
    Box->Clear();
    Box->AddKeyInt(0, QStringLiteral("[Alle Einrichtungen]"));
    AddKitas(Box, -1);
    if (dynamic_cast<TvzkDBKeyComboBox *>(Box))
        return;
    if (before != 0)
        Box->SelectKeyInt(before);
    else
        Box->SelectSingleEntry(true);
}

void TdmFast::FillTraegerFilterCombo(TvzkKeyComboBox *Box, bool Alle)
{
    if (!Box)
        return;
    KeptKey(Box, [&] {
        Box->Clear();
        if (Alle || dmRecht().GetBearbeiterWert61() == 0)
            Box->AddKeyInt(0, QStringLiteral("[Alle Träger]"));
        AddTraeger(Box, Alle);
    });
}

void TdmFast::AddTraeger(TvzkKeyComboBox *Box, bool Alle)
{
    if (!Box)
        return;
    const int eigener = dmRecht().GetBearbeiterWert61();
    for (int i = 0; i < slTraeger.Count(); ++i) {
        const TTraegerObj *traeger = slTraeger.At(i);
        if (Alle || eigener == 0 || traeger->ID == eigener)
            Box->AddKeyInt(traeger->ID, traeger->KURZ);
    }
}

// --- Users, addresses, persons ------------------------------------------------------------

namespace {

void AddBearbeiter(TvzkKeyComboBox *Box, const TKeyedList<TBearbObj> &List, bool NurAktive)
{
    for (int i = 0; i < List.Count(); ++i) {
        const TBearbObj *bearb = List.At(i);
        if (!NurAktive || bearb->Aktiv)
            Box->AddKeyInt(bearb->ID, bearb->KURZ);
    }
}

}  // namespace

void TdmFast::FillBearbeiterCombo(TvzkKeyComboBox *Box, bool NurAktive)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKeyNZ(QString());
    AddBearbeiter(Box, slBearb, NurAktive);
}

void TdmFast::FillBearbeiterComboMitEigenerAdresse(TvzkKeyComboBox *Box, bool NurAktive)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKeyNZ(QString());
    TStammRecord eigene;
    GetEigeneAdresse(eigene);
    Box->AddKeyInt(eigene.ID, eigene.KURZ);
    AddBearbeiter(Box, slBearb, NurAktive);
}

void TdmFast::FillAdressartFilterCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    KeptKey(Box, [&] {
        Box->Clear();
        Box->AddKey(QString(), QStringLiteral("[Alle Adressen]"));
        AddStatusEntries(14, Box);
        Box->AddKey(QStringLiteral("VM"), QStringLiteral("Vereinsmitglieder"));
    });
}

void TdmFast::FillAdressgruppeCombo(TvzkKeyComboBox *Box)
{
    FillUniversComboMitText(26, Box, QStringLiteral("Nicht zugeordnet."));
}

void TdmFast::FillAdressgruppeFilterCombo(TvzkKeyComboBox *Box)
{
    FillUniversComboMitText(26, Box, QStringLiteral("[alle Adressgruppen]"));
}

void TdmFast::FillZahlartCombo(TvzkKeyComboBox *Box)
{
    FillStatusCombo(11, Box);
}

void TdmFast::FillFamilienstandCombo(TvzkKeyComboBox *Box)
{
    FillUniversComboMitText(4, Box, QStringLiteral("Nicht zugeordnet."));
}

void TdmFast::FillStaatsangehoerigkeitCombo(TvzkKeyComboBox *Box)
{
    FillUniversCombo(1, Box, ParBool(QStringLiteral("CB_STAATSANG_MK")));
}

void TdmFast::FillHerkunftslandCombo(TvzkKeyComboBox *Box)
{
    FillUniversCombo(2, Box, ParBool(QStringLiteral("CB_HERKUNFT_MK")));
}

void TdmFast::FillSpracheCombo(TvzkKeyComboBox *Box)
{
    FillUniversCombo(3, Box, ParBool(QStringLiteral("CB_SPRACHE_MK")));
}

void TdmFast::FillKonfessionCombo(TvzkKeyComboBox *Box)
{
    FillUniversCombo(5, Box, ParBool(QStringLiteral("CB_KONF_MK")));
}

void TdmFast::FillGeschlechtCombo(TvzkKeyComboBox *Box)
{
    if (Box)
        Box->FillGeschlecht();
}

void TdmFast::FillBankCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), QStringLiteral("[Nicht zugeordnet.]"));
    if (!mBLZ.isOpen())
        return;
    const bool nachName = ParInt(QStringLiteral("BLZ_ORDERBY")) != 0;
    for (mBLZ.first(); !mBLZ.eof(); mBLZ.next()) {
        const QString blz = mBLZ.field(QStringLiteral("BLZ")).asText();
        const QString kurz = mBLZ.field(QStringLiteral("KURZ")).asText();
        Box->AddKey(blz, nachName ? kurz + QStringLiteral(" (") + blz + u')' : blz + QStringLiteral(" - ") + kurz);
    }
}

void TdmFast::FillMitAusKita(int KitaId)
{
    FillPlainList(slMitAusKita,
                  QStringLiteral("SELECT ID,KURZ FROM QJ_ADR WHERE ART=\"M\" AND KITA_ID=%1 ORDER BY KURZ").arg(KitaId),
                  {QStringLiteral("ID"), QStringLiteral("KURZ")});
    FMitAusKitaId = KitaId;
}

void TdmFast::FillMitAlle()
{
    FillPlainList(slMitAlle,
                  QStringLiteral("SELECT ID,KURZ FROM QJ_ADR WHERE ART=\"M\"")
                      + Datenbank().GetKitaFilter(QStringLiteral("KITA_ID")) + QStringLiteral(" ORDER BY KURZ"),
                  {QStringLiteral("ID"), QStringLiteral("KURZ")});
}

void TdmFast::FillMitarbeiterCombo(TvzkKeyComboBox *Box, int KitaId)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKeyInt(0, QStringLiteral("Nicht zugeordnet."));
    if (KitaId != 0 && KitaId != FMitAusKitaId)
        FillMitAusKita(KitaId);
    if (KitaId == 0 && slMitAlle.isEmpty())
        FillMitAlle();
    for (const QString &line : KitaId != 0 ? slMitAusKita : slMitAlle)
        Box->AddKey(GetSemicolonField(line, 0), GetSemicolonField(line, 1));
}

// --- Organiser ----------------------------------------------------------------------------

void TdmFast::FillPrioritaetCombo(TvzkKeyComboBox *Box)
{
    FillUniversKurzComboMitText(24, Box, QStringLiteral("Nicht zugeordnet."));
}

void TdmFast::FillPrioritaetFilterCombo(TvzkKeyComboBox *Box)
{
    FillUniversKurzComboMitText(24, Box, QStringLiteral("Alle Prioritäten"));
}

namespace {

void AddTerminarten(TvzkKeyComboBox *Box)
{
    Box->AddKey(QStringLiteral("E"), QStringLiteral("Einzeltermin"));
    Box->AddKey(QStringLiteral("Z"), QStringLiteral("Zeitraum"));
    Box->AddKey(QStringLiteral("Y"), QStringLiteral("Zyklischer Termin"));
    Box->AddKey(QStringLiteral("M"), QStringLiteral("Multi-Termin"));
    Box->AddKey(QStringLiteral("J"), QStringLiteral("Jahrestag"));
}

}  // namespace

void TdmFast::FillTerminartCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKeyNZ(QString());
    AddTerminarten(Box);
}

void TdmFast::FillTerminartFilterCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), QStringLiteral("[Alle Terminarten]"));
    AddTerminarten(Box);
}

void TdmFast::FillTerminSichtbarkeitFilterCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKeyInt(99, QStringLiteral("private & öffentliche Termine"));
    Box->AddKeyInt(0, QStringLiteral("nur öffentliche Termine"));
    Box->AddKeyInt(1, QStringLiteral("nur private Termine"));
}

void TdmFast::FillWiederholungCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    for (const TvzkTerminWiederH_Record &row : TerminWiederholungen)
        Box->AddKeyInt(row.Nr, row.Text.toString());
}

void TdmFast::FillKalStaArtCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKeyNZ(QString());
    Box->AddKey(QStringLiteral("X"), QStringLiteral("X - Global"));
    Box->AddKey(QStringLiteral("M"), QStringLiteral("M - Mitarbeiter"));
    Box->AddKey(QStringLiteral("K"), QStringLiteral("K - Kind"));
}

// --- Administration, fees, cash book ----------------------------------------------------

void TdmFast::FillRolleCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKeyNZ(QString());
    AddRows(Box, mRolle, QStringLiteral("ID"), QStringLiteral("KURZ"));
}

void TdmFast::FillKassenmeldungCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), QStringLiteral("[Meldung an Kasse nicht zugeordnet]"));
    Box->AddKey(QStringLiteral("N"), QStringLiteral("Neue Adresse"));
    Box->AddKey(QStringLiteral("G"), QStringLiteral("Geänderte Adresse"));
    Box->AddKey(QStringLiteral("A"), QStringLiteral("Adresse ist an Kasse gemeldet"));
}

void TdmFast::FillMandatsreferenzModusCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKeyInt(0, QStringLiteral("wird vom Bearbeiter festgelegt."));
    Box->AddKeyInt(1, QStringLiteral("wird aus dem Personenkonto erzeugt."));
    Box->AddKeyInt(2, QStringLiteral("wird aus dem Personenkonto + Mandatdatum erzeugt."));
    Box->SetKeyAsInteger(ParInt(QStringLiteral("SEPA_MANDATSREFERENZ_MODUS")));
}

namespace {

template <class Obj>
void AddKubEntries(TvzkKeyComboBox *Box, const TKeyedList<Obj> &List)
{
    for (int i = 0; i < List.Count(); ++i)
        Box->AddKeyInt(List.At(i)->ID, List.At(i)->KURZ);
}

}  // namespace

void TdmFast::FillKostenstelleCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), QStringLiteral("[Nicht zugeordnet.]"));
    AddKubEntries(Box, slKUBKst);
}

void TdmFast::FillKategorieCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), QStringLiteral("[Nicht zugeordnet.]"));
    AddKubEntries(Box, slKUBKat);
}

void TdmFast::FillKostenstelleFilterCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), QStringLiteral("[Alle Kostenstellen]"));
    AddKubEntries(Box, slKUBKst);
}

void TdmFast::FillKategorieFilterCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), QStringLiteral("[Alle Kategorien]"));
    AddKubEntries(Box, slKUBKat);
}

void TdmFast::FillKubProjektCombo(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), QStringLiteral("[Nicht zugeordnet.]"));
    AddRows(Box, mKubProjekt, QStringLiteral("ID"), QStringLiteral("KURZ"));
}

// --- Generic fillers ------------------------------------------------------------------------

void TdmFast::FillUniversCombo(int TitelId, TvzkKeyComboBox *Box, bool MitKurz)
{
    if (!Box)
        return;
    KeptKey(Box, [&] {
        Box->Clear();
        Box->AddKey(QString(), QStringLiteral("Nicht zugeordnet."));
        AddUniversEntries(TitelId, Box, MitKurz);
    });
}

void TdmFast::FillUniversComboMitText(int TitelId, TvzkKeyComboBox *Box, const QString &FirstText)
{
    if (!Box)
        return;
    KeptKey(Box, [&] {
        Box->Clear();
        Box->AddKey(QString(), FirstText);
        AddUniversEntries(TitelId, Box, false);
    });
}

void TdmFast::AddUniversEntries(int TitelId, TvzkKeyComboBox *Box, bool MitKurz)
{
    if (!Box)
        return;
    if (mUnivers.isOpen()) {
        for (mUnivers.first(); !mUnivers.eof(); mUnivers.next()) {
            if (mUnivers.field(QStringLiteral("TITEL_ID")).asInt() != TitelId)
                continue;
            const QString bez = mUnivers.field(QStringLiteral("BEZ")).asText();
            Box->AddKey(mUnivers.field(QStringLiteral("ID")).asText(),
                        MitKurz ? mUnivers.field(QStringLiteral("Kurz")).asText() + QStringLiteral(" - ") + bez : bez);
        }
    }
    if (TrimBlanks(Box->toolTip()).isEmpty())
        Box->setToolTip(GetUniversTitel(TitelId));
}

void TdmFast::FillUniversKurzCombo(int TitelId, TvzkKeyComboBox *Box)
{
    FillUniversKurzComboMitText(TitelId, Box, QStringLiteral("Nicht zugeordnet."));
}

void TdmFast::FillUniversKurzComboMitText(int TitelId, TvzkKeyComboBox *Box, const QString &FirstText)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), FirstText);
    if (!mUnivers.isOpen())
        return;
    for (mUnivers.first(); !mUnivers.eof(); mUnivers.next()) {
        if (mUnivers.field(QStringLiteral("TITEL_ID")).asInt() == TitelId)
            Box->AddKey(mUnivers.field(QStringLiteral("Kurz")).asText(), mUnivers.field(QStringLiteral("BEZ")).asText());
    }
}

void TdmFast::FillStatusCombo(int TitelId, TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QString(), QStringLiteral("[Nicht zugeordnet.]"));
    AddStatusEntries(TitelId, Box);
}

void TdmFast::FillStatusComboMitText(int TitelId, TvzkKeyComboBox *Box, const QString &FirstText)
{
    if (!Box)
        return;
    KeptKey(Box, [&] {
        Box->Clear();
        Box->AddKey(QString(), FirstText);
        AddStatusEntries(TitelId, Box);
    });
}

void TdmFast::AddStatusEntries(int TitelId, TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    for (int i = 0; i < slStatus.Count(); ++i) {
        const TStatusObj *status = slStatus.At(i);
        if (status->TITEL_ID == TitelId)
            Box->AddKey(status->STATUS, status->STATUS + QStringLiteral(" - ") + status->BEZ);
    }
}
