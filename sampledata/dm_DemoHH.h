#pragma once

#include "dm_Demo.h"

// The sample sets of Hamburg (set ids 8 to 10): every child has a care voucher, the fee kinds
// are the Hamburg care-service codes, contracts change within a month, children are admitted
// and deregistered in the middle of a month, one child alternates its fee kind every week, and
// vouchers are marked as reported. Accounting goes to DATEV. Writes in the caller's transaction
// like every sample module.
class TdmDemoHH : public TdmDemo {
public:
    explicit TdmDemoHH(FbTransaction &Transaction);

    // By set id 8, 9 or 10; false for any other id.
    bool Erzeugen(const TDemodaten_Record &Set) override;

    // The common setup: first step, carrier, the Hamburg parameters, and the fee locations
    // "HH_1" (MitOrt1, adjustment 20.00) and "HH_2" (MitOrt2, adjustment -10.00), each with one
    // period from fDatumMin to fDatumMax holding the Hamburg fee kinds. Every period computes
    // in fee mode 4.
    void _HHBasis(bool MitOrt1, bool MitOrt2);
    // One facility of carrier fTraeger with its staff (groups G01..G03) and thirteen children in
    // its first group; its vouchers that began by the last day of the month before the previous
    // month are marked as reported on that day.
    void _HHKita(int KitaId, const QString &Name, int BeitabOrt);

    // The sets.
    bool _HHEineEinrichtung();
    bool _HHZentrale();
    bool _HHPosteingang();

    int fTraeger = 0;
    int fBeitabOrt1 = 0, fBeitabOrt2 = 0;

private:
    // A fee location with its period and the Hamburg fee kinds; its id.
    int HHBeitabort(const QString &Kurz, const QString &Bez, Currency Anpassung);
    // Child Nr (0..12) of the facility's table with its household, contracts, vouchers, group,
    // leaving entry and meal money.
    void HHKind(int KitaId, int Gruppe, int Nr);
    // The reporting date of the facility's vouchers.
    void HHGutscheineMelden(int KitaId);
};
