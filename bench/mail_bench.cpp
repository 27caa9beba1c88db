// Sending and receiving mail through the program against libcurl alone, in one run, with a
// real SMTP server (aiosmtpd) and a real POP3 server (Dovecot) on the loopback, both with TLS:
//
//   mail_bench [messages [rounds]]      (default 200 messages, 5 rounds)
//
// Sending: each message carries a 100 KB PDF. Program: SendSMTP per message, as the sending
// service calls it (each message built with GMime, sent over the STARTTLS connection it keeps
// for the server). Floor: the same messages built beforehand and sent by libcurl over one
// connection.
// Receiving: the box holds the messages. Program: the POP3 client window's retrieve run (the
// header, the whole message into a temporary file, the hook). Floor: libcurl's LIST, and TOP
// (the header, which the run asks first to decide on a message) and RETR of each message, over
// one connection, each message written into a file of the program's temporary folder (the run
// hands its hook a file) and removed. Program and floor run in turn, round by round, after a
// warm-up of each; prints the median wall-clock times and the median of the ratios of a round.

#include "MailMime.h"
#include "MailServers.h"
#include "jqn_SMTP.h"
#include "vz7_sys_files.h"
#include "vzkSSL_PopCli.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Paired {
    double program;  // median seconds
    double floor;
    double ratio;    // median of the ratios round by round
};

double Median(QList<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const qsizetype n = Values.size();
    return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

double Seconds(const std::function<void()> &Run)
{
    QElapsedTimer timer;
    timer.start();
    Run();
    return timer.nsecsElapsed() / 1e9;
}

// The program and the floor in turn, a round of each after one warm-up of each, so that a
// drift of the machine's speed falls on both.
Paired Pair(int Rounds, const std::function<void()> &Program, const std::function<void()> &Floor)
{
    Program();
    Floor();
    QList<double> program, floor, ratio;
    for (int i = 0; i < Rounds; ++i) {
        program << Seconds(Program);
        floor << Seconds(Floor);
        ratio << program.last() / floor.last();
    }
    return {Median(program), Median(floor), Median(ratio)};
}

struct Upload {
    const QByteArray *data;
    qsizetype sent = 0;
};

size_t Read(char *Buffer, size_t Size, size_t Count, void *User)
{
    auto *u = static_cast<Upload *>(User);
    const size_t n = std::min(Size * Count, size_t(u->data->size() - u->sent));
    memcpy(Buffer, u->data->constData() + u->sent, n);
    u->sent += qsizetype(n);
    return n;
}

size_t Collect(char *Data, size_t Size, size_t Count, void *User)
{
    static_cast<QByteArray *>(User)->append(Data, qsizetype(Size * Count));
    return Size * Count;
}

class Empfang : public TvzkSSL_PopCli {
public:
    int verarbeitet = 0;

protected:
    void ProcessMessageFile(const QString &, const QDateTime &) override { ++verarbeitet; }
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? atoi(argv[2]) : 5;
    TestCertificates certificates;
    TestSmtpServer smtp(certificates);
    TestPop3Server pop3(certificates);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Rechnung.pdf"));
    {
        QFile file(pdf);
        file.open(QIODevice::WriteOnly);
        QByteArray data("%PDF-1.4\n");
        while (data.size() < 100 * 1024)
            data.append(QByteArray::number(data.size() * 7919 % 100003));
        file.write(data.left(100 * 1024));
    }
    auto record = [&](int i) {
        TjqnSMTPRecord r;
        r.From = QStringLiteral("buero@kita.example");
        r.FromName = QStringLiteral("Büro Kita");
        r.Host = QStringLiteral("localhost");
        SetSMTPExplicitTLS(r);
        r.Port = smtp.StartTlsPort();
        r.User = QString::fromLatin1(TestSmtpServer::User);
        r.Password = QString::fromLatin1(TestSmtpServer::Password);
        r.To = QStringLiteral("eltern%1@familie.example").arg(i);
        r.Subject = QStringLiteral("Rechnung März %1").arg(i);
        r.Body = QStringList{QStringLiteral("Guten Tag,"), QStringLiteral("anbei die Rechnung."), QString(),
                             QStringLiteral("Grüße")};
        r.Attachments = QStringList{pdf};
        r.CaFile = certificates.CaFile();
        return r;
    };

    QList<QByteArray> prepared;
    for (int i = 0; i < n; ++i) {
        const TjqnSMTPRecord r = record(i);
        prepared << MailMime::Build({{r.FromName, r.From}, MailMime::ParseAddressList(r.To), r.Subject,
                                     r.Body.join(QStringLiteral("\r\n")), r.Attachments});
    }
    const QByteArray ca = certificates.CaFile().toLocal8Bit();
    const QByteArray smtpUrl = QStringLiteral("smtp://localhost:%1/").arg(smtp.StartTlsPort()).toUtf8();
    const auto sendProgram = [&] {
        for (int i = 0; i < n; ++i) {
            TjqnSMTPRecord r = record(i);
            if (SendSMTP(r) != 0)
                fprintf(stderr, "SendSMTP: %s\n", qPrintable(r.ErrorText));
        }
    };
    const auto sendFloor = [&] {
        CURL *curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, smtpUrl.constData());
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(curl, CURLOPT_USERNAME, TestSmtpServer::User);
        curl_easy_setopt(curl, CURLOPT_PASSWORD, TestSmtpServer::Password);
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, "<buero@kita.example>");
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, Read);
        for (int i = 0; i < n; ++i) {
            curl_slist *to = curl_slist_append(nullptr, QStringLiteral("<eltern%1@familie.example>").arg(i).toUtf8().constData());
            Upload upload{&prepared[i]};
            curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, to);
            curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(prepared[i].size()));
            if (curl_easy_perform(curl) != CURLE_OK)
                fprintf(stderr, "curl smtp failed\n");
            curl_slist_free_all(to);
        }
        curl_easy_cleanup(curl);
    };
    const Paired send = Pair(rounds, sendProgram, sendFloor);
    printf("send %d messages with 100 KB PDF: program %.3f s, libcurl one connection %.3f s, ratio %.2f\n", n,
           send.program, send.floor, send.ratio);

    for (const QString &stored : smtp.Messages().mid(0, n))
        pop3.Deliver(TestSmtpServer::Read(stored));
    const auto holen = [&] {
        Empfang empfang;
        empfang.Host = QStringLiteral("localhost");
        empfang.Port = pop3.Pop3sPort();
        empfang.SslType = 1;
        empfang.UserID = QString::fromLatin1(TestPop3Server::User);
        empfang.Password = QString::fromLatin1(TestPop3Server::Password);
        empfang.CaFile = certificates.CaFile();
        if (empfang.Retrieve() != n || empfang.verarbeitet != n)
            fprintf(stderr, "retrieve: %d processed\n", empfang.verarbeitet);
    };
    const QByteArray popUrl = QStringLiteral("pop3s://localhost:%1/").arg(pop3.Pop3sPort()).toUtf8();
    const auto holenFloor = [&] {
        CURL *curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(curl, CURLOPT_USERNAME, TestPop3Server::User);
        curl_easy_setopt(curl, CURLOPT_PASSWORD, TestPop3Server::Password);
        QByteArray answer;
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
        curl_easy_setopt(curl, CURLOPT_URL, popUrl.constData());
        curl_easy_perform(curl);
        const QByteArray file = QFile::encodeName(GetProgTempDir() + QStringLiteral("floor.txt"));
        for (int i = 1; i <= n; ++i) {
            answer.clear();
            const QByteArray top = "TOP " + QByteArray::number(i) + " 0";
            curl_easy_setopt(curl, CURLOPT_URL, popUrl.constData());
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, top.constData());
            if (curl_easy_perform(curl) != CURLE_OK)
                fprintf(stderr, "curl pop3 top failed\n");
            const QByteArray url = popUrl + QByteArray::number(i);
            curl_easy_setopt(curl, CURLOPT_URL, url.constData());
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
            answer.clear();
            if (curl_easy_perform(curl) != CURLE_OK)
                fprintf(stderr, "curl pop3 failed\n");
            std::FILE *stored = std::fopen(file.constData(), "wb");
            std::fwrite(answer.constData(), 1, size_t(answer.size()), stored);
            std::fclose(stored);
            std::remove(file.constData());
        }
        curl_easy_cleanup(curl);
    };
    const Paired retrieve = Pair(rounds, holen, holenFloor);
    printf("retrieve %d messages: program %.3f s, libcurl one connection %.3f s, ratio %.2f\n", n, retrieve.program,
           retrieve.floor, retrieve.ratio);
    return 0;
}
