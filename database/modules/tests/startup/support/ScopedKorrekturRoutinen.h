#pragma once

// Stand-ins for the routines of other modules that some corrections need
// (TKorrekturRoutinen), installed for a scope: the program that has them. Every call is
// recorded as a text ("Ordner Meldebogen_MV", "Vorlage PDF_Vorlagen/<file>",
// "Baum <folder>"); a call whose text is FailOnce throws the first time.
// The destructor takes them away again: the program without them.

#include "Exceptions.h"
#include "dm_Korrektur.h"

#include <QStringList>

class ScopedKorrekturRoutinen {
public:
    ScopedKorrekturRoutinen()
    {
        using R = TKorrekturRoutinen;
        R::ImportDruckvorlagen = [this](FbDataSet &, FbQuery &, const QString &Basisordner, const QString &, bool) {
            return Call(QStringLiteral("Baum ") + Basisordner);
        };
        R::ImportiereDruckvorlagenOrdner = [this](FbDataSet &, FbQuery &, const QString &Pfad) {
            return Call(QStringLiteral("Ordner ") + Pfad);
        };
        R::ImportiereDruckvorlage = [this](FbDataSet &, FbQuery &, const QString &Pfad, const QString &Datei) {
            return Call(QStringLiteral("Vorlage ") + Pfad + u'/' + Datei);
        };
    }
    ~ScopedKorrekturRoutinen()
    {
        TKorrekturRoutinen::ImportDruckvorlagen = nullptr;
        TKorrekturRoutinen::ImportiereDruckvorlagenOrdner = nullptr;
        TKorrekturRoutinen::ImportiereDruckvorlage = nullptr;
    }
    ScopedKorrekturRoutinen(const ScopedKorrekturRoutinen &) = delete;
    ScopedKorrekturRoutinen &operator=(const ScopedKorrekturRoutinen &) = delete;

    QStringList calls;
    QString FailOnce;

private:
    int Call(const QString &Text)
    {
        calls << Text;
        if (!FailOnce.isEmpty() && Text == FailOnce) {
            FailOnce.clear();
            throw Exception(Text + QStringLiteral(" gescheitert"));
        }
        return 0;
    }
};
