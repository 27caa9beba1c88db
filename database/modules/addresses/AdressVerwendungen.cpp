#include "AdressVerwendungen.h"

#include "FbQuery.h"

namespace {

// Columns that name an address without a foreign key (those the engine checks refuse the
// delete themselves; those the delete trigger of QJ_ADR clears or deletes are left out), with
// what uses the address through them.
struct TVerwendung {
    const char *Tabelle;
    const char *Spalte;
    const char16_t *Was;
};
constexpr TVerwendung Verwendungen[] = {
    {"QJ_ELTERN", "EB1ID", u"Elternhäusern (1. Erziehungsberechtigter)"},
    {"QJ_ELTERN", "EB2ID", u"Elternhäusern (2. Erziehungsberechtigter)"},
    {"QJ_ELTERN", "ZAHLERID", u"Elternhäusern (Zahler)"},
    {"QJ_KIND", "ADRESSEVON", u"Kindern (Wohnadresse)"},
    {"QJ_KIND", "ARZT_ID", u"Kindern (Hausarzt)"},
    {"QJ_KIND", "KRK_ID", u"Kindern (Krankenkasse)"},
    {"QJ_KIND", "ERZIEHERIN", u"Kindern (Erzieherin)"},
    {"QJ_KIND", "ERZIEHER_2", u"Kindern (2. Erzieherin)"},
    {"QJ_KIND", "TRAEGER_ID", u"Kindern (Träger)"},
    {"QJ_KIND", "BV_KOMMUNE", u"Kindern (Kommune)"},
    {"QJ_KINDHIS", "STANDARDZAHLER", u"Verträgen (Standardzahler)"},
    {"QJ_KINDHIS", "WP_EXPORT_VON", u"Verträgen (exportiert von)"},
    {"QJ_KITA", "ADR_ID", u"Einrichtungen (Adresse)"},
    {"QJ_KITA", "TRAEGER_ID", u"Einrichtungen (Träger)"},
    {"QJ_KITA", "BV_KOMMUNE", u"Einrichtungen (Kommune)"},
    {"QJ_KITA", "MIT_UNFALLKASSE_ID", u"Einrichtungen (Unfallkasse der Mitarbeiter)"},
    {"QJ_GRUPPE", "MIT4_ID", u"Gruppen (4. Mitarbeiterin)"},
    {"QJ_MITHIS", "VERTRETMB", u"Mitarbeiterhistorien (vertretene Mitarbeiterin)"},
    {"QJ_TODO", "ADR_ID", u"Aufgaben (Ansprechpartner)"},
    {"QJ_MAIL", "ABSENDER_ID", u"E-Mails (Absender)"},
    {"QJ_INVENTAR", "HERSTELLER", u"Inventar (Hersteller)"},
    {"QJ_INVENTAR", "LIEFERANT", u"Inventar (Lieferant)"},
    {"QJ_DTA", "EINREICHER_ID", u"Zahlungsläufen (Einreicher)"},
    {"QJ_DTAX", "ZAHLER_ID", u"Zahlungsläufen (Zahler)"},
    {"QJ_DTAIBAN", "ZAHLER_ID", u"Zahlungsläufen (Bankverbindung des Zahlers)"},
    {"QJ_BEILISZ", "ZAHLER_ID", u"Sollstellungen (Zahler)"},
    {"QJ_RECH", "ZAHLER_ID", u"Rechnungen (Zahler)"},
    {"QJ_MAHNK", "ZAHLER_ID", u"Mahnungen (Zahler)"},
    {"QJ_MAHNX", "ZAHLER_ID", u"Mahnungen (Zahler)"},
    // What a user recorded.
    {"QJ_GRUPPE", "ERFASSTVON", u"Gruppen (erfasst von)"},
    {"QJ_KINDGRUPPE", "ERFASSTVON", u"Gruppenzuordnungen von Kindern (erfasst von)"},
    {"QJ_KINDZUS", "ERFASSTVON", u"Zusatzleistungen von Kindern (erfasst von)"},
    {"QJ_BERLINPASS", "ERFASSTVON", u"Berlinpässen (erfasst von)"},
    {"QJ_KINDBEHIN", "ERFASSTVON", u"Behinderungen von Kindern (erfasst von)"},
    {"QJ_KINDBRENNP", "ERFASSTVON", u"Brennpunkten von Kindern (erfasst von)"},
    {"QJ_KINDFOERD", "ERFASSTVON", u"Förderungen von Kindern (erfasst von)"},
    {"QJ_PREISHIS", "ERFASSTVON", u"Preishistorien (erfasst von)"},
    {"QJ_WOCHENV", "ERFASSTVON", u"Wochenverpflegungen (erfasst von)"},
    {"QJ_BEILISX", "BEZ_VON", u"Sollstellungen (Bezahlung erfasst von)"},
    {"QJ_ESSENGELD", "ERFASST_VON", u"Essengeld (erfasst von)"},
    {"QJ_ESSENGADR", "ERFASST_VON", u"Essengeld (erfasst von)"},
    {"QJ_EGEINGABE", "ERFASST_VON", u"Essengeld (erfasst von)"},
    {"QJ_EGEINGABE", "BEZAHLT_VON", u"Essengeld (Bezahlung erfasst von)"},
    {"QJ_MAHNG", "BEZ_VON", u"Mahngebühren (Bezahlung erfasst von)"},
    {"QJ_ZE2CSV", "ERSTELLTVON", u"Exporten (erstellt von)"},
    {"QJ_DTA", "ERSTELLTVON", u"Zahlungsläufen (erstellt von)"},
    {"QJ_FRFAELLE", "ERFASSTVON", u"Fällen (erfasst von)"},
    {"QJ_MITGRUPPE", "ERFASSTVON", u"Gruppenzuordnungen von Mitarbeitern (erfasst von)"},
    {"QJ_TAGEBUCH", "ERFASSTVON", u"Tagebucheinträgen (erfasst von)"},
    {"QJ_BRIEF", "ERFASSTVON", u"Briefen (erfasst von)"},
    {"QJ_MAIL", "ERSTELLT_VON", u"E-Mails (erstellt von)"},
    {"QJ_VVWKASSIERUNG", "ERFASST_VON", u"Kassierungen (erfasst von)"},
    {"QJ_VVWKASSIERUNG", "BEZAHLT_VON", u"Kassierungen (Bezahlung erfasst von)"},
    {"QJ_KUB", "ERFASSTVON", u"Kassenbüchern (erfasst von)"},
    {"QJ_KUBUDGET", "ERFASSTVON", u"Budgets (erfasst von)"},
    {"QJ_KUBSTAT", "ERSTELLTVON", u"Kassenbuchstatistiken (erstellt von)"},
    {"QJ_POSTEINGANG", "EINGANGVON", u"Posteingängen (erfasst von)"},
    {"QJ_POSTEINGANG", "AUSWERTUNGVON", u"Posteingängen (ausgewertet von)"},
    {"QJ_EXTNUM", "ERFASST_VON", u"externen Nummern (erfasst von)"},
};

}  // namespace

QStringList AdresseVerwendetVon(FbTransaction &Transaktion, int AdrID)
{
    QStringList was;
    FbQuery query(Transaktion);
    for (const TVerwendung &v : Verwendungen) {
        const QString name = QString::fromUtf16(v.Was);
        if (was.contains(name))
            continue;
        query.setSql(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2=:ID")
                         .arg(QLatin1String(v.Tabelle), QLatin1String(v.Spalte)));
        query.param(QStringLiteral("ID")).setInt(AdrID);
        query.execute();
        if (!query.eof())
            was << name;
        query.close();
    }
    return was;
}

