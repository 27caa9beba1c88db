#pragma once

// The named test cases made in one transaction on a copy of an installed database (working
// date 15.03.2024): a case written for 2007 moves by 204 months, one for 2008 by 192.

#include "DemoLaufTest.h"
#include "DemoZufall.h"
#include "dm_DemoTestfaelle.h"
#include "dm_OT.h"

#include <memory>

class DemoTestfallTest : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        TdmOT::ZeigeListe = [this](const QStringList &Zeilen, const QString &Caption) {
            gezeigt << Caption;
            protokolle << Zeilen.join(u'\n');
        };
        DemoZufallStarten(11);
        demo = std::make_unique<TdmDemoTestfaelle>(tr());
    }
    void TearDown() override
    {
        demo.reset();
        TdmOT::ZeigeListe = nullptr;
        RollbackIfActive(tr());
        DemoLaufTest::TearDown();
    }
    // The case of set Id through the module's dispatch.
    bool Erzeugen(int Id)
    {
        for (const TDemodaten_Record &set : Demodaten)
            if (set.Nr == Id) {
                // The own address takes the set's name, as in the common run.
                demo->fDemoName = set.Titel.toString();
                return demo->Erzeugen(set);
            }
        return demo->Erzeugen(TDemodaten_Record{u"", DemoArtTestfall, TLand::SN, static_cast<std::uint8_t>(Id)});
    }
    // The first column of the first row as text, read in the set's transaction.
    QString Text(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        const QString wert = q.eof() ? QStringLiteral("<keine Zeile>") : q.field(0).asText();
        q.close();
        return wert;
    }
    int Zahl(const QString &SQL) { return Text(SQL).toInt(); }
    int Anzahl(const QString &Tabelle) { return Zahl(QStringLiteral("SELECT COUNT(*) FROM ") + Tabelle); }

    std::unique_ptr<TdmDemoTestfaelle> demo;
    QStringList gezeigt, protokolle;  // the protocols shown: captions and lines
};
