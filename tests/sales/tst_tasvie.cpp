// The invoice settlement as a cashier drives it.
#include "../core/tst_report_pdf.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "invoice_rows.h"
#include "sales/register.h"
#include "sales/tasvie.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace invoice_rows;

namespace {

// The one invoice each case settles; init adds it with a total of 150000, and headerPaid reads its
// header back.
constexpr qint64 kInvoice = 21;

// Sets the public fields before show, as the caller of the form would. The default payable equals
// the invoice total added in init, so the opening balance is the whole 150000. The check at the
// end returns only from this helper: a failure is recorded, but the calling case runs on.
void openOn(Tfr_tasvie &form, double payable = 150000)
{
    form.PartyCode = 5;
    form.PartyName = u"حسن رضايي"_s;
    form.DocumentDate = u"1405/09/26"_s;
    form.OpeningBalance = payable;
    form.InvoiceNumber = kInvoice;
    form.InvoiceKind = 1;
    form.Payable = payable;
    form.show();
    // The form's keys work in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Joins the three sums of the invoice header with slashes, so one comparison covers them all: an
// invoice paid wholly in cash reads "150000/0/0". A missing header gives an empty string, which
// differs from the "0/0/0" of an unpaid one.
QString headerPaid()
{
    QSqlQuery q = sqlExec(u"SELECT SFact10, SFact11, SFact12 FROM BSarFact WHERE SFact01 = :p1"
                          " AND SFact02 = 1"_s,
                          {{"p1", kInvoice}});
    return q.next() ? u"%1/%2/%3"_s.arg(q.value(0).toDouble())
                          .arg(q.value(1).toDouble())
                          .arg(q.value(2).toDouble())
                    : QString();
}

} // namespace

// Each case builds its own form on the stack over the data init has just laid down. Save and
// delete handlers are mostly called directly, and whatever the form tells the user is collected by
// m_desktop, where takeMessages picks it up.
class tst_tasvie : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }

    // Qt Test runs this before each test function and each data row, so no case sees another's
    // payments. It hides the base's init and therefore has to call it.
    void init()
    {
        DatabaseTest::init();
        // A check that fails in the base's init returns only from there, so without this test the
        // inserts below would run on a database that was not set up.
        if (QTest::currentTestFailed())
            return;
        // 17 December 2026 is 1405/09/26, the document date openOn hands to the form.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 5))));
        auto &dm = Tfr_dm::instance();
        dm.UserCode = 1;
        // The cashier's own box is the second of the two added below, so a form that merely
        // preselected the first box would fail cashUntilPaid.
        dm.CashBoxCode = 2;
        addParty(5, u"حسن رضايي"_s);
        addCashBox(1, u"صندوق اصلي"_s);
        addCashBox(2, u"صندوق سالن"_s);
        addSale({.number = kInvoice, .party = 5, .total = 150000});
    }

    // Cash in the cashier's box: the balance and sums on the screen, the refusals of too
    // much and of a fully paid invoice, and the header written on closing.
    void cashUntilPaid()
    {
        Tfr_tasvie form;
        openOn(form);
        QVERIFY(form.rb_naghd->isChecked());
        // Page 2 takes cash, page 1 cheques and page 0 cards, as pageChecks confirms.
        QCOMPARE(form.PageControl1->currentIndex(), 2);
        QCOMPARE(form.cmb_sandogh->code().toInt(), 2);
        QCOMPARE(form.lbl_mande->text(), u"150,000"_s);

        form.ed_price_naghd->setText(u"100000"_s);
        // The label fills from the change of text alone, before any save.
        QVERIFY(!form.lbl_horof_naghd->text().isEmpty());
        form.btn_sabtClick();
        // Comparing the whole list also proves that no second message appeared.
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QCOMPARE(form.lbl_mande->text(), u"50,000"_s);
        QCOMPARE(form.lbl_PNaghd->text(), u"100,000"_s);
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.ed_price_naghd->text(), u"0"_s);

        // 60000 is more than the 50000 left of 150000 after the first 100000, so this save is
        // refused and the balance must stay.
        form.ed_price_naghd->setText(u"60000"_s);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"مبلغ بيشتر از مانده فاکتور است و امکان ثبت وجود ندارد"_s});
        // Exactly the rest is accepted: the limit includes the balance itself.
        form.ed_price_naghd->setText(u"50000"_s);
        form.btn_sabtClick();
        // Drops the success message so that the next comparison sees only its own.
        m_desktop->takeMessages();
        QCOMPARE(form.lbl_mande->text(), u"0"_s);
        // 1000 is also more than the balance of 0, yet the message expected is the one for a paid
        // invoice, so that check has to come before the one for too large an amount.
        form.ed_price_naghd->setText(u"1000"_s);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"مانده فاکتور صفر است و امکان ثبت وجود ندارد"_s});
        // Four saves were tried and two refused, so two rows in the grid and two audit entries
        // remain.
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(
            sqlValue(u"SELECT COUNT(*) FROM BInOutUser WHERE inus07 = :p1"_s, {{"p1", u"ثبت"_s}})
                .toInt(),
            2);
        keepPicture(&form, u"Tfr_tasvie"_s);

        // The printed rows with the invoice and the three sums.
        QTemporaryDir dir;
        pdf::keepWhenAsked(dir);
        const QString out = dir.filePath(u"settlement.pdf"_s);
        QVERIFY(form.settlementReport().exportPdf(out));
        QVERIFY(form.settlementReport().problems().isEmpty());
        const QString printed = pdf::text(out);
        for (const QString &w : {u"حسن"_s, u"21"_s, u"100,000"_s, u"150,000"_s, u"نقدي"_s})
            QVERIFY2(printed.contains(w), qPrintable(w + u" in "_s + printed));

        form.btn_Close->click();
        QVERIFY(!form.isVisible());
        // The two payments, 100000 and 50000, arrive as one sum in the first field.
        QCOMPARE(headerPaid(), u"150000/0/0"_s);
    }

    // The page's checks stop a save with their message before anything is written.
    void pageChecks_data()
    {
        // The kind selects the key pressed in pageChecks; cash needs none, because the form opens
        // on that page.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("cash without amount") << u"cash"_s << u"لطفا مبلغ را وارد نمائيد"_s;
        QTest::newRow("cheque without bank") << u"cheque"_s << u"لطفا نام بانک را انتخاب نمائيد"_s;
        QTest::newRow("card without terminal")
            << u"card"_s << u"لطفا نام دستگاه پايانه را انتخاب نمائيد"_s;
    }

    void pageChecks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Tfr_tasvie form;
        openOn(form);
        if (kind == u"cheque"_s)
            QTest::keyClick(&form, Qt::Key_F10);
        else if (kind == u"card"_s)
            QTest::keyClick(&form, Qt::Key_F11);
        // Makes sure the key really changed the page, so that the message below comes from that
        // page's checks.
        QCOMPARE(form.PageControl1->currentIndex(),
                 kind == u"cash"_s ? 2 : (kind == u"cheque"_s ? 1 : 0));
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{message});
        QCOMPARE(form.DBGrid1->rowCount(), 0);
    }

    // A cheque clicked in the grid comes back on its page and is edited in place; a
    // courier's row clicked starts no edit and cannot be deleted.
    void editAndDelete()
    {
        const int bank = addBank(u"ملت"_s);
        // Stored before the form opens, so the form has to load it and count it among the cash
        // already paid.
        addCourierCash(kInvoice, 2, 77, 20000);
        Tfr_tasvie form;
        openOn(form);
        QCOMPARE(form.lbl_PNaghd->text(), u"20,000"_s);
        QTest::keyClick(&form, Qt::Key_F10);
        form.cmb_bank_cheque->setCode(bank);
        form.ed_price_cheque->setText(u"40000"_s);
        form.ed_num_cheque->setText(u"123"_s);
        form.ed_date_cheque->setDate(u"1405/10/01"_s);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        // 150000 less the courier's 20000 and the cheque's 40000 leaves 90000.
        QCOMPARE(form.lbl_mande->text(), u"90,000"_s);

        // The courier's row.
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, 0));
        form.DBGrid1CellClick();
        QCOMPARE(form.Mode, u"Insert"_s);
        // No answer is queued for a question, and the row count below shows that the courier's row
        // survived the attempt.
        form.btn_delClick();
        QCOMPARE(form.DBGrid1->rowCount(), 2);

        // Leaves the cheque page first, so that its button being checked below is the work of the
        // click on the row.
        QTest::keyClick(&form, Qt::Key_F9);
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(1, 0));
        form.DBGrid1CellClick();
        QCOMPARE(form.Mode, u"Edit"_s);
        QVERIFY(form.rb_cheque->isChecked());
        QCOMPARE(form.ed_num_cheque->text(), u"123"_s);
        QVERIFY(form.rb_shakhsi->isChecked() == false && form.rb_other->isChecked());
        // More than what is left, but within it once its own amount is counted back.
        form.ed_price_cheque->setText(u"120000"_s);
        // The balance is 90000, and the cheque's old 40000 is counted back to make 130000. The new
        // 120000 fits into that and leaves 10000.
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ويرايش شد"_s});
        QCOMPARE(form.lbl_PCheque->text(), u"120,000"_s);
        QCOMPARE(form.lbl_mande->text(), u"10,000"_s);

        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(1, 0));
        form.DBGrid1CellClick();
        // The answer has to be queued before the delete, which asks its question while
        // btn_delClick is still running.
        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_delClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت حذف گرديد"_s});
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.lbl_mande->text(), u"130,000"_s);
        // Leaving through reject writes the header as the close button does. The deleted cheque is
        // gone from the sums, while the courier's 20000 stays under cash.
        form.reject();
        QCOMPARE(headerPaid(), u"20000/0/0"_s);
    }

    void deleteOnce_data()
    {
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::newRow("deleted") << false;
        QTest::newRow("removed by another station") << true;
    }

    // A row picked for edit is deleted after its question, audited once; one another
    // station removed while it stood picked is told, and nothing is audited.
    void deleteOnce()
    {
        QFETCH(bool, goneMeanwhile);
        Tfr_tasvie form;
        openOn(form);
        // Two payments are saved so that one row is left to show after the other is gone.
        form.ed_price_naghd->setText(u"100000"_s);
        form.btn_sabtClick();
        form.ed_price_naghd->setText(u"20000"_s);
        form.btn_sabtClick();
        m_desktop->takeMessages();
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, 0));
        form.DBGrid1CellClick();
        QCOMPARE(form.Mode, u"Edit"_s);
        // The key is read after the click, while the form already holds the row for editing;
        // deleting it by SQL then happens behind the form's back.
        const QVariant picked = form.DBGrid1->value(0, u"Mali00"_s);
        if (goneMeanwhile)
            sqlExec(u"DELETE FROM BMali WHERE Mali00 = :p1"_s, {{"p1", picked}});

        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_delClick();
        // The question comes in both cases, since the form learns only on deleting that the row is
        // gone. It is read from shown before takeMessages, whose list carries no questions.
        QCOMPARE(m_desktop->shown.first().kind, u"confirm"_s);
        QCOMPARE(m_desktop->shown.first().text, u"آيا از حذف اين سند اطمينان داريد؟"_s);
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{goneMeanwhile ? u"اطلاعاتي براي حذف وجود ندارد"_s
                                           : u"اطلاعات با موفقيت حذف گرديد"_s});
        // The two saves were audited under another word, so this counts the deletion alone.
        QCOMPARE(
            sqlValue(u"SELECT COUNT(*) FROM BInOutUser WHERE inus07 = :p1"_s, {{"p1", u"حذف"_s}})
                .toInt(),
            goneMeanwhile ? 0 : 1);
        // Either way the grid shows the one row left and the form is ready for a new one.
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.Mode, u"Insert"_s);
    }

    // The "+" beside the cash box needs the register's access right.
    void plusNeedsTheRegistersRight()
    {
        Tfr_tasvie form;
        openOn(form);
        // The right is emptied after the form has opened, so the refusal shows that it is looked
        // up at the click.
        Tfr_dm::instance().Rights.at(101) = {};
        form.SpeedButton4->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه ورود به اين فرم را نداريد"_s});
    }
};

// The class carries Q_OBJECT in a .cpp file, so its moc output is included after it.
QTEST_MAIN(tst_tasvie)
#include "tst_tasvie.moc"
