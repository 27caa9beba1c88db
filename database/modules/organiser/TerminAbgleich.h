#pragma once

// What an appointment's content holds of the edits made to it in each database that exchanges
// calendar files: per database id the number of its edits (a version vector). Kept per row
// (QJ_TERMIN.ICS_ABGLEICH) and carried by each event of the program's own files
// (X-ORGADESK-ABGLEICH), it tells an import whether the file's content is older than the row's,
// newer, or whether both were edited since they last agreed, with any number of databases.

#include <QMap>
#include <QString>

class TTerminAbgleich {
public:
    // From its text ("<id>:<n> <id>:<n>"); parts that are no such pair are passed over.
    static TTerminAbgleich Lesen(const QString &Text);
    // Its text, the ids in order: the same state always gives the same text; "-" when empty.
    QString Text() const;

    enum class TVergleich { Gleich, Aelter, Neuer, Gleichzeitig };
    // How Andere stands to this: Aelter when this holds every edit Andere holds and more, Neuer
    // the other way round, Gleichzeitig when each holds an edit the other lacks.
    TVergleich Vergleich(const TTerminAbgleich &Andere) const;
    // One more edit made in Datenbank.
    void Bearbeitet(const QString &Datenbank);
    // Takes in every edit Andere holds.
    void Dazu(const TTerminAbgleich &Andere);
    bool operator==(const TTerminAbgleich &) const = default;

private:
    QMap<QString, qint64> FZaehler;
};
