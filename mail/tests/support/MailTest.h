#pragma once

// What the mail tests share: the program's database with an address group of recipients,
// a sender and a mailing, opened as the program's connection; a real SMTP server (aiosmtpd)
// with a test CA, reached through the sending service with the server's port put in; headless
// questions; and the protocol window closed whenever the service shows it.

#include "../../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "MailServers.h"
#include "MainForm.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestApplication.h"
#include "dFormSL.h"
#include "dm_EmailSenden.h"
#include "dm_Fast.h"
#include "dm_PAR.h"

#include <QAction>
#include <QTimer>

class MailTest : public ProgramDatabaseTest {
protected:
    static void SetUpTestSuite()
    {
        certificates = new TestCertificates;
        smtp = new TestSmtpServer(*certificates);
    }
    static void TearDownTestSuite()
    {
        delete smtp;
        delete certificates;
    }

    // Each test sets up through SetUpWith.
    void SetUp() override {}

    // Recipients: the group 9001 with Anzahl addresses 1001.. with e-mail addresses.
    void SetUpWith(int Anzahl)
    {
        DefinitionTest::SetUp();
        db.execute(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9001, 26, 'ELTERN', 'Elternbeirat')"));
        db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, VOR, NAM, EMAIL) VALUES "
                                  "(200, 'B', 'buero', 'Jörg', 'Bürokraft', 'Buero.Kita@Example.org')"));
        for (int i = 1; i <= Anzahl; ++i) {
            db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, EMAIL, ANREDE) VALUES (%1, 'S', 'Empf %2', "
                                      "'empf%2@familie.example', 'Liebe Familie %2')")
                           .arg(1000 + i)
                           .arg(i, 2, 10, QLatin1Char('0')));
            db.execute(QStringLiteral("INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (%1, 9001)").arg(1000 + i));
        }
        db.execute(QStringLiteral("INSERT INTO QJ_MAIL (ID, ADRGRP_ID, BETRIFFT, INHALT, ABSENDER_ID, ART, MITANREDE, "
                                  "ERSTELLT_AM) VALUES (500, 9001, 'Elternbrief März – Grüße', 'Sehr geehrte Eltern,"
                                  "\r\nüber die Ferien...', 200, 0, 1, CURRENT_TIMESTAMP)"));
        db.commit();
        OpenAsProgramConnection();
        setMainForm(&Main);
        dmFast().LoadAll();
        TdmPAR &par = dmPAR();
        par.SetString(QStringLiteral("SMTPHOST"), QStringLiteral("localhost"));
        par.SetString(QStringLiteral("SMTPUSERID"), QString::fromLatin1(TestSmtpServer::User));
        par.SetString(QStringLiteral("SMTPPASSWORT"), QString::fromLatin1(TestSmtpServer::Password));
        par.SetInteger(QStringLiteral("SMTPSSLTYPE"), 2);
        par.SetInteger(QStringLiteral("SMTPANMELDUNG"), 1);
        if (tr().isActive())
            tr().commit();
        // The service sends to the port of the security mode (587 for STARTTLS); the test
        // server listens on a port of its own.
        savedSender = TdmEmailSenden::Sender.Current();
        TdmEmailSenden::Sender = [](TjqnSMTPRecord &Record) {
            sentRecords.append(Record);
            EXPECT_EQ(Record.Port, 587);
            Record.Port = smtp->StartTlsPort();
            Record.CaFile = certificates->CaFile();
            return SendSMTP(Record);
        };
        sentRecords.clear();
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (Td_FormSL *window = SingleInstance<Td_FormSL>::find(); window && window->isVisible()) {
                shownProtocols << window->me->Lines().join(QLatin1Char('\n'));
                window->ax_OK->trigger();
            }
        });
        closer.start();
    }
    void TearDown() override
    {
        closer.stop();
        TdmEmailSenden::Sender = savedSender;
        setMainForm(nullptr);
        ProgramDatabaseTest::TearDown();
    }

    static inline TestCertificates *certificates = nullptr;
    static inline TestSmtpServer *smtp = nullptr;
    static inline QList<TjqnSMTPRecord> sentRecords;
    std::function<unsigned char(TjqnSMTPRecord &)> savedSender;
    QStringList shownProtocols;
    QTimer closer;
    QWidget Main;
    ScopedHeadless ui;
};
