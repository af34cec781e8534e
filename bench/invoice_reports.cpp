// The invoice reports opened on the bench's year: each for one day as the main menu
// opens it (lookups, the day's rows on screen, the totals), and searched again for the
// whole year, beside its bare statements (its rows read whole and the totals), as the
// daily sales report is measured.
// Couriers, their ledger rows and referred customers are added to the year first.

#include "bench_kit.h"
#include "measurements.h"

#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/stripedgrid.h"
#include "reports/register.h"
#include "reports/report_frame.h"
#include "reports/rp_additional_factor.h"
#include "reports/rp_peik_factor.h"
#include "reports/rp_porsant_moarref.h"
#include "reports/rp_takhfif.h"
#include "reports/rp_tasvie_factor.h"
#include "reports/rp_tasvie_peik.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The referrer of one customer in fifty, and the couriers.
constexpr double Referrer = 900001;
constexpr double FirstCourier = 900002;
constexpr int Couriers = 3;

// A fifth of the sales go out with a courier: the courier's debt for each, the money
// handed in to the cash box, and for half of them the courier's share.
void addCouriersAndReferrers(const QSqlDatabase &db, bool postgres)
{
    const auto code = [](auto kind) { return kindCode(kind); };
    sqlExec(
        db,
        u"INSERT INTO BCustomer (Cust01, Cust02, Cust15, Cust22) VALUES (:p1, 'Referrer', 0, 0)"_s,
        {{"p1", Referrer}});
    for (int i = 0; i < Couriers; ++i)
        sqlExec(db,
                u"INSERT INTO BCustomer (Cust01, Cust02, Cust15, Cust22)"
                " VALUES (:p1, :p2, :p3, :p4)"_s,
                {{"p1", FirstCourier + i},
                 {"p2", u"Courier %1"_s.arg(i + 1)},
                 {"p3", code(PartyRole::Employee)},
                 {"p4", code(EmployeeKind::Courier)}});
    sqlExec(db,
            u"UPDATE BCustomer SET Cust32 = :p1, Cust33 = 5 WHERE Cust01 < :p1 AND"
            " CAST(Cust01 AS INTEGER) % 50 = 0"_s,
            {{"p1", Referrer}});
    sqlExec(db,
            u"UPDATE BSarFact SET SFact14 = :p1 + SFact01 % :p2, SFact23 = 50000, SFact24 = 0"
            " WHERE SFact02 = :p3 AND SFact01 % 5 = 0"_s,
            {{"p1", FirstCourier}, {"p2", Couriers}, {"p3", code(InvoiceKind::Sale)}});
    const double first = sqlValue(db, u"SELECT MAX(Mali01) FROM BMali"_s).toDouble() + 1;
    const auto post = [&](int part, const QString &debit, int debitKind, const QString &credit,
                          int creditKind, const QString &amount, const QString &only) {
        sqlExec(db,
                u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali10, Mali16, Mali18, Mali21) SELECT :p1 + 3 * SFact01 + %1,"
                " %2, %3, %4, %5, SFact03, %6, 5, 1, 'courier', SFact01, SFact02, :p2"
                " FROM BSarFact WHERE SFact02 = :p3 AND SFact14 IS NOT NULL%7"_s.arg(part)
                    .arg(debit)
                    .arg(debitKind)
                    .arg(credit)
                    .arg(creditKind)
                    .arg(amount, only),
                {{"p1", first},
                 {"p2", code(DocumentKind::CourierSettlement)},
                 {"p3", code(InvoiceKind::Sale)}});
    };
    const QString payable = u"SFact05 + SFact25 + SFact23"_s;
    post(0, u"SFact14"_s, code(PartyKind::Courier), u"SFact04"_s, code(PartyKind::Party), payable,
         {});
    post(1, u"SFact14"_s, code(PartyKind::Courier), u"17"_s, code(PartyKind::CourierShare),
         u"SFact23"_s, u" AND SFact01 % 2 = 0"_s);
    post(2, u"SFact16"_s, code(PartyKind::CashBox), u"SFact14"_s, code(PartyKind::Courier),
         payable, {});
    if (postgres)
        sqlExec(db, u"VACUUM ANALYZE"_s);
    else
        refreshStatistics(db);
}

// What the report's search asks of the database, read bare: its rows read whole, and
// the totals. Returns the rows read.
int bareReport(const QSqlDatabase &db, const ReportDescription &d, const QString &from,
               const QString &to, const QVariant &referrer)
{
    ListQuery where;
    if (!d.dateColumn.isEmpty())
        where.addPeriod(d.dateColumn, from, to);
    if (referrer.isValid())
        where.addChoice(u"BCustomer.Cust32"_s, referrer);
    const int rows = bareRead(db, d.rows + where.sql + d.orderBy, where.params).toInt();
    QStringList sums;
    for (const ReportTotal &t : d.totals)
        if (!t.sum.isEmpty())
            sums << t.sum;
    if (!sums.isEmpty())
        bareRead(db, u"SELECT "_s + sums.join(u", "_s) + u" "_s + d.totalsFrom + where.sql,
                 where.params);
    return rows;
}

struct ReportCase {
    QString name;
    std::function<ReportFrame *()> make;
    ReportDescription description;
    bool referrer = false;
};

template <class Form> ReportCase reportCase(const QString &name, bool referrer = false)
{
    return {name, [] { return new Form; }, Form::describe(), referrer};
}

// Chooses the referrer and searches, where the report waits for one.
void searchFor(ReportFrame &form, bool referrer)
{
    if (referrer)
        static_cast<Tfr_rp_porsant_moarref &>(form).referrer()->setCode(Referrer);
    form.act_search->trigger();
}

void printRow(const QString &name, const Timing &path, const Timing &floor, const QString &note)
{
    out() << QStringLiteral("%1 %2 %3 %4%5")
                 .arg(name, -44)
                 .arg(path.ms, 10, 'f', 3)
                 .arg(floor.ms, 10, 'f', 3)
                 .arg(path.ms / floor.ms, 7, 'f', 2)
                 .arg(note)
          << Qt::endl;
}

} // namespace

int benchInvoiceReports(const QSqlDatabase &db, const QString &day, bool postgres)
{
    registerReports();
    addCouriersAndReferrers(db, postgres);
    // The reports open on today: the bench's day.
    const QDate date =
        QDate::fromString(day, u"yyyy/MM/dd"_s, QCalendar(QCalendar::System::Jalali));
    Clock::install(std::make_unique<FixedClock>(QDateTime(date, QTime(12, 0))));

    const QList<ReportCase> cases{
        reportCase<Tfr_rp_takhfif>(u"discounts"_s),
        reportCase<Tfr_rp_additional_factor>(u"additions and deductions"_s),
        reportCase<Tfr_rp_tasvie_factor>(u"settlement"_s),
        reportCase<Tfr_rp_peik_factor>(u"courier invoices"_s),
        reportCase<Tfr_rp_tasvie_peik>(u"courier settlement"_s),
        reportCase<Tfr_rp_porsant_moarref>(u"referrer commission"_s, true),
    };
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4")
                 .arg(u"invoice reports on the year"_s, -44)
                 .arg(u"form ms"_s, 10)
                 .arg(u"bare ms"_s, 10)
                 .arg(u"ratio"_s, 7)
          << Qt::endl;
    int failures = 0;
    for (const ReportCase &c : cases) {
        const QVariant referrer = c.referrer ? QVariant(Referrer) : QVariant();
        // Opened from the menu for the day: built, shown (lookups, search, totals) and
        // its rows drawn.
        const Timing opened = timed([&] {
            auto *form = c.make();
            form->resize(1200, 700);
            form->show();
            if (c.referrer)
                searchFor(*form, true);
            form->DBGrid1->repaint();
            const int rows = form->DBGrid1->model()->rowCount();
            form->hide();
            form->deleteLater();
            return QVariant(rows);
        });
        const Timing bareDay =
            timed([&] { return QVariant(bareReport(db, c.description, day, day, referrer)); });

        // Searched again on the open form, for the day and for the whole year.
        std::unique_ptr<ReportFrame> form(c.make());
        form->resize(1200, 700);
        form->show();
        const auto search = [&] {
            searchFor(*form, c.referrer);
            form->DBGrid1->repaint();
            return QVariant(form->DBGrid1->model()->rowCount());
        };
        const Timing daySearch = timed(search);
        form->cmb_kind_date->setCurrentIndex(ListFrame::AllTime);
        form->cmb_kind_dateCloseUp();
        const Timing year = timed(search);
        const QString open = u"1300/00/00"_s;
        const Timing bareYear =
            timed([&] { return QVariant(bareReport(db, c.description, open, open, referrer)); });
        form->hide();

        const bool slowOpening = opened.ms >= 100;
        const bool slowDay = daySearch.ms > 2 * bareDay.ms;
        const bool slowYear = year.ms >= 1000 || year.ms > 2 * bareYear.ms;
        failures += (slowOpening ? 1 : 0) + (slowDay ? 1 : 0) + (slowYear ? 1 : 0);
        const auto count = [&](const QString &from, const QString &to) {
            ListQuery where;
            if (!c.description.dateColumn.isEmpty())
                where.addPeriod(c.description.dateColumn, from, to);
            if (c.referrer)
                where.addChoice(u"BCustomer.Cust32"_s, Referrer);
            const QString sql =
                u"SELECT COUNT(*) FROM ("_s + c.description.rows + where.sql + u") n"_s;
            return sqlValue(db, sql, where.params).toInt();
        };
        out() << QStringLiteral("%1 %2%3")
                     .arg(u"%1: opened for a day"_s.arg(c.name), -44)
                     .arg(opened.ms, 10, 'f', 3)
                     .arg(slowOpening ? u"  OVER 100 ms"_s : QString())
              << Qt::endl;
        printRow(u"  the day searched (%1 rows)"_s.arg(count(day, day)), daySearch, bareDay,
                 slowDay ? u"  OVER 2x"_s : QString());
        printRow(u"  the year searched (%1 rows)"_s.arg(count(open, open)), year, bareYear,
                 slowYear ? u"  OVER 1 s OR 2x"_s : QString());
    }
    return failures;
}
