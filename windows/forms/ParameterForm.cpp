/*
 * Loads parameter rows into the controls of a settings form and writes them back, joining the two
 * by object name. Laden fetches the rows, remembers each in FGelesen and fills the matching
 * controls. Speichern collects the values with ParWerte and stores them in one SaveAction, handing
 * SetPar the remembered row for each key. Laden therefore has to come before a save, and FGelesen
 * changes after a save only once it has committed.
 */
#include "ParameterForm.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Recht.h"
#include "vz7_Tacho.h"
#include "vz7_str_scramble.h"
#include "vz7_sys.h"

#include <QTabWidget>

namespace {

const QString kEd = QStringLiteral("ED_");
const QString kXx = QStringLiteral("XX_");
const QString kClient = QStringLiteral("CLIENT_");

// The longest value a parameter row holds (WERT VARCHAR(128)).
constexpr int kWertLaenge = 128;

bool HatPrefix(const QString &Name, const QString &Prefix)
{
    return Name.startsWith(Prefix, Qt::CaseInsensitive);
}

// Raises "Der Wert für <Key> ist <n> Zeichen lang; gespeichert werden höchstens 128
// Zeichen." (with Zusatz on a line of its own when given) when the value does not fit.
void CheckWertLaenge(const QString &Key, const QString &Wert, const QString &Zusatz = QString())
{
    // A value of exactly 128 characters still passes; 129 raises.
    if (Wert.size() <= kWertLaenge)
        return;
    QString text = QStringLiteral("Der Wert für %1 ist %2 Zeichen lang; gespeichert werden höchstens %3 Zeichen.")
                       .arg(Key)
                       .arg(Wert.size())
                       .arg(kWertLaenge);
    if (!Zusatz.isEmpty())
        text += u'\r' + Zusatz;
    throw Exception(text);
}

}  // namespace

TParameterForm::TParameterForm(QWidget *parent, const TParKlassen &Binding)
    : Td_FormF2(parent),
      TFormTransaction(this),
      tacho(new TvzkTacho(this)),
      dt_PAR(trans),
      FBinding(Binding)
{
    tacho->setObjectName(QStringLiteral("tacho"));
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    InsertClient(pc);
    // Upper case, so that it matches the upper-case keys ParKey builds with it.
    ClientSuffix = UpperChars(GetComputerNameStr());
}

TParameterForm::~TParameterForm() = default;

// Derives the row name from the object name; an empty result means the control is not bound.
// Examples: ED_Port gives PORT, and CLIENT_Drucker on the computer PC1 gives DRUCKER_PC1. Cutting
// by the length of kEd suits XX_ as well, since both prefixes have three characters.
QString TParameterForm::ParKey(const QObject *Control) const
{
    const QString name = Control->objectName();
    if (HatPrefix(name, kEd) || (FBinding.MitXX && HatPrefix(name, kXx)))
        return UpperChars(name.mid(kEd.size()));
    if (HatPrefix(name, kClient))
        return UpperChars(name.mid(kClient.size()) + u'_' + ClientSuffix);
    return QString();
}

QList<TParWert> TParameterForm::ParWerte()
{
    QList<TParWert> werte;
    for (QObject *control : findChildren<QObject *>()) {
        const QString key = ParKey(control);
        if (key.isEmpty())
            continue;
        TParWert wert{control, key, ParControlWert(control, FBinding)};
        // An XX_ control gets this far only with MitXX; otherwise its key was empty and it was
        // skipped above.
        if (HatPrefix(control->objectName(), kXx)) {
            // Encoded before the length check, because the encoded text is what must fit: 64
            // characters become 128. The key takes part in the encoding, so loading has to decode
            // with the same name.
            wert.Wert = EncodeHexXorText(wert.Wert, key);
            CheckWertLaenge(key, wert.Wert,
                            QStringLiteral("Verschlüsselt braucht jedes Zeichen zwei Stellen: der Text darf höchstens "
                                           "%1 Zeichen lang sein.")
                                .arg(kWertLaenge / 2));
        } else {
            CheckWertLaenge(key, wert.Wert);
        }
        werte.append(wert);
    }
    return werte;
}

// Finds the control for a row, trying ED_, then XX_, then CLIENT_. Wert is changed only when an
// XX_ control is found, and is then the decoded text. findChild compares names exactly, unlike
// HatPrefix, so the part after the prefix must be spelled as in the row.
QObject *TParameterForm::GebundenesControl(const QString &Name, QString &Wert) const
{
    if (QObject *control = findChild<QObject *>(kEd + Name))
        return control;
    if (FBinding.MitXX) {
        if (QObject *control = findChild<QObject *>(kXx + Name)) {
            Wert = DecodeHexXorText(Wert, Name);
            return control;
        }
    }
    // On PC1 the row DRUCKER_PC1 leads to CLIENT_DRUCKER; DRUCKER_PC2 keeps its ending and so does
    // not load into that control.
    return findChild<QObject *>(kClient + QString(Name).remove(u'_' + ClientSuffix));
}

void TParameterForm::Laden()
{
    ParOeffnen();
    DoBeforeLoad();
    FGelesen.clear();
    for (const TParZeile &zeile : ParZeilen()) {
        // Rows without a control are remembered too, and the value is kept as stored, before any
        // decoding. The upper-case name matches the keys from ParKey.
        FGelesen.insert(UpperChars(zeile.Name), {zeile.Id, zeile.Wert});
        QString wert = zeile.Wert.isNull() ? QString() : zeile.Wert.data.toString();
        if (QObject *control = GebundenesControl(zeile.Name, wert))
            SetParControlWert(control, wert, FBinding);
    }
    WerteGeladen();
    DoAfterLoad();
    ErsteSeiteZeigen();
}

void TParameterForm::ErsteSeiteZeigen()
{
    // Hidden pages are passed over; if no page is visible, the current one stays.
    for (int i = 0; i < pc->count(); ++i)
        if (pc->isTabVisible(i)) {
            pc->setCurrentIndex(i);
            return;
        }
}

void TParameterForm::WerteGeladen() {}

void TParameterForm::Speichern()
{
    // ParWerte finishes before the write action starts, so a value that is too long or an
    // unsupported control raises before anything is written.
    SpeichereParWerte(ParWerte());
}

void TParameterForm::SpeichereParWerte(const QList<TParWert> &Werte)
{
    // Collects the new states apart from FGelesen: if the save fails and rolls back, FGelesen must
    // still describe the rows as they were read.
    QHash<QString, ParameterDienst::TGelesen> gespeichert;
    SaveAction([&](TSchreibAktion &Aktion) {
        // A key that was not among the loaded rows gets a default-constructed state from value().
        for (const TParWert &wert : Werte)
            gespeichert.insert(wert.Key, SetPar(Aktion, wert.Key, wert.Wert, FGelesen.value(wert.Key)));
        DoAfterSave(Aktion);
    });
    // Committed: a further save compares with what this one stored.
    FGelesen.insert(gespeichert);
    Datenbank().PostDatenGeaendert(0);
}

void TParameterForm::DoBeforeLoad() {}
void TParameterForm::DoAfterLoad() {}
void TParameterForm::DoAfterSave(TSchreibAktion &) {}

bool TParameterForm::CloseQuery()
{
    // Saves before the base class is asked, so its refusal would not undo the save. An exception
    // from Speichern leaves the method before any answer is given.
    if (ModalResult() == mrOk)
        Speichern();
    return Td_FormF2::CloseQuery();
}

bool TParameterForm::LadenZeigenSchliessen()
{
    Laden();
    show();
    close();
    // The form was only shown and closed, so its reading is ended here without a commit.
    EndTransaction(TARollback);
    return true;
}

bool TParameterForm::Ausfuehren(bool MitMeldung)
{
    Laden();
    if (ShowModal() != mrOk) {
        EndTransaction(TARollback);
        return false;
    }
    // The OK path needs no EndTransaction, as the save has already ended the reading. The reloads
    // follow the commit so that they can see the new values.
    dmFast().LoadAll();
    dmRecht().LoadRechte();
    if (MitMeldung)
        Datenbank().PostParameterGeaendert();
    return true;
}
