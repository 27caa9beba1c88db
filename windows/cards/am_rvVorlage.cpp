/*
 * Keeps the sections of a card together with their stored position and visibility. InitKarte
 * empties the list, AddModul then reads the stored layout of a section, inserts a row where the
 * role has none and sorts the section in. The layout dialog changes the entries of sl_Module in
 * memory; afterwards they are either written to the database or read back from it. Reading goes
 * through the read-only trans, while writing binds qu to a write action.
 */
#include "am_rvVorlage.h"

#include "EventGuard.h"
#include "SchreibAktion.h"
#include "am_rvDesign.h"
#include "dm_Datenbank.h"
#include "dm_Recht.h"
#include "vz7_fib.h"
#include "vz7_str_numbers.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

// This text is also the sort key in AddModul: position first, then visibility, then caption.
QString ModulZeile(const TvzkrvModul &Modul)
{
    return IntToStrZ4(Modul.Folge) + u';' + BoolToJN(Modul.Sichtbar) + u';' + Modul.Caption;
}

}  // namespace

Tam_rvVorlage::Tam_rvVorlage(QWidget *Parent)
    : Tam_rvGrundlage(Parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(trans),
      qu(trans)
{
    setObjectName(QStringLiteral("am_rvVorlage"));
    ax_Design = new QAction(QStringLiteral("Ansicht anpassen"), ax);
    ax_Design->setObjectName(QStringLiteral("ax_Design"));
    ax_Design->setProperty("Category", QStringLiteral("Vorlage"));
    ax_Design->setVisible(false);
    pu->addAction(ax_Design);
    Ansichtanpassen1 = ax_Design;
    connect(ax_Design, &QAction::triggered, this, guarded([this](bool) { ax_DesignExecute(); }));
    Components.Add(dt);
    Components.Add(qu);
    AssignDatabaseToComponents(&Components, trans, Datenbank().dbMandant.Connection(), 99);
}

Tam_rvVorlage::~Tam_rvVorlage() = default;

void Tam_rvVorlage::InitKarte()
{
    Tam_rvGrundlage::InitKarte();
    sl_Module.clear();
    ax_Design->setVisible(false);
    Initialisiert = true;
}

QString Tam_rvVorlage::RollenBedingung(int Role)
{
    return Role != 0 ? QStringLiteral(" AND ROLLE_ID=") + QString::number(Role) : QStringLiteral(" AND ROLLE_ID IS NULL");
}

// Only the first row of the result is read. With Role 3 and rows for 3 and for NULL, NULLS LAST
// puts the row of role 3 in front. When nothing is found, Folge, Sichtbar and OwnRow keep the
// caller's values, on which AddModul relies for its defaults.
bool Tam_rvVorlage::LeseModul(int ModulId, int Quelle, int Role, int &Folge, bool &Sichtbar, bool &OwnRow)
{
    // The role's own row first, then the one without a role; the oldest of each.
    QString Rollen = QStringLiteral(" AND ROLLE_ID IS NULL");
    if (Role != 0)
        Rollen = QStringLiteral(" AND (ROLLE_ID=") + QString::number(Role) + QStringLiteral(" OR ROLLE_ID IS NULL)");
    OpenSQL(dt, QStringLiteral("SELECT SICHTBAR, FOLGE, ROLLE_ID FROM QJ_RVMODULE WHERE MODUL_ID=") + QString::number(ModulId)
                    + QStringLiteral(" AND QUELLE=") + QString::number(Quelle) + Rollen
                    + QStringLiteral(" ORDER BY ROLLE_ID NULLS LAST, ID"));
    const bool Found = !dt.eof();
    if (Found) {
        Sichtbar = IsJaText(dt.field(QStringLiteral("SICHTBAR")).asText());
        Folge = dt.field(QStringLiteral("FOLGE")).asInt();
        // Without a role the query returns only rows without one, so a row found is the user's
        // own.
        OwnRow = Role == 0 || !dt.field(QStringLiteral("ROLLE_ID")).isNull();
    }
    dt.close();
    return Found;
}

TvzkrvModul *Tam_rvVorlage::AddModul(int ModulId, const QString &Caption, std::function<void()> OnRender,
                                     bool Sichtbar, int Quelle)
{
    const int Role = dmRecht().GetRolleID();
    // The default position is the number of modules registered so far: the third module gets 2.
    // LeseModul overwrites it when a row exists.
    int Folge = static_cast<int>(sl_Module.size());
    bool Sicht = Sichtbar;
    bool OwnRow = false;
    // A row without a role supplies the values but is not the role's own, so a copy is inserted
    // for the role. ModuleSpeichern needs that row, since it only updates.
    if (!LeseModul(ModulId, Quelle, Role, Folge, Sicht, OwnRow) || !OwnRow) {
        // trans is read-only, so qu has to be bound to a write action before the insert.
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        aktion.Bind(qu);
        qu.setSql(QStringLiteral("INSERT INTO QJ_RVMODULE ( ID, MODUL_ID, SICHTBAR, FOLGE, QUELLE, ROLLE_ID) VALUES "
                                 " (:ID,:MODUL_ID,:SICHTBAR,:FOLGE,:QUELLE,:ROLLE_ID)"));
        SetParamIntegerNotNull(qu, QStringLiteral("ID"), Datenbank().GenID(QStringLiteral("QJ_RVMODULE")));
        SetParamIntegerNotNull(qu, QStringLiteral("MODUL_ID"), ModulId);
        SetParamJN(qu, QStringLiteral("SICHTBAR"), Sicht);
        SetParamIntegerNotNull(qu, QStringLiteral("FOLGE"), Folge);
        SetParamIntegerNotNull(qu, QStringLiteral("QUELLE"), Quelle);
        SetParamInteger(qu, QStringLiteral("ROLLE_ID"), Role);  // no role: NULL
        qu.execute();
        aktion.Commit();
    }
    auto Modul = std::make_shared<TvzkrvModul>(TvzkrvModul{ModulId, Quelle, Folge, Sicht, Caption, std::move(OnRender)});
    // The list entry shares ownership of the module; the raw pointer returned below stays valid at
    // least until InitKarte clears the list.
    sl_Module.append(TvzkrvModulZeile{ModulZeile(*Modul), Modul});
    // Sorting after each registration keeps the list in display order; modules with equal texts
    // stay in the order of their registration.
    std::stable_sort(sl_Module.begin(), sl_Module.end(), [](const TvzkrvModulZeile &A, const TvzkrvModulZeile &B) {
        return A.Text.compare(B.Text, Qt::CaseInsensitive) < 0;
    });
    ax_Design->setVisible(true);
    return Modul.get();
}

void Tam_rvVorlage::DoJump(int JumpNo)
{
    FolgeLink(JumpNo, [](int Code, int Index) { Datenbank().PostNavigation(Code, Index); });
}

void Tam_rvVorlage::ax_DesignExecute()
{
    // The dialog is given the card's top left corner in screen coordinates.
    const QPoint Position = mapToGlobal(QPoint(0, 0));
    if (am_rvDesign().Execute(this, sl_Module, Position.x(), Position.y()))
        ModuleSpeichern();
    else
        ModuleNeuLesen();
}

void Tam_rvVorlage::ModuleSpeichern()
{
    const int Role = dmRecht().GetRolleID();
    // One write action covers the whole layout, with a single Commit after the last module.
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    aktion.Bind(qu);
    for (const TvzkrvModulZeile &Zeile : sl_Module) {
        const TvzkrvModul &Modul = *Zeile.Modul;
        ExecSQL(qu, QStringLiteral("UPDATE QJ_RVMODULE SET SICHTBAR=\"") + BoolToJN(Modul.Sichtbar)
                        + QStringLiteral("\",FOLGE=") + QString::number(Modul.Folge)
                        + QStringLiteral(" WHERE MODUL_ID=") + QString::number(Modul.ModulId)
                        + QStringLiteral(" AND QUELLE=") + QString::number(Modul.Quelle) + RollenBedingung(Role));
    }
    aktion.Commit();
}

void Tam_rvVorlage::ModuleNeuLesen()
{
    const int Role = dmRecht().GetRolleID();
    for (const TvzkrvModulZeile &Zeile : sl_Module) {
        TvzkrvModul &Modul = *Zeile.Modul;
        bool OwnRow = false;
        // Position and visibility are passed by reference, so the stored values go straight into
        // the module and replace what the dialog changed.
        LeseModul(Modul.ModulId, Modul.Quelle, Role, Modul.Folge, Modul.Sichtbar, OwnRow);
    }
}
