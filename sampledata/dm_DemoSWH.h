#pragma once

#include "dm_Demo.h"

// The sample sets of Schleswig-Holstein (set ids 37 to 41): the exchange of data between a youth
// welfare office, carriers and facilities, in the reference year 2007. A youth office filled
// with nine facilities, the same office ready to receive data, one facility and one carrier that
// send data to it, and a single facility with hourly prices. Writes in the caller's transaction
// like every sample module.
class TdmDemoSWH : public TdmDemo {
public:
    explicit TdmDemoSWH(FbTransaction &Transaction);

    // One sample town: its fee place, fee-table period, municipality and fee kinds U, K and H.
    struct TOrtInSWH {
        QString Name;
        int Beitabort = 0;
        int BeiOrt = 0;
        int Gemeinde = 0;
        int BeitragU = 0, BeitragK = 0, BeitragH = 0;
    };
    // One sample facility with its three groups.
    struct TKitaInSWH {
        int Id = 0;
        QString Name;
        int Gruppe[3] = {};
    };

    // By set id 37..41; false for any other id, without writing.
    bool Erzeugen(const TDemodaten_Record &Set) override;

    // The common start of every set (reference year 2007 set before); _DemoInit's result.
    int _SWHGrundlage();
    // A town with its municipality, fee place, period 2000 to 2020 and three fee kinds.
    void _NeuerSWHOrt(const QString &Ort, TOrtInSWH &Rec);
    // A fee kind of the town with two income bands; its id.
    int _NeueSWHBeitragsart(const TOrtInSWH &Ort, const QString &Betreuung, int StaBrandenburgP, int Stunden,
                            double Personal, Currency Grundbetrag, const QString &Bez, const QString &Art);
    // The facility of the town's municipality and fee place; with MitInhalt its groups, five
    // staff members, three households of three children and three registered children.
    TKitaInSWH _NeueSWHKita(int KitaId, const QString &Name, bool MitInhalt, int TraegerId, const TOrtInSWH &Ort);
    // A household with a crèche, a Kita and an after-school child in the facility's groups; its id.
    int _NeueSWHFamilie3(const QString &Name, const TKitaInSWH &Kita, const TOrtInSWH &Ort);
    // A household without children and a registered child with a household of its own; the
    // first household's id.
    int _NeueSWHFamilie1(const QString &Name, const TKitaInSWH &Kita, const TOrtInSWH &Ort);
    // A child of the household with an open contract "B" from 01.08.2006; its id.
    int _NeuesSWHKind(int EltId, int Eb1Id, const TOrtInSWH &Ort, int BeitragId, const TKitaInSWH &Kita,
                      const QString &GebText, const QString &Name);

    // The sets.
    bool _SWHJugendamtGefuellt();
    bool _SWHJugendamtLeer();
    bool _SWHEinrichtung501();
    bool _SWHTraeger();
    bool _SWHEinrichtungStunden();

    TOrtInSWH fOrt[3];
    int fTraeger[3] = {};
    int fBehinderungB = 0, fBehinderungK = 0;
    int fGruppenart503 = 0, fGruppenart504 = 0, fGruppenart505 = 0;

private:
    // Reference year, common start, the towns and carriers 1..Traeger.
    bool SWHAnfang(int Orte, int Traeger);
    // The nine facilities 501..509 (carriers 1..3 in towns 1..3), those of
    // carrier 1 without content when Traeger1OhneInhalt.
    void SWHNeunKitas(bool Traeger1OhneInhalt);
    QString SWHKitaName(int Traeger, const TOrtInSWH &Ort);
    void SWHImportParameter();
    // The folder for incoming mail of the sample: the sample folder + "EmailEingang/" + Suffix.
    void SWHEmailEingang(const QString &Suffix);
    void SWHEigeneAdresse(const QString &Kurz);
};
