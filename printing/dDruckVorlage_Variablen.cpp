// The print-template base form: the variables it answers itself, the variables check, memo
// printing and the workbook export.

#include "dDruckVorlage.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "ReportDrawing.h"
#include "dFormSL.h"
#include "dm_Datenbank.h"
#include "dm_DruckV.h"
#include "dm_Fast.h"
#include "dm_GetAdr.h"
#include "dm_Get_DT.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"
#include "vzk_RTFD.h"
#include "vzk_VorlageToCxGrid.h"

#include <QFile>
#include <QFileInfo>

// The name is split at its first two dots and upper-cased: "Stamm.Tel.x" gives prefix STAMM and
// name TEL, a name without a dot gives an empty prefix. The variables answered here are tested
// first, so a descendant's GetPrefixVariable or GetPlainVariable is never asked for them. The
// original spelling is passed on as the default text.
void Td_DruckVorlage::VorlageVariable(const QString &VariablenName, QString &Variablenwert)
{
    const QString V = UpperChars(VariablenName);
    QString prefix, name;
    if (const qsizetype dot = V.indexOf(u'.'); dot >= 0) {
        prefix = V.left(dot);
        const qsizetype second = V.indexOf(u'.', dot + 1);
        name = (second < 0 ? V.mid(dot + 1) : V.mid(dot + 1, second - dot - 1)).trimmed();
    }
    if (prefix == u"STAMM") {
        Variablenwert = GetStammVariable(name, VariablenName);
    } else if (prefix == u"AKTBEARBEITER") {
        dmGetAdr().GetAdrVariable(Datenbank().BearbeiterID(), name, Variablenwert, TDateTime(), VariablenName, true);
    } else if (prefix == u"DRUCKV") {
        Variablenwert = GetDruckVVariable(name, VariablenName);
    } else if (V == u"PROGNAME") {
        Variablenwert = QStringLiteral("Quendel");
    } else if (V == u"PROGVERSION") {
        Variablenwert = QStringLiteral("5.2");
    } else if (V == u"PROGNAMEVERSIONBUILD") {
        Variablenwert = QStringLiteral("Quendel 5.2.2536");
    } else if (V == u"DRUCKDATUM") {
        // DRUCKDATUM follows the working date, DRUCKZEIT the clock, so the two need not belong to
        // the same day.
        Variablenwert = GermanFormat::formatDate(Clocks::workingDate());
    } else if (V == u"DRUCKZEIT") {
        Variablenwert = GermanFormat::formatTime(Clocks::now());
    } else if (V == u"WENN_NICHT_LETZTER_DATENSATZ") {
        Variablenwert = LetzterDatensatz ? QStringLiteral("Nein") : QStringLiteral("Ja");
    } else if (V == u"WENN_LETZTER_DATENSATZ") {
        Variablenwert = LetzterDatensatz ? QStringLiteral("Ja") : QStringLiteral("Nein");
    } else if (V.contains(QStringLiteral("_TABELLENANFANG"))) {
        // A table start marker answers with its own name; ListVariables therefore exempts these
        // names from its undefined test.
        Variablenwert = VariablenName;
    } else {
        try {
            // With FastReport set there is no report writer to draw on, so an override of
            // GetPrefixVariable must cope with a null Report.
            if (!prefix.isEmpty())
                GetPrefixVariable(FastReport ? nullptr : &RP, V, prefix, name, Variablenwert);
            else
                GetPlainVariable(&RP, V, Variablenwert);
        } catch (const EAbort &) {
            // An abort passes through without a message. Any other error is shown here and then
            // turned into EAbort, so the callers end the run without showing it a second time.
            throw;
        } catch (const std::exception &e) {
            ShowFIBError(e, QString());
            throw EAbort();
        }
    }
}

QString Td_DruckVorlage::GetStammVariable(const QString &Name, const QString &Default)
{
    // The own address is read on first use and stays open for later variables. A change to that
    // address shows only after dt_Stamm was closed.
    if (!dt_Stamm.isOpen()) {
        SetSelectSQL(dt_Stamm, QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=:ID"));
        dt_Stamm.param(QStringLiteral("ID")).setInt(dmFast().GetEigeneAdresseId());
        OpenDataSetWithParams(dt_Stamm);
    }
    QString text;
    // The bank name is looked up through the BLZ of the own address instead of being read as a
    // field, and Default plays no part. Name has to arrive in upper case, as VorlageVariable
    // delivers it, since the comparison is exact.
    if (Name == u"BANK") {
        TStammRecord stamm;
        dmFast().GetEigeneAdresse(stamm);
        dmFast().GetBankName(stamm.BLZ, text);
        return text;
    }
    dmGet_DT().GetAdrVariable(dt_Stamm, Name == u"TEL" ? QStringLiteral("TEL1") : Name, text, TDateTime(), Default,
                              true);
    return text;
}

QString Td_DruckVorlage::GetDruckVVariable(const QString &Name, const QString &Default)
{
    // The row is kept as long as it belongs to the current Pfad and Liste. The query asks in upper
    // case, so Liste "Brief.txt" brings back "BRIEF.TXT"; comparing with case would reload it for
    // every variable. A result without a row counts as not current and is queried again.
    const bool aktuell = dt_getDruckV.isOpen() && !dt_getDruckV.eof()
                         && dt_getDruckV.field(QStringLiteral("PFAD")).asText().trimmed().compare(Pfad.trimmed(), Qt::CaseInsensitive) == 0
                         && dt_getDruckV.field(QStringLiteral("DATEINAME")).asText().trimmed().compare(Liste.trimmed(), Qt::CaseInsensitive) == 0;
    if (!aktuell) {
        dt_getDruckV.close();
        SetSelectSQL(dt_getDruckV, QStringLiteral("SELECT * FROM QJ_DRUCKV WHERE PFAD=:PFAD AND DATEINAME=:DATEINAME "
                                                  "AND ART='V' ORDER BY ID"));
        dt_getDruckV.param(QStringLiteral("PFAD")).setText(UpperChars(Pfad));
        dt_getDruckV.param(QStringLiteral("DATEINAME")).setText(UpperChars(Liste));
        OpenDataSetWithParams(dt_getDruckV);
    }
    QString text;
    dmGet_DT().GetDruckvorlageVariable(dt_getDruckV, Name, text, Default, true);
    return text;
}

void Td_DruckVorlage::GetDataSetVariable(FbDataSet *DataSet, const QString &Variable, const QString &FieldName,
                                         QString &Text)
{
    Text.clear();
    if (!DataSet)
        return;
    bool found = false;
    GetFieldText(DataSet, FieldName, found, Text);
    // Only a missing field gives the variable's name; a field that exists keeps the text read,
    // even an empty one. With UnbekannteAnzeigen off the text is empty, and ListVariables then
    // does not count the variable as undefined.
    if (!found)
        Text = UnbekannteAnzeigen ? Variable : QString();
}

void Td_DruckVorlage::UnknownVariable(const QString &Variable, QString &Text)
{
    Text = Variable;
}

void Td_DruckVorlage::DruckeMemoFeld(ReportWriter &Report, const FbField &Field)
{
    if (Field.isNull())
        return;
    DruckeMemoText(Report, Field.asText());
}

void Td_DruckVorlage::DruckeMemoText(ReportWriter &Report, const QString &Text)
{
    // RTF is recognised by its opening mark anywhere in the text, in lower case. Everything else,
    // an empty text included, is printed as plain text.
    if (!Text.contains(QStringLiteral("{\\rtf"))) {
        PrintMemoTextPlain(Report, Text);
        return;
    }
    const QString file = GetTempFileWithExt(QStringLiteral(".rtf"));
    // Deletes the temporary file on every way out, exceptions included. It is declared before the
    // QFile and so destroyed after it: the file is closed by the time it is removed, which Windows
    // requires.
    struct RemoveFile {
        QString Name;
        ~RemoveFile() { QFile::remove(Name); }
    } remove{file};
    QFile rtf(file);
    if (!rtf.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(file));
    rtf.write(Text.toLatin1());
    // Closed before printing, so the whole text is on disk when the RTF printer opens the file by
    // its name.
    rtf.close();
    RTFDruck->RTFDateiName = file;
    RTFDruck->StandardTabulator = 17.7464;
    RTFDruck->DruckenLight(&Report);
}

// --- Variables check -------------------------------------------------------------------------

void Td_DruckVorlage::ListVariables(bool All)
{
    QStringList names;
    if (dmDruckV().CollectVariablen(&names, Pfad) <= 0)
        return;
    // The check runs between BeforePrint and AfterPrint like a real print, so data a descendant
    // prepares there is available to the variables.
    BeforePrint(&RP);
    RP.Title = SafeFileName(Titel);
    QStringList lines;
    for (const QString &name : names) {
        QString value;
        try {
            VorlageVariable(name, value);
        } catch (const std::exception &) {
            // A variable that fails gets its own name as value, so it is treated like an unknown
            // one and the list still covers the rest.
            value = name;
        }
        // Undefined means that the value is the variable's own name, ignoring case and outer
        // blanks: "ADR.XYZ" answered with "ADR.XYZ" is listed, answered with an empty text it is
        // not. Table starts, names with _LISTE, KINDBB_ABC_ANFANG and LFDNR are never counted.
        const bool undefiniert = !name.contains(QStringLiteral("_TABELLENANFANG")) && !name.contains(QStringLiteral("_LISTE"))
                                 && !name.contains(QStringLiteral("KINDBB_ABC_ANFANG"))
                                 && name.trimmed().compare(QStringLiteral("LFDNR"), Qt::CaseInsensitive) != 0
                                 && value.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        if (All || undefiniert)
            lines << name.leftJustified(30, u' ') + QStringLiteral(" = ") + value;
    }
    AfterPrint(&RP);
    Td_FormSL window;
    window.ShowListe(lines, (All ? QString() : QStringLiteral("Undefinierte ")) + QStringLiteral("Druckvariablen für ") + Pfad);
}

// --- Workbook export ---------------------------------------------------------------------------

void Td_DruckVorlage::ax_ExportExecute()
{
    if (!ExportSichtbar || !CanPrint())
        return;
    // The template is checked before the file dialog, so the user is not asked for a target that
    // could not be filled.
    if (IsFastReport(cb_Auswahl->Key()))
        throw EFileError(FastReportFehler(cb_Auswahl->Key()));
    RequireTemplate(cb_Auswahl->Key());
    // The suggested name is the template's description up to its last dot: "Adressen.txt" becomes
    // "Adressen.xlsx" in DatenPfad.
    QString file = Datenbank().DatenPfad() + SafeFileName(QFileInfo(cb_Auswahl->currentText()).completeBaseName())
                   + QStringLiteral(".xlsx");
    if (!SaveFileDialog(QStringLiteral("Exportieren der Liste nach ... "), file, QStringLiteral("*.xlsx")))
        return;
    // An old file is removed before any work starts; if that fails, for example because it is open
    // elsewhere, the export ends here with a message.
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        ShowInfoBox(QStringLiteral("Die Datei ") + u'\r' + file + u'\r' + QStringLiteral("kann nicht überschrieben werden."));
        return;
    }
    TvzkVorlageToCxGrid grid(this);
    // From here on the template files are deleted on every way out, also when the export throws.
    struct Cleanup {
        Td_DruckVorlage *Form;
        ~Cleanup() { Form->DeleteTemplateFiles(); }
    } cleanup{this};
    // Set before the template is fetched, because SaveTemplateText and the DRUCKV. variables go by
    // Liste. EndPrintRun empties it again.
    Liste = cb_Auswahl->Key();
    PrepareTemplateFiles();
    BeforePrint(&RP);
    RP.Title = SafeFileName(Titel);
    SaveTemplateText(Pfad, Liste, VorDatei);
    // The grid borrows the handlers of the template engine, so variables get the same values in
    // the workbook as on paper.
    grid.OnNextVorlage = Vorlage->OnNextVorlage;
    grid.OnVariable = Vorlage->OnVariable;
    grid.OnNextRecord = [this](QObject *, const QString &Kennung, bool First, bool &Ende) {
        NextRecord(RP, Kennung, First, Ende);
        // Taken over after NextRecord has set Ende, so WENN_LETZTER_DATENSATZ answers "Ja" once
        // there is no further record.
        LetzterDatensatz = Ende;
    };
    StartPrintRun();
    const bool ok = grid.Exportieren(VorDatei, file, true, true);
    AfterPrint(&RP);
    EndPrintRun();
    // The workbook is opened only after a successful export, while AfterPrint and EndPrintRun also
    // run when Exportieren returns false.
    if (ok)
        DateiStarten(file, true);
}
