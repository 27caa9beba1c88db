/*
 * Reads which pain schema a payment file names and has xmllint check the file against the .xsd of
 * that name.
 */
#include "SepaSchema.h"

#include "Patience.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

QString SepaSchemaName(const QString &Datei)
{
    QFile file(Datei);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    static const QRegularExpression ns(QStringLiteral("urn:iso:std:iso:20022:tech:xsd:(pain\\.\\d{3}\\.\\d{3}\\.\\d{2})"));
    // The first 4096 bytes are searched, as the namespace stands in the root element; without a
    // match captured(1) is empty.
    return ns.match(QString::fromUtf8(file.read(4096))).captured(1);
}

QString SepaSchemaFehler(const QString &Datei)
{
    const QString schema = SepaSchemaName(Datei);
    if (schema.isEmpty())
        return QStringLiteral("no SEPA namespace in ") + Datei;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                        QStringLiteral(SEPA_XSD_DIR "/") + schema + QStringLiteral(".xsd"), Datei});
    if (!p.waitForFinished(PatienceMs))
        return QStringLiteral("xmllint did not finish");
    const QString out = QString::fromLocal8Bit(p.readAll());
    // The exit code decides, since xmllint also prints a line for a valid file.
    return p.exitCode() == 0 ? QString() : out;
}
