/*
 * Edits one entry of a code list in a modal dialog whose two line edits are bound to the columns
 * KURZ and BEZ of the dataset dt. Neu opens it on an appended row, Bearbeiten on an existing one;
 * both note the list number and the old short name for the later checks. Closing with OK runs
 * Pruefen, gives a new row its id, posts it and reloads the settings cache, in that order. Closing
 * in another way cancels the edit and rolls back.
 */
#include "am_UniversEingabe.h"

#include "CaseMap.h"
#include "SchreibAktion.h"
#include "FbFieldLink.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "qj_const_univers.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

Tam_UniversEingabe::Tam_UniversEingabe(QWidget *parent) : Td_FormFIB(parent)
{
    setObjectName(QStringLiteral("am_UniversEingabe"));
    setWindowTitle(QStringLiteral("Listenparameter"));
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    auto box = [&](QGroupBox *&Box, QLineEdit *&Edit, const char *Name, const QString &Caption, const char *Field) {
        Box = new QGroupBox(Caption, client);
        Box->setObjectName(QString::fromLatin1(Name));
        auto *l = new QVBoxLayout(Box);
        Edit = new QLineEdit(Box);
        // mid(3) drops the prefix "gb_", so the box name "gb_Kurz" gives the edit name "ed_Kurz".
        Edit->setObjectName(QStringLiteral("ed_") + QString::fromLatin1(Name).mid(3));
        l->addWidget(Edit);
        layout->addWidget(Box);
        new FbFieldLink(dt, QString::fromLatin1(Field), Edit, Edit);
    };
    box(gb_Kurz, ed_Kurz, "gb_Kurz", QStringLiteral("Kurzname (muss eindeutig sein)"), "KURZ");
    box(gb_Bez, ed_Bez, "gb_Bez", QStringLiteral("Bezeichnung"), "BEZ");
    layout->addStretch();
    InsertClient(client);
    resize(420, 200);
    dt.setInsertSql(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ, MITKURZ, FARBE, MUSTER) VALUES "
                                   "(:ID, :TITEL_ID, :KURZ, :BEZ, :MITKURZ, :FARBE, :MUSTER)"));
    dt.setUpdateSql(QStringLiteral("UPDATE QJ_UNIVERS SET TITEL_ID=:TITEL_ID, KURZ=:KURZ, BEZ=:BEZ, MITKURZ=:MITKURZ, "
                                   "FARBE=:FARBE, MUSTER=:MUSTER WHERE ID=:OLD_ID"));
    dt.setRefreshSql(QStringLiteral("SELECT * FROM QJ_UNIVERS WHERE ID=:ID"));
}

Tam_UniversEingabe::~Tam_UniversEingabe() = default;

bool Tam_UniversEingabe::Zeigen()
{
    ed_Kurz->setFocus();
    const bool ok = ShowModal() == mrOk;
    dt.close();
    return ok;
}

int Tam_UniversEingabe::Neu(int ListNr, const QString &ListName)
{
    setWindowTitle(QStringLiteral("Neuer Listenparameter für ") + ListName);
    TitelID = ListNr;
    // An empty old name switches off the test for protected names in Pruefen, which concerns
    // renaming.
    AlterKurz.clear();
    OpenByID(dt, QStringLiteral("QJ_UNIVERS"), 0);
    dt.append();
    // The dialog has no control for TITEL_ID, so the row gets its list here.
    dt.field(QStringLiteral("TITEL_ID")).setInt(ListNr);
    int id = 0;
    // CloseQuery has assigned the id by now; it must be read before dt is closed.
    if (ShowModal() == mrOk)
        id = dt.field(QStringLiteral("ID")).asInt();
    dt.close();
    return id;
}

bool Tam_UniversEingabe::Bearbeiten(int ID, const QString &ListName)
{
    setWindowTitle(QStringLiteral("Listenparameter für ") + ListName + QStringLiteral(" bearbeiten"));
    if (OpenByID(dt, QStringLiteral("QJ_UNIVERS"), ID) == 0 || dt.eof()) {
        dt.close();
        return false;
    }
    TitelID = dt.field(QStringLiteral("TITEL_ID")).asInt();
    AlterKurz = dt.field(QStringLiteral("KURZ")).asText();
    dt.edit();
    return Zeigen();
}

bool Tam_UniversEingabe::Pruefen()
{
    if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()))
        emit edit->editingFinished();
    const QString kurz = dt.field(QStringLiteral("KURZ")).asText();
    if (CheckFieldRequired(dt.field(QStringLiteral("KURZ")), gb_Kurz->title(), ed_Kurz))
        return false;
    // The names are compared trimmed and in upper case, so changing "abc" to "ABC" is not a rename
    // and passes even for a protected entry.
    if (!AlterKurz.isEmpty() && UpperChars(kurz.trimmed()) != UpperChars(AlterKurz.trimmed())) {
        for (const TUniversKurzNichtAenderbarRecord &rec : UniversKurzNichtAenderbar) {
            if (rec.Nr == TitelID && UpperChars(rec.Kurz.toString()) == UpperChars(AlterKurz.trimmed())) {
                ShowInfoBox(QStringLiteral("Der Kurzname ") + AlterKurz
                            + QStringLiteral(" wird vom Programm benötigt und darf nicht geändert werden."));
                // The old name goes back into the field, so the user continues from a valid state.
                dt.field(QStringLiteral("KURZ")).setText(AlterKurz);
                ed_Kurz->setFocus();
                return false;
            }
        }
    }
    // ID<>:ID keeps an existing entry from colliding with itself. A new row has no id yet, because
    // CloseQuery assigns it after these checks.
    qu.setSql(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=:T AND UPPER(KURZ)=:KURZ AND ID<>:ID"));
    qu.param(QStringLiteral("T")).setInt(TitelID);
    qu.param(QStringLiteral("KURZ")).setText(UpperChars(kurz));
    qu.param(QStringLiteral("ID")).setInt(dt.field(QStringLiteral("ID")).asInt());
    qu.execute();
    const bool vorhanden = !qu.eof();
    qu.close();
    if (vorhanden) {
        ShowInfoBox(QStringLiteral("Der Listenparameter ") + kurz + QStringLiteral(" existiert bereits."));
        ed_Kurz->setFocus();
        return false;
    }
    return !CheckFieldRequired(dt.field(QStringLiteral("BEZ")), gb_Bez->title(), ed_Bez);
}

bool Tam_UniversEingabe::CloseQuery()
{
    if (ModalResult() != mrOk) {
        CancelIfEditing(&dt);
        EndTransaction(TARollback);
        return true;
    }
    if (!Pruefen())
        return false;
    // Drawn after the checks, so a rejected input uses up no generator value; an existing row
    // keeps its id.
    if (dt.field(QStringLiteral("ID")).asInt() == 0)
        dt.field(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_UNIVERS"), 0));
    SaveAction([this](TSchreibAktion &) { PostIfEditing(&dt); });
    // Must follow the save, or the cache would be filled with the old entries.
    dmFast().LoadAll();
    return true;
}

Tam_UniversEingabe &am_UniversEingabe()
{
    return SingleInstance<Tam_UniversEingabe>::get();
}
