// A stored document met as a second station meets it. Every store's edit and delete of
// a document another station deleted first is refused: nothing is re-created, no money
// is hung on the gone document, the rows the other station kept stay as they were, and
// the user is told, with no audit row. And a new document never takes the number of a
// deleted one whose ledger rows were kept.

#include "catalog/purchase_store.h"
#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/settings_store.h"
#include "database_test.h"
#include "form_testing.h"
#include "invoice_rows.h"
#include "other_station.h"
#include "sales/factor_return_store.h"
#include "sales/invoice_numbers.h"
#include "sales/register.h"
#include "sales/sale_list_store.h"
#include "sales/scratch_lines.h"
#include "sales/settlement_store.h"
#include "sales/tasvie_peik_store.h"
#include "treasury/register.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace invoice_rows;

namespace {

const QString kForm = u"fr_stale_document"_s;

// Each kind of document has a user of its own because scratch lines are opened per user: init()
// prepares a return, a purchase and a purchase return one after another, and their lines must not
// end up in each other's documents.
constexpr int kReturnUser = 3;
constexpr int kPurchaseUser = 4;
constexpr int kPurchaseReturnUser = 6;
constexpr double kCustomer = 5;
constexpr double kSupplier = 70;
constexpr double kOtherSupplier = 71;
constexpr double kCourier = 16;
constexpr int kCashBox = 2;
constexpr qint64 kSale = 1001;

// Both texts are compared letter for letter with what the desktop was told, so they keep the
// Arabic yeh of the program's messages; the same words typed with a Persian yeh would not match.
const QString kEditGone = u"اطلاعاتي براي ويرايش وجود ندارد"_s;
const QString kDeleteGone = u"اطلاعاتي براي حذف وجود ندارد"_s;

// Adds the box and one ledger row that opens it with money. The row's Mali01 is the negated code,
// -2 for box 2, and it is dated 1405/01/01, ahead of the documents the tests date in the ninth
// month.
void addCashBoxWithMoney(int code, double opening)
{
    sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct03, Acct04) VALUES (:p1, :p2, 0, 1)"_s,
            {{"p1", code}, {"p2", u"صندوق مرکزي رستوران"_s}});
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
            " Mali06, Mali07, Mali21) VALUES (:p1, :p2, 1, 3, 3, '1405/01/01', :p3, 6, 1, 1)"_s,
            {{"p1", -double(code)}, {"p2", double(code)}, {"p3", opening}});
}

// The stores called here get no lines as an argument: lines wait in the user's scratch lines, and
// a save is only told which user to take them from. A line must therefore be added before the
// save, under the same user.
void addFoodLine(int user, qint64 item, double quantity, double price)
{
    ScratchLines(Tfr_dm::instance().connection(), user)
        .add(food(item, quantity, price, u"چلوکباب سلطاني مخصوص با گوجه کبابي"_s, true));
}

void addGoodsLine(int user, qint64 item, double quantity, double price)
{
    ScratchLine line;
    line.warehouse = 1;
    line.item = item;
    line.quantity = quantity;
    line.unit = 1;
    line.price = price;
    line.name = u"گوشت گوسفندي ران تازه"_s;
    ScratchLines(Tfr_dm::instance().connection(), user).add(line);
}

// The total is not worked out from the lines, so callers pass quantity times price themselves:
// 11.5 × 420'000 = 4'830'000 for the purchase return, 3.25 × 1'200'000 = 3'900'000 for the later
// purchase. No number is set, as savePurchase() returns the one given on insert.
PurchaseInvoice purchaseOf(InvoiceKind kind, double total, double supplier = kSupplier)
{
    PurchaseInvoice inv{kind};
    inv.date = u"1405/09/20"_s;
    inv.supplier = supplier;
    inv.total = total;
    return inv;
}

// Leaves the number unset. saveSalesReturn() and refundSalesReturn() write it into the object they
// are given, which is why callers keep the return in a variable and read its number after the
// call.
SalesReturn returnOf(double party)
{
    SalesReturn r;
    r.date = u"1405/09/22"_s;
    r.party = party;
    r.description = u"برگشت غذاي سرد"_s;
    return r;
}

Payment cashPayment(double amount)
{
    Payment p;
    p.kind = DocumentKind::CashReceived;
    p.amount = amount;
    p.cashBox = kCashBox;
    p.date = u"1405/09/20"_s;
    p.note = u"نقد"_s;
    return p;
}

// Built anew for each call from constants, not from the database, so it still carries the sale's
// party and its total of 2'500'000 after the sale is gone, as a screen opened earlier would.
SettlementStore saleSettlement()
{
    return SettlementStore({kSale, InvoiceKind::Sale, kCustomer, 2'500'000});
}

CourierSettlement courierSettlement(CourierMode mode)
{
    CourierSettlement s;
    s.invoice = kSale;
    s.amount = 2'500'000;
    s.courier = kCourier;
    s.cashBox = kCashBox;
    s.mode = kindCode(mode);
    return s;
}

// Everything a stale screen could have written: the documents, their lines and the
// ledger, and the audit.
QString everything()
{
    return dumpTables({u"BSarFact"_s, u"BDetailFact"_s, u"BMali"_s, u"BInOutUser"_s});
}

// Ledger rows are found by the document's number (Mali16) and kind (Mali18), so they can outlive
// its header, and a reused number would adopt them. Every column of every matching row goes into
// the text, in Mali00 order, so two equal results mean that no row was added, removed or altered.
// The text is empty when no row matches.
QString ledgerUnder(qint64 number, InvoiceKind kind)
{
    QStringList rows;
    QSqlQuery q = sqlExec(u"SELECT * FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2"
                          " ORDER BY Mali00"_s,
                          {{"p1", number}, {"p2", kindCode(kind)}});
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        rows << row.join(u'|');
    }
    return rows.join(u'\n');
}

int headers(qint64 number, InvoiceKind kind)
{
    return sqlValue(u"SELECT COUNT(*) FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = :p2"_s,
                    {{"p1", number}, {"p2", kindCode(kind)}})
        .toInt();
}

} // namespace

// init() stores four documents and keeps what their screens would hold; each test then lets the
// second connection delete one, commits that, and goes on at the first station. The copies must be
// read before the deletion, or there would be nothing stale to save.
class tst_stale_documents : public DatabaseTest {
    Q_OBJECT

    // What the screens read before the other station acted.
    SalesReturn m_return;
    PurchaseInvoice m_purchase{InvoiceKind::Purchase};
    PurchaseInvoice m_purchaseReturn{InvoiceKind::PurchaseReturn};
    qint64 m_payment = 0; // the sale's cash receipt, Mali00
    std::unique_ptr<OtherStation> m_other;

    // Runs a change in a transaction of the other station.
    void atOtherStation(const std::function<void(const QSqlDatabase &)> &work)
    {
        const QSqlDatabase other = m_other->db();
        Transaction transaction(other);
        work(other);
        // The commit has to come before the first station acts: until then its connection would
        // not see the deletion and would still find the document.
        transaction.commit();
    }

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        registerCatalog(); // a return's lines name menu items
    }

    void init()
    {
        // This is 1405/09/26 in the calendar of the documents, a few days after the dates they
        // carry. It is installed ahead of the base init() so that all set-up runs under it.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        // A failed check inside the base init() only returns from that function, so without this
        // test the set-up would go on with a database that may not be there.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        const QSqlDatabase db = m_db->db();
        addParty(kCustomer, u"حسن رضايي نژاد اصفهاني"_s);
        addParty(kSupplier, u"شرکت پخش مواد غذايي البرز"_s);
        addParty(kOtherSupplier, u"فروشگاه گوشت و مرغ تهران"_s);
        addParty(kCourier, u"پيک موتوري"_s);
        addCashBoxWithMoney(kCashBox, 1e12);

        // A sale with a cash receipt.
        addSale({.number = kSale, .party = kCustomer, .total = 2'500'000});
        // 1'000'000 of 2'500'000 leaves 1'500'000 open. The later attempts, a new payment of
        // 500'000 or this one changed to 900'000, would both fit, so the amount is no ground for
        // refusing them.
        QCOMPARE(saleSettlement().save(cashPayment(1'000'000)), PaymentCheck::Accepted);
        m_payment = sqlValue(u"SELECT Mali00 FROM BMali WHERE Mali16 = :p1 AND Mali21 = 3"_s,
                             {{"p1", kSale}})
                        .toLongLong();

        // A sales return, a cash purchase and a purchase return, as their screens
        // read them back.
        addFoodLine(kReturnUser, 12, 2, 850'000);
        SalesReturn saved = returnOf(kCustomer);
        saveSalesReturn(db, saved, kReturnUser);
        QVERIFY(loadSalesReturn(db, saved.number, kReturnUser, m_return));

        // 2500000.5 × 3 = 7'500'001.5, paid in full from the box. That payment is what stays in
        // the ledger when the purchase is deleted with its payments kept.
        addGoodsLine(kPurchaseUser, 40, 2500000.5, 3);
        const qint64 purchase =
            savePurchase(db, purchaseOf(InvoiceKind::Purchase, 7'500'001.5), FormMode::Insert,
                         kPurchaseUser, CashPayment{kCashBox, 7'500'001.5});
        m_purchase = *loadPurchase(db, purchase, InvoiceKind::Purchase, kPurchaseUser);

        addGoodsLine(kPurchaseReturnUser, 40, 11.5, 420'000);
        const qint64 purchaseReturn =
            savePurchase(db, purchaseOf(InvoiceKind::PurchaseReturn, 4'830'000), FormMode::Insert,
                         kPurchaseReturnUser);
        m_purchaseReturn =
            *loadPurchase(db, purchaseReturn, InvoiceKind::PurchaseReturn, kPurchaseReturnUser);
        // Drops whatever the set-up told the user, since the tests compare the whole list of
        // messages.
        m_desktop->takeMessages();

        m_other = std::make_unique<OtherStation>(db);
        QVERIFY2(m_other->isOpen(), qPrintable(m_other->error()));
    }

    void cleanup()
    {
        // The second connection goes before the base class clears up the database it is connected
        // to, and the fixed clock goes last so that clearing up still runs under it.
        m_other.reset();
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    // Every edit and delete of a stored document, and every change of the money hung
    // on a sale, after another station deleted the document (keeping its payments).
    // A sale edited after its deletion is a new sale under a number of its own
    // (tst_sale_invoice_store), never the deleted one again.
    void removedFirst_data()
    {
        // The path's name steers the test: the part before the colon chooses the document to
        // delete, the whole name chooses the call, and an ending in "delete" or "deleted" chooses
        // the expected message. A new name needs its own branch in removedFirst(), or the run ends
        // in QFAIL.
        QTest::addColumn<QString>("path");
        for (const char *path :
             {"sale: delete", "sale: courier change", "sale: courier settlement into the cash box",
              "sale: courier settlement all to the courier", "settlement: new payment",
              "settlement: payment edited", "settlement: payment deleted",
              "settlement: settled in cash at once", "sales return: edit", "sales return: refund",
              "sales return: delete", "purchase: edit", "purchase: edit with its cash payment",
              "purchase: delete", "purchase return: edit", "purchase return: delete"})
            QTest::newRow(path) << QString::fromUtf8(path);
    }

    void removedFirst()
    {
        QFETCH(QString, path);
        const QSqlDatabase db = m_db->db();
        const QString document = path.section(u':', 0, 0);
        qint64 number = 0;
        InvoiceKind kind = InvoiceKind::Sale;
        if (document == u"sale"_s || document == u"settlement"_s) {
            number = kSale;
            // The last argument false keeps the payments, so the receipt in m_payment is still in
            // the ledger. Editing or deleting it must therefore be refused because the sale is
            // gone, not because the row is.
            atOtherStation(
                [](const QSqlDatabase &other) { deleteSaleInvoice(other, kSale, false); });
        } else if (document == u"sales return"_s) {
            number = m_return.number;
            kind = InvoiceKind::SalesReturn;
            atOtherStation(
                [&](const QSqlDatabase &other) { deleteSalesReturn(other, number, false); });
        } else {
            const PurchaseInvoice &p = document == u"purchase"_s ? m_purchase : m_purchaseReturn;
            number = p.number;
            kind = p.kind;
            atOtherStation(
                [&](const QSqlDatabase &other) { deletePurchase(other, number, kind, false); });
        }
        QCOMPARE(headers(number, kind), 0);
        // Taken after the other station's commit, so its deletions and any audit row of its own
        // belong to the starting state.
        const QString before = everything();

        // The path, as its form runs it: an edit through guardedRun(), a delete
        // through guardedDelete().
        const auto edit = [&](const std::function<void()> &work) {
            return guardedRun(kForm, work);
        };
        const auto remove = [&](const std::function<bool(const QSqlDatabase &)> &work) {
            // The answer is queued first because the confirmation is asked inside guardedDelete();
            // the delete has to get past it to reach the store.
            m_desktop->answerConfirm(Desktop::Yes);
            const DeleteResult result = guardedDelete(
                {.formName = kForm, .place = u"سند"_s, .code = number, .remove = work});
            return result == DeleteResult::Deleted;
        };
        bool done = true;
        bool deleting = path.endsWith(u"delete"_s) || path.endsWith(u"deleted"_s);
        if (path == u"sale: delete"_s)
            done =
                remove([&](const QSqlDatabase &d) { return deleteSaleInvoice(d, kSale, true); });
        else if (path == u"sale: courier change"_s)
            done = edit([&] { changeInvoiceCourier(db, kSale, kCourier); });
        else if (path == u"sale: courier settlement into the cash box"_s)
            done = edit(
                [&] { saveCourierSettlement(db, courierSettlement(CourierMode::ToCashBox)); });
        else if (path == u"sale: courier settlement all to the courier"_s)
            done = edit(
                [&] { saveCourierSettlement(db, courierSettlement(CourierMode::AllToCourier)); });
        else if (path == u"settlement: new payment"_s)
            done = edit([&] { saleSettlement().save(cashPayment(500'000)); });
        else if (path == u"settlement: payment edited"_s)
            done = edit([&] { saleSettlement().save(cashPayment(900'000), m_payment); });
        else if (path == u"settlement: payment deleted"_s)
            done = remove(
                [&](const QSqlDatabase &d) { return saleSettlement().remove(d, m_payment); });
        else if (path == u"settlement: settled in cash at once"_s)
            done = edit([&] { saleSettlement().settleInCash(kCashBox, u"1405/09/20"_s, {}); });
        else if (path == u"sales return: edit"_s)
            done = edit([&] { saveSalesReturn(db, m_return, kReturnUser); });
        else if (path == u"sales return: refund"_s)
            done = edit([&] { refundSalesReturn(db, m_return, kReturnUser, kCashBox); });
        else if (path == u"sales return: delete"_s)
            done = remove([&](const QSqlDatabase &d) {
                // The lambda returns true whenever the call comes back, so a refusal has to leave
                // the store as an exception to be noticed. The edit paths likewise drop what the
                // store returns, such as the PaymentCheck of a payment.
                deleteSalesReturn(d, m_return.number, true);
                return true;
            });
        else if (path == u"purchase: edit"_s || path == u"purchase return: edit"_s)
            done = edit([&] {
                const PurchaseInvoice &p =
                    kind == InvoiceKind::Purchase ? m_purchase : m_purchaseReturn;
                const int user =
                    kind == InvoiceKind::Purchase ? kPurchaseUser : kPurchaseReturnUser;
                savePurchase(db, p, FormMode::Edit, user);
            });
        else if (path == u"purchase: edit with its cash payment"_s)
            done = edit([&] {
                savePurchase(db, m_purchase, FormMode::Edit, kPurchaseUser,
                             CashPayment{kCashBox, m_purchase.total});
            });
        else if (path == u"purchase: delete"_s || path == u"purchase return: delete"_s)
            done = remove([&](const QSqlDatabase &d) {
                deletePurchase(d, number, kind, true);
                return true;
            });
        else
            QFAIL("a path of the table is not run");

        QVERIFY(!done);
        // A transaction left open by the refusal would take in whatever this connection does next,
        // so it must have been ended.
        QVERIFY(!Transaction::isOpen(db));
        QCOMPARE(m_desktop->takeMessages(), QStringList{deleting ? kDeleteGone : kEditGone});
        QCOMPARE(headers(number, kind), 0);
        QCOMPARE(everything(), before);
    }

    // A document deleted with some of its ledger rows kept (a return's refund, a
    // purchase's cash payment): the next document of its kind, proposed and saved at
    // this station, takes a number past them and leaves them as they were.
    void newDocumentNumbersPastKeptRows_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("paid");
        QTest::newRow("sales return, refund kept; new return") << u"return"_s << false;
        QTest::newRow("sales return, refund kept; new refunded return") << u"return"_s << true;
        QTest::newRow("purchase, payment kept; new purchase") << u"purchase"_s << false;
        QTest::newRow("purchase, payment kept; new cash purchase") << u"purchase"_s << true;
    }

    void newDocumentNumbersPastKeptRows()
    {
        QFETCH(QString, document);
        QFETCH(bool, paid);
        const QSqlDatabase db = m_db->db();
        const bool isReturn = document == u"return"_s;
        const InvoiceKind kind = isReturn ? InvoiceKind::SalesReturn : InvoiceKind::Purchase;
        qint64 deleted = 0;
        if (isReturn) {
            SalesReturn refunded = m_return;
            refundSalesReturn(db, refunded, kReturnUser, kCashBox);
            deleted = refunded.number;
            atOtherStation(
                [&](const QSqlDatabase &other) { deleteSalesReturn(other, deleted, false); });
        } else {
            deleted = m_purchase.number;
            atOtherStation(
                [&](const QSqlDatabase &other) { deletePurchase(other, deleted, kind, false); });
        }
        const QString kept = ledgerUnder(deleted, kind);
        QVERIFY(!kept.isEmpty());
        // The header is gone, so counting headers alone would offer the deleted number again.
        // Getting deleted + 1 shows that the kept ledger rows count as well.
        QCOMPARE(proposeInvoiceNumber(db, kind), deleted + 1);

        qint64 next = 0;
        if (isReturn) {
            addFoodLine(kReturnUser, 14, 1, 640'000);
            // The party differs from the deleted return's, so a kept row rewritten for the new
            // document would show up in ledgerUnder().
            SalesReturn fresh = returnOf(kOtherSupplier);
            if (paid)
                refundSalesReturn(db, fresh, kReturnUser, kCashBox);
            else
                saveSalesReturn(db, fresh, kReturnUser);
            next = fresh.number;
        } else {
            addGoodsLine(kPurchaseUser, 41, 3.25, 1'200'000);
            const PurchaseInvoice fresh = purchaseOf(kind, 3'900'000, kOtherSupplier);
            next = savePurchase(db, fresh, FormMode::Insert, kPurchaseUser,
                                paid ? std::optional(CashPayment{kCashBox, 3'900'000})
                                     : std::nullopt);
            // The new purchase opened and saved unchanged.
            const PurchaseInvoice stored = *loadPurchase(db, next, kind, kPurchaseUser);
            // Saving again under the same number is a second occasion on which the wrong ledger
            // rows could be touched, so the kept rows are compared only after it.
            savePurchase(db, stored, FormMode::Edit, kPurchaseUser);
        }
        QCOMPARE(next, deleted + 1);
        QCOMPARE(ledgerUnder(deleted, kind), kept);
        QCOMPARE(headers(deleted, kind), 0);
    }
};

QTEST_MAIN(tst_stale_documents)
#include "tst_stale_documents.moc"
