/*
 * Both settings sit in function-local statics, built on first use, so even code running during
 * static initialization can call the clocks. A fixed working date wins; otherwise it follows the
 * real clock, including an installed source.
 */
#include "Clocks.h"

namespace {

std::function<TDateTime()> &realSource()
{
    static std::function<TDateTime()> source;
    return source;
}

TDateTime &fixedWorkingDate()
{
    static TDateTime date;
    return date;
}

}  // namespace

namespace Clocks {

TDateTime now()
{
    if (realSource())
        return realSource()();
    return TDateTime::fromDateTime(QDateTime::currentDateTime());
}

TDateTime workingDate()
{
    if (fixedWorkingDate().isSet())
        return fixedWorkingDate();
    return now().datePart();
}

void setRealClock(std::function<TDateTime()> source)
{
    realSource() = std::move(source);
}

void setWorkingDate(TDateTime date)
{
    fixedWorkingDate() = date.isSet() ? date.datePart() : TDateTime();
}

}  // namespace Clocks
