#pragma once

// At least one plausible row in every table the program's windows show, for tests that open
// the windows on a database the program has started on (its start-up has put the code lists,
// the own address and the standard user there):
//
//   const WindowRows rows = WindowRows::insert(Datenbank().trMandant);   // not committed
//
// Every value goes in as a bound parameter; the ids come from the tables' generators, so the
// program's own inserts later never meet them.

class FbTransaction;

struct WindowRows {
    int adresse = 0;      // an address of a person, with phone, e-mail and a remark
    int mitarbeiter = 0;  // a staff member with history, holiday entitlement and planner days
    int bearbeiter = 0;   // the user the other rows belong to (the start-up's standard user)
    int adressgruppe = 0;
    int termin = 0;
    int todo = 0;
    int notiz = 0;
    int kasse = 0;        // a cash book with one entry in a category with a budget
    int blogkategorie = 0;
    int blogeintrag = 0;
    int templatesatz = 0; // a blog template set with one file
    int mail = 0;         // a mailing to the address group
    int anwesenheitsart = 0;

    static WindowRows insert(FbTransaction &transaction);
};
