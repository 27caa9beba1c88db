#pragma once

// What the address tests share: the program's database with a small address book (three
// groups, addresses of several kinds, one of them in two groups), opened as the program's
// connection with the settings cache loaded, the address dialogs installed, headless questions
// and a layout file of the test's own.

#include "../../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "AdressDialoge.h"
#include "MainForm.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "dm_Fast.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

class AdressTest : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        const QStringList rows = {
            "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9001, 26, 'ELTERN', 'Elternbeirat')",
            "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9002, 26, 'PRESSE', 'Presseverteiler')",
            "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9003, 26, 'LEER', 'Ohne Mitglieder')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, PLZ, ORT, STR, TEL1, FAX, HANDY) VALUES "
            "(101, 'S', 'Müller, Anna', 'Müller', 'Anna', '10115', 'Berlin', 'Hauptstr. 1', '030/123-45', "
            "'030 999', '0171 5550123')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ, PLZ, ORT) VALUES (102, 'L', 'Papier & Co', '20095', 'Hamburg')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (103, 'M', 'Mitarbeiterin Meier')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (104, 'B', 'admin')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (105, '0', 'Eigene Kita')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (106, 'S', 'O''Brien \"Pat\"')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (107, 'S', '100% Bio')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (108, 'S', '1000 Bio')",
            "INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (101, 9001)",
            "INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (101, 9002)",
            "INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (103, 9001)",
        };
        for (const QString &row : rows)
            db.execute(row);
        db.commit();
        OpenAsProgramConnection();
        InstallAdressDialoge();
        setMainForm(&Main);
        QFile ini(Folder.filePath(QStringLiteral("Orgadesk.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        dmFast().LoadAll();
        if (tr().isActive())
            tr().commit();
    }
    void TearDown() override
    {
        setMainForm(nullptr);
        ProgramDatabaseTest::TearDown();
    }

    QTemporaryDir Folder;
    QWidget Main;
    ScopedHeadless ui;
};
