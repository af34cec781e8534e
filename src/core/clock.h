#pragma once

#include <QDate>
#include <QDateTime>

#include <memory>

// Where "today" and "now" come from. Every date and time the program records or
// shows is read through here, so a test can set the day and the hour.
class Clock {
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;

    static const Clock &instance();
    // Replaces the clock and hands back the previous one.
    static std::unique_ptr<Clock> install(std::unique_ptr<Clock> clock);
};

// A clock that stands still at the time it is given.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }

private:
    QDateTime m_at;
};

QDateTime currentDateTime();
QDate currentDate();
