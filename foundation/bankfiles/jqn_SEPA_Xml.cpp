/*
 * Turns the payments held by a TjqnSEPA into an ISO 20022 pain message, a credit transfer or a
 * direct debit. SaveToFile validates first and then writes through WriteXml, while ToXml writes
 * the same message into memory without that check. The writer puts out a group header and then one
 * PmtInf block per sequence type that has payments, each holding its transactions. Amounts travel
 * as whole cents without sign, so the control sums add up exactly what the transactions show.
 */
#include "jqn_SEPA.h"

#include "Clocks.h"
#include "OwnerOnlyFile.h"
#include "jqn_IBAN.h"

#include <QBuffer>

namespace {

QString esc(const QString &Text) { return Text.toHtmlEscaped(); }
// The order matters: the conversion can lengthen a name, so the cut comes after it, and escaping
// comes last so that the cut cannot split an entity and the 70 counts characters of the value.
QString name70(const QString &Name) { return esc(SEPAXmlText(Name).left(70)); }
QString datum(TDateTime Date) { return Date.toDate().toString(QStringLiteral("yyyy-MM-dd")); }
// Fractions of a cent are dropped, not rounded, so 12.349 gives 1234. The sign goes too, since the
// amounts of credit transfers are held as negative ones.
qint64 cents(Currency Betrag) { return qAbs(Betrag.toCents(Currency::Rounding::Truncate)); }

// Expects cents without sign. Padding to three digits keeps a zero before the point: 5 becomes 005
// and then 0.05.
QString centText(qint64 Cents)
{
    const QString digits = QString::number(Cents).rightJustified(3, u'0');
    return digits.left(digits.size() - 2) + u'.' + digits.right(2);
}

QString agentLine(const QString &Role, const QString &BIC)
{
    if (BIC.isEmpty())
        return QStringLiteral("<%1Agt><FinInstnId><Othr><Id>NOTPROVIDED</Id></Othr></FinInstnId></%1Agt>").arg(Role);
    // The debtor's agent has always been written with these blanks; XML ignores them.
    if (Role == u"Dbtr")
        return QStringLiteral("<DbtrAgt> <FinInstnId> <BIC>%1</BIC></FinInstnId></DbtrAgt>").arg(esc(BIC));
    return QStringLiteral("<%1Agt><FinInstnId><BIC>%2</BIC></FinInstnId></%1Agt>").arg(Role, esc(BIC));
}

// The message written line by line in UTF-8; every line ends with CR LF.
struct SepaXmlZeilen {
    SepaXmlZeilen &operator<<(const QString &Zeile)
    {
        QByteArray bytes = Zeile.toUtf8();
        bytes += "\r\n";
        device.write(bytes);
        return *this;
    }
    QIODevice &device;
};

}  // namespace

// The message of a payment file.
class TjqnSEPAXml {
public:
    // In a direct debit the submitter is the creditor and the other side the debtor; in a credit
    // transfer it is the reverse. The tag names are built from these two roles.
    TjqnSEPAXml(const TjqnSEPA &Sepa, QIODevice &Device)
        : s(Sepa), last(Sepa.Lastschrift()), own(last ? QStringLiteral("Cdtr") : QStringLiteral("Dbtr")),
          other(last ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr")), out{Device}
    {
    }

    void write()
    {
        const QString schema = s.SchemaName();
        const QString ns = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:") + schema;
        const QString root = last ? QStringLiteral("CstmrDrctDbtInitn") : QStringLiteral("CstmrCdtTrfInitn");
        out << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
            << QStringLiteral("<Document xmlns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                              "xsi:schemaLocation=\"%1 %2.xsd\">").arg(ns, schema)
            << u'<' + root + u'>';
        // The clock's local time is converted because the Z written behind it promises UTC; noon
        // on 1 July in Berlin becomes 10:00:00.000Z.
        const QString utc = Clocks::now().toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        out << QStringLiteral("<GrpHdr>") << QStringLiteral("<MsgId>%1</MsgId>").arg(s.MsgId)
            << QStringLiteral("<CreDtTm>%1.000Z</CreDtTm>").arg(utc)
            << QStringLiteral("<NbOfTxs>%1</NbOfTxs>").arg(s.Count())
            << QStringLiteral("<CtrlSum>%1</CtrlSum>").arg(centText(summe(-1)))
            << QStringLiteral("<InitgPty><Nm>%1</Nm></InitgPty>").arg(name70(s.Name()))
            << QStringLiteral("</GrpHdr>");
        if (last) {
            block(SeqTpErstlastschrift);
            block(SeqTpFolgelastschrift);
        } else {
            block(SeqTpUeberweisung);
        }
        out << QStringLiteral("</") + root + u'>' << QStringLiteral("</Document>");
    }

private:
    // Sum of the written amounts of one sequence type, or of all (-1).
    qint64 summe(int SeqTp) const
    {
        // Each amount is cut to cents before it is added. Two payments of 0.015 give 0.02, as
        // written in their transactions, where cutting the sum would give 0.03.
        qint64 c = 0;
        for (const TjqnSEPA::Eintrag &z : s.Zahlungen)
            if (SeqTp < 0 || z.SeqTp == SeqTp)
                c += cents(z.Betrag);
        return c;
    }

    void block(quint8 SeqTp)
    {
        int anzahl = 0;
        for (const TjqnSEPA::Eintrag &z : s.Zahlungen)
            anzahl += z.SeqTp == SeqTp;
        if (anzahl == 0)
            return;
        // The sequence type is the index here, so the constants must keep to the order transfer,
        // first debit, recurring debit.
        static const char16_t *const kennung[] = {u"TRF", u"FRST", u"RCUR"};
        out << QStringLiteral("<PmtInf>")
            << QStringLiteral("<PmtInfId>%1-%2</PmtInfId>").arg(s.MsgId).arg(QStringView(kennung[SeqTp]))
            << (last ? QStringLiteral("<PmtMtd>DD</PmtMtd>") : QStringLiteral("<PmtMtd>TRF</PmtMtd>"))
            << QStringLiteral("<BtchBookg>true</BtchBookg>") << QStringLiteral("<NbOfTxs>%1</NbOfTxs>").arg(anzahl)
            << QStringLiteral("<CtrlSum>%1</CtrlSum>").arg(centText(summe(SeqTp)));
        if (SeqTp == SeqTpUeberweisung)
            out << QStringLiteral("<PmtTpInf><SvcLvl><Cd>SEPA</Cd></SvcLvl></PmtTpInf>");
        else
            out << QStringLiteral("<PmtTpInf><SvcLvl><Cd>SEPA</Cd></SvcLvl><LclInstrm><Cd>CORE</Cd></LclInstrm>"
                                  "<SeqTp>%1</SeqTp></PmtTpInf>").arg(QStringView(kennung[SeqTp]));
        // OhneDatum() counts for transfers only, which then carry a fixed past date. A recurring
        // debit prefers FolgeDatum() when that is set, and a first debit uses Datum().
        if (!last)
            out << QStringLiteral("<ReqdExctnDt>%1</ReqdExctnDt>")
                       .arg(s.OhneDatum() ? QStringLiteral("1999-01-01") : datum(s.Datum()));
        else
            out << QStringLiteral("<ReqdColltnDt>%1</ReqdColltnDt>")
                       .arg(datum(SeqTp == SeqTpFolgelastschrift && s.FolgeDatum().isSet() ? s.FolgeDatum()
                                                                                           : s.Datum()));
        out << QStringLiteral("<%1><Nm>%2</Nm></%1>").arg(own, name70(s.Name()))
            << QStringLiteral("<%1Acct><Id><IBAN>%2</IBAN></Id></%1Acct>").arg(own, esc(s.IBAN()))
            << agentLine(own, s.BIC()) << QStringLiteral("<ChrgBr>SLEV</ChrgBr>");
        if (last)
            out << QStringLiteral("<CdtrSchmeId><Id><PrvtId><Othr><Id>%1</Id><SchmeNm><Prtry>SEPA</Prtry></SchmeNm>"
                                  "</Othr></PrvtId></Id></CdtrSchmeId>").arg(esc(s.GlaeubigerID()));
        // The number is the position in the whole file, not in the block, so the EndToEndId stays
        // unique across blocks: with first, recurring, first the blocks carry 1 and 3, then 2.
        for (int i = 0; i < s.Count(); ++i)
            if (s.Zahlungen[size_t(i)].SeqTp == SeqTp)
                transaktion(s.Zahlung(i), i + 1);
        out << QStringLiteral("</PmtInf>");
    }

    void transaktion(const TjqnSEPAZahlung &z, int Nummer)
    {
        const QString tx = last ? QStringLiteral("DrctDbtTxInf") : QStringLiteral("CdtTrfTxInf");
        const QString betrag = QStringLiteral("<InstdAmt Ccy=\"%1\">%2</InstdAmt>")
                                   .arg(esc(z.Waehrung), centText(cents(z.Betrag)));
        out << u'<' + tx + u'>' << QStringLiteral("<PmtId><EndToEndId>%1</EndToEndId></PmtId>").arg(Nummer)
            << (last ? betrag : QStringLiteral("<Amt>") + betrag + QStringLiteral("</Amt>"));
        if (last)
            out << QStringLiteral("<DrctDbtTx><MndtRltdInf><MndtId>%1</MndtId><DtOfSgntr>%2</DtOfSgntr>"
                                  "<AmdmntInd>false</AmdmntInd></MndtRltdInf></DrctDbtTx>")
                       .arg(esc(z.Mandatsreferenz), datum(z.Mandatsdatum));
        // A transfer without BIC omits the agent, and the empty string leaves a blank line that
        // XML ignores here; a debit gets NOTPROVIDED instead. The remittance text is converted,
        // cut to 140 and then escaped, in that order.
        out << (z.BIC.isEmpty() && !last ? QString() : agentLine(other, z.BIC))
            << QStringLiteral("<%1><Nm>%2</Nm></%1>").arg(other, name70(z.Name))
            << QStringLiteral("<%1Acct><Id><IBAN>%2</IBAN></Id></%1Acct>").arg(other, esc(z.IBAN))
            << QStringLiteral("<RmtInf><Ustrd>%1</Ustrd></RmtInf>").arg(esc(SEPAXmlText(z.Zweck).left(140)))
            << QStringLiteral("</") + tx + u'>';
    }

    const TjqnSEPA &s;
    // Must stay declared before own and other, whose initialisers read it.
    const bool last;
    const QString own, other;
    SepaXmlZeilen out;
};

QString SEPAXmlText(const QString &Text)
{
    // "ss" belongs to the character set, so the shared conversion keeps it.
    return SEPAText(QString(Text).replace(u'ß', QStringLiteral("ss")));
}

QString SEPABetragText(Currency Betrag) { return centText(cents(Betrag)); }

// Checks nothing; the device must already be open for writing.
void TjqnSEPA::WriteXml(QIODevice &Device) const
{
    TjqnSEPAXml(*this, Device).write();
}

QByteArray TjqnSEPA::ToXml() const
{
    QByteArray xml;
    QBuffer puffer(&xml);
    puffer.open(QIODevice::WriteOnly);
    WriteXml(puffer);
    return xml;
}

// Validation comes before the file is touched, so a refused payment file leaves the old one as it
// is.
void TjqnSEPA::SaveToFile(const QString &FileName) const
{
    QStringList fehler;
    if (!Validate(&fehler))
        throw EjqnSEPAError(QStringLiteral("Die SEPA-Datei %1 wird nicht geschrieben:\r").arg(FileName)
                            + fehler.join(u'\r'));
    OwnerOnlySaveFile file(FileName);
    // A failed write stays on the file: its commit then fails and the old file stays.
    const bool offen = file.open(QIODevice::WriteOnly);
    if (offen)
        WriteXml(file);
    if (!offen || !file.commit())
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.\r%2").arg(FileName, file.errorString()));
}
