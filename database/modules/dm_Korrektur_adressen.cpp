// The repairs that let the engine keep the rules of addresses: references to addresses that no
// longer exist and short names of one kind that the key of kind and name does not tell apart.
// While the correction chain of a database still writes address columns, the structure upgrade
// leaves these keys out; AddAddressKeys repairs the data and adds them after the chain.

#include "dm_Korrektur.h"

#include "FbDataSet.h"
#include "FbQuery.h"
#include "IdSpalten.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "jqnFIBDef.h"
#include "vz7_fib.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

constexpr int KurzLaenge = 60;  // QJ_ADR.KURZ
const QString Adressen = QStringLiteral("QJ_ADR");

QSet<QString> LiveNames(FbQuery &Query, const QString &SQL)
{
    QSet<QString> namen;
    Query.setSql(SQL);
    Query.execute();
    for (; !Query.eof(); Query.next())
        namen.insert(Query.field(0).asText());
    Query.close();
    return namen;
}

QSet<QString> LiveForeignKeys(FbQuery &Query)
{
    return LiveNames(Query, QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                           "WHERE RDB$CONSTRAINT_TYPE='FOREIGN KEY'"));
}

QSet<QString> LiveAddressIndexes(FbQuery &Query)
{
    return LiveNames(Query,
                     QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME='QJ_ADR'"));
}

// The address keys of the definition that the database lacks, each with its creating statement.
struct TFehlenderSchluessel {
    QString Name;
    QString SQL;
    const TTableItem *Tabelle = nullptr;
    const TForeignKeyItem *Verweis = nullptr;  // nullptr for the unique index
};

QString CreateStatement(TjqnIBDefItem &Item)
{
    QStringList lines;
    Item.AddCreateSQL(lines);
    QString sql = lines.join(u' ').trimmed();
    if (sql.endsWith(u';'))
        sql.chop(1);
    return sql;
}

std::vector<TFehlenderSchluessel> FehlendeSchluessel(FbQuery &Query, TJqnFIBDef &Definition)
{
    std::vector<TFehlenderSchluessel> fehlend;
    const QSet<QString> fks = LiveForeignKeys(Query);
    TIBdefTableCollection &tabellen = Definition.Table();
    for (int t = 0; t < tabellen.Count(); ++t) {
        TTableItem *tabelle = tabellen.Items(t);
        for (int k = 0; k < tabelle->ForeignKeys().Count(); ++k) {
            TForeignKeyItem *schluessel = tabelle->ForeignKeys().Items(k);
            if (schluessel->ReferenceTable() == Adressen && !fks.contains(schluessel->GetSQLName()))
                fehlend.push_back({schluessel->GetSQLName(), CreateStatement(*schluessel), tabelle, schluessel});
        }
    }
    if (const int a = tabellen.IndexOfName(Adressen); a >= 0) {
        const QSet<QString> indexe = LiveAddressIndexes(Query);
        TTableItem *adr = tabellen.Items(a);
        for (int i = 0; i < adr->Indexes().Count(); ++i) {
            TIndexItem *index = adr->Indexes().Items(i);
            if (index->Unique() && !indexe.contains(index->GetSQLName()))
                fehlend.push_back({index->GetSQLName(), CreateStatement(*index), adr, nullptr});
        }
    }
    return fehlend;
}

QString Norm(FbQuery &Query, const QString &Kurz)
{
    Query.setSql(QStringLiteral("SELECT NORM FROM QJ_KURZNORM(:KURZ)"));
    Query.param(QStringLiteral("KURZ")).setText(Kurz);
    Query.execute();
    const QString norm = Query.eof() ? QString() : Query.field(0).asText();
    Query.close();
    return norm;
}

// A column whose values must name an address once its key is there.
struct TVerweisSpalte {
    QString Tabelle;
    QString Spalte;
    bool Pflicht;          // the definition wants a value
    QStringList Schluessel;  // the primary key's columns, to name a row
};

const QString Fehlt = QStringLiteral(
    "SELECT %3 T.%2 FROM %1 T WHERE T.%2 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM QJ_ADR A WHERE A.ID=T.%2)");
const QString Leer = QStringLiteral("SELECT %3 T.%2 FROM %1 T WHERE T.%2 IS NULL");

bool LiveNotNull(FbQuery &Query, const QString &Tabelle, const QString &Spalte)
{
    Query.setSql(QStringLiteral("SELECT COALESCE(RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$RELATION_NAME=:T AND RDB$FIELD_NAME=:F"));
    Query.param(QStringLiteral("T")).setText(Tabelle);
    Query.param(QStringLiteral("F")).setText(Spalte);
    Query.execute();
    const bool notNull = !Query.eof() && Query.field(0).asInt() == 1;
    Query.close();
    return notNull;
}

// The column of the key Verweis of Tabelle, with what names its rows.
TVerweisSpalte Verweisspalte(const TTableItem &Tabelle, const TForeignKeyItem &Verweis)
{
    TVerweisSpalte spalte{Tabelle.Name(), Verweis.Field(), false, {}};
    const TjqnIBDefItems<TFieldItem> &felder = Tabelle.Fields();
    for (int f = 0; f < felder.Count(); ++f) {
        if (felder.Items(f)->PrimaryIndex())
            spalte.Schluessel << felder.Items(f)->Name();
        if (felder.Items(f)->Name() == spalte.Spalte)
            spalte.Pflicht = felder.Items(f)->notNull();
    }
    // A table without a primary key: its first column names the row (the one it belongs to).
    if (spalte.Schluessel.isEmpty() && felder.Count() > 0 && felder.Items(0)->Name() != spalte.Spalte)
        spalte.Schluessel << felder.Items(0)->Name();
    return spalte;
}

// The columns of the keys on QJ_ADR that the database lacks, as far as the database has them.
std::vector<TVerweisSpalte> VerweisSpalten(FbQuery &Query, TJqnFIBDef &Definition)
{
    std::vector<TVerweisSpalte> spalten;
    for (const TFehlenderSchluessel &s : FehlendeSchluessel(Query, Definition))
        if (s.Verweis && FieldExists(Query, s.Tabelle->Name(), s.Verweis->Field()))
            spalten.push_back(Verweisspalte(*s.Tabelle, *s.Verweis));
    return spalten;
}

// The address columns the definition wants a value in that the database lets be empty (an
// earlier form of the repair emptied them).
std::vector<TVerweisSpalte> PflichtspaltenOhneNotNull(FbQuery &Query, TJqnFIBDef &Definition)
{
    std::vector<TVerweisSpalte> spalten;
    TIBdefTableCollection &tabellen = Definition.Table();
    for (int t = 0; t < tabellen.Count(); ++t) {
        TTableItem *tabelle = tabellen.Items(t);
        for (int k = 0; k < tabelle->ForeignKeys().Count(); ++k) {
            TForeignKeyItem *verweis = tabelle->ForeignKeys().Items(k);
            if (verweis->ReferenceTable() != Adressen)
                continue;
            TVerweisSpalte spalte = Verweisspalte(*tabelle, *verweis);
            if (spalte.Pflicht && FieldExists(Query, spalte.Tabelle, spalte.Spalte)
                && !LiveNotNull(Query, spalte.Tabelle, spalte.Spalte))
                spalten.push_back(spalte);
        }
    }
    return spalten;
}

// The short name of a stand-in begins so.
const QString ErsatzAnfang = QStringLiteral("Gelöschte Adresse");

// The highest id that an address or any column that names one holds, those of the keys the
// database lacks and dangling ones included.
int HoechsteGenannteAdresse(FbQuery &Query, TJqnFIBDef &Definition)
{
    int hoechste = 0;
    for (const TIdSpalte &spalte : SpaltenMitIds(Definition).value(Adressen))
        if (FieldExists(Query, spalte.Tabelle, spalte.Feld)
            && (spalte.ArtFeld.isEmpty() || FieldExists(Query, spalte.Tabelle, spalte.ArtFeld)))
            hoechste = std::max(hoechste, ExecSelectInteger(Query, QStringLiteral("SELECT MAX(%2) FROM %1")
                                                                       .arg(spalte.Tabelle, spalte.Ausdruck())));
    return hoechste;
}

QString ErsatzName(int Id)
{
    return ErsatzAnfang + QStringLiteral(" %1").arg(Id);
}

void ErsatzAnlegen(FbQuery &Query, int ID, const QString &Kurz)
{
    Query.setSql(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (:ID, 'S', :KURZ)"));
    Query.param(QStringLiteral("ID")).setInt(ID);
    Query.param(QStringLiteral("KURZ")).setText(Kurz);
    Query.execute();
}

// The rows of Spalte that Auswahl (Fehlt or Leer) selects, in the order of their key: where each
// stands in a protocol line ("Tabelle (Schlüssel).Spalte: ") and its value; with Zeiger also
// each row's RDB$DB_KEY, by which it is written without looking for it again.
std::vector<std::pair<QString, int>> Zeilen(FbDataSet &DataSet, const TVerweisSpalte &Spalte, const QString &Auswahl,
                                            std::vector<FbValue> *Zeiger = nullptr)
{
    const int erstes = Zeiger ? 1 : 0;
    QString felder = Zeiger ? QStringLiteral("T.RDB$DB_KEY, ") : QString();
    QStringList ordnung;
    for (int k = 0; k < Spalte.Schluessel.size(); ++k) {
        felder += QStringLiteral("T.%1, ").arg(Spalte.Schluessel[k]);
        ordnung << QString::number(erstes + k + 1);
    }
    ordnung << QString::number(erstes + Spalte.Schluessel.size() + 1);
    OpenSQL(DataSet, Auswahl.arg(Spalte.Tabelle, Spalte.Spalte, felder) + QStringLiteral(" ORDER BY ") + ordnung.join(u','),
            false);
    DataSet.fetchAll();
    std::vector<std::pair<QString, int>> zeilen;
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        QStringList werte;
        for (int k = 0; k < Spalte.Schluessel.size(); ++k)
            werte << Spalte.Schluessel[k] + u' ' + DataSet.field(erstes + k).asText();
        QString ort = Spalte.Tabelle;
        if (!werte.isEmpty())
            ort += QStringLiteral(" (%1)").arg(werte.join(QStringLiteral(", ")));
        zeilen.emplace_back(ort + u'.' + Spalte.Spalte + QStringLiteral(": "),
                            DataSet.field(erstes + static_cast<int>(Spalte.Schluessel.size())).asInt());
        if (Zeiger)
            Zeiger->push_back(DataSet.field(0).value());
    }
    DataSet.close();
    return zeilen;
}

// The rows of one column that name no address, read once.
struct TVerwaist {
    const TVerweisSpalte *Spalte;
    std::vector<std::pair<QString, int>> Zeilen;
    std::vector<FbValue> Zeiger;  // RDB$DB_KEY of each row
};

// One protocol line per row of Verwaist, in the order of its key.
QStringList ZeilenOhneAdresse(const TVerwaist &Verwaist, const QSet<int> &Ersatz)
{
    QStringList zeilen;
    for (const auto &[ort, id] : Verwaist.Zeilen) {
        if (id == 0 && !Verwaist.Spalte->Pflicht)
            zeilen << ort + QStringLiteral("0 (niemand), Verweis geleert");
        else if (id == 0)
            zeilen << ort + QStringLiteral("0 (niemand), verweist nun auf \"%1\"").arg(ErsatzName(id));
        else if (Ersatz.contains(id))
            zeilen << ort + QStringLiteral("Adresse %1 fehlt, verweist nun auf \"%2\"").arg(id).arg(ErsatzName(id));
        else
            zeilen << ort + QStringLiteral("Adresse %1 fehlt, Verweis geleert").arg(id);
    }
    return zeilen;
}

// Sets the column of Verwaist to Wert (NULL when null) in each of its rows that Welche picks.
template <typename Auswahl>
void Schreiben(FbQuery &Query, const TVerwaist &Verwaist, const QVariant &Wert, Auswahl Welche)
{
    Query.setSql(QStringLiteral("UPDATE %1 SET %2=:WERT WHERE RDB$DB_KEY=:ZEIGER")
                     .arg(Verwaist.Spalte->Tabelle, Verwaist.Spalte->Spalte));
    for (size_t z = 0; z < Verwaist.Zeilen.size(); ++z) {
        if (!Welche(Verwaist.Zeilen[z].second))
            continue;
        Query.param(QStringLiteral("WERT")).setVariant(Wert);
        Query.param(QStringLiteral("ZEIGER")).setValue(Verwaist.Zeiger[z]);
        Query.execute();
    }
}

}  // namespace

QStringList TdmKorrektur::AddressKeysMissing()
{
    if (!TableExists(qu, Adressen))
        return {};
    TJqnFIBDef &definition = Definition();
    QStringList namen;
    for (const TFehlenderSchluessel &s : FehlendeSchluessel(qu, definition))
        namen << s.Name;
    CommitIfActive(tr);
    return namen;
}

QStringList TdmKorrektur::KeysLeftOutOfUpgrade()
{
    if (!TableExists(qu, QStringLiteral("QJ_PAR"))) {
        RollbackIfActive(tr);
        return {};
    }
    const QStringList anwesenheit = AttendanceKeyLeftOut();
    const int stored = GetParInt(QStringLiteral("PROJEKTBUILD"));
    // A database not in use has nothing the keys could refuse; its install comes after them.
    const bool ohneKette = stored == TDatenbank::ProgrammBuild || (stored == 0 && !InGebrauch());
    CommitIfActive(tr);
    if (ohneKette)
        return anwesenheit;
    return anwesenheit + AddressKeysMissing();
}

void TdmKorrektur::AddAddressKeys()
{
    if (!TableExists(qu, Adressen)) {
        RollbackIfActive(tr);
        return;
    }
    FillRequiredAddressColumns();
    const std::vector<TFehlenderSchluessel> fehlend = FehlendeSchluessel(qu, Definition());
    CommitIfActive(tr);
    Stand.SchluesselOffen.clear();
    for (const TFehlenderSchluessel &s : fehlend)
        Stand.SchluesselOffen << s.Name;
    if (fehlend.empty())
        return;
    RepairDanglingAddressReferences();
    Stand.VerweiseRepariert = true;
    const bool kurznameOffen = std::any_of(fehlend.begin(), fehlend.end(), [](const auto &s) { return !s.Verweis; });
    if (kurznameOffen) {
        // The short names are made unique again after the stand-ins of the repair came in.
        const auto korrektur = std::find_if(Corrections().begin(), Corrections().end(),
                                            [](const TKorrektur &k) { return k.Run == KorrekturKurznamen; });
        TKorrekturLauf lauf{*this, qu, 0, TLand::Standard};
        if (korrektur != Corrections().end()) {
            if (KurznamenFertig)
                KurznamenDerErsatzadressen(lauf);
            else
                korrektur->Run(lauf);
            dt.close();
            WriteMark(qu, korrektur->Marke());
            CommitIfActive(tr);
        }
    }
    for (const TFehlenderSchluessel &s : fehlend) {
        ExecSQL(qu, s.SQL);
        CommitIfActive(tr);
        Stand.SchluesselOffen.removeOne(s.Name);
        Stand.SchluesselAngelegt << s.Name;
    }
}

void TdmKorrektur::RepairDanglingAddressReferences()
{
    if (!TableExists(qu, Adressen))
        return;
    const std::vector<TVerweisSpalte> spalten = VerweisSpalten(qu, Definition());
    // A column that may be empty by the definition may be empty live too before it is emptied;
    // one that must hold a value keeps its NOT NULL.
    for (const TVerweisSpalte &s : spalten) {
        if (!s.Pflicht && LiveNotNull(qu, s.Tabelle, s.Spalte)) {
            ExecSQL(qu, QStringLiteral("ALTER TABLE %1 ALTER %2 DROP NOT NULL").arg(s.Tabelle, s.Spalte));
            CommitIfActive(tr);
        }
    }
    // Each column's rows that name no address are looked for once. One outcome per missing id:
    // a stand-in when any column that must hold a value names it, 0 (nobody) too, since such a
    // column cannot be emptied.
    std::vector<TVerwaist> verwaist;
    QSet<int> ersatz;
    for (const TVerweisSpalte &s : spalten) {
        TVerwaist v{&s, {}, {}};
        v.Zeilen = Zeilen(dt, s, Fehlt, &v.Zeiger);
        if (s.Pflicht)
            for (const auto &zeile : v.Zeilen)
                ersatz.insert(zeile.second);
        if (!v.Zeilen.empty())
            verwaist.push_back(std::move(v));
    }
    QList<int> ersatzSortiert(ersatz.begin(), ersatz.end());
    std::sort(ersatzSortiert.begin(), ersatzSortiert.end());
    QStringList protokoll;
    for (const TVerwaist &v : verwaist)
        protokoll << ZeilenOhneAdresse(v, ersatz);
    QStringList angelegt;
    for (const int id : ersatzSortiert) {
        if (id == 0)
            continue;
        ErsatzAnlegen(qu, id, ErsatzName(id));
        angelegt << QStringLiteral("Adresse %1 fehlt: als \"%2\" (Adressart S) angelegt").arg(id).arg(ErsatzName(id));
    }
    if (ersatz.contains(0)) {
        const int id = ErsatzFuerNiemand(angelegt);
        for (const TVerwaist &v : verwaist)
            if (v.Spalte->Pflicht)
                Schreiben(qu, v, id, [](int Id) { return Id == 0; });
    }
    const qsizetype verweise = protokoll.size();
    protokoll = angelegt + protokoll;
    // What still names no address is emptied; the ids with a stand-in keep their references.
    for (const TVerwaist &v : verwaist)
        if (!v.Spalte->Pflicht)
            Schreiben(qu, v, QVariant(), [&ersatz](int Id) { return Id == 0 || !ersatz.contains(Id); });
    if (protokoll.isEmpty()) {
        CommitIfActive(tr);
        return;
    }
    // Written before the commit: a stop in between repairs again at the next start and writes
    // the protocol anew; a protocol that cannot be written leaves the references as they were.
    CommitWithProtocol(QStringLiteral("Quendel_Korrektur_Adressverweise.txt"),
                       QStringLiteral("Verweise auf nicht mehr vorhandene Adressen:"), protokoll,
                       {QStringLiteral("Beim Update wurden Verweise auf Adressen, die es nicht mehr gibt, geleert oder auf "
                                       "eine Ersatzadresse \"%1 …\" gesetzt (%2).")
                            .arg(ErsatzAnfang, Anzahl(verweise, "Verweis", "Verweise")),
                        QStringLiteral("Bitte prüfen Sie die im Protokoll genannten Einträge und tragen Sie dort, wo nötig, "
                                       "die richtige Adresse ein.")});
}

void TdmKorrektur::CommitWithProtocol(const QString &Datei, const QString &Ueberschrift, const QStringList &Zeilen,
                                      const TProtokollMeldung &Meldung)
{
    const QStringList text = KorrekturProtokollText(Datei, Ueberschrift, Zeilen);
    try {
        KorrekturProtokollSpeichern(Datei, text);
    } catch (...) {
        RollbackIfActive(tr);
        throw;
    }
    CommitIfActive(tr);
    KorrekturProtokollZeigen(Datei, Meldung, Zeilen);
}

int TdmKorrektur::ErsatzFuerNiemand(QStringList &Angelegt)
{
    // Made by an earlier repair already, or named so by the user: nobody stays one address.
    qu.setSql(QStringLiteral("SELECT MIN(ID) FROM QJ_ADR WHERE TRIM(ART)='S' AND KURZ=:KURZ"));
    qu.param(QStringLiteral("KURZ")).setText(ErsatzName(0));
    qu.execute();
    const int vorhanden = qu.field(0).asInt();
    qu.close();
    if (vorhanden != 0)
        return vorhanden;
    // No address has the id 0 (the daily update removes one): the stand-in of nobody gets an
    // id of its own that no row names yet, past the stand-ins and every id a reference holds
    // (one written past a lagging generator, a dangling one that is about to be emptied, a
    // user of the log book); the generator follows, so that no later address gets such an id.
    const int id = std::max(NewGeneratorId(Adressen), HoechsteGenannteAdresse(qu, Definition()) + 1);
    if (GetGeneratorValue(qu, Adressen) < id)
        ExecSQL(qu, QStringLiteral("SET GENERATOR QJ_ADR TO %1").arg(id));
    ErsatzAnlegen(qu, id, ErsatzName(0));
    Angelegt << QStringLiteral("0 (niemand): als \"%1\" (Adressart S, Nr. %2) angelegt").arg(ErsatzName(0)).arg(id);
    return id;
}

void TdmKorrektur::FillRequiredAddressColumns()
{
    const std::vector<TVerweisSpalte> spalten = PflichtspaltenOhneNotNull(qu, Definition());
    Stand.PflichtspaltenOffen.clear();
    for (const TVerweisSpalte &s : spalten)
        Stand.PflichtspaltenOffen << s.Tabelle + u'.' + s.Spalte;
    QStringList angelegt, protokoll;
    for (const TVerweisSpalte &s : spalten) {
        const auto leer = Zeilen(dt, s, Leer);
        if (leer.empty())
            continue;
        const int niemand = ErsatzFuerNiemand(angelegt);
        for (const auto &zeile : leer)
            protokoll << zeile.first + QStringLiteral("leer, verweist nun auf \"%1\"").arg(ErsatzName(0));
        ExecSQL(qu, QStringLiteral("UPDATE %1 SET %2=%3 WHERE %2 IS NULL").arg(s.Tabelle, s.Spalte).arg(niemand));
    }
    if (protokoll.isEmpty())
        CommitIfActive(tr);
    else
        CommitWithProtocol(QStringLiteral("Quendel_Korrektur_Pflichtverweise.txt"),
                           QStringLiteral("Verweise ohne Wert in Spalten, die einen Wert brauchen:"), angelegt + protokoll,
                           {QStringLiteral("Beim Update wurde für %1 ohne Adresse die Ersatzadresse \"%2\" eingetragen, "
                                           "weil dort eine Adresse stehen muss.")
                                .arg(Anzahl(protokoll.size(), "Eintrag", "Einträge"), ErsatzName(0)),
                            QStringLiteral("Bitte prüfen Sie die im Protokoll genannten Einträge und tragen Sie dort, wo "
                                           "nötig, die richtige Adresse ein.")});
    // The engine checks the rows when the column must hold a value again: after their commit.
    for (const TVerweisSpalte &s : spalten) {
        ExecSQL(qu, QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(s.Tabelle, s.Spalte));
        CommitIfActive(tr);
        Stand.PflichtspaltenOffen.removeOne(s.Tabelle + u'.' + s.Spalte);
    }
}


namespace {

// Kurz cut to at most Laenge characters, without splitting a letter outside the Basic
// Multilingual Plane (two UTF-16 units).
QString Gekuerzt(const QString &Kurz, int Laenge)
{
    QString text = Kurz.left(Laenge);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

// Whether an address of Art has the key of Kurz already, as the trigger of QJ_ADR stored it.
bool SchluesselVergeben(FbQuery &Query, const QString &Art, const QString &Kurz)
{
    const QString schluessel = Art + u':' + Norm(Query, Kurz);
    Query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZNORM=:SCHLUESSEL"));
    Query.param(QStringLiteral("SCHLUESSEL")).setText(schluessel);
    Query.execute();
    const bool vergeben = Query.field(0).asInt() > 0;
    Query.close();
    return vergeben;
}

// NurErsatz: only the addresses whose key begins as the stand-ins' of the repair of references,
// when every other address has its unique key in today's form (see KurznamenDerErsatzadressen).
void KurznamenEindeutig(TKorrekturLauf &L, const QString &Protokoll, bool NurErsatz = false)
{
    FbDataSet &dt = L.Module.dt;
    TSqlWerte werte;
    // A group of names that a stand-in is in holds its key, "S:GELÖSCHTE ADRESSE ...".
    const QString ersatz = NurErsatz ? QStringLiteral(" AND A.KURZNORM STARTING WITH ")
                                           + werte.Platzhalter(QStringLiteral("ERSATZ"),
                                                               QStringLiteral("S:") + Norm(L.qu, ErsatzAnfang))
                                     : QString();
    // The addresses that have a key (QJ_ADR_BIU): not those without a kind nor the facilities'.
    OpenSQL(dt,
            QStringLiteral("SELECT A.ID, A.ART, A.KURZ, (SELECT NORM FROM QJ_KURZNORM(A.KURZ)) AS NORM FROM QJ_ADR A "
                           "WHERE TRIM(COALESCE(A.ART, '')) NOT IN ('', 'E')%1 ORDER BY 2, 4, 1")
                .arg(ersatz),
            werte);
    dt.fetchAll();
    QSet<QString> vergeben;  // kind and normalised name of every address read
    auto schluessel = [](const QString &Art, const QString &Norm) { return Art + u'\x1F' + Norm; };
    for (dt.first(); !dt.eof(); dt.next())
        if (!dt.field(QStringLiteral("NORM")).isNull())
            vergeben.insert(schluessel(dt.field(QStringLiteral("ART")).asText(), dt.field(QStringLiteral("NORM")).asText()));
    QStringList protokoll;
    QString vorher;
    for (dt.first(); !dt.eof(); dt.next()) {
        if (dt.field(QStringLiteral("NORM")).isNull())
            continue;
        const QString art = dt.field(QStringLiteral("ART")).asText();
        const QString gruppe = schluessel(art, dt.field(QStringLiteral("NORM")).asText());
        const bool doppelt = gruppe == vorher;
        vorher = gruppe;
        if (!doppelt)
            continue;
        const QString kurz = dt.field(QStringLiteral("KURZ")).asText();
        QString neu;
        for (int n = 2;; ++n) {
            const QString zusatz = QStringLiteral(" (%1)").arg(n);
            neu = Gekuerzt(kurz, KurzLaenge - zusatz.size()).trimmed() + zusatz;
            const QString frei = schluessel(art, Norm(L.qu, neu));
            // The addresses not read hold their keys in the table.
            if (!vergeben.contains(frei) && !(NurErsatz && SchluesselVergeben(L.qu, art.trimmed(), neu))) {
                vergeben.insert(frei);
                break;
            }
        }
        L.qu.setSql(QStringLiteral("UPDATE QJ_ADR SET KURZ=:KURZ WHERE ID=:ID"));
        L.qu.param(QStringLiteral("KURZ")).setText(neu);
        L.qu.param(QStringLiteral("ID")).setInt(dt.field(QStringLiteral("ID")).asInt());
        L.qu.execute();
        protokoll << QStringLiteral("Adressart %1, Nr. %2: \"%3\" heißt nun \"%4\"")
                         .arg(art)
                         .arg(dt.field(QStringLiteral("ID")).asInt())
                         .arg(kurz, neu);
    }
    dt.close();
    // Every row gets its key anew from the trigger of QJ_ADR, also one an earlier form of the
    // name computed. No row meets another's old key: a key already in today's form is today's
    // key of its row too, and of each group only one row kept its name. The stand-ins got
    // theirs when they came in, and a renamed row with its new name.
    if (!NurErsatz)
        ExecSQL(L.qu, QStringLiteral("UPDATE QJ_ADR A SET A.KURZNORM=NULL"));
    KorrekturProtokoll(Protokoll,
                       QStringLiteral("Die folgenden Adressen hatten denselben Kurznamen wie eine andere ihrer "
                                      "Adressart und wurden umbenannt:"),
                       protokoll,
                       {QStringLiteral("Beim Update wurde für %1 der Kurzname geändert, weil eine andere Adresse derselben "
                                       "Adressart denselben Kurznamen hatte.")
                            .arg(Anzahl(protokoll.size(), "Adresse", "Adressen")),
                        QStringLiteral("Bitte prüfen Sie die Adressen im Protokoll und geben Sie ihnen bei Bedarf einen "
                                       "treffenderen Namen."),
                        true});
}

// Each of the short-name corrections reads and keys every address; a later one in the same run
// finds that done.
void KurznamenEinmal(TKorrekturLauf &L, const QString &Protokoll)
{
    if (L.Module.KurznamenFertig)
        return;
    KurznamenEindeutig(L, Protokoll);
    L.Module.KurznamenFertig = true;
}

}  // namespace

void KorrekturKurznamen(TKorrekturLauf &L)
{
    KurznamenEinmal(L, QStringLiteral("Quendel_Korrektur_2537.txt"));
}

void KorrekturKurznamenNormalform(TKorrekturLauf &L)
{
    KurznamenEinmal(L, QStringLiteral("Quendel_Korrektur_2538.txt"));
}

void KurznamenDerErsatzadressen(TKorrekturLauf &L)
{
    KurznamenEindeutig(L, QStringLiteral("Quendel_Korrektur_2537.txt"), true);
}

void KorrekturKurznamenFormatzeichen(TKorrekturLauf &L)
{
    KurznamenEinmal(L, QStringLiteral("Quendel_Korrektur_2539.txt"));
}
