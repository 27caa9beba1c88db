#pragma once

#include <QString>

// The shared business operations that work inside the caller's transaction (accessor
// dmOT()). So far it holds the person-account numbers that the database module hands out;
// the other operations arrive with the work that builds them.
class TdmOT {
public:
    // The next person account number (BVAKTENZ of a payer) from the generator
    // QJ_AUTOBVAKTENZ, drawn with minimum Von. Format: 1..4 four to seven digits (left-padded
    // with "0"), 5 seven digits and the modulus-11 check digit (numbers without one are
    // skipped), any other the plain number. Trenner 1 " ", 2 ".", 3 "-", 4 "/" goes after the
    // 2nd character of 4 or 5, the 3rd of 6 or 7 and the 4th of 8 characters. Every "%" of
    // Maske stands for the number; a mask without "%" is not used. Raises the internal error
    // "Es gibt keine freien Personenkonten mehr." when the number passes Bis (the generator
    // keeps its advanced value).
    void NeuesPersonenkonto(int Format, const QString &Maske, QString &Nummer, int Trenner, int Bis, int Von);
};

TdmOT &dmOT();
