#pragma once

#include "TDateTime.h"
#include "dFormF2.h"

class QCheckBox;
class QLineEdit;
class TDateEdit;
class TRadioGroup;
class TjqnDirectoryEdit;
class TjqnFileEdit;

// The dialog that imports a bank's statement file into a bank account: the online-banking
// CSV file or a zip archive of camt.052 reports, from a start date, with a receipt text,
// optionally renaming the imported file for the archive.
class Tam_KUBImportUmsaetze : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_KUBImportUmsaetze(QWidget *parent = nullptr);
    ~Tam_KUBImportUmsaetze() override;

    TjqnDirectoryEdit *ed_CSVVerzeichnis;
    TjqnFileEdit *ed_CSVDateiname;
    TRadioGroup *rg_Format;
    TDateEdit *ed_Von;
    QLineEdit *ed_Beleg;
    QCheckBox *cx_Rename;
    QCheckBox *cx_UTF8;

    // Shows the dialog for the account and imports; true when the import ran and succeeded.
    bool Execute(int KubID);

    // The name the imported file gets in its folder: "ausgewertete_" + its name, with a
    // counter "(01)", "(02)" ... before the extension while that name is taken.
    static QString ArchivName(const QString &FileName);
    // Renames the imported file to ArchivName (keeping its date); false with a message when
    // the old file cannot be removed.
    static bool Archivieren(const QString &FileName);

protected:
    bool CloseQuery() override;

private:
    void FormatGewaehlt();
    void DateiVorschlagen();
    QString Erweiterung() const;

    int FKubID = 0;
    QString FBKonto;
};

Tam_KUBImportUmsaetze &am_KUBImportUmsaetze();
void FreeAm_KUBImportUmsaetze();
