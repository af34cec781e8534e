// The pay-base forms and the pay-slip form and list, driven as a user would.
#include "core/amounts.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "export/xlsx_reader.h"
#include "payroll/Base_Salary.h"
#include "payroll/List_Base_Salary.h"
#include "payroll/List_Salary.h"
#include "payroll/pay_base_print.h"
#include "payroll/pay_base_store.h"
#include "payroll/pay_slip_store.h"
#include "payroll/register.h"
#include "payroll/Salary.h"
#include "sales/register.h"
#include "core/form_registry.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the pay-base and pay-slip forms and their lists through typing, clicks and menu actions,
// then compares what they show with what the database holds. A test usually saves pay bases first,
// because a slip's work amounts come from the rates stored for its employee, and then opens a form
// directly or from a list. Forms opened from a list are modal, so one function starts the action
// while another works in the dialog and closes it. Messages, confirmations and opened files go
// through the test desktop, where the tests read or answer them.
constexpr double Employee = 7;
constexpr double Other = 8;

// The row is given the employee role's code in Cust15, taken from the program's own kinds rather
// than written as a number.
void addEmployee(double code, const QString &name)
{
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES (:p1, :p2, :p3)"_s,
            {{"p1", code}, {"p2", name}, {"p3", kindCode(PartyRole::Employee)}});
}

// Sets the normal-work rates and leaves the rest of the pay base at its defaults. A failing
// QVERIFY in a helper marks the test as failed but returns from the helper alone, so the caller
// goes on.
void addPayBase(double employee, double daily, double hourly)
{
    PayBase b;
    b.employee = employee;
    b.rates[int(WorkLine::Normal)] = {daily, hourly};
    QVERIFY(!savePayBase(Tfr_dm::instance().connection(), b, FormMode::Insert));
}

// Saves a slip through the store, without a form, and returns the number it was given. Normal days
// are the one box filled, so the net is days x the daily rate and a pay base must exist before the
// call for it to be more than zero.
double addSlip(double employee, int days, const QString &date = u"1405/09/20"_s)
{
    PaySlipBoxes boxes;
    boxes.work[int(WorkLine::Normal)] = {QString::number(days), u"00:00"_s};
    return savePaySlip(Tfr_dm::instance().connection(),
                       {employee, date, u"1405/08/01"_s, u"1405/08/30"_s, u"آبان"_s}, boxes,
                       FormMode::Insert)
        .number;
}

// The table name is joined into the statement, as a name can't be bound like a value; the callers
// here pass literals.
int count(const QString &table)
{
    return sqlValue(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

// Replaces the text of a box by typing, as a user who selected it all would.
void retype(QLineEdit *box, const QString &text)
{
    box->selectAll();
    typeText(box, text);
    // A release without a press adds no character to the box; it only delivers the key event that
    // ends a user's typing.
    QTest::keyRelease(box, Qt::Key_0);
}

void chooseEmployee(Tfr_Salary &form, double employee)
{
    // Setting the code is followed by a direct call of the combo's close-up handler, which stands
    // in for the user picking a name from the open list.
    form.dcmb_name_cust->setCode(employee);
    form.dcmb_name_custCloseUp();
}

// Keeps the print as a PDF beside the pictures of the forms.
void keepPrint(report::Report &print, const QString &name)
{
    // Does nothing unless the environment variable names a folder, so an ordinary run writes no
    // PDF.
    if (const QString folder = qEnvironmentVariable("NARVEK_SCREENSHOTS"); !folder.isEmpty())
        QVERIFY(print.exportPdf(folder + u'/' + name + u".pdf"_s));
}

// Reads the slip numbers in the order of the grid's rows, so a comparison with the result checks
// the order as well as the selection.
QStringList listedSlips(const MoneyList &list)
{
    QStringList numbers;
    for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
        numbers << QString::number(list.DBGrid1->record(row).value(u"Sal01"_s).toDouble());
    return numbers;
}

} // namespace

class tst_pay_forms : public DatabaseTest {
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
        // 17 December 2026 is 1405/09/26, the date a new slip is expected to open with. The clock
        // is fixed before the database is set up and taken away after it is cleaned.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        // A failure inside the base class's init returns only from there. Without this check the
        // inserts below would run on a database that may not have been set up.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        addEmployee(Employee, u"حسن رضايي"_s);
        addEmployee(Other, u"مريم کريمي"_s);
    }

    void cleanup()
    {
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    // The main menu opens the two lists by these names.
    void listsOpenFromTheMenu_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::newRow("pay bases")
            << u"Tfr_List_Base_Salary"_s << u"ليست اطلاعات پايه حقوقي کارمندان"_s;
        QTest::newRow("pay slips") << u"Tfr_List_Salary"_s << u"ليست اطلاعات حقوقي"_s;
    }

    void listsOpenFromTheMenu()
    {
        QFETCH(QString, form);
        QFETCH(QString, title);
        QString shown;
        // The first function drives the dialog that the second one opens. The open call blocks
        // while the dialog is up, so the title is read and the dialog rejected from inside the
        // first.
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                shown = dialog.windowTitle();
                dialog.reject();
            },
            [&] { return FormRegistry::open(form, {}); });
        // The result is what the registry's open call returned; driven tells that a dialog really
        // came up, without which the title would never have been read.
        QVERIFY(run.result);
        QVERIFY(run.driven);
        QCOMPARE(shown.trimmed(), title);
    }

    void slipFollowsTheBoxes_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("daily");
        QTest::addColumn<double>("hourly");
        QTest::addColumn<QString>("addition");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("net");

        // 2 x 1000 + 3.5 x 100 = 2350, with nothing added or deducted, so work and net are the
        // same.
        QTest::newRow("2 days and 03:30") << u"2"_s << u"03:30"_s << 1000.0 << 100.0 << u"0"_s
                                          << u"0"_s << u"0"_s << u"0"_s << u"2,350"_s << u"2,350"_s;
        // Twenty minutes are the text form of a third of an hour.
        QTest::newRow("00:20 at 300 an hour")
            << u"0"_s << u"00:20"_s << 0.0 << 300.0 << u"0"_s << u"0"_s << u"0"_s << u"0"_s
            << u"99.9999999999999"_s << u"99.9999999999999"_s;
        // Base 10,000 + 2,000 - 1,000; insurance 10 % of it plus 500.
        QTest::newRow("10 % + 500")
            << u"10"_s << u"00:00"_s << 1000.0 << 0.0 << u"2000"_s << u"1000"_s << u"500"_s
            << u"10"_s << u"10,000"_s << u"9,400"_s;
    }

    // The figures follow what is typed, and the save posts the net pay with the slip.
    void slipFollowsTheBoxes()
    {
        QFETCH(QString, days);
        QFETCH(QString, time);
        QFETCH(double, daily);
        QFETCH(double, hourly);
        QFETCH(QString, addition);
        QFETCH(QString, other);
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        QFETCH(QString, work);
        QFETCH(QString, net);
        // Must come before the employee is chosen in the form, which needs the stored rates for
        // its amounts.
        addPayBase(Employee, daily, hourly);

        Tfr_Salary form;
        // The mode is set before the form is shown, and an insert then opens with the next
        // document number, 1 here, and the current date.
        form.Mode = u"Insert"_s;
        form.show();
        QCOMPARE(form.title(), u"اطلاعات حقوقي"_s);
        QCOMPARE(form.ed_sanad->text(), u"1"_s);
        QCOMPARE(form.ed_date_sanad->date(), u"1405/09/26"_s);
        chooseEmployee(form, Employee);
        retype(form.ed_day[0], days);
        // The time is put in without any key events, and the figures are checked only after the
        // boxes below have been typed into.
        form.ed_time[0]->setText(time);
        retype(form.ed_add[0], addition);
        retype(form.ed_kosoorat, other);
        retype(form.ed_ded[0], amount);
        retype(form.ed_percent[0], percent);
        QCOMPARE(form.ed_sum[0]->text(), work);
        // Normal work is the only line with a rate and a quantity, so its amount and the work
        // total must read the same.
        QCOMPARE(form.ed_sum_kar->text(), work);
        QCOMPARE(form.ed_pay->text(), net);
        keepPicture(&form, u"Salary"_s);

        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"اطلاعات با موفقيت ثبت شد\nسند شماره : 1"_s});
        // A successful save closes the form with Accepted, which tells the caller that something
        // was written.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const std::optional<QSqlRecord> slip = loadPaySlip(m_db->db(), 1, Employee);
        QVERIFY(slip);
        // Both sides are compared as ungrouped text, so a net such as 99.9999999999999 is checked
        // to its last shown digit in the slip and again in the ledger.
        QCOMPARE(payNumberText(slip->value(u"Sal34"_s).toDouble()), RemoveCommas(net));
        QSqlQuery ledger = sqlExec(u"SELECT Mali05, Mali06, Mali21 FROM BMali"_s);
        QVERIFY(ledger.next());
        QCOMPARE(payNumberText(ledger.value(0).toDouble()), RemoveCommas(net));
        QCOMPARE(ledger.value(1).toInt(), kindCode(MovementKind::Salary));
        QCOMPARE(ledger.value(2).toInt(), kindCode(DocumentKind::Salary));
    }

    void negativeNetIsRefusedAndZeroIsPosted()
    {
        // With rates of zero the net depends on the deduction typed below and nothing else.
        addPayBase(Employee, 0, 0);
        Tfr_Salary form;
        form.Mode = u"Insert"_s;
        form.show();
        // No employee is chosen yet, so the save is refused and the form stays usable for the next
        // steps.
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نام کارمند را وارد نمائيد"_s});

        chooseEmployee(form, Employee);
        retype(form.ed_kosoorat, u"100"_s);
        QCOMPARE(form.ed_pay->text(), u"-100"_s);
        form.btn_sabt->click();
        // Taking the messages also clears them, so this list holds just what the last click
        // showed.
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"مبلغ حقوق پرداختي منفي است!!!!"_s});
        // A refused slip leaves neither a slip nor a ledger row behind.
        QCOMPARE(count(u"BSalary"_s), 0);
        QCOMPARE(count(u"BMali"_s), 0);

        // The limit is below zero: a net of exactly 0 is saved and gets its ledger row with an
        // amount of 0.
        retype(form.ed_kosoorat, u"0"_s);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages().size(), 1);
        QCOMPARE(count(u"BSalary"_s), 1);
        QCOMPARE(sqlValue(u"SELECT Mali05 FROM BMali"_s).toDouble(), 0.0);
    }

    void payBaseOncePerEmployee()
    {
        Tfr_List_Base_Salary list;
        list.show();
        QCOMPARE(list.lbl_count->text(), u"تعداد کارمندان : 0"_s);
        // Opens the new pay-base form from the list, types a code and a daily rate and tries to
        // save. It checks no outcome itself, so it serves both the save that succeeds and the one
        // that is refused.
        const auto insert = [&](const QString &code, const QString &daily) {
            withModalDialog(
                [&](QDialog &dialog) {
                    auto &form = static_cast<Tfr_Base_Salary &>(dialog);
                    typeText(form.ed_code_p, code);
                    // Typing the code must select the same employee in the name combo.
                    QCOMPARE(form.dcmb_name_cust->code().toDouble(), code.toDouble());
                    keepPicture(&form, u"Base_Salary-general"_s);
                    form.btn_rates->click();
                    retype(form.ed_rate_day[0], daily);
                    keepPicture(&form, u"Base_Salary"_s);
                    form.btn_sabt->click();
                    // Rejecting at the end closes the dialog after a refusal too; otherwise the
                    // modal call that opened it would not return.
                    form.reject();
                },
                [&] {
                    list.act_new->trigger();
                    return true;
                });
        };
        insert(u"7"_s, u"250000"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        // The second save for employee 7 is refused, and the stored rate must still be 250000
        // rather than 1.
        insert(u"7"_s, u"1"_s);
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"اطلاعات حقوقي اين کارمند قبلا ثبت گرديده است"_s});
        QCOMPARE(list.lbl_count->text(), u"تعداد کارمندان : 1"_s);
        QCOMPARE(list.DBGrid1->record(0).value(u"Cust02"_s).toString(), u"حسن رضايي"_s);
        QCOMPARE(payBaseRates(m_db->db(), Employee)->at(0).daily, 250000.0);
        keepPicture(&list, u"List_Base_Salary"_s);

        // An edit rewrites the row it was opened on.
        withModalDialog(
            [&](QDialog &dialog) {
                auto &form = static_cast<Tfr_Base_Salary &>(dialog);
                QCOMPARE(form.ed_code_p->text(), u"7"_s);
                // A stored rate is shown grouped when the form opens, though it was typed without
                // commas.
                QCOMPARE(form.ed_rate_day[0]->text(), u"250,000"_s);
                retype(form.ed_rate_day[0], u"300000"_s);
                form.btn_sabt->click();
            },
            [&] {
                list.act_edit->trigger();
                return true;
            });
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ويرايش شد"_s});
        QCOMPARE(payBaseRates(m_db->db(), Employee)->at(0).daily, 300000.0);

        report::Report print;
        // The report takes its rows from the list's own model, so it should print the rate of
        // 300,000 just saved by the edit.
        print.setLayout(payBasesLayout());
        print.setModel(u"frxDB_report"_s, list.DBGrid1->model());
        print.useSettingsRow();
        // The pages are built before the problems are read, so that problems met while building
        // them are included.
        const QString printed = pagesText(print);
        QVERIFY2(print.problems().isEmpty(), qPrintable(print.problems().join(u'\n')));
        QVERIFY(printed.contains(u"حسن رضايي"_s));
        QVERIFY(printed.contains(u"300,000"_s));
        keepPrint(print, u"List_Base_Salary"_s);

        // The find combo, for an employee without a pay base.
        list.dcmb_name_cust->setCode(Other);
        // The other employee exists as a party but has no row in this list, so the search must say
        // so instead of moving to some other row.
        list.dcmb_name_custCloseUp();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"عدم وجود کارمند در ليست حقوقي پرسنل"_s});

        // Deleting it leaves the employee's slips.
        addSlip(Employee, 1);
        // The answer has to be ready before the action is triggered, as the question comes up and
        // is answered within that call.
        m_desktop->answerConfirm(Desktop::Yes);
        list.act_del->trigger();
        QCOMPARE(count(u"BBaseSalary"_s), 0);
        QCOMPARE(count(u"BSalary"_s), 1);
        QCOMPARE(list.lbl_count->text(), u"تعداد کارمندان : 0"_s);
    }

    // Nets of 1,000,000, 1,500,000 and 2,000,000.
    void slipListFiltersAndDeletes()
    {
        addPayBase(Employee, 100000, 0);
        addPayBase(Other, 100000, 0);
        addSlip(Employee, 10);
        // Dated more than two years before the fixed clock's day, to show that the list opens
        // without a date limit.
        addSlip(Other, 15, u"1403/01/05"_s);
        addSlip(Employee, 20);
        Tfr_List_Salary list;
        list.show();
        QCOMPARE(list.title(), u"ليست اطلاعات حقوقي"_s);
        // Every slip, however old.
        QCOMPARE(listedSlips(list), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(list.ed_kol->text(), u"4,500,000"_s);
        keepPicture(&list, u"List_Salary"_s);

        list.act_show_search->trigger();
        list.filterCheck(u"chb_price"_s)->setChecked(true);
        auto *from = child<QLineEdit>(list, u"ed_price1"_s);
        // The lower bound is included: slip 2, at exactly 1,500,000, stays while slip 1 at
        // 1,000,000 goes.
        retype(from, u"1500000"_s);
        QCOMPARE(from->text(), u"1,500,000"_s);
        // Setting filters changes nothing by itself; the search action applies them, and the total
        // then covers the rows found: 1,500,000 + 2,000,000.
        list.act_search->trigger();
        QCOMPARE(listedSlips(list), (QStringList{u"2"_s, u"3"_s}));
        QCOMPARE(list.ed_kol->text(), u"3,500,000"_s);

        // The slip goes with its ledger row; the search runs again with its filters.
        m_desktop->answerConfirm(Desktop::Yes);
        // Deletes the current row, which is the first one after a search: slip 2.
        list.act_del->trigger();
        QCOMPARE(listedSlips(list), QStringList{u"3"_s});
        QCOMPARE(count(u"BSalary"_s), 2);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali WHERE Mali01 = 2"_s).toInt(), 0);
        QCOMPARE(count(u"BMali"_s), 2);

        // The employee filter without an employee finds nothing.
        list.filterCheck(u"chb_price"_s)->setChecked(false);
        // A filter that is on with no employee entered gives an empty list; it isn't ignored.
        list.filterCheck(u"chb_personel"_s)->setChecked(true);
        list.act_search->trigger();
        QCOMPARE(list.DBGrid1->rowCount(), 0);
        typeText(child<QLineEdit>(list, u"ed_code_p"_s), u"7"_s);
        list.act_search->trigger();
        QCOMPARE(listedSlips(list), (QStringList{u"1"_s, u"3"_s}));
    }

    // An old slip opened and saved again is paid at the pay base's rates of today.
    void slipEditedFromTheList()
    {
        addPayBase(Employee, 1000, 0);
        const double number = addSlip(Employee, 10);
        // The whole pay base is loaded and one rate changed, so the edit writes the other fields
        // back as they were.
        PayBase base = *loadPayBase(m_db->db(), Employee);
        base.rates[int(WorkLine::Normal)].daily = 2000;
        QVERIFY(!savePayBase(m_db->db(), base, FormMode::Edit));

        Tfr_List_Salary list;
        list.show();
        withModalDialog(
            [&](QDialog &dialog) {
                auto &form = static_cast<Tfr_Salary &>(dialog);
                QCOMPARE(form.ed_sanad->text(), u"1"_s);
                // The employee is locked when a saved slip is edited.
                QVERIFY(!form.dcmb_name_cust->isEnabled());
                QCOMPARE(form.ed_exp->text(), u"آبان"_s);
                // The new rate shows as soon as the slip is opened, before any save: 10 days x
                // 2000 = 20,000, where it was first saved at 10,000.
                QCOMPARE(form.ed_sum[0]->text(), u"20,000"_s);
                form.btn_sabt->click();
            },
            [&] {
                list.act_edit->trigger();
                return true;
            });
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"اطلاعات با موفقيت ويرايش شد\nسند شماره : 1"_s});
        // The ledger row follows the slip to the new net, under the same document number.
        QCOMPARE(sqlValue(u"SELECT Mali05 FROM BMali WHERE Mali01 = :p1"_s, {{"p1", number}})
                     .toDouble(),
                 20000.0);
        // The list has read its rows again after the edit, without a new search by the user.
        QCOMPARE(list.ed_kol->text(), u"20,000"_s);
    }

    void slipListExportAndPrint()
    {
        addPayBase(Employee, 1000, 0);
        addSlip(Employee, 10);
        Tfr_List_Salary list;
        list.show();
        list.act_excel->trigger();
        // The test desktop records the file it is asked to open, which gives the test the path to
        // read back.
        QCOMPARE(m_desktop->opened.size(), 1);
        QVERIFY(m_desktop->opened.first().endsWith(u"Salary.xlsx"_s));
        XlsxSheet s;
        QVERIFY(s.open(m_desktop->opened.first()));
        QCOMPARE(s.sheetName, u"ليست حقوقي"_s);
        QCOMPARE(s.text(u"A2"_s), u"ليست حقوق"_s);
        // Row 5 is the first slip and row 6 the totals, so with one slip the sheet has to end at
        // row 6.
        QCOMPARE(s.text(u"B5"_s), u"1405/09/20"_s);
        QCOMPARE(s.text(u"C5"_s), u"حسن رضايي"_s);
        QCOMPARE(s.text(u"J5"_s), u"آبان"_s);
        // The net pay's total under the description, as the list shows it.
        QCOMPARE(s.text(u"J6"_s), u"10,000"_s);
        QCOMPARE(s.lastRow(), 6);

        report::Report &print = list.listReport();
        const QString printed = pagesText(print);
        QVERIFY2(print.problems().isEmpty(), qPrintable(print.problems().join(u'\n')));
        QVERIFY(printed.contains(u"ليست اطلاعات حقوقي"_s));
        QVERIFY(printed.contains(u"10,000"_s));
        keepPrint(print, u"List_Salary"_s);
    }
};

QTEST_MAIN(tst_pay_forms)
#include "tst_pay_forms.moc"
