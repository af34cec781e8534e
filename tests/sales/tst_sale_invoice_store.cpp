/*
 * Saves, loads, edits and deletes sale invoices against a test database and reads the rows back.
 * An invoice reaches save() in two halves: header and amounts in a SaleInvoice, goods in the
 * scratch lines of one user, which addLine() fills beforehand and load() refills from the saved
 * invoice. The written header, lines and postings are tied by the invoice number that save()
 * returns, which can differ from the one passed in. postings() and savedLines() turn rows into
 * short strings, so a case compares a whole invoice at once and a wrong column shows up as a
 * suffix. Later cases add a second connection, for a receipt changed elsewhere and for two saves
 * at once.
 */
#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "database_test.h"
#include "other_station.h"
#include "sales/invoice_numbers.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_list_store.h"
#include "sales/scratch_lines.h"
#include "treasury/money_store.h"

#include <QSqlQuery>
#include <QTest>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The user whose scratch lines the store under test reads; kUser + 1 stands for somebody else
// whose lines must stay out of the invoice.
constexpr int kUser = 3;

// Left out, referrer and percent are invalid QVariants and the party has no referrer. legs()
// passes 7 and 5 for party 2, which makes party 7 earn 5 % of that party's invoices.
void addParty(const QSqlDatabase &db, double code, const QString &name, QVariant referrer = {},
              QVariant percent = {})
{
    sqlExec(db,
            u"INSERT INTO BCustomer (Cust01, Cust02, Cust15, Cust32, Cust33)"
            " VALUES (:p1, :p2, 0, :p3, :p4)"_s,
            {{"p1", code}, {"p2", name}, {"p3", referrer}, {"p4", percent}});
}

// Adds to the user's scratch lines, not to a saved invoice: nothing reaches BDetailFact until a
// store of the same user saves.
void addLine(const QSqlDatabase &db, int user, qint64 food, double quantity, double price)
{
    ScratchLine line;
    line.item = food;
    line.quantity = quantity;
    line.price = price;
    line.name = u"غذا %1"_s.arg(food);
    // Odd food codes go to the kitchen and even ones do not, so a mix such as 10, 11, 12 covers
    // both values.
    line.kitchen = food % 2 == 1;
    ScratchLines(db, user).add(line);
}

// A ready invoice of party 1 and sale kind 1, its amounts as given.
SaleInvoice invoice(double total, double payable)
{
    SaleInvoice inv;
    // Only a proposal on an insert: twoStationsSaveAtOnce() passes 1 twice and gets 1 and 2 back.
    inv.number = 1;
    inv.date = u"1402/05/01"_s;
    inv.party = 1.0;
    inv.saleKind = 1;
    inv.total = total;
    inv.payable = payable;
    // The cashier and cash box are unlike the other codes used here, so headerColumns() would
    // notice if they were swapped or written to another column.
    inv.cashier = 40;
    inv.cashBox = 2;
    return inv;
}

// An invoice's postings as "debit/kind>credit/kind amount text", in the order written.
QStringList postings(qint64 number)
{
    // Ordered by document number, which makes the order of the legs part of what is compared.
    // Mali21 = 16 picks the invoice's own postings and leaves out settlement rows of the same
    // invoice, such as kinds 3, 5 and 18.
    QSqlQuery q = sqlExec(u"SELECT Mali02, Mali23, Mali03, Mali24, Mali05, Mali10, Mali06,"
                          " Mali07, Mali18, Mali04 FROM BMali WHERE Mali16 = :p1 AND Mali21 = 16"
                          " ORDER BY Mali01"_s,
                          {{"p1", number}});
    QStringList list;
    while (q.next()) {
        // The amount is printed with format 'f' and no decimals because the default format keeps
        // six significant digits: 3000000 would come out as 3e+06.
        QString row = u"%1/%2>%3/%4 %5 %6"_s.arg(q.value(0).toDouble())
                          .arg(q.value(1).toInt())
                          .arg(q.value(2).toDouble())
                          .arg(q.value(3).toInt())
                          .arg(q.value(4).toDouble(), 0, 'f', 0)
                          .arg(q.value(5).toString());
        // Every leg is an invoice posting of a sale, collected, on the invoice's date.
        if (q.value(6).toInt() != 5 || q.value(7).toInt() != 1 || q.value(8).toInt() != 1 ||
            q.value(9).toString() != u"1402/05/01"_s)
            row += u" (bad kinds)"_s;
        list << row;
    }
    return list;
}

// Gives each line as "line number:food:quantity:price", in line order. The date must be the
// invoice's, and DFact05 and DFact08 must be NULL; a line that breaks this gets a suffix and so
// fails the comparison.
QStringList savedLines(qint64 number)
{
    QSqlQuery q = sqlExec(u"SELECT DFact04, DFact06, DFact07, DFact09, DFact03,"
                          " DFact05, DFact08 FROM BDetailFact"
                          " WHERE DFact01 = :p1 AND DFact02 = 1 ORDER BY DFact04"_s,
                          {{"p1", number}});
    QStringList list;
    while (q.next()) {
        list << u"%1:%2:%3:%4"_s.arg(q.value(0).toInt())
                    .arg(q.value(1).toLongLong())
                    .arg(q.value(2).toDouble())
                    .arg(q.value(3).toDouble());
        if (q.value(4).toString() != u"1402/05/01"_s || !q.value(5).isNull() ||
            !q.value(6).isNull())
            list.last() += u" (bad columns)"_s;
    }
    return list;
}

// The table name goes into the SQL as text, since a name cannot be bound as a parameter; pass
// fixed names.
int rowCount(const QString &table)
{
    return sqlValue(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt();
}

// Ends in one space before the number. The discount leg's text has two spaces there, so its
// expected strings are written out in full instead of using this constant.
const QString kText = u"فاکتور فروش شماره "_s;

} // namespace

// Lets a SaleInvoice be stored as a test data column, which legs_data() fills and QFETCH reads in
// legs().
Q_DECLARE_METATYPE(SaleInvoice)

class tst_sale_invoice_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCatalog();
        // The fixed time is 21:05 on the day that is 1402/05/01 in the Jalali calendar, the date
        // invoice() uses. The stamps expected in legs() and headerColumns() depend on it.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(21, 5))));
    }

    void refusalsInOrder()
    {
        SaleInvoiceStore store(m_db->db(), kUser);
        SaleInvoice empty;
        // Refusals are gathered rather than stopping at the first, and their order counts: party,
        // then goods, then sale kind.
        QCOMPARE(store.refusals(empty, FormMode::Insert),
                 (QStringList{u"لطفا نام مشتري را وارد نمائيد"_s, u"کالايي براي ثبت وجود ندارد"_s,
                              u"لطفا مدل فروش را تعيين نمائيد"_s}));
        // Another user's lines are not this invoice's.
        addLine(m_db->db(), kUser + 1, 10, 1, 100);
        // The invoice itself is complete, so the single refusal left is the one for having no
        // goods.
        QCOMPARE(store.refusals(invoice(100, 100), FormMode::Insert).size(), 1);

        addLine(m_db->db(), kUser, 10, 1, 100);
        QVERIFY(store.refusals(invoice(100, 100), FormMode::Insert).isEmpty());
        // One line of quantity 0 refuses the whole invoice, although the line before it is good.
        addLine(m_db->db(), kUser, 11, 0, 100);
        QCOMPARE(store.refusals(invoice(100, 100), FormMode::Insert),
                 QStringList{u"تعداد هر سطر بايد بيشتر از صفر باشد"_s});
    }

    void courierInvoiceIsNotEdited()
    {
        addParty(m_db->db(), 1, u"علي"_s);
        addParty(m_db->db(), 9, u"پيک"_s);
        addLine(m_db->db(), kUser, 10, 1, 100000);
        SaleInvoiceStore store(m_db->db(), kUser);
        SaleInvoice inv = invoice(100000, 120000);
        inv.courier = 9.0;
        inv.courierCost = 20000;
        // The saved number goes back into inv, because the edit check below has to find this
        // invoice.
        inv.number = store.save(inv, FormMode::Insert);
        QCOMPARE(store.refusals(inv, FormMode::Edit),
                 QStringList{u"فاکتور ارسال شده با پيک قابل ويرايش نمي باشد"_s});
        // The same invoice passes as a new one, so the courier rule belongs to editing. It also
        // shows that save() leaves the scratch lines in place; without them the refusal for
        // missing goods would appear.
        QVERIFY(store.refusals(inv, FormMode::Insert).isEmpty());
    }

    void legs_data()
    {
        QTest::addColumn<SaleInvoice>("inv");
        QTest::addColumn<QStringList>("legs");

        // The sale is posted at its full 100000 and the discount goes back to the party as a leg
        // of its own: 100000 - 10000 = 90000, the payable.
        SaleInvoice discount = invoice(100000, 90000);
        discount.discount = 10000;
        discount.discountPercent = u"10"_s;
        QTest::newRow("discount only") << discount
                                       << QStringList{u"1/5>12/12 100000 "_s + kText + u"1"_s,
                                                      u"13/13>1/5 10000 فاکتور فروش شماره  1"_s};

        SaleInvoice courier = invoice(100000, 120000);
        courier.courier = 9.0;
        courier.courierCost = 20000;
        // The party is debited 100000 for the goods and 20000 for delivery, then credited 120000
        // as the courier takes over the whole payable. The party's balance from this invoice is
        // zero and the courier owes the money.
        QTest::newRow("courier") << courier
                                 << QStringList{u"1/5>12/12 100000 "_s + kText + u"1"_s,
                                                u"1/5>15/15 20000 "_s + kText + u"1"_s,
                                                u"9/16>1/5 120000 "_s + kText + u"1"_s};

        // Discount and deductions share one leg, 13000 + 2000 = 15000, while additions and VAT
        // have one each. The party's legs add up to the payable: 130000 - 15000 + 5000 + 11530 =
        // 131530.
        SaleInvoice all = invoice(130000, 131530);
        all.discount = 13000;
        all.deductions = 2000;
        all.additions = 5000;
        all.vat = 11530;
        QTest::newRow("deductions, additions, VAT")
            << all
            << QStringList{u"1/5>12/12 130000 "_s + kText + u"1"_s,
                           u"13/13>1/5 15000 فاکتور فروش شماره  1"_s,
                           u"1/5>14/14 5000 "_s + kText + u"1"_s,
                           u"1/5>18/18 11530 "_s + kText + u"1"_s};

        SaleInvoice referred = invoice(200000, 200000);
        referred.party = 2.0;
        // Party 2 was brought in by party 7 at 5 %, so 200000 gives 7 a commission of 10000. That
        // leg has its own text, naming the referred party.
        QTest::newRow("referrer") << referred
                                  << QStringList{
                                         u"2/5>12/12 200000 "_s + kText + u"1"_s,
                                         u"27/27>7/5 10000 پورسانت جهت معرفي رضا فاكتور فروش 1"_s};
        // The commission is the last leg, after the VAT's.
        SaleInvoice referredWithVat = invoice(130000, 141700);
        referredWithVat.party = 2.0;
        referredWithVat.vat = 11700;
        // The commission is taken from the payable with VAT in it: 5 % of 141700 is 7085, where 5
        // % of the total 130000 would be 6500.
        QTest::newRow("referrer and VAT")
            << referredWithVat
            << QStringList{u"2/5>12/12 130000 "_s + kText + u"1"_s,
                           u"2/5>18/18 11700 "_s + kText + u"1"_s,
                           u"27/27>7/5 7085 پورسانت جهت معرفي رضا فاكتور فروش 1"_s};
    }

    void legs()
    {
        QFETCH(SaleInvoice, inv);
        QFETCH(QStringList, legs);
        // Every data row gets the same parties; the row's invoice decides which of them take part.
        addParty(m_db->db(), 1, u"علي"_s);
        addParty(m_db->db(), 2, u"رضا"_s, 7.0, 5.0);
        addParty(m_db->db(), 7, u"معرف"_s);
        addParty(m_db->db(), 9, u"پيک"_s);
        // The line is worth 2 x 50000 = 100000 whatever the row's total is. The legs follow the
        // amounts in the SaleInvoice, and save() does not work them out again from the lines.
        addLine(m_db->db(), kUser, 10, 2, 50000);
        const qint64 number = SaleInvoiceStore(m_db->db(), kUser).save(inv, FormMode::Insert);
        QCOMPARE(number, 1);
        QCOMPARE(postings(number), legs);
        // Each leg is a document of its own number.
        QCOMPARE(sqlValue(u"SELECT COUNT(DISTINCT Mali01) FROM BMali"_s).toInt(), legs.size());
        // One dash joins date and time here, while the header's stamp in SFact09 has two.
        QCOMPARE(sqlValue(u"SELECT MAX(Mali20) FROM BMali"_s).toString(),
                 u"1402/05/01-21:05:00"_s);
    }

    void headerColumns()
    {
        addParty(m_db->db(), 1, u"علي"_s);
        addLine(m_db->db(), kUser, 10, 2, 50000);
        SaleInvoiceStore store(m_db->db(), kUser);
        SaleInvoice inv = invoice(100000, 100000);
        // Description and the tax settings have no leg in BMali, so they are checked through the
        // header and through load().
        inv.description = u"بدون پياز"_s;
        inv.taxPercent = 9;
        inv.taxFixed = 1000;
        const qint64 number = store.save(inv, FormMode::Insert);
        QSqlQuery q = sqlExec(u"SELECT SFact09, SFact14, SFact15, SFact16, SFact20, SFact21,"
                              " SFact22, SFact23, SFact24, SFact26 FROM BSarFact"
                              " WHERE SFact01 = :p1 AND SFact02 = 1"_s,
                              {{"p1", number}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u"1402/05/01--21:05:00"_s);
        // These positions are SFact14 and SFact20 to SFact24, which must be NULL for an invoice
        // without courier or sub-customer, not zero or empty text.
        for (int column : {1, 4, 5, 6, 7, 8})
            QVERIFY2(q.value(column).isNull(), qPrintable(QString::number(column)));
        QCOMPARE(q.value(2).toDouble(), 40.0);
        QCOMPARE(q.value(3).toInt(), 2);
        QCOMPARE(q.value(9).toDouble(), 9.0);

        // Loading gives back what was saved, and the lines as the user's own.
        ScratchLines(m_db->db(), kUser).clear();
        // A line of another user, there to show that load() replaces the lines of its own user and
        // touches no one else's.
        addLine(m_db->db(), kUser + 1, 11, 1, 1);
        const std::optional<SaleInvoice> loaded = store.load(number);
        QVERIFY(loaded);
        QCOMPARE(loaded->description, inv.description);
        QCOMPARE(loaded->total, 100000.0);
        QCOMPARE(loaded->taxFixed, 1000.0);
        QVERIFY(loaded->courier.isNull());
        QVERIFY(!loaded->subCustomer);
        // 2 x 50000, so quantity and price both came back from the saved line.
        QCOMPARE(ScratchLines(m_db->db(), kUser).total(), 100000.0);
        QCOMPARE(ScratchLines(m_db->db(), kUser + 1).lines().size(), 1);
        QVERIFY(!store.load(99));
        // A number that does not exist still empties the user's lines, so goods of the invoice
        // loaded before cannot be saved under another one.
        QVERIFY(ScratchLines(m_db->db(), kUser).lines().isEmpty());
    }

    void resaveReplacesLinesAndPostings()
    {
        const QSqlDatabase db = m_db->db();
        addParty(db, 1, u"علي"_s);
        addParty(db, 5, u"حسن"_s);
        addLine(db, kUser, 10, 1, 1000);
        addLine(db, kUser, 11, 2, 2000);
        addLine(db, kUser, 12, 3, 3000);
        SaleInvoiceStore store(db, kUser);
        SaleInvoice inv = invoice(14000, 14000);
        // The VAT adds a second leg to the first save. The edit sets it to 0, and the leg has to
        // disappear rather than stay behind.
        inv.vat = 100;
        const qint64 number = store.save(inv, FormMode::Insert);
        QCOMPARE(savedLines(number).size(), 3);
        // A cash settlement and a courier settlement of the invoice.
        for (int kind : {3, 18})
            sqlExec(
                db,
                u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali16,"
                " Mali18, Mali21, Mali23, Mali24) VALUES (:p1, 2, :p2, '1402/05/01', 500,"
                " :p3, 1, :p4, 1, 5)"_s,
                {{"p1", 100 + kind}, {"p2", kind == 3 ? 1.0 : 9.0}, {"p3", number}, {"p4", kind}});

        // Called for its effect on the scratch lines; the returned header is not needed, as inv is
        // changed by hand below.
        store.load(number);
        ScratchLines lines(db, kUser);
        lines.remove(lines.lines().at(1).id);
        inv.number = number;
        inv.party = 5.0;
        inv.total = 10000;
        inv.vat = 0;
        QCOMPARE(store.save(inv, FormMode::Edit), number);
        QCOMPARE(savedLines(number), (QStringList{u"1:10:1:1000"_s, u"2:12:3:3000"_s}));
        QCOMPARE(postings(number), QStringList{u"5/5>12/12 10000 "_s + kText + u"1"_s});
        QCOMPARE(rowCount(u"BSarFact"_s), 1);
        const auto credit = [](int kind) {
            return sqlValue(u"SELECT Mali03 FROM BMali WHERE Mali21 = :p1"_s, {{"p1", kind}})
                .toDouble();
        };
        // The cash settlement was credited to party 1 and follows the invoice to party 5. The
        // courier's settlement was credited to 9, who is not the old party, and stays with him.
        QCOMPARE(credit(3), 5.0);
        QCOMPARE(credit(18), 9.0);
    }

    // The invoice's party changed by an edit: its card receipt follows while in hand;
    // collected by the card list at another station, it keeps the party who paid, and
    // the edit is refused naming it, writing nothing.
    void partyChangeMeetsTheCardReceipt_data()
    {
        QTest::addColumn<QString>("meanwhile"); // the card list's command, at another station
        QTest::addColumn<QString>("refusal");   // empty: the edit is saved
        QTest::newRow("not collected") << QString() << QString();
        QTest::newRow("collected") << u"collect"_s
                                   << u"شماره فيش : 5566\nموقعيت فيش : وصول شده\n"
                                      "اجازه ويرايش نداريد"_s;
        QTest::newRow("collected and taken back") << u"take back"_s << QString();
    }
    void partyChangeMeetsTheCardReceipt()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        const QSqlDatabase db = m_db->db();
        addParty(db, 1, u"علي محمدي فرد"_s);
        addParty(db, 5, u"حسن رضايي"_s);
        // 2.5 x 1,200,000 = 3,000,000, the invoice's total and the amount of the receipt below.
        addLine(db, kUser, 10, 2.5, 1'200'000);
        SaleInvoiceStore store(db, kUser);
        SaleInvoice inv = invoice(3'000'000, 3'000'000);
        const qint64 number = store.save(inv, FormMode::Insert);
        // The receipt credits party 1 and carries the invoice's number in Mali16. Its slip number
        // 5566 is what the refusal must name.
        sqlExec(db,
                u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali13, Mali16, Mali18, Mali21) VALUES (900, 30, 2, 1, 5,"
                " '1402/05/01', 3000000, 9, 2, '5566', :p1, 1, 5)"_s,
                {{"p1", number}});
        // Mali00 identifies the row itself; the other station and the final check of the payer
        // both use it.
        const qint64 card =
            sqlValue(db, u"SELECT Mali00 FROM BMali WHERE Mali01 = 900"_s).toLongLong();
        if (!meanwhile.isEmpty()) {
            // A connection of its own, so the change arrives as it would from another computer and
            // is not something the store's connection did itself.
            const OtherStation cardList(db);
            QVERIFY2(cardList.isOpen(), qPrintable(cardList.error()));
            setCardReceiptCollected(cardList.db(), card, true);
            // Collecting and taking back leaves the receipt in hand again, and the edit must go
            // through: the receipt's present state decides, not that it was touched.
            if (meanwhile == u"take back"_s)
                setCardReceiptCollected(cardList.db(), card, false);
        }
        // Taken after the other station's change, so a difference found later can only come from
        // the refused save.
        const QString before = dumpTables({u"BSarFact"_s, u"BMali"_s});

        store.load(number);
        inv.number = number;
        inv.party = 5.0;
        QString told;
        try {
            QCOMPARE(store.save(inv, FormMode::Edit), number);
        } catch (const RowGone &e) {
            told = e.userText();
        }
        // Holds for both outcomes: a refusal has to roll back as well, or the next work on this
        // connection would run inside the leftover transaction.
        QVERIFY(!Transaction::isOpen(db));
        QCOMPARE(told, refusal);
        const double payer =
            sqlValue(db, u"SELECT Mali03 FROM BMali WHERE Mali00 = :p1"_s, {{"p1", card}})
                .toDouble();
        if (!refusal.isEmpty()) {
            QCOMPARE(dumpTables({u"BSarFact"_s, u"BMali"_s}), before);
            QCOMPARE(payer, 1.0);
        } else {
            QCOMPARE(payer, 5.0);
        }
    }

    // An invoice deleted with its payments kept: the next invoice takes a number of
    // its own, not the deleted one's with its payments.
    void deletedInvoiceKeepsItsNumber()
    {
        const QSqlDatabase db = m_db->db();
        addParty(db, 1, u"علي"_s);
        addLine(db, kUser, 10, 1, 1000);
        SaleInvoiceStore store(db, kUser);
        const qint64 deleted = store.save(invoice(1000, 1000), FormMode::Insert);
        // A payment on the invoice, of kind 3. Deleting with false keeps this row, and it goes on
        // holding the number in Mali16.
        sqlExec(db,
                u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali16, Mali18,"
                " Mali21, Mali23, Mali24) VALUES (50, 2, 1, '1402/05/01', 1000, :p1, 1, 3, 1,"
                " 5)"_s,
                {{"p1", deleted}});
        Transaction t(db);
        deleteSaleInvoice(db, deleted, false);
        t.commit();
        // With the header gone, only the kept payment still shows that the number was used, so the
        // proposal has to look beyond BSarFact.
        QCOMPARE(proposeInvoiceNumber(db, InvoiceKind::Sale), deleted + 1);
        const qint64 next = store.save(invoice(1000, 1000), FormMode::Insert);
        QCOMPARE(next, deleted + 1);
        // The new invoice has its own postings and nothing else. Had it reused the old number, the
        // kept payment would be counted too and the invoice would look paid.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali WHERE Mali16 = :p1 AND Mali18 = 1"_s,
                          {{"p1", next}})
                     .toInt(),
                 postings(next).size());
    }

    void editedInvoiceWithoutHeaderIsSavedAnew()
    {
        addParty(m_db->db(), 1, u"علي"_s);
        addLine(m_db->db(), kUser, 10, 1, 100);
        // A bare header that occupies number 1. The edit of number 7 finds no header, so the
        // invoice is saved as a new one under the next free number, 2, and not under 7.
        sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02) VALUES (1, 1)"_s);
        SaleInvoice inv = invoice(100, 100);
        inv.number = 7;
        QCOMPARE(SaleInvoiceStore(m_db->db(), kUser).save(inv, FormMode::Edit), 2);
        QCOMPARE(savedLines(2), QStringList{u"1:10:1:100"_s});
    }

    // A failure anywhere in the save leaves nothing of the invoice behind.
    void failedSaveWritesNothing()
    {
        addParty(m_db->db(), 1, u"علي"_s);
        addParty(m_db->db(), 9, u"پيک"_s);
        addLine(m_db->db(), kUser, 10, 1, 100000);
        SaleInvoiceStore store(m_db->db(), kUser);
        int handedOver = 0;
        // save() calls this hook inside its own transaction and on its own connection, so an error
        // raised here must undo what was already written. The unknown table provokes a real
        // database error.
        store.courierSettlement = [&](const QSqlDatabase &db, Numbers &,
                                      const CourierHandOver &h) {
            ++handedOver;
            QCOMPARE(h.payable, 120000.0);
            QCOMPARE(h.courier, 9.0);
            sqlExec(db, u"SELECT * FROM BNoSuchTable"_s);
        };
        SaleInvoice inv = invoice(100000, 120000);
        inv.courier = 9.0;
        inv.courierCost = 20000;
        QVERIFY_THROWS_EXCEPTION(DbError, store.save(inv, FormMode::Insert));
        // Proves the save got as far as the hand-over; a failure before it would make the empty
        // tables below mean nothing.
        QCOMPARE(handedOver, 1);
        QCOMPARE(rowCount(u"BSarFact"_s), 0);
        QCOMPARE(rowCount(u"BDetailFact"_s), 0);
        QCOMPARE(rowCount(u"BMali"_s), 0);
        // The scratch line survives the failure, so the user can try again without entering the
        // goods anew.
        QCOMPARE(ScratchLines(m_db->db(), kUser).lines().size(), 1);
    }

    void twoStationsSaveAtOnce()
    {
        addParty(m_db->db(), 1, u"علي"_s);
        // Each user gets four lines with the user's own code as quantity, which makes mixed-up
        // lines visible in the sums below.
        for (int user : {1, 2})
            for (int i = 0; i < 4; ++i)
                addLine(m_db->db(), user, 10 + i, user, 1000);
        const ServerAddress server = m_db->server();
        qint64 numbers[2] = {0, 0};
        QString errors[2];
        // Every thread opens its own connection, since a QSqlDatabase may be used only in the
        // thread that created it. Errors go into the thread's own array slot and are checked after
        // join(), because a failed QVERIFY here would merely leave the lambda.
        const auto station = [&](int i) {
            ScopedDatabase s(server, baseDatabaseName());
            if (!s.isOpen()) {
                errors[i] = s.error();
                return;
            }
            try {
                numbers[i] = SaleInvoiceStore(s.db(), i + 1).save(invoice(1, 1), FormMode::Insert);
            } catch (const DbError &e) {
                errors[i] = e.message();
            }
        };
        std::thread a(station, 0);
        std::thread b(station, 1);
        a.join();
        b.join();
        QVERIFY2(errors[0].isEmpty(), qPrintable(errors[0]));
        QVERIFY2(errors[1].isEmpty(), qPrintable(errors[1]));
        // Either station may come first, so only the pair is fixed: both proposed 1, and the later
        // one must have moved on to 2.
        QCOMPARE(std::min(numbers[0], numbers[1]), 1);
        QCOMPARE(std::max(numbers[0], numbers[1]), 2);
        for (int i : {0, 1}) {
            QCOMPARE(savedLines(numbers[i]).size(), 4);
            // 4 x 1 = 4 for user 1 and 4 x 2 = 8 for user 2. Another sum would mean that lines
            // crossed over or were written twice.
            QCOMPARE(sqlValue(u"SELECT SUM(DFact07) FROM BDetailFact WHERE DFact01 = :p1"_s,
                              {{"p1", numbers[i]}})
                         .toDouble(),
                     4.0 * (i + 1));
            QCOMPARE(postings(numbers[i]).size(), 1);
        }
    }
};

// No widgets are used here, so the cases run without a GUI application.
QTEST_GUILESS_MAIN(tst_sale_invoice_store)
#include "tst_sale_invoice_store.moc"
