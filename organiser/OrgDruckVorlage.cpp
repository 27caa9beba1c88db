/*
 * Drives the template dialog in two modes, told apart by FListe: null for a sheet, whose record is
 * loaded once, set for a list. In list mode the print callbacks move the list source row by row
 * and reload dt from its ID, so the variables read from dt follow the row being printed. FListe is
 * set just for the duration of DruckeListe.
 */
#include "OrgDruckVorlage.h"

#include "FbRowBuffer.h"
#include "vz7_fib.h"

#include <QProgressBar>
#include <QScopeGuard>

TOrgDruckVorlage::TOrgDruckVorlage(TOrdner Ordner, QWidget *parent) : Td_DruckVorlage(parent), FOrdner(std::move(Ordner))
{
}

bool TOrgDruckVorlage::DruckeBlatt(int ID)
{
    setWindowTitle(FOrdner.BlattCaption);
    SetExportVisible(false);
    FListe = nullptr;
    FTitel.clear();
    FAnzahl = 0;
    OpenByID(dt, FOrdner.Tabelle, ID);
    return ExecuteOhneSerienEmail(FOrdner.Blatt, QString());
}

bool TOrgDruckVorlage::DruckeListe(FbRowBuffer &ListSource, int Count, const QString &Title)
{
    if (FOrdner.Liste.isEmpty())
        return false;
    setWindowTitle(FOrdner.ListeCaption);
    FTitel = Title;
    FAnzahl = Count;
    SetExportVisible(true);
    FListe = &ListSource;
    // The row's ID is noted before printing because NextRecord moves the same cursor the caller's
    // list uses.
    const bool zeile = ListSource.isOpen() && ListSource.recordCount() > 0 && !ListSource.eof();
    const int id = zeile ? ListSource.field(QStringLiteral("ID")).asInt() : 0;
    // The guard also runs when printing throws: the cursor returns to its row and FListe doesn't
    // outlive the caller's source.
    const auto zurueck = qScopeGuard([&] {
        if (zeile)
            ListSource.locate(QStringLiteral("ID"), {id});
        FListe = nullptr;
    });
    return ExecuteOhneSerienEmail(FOrdner.Liste, QString());
}

void TOrgDruckVorlage::ZeileLaden()
{
    const bool zeile = FListe && FListe->isOpen() && FListe->recordCount() > 0 && !FListe->eof();
    // ID 0 stands for no row.
    OpenByID(dt, FOrdner.Tabelle, zeile ? FListe->field(QStringLiteral("ID")).asInt() : 0);
}

void TOrgDruckVorlage::BeforePrint(ReportWriter *Report)
{
    Td_DruckVorlage::BeforePrint(Report);
    // Loads the current row so that variables printed ahead of the list block already have a
    // record; a sheet's was opened in DruckeBlatt.
    if (FListe)
        ZeileLaden();
}

void TOrgDruckVorlage::NextRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende)
{
    Td_DruckVorlage::NextRecord(Report, Kennung, First, Ende);
    // Only Kennung is uppercased here, so FOrdner.Kennung must be given in capitals to match.
    if (Kennung.toUpper() != FOrdner.Kennung)
        return;
    if (!FListe) {
        Ende = true;
        return;
    }
    if (First) {
        FListe->first();
        FZeile = 1;
        tacho->setMaximum(FAnzahl + 1);
    } else {
        ++FZeile;
        FListe->next();
    }
    ZeileLaden();
    // Ende comes with the last row, not after it: with FAnzahl 3 the calls set FZeile 1, 2, 3 and
    // the third ends the block.
    Ende = FZeile >= FAnzahl;
}

bool TOrgDruckVorlage::GetListenVariable(ReportWriter *Report, const QString &Name, QString &Text)
{
    if (Name == u"UEBERSCHRIFT") {
        Text = FTitel;
        return true;
    }
    const bool bem = Name == u"BEM";
    if (!bem && Name.toUpper() != u"RTF")
        return false;
    Text.clear();
    if (Report && dt.isOpen() && dt.recordCount() > 0)
        DruckeMemoFeld(*Report, dt.field(bem ? QStringLiteral("BEM") : QStringLiteral("RTF")));
    return true;
}
