// Whether a live column or domain may take the type of a domain of the definition: the one
// rule the upgrade asks for columns (ALTER TABLE ... TYPE) and for domains (ALTER DOMAIN).

#include "jqnIBDef.h"

#include "FbApi.h"

#include <QStringList>

namespace {

// A type as the catalogue keeps it (RDB$FIELDS).
struct TCatalogueType {
    int Type = 0;  // RDB$FIELD_TYPE
    int SubType = 0;
    int Length = 0;
    int Scale = 0;  // zero or negative
    int CharLength = 0;
    int Charset = 0;  // -1: not known
};

// The catalogue's type of a domain of the definition; a text in the definition's character set.
TCatalogueType DefinedType(const TDomainItem &Domain)
{
    TCatalogueType type;
    const TJqnIBDef *definition = Domain.Definition();
    type.Charset = definition ? FbApi::charsetId(definition->Charset()) : -1;
    const int size = Domain.Size();
    switch (Domain.TypeIndex()) {
    case 1:
    case 2:
        type.Type = 261;
        type.SubType = Domain.TypeIndex() == 2 ? 1 : 0;
        break;
    case 3:
    case 13:
        type.Type = Domain.TypeIndex() == 3 ? 14 : 37;
        type.CharLength = size;
        break;
    case 4:
        type.Type = 12;
        break;
    case 5:
    case 9:
        // The engine keeps a number of up to 4 (9) digits in a SMALLINT (INTEGER), else in a BIGINT.
        type.Type = size <= 4 ? 7 : size <= 9 ? 8 : 16;
        type.Scale = -Domain.Decimal();
        break;
    case 6:
        type.Type = 27;
        break;
    case 7:
        type.Type = 10;
        break;
    case 8:
        type.Type = 8;
        break;
    case 10:
        type.Type = 7;
        break;
    case 11:
        type.Type = 13;
        break;
    case 12:
        type.Type = 35;
        break;
    case 14:
        type.Type = 16;
        break;
    case 15:
        type.Type = 14;
        type.CharLength = 16;
        type.Charset = 1;
        break;
    default:
        break;
    }
    return type;
}

// "type/sub-type/length/scale/character length/character set" (TLiveColumn::Type).
bool ParseLiveType(const QString &Text, TCatalogueType &Type)
{
    const QStringList parts = Text.split(QLatin1Char('/'));
    if (parts.size() != 6)
        return false;
    int values[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return false;
    }
    Type = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

// Decimal digits a whole number of this storage holds in full.
int StorageDigits(int Type)
{
    return Type == 7 ? 4 : Type == 8 ? 9 : 18;
}

bool ExactNumber(int Type)
{
    return Type == 7 || Type == 8 || Type == 16;
}

// Whether a text of character set Live keeps every character in set Target: in its own set,
// and in a Unicode set from one whose texts the upgrade brings there (TextChange): no set, ASCII
// or Latin-1. GUIDs are bytes.
bool CharsetTakes(int Target, int Live)
{
    using namespace FbApi::Charset;
    if (Target < 0)
        return Live != Octets;
    const bool unicode = Target == UnicodeFss || Target == Utf8;
    return Target == Live || (unicode && (Live == None || Live == Ascii || Live == Iso8859_1));
}

// The one rule: whether a value of type Live keeps its value in type Target.
TTypeChange TypeChange(const TCatalogueType &Target, const TCatalogueType &Live)
{
    // The engine changes the type of no BLOB, not even to one alike.
    if (Target.Type == 261 || Live.Type == 261)
        return TTypeChange::Refused;
    if (Target.Type == 14 || Target.Type == 37) {
        // A text keeps every character in a text at least as long, of a set that holds them.
        if ((Live.Type != 14 && Live.Type != 37) || Live.CharLength <= 0 || Live.CharLength > Target.CharLength
            || !CharsetTakes(Target.Charset, Live.Charset))
            return TTypeChange::Refused;
        return Live.Type == Target.Type && Live.CharLength == Target.CharLength ? TTypeChange::Same
                                                                                : TTypeChange::Widens;
    }
    if (ExactNumber(Target.Type)) {
        // The engine refuses a smaller scale and fewer digits before the point.
        if (!ExactNumber(Live.Type) || -Target.Scale < -Live.Scale
            || StorageDigits(Target.Type) + Target.Scale < StorageDigits(Live.Type) + Live.Scale)
            return TTypeChange::Refused;
        return Live.Type == Target.Type && Live.Scale == Target.Scale ? TTypeChange::Same : TTypeChange::Widens;
    }
    if (Live.Type == Target.Type)
        return TTypeChange::Same;
    // A DATE becomes midnight of its day, a FLOAT keeps its value in a DOUBLE.
    const bool widens = (Target.Type == 27 && Live.Type == 10) || (Target.Type == 35 && Live.Type == 12);
    return widens ? TTypeChange::Widens : TTypeChange::Refused;
}

}  // namespace

TTypeChange DomainTypeChange(const TDomainItem &Domain, const QString &LiveType)
{
    TCatalogueType live;
    if (!ParseLiveType(LiveType, live))
        return TTypeChange::Refused;
    return TypeChange(DefinedType(Domain), live);
}

TTypeChange ColumnTypeChange(const TDomainItem &Domain, const QString &KeptDomainType, const QString &LiveType)
{
    TCatalogueType live;
    if (!ParseLiveType(LiveType, live))
        return TTypeChange::Refused;
    TCatalogueType target = DefinedType(Domain);
    if (!KeptDomainType.isEmpty() && !ParseLiveType(KeptDomainType, target))
        return TTypeChange::Refused;
    return TypeChange(target, live);
}
