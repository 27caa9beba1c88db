/*
 * Runs Firebird's service tasks: backup, restore, header statistics and the version query. Each
 * public task attaches a service handle that lives for one call, and the three long ones start an
 * action from a parameter block and then read its text output until the service ends. The
 * connection string is split once for the name to attach to and once for the path the service
 * opens. The two "whole" variants put their own handler in onOutput for one run and judge the
 * outcome by the lines that pass through it.
 */
#include "FbServices.h"

#include "FbApi.h"

#include <ibase.h>

#include <vector>

using namespace FbApi;

namespace {

// Splits Firebird's connection string into server ("host" or "host/port") and path. A
// leading "/" is a local path; a one-letter prefix is a Windows drive, not a host.
std::pair<QString, QString> splitDatabase(const QString &database)
{
    // Only the first colon splits, so "srv:C:\data\a.fdb" gives server "srv" and path
    // "C:\data\a.fdb". Without a colon indexOf returns -1, which the same test as for a drive
    // letter treats as a local path.
    const qsizetype colon = database.indexOf(u':');
    if (colon <= 1 || database.startsWith(u'/'))
        return {QString(), database};
    return {database.left(colon), database.mid(colon + 1)};
}

// Holds the service attachment for the length of one call and gives it back on every way out, also
// when an exception passes through.
struct Service {
    Firebird::IService *handle = nullptr;
    ~Service()
    {
        if (!handle)
            return;
        // A successful detach also releases the interface; after a failed one the reference is
        // still held and must be released here. The error stops here, because a destructor that
        // throws during unwinding would end the program.
        try {
            Status status;
            handle->detach(status.get());
        } catch (const Firebird::FbException &) {
            handle->release();
        }
    }
};

// A parameter block builder is not reference counted, so it is disposed explicitly when the scope
// ends, also when one of the inserts throws.
struct Builder {
    Firebird::IXpbBuilder *b;
    ~Builder() { b->dispose(); }
    Firebird::IXpbBuilder *operator->() const { return b; }
};

// Fills in the attach block from the connection parameters and stores the handle. The handle is
// assigned only when the attach succeeds, so after a failure the destructor of service finds null
// and does nothing.
void attach(Service &service, StatusPtr status, const FbServices &services)
{
    Builder spb{util()->getXpbBuilder(status, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0)};
    // Tells the engine that the strings in this block are UTF-8, which is how they are encoded
    // below.
    spb->insertTag(status, isc_spb_utf8_filename);
    const FbConnectionParams &params = services.params();
    // An empty user or password is left out rather than sent as an empty string, so the client
    // library's own rules for a missing one apply.
    if (!params.user.isEmpty())
        spb->insertString(status, isc_spb_user_name, params.user.toUtf8().constData());
    if (!params.password.isEmpty())
        spb->insertString(status, isc_spb_password, params.password.toUtf8().constData());
    // In seconds; zero or less leaves the tag out and with it the library's default in force.
    if (params.connectTimeout > 0)
        spb->insertInt(status, isc_spb_connect_timeout, params.connectTimeout);
    const QByteArray name = services.serviceName().toUtf8();
    service.handle = provider()->attachServiceManager(status, name.constData(), spb->getBufferLength(status),
                                                       spb->getBuffer(status));
}

// Decodes as UTF-8 and falls back to Latin-1 when that yields a replacement character. The lone
// byte 0xFC is not valid UTF-8 and becomes "ü" through Latin-1, while 0xC3 0xBC is already "ü" as
// UTF-8.
QString serviceText(const unsigned char *data, int length)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), length);
    const QString text = QString::fromUtf8(bytes);
    return text.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : text;
}

// Reads the output of a started service until it ends and hands it on line by line; an engine
// error of the service surfaces from the query that meets it. The output is asked for as a
// block of what has come, waiting at most a second: asked for one line at a time, the server
// pauses before each answer, which made a verbose restore about a millisecond a line slower.
QStringList collectLines(Service &service, StatusPtr status, const std::function<void(const QString &)> &onOutput)
{
    QStringList lines;
    const auto hand = [&](const QByteArray &bytes) {
        const QString line = serviceText(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                         static_cast<int>(bytes.size()));
        lines.append(line);
        if (onOutput)
            onOutput(line);
    };
    // A tag, a two-byte length of 4 and a four-byte value of 1, both with the low byte first.
    const unsigned char wait[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};  // one second
    const unsigned char items[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> buffer(32768);
    QByteArray pending;  // the start of a line whose end has not come yet
    for (;;) {
        service.handle->query(status, sizeof wait, wait, sizeof items, items, static_cast<unsigned>(buffer.size()),
                              buffer.data());
        if (buffer[0] != isc_info_svc_to_eof)
            break;
        // The answer is a tag byte, a two-byte length, the data from byte 3 on, and then the next
        // tag. With length bytes 0x2C 0x01 the data is 300 bytes long, at 3 to 302, and the next
        // tag is at 303.
        const int length = static_cast<int>(isc_portable_integer(buffer.data() + 1, 2));
        pending.append(reinterpret_cast<const char *>(buffer.data() + 3), length);
        qsizetype start = 0;
        // With "ab\ncd" pending, "ab" is handed on and "cd" stays; when "e\n" follows, the next
        // line is "cde". Decoding whole lines only also keeps a character together whose bytes
        // came in two blocks.
        for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
            hand(pending.sliced(start, end - start));
        pending.remove(0, start);
        const unsigned char after = buffer[3 + length];
        // An empty block alone does not mean the end: a service that is busy without writing
        // anything answers with a timeout or a not-ready tag, and the loop asks again.
        if (length == 0 && after != isc_info_svc_timeout && after != isc_info_data_not_ready)
            break;  // the service has finished
    }
    // The last line may come without a line break.
    if (!pending.isEmpty())
        hand(pending);
    return lines;
}

}  // namespace

FbServices::FbServices(FbConnectionParams params)
    : m_params(std::move(params))
{
}

QString FbServices::serviceName() const
{
    const QString server = splitDatabase(m_params.database).first;
    return server.isEmpty() ? QStringLiteral("service_mgr") : server + QStringLiteral(":service_mgr");
}

// The path as the server's machine knows it, since the service opens the file there.
QString FbServices::databasePath() const
{
    return splitDatabase(m_params.database).second;
}

QString FbServices::serverVersion()
{
    return guarded("FbServices::serverVersion", [&](StatusPtr status) {
        Service service;
        attach(service, status, *this);
        const unsigned char items[] = {isc_info_svc_server_version};
        unsigned char buffer[512] = {};
        // The version is answered by a query alone; no action has to be started. An answer with
        // another tag gives an empty text.
        service.handle->query(status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        if (buffer[0] != isc_info_svc_server_version)
            return QString();
        return serviceText(buffer + 3, static_cast<int>(isc_portable_integer(buffer + 1, 2)));
    });
}

QStringList FbServices::backup(const QString &backupFile, bool verbose)
{
    return guarded("FbServices::backup", [&](StatusPtr status) {
        Service service;
        attach(service, status, *this);
        Builder spb{util()->getXpbBuilder(status, Firebird::IXpbBuilder::SPB_START, nullptr, 0)};
        spb->insertTag(status, isc_action_svc_backup);
        spb->insertString(status, isc_spb_dbname, databasePath().toUtf8().constData());
        spb->insertString(status, isc_spb_bkp_file, backupFile.toUtf8().constData());
        // A trigger on connect that refuses others (an upgrade's hold) must not refuse the backup.
        spb->insertInt(status, isc_spb_options, isc_spb_bkp_no_triggers);
        if (verbose)
            spb->insertTag(status, isc_spb_verbose);
        // start returns while the service is still working; collectLines is what waits for the
        // end. The service handle has to stay attached until then.
        service.handle->start(status, spb->getBufferLength(status), spb->getBuffer(status));
        return collectLines(service, status, onOutput);
    });
}

QStringList FbServices::restore(const QString &backupFile, bool replace, bool verbose)
{
    return guarded("FbServices::restore", [&](StatusPtr status) {
        Service service;
        attach(service, status, *this);
        Builder spb{util()->getXpbBuilder(status, Firebird::IXpbBuilder::SPB_START, nullptr, 0)};
        // The action tag sets the direction: the file and database tags are the same as for a
        // backup, but here the backup file is the source and the database the target.
        spb->insertTag(status, isc_action_svc_restore);
        spb->insertString(status, isc_spb_bkp_file, backupFile.toUtf8().constData());
        spb->insertString(status, isc_spb_dbname, databasePath().toUtf8().constData());
        spb->insertInt(status, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        if (verbose)
            spb->insertTag(status, isc_spb_verbose);
        service.handle->start(status, spb->getBufferLength(status), spb->getBuffer(status));
        return collectLines(service, status, onOutput);
    });
}

QStringList FbServices::backupWhole(const QString &backupFile)
{
    // The lines backup returns are dropped, as runWhole has seen them through onOutput already.
    // Verbose is required, because the closing line belongs to the step reports.
    return runWhole(QStringLiteral("closing file, committing, and finishing"),
                    QStringLiteral("Die Sicherung wurde nicht zu Ende geführt."), [&] { backup(backupFile, true); });
}

QStringList FbServices::restoreWhole(const QString &backupFile, bool replace)
{
    return runWhole(QStringLiteral("finishing, closing, and going home"),
                    QStringLiteral("Die Rücksicherung wurde nicht zu Ende geführt."),
                    [&] { restore(backupFile, replace, true); });
}

// Works by replacing onOutput while run is busy, so run must be a call that reports through
// onOutput. Errors thrown by run go on to the caller and are not turned into list entries.
QStringList FbServices::runWhole(const QString &finishedLine, const QString &unfinished, const std::function<void()> &run)
{
    QStringList errors;
    bool finished = false;
    // A copy, so the caller's handler can be called from the replacement and put back afterwards.
    const auto forward = onOutput;
    onOutput = [&](const QString &line) {
        if (forward)
            forward(line);
        if (line.contains(QStringLiteral("ERROR:")))
            errors << line;
        if (line.contains(finishedLine))
            finished = true;
    };
    try {
        run();
    } catch (...) {
        // The replacement refers to local variables of this method, so it must not stay in
        // onOutput after the method is left, whichever way that happens.
        onOutput = forward;
        throw;
    }
    onOutput = forward;
    // The general text is added only when no ERROR line explains the failure. An ERROR line counts
    // even when the finishing line came as well.
    if (!finished && errors.isEmpty())
        errors << unfinished;
    return errors;
}

QString FbServices::databaseStatistics()
{
    return guarded("FbServices::databaseStatistics", [&](StatusPtr status) {
        Service service;
        attach(service, status, *this);
        Builder spb{util()->getXpbBuilder(status, Firebird::IXpbBuilder::SPB_START, nullptr, 0)};
        spb->insertTag(status, isc_action_svc_db_stats);
        spb->insertString(status, isc_spb_dbname, databasePath().toUtf8().constData());
        // Asks for the header page only, which spares the engine a walk through the tables and
        // indexes.
        spb->insertInt(status, isc_spb_options, isc_spb_sts_hdr_pages);
        service.handle->start(status, spb->getBufferLength(status), spb->getBuffer(status));
        // Passes no handler, so the statistics do not show up in onOutput, which is meant for
        // backup and restore.
        return collectLines(service, status, nullptr).join(u'\n');
    });
}
