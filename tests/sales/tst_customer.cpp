// The party card as a user fills it.
#include "core/db/query.h"
#include "core/dm.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "sales/customer.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "core/form_registry.h"
#include "treasury/register.h"
#include "widget_testing.h"
#include "treasury/Search_Bank.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the real card through its widgets and click handlers, then checks the tables and the
// exact list of messages. Each test builds its own card on top of the one group and one bank that
// init adds.
class tst_customer : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerPayroll();
        registerTreasury();
    }
    void init()
    {
        DatabaseTest::init();
        // The inserts below need a working database, so they are skipped when the base init has
        // failed.
        if (QTest::currentTestFailed())
            return;
        Tfr_dm::instance().UserCode = 1;
        sqlExec(u"INSERT INTO BCustomerGroup (CustG01, CustG02, CustG03) VALUES (1, :a, 0)"_s,
                {{"a", u"عمومي"_s}});
        // The code of the bank is left to the database, which is why bankPicker looks it up
        // instead of assuming 1.
        sqlExec(u"INSERT INTO BBank (Bank02) VALUES (:a)"_s, {{"a", u"ملت"_s}});
    }

    // An employee needs a kind; a debtor saves its opening row and one phone-book row;
    // the card is ready for the next party; the same code again is refused.
    void saveFromTheCard()
    {
        Tfr_customer card;
        // Mode is set before show(), after which the card already offers the next free code, 1
        // while there are no parties.
        card.Mode = u"Insert"_s;
        card.show();
        QCOMPARE(card.ed_code->text(), u"1"_s);
        QVERIFY(!card.pnl_kind->isVisible());
        card.ed_name->setText(u"علي رضايي"_s);
        card.cmb_group->setCode(1);
        // Index 3 is the employee entry: it reveals pnl_kind, which was hidden until now. Saving
        // without choosing there must be refused before any row is written.
        card.cmb_kind->setCurrentIndex(3);
        QVERIFY(card.pnl_kind->isVisible());
        QVERIFY(card.gb_karmand->isEnabled());
        card.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نوع کارمند را انتخاب نمائيد"_s});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BCustomer"_s).toInt(), 0);

        card.cmb_kind_p->setCurrentIndex(1);
        // The edit groups the digits while they are typed, but the ledger row checked below must
        // hold the plain number 1250000.
        typeText(card.ed_mande, u"1250000"_s);
        QCOMPARE(card.ed_mande->text(), u"1,250,000"_s);
        card.cmb_mande->setCurrentIndex(1);
        card.ed_mobile1->setText(u"09121234567"_s);
        keepPicture(&card, u"Tfr_customer"_s);
        card.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QCOMPARE(sqlValue(u"SELECT Cust22 FROM BCustomer WHERE Cust01 = 1"_s).toInt(), 1);
        // The opening balance of party 1 is found under the negative number -1, with 7 in Mali06.
        QCOMPARE(sqlValue(u"SELECT Mali05 FROM BMali WHERE Mali01 = -1 AND Mali06 = 7"_s)
                     .toDouble(),
                 1250000.0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BPhoneBook WHERE Phone03 = 1"_s).toInt(), 1);
        QCOMPARE(card.ed_code->text(), u"2"_s);
        QCOMPARE(card.ed_name->text(), QString());

        card.ed_code->setText(u"1"_s);
        card.ed_name->setText(u"تکراري"_s);
        card.cmb_group->setCode(1);
        // Index 0 asks for no employee kind, so the repeated code is the one reason left for a
        // refusal.
        card.cmb_kind->setCurrentIndex(0);
        card.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"کد تکراري مي باشد"_s});
    }

    // F5 in the bank box opens the bank picker, whose choice lands in the box.
    void bankPicker()
    {
        Tfr_customer card;
        card.Mode = u"Insert"_s;
        card.show();
        const int bank = sqlValue(u"SELECT Bank01 FROM BBank"_s).toInt();
        const auto run = withModalDialog(
            [](QDialog &picker) {
                QCOMPARE(QString::fromLatin1(picker.metaObject()->className()),
                         u"Tfr_Search_Bank"_s);
                // The cast is unchecked and relies on the class name compared just above; a failed
                // QCOMPARE leaves the function before it.
                auto &bankPicker = static_cast<Tfr_Search_Bank &>(picker);
                // The picker returns the grid's current row, so one must be selected before
                // btn_okClick.
                bankPicker.DBGrid1->setCurrentIndex(bankPicker.DBGrid1->model()->index(0, 0));
                bankPicker.btn_okClick();
            },
            [&] {
                QTest::keyClick(card.cmb_bank, Qt::Key_F5);
                return true;
            });
        QVERIFY(run.driven);
        QCOMPARE(card.cmb_bank->code().toInt(), bank);
    }

    // Without the groups' access right the "+" opens nothing.
    void plusNeedsTheRight()
    {
        Tfr_customer card;
        card.show();
        // An emptied entry 108 on the shared Tfr_dm instance stands for a user without the right
        // to the groups form.
        Tfr_dm::instance().Rights.at(108) = {};
        card.SpeedButton2Click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه ورود به اين فرم را نداريد"_s});
    }
};

QTEST_MAIN(tst_customer)
#include "tst_customer.moc"
