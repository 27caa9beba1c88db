#include "dFormSL.h"

#include "EventGuard.h"
#include "SingleInstances.h"
#include "TextFile.h"
#include "vz7_sys.h"

#include <QFile>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

Td_FormSL::Td_FormSL(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("d_FormSL"));
    resize(700, 500);
    me = new QPlainTextEdit(this);
    me->setObjectName(QStringLiteral("me"));
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    InsertClient(me);
    ax_OK->setText(QStringLiteral("OK"));
    bb_OK->setText(QStringLiteral("OK"));

    bb_Speichern = new QPushButton(QStringLiteral("Speichern"), pa_button);
    bb_Speichern->setObjectName(QStringLiteral("bb_Speichern"));
    bb_Speichern->setGeometry(4, 4, 75, 25);
    connect(bb_Speichern, &QPushButton::clicked, this, guarded([this](bool) { bb_SpeichernClick(); }));
}

bool Td_FormSL::ShowText(const QString &FileName, const QString &Caption)
{
    TextFile::Content content;
    TextFile::read(FileName, content);
    me->setPlainText(content.lines.join(u'\n'));
    setWindowTitle(Caption);
    return ShowModal() == mrOk;
}

QStringList Td_FormSL::Lines() const
{
    return me->toPlainText().split(u'\n');
}

void Td_FormSL::bb_SpeichernClick()
{
    QString fileName;
    if (!SaveFileDialog(QStringLiteral("Speichern unter "), fileName, QStringLiteral("*.txt")))
        return;
    const QStringList lines = Lines();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(TextFile::encode(lines, TextFile::writableEncoding(lines, TextFile::Encoding::Windows1252))) < 0)
        ShowErrorBox(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" kann nicht geschrieben werden."));
}

Td_FormSL &d_FormSL()
{
    return SingleInstance<Td_FormSL>::get();
}
