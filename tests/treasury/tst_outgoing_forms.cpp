// The payment and transfer lists and their document forms, driven as a user would.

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
#include "money_fixture.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/bank_to_sandogh.h"
#include "treasury/BankToBank.h"
#include "treasury/cheque_book_store.h"
#include "treasury/ledger_helpers.h"
#include "treasury/ListPCheque.h"
#include "treasury/ListPnaghd.h"
#include "treasury/Pcheque.h"
#include "treasury/Pnaghd.h"
#include "treasury/register.h"
#include "treasury/sandogh_to_bank.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace money_fixture;

Q_DECLARE_METATYPE(Payee)

namespace {

// The Jalali date of 17 December 2026, the day init() fixes the clock to. If one changes the other
// must follow, since the balance checks below ask for this day.
const QString today = u"1405/09/26"_s;

// One column of the only ledger row.
QVariant column(const QString &name)
{
    // A column name cannot be a bound parameter, so it is joined into the text. There is no WHERE,
    // so the answer is definite only while BMali holds a single row; chequePayment() switches to a
    // query by Mali01 once it has saved a second document.
    return sqlValue(u"SELECT "_s + name + u" FROM BMali"_s);
}

void chooseCode(QWidget &form, const QString &codeBox, int code)
{
    // Typing continues after whatever the box already holds, so without the clear a second choice
    // would run into the first: 3 and then 4 would read 34.
    auto *box = child<QLineEdit>(form, codeBox);
    box->clear();
    typeText(box, QString::number(code));
}

void addBook(int account, qint64 first)
{
    // save() gives back a refusal when it objects. The helper is no test slot, and a failed
    // QVERIFY here would merely return to the caller, so qFatal ends the run instead of letting
    // cheque tests go on without a book.
    if (ChequeBookStore(account).save({first, 25, {}, today, {}}))
        qFatal("book refused");
}

} // namespace

// Drives list and form pairs over one small set of accounts that init() lays down. Party 7 and
// expense heading 7 share their number on purpose of the data rows: only the kind stored in Mali23
// (5 or 7) tells them apart. Bank account 3 has a cheque book and account 4 gets none, so cheques
// here are drawn on 3.
class tst_outgoing_forms : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerTreasury();
        registerSales();
    }

    void init()
    {
        // Fixed before the base set-up runs, so whatever reads the clock from here until cleanup()
        // sees the same day and time.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        // A failed check in the base init() only returns from it. Without this test the inserts
        // below would run against a database that may not be there.
        if (QTest::currentTestFailed())
            return;
        // Full rights are the starting point; openingCheques() then cuts entry 123 back for
        // itself.
        grantAll();
        addParty(7, u"حسن رضايي"_s);
        // The 500 is what the form shows as the box's first balance. GetRemainAmount does not
        // count it: after paying 250,000 cashPayment() expects -250,000, not -249,500.
        addCashBox(2, u"صندوق اصلي"_s, 500);
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct03, Acct04)"
                " VALUES (7, 'اجاره', 0, 0)"_s);
        const int bank = addBank(u"ملت"_s);
        addBankAccount(3, bank, u"ملت شماره حساب 100"_s);
        addBankAccount(4, bank, u"ملت شماره حساب 200"_s);
        // Numbers 1001, 1005 and 1010 used by the tests fall inside this book.
        addBook(3, 1001);
    }

    void cleanup()
    {
        // The base clean-up still runs under the fixed clock, which is taken away only afterwards
        // so that it does not outlive the test.
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    void cashPayment_data()
    {
        // The tag picks the variant of the list, while the other two columns are the codes
        // expected in Mali21 and Mali23: 8 and 5 for a party, 9 and 7 for an expense.
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("payeeKind");
        QTest::newRow("to party 7") << 1 << 8 << 5;
        QTest::newRow("for expense 7") << 2 << 9 << 7;
    }
    // A payment of 250,000 out of cash box 2, typed as a user would; the list shows it
    // at once and the form waits on the next number.
    void cashPayment()
    {
        QFETCH(int, tag);
        QFETCH(int, kind);
        QFETCH(int, payeeKind);
        // Declared before the form that is given its address, so the list outlives the form when
        // both go out of scope.
        Tfr_ListPnaghd list;
        list.Tag = tag;
        list.show();
        // The variant's own counterpart filter.
        QCOMPARE(list.filterCheck(u"chb_cust"_s)->text(),
                 tag == 1 ? u"طرف حساب:"_s : u"عنوان هزينه :"_s);
        Tfr_Pnaghd form(&list, tag == 1 ? Payee::Party : Payee::Expense, &list);
        form.Mode = u"Insert"_s;
        form.show();
        QCOMPARE(form.PaymentKind, tag == 1 ? u"fr_pardakht_cust"_s : u"fr_pardakht_hazine"_s);
        chooseCode(form, u"ed_code_sandogh"_s, 2);
        QCOMPARE(form.lbl_first_mojodi->text(), u"500"_s);
        // Nothing moved by a payment of nothing.
        chooseCode(form, u"ed_code_dar"_s, 7);
        // Cash box and payee are filled in, so the missing amount is the one thing left to refuse.
        // takeMessages() also empties the record, which is why the next comparison sees the
        // success message alone.
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا مبلغ را وارد نمائيد"_s});
        form.ed_price->setAmount(250000);
        form.ed_fish->setText(u"5566"_s);
        form.btn_sabt->click();

        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   1   ثبت گرديد"_s});
        // The payee lands in Mali02 and the paying cash box in Mali03.
        QCOMPARE(column(u"Mali21"_s).toInt(), kind);
        QCOMPARE(column(u"Mali23"_s).toInt(), payeeKind);
        QCOMPARE(column(u"Mali02"_s).toDouble(), 7.0);
        QCOMPARE(column(u"Mali03"_s).toDouble(), 2.0);
        QCOMPARE(GetRemainAmount(2, today, kindCode(PartyKind::CashBox)), -250000.0);
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QCOMPARE(list.ed_kol->text(), u"250,000"_s);
        // Document 1 is saved and the form has moved on to number 2.
        QCOMPARE(form.ed_sanad->text(), u"2"_s);
        // A single audit entry, naming the form and document 1: the refused first click left no
        // trace.
        QCOMPARE(audits(), QStringList{form.title().trimmed() + u"/1 ثبت"_s});

        // The slip filter compares the whole number.
        list.filterCheck(u"chb_fish"_s)->setChecked(true);
        // 55 is only the start of the stored 5566 and must find nothing. The next typing adds 66
        // to what is in the box, completing 5566, and the row comes back.
        typeText(child<QLineEdit>(list, u"ed_fish"_s), u"55"_s);
        list.act_search->trigger();
        QCOMPARE(list.DBGrid1->rowCount(), 0);
        typeText(child<QLineEdit>(list, u"ed_fish"_s), u"66"_s);
        list.act_search->trigger();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        // Both data rows would save under the same picture names, so only the expense run keeps
        // them.
        if (tag == 2) {
            keepPicture(&form, u"Pnaghd"_s);
            keepPicture(&list, u"ListPnaghd"_s);
        }
    }

    // A cheque to party 7, then the same number again, then electronically; the
    // switch hides the cheque's date.
    void chequePayment()
    {
        Tfr_ListPCheque list;
        list.Tag = 1;
        list.show();
        Tfr_Pcheque form(&list, Payee::Party, &list);
        form.Mode = u"Insert"_s;
        form.show();
        // Refills the boxes for a new document but leaves the due date to the caller, since the
        // attempts differ in it.
        const auto fill = [&](const QString &number) {
            chooseCode(form, u"ed_code_hesab"_s, 3);
            chooseCode(form, u"ed_code_dar"_s, 7);
            form.ed_num->setText(number);
            form.ed_price->setAmount(900000);
        };
        fill(u"1005"_s);
        form.ed_date_cheque->setDate(u"1405/10/15"_s);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   1   ثبت گرديد"_s});
        // A paper cheque is stored in state 2 with its due date; the electronic payment further
        // down gets state 1 and no date.
        QCOMPARE(column(u"Mali21"_s).toInt(), 12);
        QCOMPARE(column(u"Mali07"_s).toInt(), 2);
        QCOMPARE(column(u"Mali09"_s).toString(), u"1405/10/15"_s);

        fill(u"1005"_s);
        form.ed_date_cheque->setDate(u"1405/10/16"_s);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"از شماره چک مورد نظر قبلا استفاده شده است"_s});
        // Still one row, so the refused cheque wrote nothing.
        QCOMPARE(ledgerCount(), 1);

        // The form keeps its entries after a refusal, so fill() is not needed again. The date is
        // set just before the switch so that there is a real one for the switch to wipe.
        form.ed_date_cheque->setDate(u"1405/10/16"_s);
        form.chk_InternetiPar->setChecked(true);
        QVERIFY(form.ed_date_cheque->isHidden());
        // This value stands for an empty date in the edit, and the saved row below has NULL in
        // Mali09 for it.
        QCOMPARE(form.ed_date_cheque->date(), u"1300/00/00"_s);
        QCOMPARE(child<QLabel>(form, u"Label1"_s)->text(), u"شماره پيگيري :"_s);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   2   ثبت گرديد"_s});
        // Two documents exist by now, so the row is picked by its number instead of through
        // column().
        QSqlQuery row = sqlExec(u"SELECT Mali07, Mali09, Mali22 FROM BMali WHERE Mali01 = 2"_s);
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toInt(), 1);
        // Tested as NULL, because reading the value as text would make NULL and an empty string
        // look alike.
        QVERIFY(row.isNull(1));
        QCOMPARE(row.value(2).toInt(), 1);
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        keepPicture(&form, u"Pcheque"_s);
        keepPicture(&list, u"ListPCheque"_s);
    }

    // The opening cheques need no payee and follow the rights of the party cheques.
    void openingCheques()
    {
        // Leaves the right to open the list and nothing else, so new and delete must be disabled
        // and BitBtn1 must not show.
        Tfr_dm::instance().Rights.at(123) = {
            .access = true, .remove = false, .edit = false, .insert = false};
        Tfr_ListPCheque list;
        list.Tag = 3;
        list.show();
        QVERIFY(!list.btn_new->isEnabled());
        QVERIFY(!list.btn_del->isEnabled());
        QVERIFY(!list.BitBtn1->isVisible());
        // filterCheck() gives null for a filter the variant does not have, and this variant has no
        // payee to filter by.
        QVERIFY(!list.filterCheck(u"chb_cust"_s));

        Tfr_Pcheque form(&list, Payee::OpeningCheques, &list);
        form.Mode = u"Insert"_s;
        form.show();
        QVERIFY(!form.findChild<CodeCombo *>(u"cmb_dar"_s));
        chooseCode(form, u"ed_code_hesab"_s, 3);
        form.ed_num->setText(u"1010"_s);
        form.ed_date_cheque->setDate(u"1405/10/15"_s);
        form.ed_price->setAmount(10);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   1   ثبت گرديد"_s});
        // With no payee chosen, the payee side is filled by a fixed pair: code 23 in Mali02 and
        // kind 23 in Mali23.
        QCOMPARE(column(u"Mali21"_s).toInt(), 21);
        QCOMPARE(column(u"Mali02"_s).toInt(), 23);
        QCOMPARE(column(u"Mali23"_s).toInt(), 23);
    }

    // By cheque 1001 from account 3 to account 4; the same account on both sides is
    // refused first.
    void bankToBank()
    {
        Tfr_ListBankToBank list;
        list.show();
        Tfr_BankToBank form(&list, &list);
        form.Mode = u"Insert"_s;
        form.show();
        chooseCode(form, u"ed_code_az"_s, 3);
        chooseCode(form, u"ed_code_be"_s, 3);
        // The rest of the form is valid, so the refusal can only come from account 3 standing on
        // both sides.
        form.ed_num->setText(u"1001"_s);
        form.ed_date_cheque->setDate(u"1405/09/30"_s);
        form.ed_price->setAmount(5000000);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"نام حساب ها يکي ميباشد"_s});
        QCOMPARE(ledgerCount(), 0);

        // Only the receiving account is corrected; number, date and amount are still in the form
        // from the refused attempt.
        chooseCode(form, u"ed_code_be"_s, 4);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   1   ثبت گرديد"_s});
        QCOMPARE(column(u"Mali21"_s).toInt(), 7);
        // Mali17 carries the receiving account of a transfer, a column that payments leave NULL.
        QCOMPARE(column(u"Mali17"_s).toInt(), 4);
        QCOMPARE(GetRemainAmount(4, today, kindCode(PartyKind::BankAccount)), 5000000.0);
        // Saving has emptied the form, so the balance reads 0. Choosing account 3 again works it
        // out afresh, with the 5,000,000 just sent already taken off.
        QCOMPARE(form.lbl_mojodi_par->text(), u"0"_s);
        chooseCode(form, u"ed_code_az"_s, 3);
        QCOMPARE(form.lbl_mojodi_par->text(), u"-5,000,000"_s);
        QCOMPARE(audits(), QStringList{u"بانک به بانک/1 ثبت"_s});
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        keepPicture(&form, u"BankToBank"_s);
        keepPicture(&list, u"ListBankToBank"_s);
    }

    // An electronic withdrawal described "abc", edited from its list, keeps one prefix.
    void electronicBankToCashBoxEdited()
    {
        Tfr_list_bank_to_sandogh list;
        list.show();
        {
            // The inner block ends this form before the second one opens, so the edit starts from
            // the list's record alone.
            Tfr_bank_to_sandogh form(&list, &list);
            form.Mode = u"Insert"_s;
            form.show();
            chooseCode(form, u"ed_code_hesab"_s, 3);
            chooseCode(form, u"ed_code_sandogh"_s, 2);
            form.ed_price->setAmount(1000);
            form.chb_interneti->setChecked(true);
            form.ed_num->setText(u"778899"_s);
            form.ed_exp->setText(u"abc"_s);
            form.btn_sabt->click();
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   1   ثبت گرديد"_s});
            keepPicture(&form, u"bank_to_sandogh"_s);
        }
        const QString stored = u"پرداخت الکترونيکي-abc"_s;
        // The saved text is the electronic prefix, a hyphen and the typed abc.
        QCOMPARE(column(u"Mali10"_s).toString(), stored);
        QCOMPARE(list.DBGrid1->rowCount(), 1);

        Tfr_bank_to_sandogh form(&list, &list);
        // Loading a record takes the place of setting Mode to Insert: the save then keeps number 1
        // and reports a change.
        form.loadRow(list.DBGrid1->currentRecord());
        form.show();
        QVERIFY(form.chb_interneti->isChecked());
        // The box shows the description with its prefix already on it, so a save that simply put
        // the prefix in front again would store it twice.
        QCOMPARE(form.ed_exp->text(), stored);
        form.ed_price->setAmount(1500);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"طي سند شماره   1  تغييرات درخواستي ثبت گرديد"_s});
        QCOMPARE(column(u"Mali10"_s).toString(), stored);
        QCOMPARE(column(u"Mali05"_s).toDouble(), 1500.0);
        // 1,500 and not 2,500: the edit replaces the first amount of 1,000 instead of adding to
        // it.
        QCOMPARE(GetRemainAmount(2, today, kindCode(PartyKind::CashBox)), 1500.0);
        keepPicture(&list, u"list_bank_to_sandogh"_s);
    }

    void cashBoxToBank()
    {
        Tfr_List_sandogh_to_bank list;
        list.show();
        Tfr_sandogh_to_bank form(&list, &list);
        form.Mode = u"Insert"_s;
        form.show();
        chooseCode(form, u"ed_code_sandogh"_s, 2);
        chooseCode(form, u"ed_code_hesab"_s, 4);
        form.ed_price->setAmount(2000000);
        // The slip number is still missing and is asked for before anything is saved; the second
        // click therefore gets document number 1.
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا شماره فيش را وارد نمائيد"_s});
        form.ed_fish->setText(u"5566"_s);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   1   ثبت گرديد"_s});
        QCOMPARE(column(u"Mali21"_s).toInt(), 10);
        QCOMPARE(column(u"Mali13"_s).toString(), u"5566"_s);
        QCOMPARE(list.ed_kol->text(), u"2,000,000"_s);
        keepPicture(&form, u"sandogh_to_bank"_s);
        keepPicture(&list, u"List_sandogh_to_bank"_s);
    }

    // Each list exports its rows and prints them and the voucher of its current row.
    void printsAndExports_data()
    {
        // The list column names the form class to build, file is the stem of its exported
        // workbook, and title must turn up in the printed pages.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("cash payments")
            << u"Tfr_ListPnaghd"_s << u"Pardakht-Naghd"_s << u"ليست پرداخت (نقد) - طرف حساب"_s;
        QTest::newRow("cheque payments")
            << u"Tfr_ListPCheque"_s << u"Pardakht-Cheque"_s << u"ليست پرداخت (چک) - طرف حساب"_s;
        QTest::newRow("bank to bank")
            << u"Tfr_ListBankToBank"_s << u"Bank-To-Bank"_s << u".:: گزارش بانک به بانک"_s;
        QTest::newRow("cash box to bank") << u"Tfr_List_sandogh_to_bank"_s << u"Sandogh-To-Bank"_s
                                          << u".:: گزارش صندوق به بانک"_s;
        QTest::newRow("bank to cash box") << u"Tfr_list_bank_to_sandogh"_s << u"Bank-To-Sandogh"_s
                                          << u".:: گزارش بانک به صندوق"_s;
    }
    void printsAndExports()
    {
        QFETCH(QString, list);
        QFETCH(QString, file);
        QFETCH(QString, title);
        // One document of every kind, each between accounts the fixture holds.
        const QList<std::pair<DocumentKind, std::pair<int, int>>> kinds{
            {DocumentKind::CashPaidToParty, {7, 2}}, {DocumentKind::ChequePaidToParty, {7, 3}},
            {DocumentKind::BankToBank, {4, 3}},      {DocumentKind::CashBoxToBank, {4, 2}},
            {DocumentKind::BankToCashBox, {2, 3}},
        };
        // Raised before use in the loop, so the documents are numbered 1 to 5.
        double number = 0;
        for (const auto &[kind, sides] : kinds) {
            // These flags turn the document kind into account kinds. CashBoxToBank with sides 4
            // and 2, for example, comes from a cash box and goes to neither a party nor a cash
            // box, so Mali24 becomes 1 and Mali23 becomes 2.
            const bool cheque = kind == DocumentKind::ChequePaidToParty;
            const bool fromCashBox =
                kind == DocumentKind::CashPaidToParty || kind == DocumentKind::CashBoxToBank;
            const bool toCashBox = kind == DocumentKind::BankToCashBox;
            const bool toParty = cheque || kind == DocumentKind::CashPaidToParty;
            // Written straight into the table, so that the lists are tested without relying on the
            // forms' own saving.
            sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                    " Mali06, Mali07, Mali08, Mali21, Mali22) VALUES (:p1, :p2, :p3, :p4, :p5,"
                    " :p6, 1234, :p7, :p8, '1001', :p9, 0)"_s,
                    {{"p1", ++number},
                     {"p2", sides.first},
                     {"p3", toParty     ? 5
                            : toCashBox ? 1
                                        : 2},
                     {"p4", sides.second},
                     {"p5", fromCashBox ? 1 : 2},
                     {"p6", today},
                     {"p7", fromCashBox ? 4 : 3},
                     {"p8", cheque ? 2 : 1},
                     {"p9", kindCode(kind)}});
        }
        std::unique_ptr<MoneyList> form;
        if (list == u"Tfr_ListPnaghd"_s)
            form = std::make_unique<Tfr_ListPnaghd>();
        else if (list == u"Tfr_ListPCheque"_s)
            form = std::make_unique<Tfr_ListPCheque>();
        else if (list == u"Tfr_ListBankToBank"_s)
            form = std::make_unique<Tfr_ListBankToBank>();
        else if (list == u"Tfr_List_sandogh_to_bank"_s)
            form = std::make_unique<Tfr_List_sandogh_to_bank>();
        else
            form = std::make_unique<Tfr_list_bank_to_sandogh>();
        // Tag 1 selects the party variant of the two payment lists, which is the one named in
        // their expected titles.
        form->Tag = 1;
        form->show();
        // Five documents of 1,234 are in the table, so one row and a total of 1,234 prove that the
        // list picked out its own kind; a second kind slipping in would give 2,468.
        QCOMPARE(form->DBGrid1->rowCount(), 1);
        QCOMPARE(form->ed_kol->text(), u"1,234"_s);

        form->act_excel->trigger();
        // The scripted desktop records the path that was to be opened, so the test can look at the
        // file itself.
        QCOMPARE(m_desktop->opened.size(), 1);
        QVERIFY(m_desktop->opened.first().endsWith(file + u".xlsx"_s));
        QVERIFY(QFileInfo::exists(m_desktop->opened.first()));

        report::Report &print = form->listReport();
        // The problems are joined into the failure message, so a broken report says what is wrong
        // with it.
        QVERIFY2(print.problems().isEmpty(), qPrintable(print.problems().join(u'\n')));
        QVERIFY(pagesText(print).contains(title));
        // The voucher is filled from the list's current row, here the only one, before its report
        // is read.
        QVERIFY(form->prepareReceipt());
        report::Report &receipt = form->receiptReport();
        QVERIFY2(receipt.problems().isEmpty(), qPrintable(receipt.problems().join(u'\n')));
        // Two lines, the credited side first.
        QVERIFY(pagesText(receipt).contains(u"1,234"_s));
        // PDF copies are written only when the environment names a folder for them; an ordinary
        // run leaves none.
        if (const QString folder = qEnvironmentVariable("NARVEK_SCREENSHOTS"); !folder.isEmpty()) {
            QVERIFY(print.exportPdf(folder + u"/"_s + file + u".pdf"_s));
            QVERIFY(receipt.exportPdf(folder + u"/"_s + file + u"-resid.pdf"_s));
        }
    }
};

// The class has Q_OBJECT but lives in a .cpp, so its generated moc code is included at the end,
// under a name that must match this source file.
QTEST_MAIN(tst_outgoing_forms)
#include "tst_outgoing_forms.moc"
