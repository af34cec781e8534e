/*
 * Drives the form that divides an invoice's amount between the courier and the cash box. One case
 * opens it with a split preset in the settings row, the other with a mode that matches no choice.
 * Both write the settings before the form is built, then fill its public fields, show it, type and
 * save. Results are checked in the form's fields as well as in the ledger and the invoice header.
 */
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "sales/register.h"
#include "sales/tasvie_peik.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_tasvie_peik : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // 23 July 2023 is 1402/05/01, the date of the invoice inserted below.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(9, 0))));
        auto &dm = Tfr_dm::instance();
        dm.CashBoxCode = 4;
        dm.CashierName = u"صندوقدار"_s;
        sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact14) VALUES (12, 1,"
                " '1402/05/01', 9)"_s);
    }

    void splitFromTheSettings()
    {
        // Mode 2 preselects the split, and 10 percent of 200000 gives the courier 20000 and the
        // cash box 180000.
        sqlExec(u"UPDATE BTanzimat SET Tanz58 = 2, Tanz59 = 10"_s);
        Tfr_tasvie_peik form;
        form.InvoiceNumber = 12;
        form.Amount = 200000;
        form.CourierCode = 9;
        form.CourierName = u"پيک"_s;
        form.show();
        QVERIFY(form.rb_peik_sandogh->isChecked());
        QVERIFY(form.ed_peik_amount->isEnabled());
        QCOMPARE(form.lbl_amount->text(), u"200,000"_s);
        QCOMPARE(form.ed_peik_amount->text(), u"20,000"_s);
        QCOMPARE(form.ed_sandogh_amount->text(), u"180,000"_s);
        keepPicture(&form, u"tasvie_peik"_s);

        // The courier's amount typed: percent and cash box follow.
        form.ed_peik_amount->clear();
        // Typed key by key into the emptied field, as a user would. 50000 of 200000 is 25 percent,
        // and the cash box keeps 150000.
        typeText(form.ed_peik_amount, u"50000"_s);
        QCOMPARE(form.ed_darsad->text(), u"25"_s);
        QCOMPARE(form.ed_sandogh_amount->text(), u"150,000"_s);

        // The trailing space matters: the note is put straight in front of the invoice text, with
        // no separator added.
        form.ed_exp->setText(u"شب "_s);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali WHERE Mali21 = 18"_s).toInt(), 2);
        QCOMPARE(sqlValue(u"SELECT SFact10 FROM BSarFact WHERE SFact01 = 12"_s).toDouble(),
                 150000.0);
        QCOMPARE(sqlValue(u"SELECT SFact24 FROM BSarFact WHERE SFact01 = 12"_s).toDouble(),
                 50000.0);
        QCOMPARE(sqlValue(u"SELECT Mali10 FROM BMali WHERE Mali21 = 18 ORDER BY Mali00"
                          " LIMIT 1"_s)
                     .toString(),
                 u"شب فاکتور فروش شماره 12"_s);
    }

    void nothingChosen()
    {
        // 9 matches none of the choices, so no button is checked, the percent field stays disabled
        // and saving is refused.
        sqlExec(u"UPDATE BTanzimat SET Tanz58 = 9"_s);
        Tfr_tasvie_peik form;
        form.InvoiceNumber = 12;
        form.Amount = 0;
        form.show();
        QVERIFY(!form.ed_darsad->isEnabled());
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا يک گزينه را انتخاب نمائيد"_s});
        // An amount of 0 splits without dividing by it.
        form.rb_peik_sandogh->setChecked(true);
        // With nothing to divide the percent stays 0, while the cash box still gets the
        // difference, 0 - 100 = -100.
        typeText(form.ed_peik_amount, u"100"_s);
        QCOMPARE(form.ed_darsad->text(), u"0"_s);
        QCOMPARE(form.ed_sandogh_amount->text(), u"-100"_s);
        // Covers the refused save and the typing after it: neither reaches the ledger.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali"_s).toInt(), 0);
    }
};

QTEST_MAIN(tst_tasvie_peik)
#include "tst_tasvie_peik.moc"
