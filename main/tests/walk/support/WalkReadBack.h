#pragma once

// What the confirming walk reads back after the work of a dialog or question it confirmed
// (Walker::Options::Before and ReadBack, keys as Walker::Confirmed): the backup file beside the
// database and readable by Firebird's gbak, the rows the imports and entries add (a year's
// entries: one of the amount the walk typed in each month the account's closing leaves open),
// the rows a delete takes (all it names), a new test mail on the tests' SMTP server, the sample
// set recorded as installed, the
// stored run on the tests' printer. Other keys have nothing to read back.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FbConnection;

class WalkReadBack {
public:
    // Mails: the files of the mails the tests' SMTP server has received; Printed: the text the
    // tests' default printer printed since it was last asked.
    WalkReadBack(FbConnection &Connection, std::function<QStringList()> Mails, std::function<QString()> Printed);

    // Key is about to be confirmed: what its work will change is noted.
    void Before(const QString &Key);
    // What the work of Key failed to leave: empty when it left all, nothing when Key has no
    // read-back.
    std::optional<QString> After(const QString &Key);

private:
    int Number(const QString &Sql) const;
    QList<int> Numbers(const QString &Sql) const;
    QSet<int> Ids(const QString &Table) const;
    QString Parameter(const QString &Name) const;
    void Execute(const QString &Sql);
    QString Backup() const;
    // A year's entries of the rows newer than Before.
    QString Year(int Before) const;
    QString Mail() const;
    QString Text(const QString &Sql) const;

    FbConnection &FConnection;
    std::function<QStringList()> FMails;
    std::function<QString()> FPrinted;
    QString FRunHeading;                // the heading the print of the run offered first must show
    QHash<QString, int> FBefore;        // by key: the largest id of the table its work adds to
    QHash<QString, QSet<int>> FIds;     // by key: the ids of the table its work deletes from
    QSet<QString> FMailsBefore;         // the mails the server had before the mail settings opened
};
