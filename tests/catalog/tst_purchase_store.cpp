/*
 * Tests how purchase and purchase return invoices are totalled, saved, loaded, edited and deleted.
 * Lines are put into a user's scratch rows, savePurchase stores them in BDetailFact under the
 * invoice's number and kind and writes matching legs to the ledger table BMali, and a cash payment
 * adds a leg of its own with document 17. ledger and savedLines turn those rows into text, so one
 * comparison catches missing, extra and wrong rows alike.
 */
#include "catalog/purchase_store.h"
#include "catalog/register.h"
#include "catalog_rows.h"
#include "core/amounts.h"
#include "core/clock.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "database_test.h"
#include "sales/invoice_numbers.h"
#include "sales/scratch_lines.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace catalog_rows;

namespace {

// The edit test loads as user 9, so that its scratch lines are separate from this user's.
constexpr int kUser = 3;
constexpr double kSupplier = 70;

// The invoice's ledger rows as "debit/kind > credit/kind amount [document] text", in
// the order they were written.
QStringList ledger(qint64 number, InvoiceKind kind)
{
    // Number and kind are both needed, since a purchase and a return can each be number 1.
    QSqlQuery q = sqlExec(u"SELECT Mali02, Mali23, Mali03, Mali24, Mali05, Mali21, Mali10"
                          " FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2 ORDER BY Mali01"_s,
                          {{"p1", number}, {"p2", kindCode(kind)}});
    QStringList rows;
    while (q.next())
        rows.append(u"%1/%2 > %3/%4 %5 [%6] %7"_s.arg(q.value(0).toDouble())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toDouble())
                        .arg(q.value(3).toInt())
                        .arg(q.value(4).toDouble())
                        .arg(q.value(5).toInt())
                        .arg(q.value(6).toString()));
    return rows;
}

QStringList savedLines(qint64 number, InvoiceKind kind)
{
    QSqlQuery q = sqlExec(u"SELECT DFact04, DFact06, DFact07, DFact09 FROM BDetailFact"
                          " WHERE DFact01 = :p1 AND DFact02 = :p2 ORDER BY DFact04"_s,
                          {{"p1", number}, {"p2", kindCode(kind)}});
    QStringList rows;
    while (q.next())
        rows.append(u"%1:%2:%3x%4"_s.arg(q.value(0).toInt())
                        .arg(q.value(1).toLongLong())
                        .arg(q.value(2).toDouble())
                        .arg(q.value(3).toDouble()));
    return rows;
}

// The rows live in the database under the user number, not in the ScratchLines object, which is
// why short-lived objects are enough here and in the tests.
void addLine(const QSqlDatabase &db, qint64 item, double quantity, double price)
{
    ScratchLine line;
    line.warehouse = 1;
    line.item = item;
    line.quantity = quantity;
    line.unit = 1;
    line.price = price;
    line.name = u"ماده %1"_s.arg(item);
    ScratchLines(db, kUser).add(line);
}

// Leaves the number unset, as an insert gets its number from savePurchase, and sets no discount,
// VAT or payment; a test adds what it needs.
PurchaseInvoice invoiceOf(InvoiceKind kind, double total)
{
    PurchaseInvoice inv{kind};
    inv.date = u"1403/05/10"_s;
    inv.supplier = kSupplier;
    inv.total = total;
    return inv;
}

void addCashBox(int code, const QString &name, double opening)
{
    sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (:p1, :p2, 1)"_s,
            {{"p1", code}, {"p2", name}});
    // The opening balance is a ledger row debiting the box. Its id is the negated box code, so two
    // boxes do not clash with each other or with positive ids. It sets no invoice number or kind,
    // so ledger does not pick it up.
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
            " Mali06, Mali07, Mali21) VALUES (:p1, :p2, 1, 3, 3, '1403/01/01', :p3, 6, 1, 1)"_s,
            {{"p1", -double(code)}, {"p2", double(code)}, {"p3", opening}});
}

} // namespace

class tst_purchase_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalog(); }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2024, 8, 1), QTime(9, 30))));
        addParty(kSupplier, u"بنکدار"_s, PartyRole::Seller);
    }

    void totals_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("additions");
        QTest::addColumn<double>("deductions");
        QTest::addColumn<double>("taxPercent");
        QTest::addColumn<double>("taxFixed");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QString>("payable");
        // 10 percent of 1000 is a discount of 100, and VAT is 9 percent of the remaining 900,
        // which is 81; additions and deductions do not enter the VAT base. Payable is 1000 - 100 +
        // 50 - 20 + 81 = 1011.
        QTest::newRow("all four") << 1000.0 << 10.0 << 50.0 << 20.0 << 9.0 << 0.0 << 100.0 << 81.0
                                  << u"1,011"_s;
        QTest::newRow("fixed VAT on top")
            << 2000.0 << 0.0 << 0.0 << 0.0 << 0.0 << 35.0 << 0.0 << 35.0 << u"2,035"_s;
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << 0.0 << 9.0 << 0.0 << 0.0 << 0.0 << u"0"_s;
    }
    void totals()
    {
        QFETCH(double, total);
        QFETCH(double, percent);
        QFETCH(double, additions);
        QFETCH(double, deductions);
        QFETCH(double, taxPercent);
        QFETCH(double, taxFixed);
        const PurchaseTotals t =
            purchaseTotals(total, percent, additions, deductions, taxPercent, taxFixed);
        QTEST(t.discount, "discount");
        QTEST(t.vat, "vat");
        QTEST(GroupDigits(QString::number(t.payable)), "payable");
    }

    // Each leg only under its condition; discount and deductions make one leg, whose
    // text has two blanks before the number.
    void purchaseLegs_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("deductions");
        QTest::addColumn<double>("additions");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QStringList>("legs");
        // A leg reads debit first: account 9 is debited and supplier 70 credited with the total.
        // Discount and deductions run the other way, 100 + 20 = 120 from the supplier to account
        // 10, while additions and VAT credit the supplier again. A zero figure writes no leg.
        QTest::newRow("total only") << 0.0 << 0.0 << 0.0 << 0.0
                                    << QStringList{u"9/9 > 70/5 1000 [16] فاکتور خريد شماره 1"_s};
        QTest::newRow("discount and deductions")
            << 100.0 << 20.0 << 0.0 << 0.0
            << QStringList{u"9/9 > 70/5 1000 [16] فاکتور خريد شماره 1"_s,
                           u"70/5 > 10/10 120 [16] فاکتور خريد شماره  1"_s};
        QTest::newRow("every leg") << 0.0 << 5.0 << 50.0 << 81.0
                                   << QStringList{u"9/9 > 70/5 1000 [16] فاکتور خريد شماره 1"_s,
                                                  u"70/5 > 10/10 5 [16] فاکتور خريد شماره  1"_s,
                                                  u"11/11 > 70/5 50 [16] فاکتور خريد شماره 1"_s,
                                                  u"22/22 > 70/5 81 [16] فاکتور خريد شماره 1"_s};
    }
    void purchaseLegs()
    {
        QFETCH(double, discount);
        QFETCH(double, deductions);
        QFETCH(double, additions);
        QFETCH(double, vat);
        addLine(m_db->db(), 5, 2, 500);
        PurchaseInvoice inv = invoiceOf(InvoiceKind::Purchase, 1000);
        inv.discount = discount;
        inv.deductions = deductions;
        inv.additions = additions;
        inv.vat = vat;
        const qint64 number = savePurchase(m_db->db(), inv, FormMode::Insert, kUser);
        QCOMPARE(number, 1);
        QTEST(ledger(1, InvoiceKind::Purchase), "legs");
        QCOMPARE(savedLines(1, InvoiceKind::Purchase), QStringList{u"1:5:2x500"_s});
    }

    void returnLegsAndNumbers()
    {
        // Three purchases come first to show that returns count on their own: the return below is
        // still number 1. These are saved with nothing in the scratch, so an invoice without lines
        // is accepted.
        for (int i = 0; i < 3; ++i)
            savePurchase(m_db->db(), invoiceOf(InvoiceKind::Purchase, 100), FormMode::Insert,
                         kUser);
        addLine(m_db->db(), 8, 5, 100);
        PurchaseInvoice ret = invoiceOf(InvoiceKind::PurchaseReturn, 500);
        ret.deductions = 20;
        ret.additions = 10;
        QCOMPARE(returnPayable(ret.total, ret.additions, ret.deductions), 490.0);
        QCOMPARE(savePurchase(m_db->db(), ret, FormMode::Insert, kUser), 1);
        // The legs mirror those of a purchase: the supplier is debited with the 500 and the
        // additions, and credited with the deductions.
        QCOMPARE(ledger(1, InvoiceKind::PurchaseReturn),
                 QStringList({u"70/5 > 24/24 500 [16] فاکتور برگشت از خريد شماره 1"_s,
                              u"25/25 > 70/5 20 [16] فاکتور برگشت از خريد شماره  1"_s,
                              u"70/5 > 26/26 10 [16] فاکتور برگشت از خريد شماره 1"_s}));
        const QVariant paid =
            sqlValue(u"SELECT SFact10 FROM BSarFact WHERE SFact01 = 1 AND SFact02 = :p1"_s,
                     {{"p1", kindCode(InvoiceKind::PurchaseReturn)}});
        // A return saved without a payment leaves the paid column null, not zero.
        QVERIFY(paid.isNull());
    }

    // The number shown is only a proposal: a second save under the same proposal gets
    // the next number and leaves the first invoice's lines alone.
    void twoSavesNeverShareANumber()
    {
        PurchaseInvoice inv = invoiceOf(InvoiceKind::Purchase, 300);
        inv.number = proposeInvoiceNumber(m_db->db(), InvoiceKind::Purchase);
        addLine(m_db->db(), 1, 1, 300);
        QCOMPARE(savePurchase(m_db->db(), inv, FormMode::Insert, kUser), 1);
        ScratchLines(m_db->db(), kUser).clear();
        addLine(m_db->db(), 2, 3, 100);
        QCOMPARE(savePurchase(m_db->db(), inv, FormMode::Insert, kUser), 2);
        QCOMPARE(savedLines(1, InvoiceKind::Purchase), QStringList{u"1:1:1x300"_s});
        QCOMPARE(savedLines(2, InvoiceKind::Purchase), QStringList{u"1:2:3x100"_s});
    }

    // An edit replaces lines and legs, keeps the cash payment and moves its debit party
    // to a changed supplier; loading gives back what was saved.
    void editKeepsThePaymentWithTheSupplier()
    {
        addParty(71, u"پخش"_s, PartyRole::Seller);
        addCashBox(1, u"صندوق"_s, 5000);
        addLine(m_db->db(), 1, 2, 250);
        addLine(m_db->db(), 2, 1, 500);
        PurchaseInvoice inv = invoiceOf(InvoiceKind::Purchase, 1000);
        inv.cashPaid = 1000;
        inv.discountPercent = u"10"_s;
        inv.discount = 100;
        inv.taxPercent = 9;
        inv.vat = 81;
        // The payment names cash box 1 and the amount; its leg is written after the invoice's own,
        // which is why the check takes the last row.
        const qint64 number =
            savePurchase(m_db->db(), inv, FormMode::Insert, kUser, CashPayment{1, 1000});
        QCOMPARE(ledger(number, InvoiceKind::Purchase).last(),
                 u"70/5 > 1/1 1000 [17] فاکتور خريد شماره 1"_s);

        // Loading also copies the stored lines into user 9's scratch: 2 x 250 + 1 x 500 = 1000.
        const auto loaded = loadPurchase(m_db->db(), number, InvoiceKind::Purchase, 9);
        QVERIFY(loaded);
        QCOMPARE(loaded->discountPercent, u"10"_s);
        QCOMPARE(loaded->vat, 81.0);
        QCOMPARE(loaded->cashPaid, 1000.0);
        QCOMPARE(ScratchLines(m_db->db(), 9).total(), 1000.0);

        PurchaseInvoice edited = *loaded;
        edited.supplier = 71.0;
        ScratchLines(m_db->db(), 9).add(ScratchLines(m_db->db(), 9).lines().first());
        edited.total = ScratchLines(m_db->db(), 9).total();
        // With both at zero the discount and VAT legs of the first save must disappear.
        edited.discount = 0;
        edited.vat = 0;
        savePurchase(m_db->db(), edited, FormMode::Edit, 9);
        QCOMPARE(savedLines(number, InvoiceKind::Purchase),
                 QStringList({u"1:1:2x250"_s, u"2:2:1x500"_s, u"3:1:2x250"_s}));
        // The payment now comes first because its row was kept while the document 16 legs were
        // written anew with higher ids. Its debit side has moved from 70 to 71, but its amount
        // stays 1000.
        QCOMPARE(ledger(number, InvoiceKind::Purchase),
                 QStringList({u"71/5 > 1/1 1000 [17] فاکتور خريد شماره 1"_s,
                              u"9/9 > 71/5 1500 [16] فاکتور خريد شماره 1"_s}));
    }

    void cashBoxBalance_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("refused");
        // Paying out exactly the balance is allowed; one more is refused, and the value returned
        // is the 5000 in the box, not the 1 that is missing.
        QTest::newRow("the balance") << 5000.0 << false;
        QTest::newRow("one rial more") << 5001.0 << true;
    }
    void cashBoxBalance()
    {
        QFETCH(double, amount);
        QFETCH(bool, refused);
        // Box 4 is inserted first, so getting box 2 for -1 shows that insertion order does not
        // decide. Asking for box 4 by its code gives that box.
        addCashBox(4, u"دوم"_s, 100);
        addCashBox(2, u"اصلي"_s, 5000);
        QCOMPARE(paymentCashBox(m_db->db(), -1), 2.0);
        QCOMPARE(paymentCashBox(m_db->db(), 4), 4.0);
        const auto shortfall = cashBoxShortfall(m_db->db(), 2, amount, u"1403/05/11"_s);
        QCOMPARE(shortfall.has_value(), refused);
        if (refused)
            QCOMPARE(*shortfall, 5000.0);
    }

    void deleteLeavesThePaymentWhenAsked()
    {
        addCashBox(1, u"صندوق"_s, 5000);
        addLine(m_db->db(), 1, 1, 700);
        PurchaseInvoice inv = invoiceOf(InvoiceKind::Purchase, 700);
        inv.cashPaid = 700;
        savePurchase(m_db->db(), inv, FormMode::Insert, kUser, CashPayment{1, 700});
        // False keeps the payment: the lines and the document 16 legs go, the document 17 leg
        // stays.
        deletePurchase(m_db->db(), 1, InvoiceKind::Purchase, false);
        QCOMPARE(ledger(1, InvoiceKind::Purchase),
                 QStringList{u"70/5 > 1/1 700 [17] فاکتور خريد شماره 1"_s});
        QVERIFY(savedLines(1, InvoiceKind::Purchase).isEmpty());

        // The invoice is gone: a second delete is refused and, in its transaction,
        // takes the payment with it into the rollback.
        {
            // Nothing commits t, so the end of the block rolls the deletion back; the count that
            // follows has to stand outside it.
            Transaction t(m_db->db());
            QVERIFY_THROWS_EXCEPTION(RowGone,
                                     deletePurchase(m_db->db(), 1, InvoiceKind::Purchase, true));
        }
        QCOMPARE(ledger(1, InvoiceKind::Purchase).size(), 1);

        // The next purchase numbers past the kept payment, and its delete with the
        // payment leaves nothing of it; the kept one stays.
        addLine(m_db->db(), 1, 1, 700);
        const qint64 next =
            savePurchase(m_db->db(), inv, FormMode::Insert, kUser, CashPayment{1, 700});
        // Invoice 1 no longer exists, so counting invoices alone would give 1 again and this
        // invoice would share its number with the kept payment.
        QCOMPARE(next, 2);
        deletePurchase(m_db->db(), next, InvoiceKind::Purchase, true);
        QVERIFY(ledger(next, InvoiceKind::Purchase).isEmpty());
        // Loading a number that no longer exists gives an empty result.
        QVERIFY(!loadPurchase(m_db->db(), next, InvoiceKind::Purchase, kUser));
        QCOMPARE(ledger(1, InvoiceKind::Purchase).size(), 1);
    }
};

QTEST_MAIN(tst_purchase_store)
#include "tst_purchase_store.moc"
