/*
 * Serves the current time from one replaceable Clock. The free functions ask instance() on each
 * call, so an installed clock takes effect at once.
 */
#include "core/clock.h"

namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

std::unique_ptr<Clock> &slot()
{
    static std::unique_ptr<Clock> clock;
    return clock;
}

} // namespace

Clock::~Clock() = default;

const Clock &Clock::instance()
{
    // Also restores the system clock after install() was given null.
    if (!slot())
        slot() = std::make_unique<SystemClock>();
    return *slot();
}

std::unique_ptr<Clock> Clock::install(std::unique_ptr<Clock> clock)
{
    // Destroying the returned clock invalidates references that instance() gave out for it.
    std::unique_ptr<Clock> previous = std::move(slot());
    slot() = std::move(clock);
    return previous;
}

QDateTime currentDateTime()
{
    return Clock::instance().now();
}

QDate currentDate()
{
    return Clock::instance().now().date();
}
