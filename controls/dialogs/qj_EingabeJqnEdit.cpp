/*
 * Asks for one line of text, either in a shared modal dialog or through an installed headless
 * user. Both ways pass the text through ed, so the result is read from the same place.
 */
#include "qj_EingabeJqnEdit.h"

#include "EingabeHeadless.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "jqnEdit.h"
#include "vz7_sys.h"

Tam_EingabeJqnEdit::Tam_EingabeJqnEdit(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_EingabeJqnEdit"));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("pa_Client"));
    ed = new TjqnEdit(client);
    ed->setObjectName(QStringLiteral("ed"));
    ed->setGeometry(8, 12, 201, 21);
    InsertClient(client);
    resize(347, 75);
}

void Tam_EingabeJqnEdit::resizeEvent(QResizeEvent *e)
{
    Td_FormF2::resizeEvent(e);
    FitWidthToParent(ed);
}

bool Tam_EingabeJqnEdit::AskText(const QString &Caption, QString &Text, int MinWidth)
{
    setWindowTitle(Caption);
    ed->SetDataType(jqndtText);
    ed->setText(Text);
    // The dialog is never narrowed, and as the instance is shared, a width gained here carries
    // over to later questions.
    if (MinWidth > 0 && width() < MinWidth)
        resize(MinWidth, height());
    if (HeadlessInteraction *headless = HeadlessUser()) {
        QString typed = ed->text();
        // A refusal returns before Text is written, so the caller's value stays.
        if (!headless->inputText(Caption, Caption, typed))
            return false;
        ed->setText(typed);
    } else {
        ed->setFocus();
        if (ShowModal() != mrOk)
            return false;
    }
    Text = ed->text();
    return true;
}

Tam_EingabeJqnEdit *am_EingabeJqnEdit()
{
    return &SingleInstance<Tam_EingabeJqnEdit>::get();
}
