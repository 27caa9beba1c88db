#include "WalkTargets.h"

QStringList WalkTargets()
{
    // Each window of the main menu, the windows their items and card links lead to, and the
    // dialogs of both, by object name. Not here: the Datei entries "Rückbuchung",
    // "Mahnlaufprotokoll" and "Kassenschnittstelle drucken", which open only when there is
    // something to choose (a returned debit, a dunning run of this session, a stored run) and
    // otherwise say so in one line; the walk still walks them where they open (the sample
    // walks of the states whose sets store runs require "Kassenschnittstelle drucken").
    return {
        QStringLiteral("am_Adr"),
        QStringLiteral("am_AdrExport"),
        QStringLiteral("am_AdrImportVCard"),
        QStringLiteral("am_AdressenEingabeKlein"),
        QStringLiteral("am_AdressenEingabe_2012"),
        QStringLiteral("am_AdressenSuche"),
        QStringLiteral("am_AdressenZelkBrowser"),
        QStringLiteral("am_AdressenZuGruppenZuweisen"),
        QStringLiteral("am_Anfang"),
        QStringLiteral("am_AnwesenheitJahressicht"),
        QStringLiteral("am_AnwesenheitMonatssicht"),
        QStringLiteral("am_BLZEingabe"),
        QStringLiteral("am_Backup_2"),
        QStringLiteral("am_BearbeiterEingabe_2018"),
        QStringLiteral("am_Bearbeiter_2012"),
        QStringLiteral("am_Bez_FF"),
        QStringLiteral("am_BlogAutorenEingabe"),
        QStringLiteral("am_BlogBaum"),
        QStringLiteral("am_BlogEintraegeBrowser"),
        QStringLiteral("am_BlogEintraegeEingabe"),
        QStringLiteral("am_BlogKZuordnen"),
        QStringLiteral("am_BlogKategorienEingabe"),
        QStringLiteral("am_BlogTemplates"),
        QStringLiteral("am_DruckAnwesenheitJahresliste"),
        QStringLiteral("am_DruckKalenderWoche"),
        QStringLiteral("am_DruckQL570"),
        QStringLiteral("am_DruckTxt"),
        QStringLiteral("am_Entwickler"),
        QStringLiteral("am_FontSizeDlg"),
        QStringLiteral("am_KontaktParGlobal"),
        QStringLiteral("am_Mailingliste"),
        QStringLiteral("am_MailinglisteEingabe"),
        QStringLiteral("am_MitHisEingabe"),
        QStringLiteral("am_MitPlanerUrlaub"),
        QStringLiteral("am_MitUrlaubEingabe"),
        QStringLiteral("am_Mithis_Bez_FF"),
        QStringLiteral("am_NotizBrowser"),
        QStringLiteral("am_NotizEingabe"),
        QStringLiteral("am_OrgDesign"),
        QStringLiteral("am_OwnCloudParameter"),
        QStringLiteral("am_ParGlobalEmail"),
        QStringLiteral("am_ParGlobal_Blog"),
        QStringLiteral("am_PlanerStatusEingabe"),
        QStringLiteral("am_ProgStatusDeluxe"),
        QStringLiteral("am_SucheTelefonNummer"),
        QStringLiteral("am_TagebuchBrowser"),
        QStringLiteral("am_TagebuchEingabe"),
        QStringLiteral("am_TerminBrowser"),
        QStringLiteral("am_TerminEingabe"),
        QStringLiteral("am_TerminJahressicht"),
        QStringLiteral("am_TerminVorlage_2012"),
        QStringLiteral("am_ToDoBrowser"),
        QStringLiteral("am_ToDoEingabe"),
        QStringLiteral("am_ToDoVorlage_2012"),
        QStringLiteral("am_Univers"),
        QStringLiteral("am_UniversEingabe"),
        QStringLiteral("am_UrlaubsBrowser"),
        QStringLiteral("am_kubAnfang"),
        QStringLiteral("am_kubKasseBrowser"),
        QStringLiteral("am_kubKasseEingabe"),
        QStringLiteral("am_kubKategorieBrowser"),
        QStringLiteral("am_kubKategorieEingabe"),
        QStringLiteral("am_kubKategorienVorlage"),
        QStringLiteral("am_plnDruckV"),
        QStringLiteral("am_rvDesign"),
        QStringLiteral("d4FrameEingabeEinstellungen"),
        QStringLiteral("d_FormSL"),
        QStringLiteral("vz7EingabeVonBis"),
    };
}

QStringList CashBookTargets()
{
    return {
        QStringLiteral("am_EingabeDatum"),
        QStringLiteral("am_FrageSelect"),
        QStringLiteral("am_KuBEingabeMonatlich"),
        QStringLiteral("am_kubBudgetEingabe"),
        QStringLiteral("am_kubKassenbuchEingabe"),
        QStringLiteral("am_kubKassenbuchEingabe12x"),
        QStringLiteral("am_kubKassenbuchListe"),
        QStringLiteral("am_kubKassenbuchVorlage"),
        QStringLiteral("am_kubKassenbuch_2012"),
        QStringLiteral("am_kubKostenstellenEingabe"),
    };
}

QStringList SampleTargets()
{
    // Not here: the print list of the entries (am_kubKassenbuchListe), which the rows database
    // reaches. The samples' bank account shows the current month, which has no entries, and
    // the print of an empty list only says so.
    QStringList targets = CashBookTargets();
    targets.removeOne(QStringLiteral("am_kubKassenbuchListe"));
    return targets + QStringList{QStringLiteral("am_KUBImportUmsaetze"), QStringLiteral("am_Demo2")};
}
