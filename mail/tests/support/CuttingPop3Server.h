#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

#include <atomic>

// A plain POP3 server of the test's own on loopback (any user and password), for faults a
// real server does not make on request. It runs in a thread of its own, as libcurl blocks the
// test's thread, serves one connection after the other and records every command.
class CuttingPop3Server : public QThread {
public:
    struct Fault {
        int message = 0;         // the message whose RETR goes wrong; 0: none
        qsizetype cutAt = -1;    // of its answer as sent (dots doubled): the line is cut after this many bytes
        bool closeAfter = false; // the answer is sent whole, then the line is cut
        qint64 listExtra = 0;    // LIST announces the message this many bytes larger
    };

    CuttingPop3Server(const QList<QByteArray> &Messages, const Fault &Fault);
    ~CuttingPop3Server() override;

    quint16 Port() const { return m_port; }
    // Every command received, in order, over all connections.
    QStringList Commands() const;
    int Connections() const { return m_connections; }
    // Message Number as the server sends it after "+OK": lines starting with a dot get a
    // second one, and "." ends it.
    QByteArray Answer(int Number) const;

protected:
    void run() override;

private:
    void Serve(class QTcpSocket &Socket);

    const QList<QByteArray> m_messages;
    const Fault m_fault;
    quint16 m_port = 0;
    QSemaphore m_listening;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_connections = 0;
    mutable QMutex m_mutex;
    QStringList m_commands;
};
