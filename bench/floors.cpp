// Saves through the program's stores beside two floors: the old floor (the same rows
// through the project's helpers, reading the largest number before each row) and the
// honest floor (statements prepared once, every value and number supplied by the
// caller, nothing else). The old floor is printed beside the honest one for a release,
// so that the change of the yardstick shows.

#include "bench_kit.h"
#include "measurements.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "sales/sale_invoice_store.h"
#include "sales/scratch_lines.h"
#include "treasury/money_store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

constexpr int User = 9999;
constexpr int Party = 57;
constexpr int Runs = 200;
// Where the honest floor's numbers start, counting down.
constexpr qint64 FloorNumbers = 900'000'000;

// Both floors run these same texts, so they write the same columns and differ only in how they get
// there. The placeholder names must match the keys in headerValues, lineValues and legValues.
const QString invoiceHeaderSql =
    u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05, SFact06,"
    " SFact07, SFact08, SFact09, SFact10, SFact11, SFact12, SFact13, SFact15,"
    " SFact16, SFact17, SFact18, SFact19, SFact25, SFact26, SFact27) VALUES (:n, 1,"
    " :d, :p, :l, 0, :a, '', :st, 0, 0, 0, 1, 1, 1, 0, 10, :dis, :v, 9, 0)"_s;
const QString invoiceLineSql =
    u"INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04, DFact06,"
    " DFact07, DFact09, DFact10) VALUES (:n, 1, :d, :i, :f, :q, :pr, :nm)"_s;
const QString invoiceLegSql =
    u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07,"
    " Mali10, Mali16, Mali18, Mali20, Mali21, Mali23, Mali24) VALUES (:m, :dr,"
    " :cr, :d, :amt, 5, 1, :t, :n, 1, :st, 16, :dk, :ck)"_s;
// COALESCE turns the NULL of an empty table into 0, so the first number is 1.
const QString largestInvoiceSql =
    u"SELECT COALESCE(MAX(SFact01), 0) + 1 FROM BSarFact WHERE SFact02 = 1"_s;
// Rows numbered zero or below are left out of the maximum. The number holds only until the next
// insert, so it is read again before each row.
const QString largestLedgerSql =
    u"SELECT COALESCE(MAX(Mali01), 0) + 1 FROM BMali WHERE Mali01 > 0"_s;
const QString receiptSql =
    u"INSERT INTO BMali (Mali01, Mali20, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
    " Mali06, Mali07, Mali10, Mali21) VALUES (:n, :stamp, :dr, :dk, :cr, :ck, :d, :amt,"
    " :mv, :state, :t, :doc)"_s;

// The values a sale writes, fixed for the run.
struct Sale {
    QString date;
    double total = 0;
    double discount = 0;
    double additions = 0;
    double vat = 0;
    QList<ScratchLine> lines;
};

using Leg = std::tuple<double, int, double, int, double>;

// Each leg is debit code, debit kind, credit code, credit kind and amount. The party is debited
// with the total, the additions and the tax and credited with the discount, so its balance rises
// by what the invoice asks: 665000 - 66500 + 5000 + 53865 = 657365.
QList<Leg> legsOf(const Sale &sale)
{
    return {{Party, 5, 12, 12, sale.total},
            {13, 13, Party, 5, sale.discount},
            {Party, 5, 14, 14, sale.additions},
            {Party, 5, 18, 18, sale.vat}};
}

SqlParams headerValues(const Sale &sale, qint64 number)
{
    return {{"n", number},         {"d", sale.date},  {"p", Party},           {"l", sale.total},
            {"a", sale.additions}, {"st", sale.date}, {"dis", sale.discount}, {"v", sale.vat}};
}

SqlParams lineValues(const Sale &sale, qint64 number, int position, const ScratchLine &line)
{
    return {{"n", number},        {"d", sale.date},   {"i", position},  {"f", line.item},
            {"q", line.quantity}, {"pr", line.price}, {"nm", line.name}};
}

// Two numbers meet here: document is the ledger row's own number, different for each leg, while
// number is the invoice's, the same for its four legs and the one rowsOf looks them up by.
SqlParams legValues(const Sale &sale, qint64 number, double document, const Leg &leg)
{
    const auto &[debit, debitKind, credit, creditKind, amount] = leg;
    return {{"m", document},   {"dr", debit},     {"cr", credit},
            {"d", sale.date},  {"amt", amount},   {"t", u"bench %1"_s.arg(number)},
            {"n", number},     {"st", sale.date}, {"dk", debitKind},
            {"ck", creditKind}};
}

// The amount of 250000 and the kinds are the same as in saveCashReceipt, so that the floors and
// the store write a like receipt. Change them together, along with the amount in cashReceipt's
// check.
SqlParams receiptValues(const QString &date, double number)
{
    return {{"n", number},
            {"stamp", date},
            {"dr", 1},
            {"dk", kindCode(PartyKind::CashBox)},
            {"cr", Party},
            {"ck", kindCode(PartyKind::Party)},
            {"d", date},
            {"amt", 250'000.0},
            {"mv", kindCode(MovementKind::IntoCashBox)},
            {"state", kindCode(ChequeState::Collected)},
            {"t", u"bench receipt"_s},
            {"doc", kindCode(DocumentKind::CashReceived)}};
}

// Statements prepared once on the connection, run with the values given, inside a
// transaction begun and committed by plain statements.
class Floor {
public:
    explicit Floor(const QSqlDatabase &db) : m_db(db), m_control(db) {}

    // Looks the statement up by its text and prepares it at first use. The warm runs of measureAll
    // therefore bear the preparing, and the timed runs only bind and execute. A map's elements
    // stay in place when others are added, so the reference returned remains good for the life of
    // the Floor.
    QSqlQuery &prepared(const QString &sql)
    {
        auto it = m_statements.find(sql);
        if (it == m_statements.end()) {
            it = m_statements.emplace(sql, QSqlQuery(m_db)).first;
            if (!it->second.prepare(sql))
                throw DbError(it->second.lastError(), sql);
        }
        return it->second;
    }

    // Placeholders are bound by name, so the order of the parameters is free. A value left out
    // would keep what the run before bound, as the query is used again; params must therefore name
    // every placeholder.
    void run(const QString &sql, const SqlParams &params)
    {
        QSqlQuery &q = prepared(sql);
        for (const SqlParam &p : params)
            q.bindValue(p.name, p.value);
        if (!q.exec())
            throw DbError(q.lastError(), sql);
    }

    void begin()
    {
        // On SQLite, IMMEDIATE takes the write lock at the start instead of at the first insert.
        // Other drivers get a plain BEGIN.
        control(m_db.driverName() == u"QSQLITE"_s ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
    }
    void commit() { control(u"COMMIT"_s); }

private:
    void control(const QString &sql)
    {
        if (!m_control.exec(sql))
            throw DbError(m_control.lastError(), sql);
    }

    // A QSqlDatabase is a handle, so this copy uses the caller's connection, and the transaction
    // covers the statements run on it.
    QSqlDatabase m_db;
    // Kept apart from the prepared statements, so that BEGIN and COMMIT do not replace one of
    // them.
    QSqlQuery m_control;
    std::map<QString, QSqlQuery> m_statements;
};

// Marks a store that takes more than 1.2 times the honest floor: 1.25 is marked, 1.15 is not. The
// mark is for the reader and is not counted as a failure.
QString flag(double ratio)
{
    return ratio > 1.2 ? u"  OVER 1.2x THE HONEST FLOOR"_s : QString();
}

void printRow(const QString &name, const Timing &store, const Timing &old, const Timing &honest,
              const QString &note)
{
    // The two ratios come from the medians: a store of 3 ms beside an old floor of 4 and an honest
    // floor of 2 prints 0.75 and 1.50, and the second one is marked. The mark and the note go in
    // through one arg() call, so a percent sign in the note is not taken for a placeholder.
    out() << QStringLiteral("%1 %2 %3 %4 %5 %6%7%8")
                 .arg(name, -34)
                 .arg(store.ms, 9, 'f', 3)
                 .arg(old.ms, 9, 'f', 3)
                 .arg(honest.ms, 9, 'f', 3)
                 .arg(store.ms / old.ms, 7, 'f', 2)
                 .arg(store.ms / honest.ms, 9, 'f', 2)
                 .arg(flag(store.ms / honest.ms), note)
          << Qt::endl;
}

// The lines and postings of an invoice, as a check that the ways wrote the same rows.
QString rowsOf(const QSqlDatabase &db, qint64 number)
{
    // Compares counts, not contents. The conditions on Mali18 and Mali21 match the constants in
    // invoiceLegSql, so ledger rows of another kind that carry the same number are not counted.
    return u"%1 lines, %2 postings"_s
        .arg(sqlValue(db,
                      u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = :p1 AND DFact02 = 1"_s,
                      {{"p1", number}})
                 .toInt())
        .arg(sqlValue(db,
                      u"SELECT COUNT(*) FROM BMali WHERE Mali16 = :p1 AND Mali18 = 1"
                      " AND Mali21 = 16"_s,
                      {{"p1", number}})
                 .toInt());
}

// A sales invoice of five lines with its four postings: the user's lines written once,
// the values every way of saving writes.
struct BenchInvoice {
    Sale sale;
    SaleInvoice inv;
};

BenchInvoice prepareInvoice(const QSqlDatabase &db, const QString &today, int user)
{
    ScratchLines scratch(db, user);
    // Lines left under this user by an earlier run would otherwise be mixed into the invoice and
    // its total.
    scratch.clear();
    BenchInvoice b;
    Sale &sale = b.sale;
    sale.date = today;
    for (int i = 0; i < 5; ++i) {
        ScratchLine line;
        line.item = 1 + i;
        // The quantities alternate 1, 2, 1, 2, 1 and the prices rise from 85000 to 105000, so the
        // lines come to 85000 + 180000 + 95000 + 200000 + 105000 = 665000.
        line.quantity = 1 + i % 2;
        line.price = 85000 + 5000 * i;
        line.name = u"item %1"_s.arg(i + 1);
        line.kitchen = true;
        scratch.add(line);
        sale.total += line.quantity * line.price;
    }
    // The lines are read back from the scratch store, so the floors write them as they are kept
    // there.
    sale.lines = scratch.lines();
    sale.discount = sale.total / 10;
    sale.additions = 5000;
    // The tax is taken after the discount: (665000 - 66500) * 9 / 100 = 53865.
    sale.vat = (sale.total - sale.discount) * 9 / 100;
    // The invoice for the store repeats the sale's sums but is given no lines; those stay among
    // the user's scratch lines, which must not be cleared before the last save.
    SaleInvoice &inv = b.inv;
    inv.date = today;
    inv.party = Party;
    inv.saleKind = 1;
    inv.total = sale.total;
    inv.discount = sale.discount;
    inv.discountPercent = u"10"_s;
    inv.additions = sale.additions;
    inv.vat = sale.vat;
    inv.taxPercent = 9;
    inv.payable = sale.total - sale.discount + sale.additions + sale.vat;
    inv.cashier = 1;
    inv.cashBox = 1;
    return b;
}

int invoiceSave(const QSqlDatabase &db, const QString &today)
{
    const BenchInvoice prepared = prepareInvoice(db, today, User);
    const Sale &sale = prepared.sale;
    const SaleInvoice &inv = prepared.inv;
    ScratchLines scratch(db, User);
    const SaleInvoiceStore store(db, User);
    qint64 lastStore = 0;
    const auto throughStore = [&] {
        lastStore = store.save(inv, FormMode::Insert);
        return QVariant(1);
    };

    // The old floor: the largest numbers read before the header and before each leg.
    qint64 lastOld = 0;
    const auto oldFloor = [&] {
        // One transaction for each invoice, as in the honest floor, so both bear one commit per
        // run.
        Transaction t(db);
        const qint64 number = sqlValue(db, largestInvoiceSql).toLongLong();
        sqlExec(db, invoiceHeaderSql, headerValues(sale, number));
        int position = 0;
        for (const ScratchLine &line : sale.lines)
            sqlExec(db, invoiceLineSql, lineValues(sale, number, ++position, line));
        for (const Leg &leg : legsOf(sale)) {
            // Read inside the loop because the leg just written has raised the largest number; one
            // reading for the four legs would give them the same number.
            const double document = sqlValue(db, largestLedgerSql).toDouble();
            sqlExec(db, invoiceLegSql, legValues(sale, number, document, leg));
        }
        t.commit();
        lastOld = number;
        return QVariant(1);
    };
    // The honest floor's numbers are counted by the caller, downwards from far above
    // the ones the other two ways take (the largest plus one), so that none is taken
    // twice while the three run in turn.
    Floor floor(db);
    // With three warm runs and 200 timed ones, 203 invoices are written, down to 899999798, and
    // 812 legs, down to 899999189. Once 900000000 is in the table, the old floor's next number is
    // 900000001, so the two runs of numbers move apart.
    qint64 invoice = FloorNumbers;
    double ledger = FloorNumbers;
    qint64 lastHonest = 0;
    const auto honestFloor = [&] {
        const qint64 number = invoice--;
        floor.begin();
        floor.run(invoiceHeaderSql, headerValues(sale, number));
        int position = 0;
        for (const ScratchLine &line : sale.lines)
            floor.run(invoiceLineSql, lineValues(sale, number, ++position, line));
        for (const Leg &leg : legsOf(sale))
            floor.run(invoiceLegSql, legValues(sale, number, ledger--, leg));
        floor.commit();
        lastHonest = number;
        return QVariant(1);
    };
    // The order of the calls fixes the indexes used below: 0 the store, 1 the old floor, 2 the
    // honest one.
    const std::vector<Timing> paths = measureAll({throughStore, oldFloor, honestFloor}, Runs);
    const Timing &honest = paths.at(2);

    const QString storeRows = rowsOf(db, lastStore);
    // The last invoice of each way stands for its other runs. Different counts are printed and
    // make the function return 1.
    const bool same = storeRows == rowsOf(db, lastOld) && storeRows == rowsOf(db, lastHonest);
    printRow(u"sales invoice, 5 lines, postings"_s, paths.at(0), paths.at(1), honest,
             same ? u"  (%1)"_s.arg(storeRows)
                  : u"  DIFFERENT ROWS: %1 / %2 / %3"_s.arg(storeRows, rowsOf(db, lastOld),
                                                            rowsOf(db, lastHonest)));
    // Cleared only now, after the last save and the checks.
    scratch.clear();
    return same ? 0 : 1;
}

// A cash receipt: one ledger row under the ledger's next number.
int cashReceipt(const QSqlDatabase &db, const QString &today)
{
    const auto throughStore = [&] { return QVariant(saveCashReceipt(db, today)); };
    const auto oldFloor = [&] {
        Transaction t(db);
        // The number is read within the transaction that uses it, and it is the next one for the
        // ledger as a whole, invoice postings included.
        const double number = sqlValue(db, largestLedgerSql).toDouble();
        sqlExec(db, receiptSql, receiptValues(today, number));
        t.commit();
        return QVariant(number);
    };
    Floor floor(db);
    // Below the numbers the invoice's floor took.
    double ledger = FloorNumbers - 1'000'000;
    const auto honestFloor = [&] {
        // Starts at 899000000 and takes 203 numbers downwards, far from the 812 that the invoice's
        // legs took below 900000000.
        const double number = ledger--;
        floor.begin();
        floor.run(receiptSql, receiptValues(today, number));
        floor.commit();
        return QVariant(number);
    };
    const std::vector<Timing> paths = measureAll({throughStore, oldFloor, honestFloor}, Runs);
    const Timing &honest = paths.at(2);
    // Looks up the store's last receipt by the number it returned and by its amount. Exactly one
    // row must match; otherwise the row is noted and the function returns 1.
    const bool written =
        sqlValue(db, u"SELECT COUNT(*) FROM BMali WHERE Mali01 = :p1 AND Mali05 = 250000"_s,
                 {{"p1", paths.at(0).value}})
            .toInt() == 1;
    printRow(u"cash receipt"_s, paths.at(0), paths.at(1), honest,
             written ? QString() : u"  RECEIPT NOT FOUND"_s);
    return written ? 0 : 1;
}

} // namespace

// Writes the user's scratch lines now, once, and returns a function that saves the same invoice as
// a new one at each call, giving its number. The connection handle, the user and the invoice are
// copied into it, so it does not depend on the caller's variables. The scratch lines must stay in
// place as long as it is called.
std::function<qint64()> storeInvoiceSaver(const QSqlDatabase &db, const QString &date, int user)
{
    const BenchInvoice prepared = prepareInvoice(db, date, user);
    return [db, user, inv = prepared.inv] {
        return SaleInvoiceStore(db, user).save(inv, FormMode::Insert);
    };
}

// Gives neither the row's number nor its stamp, which receiptValues supplies for the floors. The
// number returned is the one cashReceipt looks the row up by, as Mali01.
double saveCashReceipt(const QSqlDatabase &db, const QString &date)
{
    return insertMaliDocument(db, {{u"Mali02"_s, 1},
                                   {u"Mali23"_s, kindCode(PartyKind::CashBox)},
                                   {u"Mali03"_s, Party},
                                   {u"Mali24"_s, kindCode(PartyKind::Party)},
                                   {u"Mali04"_s, date},
                                   {u"Mali05"_s, 250'000.0},
                                   {u"Mali06"_s, kindCode(MovementKind::IntoCashBox)},
                                   {u"Mali07"_s, kindCode(ChequeState::Collected)},
                                   {u"Mali10"_s, u"bench receipt"_s},
                                   {u"Mali21"_s, kindCode(DocumentKind::CashReceived)}});
}

int benchSavesAgainstFloors(const QSqlDatabase &db, const QString &today)
{
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(u"save (durable)"_s, -34)
                 .arg(u"store ms"_s, 9)
                 .arg(u"old floor"_s, 9)
                 .arg(u"honest"_s, 9)
                 .arg(u"x old"_s, 7)
                 .arg(u"x honest"_s, 9)
          << Qt::endl;
    // The sum counts the saves whose rows did not check out, from 0 to 2; a slow store is marked
    // in its row but does not raise it.
    return invoiceSave(db, today) + cashReceipt(db, today);
}
