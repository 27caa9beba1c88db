#pragma once

#include "am_rvVorlage.h"

#include <QStringList>

// The program status card: the program, system, database, backup, user and screen facts for
// support, one row each in a fixed order (written in WriteHeader). The folder rows are links
// of kind 52.
class Tam_ProgStatusKarte : public Tam_rvVorlage {
    Q_OBJECT

public:
    explicit Tam_ProgStatusKarte(QWidget *Parent);

    // The connection file's lines (when it exists) of the last refresh.
    QStringList sl_IBConf;

    // The program's build date.
    static inline const QString ErstelltAm = QStringLiteral("10.07.2023");

    void WriteHeader() override;

protected:
    // The printed footer: program title, working date and time, the maker's notice.
    void jqnFrameAfterCreate() override;

private:
    void AddLink(const QString &Label, const QString &Text, int Nummer);
    void WriteProgramm();
    void WriteSystem();
    void WriteDatenbank();
    void WriteBearbeiter();
    void WriteBildschirm();
};
