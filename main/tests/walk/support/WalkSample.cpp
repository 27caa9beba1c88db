/*
 * Fills an open database with the sample set of one federal state and the cash book's additional
 * set, then logs in the chief cashier. The steps build on each other: the mark that allows sample
 * data is committed before the program reads its flag, and the user can be looked up only after
 * the sets exist.
 */
#include "WalkSample.h"

#include "DemoZufall.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "dm_Datenbank.h"
#include "dm_Demo.h"
#include "vz7_fib.h"

#include <QString>

#include <cstdint>

namespace {

// The cash book's additional sample set ("Zusatzdaten Kassenbuch und Budget 2008").
constexpr std::uint8_t Kassenbuch = 79;

// Returns 0 when the query gives no row. MIN settles the choice among several matches: ids 12 and
// 40 give 12.
int ChiefCashier(FbConnection &Connection)
{
    FbTransaction read(Connection);
    FbQuery query(read);
    query.setSql(QStringLiteral("SELECT MIN(ID) FROM QJ_ADR WHERE ART='B' AND KURZ='Chefkassierer'"));
    query.execute();
    const int id = query.eof() ? 0 : query.field(0).asInt();
    query.close();
    read.commit();
    return id;
}

}  // namespace

bool MakeSample(FbConnection &Connection, const TLand &Land)
{
    FbTransaction mark(Connection);
    FbQuery query(mark);
    query.setSql(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'DEMODATENENABLED', 'Ja')"));
    query.execute();
    mark.commit();
    Datenbank().SetDemodatenFlag();
    CommitIfActive(Datenbank().trMandant);
    DemoZufallStarten(7);
    if (!CreateDemodatenEinrichtung(Land.Nr()) || !CreateDemodaten(Kassenbuch))
        return false;
    const int chief = ChiefCashier(Connection);
    Datenbank().SetBearbeiterID(chief);
    return chief != 0;
}
