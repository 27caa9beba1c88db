#pragma once

// The attendance prints' tests: print templates stored in the registry (QJ_DRUCKV) and the
// text of a printed PDF read back with pdftotext (poppler-utils), line by line as laid out.

#include "AttendanceTest.h"
#include "MissingComponent.h"
#include "Patience.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

class PrintTest : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            SKIP_WITHOUT_COMPONENT() << "pdftotext (poppler-utils) is not installed";
    }
    // A project Name.VOR of folder Pfad whose one template Name.TXT is Text.
    void Vorlage(const QString &Pfad, const QString &Name, const QString &Text)
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_DRUCKV (ID, ART, PFAD, DATEINAME, BEZDATEI, FREIGEGEBEN, INHALT) "
                                    "VALUES (GEN_ID(QJ_DRUCKV, 1), :ART, :PFAD, :DATEI, :BEZ, 'J', :INHALT)"));
        for (const auto &[art, datei, inhalt] : {std::tuple{"V", ".VOR", Name + QStringLiteral(".txt")},
                                                 std::tuple{"T", ".TXT", Text}}) {
            query.param(QStringLiteral("ART")).setText(QString::fromLatin1(art));
            query.param(QStringLiteral("PFAD")).setText(Pfad.toUpper());
            query.param(QStringLiteral("DATEI")).setText(Name.toUpper() + QString::fromLatin1(datei));
            query.param(QStringLiteral("BEZ")).setText(Name);
            query.param(QStringLiteral("INHALT")).setBlobText(inhalt);
            query.execute();
        }
        tr().commit();
    }
    // The lines of all pages, each with its runs of blanks made one.
    static QStringList PdfZeilen(const QString &Pdf)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
        process.waitForFinished(PatienceMs);
        QStringList zeilen;
        for (const QString &zeile : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
            if (!zeile.simplified().isEmpty())
                zeilen << zeile.simplified();
        return zeilen;
    }
    // The line that begins with Anfang (empty when there is none).
    static QString Zeile(const QStringList &Zeilen, const QString &Anfang)
    {
        for (const QString &zeile : Zeilen)
            if (zeile.startsWith(Anfang))
                return zeile;
        return QString();
    }

    QTemporaryDir out;
};
