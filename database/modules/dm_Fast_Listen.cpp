// The pick lists of the settings cache and the lookups that answer from them.

#include "dm_Fast.h"

#include "dm_Datenbank.h"
#include "dm_Fast_Felder.h"
#include "qj_const_univers.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_colors.h"
#include "vz7_str_fields.h"

using dmFastFelder::Int;
using dmFastFelder::Text;

// --- Loading ------------------------------------------------------------------------------

// One pass over the addresses of the kinds the load keeps, found through the index on the kind
// and sorted as they are few: the pass reads no other address, and no statement walks an
// index of every address in id order.
void TdmFast::ReadStammAdressen()
{
    // LoadBearbeiter, LoadTraeger, LoadZahler and LoadKommunen pick their kinds out of this list
    // and send no query of their own, so it has to be filled before any of them runs.
    FStammAdressen.clear();
    ExecSQL(qu, QStringLiteral("SELECT ID,ART,KURZ,EMAIL,MITAKTIV,ZAHLART,LANDKREIS_ID,BLZ,KONTO FROM QJ_ADR "
                               "WHERE ART IN (\"B\",\"T\",\"Z\",\"C\",\"G\",\"0\",\"V\") ORDER BY ART,KURZ,ID"));
    for (; !qu.eof(); qu.next()) {
        // The fields are read by position, so 0 to 8 must follow the column order of the SELECT; a
        // column inserted in the middle shifts all later ones.
        TStammAdresse adresse;
        adresse.ID = qu.field(0).asInt();
        const QString art = qu.field(1).asText();
        // at(0) needs at least one character. An empty kind becomes a null QChar, which none of
        // the loaders picks.
        adresse.ART = art.isEmpty() ? QChar() : art.at(0);
        adresse.KURZ = qu.field(2).asText();
        adresse.EMAIL = qu.field(3).asText();
        adresse.MITAKTIV = qu.field(4).asText();
        // The statement keeps the blanks of CHAR columns.
        adresse.ZAHLART = TrimBlanks(qu.field(5).asText());
        adresse.LANDKREIS_ID = qu.field(6).asText();
        adresse.BLZ = qu.field(7).asText();
        adresse.KONTO = qu.field(8).asText();
        FStammAdressen.push_back(std::move(adresse));
    }
    qu.close();
}

void TdmFast::LoadBearbeiter()
{
    slBearb.Clear();
    for (const TStammAdresse &adresse : FStammAdressen) {
        if (adresse.ART != u'B')
            continue;
        auto obj = std::make_unique<TBearbObj>();
        obj->ID = adresse.ID;
        obj->KURZ = adresse.KURZ;
        obj->EMAIL = TrimBlanks(adresse.EMAIL);
        // Only the exact text J makes a user active; an empty value counts as inactive.
        obj->Aktiv = adresse.MITAKTIV == QLatin1String("J");
        slBearb.Add(adresse.ID, std::move(obj));
    }
}

// Has to run before LoadKitas, which looks up each facility's carrier name in slTraeger.
void TdmFast::LoadTraeger()
{
    slTraeger.Clear();
    for (const TStammAdresse &adresse : FStammAdressen) {
        if (adresse.ART != u'T')
            continue;
        auto obj = std::make_unique<TTraegerObj>();
        obj->ID = adresse.ID;
        obj->KURZ = adresse.KURZ;
        slTraeger.Add(adresse.ID, std::move(obj));
    }
}

// One read of every facility fills the table of all of them and the list of those the program
// works with (only the database module's KitaID when it is set).
void TdmFast::LoadKitas()
{
    slKita.Clear();
    const int kitaId = Datenbank().KitaID();
    // Called for the rows of the query while the table is being filled. It returns true for a
    // facility it leaves out of slKita as well, because mAlleKitas is to hold that row all the
    // same.
    const auto liste = [this, kitaId](FbQuery &Zeile) {
        if (kitaId != 0 && Int(Zeile, "ID") != kitaId)
            return true;
        auto obj = std::make_unique<TKitaObj>();
        obj->ID = Int(Zeile, "ID");
        obj->KURZ = Text(Zeile, "KURZ");
        obj->TRAEGER_ID = Int(Zeile, "TRAEGER_ID");
        // The name is copied into the facility, so a carrier renamed later shows here only after
        // slTraeger and then slKita are loaded again.
        GetTraegerKurz(obj->TRAEGER_ID, obj->TraegerKurz);
        obj->BEITABORT = Int(Zeile, "BEITABORT");
        obj->KOSTENST_ID = Int(Zeile, "KOSTENST_ID");
        obj->BV_KOMMUNE = Int(Zeile, "BV_KOMMUNE");
        obj->MAXKINDER = Int(Zeile, "MAXKINDER");
        obj->PLAETZE_V = Int(Zeile, "PLAETZE_V");
        obj->PLAETZE_N = Int(Zeile, "PLAETZE_N");
        obj->PLAETZE_G = Int(Zeile, "PLAETZE_G");
        obj->PLAETZE_EK = Int(Zeile, "PLAETZE_EK");
        obj->PLAETZE_B3 = Int(Zeile, "PLAETZE_B3");
        obj->PLAETZE_B2 = Int(Zeile, "PLAETZE_B2");
        obj->PLAETZE_U = Int(Zeile, "PLAETZE_U");
        obj->PLAETZE_K = Int(Zeile, "PLAETZE_K");
        obj->PLAETZE_H = Int(Zeile, "PLAETZE_H");
        obj->ADR_ID = Int(Zeile, "ADR_ID");
        obj->MICOSLAUF = Int(Zeile, "MICOSLAUF");
        // The id is taken out first: the order in which arguments are evaluated is not fixed, and
        // obj may already be empty when obj->ID is read in the same call.
        const int id = obj->ID;
        slKita.Add(id, std::move(obj));
        return true;
    };
    QuToMemTableSQL(qu,
                    QStringLiteral("SELECT ID,KURZ,TRAEGER_ID,BEITABORT,KOSTENST_ID,BV_KOMMUNE,MAXKINDER,PLAETZE_V,"
                                   "PLAETZE_N,PLAETZE_G,PLAETZE_EK,PLAETZE_B3,PLAETZE_B2,PLAETZE_U,PLAETZE_K,PLAETZE_H,"
                                   "ADR_ID,MICOSLAUF FROM QJ_KITA ORDER BY ID"),
                    mAlleKitas, liste);
}

// Loads the groups twice for two uses: slGruppe for lookups by id, limited by KitaID, and the
// table mGruppe with the carrier's id, limited by KitaFilterID. The two can therefore hold
// different groups, and their display texts are built differently.
void TdmFast::LoadGruppen()
{
    const int window = StrToColorDef(QStringLiteral("clWindow"), 0);
    slGruppe.Clear();
    const int kitaId = Datenbank().KitaID();
    OpenSQL(dt, QStringLiteral("SELECT * FROM QJ_GRUPPE")
                    + (kitaId != 0 ? QStringLiteral(" WHERE KITA_ID=%1").arg(kitaId) : QString())
                    + QStringLiteral(" ORDER BY GRUPPE"));
    for (; !dt.eof(); dt.next()) {
        auto obj = std::make_unique<TGruppeObj>();
        obj->ID = Int(dt, "ID");
        obj->GRUPPE = Text(dt, "GRUPPE");
        obj->KITA_ID = Int(dt, "KITA_ID");
        // At the head office groups of several facilities can share a short name, so the
        // facility's id is added: short name Igel in facility 12 reads "Igel (12)".
        obj->Anzeige = Datenbank().Zentrale()
                           ? Text(dt, "KURZ") + QStringLiteral(" (") + QString::number(obj->KITA_ID) + u')'
                           : Text(dt, "KURZ");
        // The test is for null and not for 0, since 0 is itself a valid colour. Only a group
        // without a colour gets the window colour.
        obj->FARBE = dt.field(QStringLiteral("FARBE")).isNull() ? window : Int(dt, "FARBE");
        const int id = obj->ID;
        slGruppe.Add(id, std::move(obj));
    }

    // A filter of 0 leaves out the WHERE clause and brings the groups of all facilities.
    const int filterId = Datenbank().KitaFilterID();
    QuToMemTableSQL(qu,
                    QStringLiteral("SELECT G.*,K.TRAEGER_ID FROM QJ_GRUPPE G LEFT JOIN QJ_KITA K ON K.ID=G.KITA_ID")
                        + (filterId != 0 ? QStringLiteral(" WHERE KITA_ID=%1").arg(filterId) : QString())
                        + QStringLiteral(" ORDER BY G.KITA_ID,G.GRUPPE,G.KURZ,G.ID"),
                    mGruppe);
    // The colours are kept by group id beside the table, so that a style can be found without
    // moving the table's cursor.
    GruppenStile.clear();
    for (mGruppe.first(); !mGruppe.eof(); mGruppe.next()) {
        mGruppe.edit();
        // Here the display text is group and short name: GRUPPE 2 with KURZ Igel gives "2-Igel".
        // GetGruppeAnzeige does not return this text but the one in slGruppe.
        mGruppe.field(QStringLiteral("Anzeige"))
            .setText(mGruppe.field(QStringLiteral("Gruppe")).asText() + u'-' + mGruppe.field(QStringLiteral("Kurz")).asText());
        mGruppe.post();
        TFastStil stil;
        stil.Farbe = mGruppe.field(QStringLiteral("Farbe")).isNull() ? window : mGruppe.field(QStringLiteral("Farbe")).asInt();
        GruppenStile.insert(mGruppe.field(QStringLiteral("ID")).asInt(), stil);
    }
    // The loop has left the cursor behind the last row; users of the table start at the first.
    mGruppe.first();
}

// One read fills the table and the list; the list stands in id order whatever the order of
// its rows.
void TdmFast::LoadKalSta()
{
    slKalSta.Clear();
    const auto liste = [this](FbQuery &Zeile) {
        auto obj = std::make_unique<TKalStaObj>();
        obj->ID = Int(Zeile, "ID");
        obj->STATUS = Text(Zeile, "STATUS");
        // The statements of the memory tables keep the blanks of CHAR columns.
        obj->ART = TrimBlanks(Text(Zeile, "ART"));
        obj->KURZ = Text(Zeile, "KURZ");
        obj->FARBE = Int(Zeile, "FARBE");
        // The blanks are trimmed before the test, because a padded CHAR value would otherwise
        // reach IsJaText with its blanks.
        obj->AUSWERTEN = IsJaText(TrimBlanks(Text(Zeile, "AUSWERTEN")));
        const int id = obj->ID;
        slKalSta.Add(id, std::move(obj));
        return true;
    };
    QuToMemTableSQL(qu, QStringLiteral("SELECT * FROM QJ_KALSTA ORDER BY ID"), mKalSta, liste);
    // This second pass needs the finished table: it copies STATUS into the display field and
    // collects the colours by id.
    KalStaStile.clear();
    for (mKalSta.first(); !mKalSta.eof(); mKalSta.next()) {
        mKalSta.edit();
        mKalSta.field(QStringLiteral("Anzeige")).setText(mKalSta.field(QStringLiteral("STATUS")).asText());
        mKalSta.post();
        TFastStil stil;
        stil.Farbe = mKalSta.field(QStringLiteral("FARBE")).asInt();
        KalStaStile.insert(mKalSta.field(QStringLiteral("ID")).asInt(), stil);
    }
    // Comes last because it looks up its statuses in the mKalSta rows just loaded. It also moves
    // that table's cursor.
    ReadMitUFormel();
}

// Turns the status codes of the parameter MITUFORMEL into a bracketed list of ids. With the
// formula "U;K;" and the statuses U as id 4 and K as id 9, both of kind M, FMitUFormelIds becomes
// "(4,9)". Codes without a matching row are passed over.
void TdmFast::ReadMitUFormel()
{
    ReadPar(QStringLiteral("MITUFORMEL"), ptText, QString());
    const QString formel = ParText(QStringLiteral("MITUFORMEL"));
    QString ids;
    // Only elements followed by ";" count.
    for (int i = 0; i < CountSemicolons(formel); ++i) {
        const QString status = GetSemicolonField(formel, i);
        // The search starts from the first row for each code and stops at the first hit, so a code
        // adds at most one id. The same code under another kind than M does not count.
        for (mKalSta.first(); !mKalSta.eof(); mKalSta.next()) {
            if (SameTextTrim(mKalSta.field(QStringLiteral("STATUS")).asText(), status)
                && SameTextTrim(mKalSta.field(QStringLiteral("ART")).asText(), QStringLiteral("M"))) {
                ids = JoinComma(ids, mKalSta.field(QStringLiteral("ID")).asText());
                break;
            }
        }
    }
    // Without a single hit the text stays empty rather than becoming "()".
    FMitUFormelIds = ids.isEmpty() ? QString() : u'(' + ids + u')';
}

void TdmFast::LoadZahler()
{
    slZahler.Clear();
    for (const TStammAdresse &adresse : FStammAdressen) {
        if (adresse.ART != u'Z')
            continue;
        auto obj = std::make_unique<TZahlerObj>();
        obj->ID = adresse.ID;
        obj->KURZ = adresse.KURZ;
        // The payment kind already comes without its CHAR blanks; ReadStammAdressen has trimmed
        // it.
        obj->ZAHLART = adresse.ZAHLART;
        slZahler.Add(adresse.ID, std::move(obj));
    }
}

// Builds the priorities from list 24 of mUnivers, whose short codes are the numbers, so mUnivers
// must be loaded before.
void TdmFast::LoadPrio()
{
    mPrio.close();
    mPrio.open();
    for (mUnivers.first(); !mUnivers.eof(); mUnivers.next()) {
        if (mUnivers.field(QStringLiteral("TITEL_ID")).asInt() != 24)
            continue;
        bool ok = false;
        const int prio = mUnivers.field(QStringLiteral("Kurz")).asText().trimmed().toInt(&ok);
        // Entries whose short code is no whole number or is negative are left out: " 3 " becomes 3
        // and "0" is kept, while "A1", "-1" and an empty code are skipped.
        if (!ok || prio < 0)
            continue;
        mPrio.append();
        mPrio.field(QStringLiteral("Prio")).setInt(prio);
        mPrio.field(QStringLiteral("Bez")).setText(mUnivers.field(QStringLiteral("BEZ")).asText());
        mPrio.post();
    }
    // The rows were appended in the order of mUnivers, so sorting has to wait until all of them
    // are in.
    mPrio.SortBy(QStringLiteral("Prio"), false, false);
    mPrio.first();
}

void TdmFast::LoadStatus()
{
    slStatus.Clear();
    for (OpenSQL(dt, QStringLiteral("SELECT * FROM QJ_STATUS ORDER BY TITEL_ID,BEZ")); !dt.eof(); dt.next()) {
        auto obj = std::make_unique<TStatusObj>();
        obj->ID = Int(dt, "ID");
        obj->TITEL_ID = Int(dt, "TITEL_ID");
        obj->STATUS = Text(dt, "STATUS");
        obj->BEZ = Text(dt, "BEZ");
        // A status code is looked up within its list, so the key joins both: TITEL_ID 5 and STATUS
        // A give "5;A". GetStatusObj builds the same key, and the two must be changed together.
        const QString key = QString::number(obj->TITEL_ID) + u';' + obj->STATUS;
        slStatus.Add(key, std::move(obj));
    }
    dt.close();
}

void TdmFast::LoadKubListen()
{
    // One loader for both lists. The object type is taken from what At(0) returns; decltype does
    // not evaluate the call, so the list may be empty at this point.
    const auto load = [this](auto &List, const QString &SQL) {
        List.Clear();
        for (OpenSQL(dt, SQL); !dt.eof(); dt.next()) {
            using Obj = typename std::remove_reference_t<decltype(*List.At(0))>;
            auto obj = std::make_unique<Obj>();
            obj->ID = Int(dt, "ID");
            obj->KURZ = Text(dt, "KURZ");
            // The name leads the key and the id keeps equal names apart: Material with id 7 gives
            // "Material;7". The price is that a search by id alone has to walk the list.
            const QString key = obj->KURZ + u';' + QString::number(obj->ID);
            List.Add(key, std::move(obj));
        }
        dt.close();
    };
    load(slKUBKat, QStringLiteral("SELECT * FROM QJ_KUBKAT ORDER BY KURZ,ID"));
    load(slKUBKst, QStringLiteral("SELECT * FROM QJ_KUBKST ORDER BY KURZ,ID"));
}

void TdmFast::LoadCalcT()
{
    slCalcT.Clear();
    for (OpenSQL(dt, QStringLiteral("SELECT * FROM QJ_CALCT ORDER BY ID")); !dt.eof(); dt.next()) {
        auto obj = std::make_unique<TCalcTObj>();
        obj->ID = Int(dt, "ID");
        obj->BEZ = Text(dt, "BEZ");
        obj->ART = Text(dt, "ART");
        const int id = obj->ID;
        slCalcT.Add(id, std::move(obj));
    }
}

// Turns each row into one line in which every field, the last one too, is followed by a semicolon:
// ID 12 and KURZ Nord give "12;Nord;". It reads through the shared data set dt, so it must not be
// called from within a loop over dt.
void TdmFast::FillPlainList(QStringList &List, const QString &SQL, const QStringList &Fields)
{
    List.clear();
    for (OpenSQL(dt, SQL); !dt.eof(); dt.next()) {
        QString line;
        for (const QString &field : Fields)
            line += dt.field(field).asText() + u';';
        List.append(line);
    }
    CloseDataSetAndCommit(dt);
}

// Districts and municipalities by short name, as the pass sorts them.
void TdmFast::LoadKommunen()
{
    slLandkreis.clear();
    slBVKommune.clear();
    for (const TStammAdresse &adresse : FStammAdressen) {
        // PlainListField later reads these lines by position: field 0 is the id, field 1 the name
        // and, for a municipality only, field 2 the id of its district. Examples are
        // "7;Nordkreis;" and "31;Seedorf;7;".
        const QString line = QString::number(adresse.ID) + u';' + adresse.KURZ + u';';
        if (adresse.ART == u'C')
            slLandkreis.append(line);
        else if (adresse.ART == u'G')
            slBVKommune.append(line + adresse.LANDKREIS_ID + u';');
    }
}

// --- Facilities, carriers, users, groups --------------------------------------------------

void TdmFast::FormatKitaNr(int KitaId, QString &Text) const
{
    // The parameter is the width of the number: with 4, facility 12 is written as 0012.
    Text = PadLeftZero(QString::number(KitaId), ParInt(QStringLiteral("KITAANZEIGEMODUS")));
}

void TdmFast::GetKitaKurz(int KitaId, QString &Text) const
{
    const TKitaObj *kita = GetKitaObj(KitaId);
    Text = kita ? kita->KURZ : QString();
    // KITAANZEIGEMODUS also switches the number on: with 3, facility 7 named Nord reads "007 -
    // Nord", with 0 just "Nord". An unknown facility stays empty and gets no number.
    if (kita && ParInt(QStringLiteral("KITAANZEIGEMODUS")) > 0) {
        QString nr;
        FormatKitaNr(KitaId, nr);
        Text = nr + QStringLiteral(" - ") + Text;
    }
}

// Searches the table of all facilities and so also finds those LoadKitas kept out of slKita.
// LocateID places the cursor of mAlleKitas on the row that is read, which is why the method is not
// const.
void TdmFast::GetKitaKurzAlle(int KitaId, QString &Text)
{
    Text.clear();
    if (!LocateID(&mAlleKitas, KitaId))
        return;
    Text = mAlleKitas.field(QStringLiteral("KURZ")).asText();
    if (ParInt(QStringLiteral("KITAANZEIGEMODUS")) > 0) {
        QString nr;
        FormatKitaNr(KitaId, nr);
        Text = nr + QStringLiteral(" - ") + Text;
    }
}

void TdmFast::GetKitaTraegerKurz(int KitaId, QString &Text) const
{
    const TKitaObj *kita = GetKitaObj(KitaId);
    // Returns the copy made by LoadKitas and does not look into slTraeger again.
    Text = kita ? kita->TraegerKurz : QString();
}

void TdmFast::GetTraegerKurzByKitaAdresse(int AdrId, QString &Text) const
{
    Text.clear();
    // slKita is keyed by the facility's id, so a search by address id has to walk it; the first
    // facility with that address answers.
    for (int i = 0; i < slKita.Count(); ++i) {
        if (slKita.At(i)->ADR_ID == AdrId) {
            Text = slKita.At(i)->TraegerKurz;
            return;
        }
    }
}

// LoadKitas calls this while it reads its rows, so it may use only slTraeger and must not touch
// the query qu.
void TdmFast::GetTraegerKurz(int TraegerId, QString &Text) const
{
    const TTraegerObj *traeger = slTraeger.Find(TraegerId);
    Text = traeger ? traeger->KURZ : QString();
}

void TdmFast::GetBearbeiterKurz(int BearbeiterId, QString &Text) const
{
    const TBearbObj *bearb = slBearb.Find(BearbeiterId);
    Text = bearb ? bearb->KURZ : QString();
}

void TdmFast::GetBearbeiterEmail(int BearbeiterId, QString &Text) const
{
    const TBearbObj *bearb = slBearb.Find(BearbeiterId);
    Text = bearb ? bearb->EMAIL : QString();
}

// Gives the text built for slGruppe, which carries the facility's id in brackets at the head
// office.
void TdmFast::GetGruppeAnzeige(int GruppeId, QString &Text) const
{
    const TGruppeObj *gruppe = GetGruppeObj(GruppeId);
    Text = gruppe ? gruppe->Anzeige : QString();
}

void TdmFast::GetGruppeBez(int GruppeId, QString &Text) const
{
    const TGruppeObj *gruppe = GetGruppeObj(GruppeId);
    Text = gruppe ? gruppe->GRUPPE : QString();
}

// --- Fixed lists ----------------------------------------------------------------------------

TStatusObj *TdmFast::GetStatusObj(int TitelId, const QString &Status) const
{
    // The key must be put together exactly as in LoadStatus.
    return slStatus.Find(QString::number(TitelId) + u';' + Status);
}

void TdmFast::GetStatusBez(int TitelId, const QString &Status, QString &Text) const
{
    const TStatusObj *status = GetStatusObj(TitelId, Status);
    Text = status ? status->BEZ : QString();
}

void TdmFast::GetStatusKurzBez(int TitelId, const QString &Status, QString &Text) const
{
    // Text is overwritten here before Status is read again, so a caller must pass two different
    // variables. If there is no description, Text stays empty and no lone code with a dash
    // appears.
    GetStatusBez(TitelId, Status, Text);
    if (!Text.isEmpty())
        Text = Status + QStringLiteral(" - ") + Text;
}

// Collects the codes of one list with a semicolon after each, as in "A;B;", the form
// GetSemicolonField takes apart. A list without entries gives an empty text.
void TdmFast::GetStatusCodes(int TitelId, QString &Text) const
{
    Text.clear();
    for (int i = 0; i < slStatus.Count(); ++i) {
        if (slStatus.At(i)->TITEL_ID == TitelId)
            Text += slStatus.At(i)->STATUS + u';';
    }
}

// --- Code lists -----------------------------------------------------------------------------

bool TdmFast::LocateUnivers(int Id)
{
    // On success the cursor stays on the row found, and the callers read their fields from there.
    // So neither this method nor a getter built on it may be called inside a loop over mUnivers,
    // which would lose its place.
    if (!mUnivers.isOpen())
        return false;
    for (mUnivers.first(); !mUnivers.eof(); mUnivers.next()) {
        if (mUnivers.field(QStringLiteral("ID")).asInt() == Id)
            return true;
    }
    return false;
}

bool TdmFast::LocateUniversKurz(int TitelId, const QString &Kurz)
{
    if (!mUnivers.isOpen())
        return false;
    // A short code has a meaning only within its list, so both must match. If a code occurs twice
    // in a list, the first row in table order wins.
    for (mUnivers.first(); !mUnivers.eof(); mUnivers.next()) {
        if (mUnivers.field(QStringLiteral("TITEL_ID")).asInt() == TitelId
            && SameTextTrim(mUnivers.field(QStringLiteral("Kurz")).asText(), Kurz))
            return true;
    }
    return false;
}

void TdmFast::GetUniversBez(int Id, QString &Text)
{
    // The condition runs before the field is read, so BEZ comes from the row just located; a
    // closed table or an unknown id gives an empty text.
    Text = LocateUnivers(Id) ? mUnivers.field(QStringLiteral("BEZ")).asText() : QString();
}

void TdmFast::GetUniversKurz(int Id, QString &Text)
{
    Text = LocateUnivers(Id) ? mUnivers.field(QStringLiteral("Kurz")).asText() : QString();
}

void TdmFast::GetUniversKurzBez(int Id, QString &Text)
{
    // Both parts come from one located row. Unlike GetUniversKurzBezByKurz, an entry with an empty
    // description still returns its code and the dash.
    Text = LocateUnivers(Id) ? mUnivers.field(QStringLiteral("Kurz")).asText() + QStringLiteral(" - ")
                                   + mUnivers.field(QStringLiteral("BEZ")).asText()
                             : QString();
}

void TdmFast::GetUniversBezByKurz(int TitelId, const QString &Kurz, QString &Text)
{
    Text = LocateUniversKurz(TitelId, Kurz) ? mUnivers.field(QStringLiteral("BEZ")).asText() : QString();
}

void TdmFast::GetUniversKurzBezByKurz(int TitelId, const QString &Kurz, QString &Text)
{
    // Kurz and Text must be different variables, as Text is filled before Kurz is used a second
    // time. The result shows the code as the caller passed it, not as it is stored.
    GetUniversBezByKurz(TitelId, Kurz, Text);
    if (!Text.isEmpty())
        Text = Kurz + QStringLiteral(" - ") + Text;
}

int TdmFast::GetUniversIdByKurz(int TitelId, const QString &Kurz)
{
    // 0 means not found and is also the answer while the table is closed.
    return LocateUniversKurz(TitelId, Kurz) ? mUnivers.field(QStringLiteral("ID")).asInt() : 0;
}

int TdmFast::CountUniversEintraege(int TitelId)
{
    int count = 0;
    if (!mUnivers.isOpen())
        return 0;
    for (mUnivers.first(); !mUnivers.eof(); mUnivers.next()) {
        if (mUnivers.field(QStringLiteral("TITEL_ID")).asInt() == TitelId)
            ++count;
    }
    return count;
}

int TdmFast::GetUniversTitelId(int Id)
{
    return LocateUnivers(Id) ? mUnivers.field(QStringLiteral("TITEL_ID")).asInt() : 0;
}

void TdmFast::GetUniversListenTitel(int Id, QString &Text)
{
    // An unknown entry has the list id 0, and GetUniversTitel is then asked for 0.
    Text = GetUniversTitel(GetUniversTitelId(Id));
}

void TdmFast::GetOrtZuPlz(const QString &Plz, QString &Text)
{
    // List 21 holds the postcode as short code and the town as description. Where several towns
    // share a postcode, the first row is taken.
    GetUniversBezByKurz(21, Plz, Text);
}

void TdmFast::SetOrtAusPlz(FbField *PlzField, FbField *OrtField, bool Ueberschreiben)
{
    if (!PlzField || !OrtField)
        return;
    // The field is written only while its own row buffer is being edited; otherwise the call
    // changes nothing.
    if (!DataSetIsEditing(dynamic_cast<FbRowBuffer *>(OrtField->owner())))
        return;
    // A town already entered is kept unless the caller asks to overwrite it. The test is for null,
    // so an empty but non-null text counts as entered.
    if (!OrtField->isNull() && !Ueberschreiben)
        return;
    QString ort;
    GetOrtZuPlz(PlzField->asText(), ort);
    OrtField->setText(ort);
}

// Looks up the text before the first blank in list 20 and keeps the rest. With an entry Hs for
// Hauptweg, "Hs 12" becomes "Hauptweg 12" and "Hs" alone becomes "Hauptweg"; an unknown first word
// leaves the whole text as it is.
void TdmFast::ErsetzeStrassenKuerzel(const QString &Text, QString &Result)
{
    const int blank = Text.indexOf(u' ');
    const QString kuerzel = blank < 0 ? Text : Text.left(blank);
    QString bez;
    if (LocateUniversKurz(20, kuerzel)) {
        bez = mUnivers.field(QStringLiteral("BEZ")).asText();
        // mid(blank) begins with the blank itself, so none has to be added between name and house
        // number.
        Result = bez + (blank < 0 ? QString() : Text.mid(blank));
    } else {
        Result = Text;
    }
}

void TdmFast::SetStrasseAusKuerzel(FbField *Field)
{
    if (!Field || !DataSetIsEditing(dynamic_cast<FbRowBuffer *>(Field->owner())))
        return;
    QString result;
    ErsetzeStrassenKuerzel(Field->asText(), result);
    Field->setText(result);
}

// --- Fee types --------------------------------------------------------------------------

TBeitragObj *TdmFast::GetBeitragObj(int BeitragId)
{
    // Fee types are loaded one by one on first use and then answered from slBeitrag, so a change
    // in the database does not show while the entry is held.
    if (TBeitragObj *held = slBeitrag.Find(BeitragId))
        return held;
    auto created = std::make_unique<TBeitragObj>();
    created->ID = BeitragId;
    // The object enters the list before the row is read. An unknown id thus leaves an empty object
    // behind, which spares a second query and lets the getters below use the result without a null
    // check.
    TBeitragObj *obj = slBeitrag.Add(BeitragId, std::move(created));
    // A first request runs on the shared data set dt. Code that is walking dt must therefore not
    // ask for a fee type on the way.
    OpenSQL(dt, SQLSelectByID(QStringLiteral("QJ_BEITRAG"), BeitragId));
    if (!dt.eof()) {
        obj->ART = Text(dt, "ART");
        obj->BEZ = Text(dt, "BEZ");
        obj->BETREUUNG = Text(dt, "BETREUUNG");
        obj->ORT_ID = Int(dt, "ORT_ID");
        // The place name is fixed at this moment: if mUnivers is closed, OrtBez is empty and stays
        // so in the held object. The lookup also moves the cursor of mUnivers.
        GetUniversBez(obj->ORT_ID, obj->OrtBez);
        obj->MB_PLATZART = Int(dt, "MB_PLATZART");
        obj->STA_ESSEN = Text(dt, "STA_ESSEN");
    }
    CloseDataSetAndCommit(dt);
    return obj;
}

void TdmFast::GetBeitragArt(int BeitragId, QString &Text)
{
    Text = GetBeitragObj(BeitragId)->ART;
}

void TdmFast::GetBeitragBez(int BeitragId, QString &Text)
{
    Text = GetBeitragObj(BeitragId)->BEZ;
}

void TdmFast::GetBeitragBetreuung(int BeitragId, QString &Text)
{
    Text = GetBeitragObj(BeitragId)->BETREUUNG;
}

int TdmFast::GetBeitragPlatzart(int BeitragId)
{
    return GetBeitragObj(BeitragId)->MB_PLATZART;
}

void TdmFast::GetBeitragArtBez(int BeitragId, QString &Text)
{
    // 0 means that the child has no fee type. It is answered before the lookup, which would
    // otherwise query for id 0 and keep an empty object for it.
    if (BeitragId == 0) {
        Text = QStringLiteral("abgemeldet");
        return;
    }
    const TBeitragObj *obj = GetBeitragObj(BeitragId);
    Text = obj->ART + QStringLiteral(" - ") + obj->BEZ;
}

// --- Other lookups ----------------------------------------------------------------------

void TdmFast::OpenBanken()
{
    // The banks are read on first use only. As long as the table is open it is kept, so a changed
    // sort parameter or a new bank shows only after it has been closed.
    if (mBLZ.isOpen())
        return;
    QuToMemTableSQL(qu,
                    QStringLiteral("SELECT * FROM QJ_BLZ ORDER BY ")
                        + (ParInt(QStringLiteral("BLZ_ORDERBY")) != 0 ? QStringLiteral("KURZ") : QStringLiteral("BLZ")),
                    mBLZ);
    CloseQueryAndCommit(qu);
}

void TdmFast::GetBankName(const QString &Blz, QString &Text)
{
    // Cleared first, so an unknown bank code ends in an empty text. Blz must not be the same
    // variable as Text, or the code would be gone before the search.
    Text.clear();
    OpenBanken();
    for (mBLZ.first(); !mBLZ.eof(); mBLZ.next()) {
        if (SameTextTrim(mBLZ.field(QStringLiteral("BLZ")).asText(), Blz)) {
            Text = mBLZ.field(QStringLiteral("KURZ")).asText();
            return;
        }
    }
}

void TdmFast::GetRolleKurz(int RolleId, QString &Text)
{
    // LocateID leaves the cursor of mRolle on the row whose short name is read.
    Text = LocateID(&mRolle, RolleId) ? mRolle.field(QStringLiteral("KURZ")).asText() : QString();
}

// Employees have the kind M, which ReadStammAdressen does not read, so they need a query of their
// own. With a KitaID set, only those of that facility are found.
void TdmFast::FillAlleMitarbeiter()
{
    const int kitaId = Datenbank().KitaID();
    QuToMemTableSQL(qu,
                    QStringLiteral("SELECT ID,KURZ FROM QJ_ADR WHERE ART=\"M\"")
                        + (kitaId != 0 ? QStringLiteral(" AND KITA_ID=%1").arg(kitaId) : QString())
                        + QStringLiteral(" ORDER BY KURZ"),
                    mAlleMitarbeiter);
    CloseQueryAndCommit(qu);
}

bool TdmFast::FindMitarbeiter(int MitarbeiterId)
{
    if (!mAlleMitarbeiter.isOpen())
        FillAlleMitarbeiter();
    if (LocateID(&mAlleMitarbeiter, MitarbeiterId))
        return true;
    // A miss may mean that the employee was added after the last read, so the table is filled once
    // more before giving up. Each search for an unknown id therefore costs a new query.
    FillAlleMitarbeiter();
    return LocateID(&mAlleMitarbeiter, MitarbeiterId);
}

void TdmFast::GetMitarbeiterKurz(int MitarbeiterId, QString &Text)
{
    Text.clear();
    // 0 is caught first because it would always miss and set off the second read. After a hit the
    // cursor stands on the employee's row.
    if (MitarbeiterId != 0 && FindMitarbeiter(MitarbeiterId))
        Text = mAlleMitarbeiter.field(QStringLiteral("KURZ")).asText();
}

namespace {

// Field Field of the first line of List whose field 0 is Id; empty for 0 or no such line.
QString PlainListField(const QStringList &List, int Id, int Field)
{
    if (Id == 0)
        return QString();
    for (const QString &line : List) {
        // The first line with this id decides; the caller names the field by its position in the
        // lines built by LoadKommunen.
        if (GetSemicolonFieldInt(line, 0) == Id)
            return GetSemicolonField(line, Field);
    }
    return QString();
}

}  // namespace

void TdmFast::GetKommuneKurz(int KommuneId, QString &Text) const
{
    Text = PlainListField(slBVKommune, KommuneId, 1);
}

void TdmFast::GetLandkreisKurz(int LandkreisId, QString &Text) const
{
    Text = PlainListField(slLandkreis, LandkreisId, 1);
}

void TdmFast::GetKommuneLandkreisKurz(int KommuneId, QString &Text) const
{
    // Two steps: field 2 of the municipality gives the district's id, and field 1 of that district
    // the name. "31;Seedorf;7;" leads to 7 and with "7;Nordkreis;" to Nordkreis. An unknown
    // municipality gives an empty text, toInt makes it 0, and the result is empty.
    GetLandkreisKurz(PlainListField(slBVKommune, KommuneId, 2).toInt(), Text);
}

TKUBKatObj *TdmFast::GetKategorieObj(int Id) const
{
    // Linear: the keys begin with the name.
    for (int i = 0; i < slKUBKat.Count(); ++i) {
        if (slKUBKat.At(i)->ID == Id)
            return slKUBKat.At(i);
    }
    return nullptr;
}

TKUBKstObj *TdmFast::GetKostenstelleObj(int Id) const
{
    // Walks the list for the same reason as GetKategorieObj: the id is only the second part of the
    // key. The caller has to expect nullptr for an unknown id.
    for (int i = 0; i < slKUBKst.Count(); ++i) {
        if (slKUBKst.At(i)->ID == Id)
            return slKUBKst.At(i);
    }
    return nullptr;
}

void TdmFast::GetKategorieKurz(int Id, QString &Text) const
{
    const TKUBKatObj *obj = GetKategorieObj(Id);
    // An id that is not in the list, 0 for instance when no category is set, gives an empty text
    // instead of an error.
    Text = obj ? obj->KURZ : QString();
}

void TdmFast::GetKostenstelleKurz(int Id, QString &Text) const
{
    const TKUBKstObj *obj = GetKostenstelleObj(Id);
    Text = obj ? obj->KURZ : QString();
}
