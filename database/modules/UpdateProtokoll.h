#pragma once

// The protocol of one upgrade: the notes of its structure change and of its corrections, their
// details and where the copy of the database from before it lies. Each step adds its own notes;
// the protocol is written anew with all of them (WriteUpgradeProtocol, qj_admin.h), so that a
// later step does not write over what an earlier one named, and the user is shown one box about
// it once the upgrade has ended.

#include <QString>
#include <QStringList>

class TUpdateProtokoll {
public:
    // Where the copy kept before the upgrade lies (TUpdateKopie::Ort); empty: none was kept.
    void SetKopie(const QString &Kopie) { m_kopie = Kopie; }
    // Adds Notes and Details and writes the protocol with everything added so far; nothing when
    // both are empty. Raises EFileError when it cannot be written.
    void Add(const QStringList &Notes, const QStringList &Details = {});
    // The box naming the protocol with everything added; nothing when nothing was added or the
    // box was shown already.
    void Zeigen();

private:
    QStringList m_notes;
    QStringList m_details;
    QString m_kopie;
    QString m_pfad;  // where the protocol was written; empty: not yet, or its box was shown
};
