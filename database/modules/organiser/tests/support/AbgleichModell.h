#pragma once

// A small model of how databases exchanging calendar files settle, to hold the real databases
// to: per database and appointment its content, the stamp of its last edit and the content last
// exchanged. An edit is stamped when its database first exchanges it (exports, or imports a file
// holding the appointment): the clock, raised above every stamp that database has seen. Of two
// contents the one of the later stamp (time, then database id) holds; alike, the later stamp
// stays. An appointment a database lacks comes in from a file as the file has it. A file without
// stamps (re-saved by another program) holds an edit where its content is neither the one last
// exchanged nor the one the last edit replaced: it wins, stamped where it is taken in; one it
// brings in new has the stamp no edit is known of, and of two such contents the one of the
// larger checksum (Pruefsumme) holds.

#include <QMap>
#include <optional>
#include <QString>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

class TAbgleichModell {
public:
    struct TStempel {
        qint64 Zeit = 0;
        QString Datenbank;
        bool operator<(const TStempel &Andere) const { return std::tie(Zeit, Datenbank) < std::tie(Andere.Zeit, Andere.Datenbank); }
    };
    struct TTermin {
        QString Inhalt;
        TStempel Stempel;
        std::optional<QString> Ausgetauscht;  // the content last exchanged; none: made here, never exchanged
        std::optional<QString> Vorher;        // the content last exchanged before the last edit
    };
    struct TDatenbank {
        QString Id;
        QMap<QString, TTermin> Termine;
        qint64 Gesehen = 0;
    };
    // A database's file: per appointment its content and stamp.
    using TDatei = QMap<QString, std::pair<QString, TStempel>>;

    QList<TDatenbank> Datenbanken;
    // The checksum by which two contents of one stamp are ordered.
    std::function<QString(const QString &Inhalt)> Pruefsumme;

    // An appointment made or edited in Db.
    void Bearbeiten(int Db, const QString &Termin, const QString &Inhalt) { Datenbanken[Db].Termine[Termin].Inhalt = Inhalt; }
    void Loeschen(int Db, const QString &Termin) { Datenbanken[Db].Termine.remove(Termin); }
    TDatei Export(int Db)
    {
        TDatenbank &db = Datenbanken[Db];
        TDatei datei;
        for (auto it = db.Termine.begin(); it != db.Termine.end(); ++it) {
            Erfassen(db, *it);
            datei.insert(it.key(), {it->Inhalt, it->Stempel});
        }
        return datei;
    }
    void Import(int Db, const TDatei &Datei)
    {
        TDatenbank &db = Datenbanken[Db];
        for (auto it = Datei.cbegin(); it != Datei.cend(); ++it) {
            const auto &[inhalt, stempel] = *it;
            db.Gesehen = std::max(db.Gesehen, stempel.Zeit);
            if (!db.Termine.contains(it.key())) {
                db.Termine.insert(it.key(), {inhalt, stempel, inhalt, {}});
                continue;
            }
            TTermin &termin = db.Termine[it.key()];
            const std::optional<QString> stand = termin.Ausgetauscht;
            Erfassen(db, termin);
            if (termin.Inhalt == inhalt) {
                termin.Stempel = std::max(termin.Stempel, stempel);
            } else if (Vor(termin.Stempel, termin.Inhalt, stempel, inhalt)) {
                termin.Stempel = stempel;
                Uebernehmen(termin, inhalt, stand);
            }
        }
    }
    // Db takes in a file that lost its stamps on the way.
    void ImportOhneStempel(int Db, const TDatei &Datei)
    {
        TDatenbank &db = Datenbanken[Db];
        for (auto it = Datei.cbegin(); it != Datei.cend(); ++it) {
            const QString &inhalt = it->first;
            if (!db.Termine.contains(it.key())) {
                db.Termine.insert(it.key(), {inhalt, {}, inhalt, {}});
                continue;
            }
            TTermin &termin = db.Termine[it.key()];
            const std::optional<QString> stand = termin.Ausgetauscht;
            Erfassen(db, termin);
            if (termin.Inhalt != inhalt && stand != inhalt && termin.Vorher != inhalt) {
                termin.Stempel = NeuerStempel(db);
                Uebernehmen(termin, inhalt, stand);
            }
        }
    }

private:
    bool Vor(const TStempel &A, const QString &InhaltA, const TStempel &B, const QString &InhaltB) const
    {
        if (A < B || B < A)
            return A < B;
        return Pruefsumme(InhaltA) < Pruefsumme(InhaltB);
    }
    // An edit made since the last exchange gets its stamp.
    void Erfassen(TDatenbank &Db, TTermin &Termin)
    {
        if (Termin.Ausgetauscht == Termin.Inhalt)
            return;
        Termin.Stempel = NeuerStempel(Db);
        Termin.Vorher = Termin.Ausgetauscht;
        Termin.Ausgetauscht = Termin.Inhalt;
    }
    TStempel NeuerStempel(TDatenbank &Db)
    {
        Db.Gesehen = std::max(++FUhr, Db.Gesehen + 1);
        return {Db.Gesehen, Db.Id};
    }
    // The file's content replaces the one last exchanged (Stand).
    static void Uebernehmen(TTermin &Termin, const QString &Inhalt, const std::optional<QString> &Stand)
    {
        Termin.Vorher = Stand;
        Termin.Inhalt = Inhalt;
        Termin.Ausgetauscht = Inhalt;
    }
    qint64 FUhr = 0;
};
