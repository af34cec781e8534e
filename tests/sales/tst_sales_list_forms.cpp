// The cashier picker and the sales-invoice list on screen: the choice, the list of
// today, its rights, new and edit through the invoice screen's opener, the delete's
// two questions, the messages of an empty list, the export and the print.
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/TemplateBig.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "export/Excel.h"
#include "sales/factor_cashier.h"
#include "sales/list_factor_forosh.h"
#include "sales/register.h"
#include "sales/sale_screen_opener.h"
#include "core/form_registry.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString kToday = u"1402/05/01"_s;

void addInvoice(qint64 number, const QString &date, const QString &time, double total,
                double cashier = 100)
{
    sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05, SFact09,"
            " SFact15, SFact16, SFact25) VALUES (:n, 1, :d, 7, :t, :s, :c, 1, 0)"_s,
            {{"n", number},
             {"d", date},
             {"t", total},
             {"s", date + u"--"_s + time + u":00"_s},
             {"c", cashier}});
}

qint64 count(const QString &sql)
{
    return sqlValue(sql).toLongLong();
}

int rowOf(const StripedGrid *grid, qint64 number)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, u"SFact01"_s).toLongLong() == number)
            return r;
    return -1;
}

// An invoice screen as the opener sees it: what it was given when it would show.
struct ScreenSeen {
    QString mode;
    double settled = -1;
    qint64 loaded = 0;
    QString title;
    bool saved = false;
};
QList<ScreenSeen> screensSeen;

class FakeScreen : public Tfr_TemplateBig {
public:
    explicit FakeScreen(QWidget *parent) : Tfr_TemplateBig(parent)
    {
        chb_sabt = new QCheckBox(this);
    }
    QString Mode;
    double CourierSettledAmount = -1;
    QCheckBox *chb_sabt = nullptr;
    qint64 loaded = 0;
    bool LoadInvoice(qint64 number)
    {
        loaded = number;
        return true;
    }
    int exec() override
    {
        screensSeen << ScreenSeen{Mode, CourierSettledAmount, loaded, title(),
                                  chb_sabt->isChecked()};
        return 0;
    }
};

} // namespace

class tst_sales_list_forms : public DatabaseTest {
    Q_OBJECT

private:
    QList<FormRequest> m_opened;

    void chooseCashier(Tfr_factor_cashier &picker)
    {
        picker.cmb_cashier->setCode(20.0);
        picker.cmb_cash->setCode(1);
    }

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        // 1402/05/01, nine in the morning.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(9, 0))));
    }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        Tfr_dm &dm = Tfr_dm::instance();
        dm.UserCode = 1;
        dm.Rights.clear();
        dm.Rights.at(134) = {true, true, true, true};
        dm.CashierCode = 0;
        dm.CashierName.clear();
        dm.CashBoxCode = 0;
        dm.CashBoxName.clear();
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES (7, :a, 0),"
                " (20, :b, 4), (21, :c, 1)"_s,
                {{"a", u"علي"_s}, {"b", u"صندوقدار"_s}, {"c", u"رضا"_s}});
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (1, :a, 1), (2, :b, 2)"_s,
                {{"a", u"صندوق"_s}, {"b", u"هزينه"_s}});
        m_opened.clear();
        // The invoice screens: each records how it was opened; a new invoice is saved
        // at once, as a cashier would save it.
        for (const QString &name : {u"Tfr_factor_forosh"_s, u"Tfr_factor_forosh_adv"_s})
            FormRegistry::add(name, [this, name](const FormRequest &r) {
                m_opened << r;
                m_opened.last().pages = {name};
                if (r.mode == u"Insert"_s)
                    addInvoice(50, kToday, u"09:00"_s, 40000);
            });
    }

    void cleanup()
    {
        FormRegistry::remove(u"Tfr_factor_forosh"_s);
        FormRegistry::remove(u"Tfr_factor_forosh_adv"_s);
        DatabaseTest::cleanup();
    }

    // Only cashiers and cash boxes are offered; each missing choice has its message;
    // F2 stores all four fields.
    void pickerStoresTheChoice()
    {
        Tfr_factor_cashier picker;
        picker.show();
        keepPicture(&picker, u"Tfr_factor_cashier"_s);
        QVERIFY(clippedControls(&picker).isEmpty());
        QCOMPARE(picker.cmb_cashier->count(), 1);
        QCOMPARE(picker.cmb_cash->count(), 1);
        QVERIFY(!picker.cmb_cashier->hasChoice());
        picker.act_sabt->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نام صندوقدار را انتخاب نمائيد"_s});
        picker.cmb_cashier->setCode(20.0);
        picker.act_sabt->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نام صندوق را وراد نمائيد"_s});
        QVERIFY(Tfr_dm::instance().CashierName.isEmpty());
        chooseCashier(picker);
        picker.act_sabt->trigger();
        const Tfr_dm &dm = Tfr_dm::instance();
        QCOMPARE(dm.CashierCode, 20.0);
        QCOMPARE(dm.CashierName, u"صندوقدار"_s);
        QCOMPARE(dm.CashBoxCode, 1);
        QCOMPARE(dm.CashBoxName, u"صندوق"_s);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
    }

    // Cancelling an incomplete choice leaves no cashier in force (the codes stay);
    // cancelling a complete one keeps what an earlier pick stored.
    void pickerCancel()
    {
        Tfr_dm &dm = Tfr_dm::instance();
        dm.CashierCode = 20;
        dm.CashierName = u"قبلي"_s;
        dm.CashBoxCode = 1;
        dm.CashBoxName = u"صندوق"_s;
        {
            Tfr_factor_cashier picker;
            picker.show();
            QVERIFY(!picker.cmb_cashier->hasChoice());
            chooseCashier(picker);
            picker.act_Close->trigger();
            QVERIFY(!picker.isVisible());
            QCOMPARE(dm.CashierName, u"قبلي"_s);
        }
        Tfr_factor_cashier picker;
        picker.show();
        picker.cmb_cashier->setCode(20.0);
        picker.act_Close->trigger();
        QVERIFY(dm.CashierName.isEmpty());
        QVERIFY(dm.CashBoxName.isEmpty());
        QCOMPARE(dm.CashierCode, 20.0);
        QCOMPARE(dm.CashBoxCode, 1);
    }

    // The "+" buttons need the parties' access and insert rights, the cash boxes'
    // access right.
    void pickerPlusButtonsNeedRights()
    {
        Tfr_factor_cashier picker;
        picker.show();
        picker.SpeedButton1->click();
        picker.SpeedButton2->click();
        QCOMPARE(m_desktop->takeMessages(), (QStringList{u"اجازه ورود به اين فرم را نداريد"_s,
                                                         u"اجازه ورود به اين فرم را نداريد"_s}));
    }

    // The main menu's chain: the picker, then the list with the item's tag.
    void menuChain()
    {
        const auto picked = withModalDialog(
            [this](QDialog &d) {
                auto &picker = static_cast<Tfr_factor_cashier &>(d);
                chooseCashier(picker);
                picker.act_sabt->trigger();
            },
            [] { return FormRegistry::open(u"Tfr_factor_cashier"_s, FormRequest{}); });
        QVERIFY(picked.driven && picked.result);
        QCOMPARE(Tfr_dm::instance().CashierName, u"صندوقدار"_s);
        int tag = 0;
        QString title;
        const auto listed = withModalDialog(
            [&](QDialog &d) {
                auto &list = static_cast<Tfr_List_Factor_forosh &>(d);
                tag = list.Tag;
                title = list.title();
                list.act_new->trigger();
                list.reject();
            },
            [] {
                return FormRegistry::open(u"Tfr_List_Factor_forosh"_s, FormRequest{nullptr, 2});
            });
        QVERIFY(listed.driven && listed.result);
        QCOMPARE(tag, 2);
        QCOMPARE(title, u" ليست فاکتورهاي فروش - صندوقدار - صندوق"_s + QString(18, u' '));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().pages, QStringList{u"Tfr_factor_forosh_adv"_s});
    }

    // Today's invoices of the chosen cashier and cash box, with their totals; a new
    // invoice and an edited one go through the invoice screen, and the list shows
    // what it saved when it closes.
    void listNewAndEdit()
    {
        Tfr_dm &dm = Tfr_dm::instance();
        dm.CashierCode = 100;
        dm.CashierName = u"صندوقدار"_s;
        dm.CashBoxCode = 1;
        dm.CashBoxName = u"صندوق"_s;
        addInvoice(1, kToday, u"08:15"_s, 100000);
        addInvoice(2, u"1402/04/31"_s, u"08:15"_s, 30000);
        addInvoice(3, kToday, u"08:30"_s, 20000, 101);
        Tfr_List_Factor_forosh list;
        list.show();
        keepPicture(&list, u"Tfr_List_Factor_forosh"_s);
        QCOMPARE(list.ed_az->date(), kToday);
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QCOMPARE(list.ed_kol->text(), u"100,000"_s);
        QCOMPARE(list.ed_pardakhti->text(), u"100,000"_s);

        list.act_new->trigger();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].mode, u"Insert"_s);
        QCOMPARE(m_opened[0].tag, 1);
        QCOMPARE(m_opened[0].owner, &list);
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        QCOMPARE(list.ed_kol->text(), u"140,000"_s);

        list.DBGrid1->setCurrentIndex(list.DBGrid1->model()->index(rowOf(list.DBGrid1, 1), 0));
        list.act_edit->trigger();
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened[1].mode, u"Edit"_s);
        QCOMPARE(m_opened[1].key.toLongLong(), 1);
        QCOMPARE(m_opened[1].pages, QStringList{u"Tfr_factor_forosh"_s});

        // An invoice sent with a courier is not reopened.
        sqlExec(u"UPDATE BSarFact SET SFact14 = 9 WHERE SFact01 = 1"_s);
        list.requery();
        list.DBGrid1->setCurrentIndex(list.DBGrid1->model()->index(rowOf(list.DBGrid1, 1), 0));
        list.act_edit->trigger();
        QCOMPARE(m_opened.size(), 2);
    }

    // The courier commands on the list: the two courier views with their totals, the
    // panel that gives an invoice its courier, and the courier's return that ends on
    // the open courier invoices.
    void courierCommands()
    {
        Tfr_dm &dm = Tfr_dm::instance();
        dm.CashierCode = 100;
        dm.CashBoxCode = 1;
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15, Cust22) VALUES (9, :a, 3, 1),"
                " (11, :b, 3, 1)"_s,
                {{"a", u"پيک"_s}, {"b", u"علي"_s}});
        sqlExec(u"INSERT INTO BSaleTitle (SaleT01, SaleT02, SaleT03) VALUES (1, :a, 1)"_s,
                {{"a", u"پيک"_s}});
        addInvoice(1, kToday, u"08:00"_s, 100000);
        addInvoice(2, kToday, u"08:10"_s, 50000);
        addInvoice(3, kToday, u"08:20"_s, 20000);
        sqlExec(u"UPDATE BSarFact SET SFact06 = 0, SFact07 = 0, SFact10 = 0, SFact11 = 0,"
                " SFact12 = 0, SFact19 = 0, SFact23 = 0, SFact24 = 0, SFact17 = 0"_s);
        sqlExec(u"UPDATE BSarFact SET SFact17 = 1, SFact14 = 9, SFact13 = 1 WHERE SFact01 = 1"_s);
        sqlExec(u"UPDATE BSarFact SET SFact13 = 1 WHERE SFact01 = 2"_s);
        Tfr_List_Factor_forosh list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 3);
        const auto shown = [&] {
            QList<qint64> numbers;
            for (int r = 0; r < list.DBGrid1->rowCount(); ++r)
                numbers << list.DBGrid1->value(r, u"SFact01"_s).toLongLong();
            return numbers;
        };
        list.sp_peik_tasvie_nashode->click();
        QCOMPARE(shown(), QList<qint64>{1});
        QCOMPARE(list.ed_kol->text(), u"100,000"_s);
        QCOMPARE(list.ed_mande->text(), u"100,000"_s);
        QCOMPARE(list.findChild<QAction *>(u"act_not_select_peik"_s)->shortcut(),
                 QKeySequence(Qt::Key_F6));
        list.btn_not_select_peik->click();
        QCOMPARE(shown(), QList<qint64>{2});
        QCOMPARE(list.ed_kol->text(), u"50,000"_s);
        // Its payable and balance count the courier amounts it leaves empty as nothing.
        QVERIFY(!list.ed_pardakhti->text().isEmpty());
        QVERIFY(!list.ed_mande->text().isEmpty());
        // The frame's designer names the list's layout beside the invoices' ones.
        QCOMPARE(list.N1->text(), u"طراحي چاپ ليست"_s);

        // A courier sale without a courier is given one through the panel.
        emit list.DBGrid1->clicked(list.DBGrid1->model()->index(0, 0));
        QVERIFY(list.btn_edit_peik->isEnabled());
        list.btn_edit_peik->click();
        QVERIFY(list.pnl_edit_peik->isVisible());
        QVERIFY(list.pnl_edit_peik->ed_code_peik->text().isEmpty());
        list.pnl_edit_peik->ed_code_peik->setText(u"11"_s);
        m_desktop->answerConfirm(Desktop::Yes);
        list.pnl_edit_peik->BitBtn3->click();
        QVERIFY(!list.pnl_edit_peik->isVisible());
        QCOMPARE(count(u"SELECT SFact14 FROM BSarFact WHERE SFact01 = 2"_s), 11);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BInOutUser"_s), 1);
        // Searched again: the whole list.
        QCOMPARE(list.DBGrid1->rowCount(), 3);

        // An invoice with a courier: no panel from btn_edit_peik; edit opens it filled.
        list.DBGrid1->setCurrentIndex(list.DBGrid1->model()->index(rowOf(list.DBGrid1, 1), 0));
        emit list.DBGrid1->clicked(list.DBGrid1->currentIndex());
        QVERIFY(!list.btn_edit_peik->isEnabled());
        list.act_edit->trigger();
        QVERIFY(m_opened.isEmpty());
        QVERIFY(list.pnl_edit_peik->isVisible());
        QCOMPARE(list.pnl_edit_peik->ed_code_peik->text(), u"9"_s);
        list.pnl_edit_peik->SpeedButton4->click();

        // The courier's return shows the settlement form over the chosen invoice, then
        // the open courier invoices.
        const auto run = withModalDialog([](QDialog &form) { form.reject(); }, [&] {
            list.btn_tasvie_peik->click();
            return true;
        });
        QVERIFY(run.driven);
        QCOMPARE(shown(), QList<qint64>{1});
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
    }

    // The registered opener of an invoice screen: a new invoice, or the saved one in
    // Edit mode with its courier's settled amount, the cashier's title, marked saved.
    void screenOpener()
    {
        FormRegistry::add(u"Tfr_factor_forosh"_s, saleScreenOpener<FakeScreen>());
        screensSeen.clear();
        Tfr_dm &dm = Tfr_dm::instance();
        dm.CashierCode = 100;
        dm.CashierName = u"صندوقدار"_s;
        dm.CashBoxCode = 1;
        dm.CashBoxName = u"صندوق"_s;
        addInvoice(1, kToday, u"08:15"_s, 100000);
        sqlExec(u"UPDATE BSarFact SET SFact24 = 2500 WHERE SFact01 = 1"_s);
        Tfr_List_Factor_forosh list;
        list.show();
        list.act_new->trigger();
        list.act_edit->trigger();
        QCOMPARE(screensSeen.size(), 2);
        QCOMPARE(screensSeen[0].mode, u"Insert"_s);
        QCOMPARE(screensSeen[0].settled, 0.0);
        QVERIFY(!screensSeen[0].saved);
        QCOMPARE(screensSeen[1].mode, u"Edit"_s);
        QCOMPARE(screensSeen[1].settled, 2500.0);
        QCOMPARE(screensSeen[1].loaded, 1);
        QCOMPARE(screensSeen[1].title, u"   .:: فاکتور فروش  - صندوقدار - صندوق"_s);
        QVERIFY(screensSeen[1].saved);
    }

    // Without the edit right of the list neither F2, the button nor a double click
    // opens an invoice; without the insert and delete rights their buttons are off.
    void listRights()
    {
        Tfr_dm &dm = Tfr_dm::instance();
        dm.CashierCode = 100;
        dm.CashBoxCode = 1;
        dm.Rights.at(134) = {true, false, false, false};
        addInvoice(1, kToday, u"08:15"_s, 100000);
        Tfr_List_Factor_forosh list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QVERIFY(!list.btn_edit->isEnabled());
        QVERIFY(!list.btn_new->isEnabled());
        QVERIFY(!list.btn_del->isEnabled());
        list.DBGrid1->setFocus();
        QTest::keyClick(list.DBGrid1, Qt::Key_F2);
        const QModelIndex cell = list.DBGrid1->model()->index(0, 0);
        list.DBGrid1->setCurrentIndex(cell);
        QTest::mouseDClick(list.DBGrid1->viewport(), Qt::LeftButton, {},
                           list.DBGrid1->visualRect(cell).center());
        QVERIFY(m_opened.isEmpty());
    }

    // The commands on an empty list answer with their own message.
    void emptyList()
    {
        Tfr_List_Factor_forosh list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 0);
        QVERIFY(list.ed_kol->text().isEmpty());
        list.act_edit->trigger();
        list.act_del->trigger();
        list.act_print->trigger();
        list.act_excel->trigger();
        QCOMPARE(
            m_desktop->takeMessages(),
            (QStringList{u"اطلاعاتي براي ويرايش وجود ندارد"_s, u"اطلاعاتي براي حذف وجود ندارد"_s,
                         u"اطلاعاتي وجود ندارد"_s, u"اطلاعاتي وجود ندارد"_s}));
        QVERIFY(m_opened.isEmpty());
    }

    // One day with the start after the end is refused and the rows stay; the panel's
    // amounts are read as numbers; a party from the picker fills both party boxes.
    void searchPanel()
    {
        Tfr_dm &dm = Tfr_dm::instance();
        dm.CashierCode = 100;
        dm.CashBoxCode = 1;
        addInvoice(1, kToday, u"08:15"_s, 9000);
        addInvoice(2, kToday, u"23:15"_s, 131530);
        Tfr_List_Factor_forosh list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        list.ed_Time_From->setText(u"23:00"_s);
        list.ed_Time_To->setText(u"01:00"_s);
        list.act_search->trigger();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"ساعت شروع و پايان در يک روز صحيح نمي باشد"_s});
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        list.ed_Time_To->setText(u"23:59"_s);
        list.act_search->trigger();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        list.sp_all_date->click();
        QCOMPARE(list.ed_Time_From->text(), u"00:00"_s);
        QCOMPARE(list.DBGrid1->rowCount(), 2);

        list.act_show_search->trigger();
        QVERIFY(list.pnl_search->isVisible());
        keepPicture(&list, u"Tfr_List_Factor_forosh_search"_s);
        list.chb_pardakhti->setChecked(true);
        typeText(list.ed_par1, u"121000"_s);
        typeText(list.ed_par2, u"140000"_s);
        QCOMPARE(list.ed_par1->text(), u"121,000"_s);
        list.act_search->trigger();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QCOMPARE(list.DBGrid1->value(0, u"SFact01"_s).toLongLong(), 2);
        QCOMPARE(list.ed_pardakhti->text(), u"131,530"_s);
        list.chb_pardakhti->setChecked(false);
        QVERIFY(list.ed_par1->text().isEmpty());

        list.receiveChoice(PartyChoice{7});
        QCOMPARE(list.ed_code_cust->text(), u"7"_s);
        QCOMPARE(list.cmb_customer->code().toDouble(), 7.0);
        list.chb_customer->setChecked(true);
        list.cmb_customer->setCode(21.0);
        list.act_search->trigger();
        QCOMPARE(list.DBGrid1->rowCount(), 0);
    }

    void deleteInvoice_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<qint64>("headers");
        QTest::addColumn<qint64>("ledger");
        QTest::newRow("not confirmed") << int(Desktop::No) << -1 << qint64(1) << qint64(2);
        QTest::newRow("settlement kept")
            << int(Desktop::Yes) << int(Desktop::No) << qint64(0) << qint64(1);
        QTest::newRow("settlement too")
            << int(Desktop::Yes) << int(Desktop::Yes) << qint64(0) << qint64(0);
    }

    // The two questions; no audit row for a delete.
    void deleteInvoice()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(qint64, headers);
        QFETCH(qint64, ledger);
        Tfr_dm &dm = Tfr_dm::instance();
        dm.CashierCode = 100;
        dm.CashBoxCode = 1;
        addInvoice(1, kToday, u"08:15"_s, 100000);
        sqlExec(u"INSERT INTO BMali (Mali01, Mali05, Mali16, Mali18, Mali21)"
                " VALUES (1, 100000, 1, 1, 16), (2, 100000, 1, 1, 3)"_s);
        Tfr_List_Factor_forosh list;
        list.show();
        m_desktop->answerConfirm(first);
        if (second >= 0)
            m_desktop->answerConfirm(second);
        list.act_del->trigger();
        QStringList questions;
        for (const auto &s : m_desktop->shown)
            if (s.kind == u"confirm"_s)
                questions << s.title + u": "_s + s.text;
        QStringList expected{u"اخطار: آيا فاکتور انتخابي حذف شود؟؟"_s};
        if (second >= 0)
            expected << u"اخطار حذف: آيا اطلاعات مربوط به تسويه و پيک ها نيز حذف شود؟؟"_s;
        QCOMPARE(questions, expected);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact"_s), headers);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali"_s), ledger);
        QCOMPARE(list.DBGrid1->rowCount(), int(headers));
        QCOMPARE(count(u"SELECT COUNT(*) FROM BInOutUser"_s), 0);
    }

    // The export writes Factor_Forosh.xlsx and its audit row; the print fills the
    // range and the cashier and prints one line per invoice.
    void exportAndPrint()
    {
        Tfr_dm &dm = Tfr_dm::instance();
        dm.CashierCode = 100;
        dm.CashierName = u"صندوقدار"_s;
        dm.CashBoxCode = 1;
        dm.CashBoxName = u"صندوق"_s;
        addInvoice(1, kToday, u"08:15"_s, 100000);
        addInvoice(2, kToday, u"08:45"_s, 250000);
        Tfr_List_Factor_forosh list;
        list.show();
        list.act_excel->trigger();
        const QString file = ExportFilePath(u"Factor_Forosh"_s);
        QVERIFY(file.endsWith(u"Factor_Forosh.xlsx"_s));
        QVERIFY(QFile::exists(file));
        QCOMPARE(m_desktop->opened, QStringList{file});
        QCOMPARE(
            sqlValue(u"SELECT inus05 FROM BInOutUser WHERE inus07 = :p1"_s, {{"p1", u"اکسل"_s}})
                .toString(),
            list.title());

        report::Report report;
        report.setLayout(Tfr_List_Factor_forosh::printLayout());
        report.setModel(u"frxDB_report"_s, list.DBGrid1->model());
        QVERIFY(report.useSettingsRow());
        report.setText(u"Memo_cashier"_s, dm.CashierName);
        const QList<report::RenderedPage> pages = report.pages();
        QCOMPARE(pages.size(), 1);
        QVERIFY2(report.problems().isEmpty(), qPrintable(report.problems().join(u'\n')));
        const QString path = qEnvironmentVariable("NARVEK_SCREENSHOTS");
        if (!path.isEmpty())
            QVERIFY(report.exportPdf(path + u"/list_factor_forosh.pdf"_s));
    }
};

QTEST_MAIN(tst_sales_list_forms)
#include "tst_sales_list_forms.moc"
