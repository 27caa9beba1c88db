/*
 * Looks up start parameters by the text they begin with. Each lookup fetches the list afresh
 * through ProgramArguments, so a list given to SetProgramArguments counts from the next call on.
 * The named queries at the end only choose the prefixes.
 */
#include "vz7_str_params.h"

#include "vz7_str.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Returned by reference so that SetProgramArguments can write to it; an empty list means no
// override.
QStringList &argumentOverride()
{
    static QStringList arguments;
    return arguments;
}

// Before the application object exists the process's own command line is the source.
QStringList processArguments()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    // "a", NUL, "b", NUL splits into "a", "b" and an empty piece. Only that one piece is dropped
    // below, so an empty last argument survives.
    const QList<QByteArray> parts = file.readAll().split('\0');
    for (const QByteArray &part : parts)
        arguments << QString::fromLocal8Bit(part);
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();  // the list ends with a NUL
    return arguments;
}

}  // namespace

QStringList ProgramArguments()
{
    if (!argumentOverride().isEmpty())
        return argumentOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::arguments();
    return processArguments();
}

void SetProgramArguments(const QStringList &Arguments)
{
    argumentOverride() = Arguments;
}

QString GetParamValue(const QString &Prefix)
{
    const QStringList arguments = ProgramArguments();
    QString value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // No early exit: a later match replaces an earlier one even with nothing behind the
        // prefix, so "/ADMIN=x" then "/ADMIN=" gives an empty text.
        if (StartsWithText(arguments[i], Prefix))
            value = TrimBlanks(arguments[i].mid(Prefix.size()));
    }
    return value;
}

QString GetParamValueUpper(const QString &Prefix)
{
    return UpperTrim(GetParamValue(Prefix));
}

int GetParamInt(const QString &Prefix)
{
    return TrimStrToIntDef(GetParamValueUpper(Prefix), 0);
}

bool ParamExists(const QString &Prefix)
{
    const QStringList arguments = ProgramArguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (StartsWithText(arguments[i], Prefix))
            return true;
    }
    return false;
}

QString CommandLineText()
{
    const QStringList arguments = ProgramArguments();
    QString text;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        text += argument.contains(u' ') ? u'"' + argument + u'"' : argument;
        text += u' ';
    }
    return TrimBlanks(text);
}

QString GetAdminParam()
{
    return GetParamValue(QStringLiteral("/ADMIN="));
}

QString GetDatenbankParam()
{
    // "Datenbank=" does not match "/Datenbank=x", hence two lookups; an empty value also leads to
    // the second.
    const QString value = GetParamValue(QStringLiteral("Datenbank="));
    return value.isEmpty() ? GetParamValue(QStringLiteral("/Datenbank=")) : value;
}

bool IsParam8X6()
{
    return ParamExists(QStringLiteral("/8X6")) || ParamExists(QStringLiteral("8X6"));
}
