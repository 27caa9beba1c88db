// The households of the North Rhine-Westphalia samples: families with grandparents, a family of
// Russian origin, children brought to the HPZ who leave, and the KiBiz twins.

#include "dm_DemoNRW.h"

#include "vz7_date.h"

namespace {

// Each household is built in a fixed order, because later steps need the ids of earlier ones: the
// guardians with their income, then grandparents where there are some, then the children with
// contract, group and further entries. The two families with grandparents share one table-driven
// loop, NRWKinderMitGrosseltern, which reaches NRWKindAm through _NRWKind. The child that leaves
// calls NRWKindAm directly, and the twins are inserted without it. Fee kinds and disabilities are
// read from fields of the object, which must hold their ids before a household is built.
const QString NRWKindVon = QStringLiteral("01.08.2006");
// The income starts seven months before the contracts, so an income is on record when the first
// contract begins.
const QString NRWEinkommenVon = QStringLiteral("01.01.2006");
const QString NRWFreistellung = QStringLiteral("N");

// Member pointers let the table be constant although the ids are known only at run time. The
// number after the fee kind is an index into the group array {GruppeH, GruppeK, GruppeU}, so the
// first row, with 2, goes into GruppeU.
constexpr TNRWFamilienKind NRWFamilienKinder[] = {
    {"14.01.2005", &TdmDemoNRW::fBeitragU25, 2, false, nullptr, nullptr},
    {"14.01.2001", &TdmDemoNRW::fBeitragK25, 1, true, &TdmDemoNRW::fBehinderungBSHG, nullptr},
    {"14.01.1999", &TdmDemoNRW::fBeitragH25, 0, true, &TdmDemoNRW::fBehinderungKJHG, nullptr},
};

// Here the three children are all brought to the HPZ, and the middle one's disability has a
// literal end instead of the end of the quarter.
constexpr TNRWFamilienKind NRWMigrationKinder[] = {
    {"14.01.2005", &TdmDemoNRW::fBeitragU25, 2, true, nullptr, nullptr},
    {"14.01.2001", &TdmDemoNRW::fBeitragK45, 1, true, &TdmDemoNRW::fBehinderungKJHG, "01.08.2007"},
    {"14.01.1999", &TdmDemoNRW::fBeitragH35, 0, true, nullptr, nullptr},
};

}  // namespace

// Only for literal birth dates: the text is converted here once. A caller that already holds a
// converted date has to use NRWKindAm.
int TdmDemoNRW::_NRWKind(int EltId, int Eb1, int HpzKreis, int GruppeId, int KitaId, int BeitragId,
                         const QString &GebText, const QString &Name)
{
    return NRWKindAm(EltId, Eb1, HpzKreis, GruppeId, KitaId, BeitragId, _StrToDemoDate(GebText), Name);
}

// The meal price follows the parity of the new child's id, which spreads two prices over the
// sample: id 7 gets fPreisEGKind1, id 8 gets fPreisEGKind2.
int TdmDemoNRW::NRWKindAm(int EltId, int Eb1, int HpzKreis, int GruppeId, int KitaId, int BeitragId, TDateTime Geb,
                          const QString &Name)
{
    const int kind = _InsKind(EltId, Name, Geb, Eb1, false);
    const int vertrag = _NeuerVertragText(EltId, kind, BeitragId, KitaId, QStringLiteral("B"), NRWKindVon);
    // Both HPZ fields belong to the contract, not to the child, and are written together; with 0
    // neither is touched.
    if (HpzKreis != 0) {
        _SetKindHisInt(vertrag, QStringLiteral("HPZ_PKREIS"), HpzKreis);
        _SetKindHisStr(vertrag, QStringLiteral("HPZ_ZUBRINGER"), QStringLiteral("J"));
    }
    _InsKindGruppeText(kind, NRWKindVon, QString(), GruppeId);
    // Meal money entered up to the working date itself, never for months still to come.
    _EGEingaben(1, kind, kind % 2 != 0 ? fPreisEGKind1 : fPreisEGKind2, _StrToDemoDate(NRWKindVon), AktDatum(), 0);
    return kind;
}

// The end follows the working date: with a working date of 15 May the disability runs to 30 June.
void TdmDemoNRW::NRWBehinderungBisQuartal(int KindId, int BehinderungId)
{
    _InsKindBehin(KindId, _StrToDemoDate(NRWKindVon), QuartalEnde(AktDatum()), BehinderungId);
}

// Returns the household's id and hands the two guardians' ids back through Eb1 and Eb2; the income
// gets no end date.
int TdmDemoNRW::NRWHaushalt(const QString &Name, Currency Einkommen, int &Eb1, int &Eb2)
{
    const int elt = _NeueEltern(Name, Eb1, Eb2);
    _InsEltHisText(elt, Einkommen, NRWEinkommenVon, QString(), NRWFreistellung, Currency());
    return elt;
}

void TdmDemoNRW::NRWKinderMitGrosseltern(int KitaId, int EltId, int Eb1, const QString &Name,
                                         std::span<const TNRWFamilienKind> Kinder, int HpzKreis,
                                         const int (&Gruppen)[3], int Oma, int Opa, bool Russisch)
{
    for (const TNRWFamilienKind &k : Kinder) {
        // The HPZ circle is passed on only for children marked for it; the others get 0 and so no
        // HPZ fields. The fee kind is read from the object at this moment.
        const int kind = _NRWKind(EltId, Eb1, k.Hpz ? HpzKreis : 0, Gruppen[k.Gruppe], KitaId, this->*k.Beitrag,
                                  QString::fromLatin1(k.Geb), Name);
        if (Russisch) {
            _SetKindInt(kind, QStringLiteral("STAATSANG"), fStaatsangRu);
            _SetKindInt(kind, QStringLiteral("HERKUNFT"), fHerkunftRu);
            _SetKindInt(kind, QStringLiteral("SPRACHE"), fSpracheRu);
        }
        _InsKindW(kind, Oma);
        _InsKindW(kind, Opa);
        // Three cases: a literal end is used as it stands, a disability without one runs to the
        // end of the quarter, and a null pointer writes nothing. The Kita child of
        // NRWMigrationKinder ends on 01.08.2007, the one of NRWFamilienKinder with the quarter.
        if (k.Behinderung && k.BehinderungBis)
            _InsKindBehinText(kind, NRWKindVon, QString::fromLatin1(k.BehinderungBis), this->*k.Behinderung);
        else if (k.Behinderung)
            NRWBehinderungBisQuartal(kind, this->*k.Behinderung);
    }
}

void TdmDemoNRW::_NRWEltern(int KitaId, const QString &Name, bool Flag, Currency Einkommen, int GruppeH, int GruppeK,
                            int GruppeU)
{
    int eb1 = 0, eb2 = 0;
    const int elt = NRWHaushalt(Name, Einkommen, eb1, eb2);
    // The grandparents are created before the children, since each child is linked to them by id.
    const int oma = _GetAdrW(Name + QStringLiteral(" (Oma)"), elt);
    const int opa = _GetAdrW(Name + QStringLiteral(" (Opa)"), elt);
    if (Flag)
        _SetAdrInt(eb1, QStringLiteral("FAMST"), fFamStandA);
    // The order of the three groups must match the index in the child table: 0 after-school, 1
    // Kita, 2 crèche.
    NRWKinderMitGrosseltern(KitaId, elt, eb1, Name, NRWFamilienKinder, fHPZPersonenkreis1, {GruppeH, GruppeK, GruppeU},
                            oma, opa, false);
}

void TdmDemoNRW::_NRWElternMigration(int KitaId, const QString &Name, Currency Einkommen, int GruppeH, int GruppeK,
                                     int GruppeU)
{
    int eb1 = 0, eb2 = 0;
    const int elt = NRWHaushalt(Name, Einkommen, eb1, eb2);
    const int babuschka = _GetAdrW(Name + QStringLiteral(" (Babuschka)"), elt);
    const int deduschka = _GetAdrW(Name + QStringLiteral(" (Deduschka)"), elt);
    // Both guardians get the same three entries that the children receive through the last
    // argument, true, below.
    for (const int eb : {eb1, eb2}) {
        _SetAdrInt(eb, QStringLiteral("STAATSANG"), fStaatsangRu);
        _SetAdrInt(eb, QStringLiteral("HERKUNFT"), fHerkunftRu);
        _SetAdrInt(eb, QStringLiteral("SPRACHE"), fSpracheRu);
    }
    NRWKinderMitGrosseltern(KitaId, elt, eb1, Name, NRWMigrationKinder, fHPZPersonenkreis5, {GruppeH, GruppeK, GruppeU},
                            babuschka, deduschka, true);
}

void TdmDemoNRW::_NRWHPZZubringer(int KitaId, const QString &Name, int StatusId, const QString &BisText, int GruppeId)
{
    int eb1 = 0, eb2 = 0;
    const int elt = NRWHaushalt(Name, Currency(26000), eb1, eb2);
    // _DD reads its year as a demo date already; the birth date must not move twice.
    const int kind = NRWKindAm(elt, eb1, fHPZPersonenkreis1, GruppeId, KitaId, fBeitragK25, _DD(2001), Name);
    NRWBehinderungBisQuartal(kind, fBehinderungBSHG);
    // Attendance begins a year after the contract. The same BisText closes the attendance and
    // dates the leaving, so the two cannot drift apart.
    _SetPlanerStr(kind, QStringLiteral("K"), StatusId, QStringLiteral("01.08.2007"), BisText);
    _InsAbgangText(elt, kind, KitaId, BisText);
}

void TdmDemoNRW::_NRWKiBizEltern(int KitaId, int GruppeId, int Gruppenform, int BeitragId, int Alter)
{
    const QString name = _ZufallNachname();
    int eb1 = 0, eb2 = 0;
    const int elt = NRWHaushalt(name, Currency(22000), eb1, eb2);
    // Read once before the loop, so that both twins get the same birth date.
    const QString geb = _GebAlterText(Alter);
    for (int zwilling = 1; zwilling <= 2; ++zwilling) {
        // Twins come from their own household's address.
        const int kind = _InsKindText(elt, name, geb, eb1, false);
        const int vertrag = _NeuerVertragText(elt, kind, BeitragId, KitaId, QStringLiteral("B"), NRWKindVon);
        _SetKindHisIntSQL(vertrag, QStringLiteral("KIBIZGRUPPENFORM"), Gruppenform);
        _InsKindGruppeText(kind, NRWKindVon, QString(), GruppeId);
        // Only the second twin has a disability, so the group gets one child with and one without.
        if (zwilling == 2)
            NRWBehinderungBisQuartal(kind, fBehinderungBSHG);
    }
}
