#include "EnglishText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// English words German texts do not hold, in lower case; each counts in lower case and
// capitalised, not in capitals ("DATABASE=" names a key).
const char *const kWords =
    "the of is are to for from by with without not no cannot can has have had been be being this "
    "that these those which when where there than only more most too already into onto and it "
    "its do does did must should may might would could shall if then else out up off any each "
    "both such same other another some new old own error errors file files table tables column "
    "columns key keys value values string strings number numbers database databases user users "
    "password passwords type types object objects field fields record records request requests "
    "page pages buffer memory size length message messages services attachment attachments "
    "statement statements procedure procedures function functions view views package packages "
    "exception exceptions collation role roles lock locks shutdown owner privilege privileges "
    "constraint constraints relations handle handles options reply response bad weird illegal "
    "wrong malformed undefined unknown invalid unsupported unrecognized unexpected unavailable "
    "unable unsuccessful successful obsolete corrupt corrupted damaged broken missing mismatch "
    "certificate internal resolve resume found expected require requires required allowed "
    "exceeded exceeds exceed full empty busy use used using read write access denied refused "
    "reached timed aborted cancelled canceled failed failure deadlock truncation overflow "
    "arithmetic connection transaction transactions violation conflict conflicts concurrent "
    "attempt attempted token items assigned please open save cancel yes select many few big "
    "small large long high low yet still again";

// English forms: past participles (not "-ied", as German "Mitglied"), "-ing" (not German
// "verging", "umhing", "empfing"), "-tions", "-ities", "-ness", "-ies", "-ous", "-ful", "-less"
// and adverbs, in lower case (German nouns with English endings are capitalised: "Suchstring",
// "Online-Bankings"), and "n't".
const char *const kForms =
    "[a-z]{2,}(?:[a-hj-z]ed|(?<![fgh])ings?|tions|ities|ity|ness|ies|ous|ful|less|ally|ily|ely|bly)|(?i:[a-z]+n't)";

// SQL objects as the engine names them ("TABLE QJ_ADR", "INDEX X").
const char *const kObjects =
    "INDEX|GENERATOR|DOMAIN|TABLE|COLUMN|EXCEPTION|PROCEDURE|VIEW|PACKAGE|COLLATION|FUNCTION|TRIGGER|ROLE|SEQUENCE";

QRegularExpression EnglishWord()
{
    QStringList words;
    for (const QString &word : QString::fromLatin1(kWords).split(u' ', Qt::SkipEmptyParts))
        words << QStringLiteral("[%1%2]%3").arg(word.at(0), word.at(0).toUpper(), word.mid(1));
    // A word stands alone: not part of a longer word, a hyphenated or dotted name, a path or a
    // <placeholder>; a full stop after it ends a sentence, not a name ("db.lock").
    // Letters of every script are word characters: "Elternhäuser" holds no "user".
    return QRegularExpression(QStringLiteral(R"((?<![\w<./\-])(?:%1|%2|%3)(?![\w>/\-]|\.\w))")
                                  .arg(words.join(u'|'), QLatin1String(kForms), QLatin1String(kObjects)),
                              QRegularExpression::UseUnicodePropertiesOption);
}

// Proper names that are English or hold English words: taken out before the test.
const QRegularExpression ProperNames(QStringLiteral(R"(\b(Firebird|PDF|SEPA|OwnCloud|SMTP|POP3|IBConf|Open Source|All For One)\b)"),
                                     QRegularExpression::UseUnicodePropertiesOption);

}  // namespace

bool LooksEnglish(const QString &Text)
{
    static const QRegularExpression english = EnglishWord();
    return english.match(QString(Text).remove(ProperNames)).hasMatch();
}
