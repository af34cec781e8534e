// The cheque reports and the daily overview on the bench's year: each report searched
// for a day and for the whole year, each beside its bare statements (the rows walked
// once and the total), and the overview shown with a ten-day reminder window and with
// none, beside its statements run bare.

#include "bench_kit.h"
#include "measurements.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db/errors.h"
#include "core/db/list_query.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "reports/cheque_rows.h"
#include "reports/rp_check_daryafti.h"
#include "reports/rp_check_pardakhti.h"
#include "reports/rp_check_serial.h"
#include "shell/alarm_first.h"
#include "shell/alarm_first_store.h"

#include <QCalendar>
#include <QCoreApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 7;
constexpr int ChequesPerDay = 24; // received; as many paid, in four receiver kinds
constexpr int Notes = 400;

// Fills the ledger for the given dates: on each date 24 received and 24 paid cheques, then the
// notes spread over the period. It is one transaction, so a statement that throws before the
// commit leaves none of it behind.
void addCheques(const QSqlDatabase &db, const QStringList &dates)
{
    Transaction t(db);
    sqlExec(db, u"INSERT INTO BBank (Bank02) VALUES ('Bench bank')"_s);
    // The accounts get the codes 901 to 906, which the paid cheques below name as their paying
    // account.
    for (int a = 1; a <= 6; ++a)
        sqlExec(db, u"INSERT INTO BBankAccount (BAcc01, BAcc12) VALUES (:p1, :p2)"_s,
                {{"p1", 900 + a}, {"p2", u"Bench account %1"_s.arg(a)}});
    SqlStatement insert(db, u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04,"
                            " Mali05, Mali06, Mali07, Mali08, Mali09, Mali11, Mali21, Mali22,"
                            " Mali25) VALUES (:n, :d, :dk, :c, :ck, :date, :amount, :movement,"
                            " :state, :cheque, :due, :bank, :document, :electronic, 1)"_s);
    // Numbering goes on from the largest ledger number present, or from 0 in an empty table. Both
    // inserts below raise the same counter, so the two kinds of cheque share one run of numbers
    // without a duplicate.
    double number = sqlValue(db, u"SELECT COALESCE(MAX(Mali01), 0) FROM BMali"_s).toDouble();
    const int receiverKinds[] = {kindCode(PartyKind::Party), kindCode(PartyKind::BankAccount),
                                 kindCode(PartyKind::ExpenseHeading),
                                 kindCode(PartyKind::CashBox)};
    for (int day = 0; day < dates.size(); ++day) {
        // A cheque falls due 30 places later in the list of dates, held at the last one: with 365
        // dates, day 10 is due at index 40, and day 350 at index 364 instead of 380.
        const QString due = dates.at(std::min<int>(dates.size() - 1, day + 30));
        for (int i = 0; i < ChequesPerDay; ++i) {
            // Runs through the states 1 to 9 and shifts by one each day: cheque 0 has state 1 on
            // day 0, state 9 on day 8 and state 1 again on day 9.
            const int state = 1 + (day + i) % 9;
            // A received cheque goes from one of the parties 1 to 50 to the received documents.
            // Its cheque number holds the day and the place in the day: day 3, cheque 5 gives
            // 100305. Since a day has fewer than 100 cheques, the numbers of two days do not meet.
            insert.exec({{"n", ++number},
                         {"d", 0},
                         {"dk", kindCode(PartyKind::ReceivedDocuments)},
                         {"c", 1 + i % 50},
                         {"ck", kindCode(PartyKind::Party)},
                         {"date", dates.at(day)},
                         {"amount", 100000 + i},
                         {"movement", kindCode(MovementKind::ReceivedCheque)},
                         {"state", state},
                         {"cheque", QString::number(100000 + day * 100 + i)},
                         {"due", due},
                         {"bank", 1},
                         {"document", kindCode(DocumentKind::ChequeReceived)},
                         {"electronic", 0}});
            // The four receiver kinds take turns, so each gets 6 of the day's 24 paid cheques.
            const int kind = receiverKinds[i % 4];
            // A paid cheque is debited to its receiver and credited to one of the accounts 901 to
            // 906. Only a receiver of kind Party gets a code from 1 to 50; the other three kinds
            // share 901. The cheque numbers start at 500000, above those of the received cheques
            // for a period of a year. The electronic ones are cheques 0, 8 and 16 of the day,
            // which by the turn of the kinds go to parties.
            insert.exec({{"n", ++number},
                         {"d", kind == kindCode(PartyKind::Party) ? 1 + i % 50 : 901},
                         {"dk", kind},
                         {"c", 901 + i % 6},
                         {"ck", kindCode(PartyKind::BankAccount)},
                         {"date", dates.at(day)},
                         {"amount", 50000 + i},
                         {"movement", kindCode(MovementKind::OutOfBankAccount)},
                         {"state", 1 + (day + i) % 3},
                         {"cheque", QString::number(500000 + day * 100 + i)},
                         {"due", due},
                         {"bank", QVariant()},
                         {"document", kindCode(DocumentKind::ChequePaidToParty)},
                         {"electronic", i % 8 == 0 ? 1 : 0}});
        }
    }
    SqlStatement note(db,
                      u"INSERT INTO BNoteBook (Note02, Note03, Note04) VALUES (:p1, :p1, 'x')"_s);
    // Spreads the 400 notes evenly by whole-number division: with 365 dates, note 0 falls on index
    // 0, note 200 on 182 and note 399 on 364. Notes share a date where there are fewer dates than
    // notes. The list must not be empty.
    for (int i = 0; i < Notes; ++i)
        note.exec({{"p1", dates.at(i * dates.size() / Notes)}});
    t.commit();
}

// Reads the date by position, four digits of year, then month and day after one separator each, as
// in 1403/02/15. The Jalali day is turned into a QDate, and the time is noon of that day.
QDateTime onJalali(const QString &date)
{
    return QDateTime(
        QCalendar(QCalendar::System::Jalali)
            .dateFromParts(date.left(4).toInt(), date.mid(5, 2).toInt(), date.mid(8, 2).toInt()),
        QTime(12, 0));
}

// A path is marked slow when it exceeds its limit or twice the bare time: with a limit of 100, a
// path of 80 ms beside 30 ms bare is marked for its ratio of 2.67. This only prints; the callers
// repeat the same test to count the failure, so a change of the rule must be made in each place.
void printRow(const QString &name, const Timing &path, const Timing &bare, double limit)
{
    const bool slow = path.ms > limit || path.ms > 2 * bare.ms;
    out() << QStringLiteral("%1 %2 %3 %4 %5%6")
                 .arg(name, -44)
                 .arg(path.ms, 10, 'f', 3)
                 .arg(bare.ms, 10, 'f', 3)
                 .arg(path.ms / bare.ms, 7, 'f', 2)
                 .arg(path.value.toString(), 8)
                 .arg(slow ? u"  OVER %1 ms OR 2x"_s.arg(limit) : QString())
          << Qt::endl;
}

// A report searched as its search command does (its first rows on screen, its count
// and total), beside the report's statements bare: every row walked and the total.
using BareSearch = std::function<int(const QString &from, const QString &to)>;

// Sets the period and searches in each run, so the path's time covers the whole command. Returns 1
// for a slow report and 0 otherwise, for the caller to add up.
int benchReport(const QString &name, ReportFrame &form, const BareSearch &bare,
                const QString &from, const QString &to, double limit)
{
    const auto [path, floor] = measure(
        [&] {
            form.ed_az->setDate(from);
            form.ed_ta->setDate(to);
            form.search();
            // The label is found by its object name, so the form must have one called lbl_count.
            // Its text is read as a number and becomes the row count printed.
            return QVariant(form.findChild<QLabel *>(u"lbl_count"_s)->text().toInt());
        },
        [&] { return QVariant(bare(from, to)); }, Runs);
    printRow(name, path, floor, limit);
    return path.ms > limit || path.ms > 2 * floor.ms ? 1 : 0;
}

// The rows of a head and its total over the same period, bare.
BareSearch bareHead(const QSqlDatabase &db, const QString &head, const QString &from,
                    const QString &order = {})
{
    // The connection is captured by reference and must outlive the returned function; the texts
    // are copied. The period's condition is appended straight after the head and after the FROM
    // part, so both must end where a condition can follow. The order goes to the rows alone, as it
    // has no use for a single total.
    return [&db, head, from, order](const QString &start, const QString &end) {
        ListQuery period;
        period.addPeriod(u"BMali.Mali04"_s, start, end);
        const int rows = bareRead(db, head + period.sql + order, period.params).toInt();
        bareRead(db, u"SELECT SUM(BMali.Mali05)"_s + from + period.sql, period.params);
        return rows;
    };
}

} // namespace

int benchChequeReports(const QSqlDatabase &db, const QStringList &dates)
{
    addCheques(db, dates);
    const QString first = dates.first();
    const QString last = dates.last();
    const QString day = dates.at(dates.size() / 2);
    // The program's clock stands at noon of the middle date during the measurements: with 365
    // dates that is index 182. The clock it replaces is kept and put back at the end.
    auto previous = Clock::install(std::make_unique<FixedClock>(onJalali(day)));
    int failures = 0;
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(u"cheque reports and overview"_s, -44)
                 .arg(u"path ms"_s, 10)
                 .arg(u"bare ms"_s, 10)
                 .arg(u"ratio"_s, 7)
                 .arg(u"rows"_s, 8)
          << Qt::endl;

    {
        // The form is built and shown before the timing starts, so that its opening is not counted
        // in the searches. The same form serves the day and then the year.
        Tfr_rp_check_daryafti form;
        form.show();
        const BareSearch bare = bareHead(db, receivedChequeRows(), receivedChequeFrom());
        failures += benchReport(u"received cheques, a day"_s, form, bare, day, day, 100);
        failures += benchReport(u"received cheques, the year"_s, form, bare, first, last, 1000);
    }
    {
        Tfr_rp_check_serial form;
        form.show();
        const BareSearch bare =
            bareHead(db, chequeBookRows(), chequeBookFrom(), u" ORDER BY BMali.Mali09"_s);
        failures += benchReport(u"cheque book, a day"_s, form, bare, day, day, 100);
        failures += benchReport(u"cheque book, the year"_s, form, bare, first, last, 1000);
    }
    {
        Tfr_rp_check_pardakhti form;
        form.show();
        const BareSearch bare = [&db](const QString &start, const QString &end) {
            // Here the conditions are added by a callback while the query is built, so bareHead,
            // which appends them to a finished text, does not fit. The total is then taken over
            // the same statement as a subquery, with the same parameters.
            const ListQuery rows =
                paidChequeRows([&](ListQuery &q) { q.addPeriod(u"BMali.Mali04"_s, start, end); });
            const int n = bareRead(db, rows.sql, rows.params).toInt();
            bareRead(db, u"SELECT COUNT(*), SUM(Mali05) FROM ("_s + rows.sql + u") t"_s,
                     rows.params);
            return n;
        };
        failures += benchReport(u"paid cheques, a day"_s, form, bare, day, day, 100);
        failures += benchReport(u"paid cheques, the year"_s, form, bare, first, last, 1000);
    }

    // The overview shown, against its six statements run bare.
    for (const QVariant &days : {QVariant(10), QVariant(QMetaType(QMetaType::Int))}) {
        // The setting is written before the form is made. The second round binds a null integer,
        // which stores NULL and stands for no window; the setting keeps that value after the loop.
        sqlExec(db, u"UPDATE BTanzimat SET Tanz15 = :p1"_s, {{"p1", days}});
        Tfr_alarm_first form;
        const auto [path, bare] = measure(
            [&] {
                // Hiding the form lets the next run show it anew, since show() on a visible widget
                // does nothing. Building the form stays outside the time.
                form.show();
                form.hide();
                return QVariant(form.DBGrid_cheque_dar->rowCount());
            },
            [&] {
                const ReminderWindow window = reminderWindow(days);
                const OverviewQuery received = overviewReceivedCheques(window);
                // The received cheques alone give the row count, to stand beside the rows of the
                // path's received cheque grid. The other statements are run for their time.
                const int rows = bareRead(db, received.sql, received.params).toInt();
                for (const OverviewQuery &q :
                     {overviewCashBoxes(), overviewPaidCheques(window),
                      overviewCardReceipts(window), overviewNotes(window)})
                    bareRead(db, q.sql, q.params);
                // The bank accounts are filled before they are read, so the bare side bears the
                // cost of both steps.
                fillBankAccounts(db);
                bareRead(db, overviewBankAccounts().sql, {});
                return QVariant(rows);
            },
            Runs);
        const double limit = days.isNull() ? 1000 : 100;
        printRow(days.isNull() ? u"daily overview, no window"_s : u"daily overview, 10 days"_s,
                 path, bare, limit);
        failures += path.ms > limit || path.ms > 2 * bare.ms ? 1 : 0;
    }
    // Where the overview's time goes: each of its statements alone, with no window.
    const ReminderWindow none;
    const QList<std::pair<QString, OverviewQuery>> statements{
        {u"  cash boxes"_s, overviewCashBoxes()},
        {u"  received cheques"_s, overviewReceivedCheques(none)},
        {u"  paid cheques"_s, overviewPaidCheques(none)},
        {u"  card receipts"_s, overviewCardReceipts(none)},
        {u"  notes"_s, overviewNotes(none)}};
    for (const auto &[name, q] : statements) {
        const Timing t =
            measureAll({[&] { return bareRead(db, q.sql, q.params); }}, Runs).at(0);
        // The same timing stands on both sides, so the ratio is 1.00 and only the limit of 1000 ms
        // can mark the row. These rows explain the figures and add nothing to the failures.
        printRow(name, t, t, 1000);
    }
    const Timing fill =
        measureAll({[&] {
                       fillBankAccounts(db);
                       return bareRead(db, overviewBankAccounts().sql, {});
                   }},
                   Runs)
            .at(0);
    printRow(u"  bank accounts (filled and read)"_s, fill, fill, 1000);
    Clock::install(std::move(previous));
    return failures;
}
