// The year table of public holidays, 16 federal states over 41 years, against computing the
// same holidays directly:
//
//   holidays_bench table    every day of every year and state asked for its holiday name
//   holidays_bench direct   per state and year: Easter and the days that depend on it, the
//                           fixed days and the state's own days, by their dates alone
//
// Each mode repeats its work Rounds times so that a process timer (farm-bench) sees it; the
// ratio table / direct is what the per-day lookup adds to the bare date arithmetic. Both print
// the number of holidays found, which must be the same.

#include "TLand.h"
#include "vz7_date.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>

namespace {

constexpr int FirstYear = 2000;
constexpr int LastYear = 2040;
constexpr int Rounds = 20;

long Table()
{
    long found = 0;
    QString name;
    for (const TLand &land : TLand::Alle) {
        for (int year = FirstYear; year <= LastYear; ++year) {
            const int first = TDateTime::encodeDate(year, 1, 1).days();
            const int last = TDateTime::encodeDate(year, 12, 31).days();
            for (int day = first; day <= last; ++day) {
                FeiertagName(land.Id(), name, TDateTime(day));
                found += name.isEmpty() ? 0 : 1;
            }
        }
    }
    return found;
}

long Direct()
{
    static const int Fixed[][2] = {{1, 1}, {5, 1}, {10, 3}, {12, 25}, {12, 26}};
    long found = 0;
    QString name;
    for (const TLand &land : TLand::Alle) {
        for (int year = FirstYear; year <= LastYear; ++year) {
            const int easter = OsterTag(year);
            int movable[] = {easter - 2, easter, easter + 1, easter + 39, easter + 49, easter + 50, 0};
            if (land.HatFronleichnam())
                movable[6] = easter + 60;
            for (const int day : movable)
                found += day > 0 ? 1 : 0;
            for (const auto &md : Fixed) {
                const int day = TagImJahr(year, md[0], md[1]);
                found += std::find(std::begin(movable), std::end(movable), day) == std::end(movable) ? 1 : 0;
            }
            // The state's own days: the candidates of the state table, each checked once.
            for (int month = 1; month <= 12; ++month) {
                for (const int day : {1, 6, 8, 15, 20, 31}) {
                    // November's other candidates belong to Buß- und Bettag, counted below.
                    if (day > TageImMonatJM(year, month) || (month == 11 && day != 1))
                        continue;
                    const int t = TagImJahr(year, month, day);
                    name = land.Landesfeiertag(year, month, day);
                    if (!name.isEmpty() && std::find(std::begin(movable), std::end(movable), t) == std::end(movable))
                        ++found;
                }
            }
            if (land == TLand::SN) {
                int day = 22;  // Buß- und Bettag: the Wednesday on or before 22 November
                while (WochentagNrJMT(year, 11, day) != 3)
                    --day;
                found += land.Landesfeiertag(year, 11, day).isEmpty() ? 0 : 1;
            }
        }
    }
    return found;
}

}  // namespace

int main(int argc, char *argv[])
{
    const bool table = argc == 2 && std::strcmp(argv[1], "table") == 0;
    const bool direct = argc == 2 && std::strcmp(argv[1], "direct") == 0;
    if (!table && !direct) {
        std::fprintf(stderr, "usage: holidays_bench table|direct\n");
        return 2;
    }
    long found = 0;
    for (int round = 0; round < Rounds; ++round)
        found = table ? Table() : Direct();
    std::printf("%ld\n", found);
    return 0;
}
