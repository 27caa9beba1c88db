#pragma once

// A small model of how databases exchanging calendar files settle, to hold the real databases
// to: per database and appointment its content, the stamp of its last edit and the content last
// exchanged. An edit is stamped when its database first exchanges it (exports, or imports a file
// holding the appointment): the clock, raised above every stamp that database has seen. Of two
// contents the one of the later stamp (time, then database id) holds; alike, the later stamp
// stays. An appointment a database lacks comes in from a file as the file has it.

#include <QMap>
#include <optional>
#include <QString>

#include <algorithm>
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
    };
    struct TDatenbank {
        QString Id;
        QMap<QString, TTermin> Termine;
        qint64 Gesehen = 0;
    };
    // A database's file: per appointment its content and stamp.
    using TDatei = QMap<QString, std::pair<QString, TStempel>>;

    QList<TDatenbank> Datenbanken;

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
                db.Termine.insert(it.key(), {inhalt, stempel, inhalt});
                continue;
            }
            TTermin &termin = db.Termine[it.key()];
            Erfassen(db, termin);
            if (termin.Stempel < stempel || termin.Inhalt == inhalt) {
                termin.Stempel = std::max(termin.Stempel, stempel);
                termin.Inhalt = inhalt;
                termin.Ausgetauscht = inhalt;
            }
        }
    }

private:
    // An edit made since the last exchange gets its stamp.
    void Erfassen(TDatenbank &Db, TTermin &Termin)
    {
        if (Termin.Ausgetauscht == Termin.Inhalt)
            return;
        Termin.Stempel = {std::max(++FUhr, Db.Gesehen + 1), Db.Id};
        Db.Gesehen = Termin.Stempel.Zeit;
        Termin.Ausgetauscht = Termin.Inhalt;
    }
    qint64 FUhr = 0;
};
