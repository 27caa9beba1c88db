/*
 * Keeps the hold as a connect trigger inside the database, so the engine itself refuses other
 * programs. Setzen writes the trigger and, as the trigger's comment, a small record of attachment,
 * time, build and file name. Lesen parses that record back into a Stand and asks the engine
 * whether the attachment still lives. Aufheben drops the trigger and trusts a second Lesen, not
 * the drop, to tell whether it is gone.
 */
#include "UpdateSperre.h"

#include "Exceptions.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "vz7_fib.h"

#include <QStringList>

#include <algorithm>

namespace {

// In upper case because the statements below use the name unquoted, which the engine stores in
// upper case, and Lesen compares it with the stored name exactly.
const QString Trigger = QStringLiteral("JQN$UPDATE_SPERRE");
const QString Ausnahme = QStringLiteral("JQN$UPDATE_LAEUFT");
const QString RollenName = QStringLiteral("JQN$UPDATE");

// A text as an SQL literal.
QString Literal(const QString &Text)
{
    // A quote inside the text is doubled, or it would end the literal early: it's becomes 'it''s'.
    return u'\'' + QString(Text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString FileName(const QString &Pfad)
{
    // The server may use either kind of separator, so the later one counts: C:\Daten\a.fbk has its
    // last one at 8 and gives a.fbk. Without a separator both searches give -1 and the whole text
    // stays.
    return Pfad.mid(std::max(Pfad.lastIndexOf(u'/'), Pfad.lastIndexOf(u'\\')) + 1);
}

}  // namespace

namespace UpdateSperre {

// Setzen writes the same name into the first test of the trigger, so an attachment under this role
// passes it.
QString Rolle()
{
    return RollenName;
}

QString Text(const Stand &Sperre)
{
    // The inner quotes keep um as plain text; unquoted, its m would be read as minutes.
    const QString seit = Sperre.Seit.toString(QStringLiteral("dd.MM.yyyy 'um' HH:mm"));
    if (Sperre.Laeuft)
        return QStringLiteral("Die Datenbank wird seit dem %1 an eine neue Programmversion (%2) angepasst. Bis die "
                              "Anpassung beendet ist, kann kein anderes Programm sie öffnen.\r"
                              "Bitte warten Sie, bis die Anpassung beendet ist, und starten Sie das Programm dann erneut.")
            .arg(seit, QString::number(Sperre.Build));
    return QStringLiteral("Die Anpassung der Datenbank an eine neue Programmversion (%2), begonnen am %1, wurde "
                          "abgebrochen oder läuft noch. Bis sie beendet ist, kann kein anderes Programm die Datenbank "
                          "öffnen.\r"
                          "Bitte starten Sie das Programm in der neuen Version (%2): Es holt die Datenbank aus der Kopie "
                          "von vor jener Anpassung zurück und passt sie erneut an. Läuft die Anpassung noch, warten Sie, "
                          "bis sie beendet ist.")
        .arg(seit, QString::number(Sperre.Build));
}

void Setzen(FbConnection &Verbindung, const QString &Kopie, int Build)
{
    Stand sperre;
    {
        FbTransaction transaction(Verbindung);
        FbQuery query(transaction);
        // The number goes into the trigger as a constant, which the trigger looks up at each
        // connect to tell a running upgrade from a broken off one.
        sperre.Anschluss = ExecSelectInteger(query, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    }
    sperre.Seit = QDateTime::currentDateTime();
    sperre.Build = Build;
    // What it says depends on whether the engine still lists the attachment, which a program of
    // another user does not see: it reads the text that covers both.
    sperre.Laeuft = true;
    // Both wordings are fixed now, with this start's time and build, because the trigger holds
    // finished literals and merely picks one of them.
    const QString laeuft = Text(sperre);
    sperre.Laeuft = false;
    const QString abgebrochen = Text(sperre);
    QString benutzer;
    {
        FbTransaction transaction(Verbindung);
        FbQuery query(transaction);
        query.setSql(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"));
        query.execute();
        benutzer = query.field(0).asText().trimmed();
    }
    try {
        // A failure is passed over whatever its cause; if the role really does not exist, the
        // GRANT below fails and Setzen ends before there is a trigger.
        Verbindung.executeImmediate(QStringLiteral("CREATE ROLE %1").arg(RollenName));
    } catch (const std::exception &) {
        // Left by a hold lifted before: it grants nothing.
    }
    // The name stands in double quotes in the GRANT, so a double quote within it has to be
    // doubled.
    benutzer.replace(u'"', QStringLiteral("\"\""));
    Verbindung.executeImmediate(QStringLiteral("GRANT %1 TO USER \"%2\"").arg(RollenName, benutzer));
    // Has to exist before the trigger that raises it is created. The trigger brings the message
    // along when it raises it.
    Verbindung.executeImmediate(QStringLiteral("CREATE OR ALTER EXCEPTION %1 ''").arg(Ausnahme));
    // The role is tested first, so the upgrading start gets in while its own attachment is listed.
    // Raising the exception ends the trigger and refuses the attachment, so the second text is
    // reached just when the attachment is no longer listed. CREATE OR ALTER takes over a hold that
    // already stands.
    Verbindung.executeImmediate(
        QStringLiteral("CREATE OR ALTER TRIGGER %1 ACTIVE ON CONNECT POSITION 0 AS BEGIN "
                       "IF (CURRENT_ROLE = '%6') THEN EXIT; "
                       "IF (EXISTS (SELECT 1 FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=%2)) THEN EXCEPTION %3 %4; "
                       "EXCEPTION %3 %5; END")
            .arg(Trigger, QString::number(sperre.Anschluss), Ausnahme, Literal(laeuft), Literal(abgebrochen), RollenName));
    // The record that Lesen takes apart: attachment 812 and build 2539 give
    // 812|time|2539|name.fbk. The order is fixed between the two methods, and the file name comes
    // last because it may itself contain the separator.
    Verbindung.executeImmediate(QStringLiteral("COMMENT ON TRIGGER %1 IS %2")
                                    .arg(Trigger, Literal(QStringList{QString::number(sperre.Anschluss),
                                                                      sperre.Seit.toString(Qt::ISODate),
                                                                      QString::number(Build), FileName(Kopie)}
                                                              .join(u'|'))));
}

Stand Lesen(FbConnection &Verbindung)
{
    Stand sperre;
    FbTransaction transaction(Verbindung);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(Trigger);
    query.execute();
    // No trigger means no hold: the Stand goes back with its defaults, Gesetzt and Laeuft false.
    if (query.eof())
        return sperre;
    const QStringList teile = query.field(0).asText().split(u'|');
    query.close();
    sperre.Gesetzt = true;
    // A missing or unreadable part gives 0 or an empty value here, while Gesetzt stays true: the
    // trigger alone decides whether there is a hold.
    sperre.Anschluss = teile.value(0).toLongLong();
    sperre.Seit = QDateTime::fromString(teile.value(1), Qt::ISODate);
    sperre.Build = teile.value(2).toInt();
    // Puts a file name with the separator in it together again: a|b.fbk was split in two and is
    // rejoined.
    sperre.Kopie = teile.mid(3).join(u'|');
    // The reader's own attachment is left out of the count, so a start that reads its own hold
    // gets Eigen true and Laeuft false. RDB$DATABASE has one row, which makes this a single
    // result.
    query.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=:ID AND "
                                "MON$ATTACHMENT_ID<>CURRENT_CONNECTION), CURRENT_CONNECTION FROM RDB$DATABASE"));
    query.param(QStringLiteral("ID")).setInt64(sperre.Anschluss);
    query.execute();
    sperre.Laeuft = query.field(0).asInt64() > 0;
    sperre.Eigen = sperre.Anschluss == query.field(1).asInt64();
    return sperre;
}

void Aufheben(FbConnection &Verbindung)
{
    QString fehler;
    try {
        if (Lesen(Verbindung).Gesetzt)
            Verbindung.executeImmediate(QStringLiteral("DROP TRIGGER %1").arg(Trigger));
    } catch (const std::exception &e) {
        // Kept, not thrown: if the trigger is gone all the same, for instance because another
        // attachment dropped it, the lifting has succeeded. If it still stands, this reason goes
        // into the message below.
        fehler = QString::fromUtf8(e.what());
    }
    if (Lesen(Verbindung).Gesetzt)
        throw Exception(QStringLiteral("Die Sperre, die die Datenbank während ihrer Anpassung an diese Programmversion "
                                       "für andere Programme schließt, konnte nicht aufgehoben werden:\r%1\r"
                                       "Bitte wenden Sie sich an Ihren Administrator, damit er den Trigger %2 der "
                                       "Datenbank löscht.")
                            .arg(fehler, Trigger));
    // The exception and the role go with it; one left behind harms nothing.
    for (const QString &sql : {QStringLiteral("DROP EXCEPTION %1").arg(Ausnahme), QStringLiteral("DROP ROLE %1").arg(RollenName)}) {
        // The exception can be dropped only after the trigger that uses it. Each statement has its
        // own try, so a failure of the first does not keep the role from being dropped.
        try {
            Verbindung.executeImmediate(sql);
        } catch (const std::exception &) {
            // Not there any more.
        }
    }
}

}  // namespace UpdateSperre
