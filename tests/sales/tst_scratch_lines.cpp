/*
 * Checks the scratch lines that a user collects before an invoice is saved, working on the
 * database without any form. Each test opens ScratchLines on the fixture's connection with a user
 * number, and that number is what keeps two sets apart. Lines go in through add(), come back
 * through lines(), the sums or the kitchen ticket, and reach BDetailFact through
 * writeInvoiceLines(). Saved rows are read back with plain SQL, so the check does not lean on the
 * class under test.
 */
#include "core/db/query.h"
#include "core/kinds.h"
#include "database_test.h"
#include "sales/register.h"
#include "sales/scratch_lines.h"
#include "scripted_desktop.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Leaves id, warehouse and unit at their defaults; the flour line in the first test is the one
// that sets a warehouse and a unit.
ScratchLine food(qint64 item, double quantity, double price, const QString &name, bool kitchen)
{
    ScratchLine line;
    line.item = item;
    line.quantity = quantity;
    line.price = price;
    line.name = name;
    line.kitchen = kitchen;
    return line;
}

// An invoice's saved lines as "line:item:quantity:price", in line order.
QStringList savedLines(qint64 number, InvoiceKind kind)
{
    // The kind is part of the key, because a sale and a purchase may carry the same number.
    // Without the ORDER BY the row order would be up to the database.
    QSqlQuery q = sqlExec(u"SELECT DFact04, DFact06, DFact07, DFact09 FROM BDetailFact"
                          " WHERE DFact01 = :p1 AND DFact02 = :p2 ORDER BY DFact04"_s,
                          {{"p1", number}, {"p2", kindCode(kind)}});
    QStringList list;
    while (q.next())
        list.append(QStringLiteral("%1:%2:%3:%4")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toLongLong())
                        .arg(q.value(2).toDouble())
                        .arg(q.value(3).toDouble()));
    return list;
}

} // namespace

class tst_scratch_lines : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerSales(); }

    void linesKeepTheirColumns()
    {
        ScratchLines lines(m_db->db(), 1);
        // The two lines differ in shape: a kitchen dish without warehouse or unit, and a stock
        // item with both and a fractional quantity.
        const ScratchLine kebab = food(10, 2, 150000, u"کباب"_s, true);
        ScratchLine flour;
        flour.warehouse = 3;
        flour.item = 20;
        flour.quantity = 12.5;
        flour.unit = 4;
        flour.price = 800;
        flour.name = u"آرد"_s;
        // lines() returns the ids too, so the expected copies must take the id that add() hands
        // back before they can compare equal.
        ScratchLine first = kebab;
        first.id = lines.add(kebab);
        ScratchLine second = flour;
        second.id = lines.add(flour);
        QVERIFY(second.id > first.id);
        QCOMPARE(lines.lines(), (QList<ScratchLine>{first, second}));
        // 2 × 150000 + 12.5 × 800 = 310000, and the quantities add up across different units to 2
        // + 12.5 = 14.5.
        QCOMPARE(lines.total(), 2 * 150000 + 12.5 * 800);
        QCOMPARE(lines.quantity(), 14.5);
    }

    void usersNeverTouchEachOthersLines()
    {
        ScratchLines mine(m_db->db(), 1);
        ScratchLines theirs(m_db->db(), 2);
        mine.add(food(10, 2, 100, u"کباب"_s, true));
        const qint64 kept = mine.add(food(11, 1, 50, u"نوشابه"_s, false));
        theirs.add(food(12, 3, 10, u"سالاد"_s, true));

        QCOMPARE(theirs.lines().size(), 1);
        QCOMPARE(theirs.total(), 30.0);
        // The id belongs to user 1, so removing it through user 2 must do nothing. The same id
        // works further down when its owner removes it.
        theirs.remove(kept);
        theirs.clear();
        QCOMPARE(theirs.lines().size(), 0);
        QCOMPARE(mine.lines().size(), 2);
        // 2 × 100 + 1 × 50 = 250, unchanged by the other user's remove and clear.
        QCOMPARE(mine.total(), 250.0);
        mine.remove(kept);
        QCOMPARE(mine.lines().size(), 1);
        QCOMPARE(mine.quantity(), 2.0);
    }

    void kitchenTicketIsTheUsersKitchenLines()
    {
        ScratchLines mine(m_db->db(), 1);
        ScratchLines theirs(m_db->db(), 2);
        mine.add(food(10, 2, 100, u"کباب"_s, true));
        mine.add(food(11, 1, 50, u"نوشابه"_s, false));
        mine.add(food(12, 3, 10, u"سالاد"_s, true));
        theirs.add(food(13, 1, 70, u"جوجه"_s, true));

        mine.fillKitchenTicket();
        // Filled between the two fills of user 1, so the second of those must replace that user's
        // ticket and leave this one alone.
        theirs.fillKitchenTicket();
        mine.fillKitchenTicket(); // printing again replaces, never doubles
        // The drink was added with kitchen false and is left out; the other two keep the order in
        // which they were added.
        QCOMPARE(mine.kitchenTicket(), (QList<KitchenLine>{{2, u"کباب"_s}, {3, u"سالاد"_s}}));
        QCOMPARE(theirs.kitchenTicket(), (QList<KitchenLine>{{1, u"جوجه"_s}}));
    }

    void savedLinesAreTheScratchLines()
    {
        ScratchLines lines(m_db->db(), 1);
        // Gives items 11, 12 and 13 with quantities 1, 2, 3 and prices 100, 200, 300, so a
        // mixed-up column would show in the saved text.
        for (int i = 1; i <= 3; ++i)
            lines.add(food(10 + i, i, 100 * i, u"غذا"_s, false));
        lines.writeInvoiceLines(8, InvoiceKind::Sale, u"1405/09/26"_s);
        // The second call finds the same three lines, so writing an invoice must not empty the
        // scratch set.
        lines.writeInvoiceLines(8, InvoiceKind::Purchase, u"1405/09/26"_s);
        QCOMPARE(savedLines(8, InvoiceKind::Sale),
                 (QStringList{u"1:11:1:100"_s, u"2:12:2:200"_s, u"3:13:3:300"_s}));

        // Saved again with fewer lines: exactly the new lines, numbered from 1.
        const QList<ScratchLine> before = lines.lines();
        // The ids come from the list taken beforehand, so the first removal does not shift the
        // second. Items 11 and 12 go, 13 stays and 20 is added.
        lines.remove(before.at(0).id);
        lines.remove(before.at(1).id);
        lines.add(food(20, 5, 7, u"غذا"_s, false));
        lines.writeInvoiceLines(8, InvoiceKind::Sale, u"1405/09/27"_s);
        QCOMPARE(savedLines(8, InvoiceKind::Sale), (QStringList{u"1:13:3:300"_s, u"2:20:5:7"_s}));
        // Both rows must carry the new date, including the one for item 13 that was also in the
        // first save.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = 8 AND DFact02 = 1"
                          " AND DFact03 = '1405/09/27' AND DFact05 IS NULL AND DFact08 IS NULL"_s)
                     .toInt(),
                 2);
        // The purchase with the same number is another invoice.
        QCOMPARE(savedLines(8, InvoiceKind::Purchase).size(), 3);
    }
};

// No widget is used, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(tst_scratch_lines)
#include "tst_scratch_lines.moc"
