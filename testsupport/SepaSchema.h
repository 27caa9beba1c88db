#pragma once

// The schema check of the SEPA files the payment runs write: xmllint against the published
// schema that the file's namespace names (foundation/bankfiles/tests/data).

#include <QString>

// The schema the file's namespace names ("pain.008.002.02"); empty when it names none.
QString SepaSchemaName(const QString &Datei);
// xmllint's verdict on the file against that schema: empty when the file is valid.
QString SepaSchemaFehler(const QString &Datei);
