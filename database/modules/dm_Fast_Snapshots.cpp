// The record snapshots of the settings cache: the own and association address, addresses,
// children and households once read, and the last fee-table entry of a facility.

#include "dm_Fast.h"

#include "dm_Datenbank.h"
#include "dm_Fast_Felder.h"
#include "vz7_fib.h"
#include "vz7_str_numbers.h"

using dmFastFelder::Int;
using dmFastFelder::Text;

// Drops what has been read so far and refills the two master addresses and the four contract texts
// at once; children and parents come back one by one through their getters. FStammAdressen has to
// be filled before this runs, because both master records are picked out of it.
void TdmFast::ResetSnapshots()
{
    slBeitrag.Clear();
    // Taken from the load's pass over the kept kinds of addresses.
    StammRecordAusLauf(u'0', FEigeneAdresse);
    StammRecordAusLauf(u'V', FVereinsAdresse);
    slMitAusKita.clear();
    slMitAlle.clear();
    slBVKommune.clear();
    FMitAusKitaId = 0;
    // Position i here is the slot in FVertragsart that GetVertragsartBez reads later, so "U" fills
    // slot 2.
    const char *const arten[] = {"A", "B", "U", "Z"};
    for (int i = 0; i < 4; ++i)
        GetStatusBez(15, QLatin1String(arten[i]), FVertragsart[i]);
    slKind.Clear();
    slEltern.Clear();
    // The current records have to go together with the lists. GetKind and GetEltern compare the
    // requested id with FKind.ID and FEltern.ID before they look into a list, so a record left
    // here would still be handed out after the reset.
    FKind = TKindRecord();
    FEltern = TElternRecord();
    FEB1 = TAdressRecord();
    FEB2 = TAdressRecord();
}

// Reads the row with the lowest ID of the kind straight from the database; further rows of that
// kind are ignored. Without a row the caller gets a default record, not its former content.
void TdmFast::ReadStammRecord(const QString &Art, TStammRecord &Record)
{
    OpenSQL(dt, QStringLiteral("SELECT ID,KURZ,BLZ,KONTO,EMAIL FROM QJ_ADR WHERE ART=\"%1\" ORDER BY ID").arg(Art));
    Record = TStammRecord();
    if (!dt.eof()) {
        Record.ID = Int(dt, "ID");
        Record.KURZ = Text(dt, "KURZ");
        Record.BLZ = Text(dt, "BLZ");
        Record.KONTO = Text(dt, "KONTO");
        Record.EMAIL = Text(dt, "EMAIL");
    }
    CloseDataSetAndCommit(dt);
}

// Gives the same choice as ReadStammRecord without a query. The order of FStammAdressen does not
// matter, since the smallest ID is searched for: of the IDs 12, 5 and 9 of one kind, 5 is taken.
void TdmFast::StammRecordAusLauf(QChar Art, TStammRecord &Record) const
{
    const TStammAdresse *erste = nullptr;
    for (const TStammAdresse &adresse : FStammAdressen) {
        if (adresse.ART == Art && (!erste || adresse.ID < erste->ID))
            erste = &adresse;
    }
    // Cleared before the test, so that a kind without an address does not keep the values of an
    // earlier load.
    Record = TStammRecord();
    if (!erste)
        return;
    Record.ID = erste->ID;
    Record.KURZ = erste->KURZ;
    Record.BLZ = erste->BLZ;
    Record.KONTO = erste->KONTO;
    Record.EMAIL = erste->EMAIL;
}

// An ID of 0 or less means that no own address has been found yet. The database is then asked on
// each call until a row exists, so an address entered later is picked up without a reset.
void TdmFast::GetEigeneAdresse(TStammRecord &Record)
{
    if (FEigeneAdresse.ID <= 0)
        ReadStammRecord(QStringLiteral("0"), FEigeneAdresse);
    Record = FEigeneAdresse;
}

void TdmFast::GetVereinsAdresse(TStammRecord &Record)
{
    if (FVereinsAdresse.ID <= 0)
        ReadStammRecord(QStringLiteral("V"), FVereinsAdresse);
    Record = FVereinsAdresse;
}

// The user's own address comes first, the facility's is the fallback. Being const, this method
// does not trigger the late read of GetEigeneAdresse and uses FEigeneAdresse as it stands.
void TdmFast::GetAbsenderEmail(QString &Text) const
{
    GetBearbeiterEmail(Datenbank().BearbeiterID(), Text);
    if (Text.isEmpty())
        Text = FEigeneAdresse.EMAIL;
}

// The e-mail address decides about the name too, so that the name and the address from
// GetAbsenderEmail belong to the same sender: the user when he has an e-mail address, otherwise
// the own address.
void TdmFast::GetAbsenderName(QString &Text) const
{
    QString email;
    GetBearbeiterEmail(Datenbank().BearbeiterID(), email);
    if (email.isEmpty())
        Text = FEigeneAdresse.KURZ;
    else
        GetBearbeiterKurz(Datenbank().BearbeiterID(), Text);
}

// Looks in three places, the cheapest first: the last record in FAdresse, the list slAdress, then
// the database. An id without a row yields a default record that is not put into the list, so the
// next call for it queries again.
void TdmFast::GetAdresse(int AdrId, TAdressRecord &Record)
{
    if (AdrId == 0) {
        FAdresse = TAdressRecord();
    } else if (AdrId != FAdresse.ID) {
        if (const TAdressRecordObj *held = slAdress.Find(AdrId)) {
            FAdresse = held->Rec;
        } else {
            OpenSQL(dt, SQLSelectByID(QStringLiteral("QJ_ADR"), AdrId));
            FAdresse = TAdressRecord();
            if (!dt.eof()) {
                FAdresse.ID = AdrId;
                const QString art = Text(dt, "ART");
                // The test for empty text is needed because at(0) requires at least one character.
                FAdresse.ART = art.isEmpty() ? QChar() : art.at(0);
                FAdresse.KURZ = Text(dt, "KURZ");
                FAdresse.NAM = Text(dt, "NAM");
                FAdresse.VOR = Text(dt, "VOR");
                FAdresse.ZAHLART = Text(dt, "ZAHLART");
                FAdresse.AN1 = Text(dt, "AN1");
                FAdresse.AN2 = Text(dt, "AN2");
                FAdresse.AN3 = Text(dt, "AN3");
                FAdresse.STR = Text(dt, "STR");
                FAdresse.PLZ = Text(dt, "PLZ");
                FAdresse.ORT = Text(dt, "ORT");
                FAdresse.TEL1 = Text(dt, "TEL1");
                FAdresse.BLZ = Text(dt, "BLZ");
                FAdresse.KONTOINHABER = Text(dt, "KONTOINHABER");
                FAdresse.KONTO = Text(dt, "KONTO");
                FAdresse.BVAKTENZ = Text(dt, "BVAKTENZ");
                // The list owns a copy of its own, since FAdresse is overwritten by the next
                // address asked for.
                slAdress.Add(AdrId, std::make_unique<TAdressRecordObj>(TAdressRecordObj{FAdresse}));
            }
            CloseDataSetAndCommit(dt);
        }
    }
    Record = FAdresse;
}

void TdmFast::GetAdresseKurz(int AdrId, QString &Text)
{
    TAdressRecord record;
    GetAdresse(AdrId, record);
    Text = record.KURZ;
}

void TdmFast::GetAdresseBlz(int AdrId, QString &Text)
{
    TAdressRecord record;
    GetAdresse(AdrId, record);
    Text = record.BLZ;
}

void TdmFast::GetAdresseKonto(int AdrId, QString &Text)
{
    TAdressRecord record;
    GetAdresse(AdrId, record);
    Text = record.KONTO;
}

void TdmFast::GetAdresseKontoinhaber(int AdrId, QString &Text)
{
    TAdressRecord record;
    GetAdresse(AdrId, record);
    Text = record.KONTOINHABER;
}

// Kinds 1 and 2 are shown as surname and first name, so NAM "Muster" and VOR "Eva" give "Muster,
// Eva"; other kinds show KURZ.
void TdmFast::GetAdresseName(int AdrId, QString &Text)
{
    TAdressRecord record;
    GetAdresse(AdrId, record);
    if (record.ART == u'1' || record.ART == u'2')
        Text = record.NAM + QStringLiteral(", ") + record.VOR;
    else
        Text = record.KURZ;
}

// Works like GetAdresse with FKind and slKind, and for an id other than 0 also makes the child's
// parents the current ones.
void TdmFast::GetKind(int KindId, TKindRecord &Record)
{
    if (KindId == 0) {
        FKind = TKindRecord();
        Record = FKind;
        return;
    }
    if (KindId != FKind.ID) {
        if (const TKindRecordObj *held = slKind.Find(KindId)) {
            FKind = held->Rec;
        } else {
            OpenSQL(dt, SQLSelectByID(QStringLiteral("QJ_KIND"), KindId));
            FKind = TKindRecord();
            if (!dt.eof()) {
                FKind.ID = Int(dt, "ID");
                FKind.ELT_ID = Int(dt, "ELT_ID");
                FKind.GEB = dt.field(QStringLiteral("GEB")).asDateTime();
                FKind.KURZ = Text(dt, "KURZ");
                FKind.KITA_ID = Int(dt, "KITA_ID");
                FKind.GRP_ID = Int(dt, "GRP_ID");
                FKind.NAM = Text(dt, "NAM");
                FKind.VOR = Text(dt, "VOR");
                FKind.BVAKTENZ = Text(dt, "BVAKTENZ");
                slKind.Add(KindId, std::make_unique<TKindRecordObj>(TKindRecordObj{FKind}));
            }
            CloseDataSetAndCommit(dt);
        }
    }
    Record = FKind;
    // Called for its effect on FEltern, FEB1 and FEB2; the local copy is not used. It has to come
    // after the child's query is closed, because GetEltern and GetAdresse open their queries on
    // the same dt.
    TElternRecord eltern;
    GetEltern(FKind.ELT_ID, eltern);
}

void TdmFast::GetKindKurz(int KindId, QString &Text)
{
    TKindRecord record;
    GetKind(KindId, record);
    Text = record.KURZ;
}

// Brings both parent addresses in line with the ids in FEltern and then copies their payment kinds
// into it. FEltern must hold the new ids, and dt must be closed, because GetAdresse may open it.
void TdmFast::RefreshErziehungsberechtigte()
{
    if (FEltern.EB1ID != FEB1.ID)
        GetAdresse(FEltern.EB1ID, FEB1);
    if (FEltern.EB2ID != FEB2.ID)
        GetAdresse(FEltern.EB2ID, FEB2);
    FEltern.Zahlart1 = FEB1.ZAHLART;
    FEltern.Zahlart2 = FEB2.ZAHLART;
}

void TdmFast::GetEltern(int EltId, TElternRecord &Record)
{
    if (EltId == 0) {
        FEltern = TElternRecord();
        FEB1 = TAdressRecord();
        FEB2 = TAdressRecord();
    } else if (EltId != FEltern.ID) {
        if (const TElternRecordObj *held = slEltern.Find(EltId)) {
            FEltern = held->Rec;
            // The held record brings back only the ids and texts; FEB1 and FEB2 may still belong
            // to the parents asked for before.
            RefreshErziehungsberechtigte();
        } else {
            OpenSQL(dt, SQLSelectByID(QStringLiteral("QJ_ELTERN"), EltId));
            // Kept in a variable because the result is needed again after dt has been closed.
            const bool found = !dt.eof();
            FEltern = TElternRecord();
            if (found) {
                FEltern.ID = EltId;
                const QString kurz = Text(dt, "KURZ");
                // Both names come from the one KURZ of the parents' row: "Muster" becomes "Muster
                // (1.EB)" and "Muster (2.EB)".
                FEltern.Name1 = kurz + QStringLiteral(" (1.EB)");
                FEltern.Name2 = kurz + QStringLiteral(" (2.EB)");
                FEltern.EB1ID = Int(dt, "EB1ID");
                FEltern.EB2ID = Int(dt, "EB2ID");
            }
            CloseDataSetAndCommit(dt);
            if (found) {
                // Runs before the record is added, so that the copy in slEltern already contains
                // both payment kinds.
                RefreshErziehungsberechtigte();
                slEltern.Add(EltId, std::make_unique<TElternRecordObj>(TElternRecordObj{FEltern}));
            } else {
                FEB1 = TAdressRecord();
                FEB2 = TAdressRecord();
            }
        }
    }
    Record = FEltern;
}

// The reading step that GetBeiTabOrt calls on a miss. It supplies the module's own query and ends
// the transaction afterwards; LeseBeiTabOrt itself leaves the transaction to its caller.
Hook<void(int KitaId, TDateTime Datum, TBeiTabOrtRecord &Record)> TdmFast::BeiTabOrtLesen{
    "TdmFast::BeiTabOrtLesen", [](int KitaId, TDateTime Datum, TBeiTabOrtRecord &Record) {
        TdmFast &fast = dmFast();
        LeseBeiTabOrt(fast.qu, KitaId, Datum, Record);
        CommitIfActive(fast.tr);
    }};

// Takes the first row the procedure returns for the facility and day. KITA_ID is set even without
// a row, while the other fields then keep their defaults.
void TdmFast::LeseBeiTabOrt(FbQuery &Query, int KitaId, TDateTime Datum, TBeiTabOrtRecord &Record)
{
    SetSQL(Query, QStringLiteral("SELECT * FROM QJ_KITA_BEITABORT(:AKITA_ID,:ADATUM)"));
    Query.param(QStringLiteral("AKITA_ID")).setInt(KitaId);
    SetParamDate(Query, QStringLiteral("ADATUM"), Datum);
    ExecQuery(Query);
    Record = TBeiTabOrtRecord();
    Record.KITA_ID = KitaId;
    if (!Query.eof()) {
        const auto feld = [&Query](const char *Name) { return Query.field(QLatin1String(Name)); };
        // A null date becomes an unset one, which GetBeiTabOrt reads in ABIS as an open end. The
        // time of day is cut off so that the limits compare as whole days.
        const auto datum = [&feld](const char *Name) {
            return feld(Name).isNull() ? TDateTime() : feld(Name).asDateTime().datePart();
        };
        const auto ja = [&feld](const char *Name) { return IsJaText(feld(Name).asText()); };
        Record.ABEIORT_ID = feld("ABEIORT_ID").asInt();
        Record.AORT_ID = feld("AORT_ID").asInt();
        Record.AVON = datum("AVON");
        Record.ABIS = datum("ABIS");
        Record.AGEFUNDEN = ja("AGEFUNDEN");
        Record.AVERPFLEG = feld("AVERPFLEG").asCurrency();
        Record.AZUSBETR = feld("AZUSBETR").asCurrency();
        Record.AEINKOMMEN = ja("AEINKOMMEN");
        Record.AOHNEELTHIS = ja("AOHNEELTHIS");
        Record.APERSONEN = ja("APERSONEN");
        Record.AOHNEBEITRAG = ja("AOHNEBEITRAG");
        Record.ABV_MODUS = feld("ABV_MODUS").asInt();
        Record.AINFOMATAG = feld("AINFOMATAG").asInt();
    }
    Query.close();
}

// Only the last entry is held, and it serves each day within its validity, both limits included.
// With AVON 1 March and ABIS 31 May, 31 May is answered from memory and 1 June is read anew. A
// result without AGEFUNDEN is not reused.
void TdmFast::GetBeiTabOrt(int KitaId, TBeiTabOrtRecord &Record, TDateTime Datum)
{
    const bool held = FBeiTabOrt.KITA_ID == KitaId && FBeiTabOrt.AGEFUNDEN && FBeiTabOrt.AVON <= Datum
                      && (!FBeiTabOrt.ABIS.isSet() || Datum <= FBeiTabOrt.ABIS);
    if (!held) {
        // Cleared before the read, so that a read that throws does not leave the previous entry
        // behind.
        FBeiTabOrt = TBeiTabOrtRecord();
        FBeiTabOrt.KITA_ID = KitaId;
        BeiTabOrtLesen(KitaId, Datum, FBeiTabOrt);
    }
    Record = FBeiTabOrt;
}
