#pragma once

#include "core/db/connection.h"

#include <QString>

#include <memory>

// A way between the program and the PostgreSQL test server that freezes the server
// process (SIGSTOP) just before a chosen round trip of the program reaches it, as a
// server that stalls with the statements read, and lets it go on (SIGCONT) at a chosen
// moment. The program connects to address() instead of the server; other connections
// go to the server itself. Round trips are told by the messages that end them (a
// Sync, or a plain Query).
class StallingServer {
public:
    // When the frozen process goes on again.
    enum class Resume {
        // Once the station has asked the server to end it (a SIGTERM waits for it).
        AfterEnded,
        // As soon as the station has cut its connection, before the station can reach
        // the server again; the station's next connection waits until the process has
        // done what it had read.
        AfterCut,
        // Only when the test lets it go (resume()) or this ends.
        Never,
    };

    explicit StallingServer(const ServerAddress &server);
    ~StallingServer();
    StallingServer(const StallingServer &) = delete;
    StallingServer &operator=(const StallingServer &) = delete;

    bool isListening() const;
    // The server as the program is to reach it: this way's port, the same login.
    ServerAddress address() const;

    // Counts the round trips the program sends from now on.
    void count();
    int roundTrips() const;
    // Whether the round trip (from 1) counted was the driver freeing a statement it
    // had prepared (a DEALLOCATE sent when a query ends).
    bool freesStatement(int roundTrip) const;
    // Freezes the server process `pid` just before the `roundTrip`-th round trip (from
    // 1) the program sends from now on.
    void stallAt(qint64 pid, int roundTrip, Resume resume);
    // Whether the process was frozen since stallAt().
    bool stalled() const;
    // Lets a frozen process go on.
    void resume();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
