/*
 * Relays bytes between the program and the PostgreSQL server on a thread of its own, and stops the
 * server process just before a chosen round trip is passed on. Bytes from the program are cut into
 * whole protocol messages and inspected; bytes from the server go through unread. The test's
 * thread steers the relay through State, whose counters and relays one mutex guards. Round trips
 * are counted over all relays together, not for each connection. The signals and the look into
 * /proc need the server process to run on the same machine.
 */
#include "stalling_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <list>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One connection of the program and its connection to the server.
struct Relay {
    // Both descriptors are -1 once the relay is closed; run() drops such a relay on its next pass.
    int client = -1;
    int server = -1;
    // Bytes of the program not yet read as whole messages.
    QByteArray pending;
    // Past the start-up packets, whose first byte is not a message type.
    bool typed = false;
    // Marks the relay whose message caused the freeze, so that another connection's end does not
    // count as the cut that AfterCut waits for.
    bool frozeHere = false;
};

qint32 readInt32(const char *bytes)
{
    // The highest byte comes first: 0, 0, 1, 4 reads as 260. The cast to quint8 keeps a byte above
    // 127 from being sign-extended over the others.
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[i]);
    return qint32(value);
}

void sendAll(int fd, const char *data, qsizetype size)
{
    // One send may take only part of the data, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE that would end the test
    // program.
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        data += sent;
        size -= sent;
    }
}

// Whether the process has a SIGTERM waiting: the station asked the server to end it.
bool endingAsked(qint64 pid)
{
    // A stopped process cannot act on a SIGTERM, so the signal stays pending and shows here until
    // the process goes on.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true; // gone
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("SigPnd:") && !line.startsWith("ShdPnd:"))
            continue;
        // The mask is hexadecimal, with signal n at bit n - 1. SIGTERM is 15, hence bit 14: a mask
        // of 4000 has it waiting.
        const quint64 pending = line.mid(7).trimmed().toULongLong(nullptr, 16);
        if (pending & (quint64(1) << (SIGTERM - 1)))
            return true;
    }
    return false;
}

} // namespace

// Shared by the test's thread and the relay thread. The fields above the mutex are set before the
// thread starts and stay unchanged while it runs, so they are read without the lock.
struct StallingServer::State {
    ServerAddress server;
    int listener = -1;
    quint16 port = 0;
    int wake[2] = {-1, -1};
    std::thread thread;

    std::mutex mutex; // guards what follows
    bool stop = false;
    bool counting = false;
    int ended = 0;       // round trips ended since counting began
    QList<bool> frees;   // of each round trip counted: a DEALLOCATE
    bool atStart = true; // the next message begins a round trip
    qint64 pid = 0;
    int stallAt = 0;
    Resume resume = Resume::Never;
    bool stalled = false;
    bool frozen = false;
    std::list<Relay> relays;

    void run();
    void accept();
    bool fromClient(Relay &relay);
    void inspect(Relay &relay, char type, const QByteArray &body);
    // Does nothing unless frozen, so it may be called again. Callers hold the mutex, or have
    // joined the thread as the destructor has.
    void thaw()
    {
        if (frozen)
            ::kill(pid_t(pid), SIGCONT);
        frozen = false;
    }
    void thawAndWait();
    void close(Relay &relay)
    {
        ::close(relay.client);
        ::close(relay.server);
        relay.client = relay.server = -1;
    }
};

StallingServer::StallingServer(const ServerAddress &server) : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.server = server;
    s.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the kernel picks a free one and getsockname() tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(s.listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(s.listener, 16) != 0 ||
        ::getsockname(s.listener, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
        ::pipe(s.wake) != 0) {
        ::close(s.listener);
        // The port is still 0 and no thread runs, which is how isListening() and the destructor
        // know of the failure.
        s.listener = -1;
        return;
    }
    s.port = ntohs(address.sin_port);
    s.thread = std::thread([&s] { s.run(); });
}

StallingServer::~StallingServer()
{
    State &s = *m_state;
    if (s.thread.joinable()) {
        {
            std::lock_guard lock(s.mutex);
            s.stop = true;
        }
        // poll() may be waiting without a timeout, and this byte wakes it. The flag is set first,
        // so the woken loop finds it.
        const char byte = 0;
        (void)::write(s.wake[1], &byte, 1);
        s.thread.join();
    }
    // Without this a stall that nobody ended would leave the server process stopped after the
    // test.
    s.thaw();
    for (Relay &relay : s.relays)
        if (relay.client >= 0)
            s.close(relay);
    for (const int fd : {s.listener, s.wake[0], s.wake[1]})
        if (fd >= 0)
            ::close(fd);
}

bool StallingServer::isListening() const
{
    return m_state->port != 0;
}

ServerAddress StallingServer::address() const
{
    ServerAddress address = m_state->server;
    address.server = QStringLiteral("127.0.0.1:%1").arg(m_state->port);
    return address;
}

void StallingServer::count()
{
    std::lock_guard lock(m_state->mutex);
    m_state->counting = true;
    m_state->ended = 0;
    m_state->frees.clear();
    m_state->atStart = true;
    // With no process named, inspect() counts without freezing.
    m_state->pid = 0;
    m_state->stallAt = 0;
}

bool StallingServer::freesStatement(int roundTrip) const
{
    std::lock_guard lock(m_state->mutex);
    // value() gives false for a number that has not been counted yet.
    return m_state->frees.value(roundTrip - 1);
}

int StallingServer::roundTrips() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->ended;
}

void StallingServer::stallAt(qint64 pid, int roundTrip, Resume resume)
{
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    s.counting = true;
    s.ended = 0;
    s.atStart = true;
    s.pid = pid;
    s.stallAt = roundTrip;
    s.resume = resume;
    // inspect() freezes only while this is false, so clearing it lets the same object stall again.
    s.stalled = false;
}

bool StallingServer::stalled() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->stalled;
}

void StallingServer::resume()
{
    std::lock_guard lock(m_state->mutex);
    m_state->thaw();
}

void StallingServer::State::run()
{
    for (;;) {
        // Built anew on each pass: slot 0 is the wake pipe, slot 1 the listener, and the relays
        // follow with two slots each, the program's first. The walk below relies on this order.
        std::vector<pollfd> fds{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
        int timeout = -1;
        {
            std::lock_guard lock(mutex);
            if (stop)
                return;
            relays.remove_if([](const Relay &r) { return r.client < 0; });
            for (const Relay &relay : relays) {
                fds.push_back({relay.client, POLLIN, 0});
                fds.push_back({relay.server, POLLIN, 0});
            }
            if (frozen && resume == Resume::AfterEnded) {
                if (endingAsked(pid))
                    thaw();
                else
                    timeout = 2;
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0)
            continue;
        if (fds[0].revents)
            continue; // woken to stop
        if (fds[1].revents & POLLIN)
            accept();
        std::lock_guard lock(mutex);
        std::size_t k = 2;
        for (Relay &relay : relays) {
            // accept() may just have appended a relay that has no slots in this pass; it is served
            // from the next one.
            if (k >= fds.size() || relay.client < 0)
                break;
            const short fromProgram = fds[k].revents;
            const short fromServer = fds[k + 1].revents;
            k += 2;
            // Any event counts, a hang-up or an error too: the recv() in fromClient() tells data
            // from the end.
            if (fromProgram && !fromClient(relay)) {
                if (relay.frozeHere && frozen && resume == Resume::AfterCut) {
                    // The station cut its connection: the process goes on before the
                    // station can reach the server again, and does what it had read.
                    thawAndWait();
                }
                close(relay);
                continue;
            }
            if (fromServer) {
                char buffer[65536];
                const ssize_t n = ::recv(relay.server, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    close(relay);
                    continue;
                }
                sendAll(relay.client, buffer, n);
            }
        }
    }
}

void StallingServer::State::accept()
{
    const int client = ::accept(listener, nullptr, nullptr);
    if (client < 0)
        return;
    // The address must carry a port, and a numeric IPv4 host, as inet_pton() looks up no names.
    const QString host = server.server.section(u':', 0, 0);
    const int serverPort = server.server.section(u':', 1, 1).toInt();
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(serverPort));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr);
    if (::connect(upstream, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(client);
        ::close(upstream);
        return;
    }
    // Locked only now, so a slow connect does not hold up the test's calls. run() must not hold
    // the mutex when it calls this, as it is not recursive.
    std::lock_guard lock(mutex);
    relays.push_back(Relay{client, upstream, {}, false, false});
}

// Reads what the program sent and passes it on message by message, looking at each;
// false when the program closed its end.
bool StallingServer::State::fromClient(Relay &relay)
{
    char buffer[65536];
    const ssize_t n = ::recv(relay.client, buffer, sizeof buffer, 0);
    if (n <= 0)
        return false;
    relay.pending.append(buffer, n);
    for (;;) {
        // A typed message has its type byte before the four-byte length; a start-up packet begins
        // with the length.
        const qsizetype header = relay.typed ? 5 : 4;
        if (relay.pending.size() < header)
            break;
        const qint32 length = readInt32(relay.pending.constData() + header - 4);
        // The length counts its own four bytes but not the type byte: a Sync carries length 4 and
        // is 5 bytes whole, with an empty body.
        const qsizetype whole = (relay.typed ? 1 : 0) + length;
        if (relay.pending.size() < whole)
            break;
        if (relay.typed) {
            inspect(relay, relay.pending.at(0), relay.pending.mid(5, whole - 5));
        } else if (length >= 8 && readInt32(relay.pending.constData() + 4) == 196608) {
            // Another number, such as that of an SSL request, leaves the relay untyped, since the
            // start-up message may still follow.
            relay.typed = true; // the start-up message of protocol 3.0
        }
        // Sent after inspect(), so a process frozen there finds the message waiting but cannot act
        // on it until it goes on.
        sendAll(relay.server, relay.pending.constData(), whole);
        relay.pending.remove(0, whole);
    }
    return true;
}

void StallingServer::State::inspect(Relay &relay, char type, const QByteArray &body)
{
    // Terminate and password messages belong to no round trip; counting them would shift the
    // numbers.
    if (!counting || type == 'X' || type == 'p')
        return;
    if (atStart) {
        frees.append(type == 'Q' && body.startsWith("DEALLOCATE"));
        // `ended` holds the finished round trips, so with stallAt 3 the freeze comes as the next
        // one begins after two have ended.
        if (pid != 0 && !stalled && ended + 1 == stallAt) {
            ::kill(pid_t(pid), SIGSTOP);
            stalled = frozen = true;
            relay.frozeHere = true;
        }
    }
    atStart = false;
    // Parse, Bind, Execute and Sync count once, at the Sync; a plain Query begins and ends a round
    // trip by itself.
    if (type == 'S' || type == 'Q') {
        ++ended;
        atStart = true;
    }
}

// Lets the frozen process go on and waits until it has done what it had read: its state
// changed and is idle again (in a transaction or not), or it is gone.
void StallingServer::State::thawAndWait()
{
    // Runs on the relay thread, so a new connection of the station waits unaccepted until this
    // returns. The watch goes straight to the server, as through the relay it would wait for this
    // very thread.
    const QString name = QStringLiteral("stalling_server_watch");
    {
        QSqlDatabase watch = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        watch.setHostName(server.server.section(u':', 0, 0));
        watch.setPort(server.server.section(u':', 1, 1).toInt());
        watch.setUserName(server.login);
        watch.setPassword(server.password);
        watch.setDatabaseName(QStringLiteral("postgres"));
        const bool open = watch.open();
        const auto state = [&watch, this] {
            QSqlQuery q(watch);
            q.prepare(QStringLiteral("SELECT state, CAST(state_change AS TEXT)"
                                     " FROM pg_stat_activity WHERE pid = ?"));
            q.addBindValue(pid);
            return q.exec() && q.next() ? std::pair{q.value(0).toString(), q.value(1).toString()}
                                        : std::pair{QString(), QString()};
        };
        // Read before the thaw: a quick process could otherwise have changed already, and the loop
        // would wait for a change that had passed.
        const QString before = open ? state().second : QString();
        thaw();
        QElapsedTimer clock;
        clock.start();
        while (open && clock.elapsed() < 10'000) {
            const auto [now, changed] = state();
            // Idle alone is not enough, as the process may still show the state from before the
            // freeze.
            if (changed.isEmpty() || (changed != before && now.startsWith(u"idle")))
                break;
            QThread::msleep(1);
        }
    }
    // Outside the block, since a connection may be removed only when no QSqlDatabase or query uses
    // it any more.
    QSqlDatabase::removeDatabase(name);
}
