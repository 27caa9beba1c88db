#pragma once

#include <QSet>
#include <QString>

class FbQuery;

// Raises every generator of the definition (not QJ_AUTOBVAKTENZ) that the database has with a
// table of its name, and that is not in Gehoben, to the highest id that table holds and that
// every column naming its rows holds (SpaltenMitIds: the keys on its ID and the columns without
// a key); adds each to Gehoben. Each table is read once; commits the query's transaction. Lists
// the repaired ones (but QJ_KITA and QJ_BEOB) in an information box. A generator that cannot be
// read or set is reported, not skipped silently.
void GeneratorenHeben(FbQuery &Query, QSet<QString> &Gehoben);
