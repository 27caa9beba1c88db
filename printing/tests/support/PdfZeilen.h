#pragma once

// The text of a PDF file as a reader finds it, read back with pdftotext (poppler-utils) in its
// layout: the lines of all pages, each with its runs of blanks made one, empty lines left out.

#include "Patience.h"

#include <QProcess>
#include <QString>
#include <QStringList>

inline QStringList PdfZeilen(const QString &Pdf)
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
