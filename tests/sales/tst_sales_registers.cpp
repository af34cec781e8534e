// The small registers' screen as a user drives it.
#include "core/db/query.h"
#include "core/dm.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "sales/register.h"
#include "sales/sales_registers.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test calls the form's handlers directly, then checks the result with SQL, with the messages
// taken from m_desktop, or with the widgets. Every test starts from the rights that init() sets.
class tst_sales_registers : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }
    void init()
    {
        // This init() hides the fixture's own, so the base version has to be called by name.
        DatabaseTest::init();
        // A failed check inside the base init() returns from that function alone, so the failure
        // has to be tested here before going on.
        if (QTest::currentTestFailed())
            return;
        auto &dm = Tfr_dm::instance();
        dm.UserCode = 1;
        // Tfr_dm is one shared instance, so a right taken away by one test, as saleKinds() does
        // with 102, would stay away. Granting all of them before each test undoes that.
        for (int code : {102, 106, 107, 108, 137})
            dm.Rights.at(code) = {true, true, true, true};
    }

    // A group typed in: the proposed code, the message, the audit; the same title again
    // is refused.
    void groupInsertAndDuplicate()
    {
        Tfr_Customer_Group form;
        form.show();
        QCOMPARE(form.ed_code->text(), u"1"_s);
        form.ed_title->setText(u"همکاران"_s);
        form.ed_darsad->setText(QString());
        // The emptied ed_darsad must not stop the save; CustG03 reads as 0 afterwards.
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QCOMPARE(sqlValue(u"SELECT CustG03 FROM BCustomerGroup WHERE CustG01 = 1"_s).toDouble(),
                 0.0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BInOutUser WHERE inus05 = :p"_s,
                          {{"p", u"تعريف گروه مشتريان/همکاران"_s}})
                     .toInt(),
                 1);
        // After the save the form has moved on to code 2, so the second click is a new group with
        // an old title, not an edit of group 1.
        QCOMPARE(form.ed_code->text(), u"2"_s);
        form.ed_title->setText(u"همکاران"_s);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"عنوان گروه تکراري مي باشد"_s});
        keepPicture(&form, u"Tfr_Customer_Group"_s);
    }

    // No location: the combo is empty and a save asks for one. With one, an unchanged
    // table saves again; a location in use is not deleted.
    void tables()
    {
        {
            // The inner block destroys this form before the location is inserted; the form built
            // afterwards finds the new row when it fills its combo.
            Tfr_table form;
            form.show();
            QVERIFY(!form.cmb_loc->hasChoice());
            form.ed_title->setText(u"5"_s);
            form.btn_sabtClick();
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا مکان ميز را انتخاب نمائيد"_s});
        }
        sqlExec(u"INSERT INTO BTableLoc (TLoc02) VALUES (:p)"_s, {{"p", u"سالن"_s}});
        Tfr_table form;
        form.show();
        // Nothing is picked here: the single location is already the combo's choice, which lets
        // the save below succeed.
        QVERIFY(form.cmb_loc->hasChoice());
        form.ed_title->setText(u"5"_s);
        form.btn_sabtClick();
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BTable"_s).toInt(), 1);
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, 0));
        // Setting the current index moves the selection; the handler is then called by hand to
        // load the row into the edits and switch Mode to "Edit".
        form.DBGrid1CellClick();
        QCOMPARE(form.Mode, u"Edit"_s);
        // Title "5" already exists, but in the very row being edited, so the save must not count
        // it as a duplicate.
        form.btn_sabtClick();
        // Messages were last taken before the insert, so the empty list shows that both the insert
        // and the edit were silent.
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BTable"_s).toInt(), 1);
        keepPicture(&form, u"Tfr_table"_s);

        Tfr_miz_place places;
        places.show();
        places.DBGrid1->setCurrentIndex(places.DBGrid1->model()->index(0, 0));
        places.DBGrid1CellClick();
        // Counted before the attempt because the earlier saves may have left audit rows. The
        // refused delete must add none.
        const int audits = sqlValue(u"SELECT COUNT(*) FROM BInOutUser"_s).toInt();
        places.btn_delClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه حذف نداريد"_s});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BTableLoc"_s).toInt(), 1);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BInOutUser"_s).toInt(), audits);
    }

    // The sale kind's courier flag round-trips; without the delete right Delete is off.
    void saleKinds()
    {
        // Taken away before the form is built, so its delete action already starts disabled.
        Tfr_dm::instance().Rights.at(102).remove = false;
        Tfr_sales form;
        form.show();
        QVERIFY(!form.act_del->isEnabled());
        form.ed_title->setText(u"ارسال با پيک"_s);
        form.chb_peik->setChecked(true);
        form.btn_sabtClick();
        QCOMPARE(sqlValue(u"SELECT SaleT03 FROM BSaleTitle"_s).toInt(), 1);
        // The save clears the box, so the tick seen after the cell click must come from the stored
        // row.
        QVERIFY(!form.chb_peik->isChecked());
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, 0));
        form.DBGrid1CellClick();
        QVERIFY(form.chb_peik->isChecked());
        keepPicture(&form, u"Tfr_sales"_s);
        Tfr_Job_loc jobs;
        jobs.show();
        keepPicture(&jobs, u"Tfr_Job_loc"_s);
        Tfr_miz_place places;
        places.show();
        keepPicture(&places, u"Tfr_miz_place"_s);
    }
};

// The forms are widgets, so this main has to create a full QApplication.
QTEST_MAIN(tst_sales_registers)
#include "tst_sales_registers.moc"
