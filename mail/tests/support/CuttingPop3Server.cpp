/*
 * Plays a POP3 server in a thread of its own, so that a test can run a client against it and
 * choose where the line breaks. The constructor returns once the port is known. From then on run
 * takes one connection at a time and hands it to Serve, which answers commands until the client
 * leaves, a fault cuts the line or the destructor raises m_stop. The messages never change, so
 * every connection meets the same mailbox.
 */
#include "CuttingPop3Server.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

CuttingPop3Server::CuttingPop3Server(const QList<QByteArray> &Messages, const Fault &Fault)
    : m_messages(Messages), m_fault(Fault)
{
    start();
    // Blocks until run has stored m_port, so Port needs no lock afterwards.
    m_listening.acquire();
}

CuttingPop3Server::~CuttingPop3Server()
{
    m_stop = true;
    wait();
}

QStringList CuttingPop3Server::Commands() const
{
    QMutexLocker lock(&m_mutex);
    return m_commands;
}

QByteArray CuttingPop3Server::Answer(int Number) const
{
    QByteArray answer;
    // A number out of range yields just the closing dot line. "a\r\n.b\r\n" becomes
    // "a\r\n..b\r\n.\r\n"; a blank CRLF line survives because its piece still holds "\r".
    for (const QByteArray &line : m_messages.value(Number - 1).split('\n'))
        if (!line.isEmpty())
            answer += (line.startsWith('.') ? "." : "") + line + '\n';
    return answer + ".\r\n";
}

void CuttingPop3Server::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    m_port = server.serverPort();
    m_listening.release();
    while (!m_stop)
        if (server.waitForNewConnection(50)) {
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            ++m_connections;
            Serve(*socket);
        }
}

void CuttingPop3Server::Serve(QTcpSocket &Socket)
{
    auto send = [&](const QByteArray &Data) {
        Socket.write(Data);
        // The thread runs no event loop, so the bytes have to be pushed out here.
        while (Socket.bytesToWrite() > 0 && Socket.waitForBytesWritten(5000)) {
        }
    };
    auto cut = [&] {
        Socket.disconnectFromHost();
        if (Socket.state() != QAbstractSocket::UnconnectedState)
            Socket.waitForDisconnected(5000);
    };
    send("+OK bereit\r\n");
    while (!m_stop) {
        // The short wait lets the loop notice m_stop while the client is silent.
        if (!Socket.canReadLine() && !Socket.waitForReadyRead(100)) {
            if (Socket.state() != QAbstractSocket::ConnectedState)
                return;
            continue;
        }
        if (!Socket.canReadLine())
            continue;
        const QByteArray line = Socket.readLine().trimmed();
        {
            QMutexLocker lock(&m_mutex);
            m_commands << QString::fromLatin1(line);
        }
        const QList<QByteArray> parts = line.split(' ');
        const QByteArray command = parts[0].toUpper();
        // A missing or non-numeric argument gives 0, which fails the range checks and ends in
        // "-ERR".
        const int number = parts.value(1).toInt();
        if (command == "CAPA") {
            send("+OK\r\nUSER\r\n.\r\n");
        } else if (command == "LIST") {
            QByteArray list = "+OK\r\n";
            for (int n = 1; n <= m_messages.size(); ++n)
                list += QByteArray::number(n) + ' '
                        + QByteArray::number(m_messages[n - 1].size() + (n == m_fault.message ? m_fault.listExtra : 0))
                        + "\r\n";
            send(list + ".\r\n");
        } else if (command == "TOP" && number >= 1 && number <= m_messages.size()) {
            const QByteArray &message = m_messages[number - 1];
            send("+OK\r\n" + message.left(message.indexOf("\r\n\r\n") + 4) + ".\r\n");
        } else if (command == "RETR" && number >= 1 && number <= m_messages.size()) {
            const QByteArray answer = "+OK\r\n" + Answer(number);
            if (number != m_fault.message) {
                send(answer);
            } else if (m_fault.cutAt >= 0) {
                // The 5 bytes are "+OK\r\n": cutAt 0 sends the status line alone, cutAt 10 sends
                // 15 bytes.
                send(answer.left(5 + m_fault.cutAt));
                return cut();
            } else {
                send(answer);
                if (m_fault.closeAfter)
                    return cut();
            }
        } else if (command == "QUIT") {
            send("+OK\r\n");
            return cut();
        } else if (command == "USER" || command == "PASS" || command == "DELE" || command == "NOOP") {
            send("+OK\r\n");
        } else {
            send("-ERR\r\n");
        }
    }
}
