#pragma once

#include <QString>

#include <memory>

// How a preview sends its document by e-mail when the preview has no handler of its own.
// The program installs its mail service here (the mail folder stands above printing); without
// one the preview opens a new message in the user's mail program.
class VorschauEmail {
public:
    virtual ~VorschauEmail() = default;

    // Sends the document aDateiName with the proposed recipient name, address, subject and
    // text (the routine may change them); true when it was handed over or sent.
    virtual bool Senden(QString &aEmpfaenger, QString &aEmail, QString &aSubject, QString &aText,
                        QString &aDateiName) = 0;

    // The installed routine, nullptr when none is installed.
    static VorschauEmail *installed();
    // Installs a routine (nullptr: none) and hands back the one it replaces.
    static std::unique_ptr<VorschauEmail> exchange(std::unique_ptr<VorschauEmail> Routine);
};
