#pragma once

// A CUPS server of the test's own: Debian's cupsd on a configuration, spool and socket in a
// temporary folder (and a loopback port), with printers that write what they print into a
// file of that folder: the PPD of printer-driver-cups-pdf, told to take the PDF that CUPS
// makes of a job as it is, so that the pages read back as text. CUPS_SERVER points the
// program (Qt's printer support through libcups) at it for the server's lifetime; the
// destructor stops the server. Ready() is false, with the reason in Why, where cupsd cannot
// run here: not installed or not starting (a missing component), or not root (NeedsRoot).
//
//   CupsServer cups;
//   if (cups.NeedsRoot) GTEST_SKIP() << cups.Why;
//   if (!cups.Ready()) SKIP_WITHOUT_COMPONENT() << cups.Why;
//   cups.AddPrinter("Buero");
//   ... print on "Buero" ...
//   QString text = cups.PrintedText("Buero");   // waits until the queue is empty

#include "ScopedEnvironment.h"
#include "Patience.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <unistd.h>

class CupsServer {
public:
    CupsServer()
    {
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (geteuid() != 0) {
            NeedsRoot = true;
            Why = QStringLiteral("cupsd braucht root, um seine Filter zu starten");
            return;
        }
        if (!QFileInfo::exists(cupsd) || !QFileInfo::exists(Ppd())) {
            Why = QStringLiteral("cups oder printer-driver-cups-pdf ist nicht installiert");
            return;
        }
        for (const char *sub : {"spool", "cache", "state", "log", "tmp", "out", "ppd"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(Path("out"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(Path("tmp"), QFileDevice::Permissions(0x7777));
        Write("cupsd.conf", QStringLiteral("Listen %1\nListen 127.0.0.1:%2\nLogLevel warn\nWebInterface No\n"
                                           "Browsing Off\nDefaultAuthType None\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                           "</Policy>\n")
                                .arg(Socket())
                                .arg(20000 + getpid() % 20000));
        Write("cups-files.conf", QStringLiteral("ServerRoot %1\nRequestRoot %2\nCacheDir %3\nStateDir %4\nTempDir %5\n"
                                                "ErrorLog %6\nAccessLog %7\nPageLog %8\nFileDevice Yes\n")
                                     .arg(dir.path(), Path("spool"), Path("cache"), Path("state"), Path("tmp"),
                                          Path("log/error_log"), Path("log/access_log"), Path("log/page_log")));
        for (const char *file : {"raw.convs", "raw.types"})
            QFile::copy(QStringLiteral("/etc/cups/") + QLatin1String(file), Path(file));
        server.setProgram(cupsd);
        server.setArguments({"-f", "-c", Path("cupsd.conf"), "-s", Path("cups-files.conf")});
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start();
        if (!server.waitForStarted()) {
            Why = QStringLiteral("cupsd startet nicht: ") + server.errorString();
            return;
        }
        environment = std::make_unique<ScopedEnvironment>("CUPS_SERVER", QFile::encodeName(Socket()));
        const QDeadlineTimer deadline(PatienceMs);
        while (!deadline.hasExpired()) {
            if (Run("lpstat", {"-r"}).contains("is running"))
                return;
            QThread::msleep(50);
        }
        Why = QStringLiteral("cupsd antwortet nicht: ") + ErrorLog();
    }
    ~CupsServer()
    {
        environment.reset();
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(5000))
                server.kill();
            server.waitForFinished(2000);
        }
    }
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    bool Ready() const { return Why.isEmpty(); }

    // A printer Name that writes what it prints (PDF) into out/<Name>.pdf; Default
    // makes it the server's default printer.
    void AddPrinter(const QString &Name, bool Default = false)
    {
        Run("lpadmin", {"-p", Name, "-E", "-v", QStringLiteral("file://") + Output(Name), "-P", PdfPpd()});
        if (Default)
            Run("lpadmin", {"-d", Name});
    }
    // Waits until the server has no job left, then the text of what printer Name printed,
    // pages separated by form feeds ("\f"); empty when it printed nothing.
    QString PrintedText(const QString &Name)
    {
        const QDeadlineTimer deadline(PatienceMs);
        while (!deadline.hasExpired() && !Run("lpstat", {"-o"}).trimmed().isEmpty())
            QThread::msleep(50);
        if (!QFileInfo::exists(Output(Name)))
            return QString();
        return Run("pdftotext", {"-layout", Output(Name), "-"});
    }
    // The number of jobs printer Name has finished (each job overwrites its output file).
    int CompletedJobs(const QString &Name)
    {
        PrintedText(Name);
        return static_cast<int>(Run("lpstat", {"-W", "completed", "-o", Name}).count(u'\n'));
    }
    // Forgets what printer Name printed.
    void Clear(const QString &Name) { QFile::remove(Output(Name)); }

    QString ErrorLog() const
    {
        QFile file(Path("log/error_log"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    QString Why;
    bool NeedsRoot = false;

private:
    static QString Ppd() { return QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"); }
    QString Path(const char *Name) const { return dir.filePath(QString::fromLatin1(Name)); }
    QString Socket() const { return dir.filePath(QStringLiteral("cups.sock")); }
    QString Output(const QString &Name) const { return Path("out/") + Name + QStringLiteral(".pdf"); }
    // The cups-pdf PPD with a filter line that passes PDF through to the device.
    QString PdfPpd()
    {
        const QString path = Path("pdf-drucker.ppd");
        if (!QFileInfo::exists(path)) {
            QFile in(Ppd());
            in.open(QIODevice::ReadOnly);
            QByteArray ppd = in.readAll();
            ppd.replace("*NickName:", "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n*NickName:");
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write(ppd);
        }
        return path;
    }
    void Write(const char *Name, const QString &Text)
    {
        QFile file(Path(Name));
        file.open(QIODevice::WriteOnly);
        file.write(Text.toUtf8());
    }
    QString Run(const QString &Program, const QStringList &Arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), Socket());
        process.setProcessEnvironment(env);
        process.start(Program, Arguments);
        process.waitForFinished(PatienceMs);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir dir{QStringLiteral("/tmp/orgadesk-cups-XXXXXX")};
    QProcess server;
    std::unique_ptr<ScopedEnvironment> environment;
};
