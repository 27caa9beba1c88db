// The bank-account routines of the shared tools.

#include "qj_Tools.h"

#include "jqn_IBAN.h"
#include "vz7_sys.h"

void GetBICWennNoetig(const QString &Bic, const QString &Iban, bool OhneBicBeiDE, QString &Result)
{
    // The prefix test is case-sensitive and does not trim, so an IBAN starting with "de" keeps its
    // Bic.
    Result = OhneBicBeiDE && Iban.startsWith(QStringLiteral("DE")) ? QString() : Bic;
}

bool IBANOK(const QString &Iban)
{
    try {
        return IsValidIBAN(Iban);
    } catch (...) {
        return false;
    }
}

bool KontoinhaberNormalisieren(QString &Name, bool MitMeldung)
{
    Name = Name.trimmed();
    if (Name.isEmpty())
        return true;
    // Cutting after the conversion applies the limit to the text that is stored.
    const QString converted = SEPAText(Name).left(27);
    if (converted == Name)
        return true;
    // Name is replaced even without MitMeldung; false tells the caller it changed.
    Name = converted;
    if (MitMeldung)
        ShowInfoBoxFmt(QStringLiteral("Der Kontoinhaber wurde geändert (max. 27 Zeichen, ohne Umlaute) auf: %s"), {Name});
    return false;
}
