#pragma once

// The program as the build leaves it (its client library and the print templates beside it) in
// a folder of its own, as "bash scripts/run" starts it there; what the tests of unattended runs
// look at afterwards.

#include "ProgramFolder.h"

#include <QStringList>

#include <utility>

class UnattendedProgram : public ProgramFolder {
public:
    UnattendedProgram();

    // The database a first start makes, its temporary file while it is made, and the lock
    // held meanwhile.
    static inline const QString Datenbank = QStringLiteral("orgadesk.fdb");
    static inline const QString NeueDatenbank = QStringLiteral("orgadesk.neu.fdb");
    static inline const QString Sperre = QStringLiteral("orgadesk.anlage.fdb.lock");

    bool exists(const QString &Name) const;
    // Sql's single value on the program's database.
    QVariant value(const QString &Sql) const { return ProgramFolder::value(Datenbank, Sql); }
    // Every shipped template as "FOLDER/FILE" in upper case, as the registry keys it: the files
    // of the sub-folders of the template tree.
    static QStringList shippedTemplates();
    // The same of the registry's rows that are released (FREIGEGEBEN "J").
    QStringList releasedTemplates() const;
};
