// The party picker handing its choice, the list's search and delete, the history.
#include "core/db/query.h"
#include "core/dm.h"
#include "core/picker.h"
#include "core/TemplateSmall.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "sales/about_customer.h"
#include "sales/list_cust.h"
#include "sales/party_choice.h"
#include "sales/party_search_panel.h"
#include "sales/register.h"
#include "sales/search_cust.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList received;

// Stand-ins for two forms of the picker's list.
class Tfr_factor_forosh : public Tfr_TemplateSmall, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    void receiveChoice(const PartyChoice &c) override
    {
        received << u"invoice %1"_s.arg(c.code);
    }
};
class Tfr_List_Factor_forosh : public Tfr_TemplateSmall, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    void receiveChoice(const PartyChoice &c) override { received << u"list %1"_s.arg(c.code); }
};

// Puts the party in group 1, which init() has to insert as well. The name is bound, so the
// apostrophe in "O'Brien 50%" needs no escaping.
void addParty(int code, const QString &name, int role)
{
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust03, Cust15) VALUES (:c, :n, 1, :r)"_s,
            {{"c", code}, {"n", name}, {"r", role}});
}

} // namespace

// Every test starts with one group and two parties, 7 and 8, and adds the invoices it needs
// itself.
class tst_search_cust : public DatabaseTest {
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
        // Stops here when the base init() failed, since a failed check there does not end this
        // function.
        if (QTest::currentTestFailed())
            return;
        auto &dm = Tfr_dm::instance();
        dm.UserCode = 1;
        dm.Rights.at(109) = {true, true, true, true};
        // The list lives outside the test object, so entries from an earlier test would otherwise
        // still be in it.
        received.clear();
        sqlExec(u"INSERT INTO BCustomerGroup (CustG01, CustG02) VALUES (1, :a)"_s,
                {{"a", u"عمومي"_s}});
        addParty(7, u"علي"_s, 0);
        // The apostrophe and the percent sign are there for the name search in partyList(), where
        // both could upset a carelessly built query.
        addParty(8, u"O'Brien 50%"_s, 3);
    }

    // The code reaches every open receiver, in the list's order (the list comes after
    // the invoice although it was opened first); an empty result hands nothing.
    void handsToEveryOpenForm()
    {
        Tfr_List_Factor_forosh list;
        list.show();
        Tfr_factor_forosh invoice;
        invoice.show();
        Tfr_About_Customer history;
        history.show();
        // The order expected in received further down rests on this order of names, not on the
        // order in which the forms were opened.
        QVERIFY(partyReceivers().indexOf(u"Tfr_factor_forosh"_s) <
                partyReceivers().indexOf(u"Tfr_List_Factor_forosh"_s));
        Tfr_searchCust picker;
        picker.show();
        keepPicture(&picker, u"Tfr_searchCust"_s);
        QCOMPARE(picker.DBGrid1->rowCount(), 2);
        // The picker's sort order is not assumed: with two rows, party 8 is in row 0 or else in
        // row 1.
        const int row = picker.DBGrid1->value(0, u"Cust01"_s).toInt() == 8 ? 0 : 1;
        picker.DBGrid1->setCurrentIndex(picker.DBGrid1->model()->index(row, 0));
        picker.btn_editClick();
        QCOMPARE(received, (QStringList{u"invoice 8"_s, u"list 8"_s}));
        // The history form is the real one, so it leaves no entry in received; its code box and
        // its combo must both show party 8 instead.
        QCOMPARE(history.ed_code_cust->text(), u"8"_s);
        QCOMPARE(history.cmb_cust->code().toDouble(), 8.0);

        received.clear();
        // The receivers are still open, so an empty list afterwards means that nothing was handed
        // over, not that nobody was there to take it.
        Tfr_searchCust empty;
        empty.show();
        // The kind filter is switched on with no kind chosen by the test, and that search finds
        // neither party.
        empty.pnl_search->chb_kind->setChecked(true);
        empty.btn_searchClick();
        QCOMPARE(empty.DBGrid1->rowCount(), 0);
        empty.btn_editClick();
        QVERIFY(received.isEmpty());
        // With no row to hand over, the picker must stay open.
        QVERIFY(empty.isVisible());
    }

    // The list's search binds what is typed; a used party is not deleted.
    void partyList()
    {
        Tfr_listCust list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        list.act_search_pnlExecute();
        list.pnl_search->chb_name->setChecked(true);
        // A piece from inside "O'Brien 50%", so the search has to match in the middle of a name
        // and cope with the percent sign.
        list.pnl_search->ed_name->setText(u"n 50%"_s);
        list.btn_searchClick();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        keepPicture(&list, u"Tfr_listCust"_s);
        // The name filter is switched off first, so the next result comes from the code filter by
        // itself.
        list.pnl_search->chb_name->setChecked(false);
        list.pnl_search->chb_code->setChecked(true);
        // The first code box alone is filled, and the result must be the single party 8.
        list.pnl_search->ed_code1->setText(u"8"_s);
        list.btn_searchClick();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QCOMPARE(list.DBGrid1->value(0, u"Cust01"_s).toInt(), 8);

        // One invoice whose SFact04 is 8 is enough to make the party count as used.
        sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact04) VALUES (1, 1, 8)"_s);
        // The search above left party 8 as the single row, so row 0 is the used party.
        list.DBGrid1->setCurrentIndex(list.DBGrid1->model()->index(0, 0));
        list.btn_delClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه حذف نداريد"_s});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BCustomer"_s).toInt(), 2);
        // A refused delete must leave no audit row with the word for deletion, just as it leaves
        // both parties in place.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BInOutUser WHERE inus07 = :a"_s,
                          {{"a", u"حذف"_s}})
                     .toInt(),
                 0);
    }

    // Three invoices: count "3", dates of the lowest and highest number.
    void history()
    {
        // Numbers, dates and insertion order all disagree on purpose. Number 1 has the latest date
        // and number 2 the earliest, so taking the smallest and largest date would give 1405/01/01
        // and 1405/03/01 and fail below. The first element spells out std::pair so that the others
        // can be plain braces.
        for (const auto &[number, date] :
             {std::pair{3, u"1405/02/01"_s}, {1, u"1405/03/01"_s}, {2, u"1405/01/01"_s}})
            sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05)"
                    " VALUES (:n, 1, :d, 7, 1000)"_s,
                    {{"n", number}, {"d", date}});
        Tfr_About_Customer form;
        form.show();
        // No party is chosen yet, so the search asks for one and the count keeps its "-".
        form.btn_searchClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نام مشتري را انتخاب نمائيد"_s});
        QCOMPARE(form.lbl_count->text(), u"-"_s);
        // Setting the code text alone must move the combo to the same party; no handler is called
        // in between.
        form.ed_code_cust->setText(u"7"_s);
        QCOMPARE(form.cmb_cust->code().toDouble(), 7.0);
        form.btn_searchClick();
        QCOMPARE(form.lbl_count->text(), u"3"_s);
        // The first date belongs to invoice 1 and the last to invoice 3, so here the "first" one
        // is later in the calendar.
        QCOMPARE(form.lbl_first_Date->text(), u"1405/03/01"_s);
        QCOMPARE(form.lbl_last_Date->text(), u"1405/02/01"_s);
        // The name comes from the group row that init() inserted, reached through the party's
        // group code.
        QCOMPARE(form.lbl_Group->text(), u"عمومي"_s);
        keepPicture(&form, u"Tfr_About_Customer"_s);
    }
};

QTEST_MAIN(tst_search_cust)
#include "tst_search_cust.moc"
