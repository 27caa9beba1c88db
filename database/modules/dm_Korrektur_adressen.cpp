// The repairs that let the engine keep the rules of addresses: references to addresses that no
// longer exist and short names of one kind that the key of kind and name does not tell apart.
// While the correction chain of a database still writes address columns, the structure upgrade
// leaves these keys out; AddAddressKeys repairs the data and adds them after the chain.

#include "dm_Korrektur.h"

#include "FbDataSet.h"
#include "FbQuery.h"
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

QString ErsatzName(int Id)
{
    return QStringLiteral("Gelöschte Adresse %1").arg(Id);
}

void ErsatzAnlegen(FbQuery &Query, int ID, const QString &Kurz)
{
    Query.setSql(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (:ID, 'S', :KURZ)"));
    Query.param(QStringLiteral("ID")).setInt(ID);
    Query.param(QStringLiteral("KURZ")).setText(Kurz);
    Query.execute();
}

// The rows of Spalte that Auswahl (Fehlt or Leer) selects, in the order of their key: where each
// stands in a protocol line ("Tabelle (Schlüssel).Spalte: ") and its value.
std::vector<std::pair<QString, int>> Zeilen(FbDataSet &DataSet, const TVerweisSpalte &Spalte, const QString &Auswahl)
{
    QString felder;
    QStringList ordnung;
    for (int k = 0; k < Spalte.Schluessel.size(); ++k) {
        felder += QStringLiteral("T.%1, ").arg(Spalte.Schluessel[k]);
        ordnung << QString::number(k + 1);
    }
    ordnung << QString::number(Spalte.Schluessel.size() + 1);
    OpenSQL(DataSet, Auswahl.arg(Spalte.Tabelle, Spalte.Spalte, felder) + QStringLiteral(" ORDER BY ") + ordnung.join(u','),
            false);
    DataSet.fetchAll();
    std::vector<std::pair<QString, int>> zeilen;
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        QStringList werte;
        for (int k = 0; k < Spalte.Schluessel.size(); ++k)
            werte << Spalte.Schluessel[k] + u' ' + DataSet.field(k).asText();
        QString ort = Spalte.Tabelle;
        if (!werte.isEmpty())
            ort += QStringLiteral(" (%1)").arg(werte.join(QStringLiteral(", ")));
        zeilen.emplace_back(ort + u'.' + Spalte.Spalte + QStringLiteral(": "),
                            DataSet.field(static_cast<int>(Spalte.Schluessel.size())).asInt());
    }
    DataSet.close();
    return zeilen;
}

// One protocol line per row of Spalte that names no address, in the order of its key.
QStringList ZeilenOhneAdresse(FbDataSet &DataSet, const TVerweisSpalte &Spalte, const QSet<int> &Ersatz)
{
    QStringList zeilen;
    for (const auto &[ort, id] : Zeilen(DataSet, Spalte, Fehlt)) {
        if (id == 0 && !Spalte.Pflicht)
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
    const int stored = GetParInt(QStringLiteral("PROJEKTBUILD"));
    // A database not in use has nothing the keys could refuse; its install comes after them.
    const bool ohneKette = stored == TDatenbank::ProgrammBuild || (stored == 0 && !InGebrauch());
    CommitIfActive(tr);
    if (ohneKette)
        return {};
    return AddressKeysMissing();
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
    // One outcome per missing id: a stand-in when any column that must hold a value names it,
    // 0 (nobody) too, since such a column cannot be emptied.
    QSet<int> ersatz;
    for (const TVerweisSpalte &s : spalten) {
        if (!s.Pflicht)
            continue;
        for (const QString &id : LiveNames(qu, Fehlt.arg(s.Tabelle, s.Spalte, QStringLiteral("DISTINCT"))))
            ersatz.insert(id.toInt());
    }
    // A column that may be empty by the definition may be empty live too before it is emptied;
    // one that must hold a value keeps its NOT NULL.
    for (const TVerweisSpalte &s : spalten) {
        if (!s.Pflicht && LiveNotNull(qu, s.Tabelle, s.Spalte)) {
            ExecSQL(qu, QStringLiteral("ALTER TABLE %1 ALTER %2 DROP NOT NULL").arg(s.Tabelle, s.Spalte));
            CommitIfActive(tr);
        }
    }
    QList<int> ersatzSortiert(ersatz.begin(), ersatz.end());
    std::sort(ersatzSortiert.begin(), ersatzSortiert.end());
    QStringList protokoll;
    // Each row is listed while its reference still names no address.
    for (const TVerweisSpalte &s : spalten)
        protokoll << ZeilenOhneAdresse(dt, s, ersatz);
    QStringList angelegt;
    for (const int id : ersatzSortiert) {
        if (id == 0)
            continue;
        ErsatzAnlegen(qu, id, ErsatzName(id));
        angelegt << QStringLiteral("Adresse %1 fehlt: als \"%2\" (Adressart S) angelegt").arg(id).arg(ErsatzName(id));
    }
    if (ersatz.contains(0)) {
        const int id = ErsatzFuerNiemand(angelegt);
        for (const TVerweisSpalte &s : spalten)
            if (s.Pflicht)
                ExecSQL(qu, QStringLiteral("UPDATE %1 SET %2=%3 WHERE %2=0").arg(s.Tabelle, s.Spalte).arg(id));
    }
    protokoll = angelegt + protokoll;
    // What still names no address is emptied; the ids with a stand-in keep their references.
    for (const TVerweisSpalte &s : spalten)
        ExecSQL(qu, QStringLiteral("UPDATE %1 T SET T.%2=NULL WHERE T.%2 IS NOT NULL AND NOT EXISTS "
                                   "(SELECT 1 FROM QJ_ADR A WHERE A.ID=T.%2)")
                        .arg(s.Tabelle, s.Spalte));
    if (protokoll.isEmpty()) {
        CommitIfActive(tr);
        return;
    }
    // Written before the commit: a stop in between repairs again at the next start and writes
    // the protocol anew; a protocol that cannot be written leaves the references as they were.
    CommitWithProtocol(QStringLiteral("Quendel_Korrektur_Adressverweise.txt"),
                       QStringLiteral("Verweise auf nicht mehr vorhandene Adressen:"), protokoll);
}

void TdmKorrektur::CommitWithProtocol(const QString &Datei, const QString &Ueberschrift, const QStringList &Zeilen)
{
    const QStringList text = KorrekturProtokollText(Datei, Ueberschrift, Zeilen);
    try {
        KorrekturProtokollSpeichern(Datei, text);
    } catch (...) {
        RollbackIfActive(tr);
        throw;
    }
    CommitIfActive(tr);
    KorrekturProtokollZeigen(Datei, text);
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
    // id of its own, past the stand-ins, also where the generator lags behind.
    const int hoechste = ExecSelectInteger(qu, QStringLiteral("SELECT MAX(ID) FROM QJ_ADR"));
    const int id = std::max(NewGeneratorId(Adressen), hoechste + 1);
    ErsatzAnlegen(qu, id, ErsatzName(0));
    Angelegt << QStringLiteral("0 (niemand): als \"%1\" (Adressart S, Nr. %2) angelegt").arg(ErsatzName(0)).arg(id);
    return id;
}

void TdmKorrektur::FillRequiredAddressColumns()
{
    const std::vector<TVerweisSpalte> spalten = PflichtspaltenOhneNotNull(qu, Definition());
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
                           QStringLiteral("Verweise ohne Wert in Spalten, die einen Wert brauchen:"), angelegt + protokoll);
    // The engine checks the rows when the column must hold a value again: after their commit.
    for (const TVerweisSpalte &s : spalten) {
        ExecSQL(qu, QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(s.Tabelle, s.Spalte));
        CommitIfActive(tr);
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

// NurArt: empty for every kind, else the one kind whose addresses are checked.
void KurznamenEindeutig(TKorrekturLauf &L, const QString &Protokoll, const QString &NurArt = QString())
{
    FbDataSet &dt = L.Module.dt;
    const QString art = NurArt.isEmpty() ? QString() : QStringLiteral("TRIM(A.ART)='%1'").arg(NurArt);
    // The addresses that have a key (QJ_ADR_BIU): not those without a kind nor the facilities'.
    OpenSQL(dt,
            QStringLiteral("SELECT A.ID, A.ART, A.KURZ, (SELECT NORM FROM QJ_KURZNORM(A.KURZ)) AS NORM FROM QJ_ADR A "
                           "WHERE TRIM(COALESCE(A.ART, '')) NOT IN ('', 'E') %1 ORDER BY 2, 4, 1")
                .arg(art.isEmpty() ? QString() : QStringLiteral("AND ") + art),
            false);
    dt.fetchAll();
    QSet<QString> vergeben;  // kind and normalised name of every address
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
            if (!vergeben.contains(frei)) {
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
    // key of its row too, and of each group only one row kept its name.
    ExecSQL(L.qu, QStringLiteral("UPDATE QJ_ADR A SET A.KURZNORM=NULL") + (art.isEmpty() ? QString() : QStringLiteral(" WHERE ") + art));
    KorrekturProtokoll(Protokoll,
                       QStringLiteral("Die folgenden Adressen hatten denselben Kurznamen wie eine andere ihrer "
                                      "Adressart und wurden umbenannt:"),
                       protokoll);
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
    KurznamenEindeutig(L, QStringLiteral("Quendel_Korrektur_2537.txt"), QStringLiteral("S"));
}

void KorrekturKurznamenFormatzeichen(TKorrekturLauf &L)
{
    KurznamenEinmal(L, QStringLiteral("Quendel_Korrektur_2539.txt"));
}
