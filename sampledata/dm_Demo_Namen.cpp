// Picked surnames for new households.

#include "dm_Demo.h"

#include "vz7_demodaten.h"
#include "vz7_fib.h"

// Redraws while the name is already a KURZ in QJ_ELTERN. Draws are capped at the number of
// surnames, so the loop ends even if all are taken; the last draw is then returned unchecked.
QString TdmDemo::_ZufallNachnameFrei()
{
    FbQuery query(qu.transaction());
    SetSQL(query, QStringLiteral("SELECT COUNT(*) FROM QJ_ELTERN WHERE KURZ = :KURZ"));
    const auto vergeben = [&query](const QString &Name) {
        SetParamString(query, QStringLiteral("KURZ"), Name);
        ExecQuery(query);
        const bool ja = query.field(0).asInt() > 0;
        // Closed after each check so that the same query can run again with the next name.
        query.close();
        return ja;
    };
    const int anzahl = static_cast<int>(DemoNachnamen().size());
    QString name = _ZufallNachname();
    for (int i = 1; i < anzahl && vergeben(name); ++i)
        name = _ZufallNachname();
    return name;
}
