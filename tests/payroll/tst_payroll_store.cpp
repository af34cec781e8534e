// Pay bases, and pay slips saved and deleted with their ledger rows.
#include "core/db/query.h"
#include "core/kinds.h"
#include "database_test.h"
#include "payroll/pay_base_store.h"
#include "payroll/pay_slip_store.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "treasury/register.h"

#include <QSqlQuery>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks the store functions for pay bases and pay slips directly, without forms. The helpers
// build a pay base, boxes with ten normal days and a slip header, which the tests alter where a
// case needs it. A pay base is saved first, then slips are computed from its current rates and
// saved, edited or deleted, and the slip table and the ledger are compared after each step. The
// two tables must change together: a save that is refused or throws leaves both as they were.
constexpr double Employee = 7;

// The additions and the insurance set here belong to the pay base alone. A slip takes just the
// rates from it: ten days at 1500 are paid 15000 in the edit test, with neither the 300 of
// additions nor the insurance in the net.
PayBase payBase(double employee, double daily, double hourly)
{
    PayBase b;
    b.employee = employee;
    b.post = u"آشپز"_s;
    b.rates[int(WorkLine::Normal)] = {daily, hourly};
    b.additions = {100, 200, 0, 0, 0};
    b.deductions[int(Deduction::Insurance)] = {500, 10};
    return b;
}

PaySlipBoxes tenDays()
{
    PaySlipBoxes boxes;
    boxes.work[int(WorkLine::Normal)] = {u"10"_s, u"00:00"_s};
    return boxes;
}

PaySlipHeader header(double employee)
{
    // Filled by position: the employee, the slip's date, the first and last day of its period and
    // the description. The date and the description come back in the ledger as Mali04 and Mali10.
    return {employee, u"1403/02/01"_s, u"1403/01/01"_s, u"1403/01/31"_s, u"فروردين"_s};
}

// Gives an empty record when the number has no ledger row. Its values then read as 0 or empty
// text, so a test that expects 0 has to check the row count as well.
QSqlRecord ledgerRow(const QSqlDatabase &db, double number)
{
    QSqlQuery q = sqlExec(db, u"SELECT * FROM BMali WHERE Mali01 = :p1"_s, {{"p1", number}});
    return q.next() ? q.record() : QSqlRecord();
}

int count(const QSqlDatabase &db, const QString &table)
{
    return sqlValue(db, u"SELECT COUNT(*) FROM "_s + table).toInt();
}

} // namespace

class tst_payroll_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        registerPayroll();
    }
    void init()
    {
        DatabaseTest::init();
        // A failure in the base class's init only returns from that function, so the insert is
        // skipped when the set-up has already failed.
        if (!QTest::currentTestFailed())
            sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES (:p1, :p2, 0)"_s,
                    {{"p1", Employee}, {"p2", u"کارمند"_s}});
    }
    void cleanup() { DatabaseTest::cleanup(); }

    void oneBasePerEmployee()
    {
        const QSqlDatabase db = m_db->db();
        PayBase base = payBase(Employee, 1000, 100);
        base.workplace = 3;
        QVERIFY(!savePayBase(db, base, FormMode::Insert));

        // A second insert for the same employee is refused with a text and doesn't overwrite the
        // first.
        const Refusable second = savePayBase(db, payBase(Employee, 5, 5), FormMode::Insert);
        QVERIFY(second);
        QCOMPARE(second->text, u"اطلاعات حقوقي اين کارمند قبلا ثبت گرديده است"_s);
        QCOMPARE(count(db, u"BBaseSalary"_s), 1);
        // An employee code of 0 means none was chosen and is refused.
        QVERIFY(savePayBase(db, payBase(0, 1, 1), FormMode::Insert));

        // An edit without a workplace keeps the one it had; the personnel number may
        // be left empty.
        PayBase edited = payBase(Employee, 2000, 200);
        // The edited record has no workplace set, while the stored one has 3. The rates are
        // replaced but the 3 must survive the save.
        QVERIFY(!savePayBase(db, edited, FormMode::Edit));
        const std::optional<PayBase> loaded = loadPayBase(db, Employee);
        QVERIFY(loaded);
        QCOMPARE(loaded->rates[int(WorkLine::Normal)].daily, 2000.0);
        QCOMPARE(loaded->deductions[int(Deduction::Insurance)].percent, 10.0);
        QCOMPARE(loaded->post, u"آشپز"_s);
        QCOMPARE(loaded->workplace.toInt(), 3);
        QVERIFY(loaded->personnelNumber.isNull());

        deletePayBase(db, Employee);
        // Asking for the rates of an employee without a pay base gives an empty optional, not
        // rates of zero.
        QVERIFY(!payBaseRates(db, Employee));
    }

    // The number is taken at the save, after any document another station saved.
    void slipAndLedgerRowSavedTogether()
    {
        const QSqlDatabase db = m_db->db();
        QVERIFY(!savePayBase(db, payBase(Employee, 1000, 100), FormMode::Insert));
        // Stands for a document of another kind saved in the meantime. Numbers run through the
        // ledger across kinds, so the slip has to become 42.
        sqlExec(db, u"INSERT INTO BMali (Mali01, Mali21) VALUES (41, 1)"_s);

        PaySlipBoxes boxes = tenDays();
        boxes.additions[0] = u"2,000"_s;
        boxes.otherDeductions = u"1,000"_s;
        // The net is 10 x 1000 + 2000 - 1000 = 11000, less 10 % (1100) and the fixed 500, which
        // gives 9400. The amounts with commas must be stored as plain numbers.
        boxes.deductions[int(Deduction::Insurance)] = {u"500"_s, u"10"_s};
        const PaySlipSave saved = savePaySlip(db, header(Employee), boxes, FormMode::Insert);
        QVERIFY(!saved.refusal);
        QCOMPARE(saved.number, 42.0);

        QSqlQuery slip = sqlExec(db, u"SELECT Sal02, Sal09, Sal19, Sal25, Sal26, Sal33, Sal34"
                                     " FROM BSalary WHERE Sal01 = 42"_s);
        QVERIFY(slip.next());
        QCOMPARE(slip.value(0).toDouble(), Employee);
        QCOMPARE(slip.value(1).toDouble(), 10000.0);
        QCOMPARE(slip.value(2).toDouble(), 2000.0);
        QCOMPARE(slip.value(4).toDouble(), 10.0);
        QCOMPARE(slip.value(5).toDouble(), 1000.0);
        QCOMPARE(slip.value(6).toDouble(), 9400.0);

        const QSqlRecord row = ledgerRow(db, 42);
        QCOMPARE(row.value(u"Mali02"_s).toInt(), kindCode(PartyKind::Payroll));
        QCOMPARE(row.value(u"Mali23"_s).toInt(), kindCode(PartyKind::Payroll));
        QCOMPARE(row.value(u"Mali03"_s).toDouble(), Employee);
        QCOMPARE(row.value(u"Mali24"_s).toInt(), kindCode(PartyKind::Party));
        QCOMPARE(row.value(u"Mali05"_s).toDouble(), 9400.0);
        // These codes are written as numbers on purpose of the check: renumbering the enumerations
        // would then fail here instead of silently changing what is stored.
        QCOMPARE(row.value(u"Mali06"_s).toInt(), 11);
        QCOMPARE(row.value(u"Mali07"_s).toInt(), 1);
        QCOMPARE(row.value(u"Mali21"_s).toInt(), 14);
        QCOMPARE(row.value(u"Mali04"_s).toString().trimmed(), u"1403/02/01"_s);
        QCOMPARE(row.value(u"Mali10"_s).toString(), u"فروردين"_s);
        // The slip's stamp joins date and time with a dash, unlike other documents.
        QVERIFY(QRegularExpression(u"^\\d{4}/\\d{2}/\\d{2}-\\d{2}:\\d{2}:\\d{2}$"_s)
                    .match(row.value(u"Mali20"_s).toString())
                    .hasMatch());

        // One call removes the slip and its ledger row, but not document 41.
        deletePaySlip(db, 42, Employee);
        QCOMPARE(count(db, u"BSalary"_s), 0);
        QCOMPARE(count(db, u"BMali"_s), 1); // the other document stays
    }

    void netPayBelowZeroIsRefusedAndZeroIsPaid_data()
    {
        QTest::addColumn<QString>("insurance");
        QTest::addColumn<bool>("refused");
        // Ten days at 1000 earn 10000, so insurance of 10001 gives -1 and insurance of 10000 gives
        // exactly 0, the two sides of the limit.
        QTest::newRow("below 0") << u"10001"_s << true;
        QTest::newRow("exactly 0") << u"10000"_s << false;
    }
    void netPayBelowZeroIsRefusedAndZeroIsPaid()
    {
        QFETCH(QString, insurance);
        QFETCH(bool, refused);
        const QSqlDatabase db = m_db->db();
        QVERIFY(!savePayBase(db, payBase(Employee, 1000, 0), FormMode::Insert));
        PaySlipBoxes boxes = tenDays();
        boxes.deductions[int(Deduction::Insurance)].amount = insurance;

        const PaySlipSave saved = savePaySlip(db, header(Employee), boxes, FormMode::Insert);

        QCOMPARE(bool(saved.refusal), refused);
        QCOMPARE(count(db, u"BSalary"_s), refused ? 0 : 1);
        // This count also gives the check for 0 below its meaning, since a missing ledger row
        // would read as 0 too.
        QCOMPARE(count(db, u"BMali"_s), refused ? 0 : 1);
        if (!refused)
            QCOMPARE(ledgerRow(db, saved.number).value(u"Mali05"_s).toDouble(), 0.0);
        else
            QCOMPARE(saved.refusal->text, u"مبلغ حقوق پرداختي منفي است!!!!"_s);
    }

    // An old slip saved again is paid at the pay base's new rates, in its ledger row too.
    void editFollowsTheCurrentRates()
    {
        const QSqlDatabase db = m_db->db();
        QVERIFY(!savePayBase(db, payBase(Employee, 1000, 0), FormMode::Insert));
        const double number =
            savePaySlip(db, header(Employee), tenDays(), FormMode::Insert).number;
        // Only the rate changes, from 1000 to 1500. The slip saved before keeps its 10000 until it
        // is saved again.
        QVERIFY(!savePayBase(db, payBase(Employee, 1500, 0), FormMode::Edit));

        PaySlipHeader changed = header(Employee);
        changed.description = u"اصلاح"_s;
        // An edit needs the number of the slip, which it keeps; an insert takes the next one
        // itself.
        const PaySlipSave saved = savePaySlip(db, changed, tenDays(), FormMode::Edit, number);
        QVERIFY(!saved.refusal);
        QCOMPARE(saved.number, number);
        QCOMPARE(sqlValue(db, u"SELECT Sal09 FROM BSalary WHERE Sal01 = :p1"_s, {{"p1", number}})
                     .toDouble(),
                 15000.0);
        QCOMPARE(ledgerRow(db, number).value(u"Mali05"_s).toDouble(), 15000.0);
        QCOMPARE(ledgerRow(db, number).value(u"Mali10"_s).toString(), u"اصلاح"_s);
        // The edit rewrites the ledger row in place and must not add a second one.
        QCOMPARE(count(db, u"BMali"_s), 1);

        // Its ledger row lost: the slip is paid again under its number.
        sqlExec(db, u"DELETE FROM BMali"_s);
        // An edit therefore can't count on finding the ledger row: when it is gone, a new one is
        // written with the same number and the net of 15000.
        QVERIFY(!savePaySlip(db, changed, tenDays(), FormMode::Edit, number).refusal);
        QCOMPARE(ledgerRow(db, number).value(u"Mali05"_s).toDouble(), 15000.0);

        // A slip another station deleted is not brought back.
        deletePaySlip(db, number, Employee);
        // Here the slip itself is missing, which is a refusal, and no ledger row may be written
        // for it either.
        QVERIFY(savePaySlip(db, changed, tenDays(), FormMode::Edit, number).refusal);
        QCOMPARE(count(db, u"BMali"_s), 0);
        QCOMPARE(count(db, u"BSalary"_s), 0);
    }

    void noEmployeeOrNoNumberWritesNothing()
    {
        const QSqlDatabase db = m_db->db();
        QVERIFY(savePaySlip(db, header(0), tenDays(), FormMode::Insert).refusal);
        PaySlipBoxes bad = tenDays();
        bad.additions[1] = u"x"_s;
        // A box that is no number throws, unlike the missing employee above, which comes back as a
        // refusal. The employee has no pay base here, so the boxes are read even when there are no
        // rates to apply.
        QVERIFY_THROWS_EXCEPTION(PayNumberError,
                                 savePaySlip(db, header(Employee), bad, FormMode::Insert));
        QCOMPARE(count(db, u"BSalary"_s), 0);
        QCOMPARE(count(db, u"BMali"_s), 0);
    }
};

QTEST_GUILESS_MAIN(tst_payroll_store)
#include "tst_payroll_store.moc"
