#pragma once

// The master rows outside the code lists that a new database receives: the roles, the sample
// bank, the attendance kinds, the vaccinations, the illnesses, the blog category and the
// observation sheet 1. Each table is written only while its database table is empty.

#include <QStringView>

#include <array>

// The role names; the first role gets every right, the others none. Ids 1 to 6 in this order.
extern const std::array<QStringView, 6> InitRollen;

// The sample bank row of QJ_BLZ.
struct TInitBank {
    QStringView Blz;
    QStringView Kurz;
};
extern const TInitBank InitBank;

// One attendance kind of QJ_KALSTA. Art: "M" staff, "K" child, "X" calendar day. The colour
// as red, green and blue; stored as red + 256 * green + 65536 * blue.
struct TInitKalenderstatus {
    QStringView Status;
    QStringView Art;
    QStringView Kurz;
    int Rot, Gruen, Blau;
    QStringView Auswerten;  // "J" or "N"
};
extern const std::array<TInitKalenderstatus, 19> InitKalenderstatus;

// One vaccination of QJ_IMPFUNG, due from the age AbJahr years + AbMonat months.
struct TInitImpfung {
    QStringView Impfung;
    int AbJahr;
    int AbMonat;
};
extern const std::array<TInitImpfung, 18> InitImpfungen;

// The illnesses of QJ_KRANKHEIT; each needs a certificate (ATTESTNOTW "J").
extern const std::array<QStringView, 7> InitKrankheiten;

// The blog category of QJ_BLOGK.
extern const QStringView InitBlogKategorie;

// Observation sheet 1 (QJ_BEOB, BOGEN_ID 1): row 0 holds the six areas in columns 1 to 6.
// Rows 1 to 30 come in pairs sharing one age (years with a decimal comma, "7,5" down to
// "0,5"); column 0 of every row holds the age as keyword; the even row of a pair holds the
// six keywords of that age in columns 1 to 6.
extern const std::array<QStringView, 6> InitBeobachtungBereiche;
struct TInitBeobachtungAlter {
    QStringView Alter;
    std::array<QStringView, 6> Stichworte;
};
extern const std::array<TInitBeobachtungAlter, 15> InitBeobachtungsbogen;
