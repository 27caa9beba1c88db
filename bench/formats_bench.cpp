// The file formats against a plain read or write of the same bytes, each as a whole process:
//
//   formats_bench prepare <folder>       writes the reference files of the other modes
//   formats_bench vcard-write <folder>   10,000 cards through WriteVCard, one file each
//   formats_bench plain-write <folder>   the same 10,000 files' bytes written with QFile
//   formats_bench vcard-read <folder>    the 10,000 cards of one file through ReadVCards
//   formats_bench plain-read <folder>    the same file read and split into lines
//   formats_bench sepa-write <folder>    10,000 direct debits added to TjqnSEPA and saved
//   formats_bench plain-sepa <folder>    the same message's bytes written with QFile
//   formats_bench vcard-fold <file>      <folder>/falte-300000.vcf or falte-3000000.vcf (made by
//                                        prepare) through ReadVCards: two cards, the first with
//                                        a line of that many bytes without a colon, folded into
//                                        continuation lines of 75 bytes
//   formats_bench plain-fold <file>      the same file read and split into lines
//
// Time each format mode against its plain mode with a process timer (/usr/bin/time -v,
// hyperfine); the ratio is what the format adds to the bare file work. Time "vcard-fold" of the
// long file against the short one too: ten times the size should cost at most fifteen times as
// much.

#include "jqn_IBAN.h"
#include "jqn_SEPA.h"
#include "vz7_vcard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

constexpr int Anzahl = 10000;

int Usage()
{
    std::fprintf(stderr, "usage: formats_bench prepare|vcard-write|plain-write|vcard-read|plain-read|"
                         "sepa-write|plain-sepa <folder> | vcard-fold|plain-fold <file>\n");
    return 2;
}

// A card as an address export writes it: names with umlauts, an address, telephones, REV.
TvzkVCardRecord Karte(int i)
{
    TvzkVCardRecord r;
    r.FN = QStringLiteral("Müller-Lüdenscheidt, Jürgen %1").arg(i);
    r.FamilyName = QStringLiteral("Müller-Lüdenscheidt");
    r.GivenName = QStringLiteral("Jürgen %1").arg(i);
    r.NamePrefix = QStringLiteral("Herr ");
    r.Gender = QStringLiteral("M");
    r.HomeStreet = QStringLiteral("Große Straße %1").arg(i);
    r.HomeCity = QStringLiteral("Köln");
    r.HomePostalCode = QStringLiteral("50667");
    r.TelHome = QStringLiteral("0221 %1").arg(100000 + i);
    r.TelWork = QStringLiteral("0221 %1").arg(200000 + i);
    r.Email = QStringLiteral("juergen.%1@example.de").arg(i);
    r.Rev = TDateTime::encodeDate(2026, 12, 16) + 0.5;
    return r;
}

QString KartenDatei(const QString &Folder, int i)
{
    return Folder + QStringLiteral("/karten/%1.vcf").arg(i, 5, 10, QLatin1Char('0'));
}

QByteArray Lesen(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Die Datei %1 fehlt: erst prepare").arg(FileName));
    return f.readAll();
}

void Schreiben(const QString &FileName, const QByteArray &Bytes)
{
    QFile f(FileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size())
        throw Exception(QStringLiteral("Die Datei %1 kann nicht geschrieben werden").arg(FileName));
}

int VCardWrite(const QString &Folder)
{
    QDir().mkpath(Folder + QStringLiteral("/karten"));
    for (int i = 0; i < Anzahl; ++i)
        WriteVCard(KartenDatei(Folder, i), Karte(i));
    return 0;
}

// The bytes of every card file: the prepared file of all cards with a length line per card.
int PlainWrite(const QString &Folder)
{
    QDir().mkpath(Folder + QStringLiteral("/karten"));
    const QByteArray block = Lesen(Folder + QStringLiteral("/karten.vcf"));
    const QList<QByteArray> laengen = Lesen(Folder + QStringLiteral("/karten.len")).split('\n');
    qsizetype at = 0;
    for (int i = 0; i < Anzahl; ++i) {
        const qsizetype n = laengen[i].toLongLong();
        Schreiben(KartenDatei(Folder, i), block.mid(at, n));
        at += n;
    }
    return 0;
}

int VCardRead(const QString &Folder)
{
    int karten = 0;
    ReadVCards(Folder + QStringLiteral("/karten.vcf"), [&karten](const TvzkVCardRecord &r, bool &) {
        karten += !r.FN.isEmpty();
    });
    return karten == Anzahl ? 0 : 1;
}

int PlainRead(const QString &Folder)
{
    const QByteArray bytes = Lesen(Folder + QStringLiteral("/karten.vcf"));
    return bytes.split('\n').size() > Anzahl ? 0 : 1;
}

// Two cards, the first with a line of about Laenge bytes without a colon, folded: every
// continuation begins with a blank.
QByteArray GefalteteKarten(qsizetype Laenge)
{
    QByteArray zeile = "X-NOTIZ;ENCODING=QUOTED-PRINTABLE";
    while (zeile.size() < Laenge)
        zeile += "\r\n " + QByteArray(74, 'a');
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Eva\r\n" + zeile
           + "\r\nFN:Eva Berg\r\nTEL;HOME;VOICE:0731 1\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Tom Berg\r\nEND:VCARD\r\n";
}

int VCardFold(const QString &FileName)
{
    QStringList karten;
    ReadVCards(FileName, [&karten](const TvzkVCardRecord &r, bool &) { karten << r.FN + u'/' + r.TelHome; });
    return karten == QStringList{QStringLiteral("Eva Berg/0731 1"), QStringLiteral("Tom Berg/")} ? 0 : 1;
}

int PlainFold(const QString &FileName)
{
    return Lesen(FileName).split('\n').size() > 2 ? 0 : 1;
}

int SepaWrite(const QString &Folder)
{
    TjqnSEPA sepa;
    sepa.SetName(QStringLiteral("Kita Sonnenschein e.V."));
    sepa.SetIBAN(QStringLiteral("DE89370400440532013000"));
    sepa.SetBIC(QStringLiteral("COBADEFFXXX"));
    sepa.SetGlaeubigerID(QStringLiteral("DE98ZZZ09999999999"));
    for (int i = 0; i < Anzahl; ++i)
        sepa.AddRecurringDebit(QStringLiteral("Müller-Lüdenscheidt, Jürgen %1").arg(i), QStringLiteral("COBADEFFXXX"),
                               QStringLiteral("EUR"), QStringLiteral("Beitrag Dezember 2026 für Jürgen & Söhne"),
                               IBANFromBLZKonto(QStringLiteral("37040044"), QString::number(i + 1)),
                               Currency::fromCents(12345 + i), QStringLiteral("KIND-%1").arg(i),
                               TDateTime::encodeDate(2014, 1, 2));
    sepa.SaveToFile(Folder + QStringLiteral("/sepa.xml"));
    return 0;
}

int PlainSepa(const QString &Folder)
{
    Schreiben(Folder + QStringLiteral("/sepa.xml"), Lesen(Folder + QStringLiteral("/sepa-ref.xml")));
    return 0;
}

int Prepare(const QString &Folder)
{
    VCardWrite(Folder);
    QByteArray alle, laengen;
    for (int i = 0; i < Anzahl; ++i) {
        const QByteArray karte = Lesen(KartenDatei(Folder, i));
        alle += karte;
        laengen += QByteArray::number(karte.size()) + '\n';
    }
    Schreiben(Folder + QStringLiteral("/karten.vcf"), alle);
    Schreiben(Folder + QStringLiteral("/karten.len"), laengen);
    SepaWrite(Folder);
    Schreiben(Folder + QStringLiteral("/sepa-ref.xml"), Lesen(Folder + QStringLiteral("/sepa.xml")));
    for (const qsizetype laenge : {300000, 3000000})
        Schreiben(Folder + QStringLiteral("/falte-%1.vcf").arg(laenge), GefalteteKarten(laenge));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return Usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    // A folder, or for the fold modes a file.
    const QString path = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QCoreApplication app(argc, argv);
    try {
        if (mode == u"prepare")
            return Prepare(path);
        if (mode == u"vcard-write")
            return VCardWrite(path);
        if (mode == u"plain-write")
            return PlainWrite(path);
        if (mode == u"vcard-read")
            return VCardRead(path);
        if (mode == u"plain-read")
            return PlainRead(path);
        if (mode == u"sepa-write")
            return SepaWrite(path);
        if (mode == u"plain-sepa")
            return PlainSepa(path);
        if (mode == u"vcard-fold")
            return VCardFold(path);
        if (mode == u"plain-fold")
            return PlainFold(path);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return Usage();
}
