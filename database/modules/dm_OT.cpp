#include "dm_OT.h"

#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

namespace {

QString AccountText(int Format, int N)
{
    switch (Format) {
    case 1:
    case 2:
    case 3:
    case 4:
        return QString::number(N).rightJustified(Format + 3, u'0');
    case 5:
        return AddPruefziffer11(N);
    default:
        return QString::number(N);
    }
}

QString WithSeparator(const QString &Text, int Trenner)
{
    static const QString separators[] = {QStringLiteral(" "), QStringLiteral("."), QStringLiteral("-"),
                                         QStringLiteral("/")};
    if (Trenner < 1 || Trenner > 4)
        return Text;
    int after = 0;
    if (Text.size() == 4 || Text.size() == 5)
        after = 2;
    else if (Text.size() == 6 || Text.size() == 7)
        after = 3;
    else if (Text.size() == 8)
        after = 4;
    if (after == 0)
        return Text;
    return Text.left(after) + separators[Trenner - 1] + Text.mid(after);
}

}  // namespace

void TdmOT::NeuesPersonenkonto(int Format, const QString &Maske, QString &Nummer, int Trenner, int Bis, int Von)
{
    const QString generator = QStringLiteral("QJ_AUTOBVAKTENZ");
    int n = Datenbank().GenID(generator, Von);
    if (Bis < n)
        RaiseInternalError(QStringLiteral("dm_OT"), QStringLiteral("Es gibt keine freien Personenkonten mehr."));
    if (Format == 5) {
        while (AddPruefziffer11(n).isEmpty())
            n = Datenbank().GenID(generator);
    }
    const QString text = WithSeparator(AccountText(Format, n), Trenner);
    Nummer = Maske.contains(u'%') ? QString(Maske).replace(u'%', text) : text;
}

TdmOT &dmOT()
{
    return SingleInstance<TdmOT>::get();
}
