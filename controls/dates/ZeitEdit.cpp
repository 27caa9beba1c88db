/*
 * Turns digits and a colon into a time while they are typed. keyPressEvent collects them in
 * FGetippt, and Uebernehmen sets the edit's time when ZeitAusEingabe can read the collected text.
 * Keys that are not part of the typing, a mouse press or gaining the focus empty FGetippt, so the
 * next digit starts a new time.
 */
#include "ZeitEdit.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace {

// What may still grow into a time: up to four digits, or one or two hour digits, a colon and
// up to two minute digits.
bool ZeitEditAnfang(const QString &Getippt)
{
    static const QRegularExpression muster(QStringLiteral(R"(^(\d{0,4}|\d{1,2}:\d{0,2})$)"));
    return muster.match(Getippt).hasMatch();
}

}  // namespace

std::optional<QTime> ZeitAusEingabe(const QString &Getippt)
{
    if (Getippt.isEmpty() || !ZeitEditAnfang(Getippt))
        return std::nullopt;
    QString stunden = Getippt, minuten;
    if (const qsizetype doppelpunkt = Getippt.indexOf(u':'); doppelpunkt >= 0) {
        stunden = Getippt.left(doppelpunkt);
        minuten = Getippt.mid(doppelpunkt + 1);
    } else if (Getippt.size() > 2) {
        // Without a colon the last two digits are the minutes: "930" gives 9 and 30. Up to two
        // digits are hours alone, so "12" is 12:00.
        stunden = Getippt.left(Getippt.size() - 2);
        minuten = Getippt.right(2);
    }
    const int h = stunden.toInt();
    const int m = minuten.isEmpty() ? 0 : minuten.toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    return QTime(h, m);
}

TZeitEdit::TZeitEdit(QWidget *Parent) : QTimeEdit(Parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
}

void TZeitEdit::keyPressEvent(QKeyEvent *Event)
{
    const QString text = Event->text();
    const bool getippt = text.size() == 1 && (text.at(0).isDigit() || text.at(0) == u':')
                         && !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // With nothing collected, backspace falls through to the standard handling below.
    if (Event->key() == Qt::Key_Backspace && !FGetippt.isEmpty()) {
        FGetippt.chop(1);
        Uebernehmen();
        return;
    }
    if (!getippt) {
        FGetippt.clear();
        QTimeEdit::keyPressEvent(Event);
        return;
    }
    // A digit after a complete time starts the next one.
    QString neu = FGetippt + text;
    // After "0930" a "1" leaves just "1", while a colon that does not fit empties the text.
    if (!ZeitEditAnfang(neu))
        neu = text.at(0).isDigit() ? text : QString();
    FGetippt = neu;
    Uebernehmen();
}

void TZeitEdit::Uebernehmen()
{
    // "93" on the way to "930" is no time, so the edit keeps 09:00 until the third digit.
    if (const std::optional<QTime> zeit = ZeitAusEingabe(FGetippt))
        setTime(*zeit);
}

void TZeitEdit::focusInEvent(QFocusEvent *Event)
{
    FGetippt.clear();
    QTimeEdit::focusInEvent(Event);
}

void TZeitEdit::mousePressEvent(QMouseEvent *Event)
{
    FGetippt.clear();
    QTimeEdit::mousePressEvent(Event);
}
