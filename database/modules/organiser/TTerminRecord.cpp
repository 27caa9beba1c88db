/*
 * Builds the one-line text of a day event. TerminRecordToString puts the date in front of
 * TerminRecordRest, so both forms share one field order.
 */
#include "TTerminRecord.h"

#include "vz7_date.h"

namespace {

QString Feld(const QString &Text)
{
    // Replaced because a ";" within a text would shift the fields after it.
    QString t = Text;
    return t.replace(u';', u',');
}

}  // namespace

void ClearTerminRecord(TTerminRecord &Record)
{
    Record = TTerminRecord();
}

QString TerminRecordToString(const TTerminRecord &Record)
{
    return DateToYYYYMMDD(Record.Datum) + u';' + TerminRecordRest(Record);
}

QString TerminRecordRest(const TTerminRecord &Record)
{
    // Text "Fest", Art "X" and ID 7 with the other defaults give "Fest;X7;;0;16777215;0;0;;".
    return Feld(Record.Text) + u';' + Record.Art + QString::number(Record.ID) + u';' + Feld(Record.Zusatz) + u';' +
           QString::number(Record.Anzahl) + u';' + QString::number(Record.Farbe) + u';' +
           QString::number(Record.Link2Code) + u';' + QString::number(Record.Link2ID) + u';' + Feld(Record.Zusatz2) + u';';
}
