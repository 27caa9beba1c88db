/*
 * Shows one record of a list, or a memory table, in a modal window with a vertical grid, under the
 * statement that read it. For a list, the statement is first derived from the list's own SQL:
 * literals are marked, the rest is upper-cased, and the table after the first FROM is read by its
 * ID. Both ways of showing fill the label and the data source and then meet in Zeigen, which opens
 * the window or passes the text to a headless user. One instance is reused, so each showing has to
 * replace the label and data set of the one before.
 */
#include "am_InterneDatensatzanzeige.h"

#include "CaseMap.h"
#include "EingabeHeadless.h"
#include "FbDataSet.h"
#include "FbDataSource.h"
#include "JQN_Str.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "jqnDBVerticalGrid.h"
#include "vz7_FontSize.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QScopeGuard>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Interne Datensatzanzeige");
const QString KeinDatensatz = QStringLiteral("Es ist kein Datensatz zum Anzeigen vorhanden.");

// Statement upper-cased on one line, literals (apostrophes or double quotes, a doubled quote
// inside them) as they are. InLiteral marks the characters that belong to a literal.
QString UpperOutsideLiterals(const QString &Sql, QList<bool> &InLiteral)
{
    // Each character is replaced by exactly one other, so positions in the result, in Sql and in
    // InLiteral stay the same. FirstFrom depends on that.
    QString result = Sql;
    InLiteral.fill(false, Sql.size());
    // A null quote means outside a literal; otherwise it holds the character that opened the
    // literal, so an apostrophe between double quotes does not end it.
    QChar quote;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (!quote.isNull()) {
            InLiteral[i] = true;
            if (c == quote) {
                // A doubled quote belongs to the text: in 'O''NEIL' the second apostrophe is
                // followed by a third, both are marked and skipped together, and the literal runs
                // on to the last one.
                if (i + 1 < result.size() && result.at(i + 1) == quote)
                    InLiteral[++i] = true;
                else
                    quote = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            InLiteral[i] = true;
        } else if (c == u'\r' || c == u'\n') {
            // CR and LF each become a blank, so a Windows line break leaves two.
            result[i] = u' ';
        } else {
            result[i] = UpperChars(QString(c)).at(0);
        }
    }
    return result;
}

bool IsWordChar(QChar c)
{
    // Underscore and dollar sign can be part of a Firebird name, so a FROM next to one of them is
    // not the keyword.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Position of the first keyword FROM outside the literals, -1 without one.
qsizetype FirstFrom(const QString &Upper, const QList<bool> &InLiteral)
{
    const QLatin1String from("FROM");
    // Each miss moves the search on by one character. In "SELECT VALID_FROM FROM T" the first hit
    // is refused because of the underscore before it, and the second, at 18, is returned.
    for (qsizetype i = Upper.indexOf(from); i >= 0; i = Upper.indexOf(from, i + 1)) {
        const bool wordStart = i == 0 || !IsWordChar(Upper.at(i - 1));
        const bool wordEnd = i + 4 >= Upper.size() || !IsWordChar(Upper.at(i + 4));
        if (!InLiteral.at(i) && wordStart && wordEnd)
            return i;
    }
    return -1;
}

}  // namespace

QString DatensatzAnzeigeSQL(const QString &Select, bool HatIdFeld, qint64 Id)
{
    QList<bool> inLiteral;
    const QString s = UpperOutsideLiterals(Select, inLiteral);
    const qsizetype from = FirstFrom(s, inLiteral);
    // Without an ID field or a FROM there is no record to single out, so the whole statement is
    // shown, upper-cased like the others.
    if (!HatIdFeld || from < 0)
        return s;
    // For "select a.* from kunde a" and Id 7, FROM is at 11, the rest is "KUNDE A", the table is
    // "KUNDE" and the result "SELECT * FROM KUNDE WHERE ID = 7". Trimming comes first, or the
    // blank after FROM would make the table name empty.
    const QString rest = s.mid(from + 4).trimmed();
    const QString table = rest.left(rest.indexOf(u' ') < 0 ? rest.size() : rest.indexOf(u' '));
    if (table.isEmpty())
        return s;
    const QString id = QString::number(Id);
    // Only the beginning is compared, because the cut at the first blank may fall inside the
    // argument list. The LEFT JOIN keeps a child that has no parents' record.
    if (table.startsWith(QLatin1String("QJ_KIND_SUCHE(")))
        return QStringLiteral("SELECT E.EB1ID, E.EB2ID,  K.*  FROM QJ_KIND K  LEFT JOIN QJ_ELTERN E ON E.ID=K.ELT_ID "
                              "WHERE K.ID =")
               + id;
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = ") + id;
}

QString DatensatzAnzeigeSQL(FbDataSet &DataSet)
{
    const bool hatId = DataSet.fieldIndex(QStringLiteral("ID")) >= 0;
    // A NULL id is treated as 0, so the record statement is still built but asks for ID = 0.
    qint64 id = 0;
    if (hatId) {
        const FbField field = DataSet.field(QStringLiteral("ID"));
        if (!field.isNull())
            id = field.asInt64();
    }
    return DatensatzAnzeigeSQL(DataSet.selectSql(), hatId, id);
}

Tam_InterneDatensatzanzeige::Tam_InterneDatensatzanzeige(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_InterneDatensatzanzeige"));
    setWindowTitle(kCaption);

    // The base's cancel button serves as the only button and is labelled OK; the base's own OK
    // button is hidden.
    bb_OK->hide();
    ax_Cancel->setText(QStringLiteral("OK"));
    bb_Cancel->setText(QStringLiteral("OK"));
    // After the base's cancel has closed the window, the showing ends with OK.
    connect(ax_Cancel, &QAction::triggered, this, [this] { SetModalResult(mrOk); });

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("pa_Client"));
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    la_SQL = new QLabel(client);
    la_SQL->setObjectName(QStringLiteral("la_SQL"));
    // List statements can be long, so the label wraps; mouse selection lets the user copy from it.
    la_SQL->setWordWrap(true);
    la_SQL->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(la_SQL);

    ds = new FbDataSource(this);
    ds->setObjectName(QStringLiteral("ds"));
    jqnDBVerticalGrid1 = new TjqnDBVerticalGrid(client);
    jqnDBVerticalGrid1->setObjectName(QStringLiteral("jqnDBVerticalGrid1"));
    // The widths first, so that the automatic width keeps their proportion.
    jqnDBVerticalGrid1->SetOptions(vgoTitle | vgoLabel | vgoScrollBar | vgoUseFieldAlignment);
    jqnDBVerticalGrid1->ColFix.SetWidth(140);
    jqnDBVerticalGrid1->ColData.SetWidth(141);
    jqnDBVerticalGrid1->SetOptions(vgoTitle | vgoLabel | vgoScrollBar | vgoUseFieldAlignment | vgoAutoWidth);
    jqnDBVerticalGrid1->verticalHeader()->setDefaultSectionSize(18);
    jqnDBVerticalGrid1->SetDataSource(ds);
    layout->addWidget(jqnDBVerticalGrid1, 1);
    InsertClient(client);

    resize(320, 232);
}

Tam_InterneDatensatzanzeige::~Tam_InterneDatensatzanzeige()
{
    // Done in the destructor body, while the child objects still exist; Qt deletes them later, in
    // the base destructors.
    CloseMemTablesOfForm(this);
}

void Tam_InterneDatensatzanzeige::ShowDataSetRecord(FbDataSet &DataSet)
{
    if (!DataSet.isOpen() || DataSet.recordCount() == 0) {
        InfoDlg(KeinDatensatz);
        return;
    }
    try {
        const QString sql = DatensatzAnzeigeSQL(DataSet);
        la_SQL->setText(sql);
        // The grid is detached before the data set of the last showing gets another transaction
        // and statement, and is attached again before the opening.
        ds->SetDataSet(nullptr);
        // Later showings reuse the data set but take the transaction of the list now being shown,
        // which may differ from the last one.
        if (!Fdt)
            Fdt = std::make_unique<FbDataSet>(DataSet.transaction());
        else
            Fdt->setTransaction(DataSet.transaction());
        ds->SetDataSet(Fdt.get());
        OpenSQL(*Fdt, sql);
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        // Raised again unchanged, so the caller learns of the failure and Zeigen is not reached.
        throw;
    }
    Zeigen();
}

void Tam_InterneDatensatzanzeige::ShowMemTable(TjqnMemTable &MemTable)
{
    // The label may still hold the statement of an earlier record.
    la_SQL->clear();
    ds->SetDataSet(&MemTable);
    // The table belongs to its window: a closed display follows it no longer.
    const auto loesen = qScopeGuard([this] { ds->SetDataSet(nullptr); });
    try {
        Zeigen();
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        throw;
    }
}

void Tam_InterneDatensatzanzeige::ResizeButtons()
{
    // The base comes first, so the grid is fitted to the font after the buttons have been
    // arranged.
    Td_FormF2::ResizeButtons();
    FitVerticalGridToFont(jqnDBVerticalGrid1);
}

void Tam_InterneDatensatzanzeige::Zeigen()
{
    // With a headless user nobody could close a modal window, so the statement is put as a message
    // instead. Its answer is not used, as OK is the only button.
    if (HeadlessInteraction *headless = HeadlessUser()) {
        UserInteraction::Message message;
        message.caption = kCaption;
        message.text = la_SQL->text();
        message.buttons = {UserInteraction::Button::Ok};
        message.defaultButton = UserInteraction::Button::Ok;
        headless->ask(message);
        return;
    }
    ShowModal();
}

Tam_InterneDatensatzanzeige *am_InterneDatensatzanzeige()
{
    return &SingleInstance<Tam_InterneDatensatzanzeige>::get();
}

void am_InterneDatensatzanzeigeFree()
{
    SingleInstance<Tam_InterneDatensatzanzeige>::release();
}
