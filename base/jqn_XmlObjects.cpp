/*
 * Stores the attributes of an XML element as Name=Value lines and converts them to and from typed
 * values, next to text escaping and searches among child elements. The typed getters and setters
 * all go through GetAttr and SetAttr, where an empty value means that the attribute does not
 * exist. Look-ups use AttrIndex, which keeps a hash of line positions for long lists, so code that
 * removes lines must mark that hash invalid. Changes are reported through Notify, which
 * BeginUpdate and EndUpdate hold back. The child searches use only ChildCount and GetChildElement,
 * so a derived class decides how children are stored.
 */
#include "jqn_XmlObjects.h"

#include "NameValueLines.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "GermanFormat.h"
#include "vz7_str.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void RaiseListIndex(int Index)
{
    throw EInternalError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(Index));
}

// "yyyy/MM/dd" (or "MM/dd" of the current year) through the platform's date conversion, so
// that two-digit years and invalid days behave as everywhere else.
bool TryParseXmlDate(const QString &Text, TDateTime &Value)
{
    const QStringList parts = TrimBlanks(Text).split(u'/');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || !IsDigitsOnly(part))
            return false;
    }
    // The parts are turned round for the German parser: "2024/03/15" becomes "15.03.2024" and
    // "03/15" becomes "15.03".
    const QString german = parts.size() == 3 ? parts[2] + u'.' + parts[1] + u'.' + parts[0]
                                             : parts[1] + u'.' + parts[0];
    return GermanFormat::tryParseDate(german, Value);
}

bool TryParseXmlDateTime(const QString &Text, TDateTime &Value)
{
    const QString text = TrimBlanks(Text);
    // A text without a blank is a date alone, which is how SetAttrDateTime writes midnight.
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return TryParseXmlDate(text, Value);
    TDateTime date;
    TDateTime time;
    // With day number -2 and 06:00, a quarter of a day, the result below is -2.25, not -1.75.
    if (!TryParseXmlDate(text.left(blank), date) || !GermanFormat::tryParseTime(TrimBlanks(text.mid(blank + 1)), time))
        return false;
    // Before the epoch the time of day counts backwards from the (negative) day number.
    Value = TDateTime(date.value() < 0 ? date.value() - time.value() : date.value() + time.value());
    return true;
}

// The platform's float conversion with "." as decimal point and no thousands separator.
bool TryParseXmlNumber(const QString &Text, double &Value)
{
    // A comma has to be refused before the replacement below, otherwise "1,5" would pass as 1.5.
    if (Text.contains(u','))
        return false;
    QString german = Text;
    german.replace(u'.', u',');
    return GermanFormat::tryParseFloat(german, Value);
}

QString FormatXmlDate(TDateTime Value)
{
    return Value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
}

// The general float form: 15 significant digits, fixed notation while the decimal exponent
// lies in -3 .. 15, else mantissa "E" exponent without "+" or leading zeros.
QString FormatXmlNumber(double Value)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (Value == 0)
        return QStringLiteral("0");

    char buffer[64];
    // One digit before the point and 14 after it make the 15 significant digits. The sign is left
    // out here and put back at the end.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(Value));
    const QString scientific = QString::fromLatin1(buffer);  // d.dddddddddddddde±XX
    const qsizetype e = scientific.indexOf(u'e');
    // The decimal sign is skipped by position, so it does not matter whether the C locale writes a
    // point or a comma.
    QString digits = scientific.left(1) + scientific.mid(2, e - 2);
    const int exponent10 = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    // For 1234.5 the digits are "12345" and exponent is 4, which puts the point after the fourth
    // digit. For 0.00012 the digits are "12" and exponent is -3, giving "0." + "000" + "12".
    const int exponent = exponent10 + 1;  // value = 0.digits * 10^exponent
    QString text;
    // 1E15 has exponent 16 and 0.000012 has exponent -4, so they come out as "1E15" and "1.2E-5",
    // while 1E14 is still written with all its zeros.
    if (exponent > 15 || exponent < -3) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += u'.' + digits.mid(1);
        text += u'E' + QString::number(exponent10);
    } else if (exponent <= 0) {
        text = QStringLiteral("0.") + QString(-exponent, u'0') + digits;
    } else if (digits.size() <= exponent) {
        text = digits + QString(exponent - digits.size(), u'0');
    } else {
        text = digits.left(exponent) + u'.' + digits.mid(exponent);
    }
    return Value < 0 ? u'-' + text : text;
}

}  // namespace

// --- Texts -------------------------------------------------------------------------------

QString XmlUnescape(const QString &Text)
{
    static const struct {
        QLatin1String reference;
        QChar character;
    } references[] = {
        {QLatin1String("&quot;"), u'"'}, {QLatin1String("&amp;"), u'&'}, {QLatin1String("&apos;"), u'\''},
        {QLatin1String("&lt;"), u'<'},   {QLatin1String("&gt;"), u'>'},
    };
    if (!Text.contains(u'&'))
        return Text;
    QString result;
    result.reserve(Text.size());
    qsizetype i = 0;
    // The text is read once and replaced characters are not looked at again, so "&amp;lt;" gives
    // "&lt;" and not "<". An "&" that starts none of the five references, as in "&#65;", is copied
    // unchanged.
    while (i < Text.size()) {
        bool replaced = false;
        if (Text.at(i) == u'&') {
            for (const auto &ref : references) {
                if (QStringView(Text).mid(i, ref.reference.size()).compare(ref.reference, Qt::CaseInsensitive) == 0) {
                    result += ref.character;
                    i += ref.reference.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result += Text.at(i++);
    }
    return result;
}

QString XmlEscape(const QString &Text)
{
    QString result;
    result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        switch (c.unicode()) {
        case u'\r':
            result += c;
            // CR LF is written as a single CR; a CR or LF standing alone is kept.
            if (i + 1 < Text.size() && Text.at(i + 1) == u'\n')
                ++i;
            break;
        case u'"': result += QLatin1String("&quot;"); break;
        case u'&': result += QLatin1String("&amp;"); break;
        case u'\'': result += QLatin1String("&apos;"); break;
        case u'<': result += QLatin1String("&lt;"); break;
        case u'>': result += QLatin1String("&gt;"); break;
        default: result += c;
        }
    }
    return result;
}

QString XmlName(const QString &Name)
{
    if (Name.isEmpty())
        return QStringLiteral("Item");
    // Each of these characters becomes one "_", so different names can meet: "a b" and "a.b" both
    // give "a_b".
    static const QString replaced = QStringLiteral(" ,./:;\\ÄÖÜäöü");
    QString result = Name;
    for (QChar &c : result) {
        if (replaced.contains(c))
            c = u'_';
    }
    return result;
}

// --- Element -----------------------------------------------------------------------------

TjqnXmlElement *TjqnXmlElement::GetChildElement(int) const
{
    return nullptr;
}

void TjqnXmlElement::Clear()
{
    FAttr.clear();
    // The stored positions refer to lines that are gone.
    FIndexValid = false;
    Notify();
}

void TjqnXmlElement::Notify()
{
    if (FStopUpdating <= 0) {
        Changed();
        // An EndUpdate without BeginUpdate takes the counter to -1. Setting it back to 0 makes
        // sure that the next BeginUpdate holds notifications back again.
        FStopUpdating = 0;
    }
}

void TjqnXmlElement::SetName(const QString &Value)
{
    // The comparison is case-sensitive, so a change of case alone is stored and reported although
    // NameIs treats both names as equal.
    if (Value == FName)
        return;
    FName = Value;
    Notify();
}

bool TjqnXmlElement::NameIs(const QString &aName) const
{
    return FName.compare(aName, Qt::CaseInsensitive) == 0;
}

bool TjqnXmlElement::HasAttr(const QString &Name) const
{
    // A line "Name=" with nothing after the sign counts as missing.
    return !GetAttr(Name).isEmpty();
}

qsizetype TjqnXmlElement::AttrIndex(const QString &Name) const
{
    // Short lists are searched directly; the index pays off only for long ones.
    constexpr qsizetype IndexedFrom = 16;
    if (FAttr.size() < IndexedFrom)
        return NameValueIndex(FAttr, Name);
    // The index is built on the first look-up that needs it, even from const methods, and stays in
    // use until a removal or Clear invalidates it.
    if (!FIndexValid) {
        FIndex.clear();
        for (qsizetype i = 0; i < FAttr.size(); ++i)
            IndexLine(i);
        FIndexValid = true;
    }
    // A line's name ends at its first "=", so a name holding one matches no line.
    return Name.contains(u'=') ? -1 : FIndex.value(Name.toCaseFolded(), -1);
}

void TjqnXmlElement::IndexLine(qsizetype Index) const
{
    const QString &line = FAttr.at(Index);
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0)
        FIndex.insert(line.left(eq).toCaseFolded(), Index);
}

QString TjqnXmlElement::GetAttr(const QString &Name) const
{
    const qsizetype i = AttrIndex(Name);
    return i < 0 ? QString() : NameValueLineValue(FAttr.at(i));
}

void TjqnXmlElement::SetAttr(const QString &Name, const QString &Value)
{
    const qsizetype i = AttrIndex(Name);
    const QStringView current = i < 0 ? QStringView() : QStringView(FAttr.at(i)).mid(FAttr.at(i).indexOf(u'=') + 1);
    // A missing attribute compares as empty. Setting it to empty therefore ends here, and the
    // removal below is reached only with a valid i.
    if (Value == current)
        return;
    if (Value.isEmpty()) {
        FAttr.removeAt(i);
        // Every line after the removed one has moved up, so the stored positions no longer fit.
        FIndexValid = false;
    } else if (i >= 0) {
        // The line keeps its place and its case-folded name, so the index stays valid. The name
        // takes on the spelling of this call.
        FAttr[i] = Name + u'=' + Value;
    } else {
        FAttr.append(Name + u'=' + Value);
        // A Name holding "=" matches no indexed line and is appended: "a=b" with value "c" gives
        // the line "a=b=c", whose name is "a". If "a" is already indexed, its entry must not be
        // redirected to this line.
        if (FIndexValid && !FIndex.contains(NameValueLineName(FAttr.last()).toCaseFolded()))
            IndexLine(FAttr.size() - 1);
    }
    Notify();
    FAttrChanged = true;
}

QString TjqnXmlElement::GetAttrName(int Index) const
{
    if (Index < 0 || Index >= FAttr.size())
        RaiseListIndex(Index);
    return NameValueLineName(FAttr.at(Index));
}

QString TjqnXmlElement::GetAttrValue(int Index) const
{
    if (Index < 0 || Index >= FAttr.size())
        RaiseListIndex(Index);
    return NameValueLineValue(FAttr.at(Index));
}

void TjqnXmlElement::SetAttrValue(int Index, const QString &Value)
{
    // GetAttrValue also checks Index and raises when it is out of range, so the accesses below
    // need no check of their own.
    if (Value == GetAttrValue(Index))
        return;
    if (Value.isEmpty()) {
        // The following attributes move down by one index, which matters to a caller that loops
        // over them.
        FAttr.removeAt(Index);
        FIndexValid = false;
    } else
        FAttr[Index] = NameValueLineName(FAttr.at(Index)) + u'=' + Value;
    Notify();
}

bool TjqnXmlElement::isAttrChanged()
{
    // Reading the flag resets it, so a change is reported to one caller only.
    const bool changed = FAttrChanged;
    FAttrChanged = false;
    return changed;
}

bool TjqnXmlElement::GetAttrBool(const QString &Name) const
{
    // Only the exact spelling "True" counts; "true" or "1" reads as false.
    return GetAttr(Name) == QLatin1String("True");
}

void TjqnXmlElement::SetAttrBool(const QString &Name, bool Value)
{
    // False removes the attribute, so asBooleanDef then returns its default. SetAttrBoolFix writes
    // "False", which asBooleanDef returns as false whatever the default is.
    SetAttr(Name, Value ? QStringLiteral("True") : QString());
}

void TjqnXmlElement::SetAttrBoolFix(const QString &Name, bool Value)
{
    SetAttr(Name, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

int TjqnXmlElement::GetAttrInt(const QString &Name) const
{
    int value = 0;
    // Unreadable text gives 0, whereas the date and floating-point getters raise EConvertError for
    // it.
    return GermanFormat::tryParseInt(GetAttr(Name), value) ? value : 0;
}

void TjqnXmlElement::SetAttrInt(const QString &Name, int Value)
{
    // 0 removes the attribute and is read back as 0 by GetAttrInt. Use SetAttrIntFix when a stored
    // 0 must win over the default of asIntegerDef.
    SetAttr(Name, Value == 0 ? QString() : QString::number(Value));
}

void TjqnXmlElement::SetAttrIntFix(const QString &Name, int Value)
{
    SetAttr(Name, QString::number(Value));
}

QChar TjqnXmlElement::GetAttrChar(const QString &Name) const
{
    const QString value = GetAttr(Name);
    return value.isEmpty() ? QChar(0) : value.at(0);
}

void TjqnXmlElement::SetAttrChar(const QString &Name, QChar Value)
{
    SetAttr(Name, Value.isNull() ? QString() : QString(Value));
}

TDateTime TjqnXmlElement::GetAttrDate(const QString &Name) const
{
    const QString value = GetAttr(Name);
    if (value.isEmpty())
        return TDateTime();
    TDateTime date;
    if (!TryParseXmlDate(value, date))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(value));
    return date;
}

void TjqnXmlElement::SetAttrDate(const QString &Name, TDateTime Value)
{
    // Only the day is written; a time of day in Value is dropped. The zero date removes the
    // attribute.
    SetAttr(Name, Value.isZero() ? QString() : FormatXmlDate(Value));
}

TDateTime TjqnXmlElement::GetAttrDateTime(const QString &Name) const
{
    const QString value = GetAttr(Name);
    if (value.isEmpty())
        return TDateTime();
    TDateTime dateTime;
    if (!TryParseXmlDateTime(value, dateTime))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum und Uhrzeit").arg(value));
    return dateTime;
}

void TjqnXmlElement::SetAttrDateTime(const QString &Name, TDateTime Value)
{
    if (Value.isZero()) {
        SetAttr(Name, QString());
        return;
    }
    const QTime time = Value.toTime();
    QString text = FormatXmlDate(Value);
    // Midnight is left out, since a date alone is read back as midnight. Fractions of a second are
    // not stored.
    if (time != QTime(0, 0))
        text += u' ' + time.toString(QStringLiteral("HH:mm:ss"));
    SetAttr(Name, text);
}

double TjqnXmlElement::GetAttrNumeric(const QString &Name) const
{
    const QString value = GetAttr(Name);
    if (value.isEmpty())
        return 0;
    double number = 0;
    if (!TryParseXmlNumber(value, number))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(value));
    return number;
}

void TjqnXmlElement::SetAttrNumeric(const QString &Name, double Value)
{
    // As with integers, 0 removes the attribute here, while SetAttrNumericFix stores "0".
    SetAttr(Name, Value == 0 ? QString() : FormatXmlNumber(Value));
}

void TjqnXmlElement::SetAttrNumericFix(const QString &Name, double Value)
{
    SetAttr(Name, FormatXmlNumber(Value));
}

QString TjqnXmlElement::GetTextList(const QString &Name) const
{
    QString value = GetAttr(Name);
    return value.replace(u'ÿ', QLatin1String("\r\n"));
}

void TjqnXmlElement::SetTextList(const QString &Name, const QString &Value)
{
    QString text = Value;
    // Each CR LF becomes one "ÿ" and GetTextList turns it back, so a multi-line text fits into one
    // attribute. A "ÿ" in the text itself would come back as a line break; a lone CR or LF is not
    // converted.
    SetAttr(Name, text.replace(QLatin1String("\r\n"), QStringLiteral("ÿ")));
}

int TjqnXmlElement::asIntegerDef(const QString &Name, int Vorgabe) const
{
    // Vorgabe replaces only a missing or empty attribute. Text that is present but no number gives
    // 0.
    return HasAttr(Name) ? GetAttrInt(Name) : Vorgabe;
}

QString TjqnXmlElement::asStringDef(const QString &Name, const QString &Vorgabe) const
{
    return HasAttr(Name) ? GetAttr(Name) : Vorgabe;
}

bool TjqnXmlElement::asBooleanDef(const QString &Name, bool Vorgabe) const
{
    return HasAttr(Name) ? GetAttrBool(Name) : Vorgabe;
}

TDateTime TjqnXmlElement::asDateDef(const QString &Name, TDateTime Vorgabe) const
{
    // The attribute comes first, then Vorgabe, and today's date when Vorgabe is zero. An
    // unreadable attribute raises EConvertError instead of falling back.
    if (HasAttr(Name))
        return GetAttrDate(Name);
    if (!Vorgabe.isZero())
        return Vorgabe;
    return Clocks::now().datePart();
}

void TjqnXmlElement::AssignTo(QStringList &Dest) const
{
    Dest = FAttr;
}

void TjqnXmlElement::BeginUpdate()
{
    ++FStopUpdating;
}

void TjqnXmlElement::EndUpdate()
{
    // Calls can be nested: after two BeginUpdate calls only the second EndUpdate reaches Changed.
    // It does so even when nothing was modified in between.
    --FStopUpdating;
    Notify();
}

TjqnXmlElement *TjqnXmlElement::FindChild(const QString &ElementName) const
{
    for (int i = 0; i < ChildCount(); ++i) {
        TjqnXmlElement *child = GetChildElement(i);
        if (child->NameIs(ElementName))
            return child;
    }
    return nullptr;
}

TjqnXmlElement *TjqnXmlElement::FindChild(const QString &ElementName, const QString &AttrName,
                                          const QString &AttrValue, bool aCreate)
{
    for (int i = 0; i < ChildCount(); ++i) {
        TjqnXmlElement *child = GetChildElement(i);
        // A child without the attribute has an empty value and so matches an empty AttrValue.
        if (child->NameIs(ElementName) && child->GetAttr(AttrName).compare(AttrValue, Qt::CaseInsensitive) == 0)
            return child;
    }
    if (!aCreate)
        return nullptr;
    // The new child gets the attribute searched for, so the same call finds it next time instead
    // of adding another.
    TjqnXmlElement *child = AddChild(ElementName);
    child->SetAttr(AttrName, AttrValue);
    return child;
}

TjqnXmlElement *TjqnXmlElement::GetChildByName(const QString &Name) const
{
    const QString upper = UpperChars(Name);
    for (int i = 0; i < ChildCount(); ++i) {
        TjqnXmlElement *child = GetChildElement(i);
        if (UpperChars(child->Name()) == upper)
            return child;
    }
    return nullptr;
}

TjqnXmlElement *TjqnXmlElement::GetChildByAttr(const QString &Attr, const QString &Value) const
{
    const QString upper = UpperChars(Value);
    for (int i = 0; i < ChildCount(); ++i) {
        TjqnXmlElement *child = GetChildElement(i);
        // The name of the child plays no part, and an empty Value matches the first child that
        // lacks the attribute.
        if (UpperChars(child->GetAttr(Attr)) == upper)
            return child;
    }
    return nullptr;
}

TjqnXmlElement *TjqnXmlElement::SaveStrings(const QString &Name, const QStringList &List)
{
    // A new "Strings" child is added at each call, even when one with this Name exists;
    // FindStrings returns the first.
    TjqnXmlElement *strings = AddChild(QStringLiteral("Strings"));
    strings->SetAttr(QStringLiteral("Name"), Name);
    // For an empty list the Count attribute is not written, and LoadStrings reads the missing
    // count as 0.
    strings->SetAttrInt(QStringLiteral("Count"), static_cast<int>(List.size()));
    // The brackets keep empty entries alive, because SetAttr would not store an empty value: "a"
    // and "" become Item0=[a] and Item1=[].
    for (qsizetype i = 0; i < List.size(); ++i)
        strings->SetAttr(QStringLiteral("Item%1").arg(i), u'[' + List.at(i) + u']');
    return strings;
}

TjqnXmlElement *TjqnXmlElement::FindStrings(const QString &Name) const
{
    for (int i = 0; i < ChildCount(); ++i) {
        TjqnXmlElement *child = GetChildElement(i);
        if (child->NameIs(QStringLiteral("Strings")) && child->GetAttr(QStringLiteral("Name")).compare(Name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

void TjqnXmlElement::LoadStrings(const QString &Name, QStringList &List) const
{
    // List is emptied first, so an unknown Name gives an empty list and not the old content.
    List.clear();
    const TjqnXmlElement *strings = FindStrings(Name);
    if (!strings)
        return;
    const int count = strings->GetAttrInt(QStringLiteral("Count"));
    for (int i = 0; i < count; ++i) {
        const QString item = strings->GetAttr(QStringLiteral("Item%1").arg(i));
        // The first and last characters are cut off without a check that they are brackets. A
        // missing item yields an empty string, so the later entries keep their positions.
        List.append(item.size() < 2 ? QString() : item.mid(1, item.size() - 2));
    }
}

bool TjqnXmlElement::hasStrings(const QString &Name) const
{
    // True for a stored empty list as well, which LoadStrings alone cannot tell from a missing
    // one.
    return FindStrings(Name) != nullptr;
}
