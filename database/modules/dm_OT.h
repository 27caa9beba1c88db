#pragma once

#include "TDateTime.h"

#include <QString>

class FbQuery;

// The shared business operations that work inside the caller's transaction (accessor
// dmOT()). So far it holds the global-parameter writes of the initialisation and the
// person-account numbers that the database module hands out; the other operations arrive
// with the work that builds them.
class TdmOT {
public:
    // The first operations of the module: global parameters written through the caller's
    // query, with bound values.
    //
    // Name := UpperNoQuotes(Name). No QJ_PAR row of that name: one is inserted (id from
    // GenID, WERT NULL when Wert is blank). A row: WERT is updated only when Wert differs
    // from the stored value after trimming both and ignoring case.
    void SetPar(FbQuery &Query, const QString &Name, const QString &Wert);
    // The dated integer parameter of kind Art (NULL when 0) from Von on (01.01.1990 when Von
    // is 0) := Wert, through the procedure QJ_SET_PARHIS_INT; returns the id of its row.
    int SetParHisInt(FbQuery &Query, int Art, TDateTime Von, int Wert);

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
