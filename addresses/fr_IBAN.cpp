/*
 * Edits the bank columns of the address row in FDataSet and derives IBAN, BIC and mandate
 * reference from other columns of that row. Derived values go through Feld, which reads text and
 * gives an empty string without a record, and Schreibe, which puts a browsing row into edit state
 * first. The constructor stacks the boxes and ties clicks, focus changes and the mode combo to the
 * calculations. InitIBANFormat has to run after a record is loaded, because no handler here
 * follows a change of row.
 */
#include "fr_IBAN.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "FbFieldLink.h"
#include "FbQuery.h"
#include "FbRowBuffer.h"
#include "TRadioGroup.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "jqn_IBAN.h"
#include "qj_Tools.h"
#include "qj_Tools_Controls.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Drops spaces and separators, so "370 400 44" becomes "37040044". Text without a digit gives an
// empty string, which BerechneIBAN takes as missing input.
QString NurZiffern(const QString &Text)
{
    QString ziffern;
    for (const QChar c : Text)
        if (c.isDigit())
            ziffern += c;
    return ziffern;
}

// Leaving or entering an edit runs Handler.
class FokusFilter : public QObject {
public:
    FokusFilter(QObject *Parent, std::function<void()> Handler) : QObject(Parent), FHandler(std::move(Handler)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            FHandler();
        // False passes the focus event on to the edit; true would swallow it and the edit would
        // miss gaining or losing focus.
        return false;
    }

private:
    std::function<void()> FHandler;
};

}  // namespace

Tfr_IBAN::Tfr_IBAN(QWidget *Panel, FbDataSource *DataSource, FbRowBuffer &DataSet)
    : TjqnFrame(Panel), FDataSource(DataSource), FDataSet(DataSet)
{
    setObjectName(QStringLiteral("fr_IBAN"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The boxes appear in the order of these calls. Each gets its own layout at once, because edit
    // adds its control through Box->layout().
    auto gruppe = [this, layout](const QString &Caption) {
        auto *box = new QGroupBox(Caption, this);
        new QHBoxLayout(box);
        layout->addWidget(box);
        return box;
    };
    auto edit = [this](QGroupBox *Box, const char *Field) {
        auto *ed = new QLineEdit(Box);
        ed->setObjectName(QStringLiteral("ed_") + QString::fromLatin1(Field));
        Box->layout()->addWidget(ed);
        new FbFieldLink(FDataSet, QString::fromLatin1(Field), ed, ed);
        return ed;
    };

    ed_BIC = edit(gruppe(QStringLiteral("BIC")), "BIC");
    ed_IBAN = edit(gruppe(QStringLiteral("IBAN")), "IBAN");

    auto *format = gruppe(QString());
    bb_BerechneIBAN = new QPushButton(QStringLiteral("Berechne Deutsche IBAN"), format);
    bb_BerechneIBAN->setObjectName(QStringLiteral("bb_BerechneIBAN"));
    format->layout()->addWidget(bb_BerechneIBAN);
    connect(bb_BerechneIBAN, &QPushButton::clicked, this, guarded([this](bool) { BerechneIBAN(); }));
    rg_IBANFormat = new TRadioGroup(format);
    rg_IBANFormat->setObjectName(QStringLiteral("rg_IBANFormat"));
    rg_IBANFormat->setProperty("tag", 99);
    rg_IBANFormat->SetItems({QStringLiteral("deutsch"), QStringLiteral("andere")});
    rg_IBANFormat->SetColumns(2);
    format->layout()->addWidget(rg_IBANFormat);
    // Runs after SetItems and SetColumns, since a button created later would have no handler.
    // QRadioButton::clicked is not emitted by setChecked, so InitIBANFormat applies the mask
    // itself after setting the index.
    for (QRadioButton *button : rg_IBANFormat->findChildren<QRadioButton *>())
        connect(button, &QRadioButton::clicked, this, guarded([this](bool) { SetIBANMaske(); }));

    ed_MANDATDATUM = edit(gruppe(QStringLiteral("Mandatdatum")), "MANDATDATUM");
    gb_GlaeubigerID = gruppe(QStringLiteral("SEPA-Gläubiger-ID "));
    ed_GLAEUBIGERID = edit(gb_GlaeubigerID, "GLAEUBIGERID");
    bb_D = new QPushButton(QStringLiteral("D"), gb_GlaeubigerID);
    bb_D->setObjectName(QStringLiteral("bb_D"));
    bb_D->setVisible(IsDeveloperMachine());
    gb_GlaeubigerID->layout()->addWidget(bb_D);
    connect(bb_D, &QPushButton::clicked, this, guarded([this](bool) {
        if (Feld("GLAEUBIGERID").trimmed().isEmpty())
            Schreibe("GLAEUBIGERID", QStringLiteral("DE98ZZZ09999999999"));
    }));
    ed_MANDATSREFERENZ = edit(gruppe(QStringLiteral("SEPA-Mandatsreferenz")), "MANDATSREFERENZ");
    // UpdateMandatsreferenz disables this edit in every mode but 0, so the green background marks
    // a reference that is built, not typed.
    ed_MANDATSREFERENZ->setStyleSheet(QStringLiteral("QLineEdit:disabled { background: #ccffcc; }"));
    auto *modus = gruppe(QStringLiteral("Die Mandatsreferenz"));
    cb_MandatsreferenzModus = new TvzkKeyComboBox(modus);
    cb_MandatsreferenzModus->setObjectName(QStringLiteral("cb_MandatsreferenzModus"));
    cb_MandatsreferenzModus->Fill(dmFast().FillMandatsreferenzModusCombo());
    modus->layout()->addWidget(cb_MandatsreferenzModus);
    // Set after Fill, so filling the list cannot recompute the reference.
    cb_MandatsreferenzModus->OnChange = guarded([this](QObject *) { UpdateMandatsreferenz(); });
    layout->addStretch(1);

    auto *fokus = new FokusFilter(this, guarded([this] { UpdateMandatsreferenz(); }));
    ed_MANDATSREFERENZ->installEventFilter(fokus);
    // Qt moves the focus before it sends FocusOut, so hasFocus() is true on entering and false on
    // leaving: the reference is rebuilt only when the date edit is left.
    auto *datum = new FokusFilter(this, guarded([this] {
        if (!ed_MANDATDATUM->hasFocus())
            UpdateMandatsreferenz();
    }));
    ed_MANDATDATUM->installEventFilter(datum);
    ShowGlaeubigerID(false);
}

QString Tfr_IBAN::Feld(const char *Name) const
{
    return FDataSet.isOpen() && FDataSet.recordCount() > 0 ? FDataSet.field(QString::fromLatin1(Name)).asText() : QString();
}

// Needs a current row. BerechneIBAN and UpdateMandatsreferenz get here only after reading a
// non-blank column from one.
void Tfr_IBAN::Schreibe(const char *Name, const QString &Wert)
{
    if (FDataSet.state() == FbDataSetState::Browse)
        FDataSet.edit();
    FDataSet.field(QString::fromLatin1(Name)).setText(Wert);
}

void Tfr_IBAN::ShowGlaeubigerID(bool Flag)
{
    FGlaeubigerIDSichtbar = Flag;
    gb_GlaeubigerID->setVisible(Flag);
}

void Tfr_IBAN::InitIBANFormat()
{
    const QString iban = Feld("IBAN").trimmed();
    // A blank IBAN counts as German. "de89..." gives index 0, "AT61..." index 1.
    rg_IBANFormat->SetItemIndex(iban.isEmpty() || UpperChars(iban).startsWith(u"DE") ? 0 : 1);
    SetIBANMaske();
    SetBICEditMask(ed_BIC);
}

void Tfr_IBAN::SetIBANMaske()
{
    if (rg_IBANFormat->ItemIndex() == 1)
        SetIBANEditMaskIntl(ed_IBAN);
    else
        SetIBANEditMask(ed_IBAN);
}

// Both writes come after the BIC lookup, so an unknown bank code shows the message and leaves the
// row as it was.
void Tfr_IBAN::BerechneIBAN()
{
    const QString blz = NurZiffern(Feld("BLZ"));
    const QString konto = NurZiffern(Feld("KONTO"));
    if (blz.isEmpty() || konto.isEmpty())
        return;
    const QString iban = IBANFromBLZKontoDigits(blz, konto);
    QString bic;
    // The lookup gets at least eight digits: "1234567" is passed as "01234567".
    BLZToBIC(blz.rightJustified(8, u'0'), bic);
    if (bic.isEmpty()) {
        ShowInfoBox(QStringLiteral("Zur BLZ ") + blz + QStringLiteral("\rgibt es keine BIC.\rIst die Bankleitzahl richtig?"));
        return;
    }
    if (Feld("IBAN").trimmed().isEmpty())
        Schreibe("IBAN", iban);
    if (Feld("BIC").trimmed().isEmpty())
        Schreibe("BIC", bic);
    // The IBAN may just have been filled, or a foreign one kept, so format and masks are set again
    // from the row.
    InitIBANFormat();
}

// Mode 0 leaves the reference to the user, mode 1 uses the cleaned key alone, and any other mode
// appends the mandate date. Without a key, or without a date where one is needed, the existing
// reference stays.
void Tfr_IBAN::UpdateMandatsreferenz()
{
    const int modus = cb_MandatsreferenzModus->KeyAsInteger();
    ed_MANDATSREFERENZ->setEnabled(modus == 0);
    if (modus == 0 || !FDataSet.isOpen() || FDataSet.recordCount() == 0)
        return;
    // Addresses of kind "M" are keyed by PERSONALNUMMER, all others by BVAKTENZ.
    const bool mitarbeiter = UpperChars(Feld("ART").trimmed()) == u"M";
    const QString schluessel = mitarbeiter ? Feld("PERSONALNUMMER") : Feld("BVAKTENZ");
    if (schluessel.trimmed().isEmpty())
        return;
    QString referenz;
    if (modus == 1) {
        referenz = CleanMandatsreferenz(schluessel);
    } else {
        const FbField datum = FDataSet.field(QStringLiteral("MANDATDATUM"));
        if (datum.isNull())
            return;
        // Key "4711" with a mandate date of 5 March 2024 gives "4711-20240305" before cleaning.
        referenz = CleanMandatsreferenz(schluessel + u'-' + datum.asDateTime().toDate().toString(QStringLiteral("yyyyMMdd")));
    }
    // This runs on mere focus changes, so an equal reference must not put the row into edit state.
    if (referenz != Feld("MANDATSREFERENZ"))
        Schreibe("MANDATSREFERENZ", referenz);
}

// An unchanged mode returns early, so an ordinary address save does not touch the parameter.
void Tfr_IBAN::SaveMandatsreferenzModus(FbQuery &Query)
{
    const int modus = cb_MandatsreferenzModus->KeyAsInteger();
    if (modus == dmFast().ParInt(QStringLiteral("SEPA_MANDATSREFERENZ_MODUS")))
        return;
    dmPAR().SetIntegerTr(Query.transaction(), QStringLiteral("SEPA_MANDATSREFERENZ_MODUS"), modus);
}
