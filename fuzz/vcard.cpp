// vCard files (address import): every card of a file read as the import does, and the first
// card written and read again, which gives back every value written.

#include "FuzzSupport.h"

#include "vz7_vcard.h"

#include <QFile>

namespace {

// The two lists are compared position by position, so both cards must go through this function. A
// field left out here is not checked.
QStringList WrittenValues(const TvzkVCardRecord &r)
{
    return {r.FN, r.FamilyName, r.GivenName, r.AdditionalNames, r.NamePrefix, r.OrgName, r.OrgUnit, r.Title,
            r.WorkPOBox, r.WorkExtended, r.WorkStreet, r.WorkCity, r.WorkPostalCode, r.WorkRegion, r.WorkCountry,
            r.HomePOBox, r.HomeExtended, r.HomeStreet, r.HomeCity, r.HomePostalCode, r.HomeRegion, r.HomeCountry,
            r.TelHome, r.TelWork, r.TelCell, r.FaxHome, r.FaxWork, r.UrlWork, r.Email, r.Role, r.Gender};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString folder = FuzzScratchFolder();
    const QString file = folder + QStringLiteral("/karte.vcf");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(FuzzBytes(data, size)) != qint64(size))
            FuzzFail(__FILE__, __LINE__, "write", file);
    }
    int cards = 0;
    FuzzExpected([&] {
        ReadVCards(file, [&](const TvzkVCardRecord &Rec, bool &Stop) {
            VCardImportierbar(Rec);
            VCardImportGUID(Rec);
            TvzkVCardAdresse adresse;
            VCardInImportAdresse(Rec, adresse);
            // The hundredth card sets Stop, which bounds the work one input can cause; the 99th
            // still leaves it false.
            Stop = ++cards >= 100;
        });
    });

    TvzkVCardRecord card;
    if (!FuzzExpected([&] { ReadVCard(file, card, true); }))
        return 0;
    // Uses the folder fetched above, because another call of FuzzScratchFolder would delete
    // karte.vcf.
    const QString copy = folder + QStringLiteral("/kopie.vcf");
    if (!FuzzExpected([&] { WriteVCard(copy, card); }))
        return 0;
    TvzkVCardRecord back;
    // Further up, an exception of the program's own just ends the run. A card the program wrote
    // itself must be readable, so here one makes read false and fails the check. The comparison is
    // with card, not with the input, whose other content need not survive.
    const bool read = FuzzExpected([&] { ReadVCard(copy, back, false); });
    FUZZ_CHECK(read && WrittenValues(back) == WrittenValues(card),
               WrittenValues(back).join(u'|') + QStringLiteral("\n--\n") + WrittenValues(card).join(u'|'));
    return 0;
}
