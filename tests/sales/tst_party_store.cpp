// The party card's save (party row, opening-balance row, phone-book mirror), the list's
// search and the party history, without widgets.
#include "core/db/delete_guards.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "payroll/register.h"
#include "sales/party_search_panel.h"
#include "sales/party_store.h"
#include "sales/register.h"
#include "treasury/register.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The smallest record the tests save: a buyer in group 1, which init() creates. Opening amount,
// side, phone numbers, bank and referrer stay at their defaults, so each test sets just the fields
// it is about.
PartyRecord party(double code, const QString &name)
{
    PartyRecord p;
    p.code = code;
    p.name = name;
    p.group = 1;
    p.role = kindCode(PartyRole::Buyer);
    p.registered = u"1405/01/10"_s;
    return p;
}

// The party's opening rows as "Mali02/Mali03/Mali04/Mali05/Mali06/Mali23/Mali24".
QStringList openingRows(double code)
{
    // An opening row carries the party's code negated as its ledger number: party 12's row is
    // Mali01 = -12. This keeps it apart from documents, whose numbers are positive.
    QSqlQuery q = sqlExec(u"SELECT Mali02, Mali03, Mali04, Mali05, Mali06, Mali23, Mali24,"
                          " Mali07, Mali10, Mali21 FROM BMali WHERE Mali01 = :p1"_s,
                          {{"p1", -code}});
    QStringList rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 7; ++i)
            row << q.value(i).toString();
        // Three columns are the same for every opening row, so they are checked here instead of
        // being spelled out in each expected text. A wrong one adds "bad" to the row, which makes
        // the caller's comparison fail.
        if (q.value(7).toInt() != 1 || q.value(8).toString() != u"مانده اول دوره"_s ||
            !q.value(9).isNull())
            row << u"bad"_s;
        rows << row.join(u'/');
    }
    return rows;
}

// The search's SQL must not end in an ORDER BY of its own, since one is appended here. Without it
// the database could return the rows in any order and the comparison with the expected list would
// be unreliable.
QStringList codesOf(const PartyQuery &query)
{
    QSqlQuery q = sqlExec(query.sql + u" order by Cust01"_s, query.params);
    QStringList codes;
    while (q.next())
        codes << q.value(u"Cust01"_s).toString();
    return codes;
}

} // namespace

// The tests call the store's functions directly on the test database and pass the day of saving as
// an argument, so the expected dates do not depend on the clock. They count on starting without
// parties: several read BCustomer with no WHERE and mean the one party they saved.
class tst_party_store : public DatabaseTest {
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
        // This init() hides the base class's, so it has to be called by name. A failed check in
        // there returns only from that function; the test below it stops this one from going on to
        // the inserts.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // history() reads these two names back through the group's code.
        sqlExec(u"INSERT INTO BCustomerGroup (CustG01, CustG02, CustG03) VALUES"
                " (1, :a, 0), (2, :b, 5)"_s,
                {{"a", u"عمومي"_s}, {"b", u"همکاران"_s}});
    }

    // A row's step is the number of boxes already filled, so the expected message and control
    // belong to the next one. Step 2 has code and name and is asked for the group; step 5 has
    // everything, and both texts come back empty.
    void checksInOrder_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("control");
        QTest::newRow("no code") << 0 << u"لطفا کد را وارد نمائيد"_s << u"ed_code"_s;
        QTest::newRow("no name") << 1 << u"لطفا نام طرف حساب را وارد نمائيد"_s << u"ed_name"_s;
        QTest::newRow("no group") << 2 << u"لطفا گروه را انتخاب نمائيد"_s << u"cmb_group"_s;
        QTest::newRow("no role") << 3 << u"لطفا نوع طرف حساب را انتخاب نمائيد"_s
                                 << u"cmb_kind"_s;
        QTest::newRow("employee without kind")
            << 4 << u"لطفا نوع کارمند را انتخاب نمائيد"_s << u"cmb_kind_p"_s;
        QTest::newRow("complete") << 5 << QString() << QString();
    }
    // The card filled one more box at a time stops at the first empty one.
    void checksInOrder()
    {
        QFETCH(int, step);
        QFETCH(QString, message);
        QFETCH(QString, control);
        PartyRecord p;
        // Emptied explicitly, so that step 2 meets a null group whatever a new PartyRecord starts
        // with.
        p.group = QVariant();
        if (step > 0)
            p.code = 5;
        if (step > 1)
            p.name = u"علي"_s;
        if (step > 2)
            p.group = 1;
        if (step > 3)
            p.role = kindCode(PartyRole::Employee);
        if (step > 4)
            p.employeeKind = kindCode(EmployeeKind::Courier);
        const PartyCheck check = checkParty(p);
        QCOMPARE(check.message, message);
        QCOMPARE(check.control, control);
    }

    void codes()
    {
        // With no parties the first code is 1. After party 41 the proposal is 42, one above the
        // highest, and not the free 1. Proposing reserves nothing: 42 still counts as free.
        QCOMPARE(proposePartyCode(m_db->db()), 1.0);
        saveParty(m_db->db(), party(41, u"علي"_s), FormMode::Insert, u"1405/02/01"_s);
        QCOMPARE(proposePartyCode(m_db->db()), 42.0);
        QVERIFY(partyCodeTaken(m_db->db(), 41));
        QVERIFY(!partyCodeTaken(m_db->db(), 42));
    }

    // Debtor 1,250,000, then creditor in Edit: always one opening row; an unchanged save
    // keeps its date, a change re-dates it; "بي حساب" removes it and keeps the amount.
    void openingRow()
    {
        const QSqlDatabase db = m_db->db();
        PartyRecord p = party(12, u"رضا"_s);
        p.opening = 1250000;
        p.side = kindCode(BalanceSide::Debtor);
        saveParty(db, p, FormMode::Insert, u"1405/02/01"_s);
        // Read by column: Mali02 = 12 (the party), Mali03 = 3, Mali04 = 1405/02/01, Mali05 =
        // 1250000, Mali06 = 7, Mali23 = 5, Mali24 = 3. The slashes inside the date are its own,
        // not separators.
        QCOMPARE(openingRows(12), QStringList{u"12/3/1405/02/01/1250000/7/5/3"_s});
        QCOMPARE(sqlValue(u"SELECT Cust11 FROM BCustomer"_s).toDouble(), 1250000.0);
        QCOMPARE(sqlValue(u"SELECT Cust12 FROM BCustomer"_s).toInt(), 1);

        // Saved a month later with nothing changed: the row must still show 1405/02/01, not the
        // new day.
        saveParty(db, p, FormMode::Edit, u"1405/03/01"_s);
        QCOMPARE(openingRows(12), QStringList{u"12/3/1405/02/01/1250000/7/5/3"_s});

        p.side = kindCode(BalanceSide::Creditor);
        saveParty(db, p, FormMode::Edit, u"1405/04/01"_s);
        // The other side swaps the pairs: 12/3 becomes 3/12 and 5/3 becomes 3/5, while Mali06 goes
        // from 7 to 8. The date is now that of this save.
        QCOMPARE(openingRows(12), QStringList{u"3/12/1405/04/01/1250000/8/3/5"_s});

        p.side = kindCode(BalanceSide::None);
        saveParty(db, p, FormMode::Edit, u"1405/05/01"_s);
        QCOMPARE(openingRows(12), QStringList{});
        QCOMPARE(sqlValue(u"SELECT Cust11 FROM BCustomer"_s).toDouble(), 1250000.0);
        // Counts the whole ledger, so a row left behind under another number would show as well.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali"_s).toInt(), 0);
    }

    // No number writes no mirror row; one number gives exactly one; a later save
    // replaces it; typed entries are never touched.
    void phoneBookMirror()
    {
        const QSqlDatabase db = m_db->db();
        // A typed entry has no party code in Phone03; that column is what ties a mirror row to its
        // party. It also takes number 1, so the mirror has to number itself after it.
        sqlExec(u"INSERT INTO BPhoneBook (Phone01, Phone02) VALUES (1, :n)"_s,
                {{"n", u"دفترچه"_s}});
        PartyRecord p = party(20, u"مريم"_s);
        saveParty(db, p, FormMode::Insert, u"1405/02/01"_s);
        // Still just the typed entry, as the party has no phone number yet.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BPhoneBook"_s).toInt(), 1);

        // One number in any of the boxes is enough; here only the second mobile is filled, and the
        // e-mail and birth date go along with it.
        p.mobile2 = u"09120000000"_s;
        p.birthDate = u"1370/05/06"_s;
        p.email = u"m@example.com"_s;
        saveParty(db, p, FormMode::Edit, u"1405/02/01"_s);
        QSqlQuery q = sqlExec(u"SELECT Phone01, Phone02, Phone04, Phone08, Phone10, Phone13"
                              " FROM BPhoneBook WHERE Phone03 = 20"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toString(), u"مريم"_s);
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toString(), u"09120000000"_s);
        QCOMPARE(q.value(4).toString(), u"m@example.com"_s);
        QCOMPARE(q.value(5).toString(), u"1370/05/06"_s);
        // A second row for party 20 would mean the mirror was written twice.
        QVERIFY(!q.next());

        p.mobile2 = u"09129999999"_s;
        saveParty(db, p, FormMode::Edit, u"1405/02/01"_s);
        QCOMPARE(sqlValue(u"SELECT Phone08 FROM BPhoneBook WHERE Phone03 = 20"_s).toString(),
                 u"09129999999"_s);
        // The new number has to replace the old one in the same single row; a mirror that only
        // inserted would give 2 here.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BPhoneBook WHERE Phone03 = 20"_s).toInt(), 1);
        QCOMPARE(sqlValue(u"SELECT Phone02 FROM BPhoneBook WHERE Phone01 = 1"_s).toString(),
                 u"دفترچه"_s);
    }

    // Employee data, bank and referrer are written only when they apply, and stay when
    // they stop applying.
    void conditionalColumns()
    {
        const QSqlDatabase db = m_db->db();
        PartyRecord p = party(30, u"حسن"_s);
        p.role = kindCode(PartyRole::Employee);
        p.employeeKind = kindCode(EmployeeKind::Courier);
        p.father = u"احمد"_s;
        p.bank = 2;
        p.commission = 5; // no referrer: not stored
        // Not a real picture: the bytes only have to come back unchanged.
        p.photo = QByteArray("BM-picture");
        saveParty(db, p, FormMode::Insert, u"1405/02/01"_s);
        PartyRecord saved = loadParty(db, 30);
        QCOMPARE(saved.role, 3);
        QCOMPARE(saved.employeeKind, 1);
        QCOMPARE(saved.father, u"احمد"_s);
        QCOMPARE(saved.bank, QVariant(2));
        QVERIFY(saved.referrer.isNull());
        // Read from the table because the record holds the commission as a plain number, which
        // cannot show that the column was left null rather than set to 0.
        QVERIFY(sqlValue(u"SELECT Cust33 FROM BCustomer"_s).isNull());
        QCOMPARE(saved.photo, QByteArray("BM-picture"));
        QCOMPARE(saved.registered, u"1405/01/10"_s);

        // The second save turns the employee into a buyer and empties the employee and bank
        // fields. A referrer is now named, so this time the commission is due to be stored.
        p.role = kindCode(PartyRole::Buyer);
        p.father.clear();
        p.employeeKind = -1;
        p.bank = QVariant();
        p.referrer = 41.0;
        p.commission = 3;
        saveParty(db, p, FormMode::Edit, u"1405/02/01"_s);
        saved = loadParty(db, 30);
        QCOMPARE(saved.role, 0);
        // The record said -1, no father and no bank, yet the first save's values are still there:
        // fields that do not apply are left out of the update, not overwritten with blanks.
        QCOMPARE(saved.employeeKind, 1);
        QCOMPARE(saved.father, u"احمد"_s);
        QCOMPARE(saved.bank, QVariant(2));
        QCOMPARE(saved.referrer.toDouble(), 41.0);
        QCOMPARE(saved.commission, 3.0);
    }

    // Each criterion ticked on the panel with its boxes filled, as the user searches.
    void search_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("referrersOnly");
        QTest::addColumn<QStringList>("codes");
        const QStringList everyone{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        QTest::newRow("no criterion") << QString() << QVariantList{} << false << everyone;
        // Ticking the kind without choosing one finds nobody, whereas an empty code range further
        // down leaves the list unrestricted.
        QTest::newRow("kind ticked, no kind")
            << u"chb_kind"_s << QVariantList{} << false << QStringList{};
        QTest::newRow("employees") << u"chb_kind"_s << QVariantList{kindCode(PartyRole::Employee)}
                                   << false << QStringList{u"3"_s};
        QTest::newRow("code from 2") << u"chb_code"_s << QVariantList{u"2"_s} << false
                                     << QStringList{u"2"_s, u"3"_s, u"4"_s};
        QTest::newRow("code 2 to 3") << u"chb_code"_s << QVariantList{u"2"_s, u"3"_s} << false
                                     << QStringList{u"2"_s, u"3"_s};
        QTest::newRow("code ticked, empty")
            << u"chb_code"_s << QVariantList{} << false << everyone;
        // A quote put into the SQL text itself would end the string early; the name has to reach
        // the database intact.
        QTest::newRow("quote in a name")
            << u"chb_name"_s << QVariantList{u"O'Brien"_s} << false << QStringList{u"2"_s};
        QTest::newRow("percent in a name")
            << u"chb_name"_s << QVariantList{u"50%"_s} << false << QStringList{u"4"_s};
        QTest::newRow("substring")
            << u"chb_name"_s << QVariantList{u"ali"_s} << false << QStringList{u"1"_s};
        QTest::newRow("group from 2")
            << u"chb_group"_s << QVariantList{2} << false << QStringList{u"3"_s};
        // The upper bound is inclusive: party 2, registered on 1405/01/31, is found, while parties
        // 3 and 4 of the next day in the list, 1405/02/01, are not.
        QTest::newRow("registered up to")
            << u"chb_date_sabt"_s << QVariantList{u"1300/00/00"_s, u"1405/01/31"_s} << false
            << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("balance from 1,000")
            << u"chb_mande"_s << QVariantList{u"1,000"_s} << false << QStringList{u"4"_s};
        QTest::newRow("mobile") << u"chb_mobile"_s << QVariantList{u"0912"_s} << false
                                << QStringList{u"3"_s};
        // Party 1 is the only one another party names as its referrer: party 3 does.
        QTest::newRow("referrers only")
            << QString() << QVariantList{} << true << QStringList{u"1"_s};
    }
    void search()
    {
        QFETCH(QString, check);
        QFETCH(QVariantList, values);
        QFETCH(bool, referrersOnly);
        QFETCH(QStringList, codes);
        const QSqlDatabase db = m_db->db();
        // The groups the group combos list (the first one comes with a new database).
        for (int group : {1, 2})
            sqlExec(u"INSERT INTO BCustomerGroup (CustG01, CustG02) SELECT :p1, 'g'"
                    " WHERE NOT EXISTS (SELECT 1 FROM BCustomerGroup WHERE CustG01 = :p1)"_s,
                    {{"p1", group}});
        // Each party differs in what one or more rows look for: 2 has the quote, 3 is the employee
        // with group 2, a mobile and a referrer, 4 has the percent sign and an opening amount of
        // 5,000.
        PartyRecord a = party(1, u"ali reza"_s);
        a.registered = u"1405/01/01"_s;
        PartyRecord b = party(2, u"O'Brien"_s);
        b.registered = u"1405/01/31"_s;
        PartyRecord c = party(3, u"cook"_s);
        c.group = 2;
        c.role = kindCode(PartyRole::Employee);
        c.employeeKind = 0;
        c.mobile1 = u"09121112233"_s;
        c.referrer = 1.0;
        c.registered = u"1405/02/01"_s;
        PartyRecord d = party(4, u"50% off"_s);
        d.opening = 5000;
        d.registered = u"1405/02/01"_s;
        for (const PartyRecord &p : {a, b, c, d})
            saveParty(db, p, FormMode::Insert, u"1405/02/01"_s);
        PartySearchPanel panel;
        // Comes after the groups are in the table and before the boxes are filled, since a group
        // can be chosen only once the combo lists it.
        panel.fillLookups();
        if (!check.isEmpty())
            panel.check(check)->setChecked(true);
        const QList<QWidget *> boxes = panel.boxes(check);
        for (int i = 0; i < values.size(); ++i) {
            // value() gives a null pointer when the panel has fewer boxes than the row has values;
            // all the casts then fail and the test ends in QFAIL instead of crashing.
            QWidget *box = boxes.value(i);
            // qobject_cast also accepts derived classes, so the project's own box types are tried
            // before the plain Qt ones.
            if (auto *date = qobject_cast<DateEdit *>(box))
                date->setDate(values.at(i).toString());
            else if (auto *code = qobject_cast<CodeCombo *>(box))
                code->setCode(values.at(i));
            else if (auto *items = qobject_cast<QComboBox *>(box))
                items->setCurrentIndex(values.at(i).toInt());
            else if (auto *line = qobject_cast<QLineEdit *>(box))
                line->setText(values.at(i).toString());
            else
                QFAIL("a box of an unknown kind");
        }
        ListQuery conditions;
        // From here on it is the path of a real search: the panel turns its ticked boxes into
        // conditions, and partySearchQuery() builds the SQL from them.
        panel.addConditions(conditions);
        QCOMPARE(codesOf(partySearchQuery(conditions, referrersOnly)), codes);
    }

    // Count and first and last date follow the invoice numbers of sales only.
    void history()
    {
        const QSqlDatabase db = m_db->db();
        // Writes an invoice straight into the tables, with one detail line of the same item each
        // time, so the numbers and dates can be set out of step.
        const auto invoice = [](int number, int kind, const QString &date, double partyCode) {
            sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05)"
                    " VALUES (:n, :k, :d, :p, 1000)"_s,
                    {{"n", number}, {"k", kind}, {"d", date}, {"p", partyCode}});
            sqlExec(u"INSERT INTO BDetailFact (DFact01, DFact02, DFact06, DFact09, DFact10)"
                    " VALUES (:n, :k, 7, 500, 'kebab')"_s,
                    {{"n", number}, {"k", kind}});
        };
        invoice(5, 1, u"1405/03/01"_s, 9);
        invoice(2, 1, u"1405/04/01"_s, 9); // a lower number with a later date
        invoice(9, 1, u"1405/01/01"_s, 9);
        invoice(10, 2, u"1405/05/01"_s, 9); // a purchase from the same party
        invoice(11, 1, u"1405/05/01"_s, 8);
        // Party 9 has sales 2, 5 and 9. The first date is that of number 2 (1405/04/01) and the
        // last that of number 9 (1405/01/01), though the dates run the other way. Purchase 10 and
        // the other party's sale 11 are left out.
        const PartyHistory h = partyHistory(db, 9, 2);
        QCOMPARE(h.group, u"همکاران"_s);
        QCOMPARE(h.invoiceCount, 3);
        QCOMPARE(h.firstDate, u"1405/04/01"_s);
        QCOMPARE(h.lastDate, u"1405/01/01"_s);
        QCOMPARE(sqlExec(partyInvoicesSql(), {{"p1", 9.0}}).next(), true);
        QSqlQuery foods = sqlExec(partyFoodsSql(), {{"p1", 9.0}});
        int lines = 0;
        while (foods.next())
            ++lines;
        // One row for each of the three sales, although all hold item 7: the foods are not merged,
        // and the purchase's line is not among them.
        QCOMPARE(lines, 3);
        const PartyHistory none = partyHistory(db, 99, 1);
        QCOMPARE(none.invoiceCount, 0);
        QVERIFY(none.firstDate.isEmpty() && none.lastDate.isEmpty());
        // The group's name comes from the code passed in, so it is found even for a party with no
        // invoices.
        QCOMPARE(none.group, u"عمومي"_s);
    }

    // A party on an invoice or in a ledger row is counted by its guard.
    void deleteGuard()
    {
        const QSqlDatabase db = m_db->db();
        saveParty(db, party(50, u"x"_s), FormMode::Insert, u"1405/02/01"_s);
        QCOMPARE(deleteGuardCount(db, u"SP_D_Customer"_s, 50.0), 0);
        sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact04) VALUES (1, 1, 50)"_s);
        // The invoice just inserted is the one use; the party's own row did not count above.
        QCOMPARE(deleteGuardCount(db, u"SP_D_Customer"_s, 50.0), 1);
        Transaction t(db);
        // Succeeds although the guard counts 1: deleteParty() does not consult the guard, and
        // refusing is up to its caller, as guardedDelete() does for the list.
        deleteParty(db, 50);
        t.commit();
        QVERIFY(!partyCodeTaken(db, 50));
    }
};

// The search test creates a real panel, and widgets need the QApplication this macro sets up.
QTEST_MAIN(tst_party_store)
#include "tst_party_store.moc"
