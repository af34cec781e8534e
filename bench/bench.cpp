// Builds a year of a busy restaurant into a fresh database and times the
// operations a cashier waits for, each beside the bare SQL that does the same; the
// saves beside an old and an honest floor (floors.cpp); the year's sales list as the
// grid shows it (year_list.cpp); the sales charts and the menu print (charts.cpp);
// then runs 1, 2, 4 and 8 cashier stations (processes) each saving invoices and cash
// receipts at once.
const char *const usage = R"(Usage:
  narvek_bench [--size N]                        SQLite in a temporary folder
  narvek_bench [--size N] --server HOST[:PORT] --login USER
                                                 PostgreSQL; the password is
                                                 read from PGPASSWORD
  narvek_bench --help                            this text

N is the year's number of invoices (default 100000; try 10000 and 300000 to see
the growth). On PostgreSQL the benchmark makes the database NarvekRDB9999,
refuses to start when it already exists, and drops it at the end.

The benchmark starts itself as the stations:
  narvek_bench --station FOLDER --saves K --at EPOCH_MS [--server ... --login ...]
)";

#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/session.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/kinds.h"
#include "core/paths.h"
#include "sales/invoice_numbers.h"
#include "sales/price_helpers.h"
#include "sales/register.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_list_store.h"
#include "shell/program_register.h"
#include "sales/scratch_lines.h"
#include "treasury/ledger_helpers.h"
#include "treasury/money_store.h"

#include "bench_kit.h"
#include "measurements.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// The size of the year.
constexpr int Days = 365;
// Not constant like the sizes around it, because main replaces both values when --size is given,
// before run generates the year. Purchases get a twentieth of the size and sales the rest: the
// default 100,000 gives 5,000 and 95,000.
int Sales = 95'000;
int Purchases = 5'000;
constexpr int Parties = 2'000;
constexpr int Suppliers = 20; // party codes 2..21
constexpr int MenuItems = 300;
constexpr int Materials = 150;
constexpr int CashBoxes = 3;
constexpr int BankAccounts = 2;
constexpr int Expenses = 12;
// Party code 1, which is why the suppliers start at 2. The regular customers are the codes after
// the suppliers, 22 to 2,000.
constexpr int WalkInCustomer = 1;

// Inserts rows through one prepared statement of `perStatement` rows, run again
// for every full set; the rest goes through a statement of its own.
class BatchInsert {
public:
    // Prepares the full-set statement at once, so the table must already exist and a wrong column
    // name throws here rather than at the first row.
    BatchInsert(QSqlDatabase db, QString table, QStringList columns, int perStatement)
        : m_db(std::move(db)), m_table(std::move(table)), m_columns(std::move(columns)),
          m_perStatement(perStatement), m_full(m_db)
    {
        prepare(m_full, perStatement);
    }
    // A copy would carry the same waiting rows, and flushing both objects would insert them twice.
    BatchInsert(const BatchInsert &) = delete;
    BatchInsert &operator=(const BatchInsert &) = delete;

    // The row must hold one value for each column, in the order given to the constructor, since
    // the values are bound by position and nothing here checks their number. The row that
    // completes a set also sends it, so a DbError thrown here can concern an earlier row of the
    // set.
    void add(QVariantList row)
    {
        m_rows.append(std::move(row));
        ++m_count;
        if (m_rows.size() == m_perStatement) {
            run(m_full);
            m_rows.clear();
        }
    }

    // The caller must call this after the last add: no destructor does it, and the rows of an
    // unfinished set would be lost. With sets of 100, 250 rows leave 50 for this statement; with
    // sets of one row nothing ever waits.
    void flush()
    {
        if (m_rows.isEmpty())
            return;
        QSqlQuery rest(m_db);
        prepare(rest, int(m_rows.size()));
        run(rest);
        m_rows.clear();
    }

    // Counts the rows handed to add, including those still waiting for a flush.
    qint64 count() const { return m_count; }

private:
    // Only the table and column names become part of the SQL text; the values stay placeholders.
    // Two columns and three rows give "VALUES (?, ?), (?, ?), (?, ?)".
    void prepare(QSqlQuery &q, int rows) const
    {
        const QString one = u'(' + QStringList(m_columns.size(), u"?"_s).join(u", "_s) + u')';
        const QString sql = u"INSERT INTO "_s + m_table + u" ("_s + m_columns.join(u", "_s) +
                            u") VALUES "_s + QStringList(rows, one).join(u", "_s);
        if (!q.prepare(sql))
            throw DbError(q.lastError(), sql);
    }

    void run(QSqlQuery &q) const
    {
        // The index runs on across the rows, matching the placeholders of the whole statement:
        // with ten columns, the first value of the second row is bound at index 10. The query must
        // therefore have been prepared for exactly as many rows as are waiting.
        int i = 0;
        for (const QVariantList &row : m_rows)
            for (const QVariant &value : row)
                q.bindValue(i++, value);
        if (!q.exec())
            throw DbError(q.lastError(), m_table);
    }

    // Must stay declared before m_full: members are initialised in this order, and m_full is built
    // from m_db after the constructor's argument has been moved away.
    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    int m_perStatement;
    QSqlQuery m_full;
    QList<QVariantList> m_rows;
    qint64 m_count = 0;
};

struct Counts {
    qint64 invoices = 0;
    qint64 lines = 0;
    qint64 ledger = 0;
};

// A year of restaurant work: sales with their postings and settlements, purchases
// paid in cash, daily expenses and cash taken to the bank, and the registers.
Counts generate(const QSqlDatabase &db, const QStringList &dates, bool postgres)
{
    // SQLite runs a one-row statement fastest; the server wants fewer round trips.
    const int batch = postgres ? 100 : 1;
    // The fixed seed makes each run with the same standard library and size draw the same year, so
    // timings of two runs can be compared. An extra draw anywhere shifts every draw after it and
    // changes the year.
    std::mt19937 random(1405);
    const auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QVariant null;
    const int Sale = kindCode(InvoiceKind::Sale);
    const int Purchase = kindCode(InvoiceKind::Purchase);

    // One transaction holds the whole year. Without it each insert would commit on its own, which
    // on SQLite means a wait for the disk at every row.
    Transaction transaction(db);
    BatchInsert customers(db, u"BCustomer"_s, {u"Cust01"_s, u"Cust02"_s, u"Cust15"_s}, batch);
    for (int code = 1; code <= Parties; ++code) {
        const PartyRole role =
            code <= Suppliers + 1 && code > 1 ? PartyRole::Seller : PartyRole::Buyer;
        customers.add({code, u"طرف حساب %1"_s.arg(code), kindCode(role)});
    }
    customers.flush();
    BatchInsert accounts(db, u"BAccount"_s, {u"Acct01"_s, u"Acct02"_s, u"Acct03"_s, u"Acct04"_s},
                         batch);
    // Cash boxes and expense headings share this table and both count from 1, so codes 1 to 3
    // occur twice. Only the account type in Acct04 tells them apart.
    for (int code = 1; code <= CashBoxes; ++code)
        accounts.add({code, u"صندوق %1"_s.arg(code), 0.0, kindCode(AccountType::CashBox)});
    for (int code = 1; code <= Expenses; ++code)
        accounts.add({code, u"هزينه %1"_s.arg(code), 0.0, kindCode(AccountType::ExpenseHeading)});
    accounts.flush();
    BatchInsert banks(db, u"BBankAccount"_s, {u"BAcc01"_s, u"BAcc12"_s}, batch);
    for (int code = 1; code <= BankAccounts; ++code)
        banks.add({code, u"حساب بانکي %1"_s.arg(code)});
    banks.flush();

    // Prices of menu items and materials, raised once a season.
    std::vector<double> menuPrice(MenuItems + 1);
    // Both price tables are indexed by code, which starts at 1, hence the extra element; element 0
    // is filled but not sold or bought.
    std::vector<double> materialPrice(Materials + 1);
    for (double &p : menuPrice)
        p = uniform(20, 400) * 5000.0;
    for (double &p : materialPrice)
        p = uniform(5, 200) * 1000.0;
    BatchInsert menu(db, u"BFoodMenu"_s,
                     {u"FoodM01"_s, u"FoodM02"_s, u"FoodM03"_s, u"FoodM04"_s, u"FoodM06"_s},
                     batch);
    // The menu keeps the price of the first day. The seasonal rises below change only the prices
    // written into the invoice lines.
    for (int item = 1; item <= MenuItems; ++item)
        menu.add({item, u"غذا %1"_s.arg(item), 1, menuPrice[item], 0});
    menu.flush();

    BatchInsert headers(db, u"BSarFact"_s,
                        {u"SFact01"_s, u"SFact02"_s, u"SFact03"_s, u"SFact04"_s, u"SFact05"_s,
                         u"SFact06"_s, u"SFact07"_s, u"SFact10"_s, u"SFact12"_s, u"SFact15"_s,
                         u"SFact16"_s, u"SFact25"_s},
                        batch);
    BatchInsert lines(db, u"BDetailFact"_s,
                      {u"DFact01"_s, u"DFact02"_s, u"DFact03"_s, u"DFact04"_s, u"DFact05"_s,
                       u"DFact06"_s, u"DFact07"_s, u"DFact08"_s, u"DFact09"_s, u"DFact10"_s},
                      batch);
    // The three tables fill in parallel, each with its own waiting set. On the server an invoice's
    // lines can therefore be inserted before its header, because lines reach 100 rows sooner than
    // headers do.
    BatchInsert ledger(db, u"BMali"_s,
                       {u"Mali01"_s, u"Mali02"_s, u"Mali23"_s, u"Mali03"_s, u"Mali24"_s,
                        u"Mali04"_s, u"Mali05"_s, u"Mali06"_s, u"Mali07"_s, u"Mali10"_s,
                        u"Mali16"_s, u"Mali18"_s, u"Mali21"_s},
                       batch);
    // The last ledger number given out by post. The opening balances below do not use it but take
    // negative numbers, so the year's own postings run from 1 without a gap.
    double maliNumber = 0;
    // Writes one ledger row that moves an amount from the credit account to the debit account;
    // each account is a code together with its kind, as the same code exists in several kinds. The
    // value order follows the ledger's column list above, so a change to one needs the same change
    // in the other. A posting without a document stores null.
    const auto post = [&](double debit, PartyKind debitKind, double credit, PartyKind creditKind,
                          const QString &date, double amount, MovementKind movement,
                          std::optional<DocumentKind> document, QVariant invoice,
                          QVariant invoiceKind) {
        ledger.add({++maliNumber, debit, kindCode(debitKind), credit, kindCode(creditKind), date,
                    amount, kindCode(movement), kindCode(ChequeState::Collected), null,
                    std::move(invoice), std::move(invoiceKind),
                    document ? QVariant(kindCode(*document)) : null});
    };

    // Opening balances: cash boxes, bank accounts and a tenth of the parties.
    const QString first = dates.first();
    // Opening rows are numbered with the negated account code, so cash box 1 and bank account 1
    // both get -1. These numbers are not unique by themselves; they stay out of the way of the
    // positive series, which the queries for the next number select with Mali01 > 0.
    for (int code = 1; code <= CashBoxes; ++code)
        ledger.add({-code, code, kindCode(PartyKind::CashBox), 3,
                    kindCode(PartyKind::OpeningBalance), first, 5'000'000.0,
                    kindCode(MovementKind::AccountOpening), 1, null, null, null,
                    kindCode(DocumentKind::CashBoxOpening)});
    for (int code = 1; code <= BankAccounts; ++code)
        ledger.add({-code, code, kindCode(PartyKind::BankAccount), 3,
                    kindCode(PartyKind::OpeningBalance), first, 50'000'000.0,
                    kindCode(MovementKind::AccountOpening), 1, null, null, null,
                    kindCode(DocumentKind::BankAccountOpening)});
    // Codes 10, 20 and so on to 2,000, which makes 200 parties that start the year owing
    // 1,000,000.
    for (int code = 10; code <= Parties; code += 10)
        ledger.add({-code, code, kindCode(PartyKind::Party), 3,
                    kindCode(PartyKind::OpeningBalance), first, 1'000'000.0,
                    kindCode(MovementKind::PartyOpeningDebtor), 1, u"مانده اول دوره"_s, null, null,
                    null});

    // Sales and purchases are numbered separately, both from 1, so an invoice is identified by its
    // number and kind together. The lines, ledger rows and queries carry both for that reason.
    qint64 saleNumber = 0;
    qint64 purchaseNumber = 0;
    for (int day = 0; day < Days; ++day) {
        const QString date = dates.at(day);
        // True on days 90, 181, 272 and 363, counted from 0, so prices rise four times and end at
        // about 1.46 times their start. The different prices give the last-price lookups something
        // to tell apart.
        if (day % 91 == 90) {
            for (double &p : menuPrice)
                p *= 1.1;
            for (double &p : materialPrice)
                p *= 1.1;
        }
        // Spreads the remainder over the first days so that the year's total is exact: 95,000
        // sales are 260 a day with 100 left over, so days 0 to 99 get 261.
        const int salesToday = Sales / Days + (day < Sales % Days ? 1 : 0);
        for (int i = 0; i < salesToday; ++i) {
            const qint64 number = ++saleNumber;
            // Four sales in ten go to the walk-in customer.
            const int party = uniform(0, 9) < 4 ? WalkInCustomer : uniform(Suppliers + 2, Parties);
            const int lineCount = uniform(1, 7);
            double total = 0;
            for (int l = 1; l <= lineCount; ++l) {
                // The first third of the menu sells most.
                const int item = uniform(0, 1) ? uniform(1, MenuItems / 3) : uniform(1, MenuItems);
                const int quantity = uniform(1, 3);
                // Adds up the same price that is written to the line, so the header's total always
                // equals the sum of its lines.
                total += quantity * menuPrice[item];
                lines.add({number, Sale, date, l, null, item, quantity, null, menuPrice[item],
                           u"غذا %1"_s.arg(item)});
            }
            const double vat = std::round(total * 0.09);
            // Three sales in ten are paid by card; the rest are paid in cash.
            const bool card = uniform(0, 9) < 3;
            // Integer division turns the two draws into 0 or 1: the first adds 1 for 6 to 9, the
            // second only for 9. Box 1 therefore gets 54 % of the sales, box 2 gets 42 % and box 3
            // gets 4 %, which makes box 1 the busiest one in the timings.
            const int cashBox = std::min(CashBoxes, 1 + uniform(0, 9) / 6 + uniform(0, 9) / 9);
            // The total is stored without VAT, which has a column of its own, while the amount
            // paid includes it and goes to the cash or the card column. The cashier is 100 plus
            // the cash box, so box 1 belongs to cashier 101, whom salesListCases filters by.
            headers.add({number, Sale, date, party, total, 0.0, 0.0, card ? 0.0 : total + vat,
                         card ? total + vat : 0.0, 100.0 + cashBox, cashBox, vat});
            // The party is debited for the goods and for the VAT, then credited with the sum of
            // both by the settlement below. A sale of 1,000,000 posts 1,000,000 + 90,000 -
            // 1,090,000 = 0, so it leaves the party's balance as it was.
            post(party, PartyKind::Party, 12, PartyKind::Sales, date, total,
                 MovementKind::InvoicePosting, DocumentKind::InvoicePosting, number, Sale);
            post(party, PartyKind::Party, 18, PartyKind::SalesVat, date, vat,
                 MovementKind::InvoicePosting, DocumentKind::InvoicePosting, number, Sale);
            // Card money goes to the bank accounts in turn: even invoice numbers to account 1, odd
            // ones to account 2.
            if (card)
                post(1 + number % BankAccounts, PartyKind::BankAccount, party, PartyKind::Party,
                     date, total + vat, MovementKind::IntoBankAccount,
                     DocumentKind::CardTerminalReceipt, number, Sale);
            else
                post(cashBox, PartyKind::CashBox, party, PartyKind::Party, date, total + vat,
                     MovementKind::IntoCashBox, DocumentKind::CashReceived, number, Sale);
        }
        // Split like the sales: 5,000 purchases are 13 a day and one more on the first 255 days.
        const int purchasesToday = Purchases / Days + (day < Purchases % Days ? 1 : 0);
        for (int i = 0; i < purchasesToday; ++i) {
            const qint64 number = ++purchaseNumber;
            const int supplier = uniform(2, Suppliers + 1);
            const int lineCount = uniform(2, 6);
            double total = 0;
            for (int l = 1; l <= lineCount; ++l) {
                const int material = uniform(1, Materials);
                const int quantity = uniform(1, 50);
                total += quantity * materialPrice[material];
                lines.add({number, Purchase, date, l, 1, material, quantity, 1,
                           materialPrice[material], u"ماده %1"_s.arg(material)});
            }
            // A purchase has no cashier, cash box or VAT, so a list filtered by cash box does not
            // match it.
            headers.add(
                {number, Purchase, date, supplier, total, 0.0, 0.0, total, 0.0, null, null, 0.0});
            // The mirror of a sale: the supplier is credited with the goods and debited at once by
            // the payment out of cash box 1, so the supplier's balance does not move either.
            post(9, PartyKind::Purchases, supplier, PartyKind::Party, date, total,
                 MovementKind::InvoicePosting, DocumentKind::InvoicePosting, number, Purchase);
            post(supplier, PartyKind::Party, 1, PartyKind::CashBox, date, total,
                 MovementKind::OutOfCashBox, DocumentKind::PurchaseCashPayment, number, Purchase);
        }
        // Ten expenses a day, dealt to the boxes in turn: box 1 pays four of them, boxes 2 and 3
        // pay three each.
        for (int i = 0; i < 10; ++i)
            post(uniform(1, Expenses), PartyKind::ExpenseHeading, 1 + i % CashBoxes,
                 PartyKind::CashBox, date, uniform(10, 500) * 10000.0, MovementKind::OutOfCashBox,
                 DocumentKind::CashPaidForExpense, null, null);
        post(1, PartyKind::BankAccount, 1, PartyKind::CashBox, date, 20'000'000.0,
             MovementKind::OutOfCashBox, DocumentKind::CashBoxToBank, null, null);
    }
    // The unfinished sets must go in before the commit; otherwise the last rows of the year would
    // be missing on the server, where up to 99 rows of each table may be waiting.
    headers.flush();
    lines.flush();
    ledger.flush();
    transaction.commit();
    // The ledger count includes the opening balances, not only the postings of the year's work.
    return {headers.count(), lines.count(), ledger.count()};
}

// The bare statement, run as the program runs any statement: prepared, bound and
// executed on a query of its own.
std::function<QVariant()> bare(const QSqlDatabase &db, const QString &sql, QVariantList values)
{
    // Captures copies, so the returned function may outlive the caller's variables. Preparing
    // happens inside it and is part of the measured time. The result is the first column of the
    // first row, or an invalid value when there is no row, which sameValue reads as 0.
    return [db, sql, values] {
        QSqlQuery q(db);
        if (!q.prepare(sql))
            throw DbError(q.lastError(), sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw DbError(q.lastError(), sql);
        return q.next() ? q.value(0) : QVariant();
    };
}

// One line of the result table: two ways to the same answer, timed against each other by measure
// in run.
struct Case {
    QString name;
    std::function<QVariant()> helper;
    std::function<QVariant()> bareSql;
    // Saves return different numbers each time; their rows are compared instead.
    bool sameResult = true;
    // Passed to measure as the number of runs; the invoice save asks for 200 instead.
    int runs = 40;
};

// ---- Saving an invoice: 1 header, 4 lines, 3 ledger rows, in one durable
// transaction, under a fresh invoice number and fresh ledger numbers.

const QString headerSql = u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05,"
                          " SFact10, SFact15, SFact16, SFact25) VALUES (:p1, :p2, :p3, :p4, :p5,"
                          " :p6, :p7, :p8, :p9)"_s;
// In these three inserts the placeholders are numbered in the order they appear. The program's
// path binds them by name through named and BareSale binds them by position, so both agree only
// while that order holds.
const QString lineSql = u"INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04, DFact06,"
                        " DFact07, DFact09, DFact10) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7,"
                        " :p8)"_s;
const QString ledgerSql = u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04,"
                          " Mali05, Mali06, Mali07, Mali16, Mali18, Mali21) VALUES (:p1, :p2,"
                          " :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, :p12)"_s;
// The COALESCE gives number 1 when there is no invoice of this kind yet, where MAX alone would
// give null.
const QString nextInvoiceSql =
    u"SELECT COALESCE(MAX(SFact01), 0) + 1 FROM BSarFact WHERE SFact02 = :p1"_s;
// Looks only at positive numbers, because the opening balances carry negative ones; in a ledger
// holding nothing else the next number is 1.
const QString nextLedgerSql = u"SELECT COALESCE(MAX(Mali01), 0) + 1 FROM BMali WHERE Mali01 > 0"_s;

// The values of one sale's rows, in statement order.
struct SaleRows {
    QVariantList header;
    QList<QVariantList> lines;
    QList<QVariantList> ledger;
};

// Builds the same sale for both ways of saving, so that they differ only in how the rows are sent.
// The amounts agree with each other: four lines of 250,000 make 1,000,000, 9 % VAT adds 90,000,
// and the cash row settles 1,090,000. The sale takes three ledger numbers in a row, starting at
// firstLedger.
SaleRows saleRows(qint64 number, double firstLedger, const QString &date)
{
    const int sale = kindCode(InvoiceKind::Sale);
    SaleRows rows;
    rows.header = {number, sale, date,    double(WalkInCustomer), 1'000'000.0, 1'090'000.0,
                   101.0,  1,    90'000.0};
    for (int l = 1; l <= 4; ++l)
        rows.lines.append({number, sale, date, l, qint64(l), 1.0, 250'000.0, u"غذا %1"_s.arg(l)});
    // The credit side of the three ledger rows, in order: sales, VAT, and the customer whose debt
    // the cash settles. The loop relies on this order when it picks the amount and the debit side.
    const QList<std::pair<int, PartyKind>> credits{
        {12, PartyKind::Sales}, {18, PartyKind::SalesVat}, {WalkInCustomer, PartyKind::Party}};
    for (int i = 0; i < 3; ++i) {
        // The third row is the payment: it debits cash box 1, where the first two debit the
        // customer.
        const bool cash = i == 2;
        rows.ledger.append(
            {firstLedger + i, cash ? 1.0 : double(WalkInCustomer),
             kindCode(cash ? PartyKind::CashBox : PartyKind::Party), double(credits[i].first),
             kindCode(credits[i].second), date,
             cash ? 1'090'000.0 : (i == 0 ? 1'000'000.0 : 90'000.0),
             kindCode(cash ? MovementKind::IntoCashBox : MovementKind::InvoicePosting),
             kindCode(ChequeState::Collected), number, sale,
             kindCode(cash ? DocumentKind::CashReceived : DocumentKind::InvoicePosting)});
    }
    return rows;
}

// Names the values p1, p2 and so on by position: the first value of a row goes to :p1 of its
// statement.
SqlParams named(const QVariantList &values)
{
    SqlParams params;
    for (int i = 0; i < values.size(); ++i)
        params.append({u"p%1"_s.arg(i + 1), values.at(i)});
    return params;
}

// Through the program's helpers, as a sales form saves.
qint64 saveSale(const QSqlDatabase &db, const QString &date)
{
    return saveNewInvoice(db, InvoiceKind::Sale, [&](qint64 number, Numbers &numbers) {
        // Asks for one ledger number only; saleRows makes the other two by adding 1 and 2. The
        // invoice number comes from saveNewInvoice, which calls this function to write the rows.
        const double ledger = double(numbers.next(NumberSeries::ledger()));
        const SaleRows rows = saleRows(number, ledger, date);
        sqlExec(db, headerSql, named(rows.header));
        for (const QVariantList &line : rows.lines)
            sqlExec(db, lineSql, named(line));
        for (const QVariantList &row : rows.ledger)
            sqlExec(db, ledgerSql, named(row));
    });
}

// The same rows through bare Qt SQL: statements prepared once and run again.
class BareSale {
public:
    explicit BareSale(const QSqlDatabase &db)
        : m_db(db), m_invoice(db), m_ledgerNumber(db), m_header(db), m_line(db), m_ledger(db)
    {
        // The statements are prepared once, outside the measured saves, so the connection must be
        // open before the object is made and stay open as long as it is used.
        for (auto [query, sql] :
             {std::pair{&m_invoice, &nextInvoiceSql}, std::pair{&m_ledgerNumber, &nextLedgerSql},
              std::pair{&m_header, &headerSql}, std::pair{&m_line, &lineSql},
              std::pair{&m_ledger, &ledgerSql}})
            if (!query->prepare(*sql))
                throw DbError(query->lastError(), *sql);
    }

    // Reads both next numbers and writes the eight rows in one transaction, then returns the
    // invoice number. The commit belongs to the measured time, since it is what makes the save
    // durable.
    qint64 save(const QString &date)
    {
        const bool sqlite = m_db.driverName() == u"QSQLITE"_s;
        // IMMEDIATE makes SQLite take the write lock before the highest numbers are read, so no
        // other writer can take the same numbers in between. A plain BEGIN on PostgreSQL gives no
        // such lock, so there this serves one writer at a time, as in run.
        run(sqlite ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
        m_invoice.bindValue(0, kindCode(InvoiceKind::Sale));
        exec(m_invoice);
        // The result needs no check: an aggregate without GROUP BY returns exactly one row, even
        // from an empty table.
        m_invoice.next();
        const qint64 number = m_invoice.value(0).toLongLong();
        // Closes the result while keeping the statement prepared for the next save, so that no
        // open read is left on the connection when the rows are written and committed.
        m_invoice.finish();
        exec(m_ledgerNumber);
        m_ledgerNumber.next();
        const double ledger = m_ledgerNumber.value(0).toDouble();
        m_ledgerNumber.finish();
        const SaleRows rows = saleRows(number, ledger, date);
        bindExec(m_header, rows.header);
        for (const QVariantList &line : rows.lines)
            bindExec(m_line, line);
        for (const QVariantList &row : rows.ledger)
            bindExec(m_ledger, row);
        run(u"COMMIT"_s);
        return number;
    }

private:
    void run(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            throw DbError(q.lastError(), sql);
    }
    static void exec(QSqlQuery &q)
    {
        if (!q.exec())
            throw DbError(q.lastError(), q.lastQuery());
    }
    // Binding every position again replaces the values of the previous row, so each list must be
    // as long as the statement's placeholders.
    static void bindExec(QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        exec(q);
    }

    QSqlDatabase m_db;
    QSqlQuery m_invoice, m_ledgerNumber, m_header, m_line, m_ledger;
};

// The day's sales list: the invoices of a day with their party and line count.
const QString daySalesSql =
    u"SELECT s.SFact01, c.Cust02, s.SFact05 + s.SFact25,"
    " (SELECT COUNT(*) FROM BDetailFact d WHERE d.DFact02 = s.SFact02 AND d.DFact01 = s.SFact01)"
    " FROM BSarFact s LEFT JOIN BCustomer c ON c.Cust01 = s.SFact04"
    " WHERE s.SFact02 = :p1 AND s.SFact03 = :p2 ORDER BY s.SFact01"_s;

// Reads every row, as showing the list would, and returns the sum of the totals with VAT, so that
// the helper and the bare statement can be compared by one value.
QVariant daySales(const QSqlDatabase &db, const QString &day)
{
    QSqlQuery q = sqlExec(db, daySalesSql, {{"p1", kindCode(InvoiceKind::Sale)}, {"p2", day}});
    double sum = 0;
    while (q.next())
        sum += q.value(2).toDouble();
    return sum;
}

// The same statement and the same sum without sqlExec; positions 0 and 1 stand for :p1 and :p2.
QVariant bareDaySales(const QSqlDatabase &db, const QString &day)
{
    QSqlQuery q(db);
    if (!q.prepare(daySalesSql))
        throw DbError(q.lastError(), daySalesSql);
    q.bindValue(0, kindCode(InvoiceKind::Sale));
    q.bindValue(1, day);
    if (!q.exec())
        throw DbError(q.lastError(), daySalesSql);
    double sum = 0;
    while (q.next())
        sum += q.value(2).toDouble();
    return sum;
}

// Compares as numbers with a tolerance of half a unit, which absorbs the rounding of sums of
// doubles: 100 and 100.4 are the same, 100 and 101 are not. A missing value counts as 0, so a
// helper that answers 0 for "nothing found" agrees with a bare query that returned no row.
bool sameValue(const QVariant &a, const QVariant &b)
{
    return std::abs(a.toDouble() - b.toDouble()) < 0.5;
}

// The sales list of one day at the busiest cash box, as the list opens it: its rows
// read whole into the grid's model, then the totals; beside the same statement read
// bare. Both return the number of rows.
QList<Case> salesListCases(const QSqlDatabase &db, const QString &day)
{
    SaleListFilter filter;
    filter.cashBox = 1;
    filter.cashier = 101; // the bench's cashier of cash box 1
    filter.dateFrom = filter.dateTo = day;
    const ListQuery list = saleListQuery(saleListConditions(filter));
    // Captures copies because the returned cases run after this function has ended.
    const auto opened = [db, filter, list] {
        QSqlQueryModel model;
        model.setQuery(sqlExec(db, list.sql, list.params));
        // QSqlQueryModel fetches rows in portions when the driver cannot tell the size of a
        // result, as with SQLite. Without this loop only the first portion would be timed and
        // counted.
        while (model.canFetchMore())
            model.fetchMore();
        // Computed only for its time, as opening the list includes it; the bare side has no
        // counterpart, so the ratio carries this cost too.
        const SaleListTotals totals = saleListTotals(db, saleListConditions(filter));
        Q_UNUSED(totals);
        return QVariant(model.rowCount());
    };
    const auto bareList = [db, list] {
        QSqlQuery q(db);
        // Lets the query skip keeping rows it has passed, which is enough for counting them.
        q.setForwardOnly(true);
        if (!q.prepare(list.sql))
            throw DbError(q.lastError(), list.sql);
        for (const SqlParam &p : list.params)
            q.bindValue(p.name, p.value);
        if (!q.exec())
            throw DbError(q.lastError(), list.sql);
        int rows = 0;
        while (q.next())
            ++rows;
        return QVariant(rows);
    };
    // The name must begin with "sales list": run applies the 100 ms and twice-the-bare limits to
    // the cases whose name starts so. The "day's sales list" case does not match and is only
    // compared by value.
    return {{u"sales list of one day (rows)"_s, opened, bareList}};
}

// Generates the year, refreshes the statistics, times the cases and then the other benchmarks on
// the same data. Returns 0 when all goals are met and 1 otherwise; a database error leaves it as a
// DbError for main.
int run(const QSqlDatabase &db, bool postgres)
{
    // Dates are text in year/month/day form with leading zeros, so comparing them as text orders
    // them by time. The queries' date ranges rely on that.
    QStringList dates;
    for (int day = 0; day < Days; ++day)
        dates.append(JalaliAddDays(u"1405/01/01"_s, day));
    const QString today = dates.last();

    out() << "Narvek benchmark on " << (postgres ? "PostgreSQL" : "SQLite") << Qt::endl;
    QElapsedTimer timer;
    timer.start();
    const Counts counts = generate(db, dates, postgres);
    const double dayBefore = measure([&] { return daySales(db, dates.at(200)); },
                                     [&] { return bareDaySales(db, dates.at(200)); }, 10)
                                 .first.ms;
    // What autovacuum does after a load of this size: statistics for the planner and
    // the visibility map that lets a sum be read from an index alone. On SQLite the
    // program refreshes its statistics at every opening and after an import.
    QElapsedTimer statistics;
    statistics.start();
    // VACUUM cannot run inside a transaction, so it has to come after generate has committed.
    if (postgres)
        sqlExec(db, u"VACUUM ANALYZE"_s);
    else
        refreshStatistics(db);
    const double statisticsMs = statistics.nsecsElapsed() / 1e6;
    out() << "generated " << counts.invoices << " invoices, " << counts.lines << " lines, "
          << counts.ledger << " ledger rows, " << Parties << " parties, " << MenuItems
          << " menu items in " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s"
          << Qt::endl
          << "day's sales list before the statistics: " << QString::number(dayBefore, 'f', 3)
          << " ms; refreshing them: " << QString::number(statisticsMs, 'f', 1) << " ms" << Qt::endl
          << Qt::endl;

    // The codes below must exist in the generated year: a regular customer lies in 22 to 2,000, a
    // supplier in 2 to 21, and food 5 is in the best-selling first third of the menu. Party 57 is
    // not a multiple of ten, so it has no opening balance.
    const int party = 57; // a regular customer
    const int food = 5;
    const int material = 7;
    const int supplier = 3;
    const int cashBox = kindCode(PartyKind::CashBox);
    const int partyKind = kindCode(PartyKind::Party);
    // Keeps the year and month with their slashes and sets the day to 01: "1405/12/29" would
    // become "1405/12/01".
    const QString monthStart = today.left(8) + u"01"_s;
    const QString balanceSql =
        u"SELECT COALESCE((SELECT SUM(Mali05) FROM BMali WHERE Mali02 = ? AND Mali23 = ?"
        " AND Mali04 >= ? AND Mali04 <= ?), 0) - COALESCE((SELECT SUM(Mali05) FROM BMali"
        " WHERE Mali03 = ? AND Mali24 = ? AND Mali04 >= ? AND Mali04 <= ?), 0)"_s;
    // The balance is the debits minus the credits of one account, and both halves filter by the
    // same code, kind and dates, so the four values are bound twice.
    const auto balanceArgs = [](double code, int kind, const QString &from, const QString &to) {
        return QVariantList{code, kind, from, to, code, kind, from, to};
    };
    // The newest line wins: by date, then invoice number, then line number. The join matches
    // number and kind, because a sale and a purchase can share a number.
    const QString lastPriceFromSql =
        u"SELECT d.DFact09 FROM BDetailFact d JOIN BSarFact s ON s.SFact01 = d.DFact01"
        " AND s.SFact02 = d.DFact02 WHERE d.DFact06 = ? AND d.DFact02 = ? AND s.SFact04 = ?"
        " ORDER BY d.DFact03 DESC, d.DFact01 DESC, d.DFact04 DESC LIMIT 1"_s;
    // Sorts before every date of the year, so as a lower bound it leaves the balance open at the
    // start.
    const QString open = u"0000/00/00"_s;

    // Must outlive the cases, whose functions refer to it and to the other local values of run by
    // reference.
    BareSale bareSale(db);
    QList<Case> cases{
        {u"saving an invoice (1+4+3 rows, durable)"_s,
         [&] { return QVariant(saveSale(db, today)); },
         [&] { return QVariant(bareSale.save(today)); }, false, 200},
        {u"day's sales list"_s, [&] { return daySales(db, dates.at(200)); },
         [&] { return bareDaySales(db, dates.at(200)); }},
        {u"GetRemainAmount, busiest cash box"_s,
         [&] { return QVariant(GetRemainAmount(1, today, cashBox)); },
         bare(db, balanceSql, balanceArgs(1, cashBox, open, today))},
        {u"GetRemainAmount, walk-in customer"_s,
         [&] { return QVariant(GetRemainAmount(WalkInCustomer, today, partyKind)); },
         bare(db, balanceSql, balanceArgs(WalkInCustomer, partyKind, open, today))},
        {u"GetRemainAmount, regular customer"_s,
         [&] { return QVariant(GetRemainAmount(party, today, partyKind)); },
         bare(db, balanceSql, balanceArgs(party, partyKind, open, today))},
        {u"GetRemainAmountBetween, cash box, a month"_s,
         [&] { return QVariant(GetRemainAmountBetween(monthStart, today, cashBox, 1)); },
         bare(db, balanceSql, balanceArgs(1, cashBox, monthStart, today))},
        {u"NextMaliNumber"_s, [] { return QVariant(NextMaliNumber()); },
         bare(db, u"SELECT MAX(Mali01) + 1 FROM BMali WHERE Mali01 > 0"_s, {})},
        {u"invoice number proposal (sales)"_s,
         [&] { return QVariant(proposeInvoiceNumber(db, InvoiceKind::Sale)); },
         bare(db, u"SELECT MAX(SFact01) + 1 FROM BSarFact WHERE SFact02 = ?"_s,
              {kindCode(InvoiceKind::Sale)})},
        {u"GetLastCustomerSalePrice, walk-in customer"_s,
         [&] { return QVariant(GetLastCustomerSalePrice(food, WalkInCustomer)); },
         bare(db, lastPriceFromSql, {food, kindCode(InvoiceKind::Sale), WalkInCustomer})},
        {u"GetLastCustomerSalePrice, regular customer"_s,
         [&] { return QVariant(GetLastCustomerSalePrice(food, party)); },
         bare(db, lastPriceFromSql, {food, kindCode(InvoiceKind::Sale), party})},
        {u"GetLastInvoicePrice (sales)"_s,
         [&] { return QVariant(GetLastInvoicePrice(food, kindCode(InvoiceKind::Sale))); },
         bare(db,
              u"SELECT DFact09 FROM BDetailFact WHERE DFact06 = ? AND DFact02 = ?"
              " ORDER BY DFact03 DESC, DFact01 DESC, DFact04 DESC LIMIT 1"_s,
              {food, kindCode(InvoiceKind::Sale)})},
        {u"GetLastCustomerBuyPrice"_s,
         [&] { return QVariant(GetLastCustomerBuyPrice(material, supplier)); },
         bare(db, lastPriceFromSql, {material, kindCode(InvoiceKind::Purchase), supplier})},
    };

    // Listed after the saving case, whose invoices fall on the same day, cash box and cashier;
    // they are in the list by the time it is opened, for both sides alike.
    cases << salesListCases(db, today);

    // A negative width aligns to the left and a positive one to the right. The widths are repeated
    // in the row output below and must match it.
    out() << QStringLiteral("%1 %2 %3 %4")
                 .arg(u"operation"_s, -44)
                 .arg(u"helper ms"_s, 10)
                 .arg(u"bare ms"_s, 10)
                 .arg(u"ratio"_s, 7)
          << Qt::endl;
    // Counts wrong values, missed limits and the failures of the later benchmarks alike; only
    // whether it is zero reaches the exit code.
    int failures = 0;
    for (const Case &c : cases) {
        // The helper's result comes first and the bare one second, the same order in which the
        // functions are passed.
        const auto [helper, plain] = measure(c.helper, c.bareSql, c.runs);
        const bool same = !c.sameResult || sameValue(helper.value, plain.value);
        if (!same)
            ++failures;
        // The list must open in under 100 ms and within twice its bare statement.
        const bool slow =
            c.name.startsWith(u"sales list"_s) && (helper.ms >= 100 || helper.ms > 2 * plain.ms);
        // A case can fail here while its values agree: 90 ms is under the limit, but beside a bare
        // statement of 40 ms it is more than twice as slow.
        if (slow)
            ++failures;
        out() << QStringLiteral("%1 %2 %3 %4%5")
                     .arg(c.name, -44)
                     .arg(helper.ms, 10, 'f', 3)
                     .arg(plain.ms, 10, 'f', 3)
                     .arg(helper.ms / plain.ms, 7, 'f', 2)
                     .arg((same ? QString()
                                : u"  DIFFERENT VALUES: %1 / %2"_s.arg(helper.value.toString(),
                                                                       plain.value.toString())) +
                          (slow ? u"  OVER 100 ms OR 2x"_s : QString()))
              << Qt::endl;
    }
    failures += benchSavesAgainstFloors(db, today);
    failures += benchPipelinedFloor(db, today);
    failures += benchYearList(db, dates.first(), today);
    failures += benchReports(db, dates.at(200), dates.first(), today);
    failures += benchInvoiceReports(db, dates.at(200), postgres);
    failures += benchCharts(db, dates.at(200), dates.first(), today);
    failures += benchStockReports(db, Materials, MenuItems, dates.first(), dates.at(200), today);
    failures += benchChequeReports(db, dates);
    failures += benchLedgers(db, dates.first(), today, WalkInCustomer, party, 1);
    failures += benchOutput(dates.first(), today);
    failures += benchResponsiveness(db, dates.first(), today, WalkInCustomer, 1, material);
    // Reduced to 0 or 1, because main uses 2 for a run that could not be carried out.
    return failures == 0 ? 0 : 1;
}

// Returns the argument that follows the name, or an empty string when the name is absent or stands
// last.
QString argument(const QStringList &args, const QString &name)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// ---- Several stations ---------------------------------------------------------------

// One station: waits for the common start, saves invoices (through the program's
// store) and cash receipts in turn, back to back, and prints "save MS" for each,
// "failed TEXT" for each refusal and "span FIRST LAST" in epoch milliseconds.
int station(const ServerAddress &server, const QString &name, int saves, qint64 at)
{
    // The parent process has already built the year, so a station only opens it and never creates
    // a database of its own.
    const QString error =
        openDatabase(Tfr_dm::connectionName(), server, name, OpenMode::ExistingOnly);
    if (!error.isEmpty()) {
        out() << "failed " << error << Qt::endl;
        return 1;
    }
    const QSqlDatabase db = Tfr_dm::instance().connection();
    // The last day of the year, the same day that run saves on.
    const QString today = JalaliAddDays(u"1405/01/01"_s, Days - 1);
    // Each station saves as a user of its own, with its own scratch lines.
    const auto saveInvoice =
        storeInvoiceSaver(db, today, 8000 + int(QCoreApplication::applicationPid() % 1000));
    // Connecting and preparing come before this wait, so they are not part of the timings. A
    // station that is late starts at once; without the 0 a negative difference would turn into an
    // enormous unsigned sleep.
    QThread::msleep(std::max<qint64>(0, at - QDateTime::currentMSecsSinceEpoch()));
    const qint64 first = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < saves; ++i) {
        QElapsedTimer timer;
        timer.start();
        try {
            // Invoices on even turns and receipts on odd ones, so 2,000 saves are 1,000 of each.
            if (i % 2 == 0)
                saveInvoice();
            else
                saveCashReceipt(db, today);
            out() << "save " << timer.nsecsElapsed() / 1e6 << '\n';
        } catch (const DbError &e) {
            // A refused save is reported without a time and the station goes on with the next one.
            // Simplifying the text puts it on one line, as the parent reads the output line by
            // line.
            out() << "failed " << e.message().simplified() << '\n';
        }
    }
    // Covers the whole loop, refused saves included. The parent joins the spans of all stations to
    // get the time for its saves per second.
    out() << "span " << first << ' ' << QDateTime::currentMSecsSinceEpoch() << Qt::endl;
    return 0;
}

// 1, 2, 4 and 8 stations saving at once, each a process of its own. Eight PostgreSQL
// stations keep every save's p99 under 30 ms, none refused.
int stationsTable(const QStringList &serverArguments, const QString &folder)
{
    // Only a server run passes arguments on, so an empty list means SQLite, where the goal is not
    // checked.
    const bool postgres = !serverArguments.isEmpty();
    constexpr int Saves = 2000;
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(u"stations"_s, -9)
                 .arg(u"saves"_s, 7)
                 .arg(u"saves/s"_s, 9)
                 .arg(u"p50 ms"_s, 8)
                 .arg(u"p99 ms"_s, 8)
                 .arg(u"refused"_s, 7)
          << (postgres ? "  goal" : "") << Qt::endl;
    int totalErrors = 0;
    for (const int count : {1, 2, 4, 8}) {
        // The common start lies far enough ahead for the processes to start and connect, with more
        // time for more of them: 1.6 s for one station, 2.3 s for eight.
        const qint64 at = QDateTime::currentMSecsSinceEpoch() + 1500 + 100 * count;
        // QProcess can be neither copied nor moved, so the vector holds pointers. All processes
        // are started before the first is waited for, which lets them work at the same time.
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < count; ++i) {
            auto process = std::make_unique<QProcess>();
            // The password is not among the arguments: the station inherits PGPASSWORD from this
            // process's environment and reads it there.
            process->start(QCoreApplication::applicationFilePath(),
                           serverArguments + QStringList{u"--station"_s, folder, u"--saves"_s,
                                                         QString::number(Saves), u"--at"_s,
                                                         QString::number(at)});
            processes.push_back(std::move(process));
        }
        std::vector<double> times;
        int errors = 0;
        qint64 first = std::numeric_limits<qint64>::max();
        qint64 last = 0;
        for (const auto &process : processes) {
            // Waits without a time limit, as the default of 30 seconds could cut off a slow run.
            process->waitForFinished(-1);
            if (process->exitCode() != 0)
                ++errors;
            const QStringList lines =
                QString::fromUtf8(process->readAllStandardOutput()).split(u'\n');
            for (const QString &line : lines) {
                // The first word tells what a line is, and lines with another first word are
                // passed over, including the empty one after the last line break.
                const QStringList parts = line.split(u' ');
                if (parts.first() == u"save"_s) {
                    times.push_back(parts.value(1).toDouble());
                } else if (parts.first() == u"failed"_s) {
                    if (errors++ == 0)
                        out() << line << Qt::endl;
                } else if (parts.first() == u"span"_s) {
                    // Takes the earliest start and the latest end, so the rate covers the time in
                    // which any station was at work.
                    first = std::min(first, parts.value(1).toLongLong());
                    last = std::max(last, parts.value(2).toLongLong());
                }
            }
        }
        // At least one millisecond, so the division below holds even when no station reported a
        // span. As an example, 16,000 saves within 8,000 ms make 2,000 a second.
        const double seconds = std::max<qint64>(1, last - first) / 1000.0;
        // Taken over the saves of all stations together, not as an average of each station's own
        // value.
        const double p99 = percentile(times, 0.99);
        out() << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(count, -9)
                     .arg(qsizetype(times.size()), 7)
                     .arg(double(times.size()) / seconds, 9, 'f', 0)
                     .arg(percentile(times, 0.5), 8, 'f', 2)
                     .arg(p99, 8, 'f', 2)
                     .arg(errors, 7);
        // Only the table's last row on PostgreSQL has a goal. Missing it adds an error after the
        // refusals are printed, so it affects the exit code but not the "refused" column.
        if (postgres && count == 8) {
            const bool met = p99 < 30 && errors == 0;
            out() << "  p99 < 30 ms, none refused" << (met ? "" : "  NOT MET");
            errors += met ? 0 : 1;
        }
        out() << Qt::endl;
        totalErrors += errors;
    }
    return totalErrors == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The year's list is timed in the grid the list form shows, drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin here, so the variable above has to be set first; one that the
    // user has set is left alone.
    QApplication app(argc, argv);
    if (app.arguments().contains(u"--help"_s) || app.arguments().contains(u"-h"_s)) {
        out() << usage;
        out().flush();
        return 0;
    }
    // The reports', the overview's forms and every table they read.
    registerProgram();
    const QStringList args = app.arguments();
    ServerAddress server;
    // Without --server the address stays empty, which selects SQLite. The password comes only from
    // the environment, never from the command line.
    if (args.contains(u"--server"_s)) {
        server.server = argument(args, u"--server"_s);
        server.login = argument(args, u"--login"_s);
        server.password = qEnvironmentVariable("PGPASSWORD");
    }
    const bool postgres = !server.isEmbedded();
    // A year database name that a real installation does not use.
    const QString name = postgres ? yearDatabaseName(9999) : baseDatabaseName();
    // A station turns off here, before the temporary folder and the new database are made: it
    // works in the folder and the year its parent has prepared.
    if (args.contains(u"--station"_s)) {
        SetProgramFolder(argument(args, u"--station"_s));
        return station(server, name, argument(args, u"--saves"_s).toInt(),
                       argument(args, u"--at"_s).toLongLong());
    }
    if (args.contains(u"--size"_s)) {
        // A missing or unreadable number reads as 0 and so becomes the smallest size, 1,000. A
        // size of 300,000 gives 15,000 purchases and 285,000 sales.
        const int size = std::max(1000, argument(args, u"--size"_s).toInt());
        Purchases = size / 20;
        Sales = size - Purchases;
    }
    // Deletes the folder and what is in it when main returns, which is after the session below has
    // been closed.
    QTemporaryDir folder;
    // NARVEK_BENCH_KEEP keeps the year (the folder, or the server's database) for a look
    // at its plans afterwards.
    if (qEnvironmentVariableIsSet("NARVEK_BENCH_KEEP")) {
        folder.setAutoRemove(false);
        out() << "the year stays in " << folder.path() << Qt::endl;
    }
    SetProgramFolder(folder.path());
    if (postgres) {
        QString error;
        // An existing database is refused because the benchmark needs an empty year and drops the
        // database of this name at the end.
        if (databaseExists(server, name, &error)) {
            out() << name << " already exists on the server; drop it first" << Qt::endl;
            return 2;
        }
        // The check itself can fail, for example when the server cannot be reached; the error text
        // tells this apart from a plain "does not exist".
        if (!error.isEmpty()) {
            out() << error << Qt::endl;
            return 2;
        }
    }
    Tfr_dm::instance().DatabaseName = name;
    const QString error =
        openDatabase(Tfr_dm::connectionName(), server, name, OpenMode::CreateIfMissing);
    if (!error.isEmpty()) {
        out() << error << Qt::endl;
        return 2;
    }
    // The exit code: 0 when all goals are met, 1 when one is missed, 2 when the benchmark could
    // not be set up or a database error ended it.
    int result = 0;
    try {
        result = run(Tfr_dm::instance().connection(), postgres);
        QStringList serverArguments;
        if (postgres)
            serverArguments = {u"--server"_s, server.server, u"--login"_s, server.login};
        // The stations run even when run has missed a goal, and the larger code is kept. They come
        // last, as their saves add thousands of rows to the year.
        result = std::max(result, stationsTable(serverArguments, folder.path()));
    } catch (const DbError &e) {
        // Cuts the statement short, since an insert of 100 rows would fill the screen with
        // placeholders.
        out() << e.message() << "\n" << e.statement().left(300) << Qt::endl;
        result = 2;
    }
    // Has to come before the drop: PostgreSQL refuses to drop a database that still has a
    // connection open.
    closeSession(Tfr_dm::instance().connection());
    if (postgres && !qEnvironmentVariableIsSet("NARVEK_BENCH_KEEP"))
        dropDatabase(server, name);
    return result;
}
