#pragma once

#include "SerienEmail.h"
#include "TDateTime.h"

#include <QString>

class FbTransaction;

// The latest time a logged mail went to the record's recipient with its kind and subject
// (QJ_MAILK with a child, else QJ_MAILX); 0 when none. The subject is compared as it is
// stored (cut to 255 characters) and goes into the statement as a parameter.
TDateTime GetLastSentDate(FbTransaction &Transaction, const TSerienMailRecord &Record);

// The checks before one serial mail, then the send through the sending service by the
// record's send mode. False with the reason in Fehler at the first failing check or when the
// send failed; Gezaehlt (optional) tells a mail of mode 1 that passed the checks and was
// counted without being sent (the answer is then false: nothing went out).
bool SendSerienMailChecked(TSerienMailRecord &Record, bool *Gezaehlt = nullptr);

// Installs the checks and the send above as the serial e-mail routine of the print-template
// forms.
void InstallSerienEmail();
