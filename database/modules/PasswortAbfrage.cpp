/*
 * Keeps one installed object that asks for passwords and supplies a default that asks through
 * UserInteraction. A password change collects the entries, hands them to PruefeNeuesPasswort and
 * starts over with its message until they pass or the user cancels. The check itself shows
 * nothing, so another implementation can run it behind its own dialog. Callers reach the object
 * through current(), and exchange swaps it for another.
 */
#include "PasswortAbfrage.h"

#include "UserInteraction.h"
#include "jqn_hash.h"
#include "vz7_sys.h"

namespace {

// Asks through the user interaction, one entry after the other.
class InteractionPasswortAbfrage : public PasswortAbfrage {
public:
    QString Passwort(const QString &Caption) override
    {
        QString value;
        // Cancelling discards whatever was typed, so the caller cannot tell it from an empty
        // entry.
        return UserInteraction::current().inputText(Caption, Caption, value, true) ? value : QString();
    }

    bool NeuesPasswort(qint32 OldHash, qint32 &NewHash) override
    {
        const QString caption = PasswortAendernCaption(OldHash);
        for (;;) {
            // Declared inside the loop, so each round starts with blank entries and a refused
            // attempt is typed again in full.
            QString alt, neu, neu2;
            if (OldHash != 0 && !Ask(caption, QStringLiteral("altes Passwort"), alt))
                return false;
            if (!Ask(caption, QStringLiteral("neues Passwort"), neu) ||
                !Ask(caption, QStringLiteral("neues Passwort wiederholen"), neu2))
                return false;
            QString meldung;
            qint32 hash = 0;
            if (PruefeNeuesPasswort(OldHash, alt, neu, neu2, hash, meldung) == PasswortFeld::Keines) {
                NewHash = hash;
                return true;
            }
            ShowInfoBox(meldung);
        }
    }

private:
    static bool Ask(const QString &Caption, const QString &Prompt, QString &Value)
    {
        return UserInteraction::current().inputText(Caption, Prompt, Value, true);
    }
};

std::unique_ptr<PasswortAbfrage> &Installed()
{
    // Built on the first call and never null afterwards, because exchange puts a default in place
    // of nullptr; current() relies on that when it dereferences.
    static std::unique_ptr<PasswortAbfrage> installed = std::make_unique<InteractionPasswortAbfrage>();
    return installed;
}

}  // namespace

PasswortAbfrage &PasswortAbfrage::current()
{
    return *Installed();
}

std::unique_ptr<PasswortAbfrage> PasswortAbfrage::exchange(std::unique_ptr<PasswortAbfrage> Abfrage)
{
    if (!Abfrage)
        Abfrage = std::make_unique<InteractionPasswortAbfrage>();
    std::swap(Abfrage, Installed());
    return Abfrage;
}

qint32 KeinPasswortHash(qint32 Hash)
{
    return Hash == HashStr(QString()) ? 0 : Hash;
}

PasswortFeld PruefeNeuesPasswort(qint32 OldHash, const QString &Alt, const QString &Neu, const QString &Neu2,
                                 qint32 &NewHash, QString &Meldung)
{
    if (OldHash != 0 && HashStr(Alt) != OldHash) {
        Meldung = QStringLiteral("Das alte Passwort ist falsch.");
        return PasswortFeld::Alt;
    }
    if (Neu.isEmpty()) {
        Meldung = QStringLiteral("Das neue Passwort darf nicht leer sein.");
        return PasswortFeld::Neu;
    }
    const qint32 hash = HashStr(Neu);
    // PasswortFeld has no value for the repetition, so a mismatch points back to Neu. NewHash is
    // still untouched here.
    if (HashStr(Neu2) != hash) {
        Meldung = QStringLiteral("Das neue Passwort stimmt nicht mit seiner Wiederholung überein.");
        return PasswortFeld::Neu;
    }
    NewHash = hash;
    Meldung.clear();
    return PasswortFeld::Keines;
}

QString PasswortAendernCaption(qint32 OldHash)
{
    return OldHash == 0 ? QStringLiteral("Passwort anlegen") : QStringLiteral("Passwort ändern");
}
