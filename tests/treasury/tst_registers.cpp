/*
 * Drives the treasury registers, pickers and list reports the way a user does, with typed text,
 * clicks and keys, then checks the messages, tables and audit entries. Each run starts from a
 * fixed clock and full rights, and tests withdraw single rights through Tfr_dm. The scripted
 * desktop m_desktop records messages, questions and opened files, and answers confirmations from
 * replies queued beforehand. takeMessages() returns the message texts and empties the record, so
 * calling it between steps separates one step's messages from the next.
 */
#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/kinds.h"
#include "core/look.h"
#include "core/picker.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "ledger_rows.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "core/form_registry.h"
#include "shell/main_menu.h"
#include "test_database.h"
#include "treasury/bank.h"
#include "treasury/BankAcc.h"
#include "treasury/Cheque.h"
#include "treasury/hazine.h"
#include "treasury/listBankAcc.h"
#include "treasury/pos.h"
#include "treasury/register.h"
#include "treasury/sandogh.h"
#include "treasury/Search_Bank.h"
#include "treasury/SearchHazine.h"
#include "treasury/treasury_forms.h"
#include "widget_testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// Stands in for the menu-item form, which takes the expense picker's amount into its
// other-cost box.
class Tfr_menu : public QDialog, public ChoiceReceiver<OtherCostChoice> {
    Q_OBJECT
public:
    Tfr_menu() { ed_hazine_select->setText(u"0"_s); }
    // The amount arrives as text already grouped for display: 2500000 is received as "2,500,000".
    void receiveChoice(const OtherCostChoice &choice) override
    {
        ed_hazine_select->setText(choice.amount);
    }
    // The initializer runs before the constructor body, so the box exists when its text is set to
    // 0; the dialog owns it as parent.
    QLineEdit *ed_hazine_select = new QLineEdit(this);
};

// A slot with a _data twin runs once per data row, and init() and cleanup() surround every such
// run.
class tst_registers : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program's font and button padding, so the pictures show what users see.
        applyApplicationLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        registerSales();
        registerTreasury();
    }
    void init()
    {
        // Installed ahead of the base set-up so that it already runs under the fixed time. 17
        // December 2026 is 1405/09/26 in the Persian calendar, the date the print test expects.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
    }
    void cleanup()
    {
        // The base clean-up still runs under the fixed clock, which is dropped afterwards.
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    void saveNeedsTheRight_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("text");
        QTest::newRow("insert") << false << u"اجازه درج نداريد"_s;
        QTest::newRow("edit") << true << u"اجازه ويرايش نداريد"_s;
    }
    // Saves one cash box with full rights, then withdraws either the insert or the edit right and
    // tries a second save in the matching mode.
    void saveNeedsTheRight()
    {
        QFETCH(bool, editing);
        QFETCH(QString, text);
        Tfr_sandogh form;
        form.show();
        typeText(form.ed_title, u"صندوق اصلي"_s);
        form.btn_sabt->click();
        // Drops the message of the successful save, so the comparison below sees the refusal
        // alone.
        m_desktop->takeMessages();
        // Picking the row puts the form in Edit mode; otherwise it has gone back to Insert after
        // the save.
        if (editing)
            clickRow(form.DBGrid1, 0);
        // A reference into the shared rights, changed while the form is already open. The refusal
        // therefore shows that the right is looked up when saving and not just when the form is
        // built.
        UserRight &right = Tfr_dm::instance().Rights.at(101);
        (editing ? right.edit : right.insert) = false;
        form.ed_title->setText(u"ديگر"_s);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{text});
        QCOMPARE(sqlValue(u"SELECT Acct02 FROM BAccount"_s).toString(), u"صندوق اصلي"_s);
    }

    // The register's round: save a new row, pick it, change it, delete it.
    void cashBoxRound()
    {
        Tfr_sandogh form;
        form.show();
        // Waits until the form is the active window, because Qt delivers shortcuts and keyboard
        // focus only there.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.Mode, u"Insert"_s);
        QCOMPARE(form.ed_code->text(), u"1"_s);
        typeText(form.ed_title, u"صندوق اصلي"_s);
        form.ed_amount->setAmount(250000);
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QCOMPARE(openingRows(1), QStringList{u"1:250000"_s});
        // After a save the form is ready for the next row: it proposes code 2, and the total
        // already includes the new amount.
        QCOMPARE(form.ed_code->text(), u"2"_s);
        QCOMPARE(form.ed_total->text(), u"250,000"_s);

        clickRow(form.DBGrid1, 0);
        QCOMPARE(form.Mode, u"Edit"_s);
        QVERIFY(form.ed_code->isReadOnly());
        QCOMPARE(form.ed_title->text(), u"صندوق اصلي"_s);
        form.ed_amount->setAmount(300000);
        form.btn_sabt->click();
        // Still a single opening row, with 250000 replaced by 300000: an edit rewrites the opening
        // amount and does not add a second row.
        QCOMPARE(openingRows(1), QStringList{u"1:300000"_s});
        QCOMPARE(form.Mode, u"Insert"_s);

        // A ledger row that debits cash box 1 makes the box one that is in use, which blocks its
        // deletion.
        addLedgerRow({.number = 1,
                      .debit = 1,
                      .debitKind = PartyKind::CashBox,
                      .credit = 9,
                      .amount = 5000});
        clickRow(form.DBGrid1, 0);
        form.btn_del->click();
        // The message of the preceding edit is still recorded, so the refusal is looked for at the
        // end.
        QCOMPARE(m_desktop->takeMessages().last(), u"اجازه حذف نداريد"_s);
        // Takes away the ledger row that blocked the deletion. The box stays picked in the form,
        // so the next attempt needs no new click.
        sqlExec(u"DELETE FROM BMali WHERE Mali01 = 1"_s);
        // The reply has to be queued first, since the question is asked while keyClick() is still
        // running.
        m_desktop->answerConfirm(Desktop::Yes);
        QTest::keyClick(&form, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BAccount"_s).toInt(), 0);
        // Deleting the box takes its opening row with it.
        QCOMPARE(openingRows(1), QStringList());
        // One entry for each change that went through; the refused deletion left none.
        QCOMPARE(audits(),
                 (QStringList{u"تعريف صندوق/صندوق اصلي ثبت"_s, u"تعريف صندوق/صندوق اصلي ويرايش"_s,
                              u"تعريف صندوق/صندوق اصلي حذف"_s}));
    }

    void refusalPutsTheFocusOnItsBox()
    {
        Tfr_hazine form;
        form.show();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus check below depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا عنوان هزينه را وارد نمائيد"_s});
        QCOMPARE(QApplication::focusWidget(), form.ed_title);
    }

    void deleteNeedsARowFromTheGrid()
    {
        Tfr_bank form;
        form.show();
        // With no row picked the button does nothing: neither a question nor a message is
        // recorded.
        form.btn_del->click();
        QVERIFY(m_desktop->shown.isEmpty());
        // Withdrawn before the second form is built, which then starts with its delete button
        // disabled. A missing save right, in contrast, is reported on the click.
        Tfr_dm::instance().Rights.at(103).remove = false;
        Tfr_bank withoutRight;
        withoutRight.show();
        QVERIFY(!withoutRight.btn_del->isEnabled());
    }

    void exportWritesTheListOrRefusesAnEmptyOne()
    {
        Tfr_hazine form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي وجود ندارد"_s});
        typeText(form.ed_title, u"اجاره"_s);
        form.btn_sabt->click();
        QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
        // The record covers both key presses, so a count of 1 also shows that the empty list
        // opened no file.
        QCOMPARE(m_desktop->opened.size(), 1);
        QVERIFY(m_desktop->opened.first().endsWith(u"Hazine.xlsx"_s));
        QVERIFY(QFileInfo::exists(m_desktop->opened.first()));
        QCOMPARE(audits().last(), u"تعريف هزينه اکسل"_s);
    }

    void printShowsTheRowsAndTheirTotal()
    {
        Tfr_sandogh form;
        form.show();
        typeText(form.ed_title, u"صندوق اصلي"_s);
        form.ed_amount->setAmount(1250000);
        form.btn_sabt->click();
        // Problems are checked twice, once on the report as built and again after pages() has been
        // called, so that trouble met while producing the pages is caught as well.
        report::Report &report = form.listReport();
        QVERIFY2(report.problems().isEmpty(), qPrintable(report.problems().join(u'\n')));
        QCOMPARE(report.filledTexts().value(u"Memo_date"_s), u"1405/09/26"_s);
        QVERIFY(!report.pages().isEmpty());
        QVERIFY2(report.problems().isEmpty(), qPrintable(report.problems().join(u'\n')));
        // The PDF is written only when the environment variable names a folder; an ordinary run
        // skips this.
        if (const QString folder = qEnvironmentVariable("NARVEK_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(report.exportPdf(folder + u"/sandogh.pdf"_s));
    }

    void newTerminalAndItsCode()
    {
        // The terminal form needs an account to choose, and this class, unlike the PosStore tests,
        // inserts none in init().
        sqlExec(u"INSERT INTO BBankAccount (BAcc01, BAcc12) VALUES (4, 'ملت شماره حساب 9')"_s);
        Tfr_pos form;
        form.show();
        QVERIFY(form.chb_active->isChecked());
        QVERIFY(form.chb_ani->isChecked());
        typeText(form.ed_bank_acc, u"4"_s);
        // Stands for leaving the box, the moment at which the typed account code is looked up and
        // selected in the combo.
        emit form.ed_bank_acc->editingFinished();
        QCOMPARE(form.cmb_bank_acc->code().toInt(), 4);
        typeText(form.ed_name, u"سالن"_s);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});

        // Goes back to the code of the terminal just saved. Account and name are filled in again
        // so that the duplicate code is the one thing left to refuse.
        form.ed_code->setText(u"1"_s);
        typeText(form.ed_bank_acc, u"4"_s);
        emit form.ed_bank_acc->editingFinished();
        typeText(form.ed_name, u"بيرون بر"_s);
        form.btn_sabt->click();
        // Compares the whole record, kind and title included, where takeMessages() would give the
        // text alone.
        QCOMPARE(m_desktop->shown.last(), (ScriptedDesktop::Shown{u"message"_s, u"اخطار"_s,
                                                                  u"کد پايانه تکراري مي باشد"_s}));
        // An account code that does not exist leaves the combo empty.
        form.ed_bank_acc->setText(u"77"_s);
        emit form.ed_bank_acc->editingFinished();
        QVERIFY(!form.cmb_bank_acc->hasChoice());
    }

    void chequeBookWithAnIssuedChequeStays()
    {
        Tfr_Cheque form;
        // Sets the account before the form is shown. The title passed here reappears in the audit
        // entry checked at the end.
        form.setAccount(3, u"ملت شماره حساب 12"_s);
        form.show();
        typeText(form.ed_num1, u"990"_s);
        form.cmb_count->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
        // signal is sent by hand to have the last number worked out.
        emit form.cmb_count->activated(1);
        // Both ends count: 25 cheques starting at 990 end at 990 + 25 - 1 = 1014.
        QCOMPARE(form.ed_num2->text(), u"1014"_s);
        form.btn_sabt->click();
        // Cheque 1000, drawn on account 3, lies between 990 and 1014, so the book has an issued
        // cheque and must stay.
        addLedgerRow({.debit = 8,
                      .credit = 3,
                      .creditKind = PartyKind::BankAccount,
                      .amount = 10,
                      .cheque = u"1000"_s});
        m_desktop->takeMessages();
        clickRow(form.DBGrid1, 0);
        form.btn_del->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه حذف اين دسته چک را نداريد"_s});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BChequeSerial"_s).toInt(), 1);
        // The entry for the save stands alone, as a refused deletion is not logged.
        QCOMPARE(audits(), QStringList{u"تعريف دسته چک\\ملت شماره حساب 12 ثبت"_s});
    }

    void chequeBookDelete_data()
    {
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::newRow("deleted") << false;
        QTest::newRow("removed by another station") << true;
    }

    // A book goes after its own question, without an audit row; one another station
    // removed while it stood picked is told, and the other book stays.
    void chequeBookDelete()
    {
        QFETCH(bool, goneMeanwhile);
        Tfr_Cheque form;
        form.setAccount(3, u"ملت شماره حساب 12"_s);
        form.show();
        // Two books are saved so that the final count of 1 can tell the removal of one book from
        // the loss of both.
        for (const QString &first : {u"990"_s, u"2000"_s}) {
            typeText(form.ed_num1, first);
            form.cmb_count->setCurrentIndex(0);
            emit form.cmb_count->activated(0);
            form.btn_sabt->click();
        }
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        // Taken after both saves, so the comparison at the end covers just the deletion step.
        const QStringList saved = audits();
        clickRow(form.DBGrid1, 0);
        // Deletes the row behind the form's back. The grid is not reloaded, so it still shows the
        // book and keeps it picked.
        if (goneMeanwhile)
            sqlExec(u"DELETE FROM BChequeSerial WHERE ChequeS01 = :p1"_s,
                    {{"p1", form.DBGrid1->value(0, u"ChequeS01"_s)}});
        // Empties the record of the save messages, which makes the question the first entry after
        // the click.
        m_desktop->takeMessages();
        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_del->click();
        QCOMPARE(m_desktop->shown.first(),
                 (ScriptedDesktop::Shown{u"confirm"_s, u"آخطار حذف"_s,
                                         u"آيا دسته چک انتخاب شده حذف شود؟؟"_s}));
        // The question appears in both cases; that the book is already gone is reported after the
        // Yes. A normal deletion gives no message at all.
        QCOMPARE(m_desktop->takeMessages(),
                 goneMeanwhile ? QStringList{u"اطلاعاتي براي حذف وجود ندارد"_s} : QStringList{});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BChequeSerial"_s).toInt(), 1);
        QCOMPARE(audits(), saved);
    }

    void bankAccountFromTheList()
    {
        // Saved before the form is built, so that its bank combo has an entry at index 0.
        BankStore().save(u"ملت"_s, true);
        Tfr_listBankAcc list;
        list.show();
        QVERIFY(!list.pnl_search->isVisible());
        Tfr_BankAcc form;
        // The mode is set from outside and ahead of show(); the form then proposes code 1 for the
        // empty table.
        form.Mode = u"Insert"_s;
        form.show();
        QCOMPARE(form.ed_code->text(), u"1"_s);
        form.cmb_bank->setCurrentIndex(0);
        // Digits typed on a Persian keyboard are kept as Latin digits, the dashes as
        // they are.
        typeText(form.ed_account, u" \u06F1\u06F2\u06F3-\u0664\u0665 "_s);
        typeText(form.ed_card, u"\u06F6\u06F0\u06F3\u06F7"_s);
        // Digits from both Unicode ranges, U+06F0 onwards and U+0660 onwards, become Latin. The
        // surrounding blanks are still in the box at this point.
        QCOMPARE(form.ed_account->text(), u" 123-45 "_s);
        form.btn_sabt->click();
        // The stored title joins the bank's name, the fixed words and the account number, with the
        // blanks around the number gone.
        QCOMPARE(sqlValue(u"SELECT BAcc12 FROM BBankAccount"_s).toString(),
                 u"ملت شماره حساب 123-45"_s);
        QCOMPARE(sqlValue(u"SELECT BAcc14 FROM BBankAccount"_s).toString(), u"6037"_s);
        // No opening amount was entered, yet saving still writes an opening row, with amount 0.
        QCOMPARE(openingRows(1), QStringList{u"2:0"_s});

        form.hide();
        list.btn_searchClick(); // the panel is closed: nothing happens
        // Opens the search panel, without which the search call that follows would again do
        // nothing.
        list.act_show_search->trigger();
        list.btn_searchClick();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        report::Report &report = list.listReport();
        QVERIFY(!report.pages().isEmpty());
        QVERIFY2(report.problems().isEmpty(), qPrintable(report.problems().join(u'\n')));
        if (const QString folder = qEnvironmentVariable("NARVEK_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(report.exportPdf(folder + u"/listBankAcc.pdf"_s));
    }

    void expensePickerFillsTheMenuItemsOtherCost()
    {
        // Two headings with different titles and amounts, so the tests below can tell a filtered
        // list from a full one and see which amount was handed over.
        AccountStore(AccountType::ExpenseHeading).save({4, u"گاز"_s, 100}, true);
        AccountStore(AccountType::ExpenseHeading).save({7, u"بسته بندي"_s, 2500000}, true);
        Tfr_menu menu;
        menu.show();
        // The picker is not told about the menu form; it finds the receiver among the open forms,
        // so that one has to be shown first.
        Tfr_SearchHazine picker;
        picker.show();
        typeText(picker.ed_title, u"بسته"_s);
        // Typing in the title box ticks its filter by itself, and the grid narrows at once to the
        // heading that matches.
        QVERIFY(picker.chb_title->isChecked());
        QCOMPARE(picker.DBGrid1->rowCount(), 1);
        picker.DBGrid1->setCurrentIndex(picker.DBGrid1->model()->index(0, 0));
        picker.btn_ok->click();
        QCOMPARE(menu.ed_hazine_select->text(), u"2,500,000"_s);
        QVERIFY(!picker.isVisible());

        // Unticking the filter lists every heading again; without the menu-item form
        // the picker closes without effect.
        menu.hide();
        Tfr_SearchHazine again;
        again.show();
        typeText(again.ed_code, u"4"_s);
        QCOMPARE(again.DBGrid1->rowCount(), 1);
        again.chb_code->setChecked(false);
        QCOMPARE(again.DBGrid1->rowCount(), 2);
        again.DBGrid1->setCurrentIndex(again.DBGrid1->model()->index(0, 0));
        again.btn_ok->click();
        QVERIFY(!again.isVisible());
        // The hidden form keeps the amount from the first round: a form that exists but is not
        // visible receives nothing.
        QCOMPARE(menu.ed_hazine_select->text(), u"2,500,000"_s);
    }

    // The bank goes to the first open form of the picker's list: the account form over
    // the account list.
    void bankPickerHandsToTheFirstOpenForm()
    {
        BankStore().save(u"ملت"_s, true);
        BankStore().save(u"سپه"_s, true);
        Tfr_Search_Bank alone;
        alone.show();
        alone.DBGrid1->setCurrentIndex(alone.DBGrid1->model()->index(0, 0));
        alone.btn_ok->click();
        // With no form open to take the bank this picker stays open, whereas the expense picker
        // closes in the same situation.
        QVERIFY(alone.isVisible());
        alone.hide();

        // Both forms could take the bank. The list is opened first and still gets nothing, so
        // being opened first does not decide who receives it.
        Tfr_listBankAcc list;
        list.show();
        Tfr_BankAcc form;
        form.show();
        Tfr_Search_Bank picker;
        picker.show();
        typeText(picker.ed_title, u"سپ"_s);
        QCOMPARE(picker.DBGrid1->rowCount(), 1);
        picker.ed_title->clear();
        // Emptying the box does not bring the other bank back, so row 0 is still the one found by
        // the typed text.
        QCOMPARE(picker.DBGrid1->rowCount(), 1);
        picker.DBGrid1->setCurrentIndex(picker.DBGrid1->model()->index(0, 0));
        picker.btn_ok->click();
        QVERIFY(!picker.isVisible());
        QCOMPARE(form.cmb_bank->currentText(), u"سپه"_s);
        QVERIFY(!list.cmb_bank->hasChoice());
    }

    // The openers check the rights before they build a form and return nothing usable on refusal.
    // Codes 101 and 104 are those of the cash box register and the bank account list in the menu.
    void plusButtonsNeedTheAccessRight()
    {
        Tfr_dm::instance().Rights.at(101).access = false;
        QVERIFY(!openCashBoxRegister(nullptr));
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه ورود به اين فرم را نداريد"_s});
        // Access to 104 is still granted here; the missing insert right alone leads to the same
        // refusal.
        Tfr_dm::instance().Rights.at(104).insert = false;
        QVERIFY(!openBankAccountForm(nullptr, true));
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه ورود به اين فرم را نداريد"_s});
    }

    // Each register opens from the menu item that names it, gated by its menu code.
    void registersOpenFromTheirMenuItems()
    {
        const QMap<QString, int> registers{{u"Tfr_hazine"_s, 100},
                                           {u"Tfr_sandogh"_s, 101},
                                           {u"Tfr_bank"_s, 103},
                                           {u"Tfr_listBankAcc"_s, 104},
                                           {u"Tfr_pos"_s, 110}};
        QMap<QString, int> listed;
        // The menu holds other items too, so just the registers named above are collected.
        for (const MenuItemDef &item : mainMenuItems())
            if (registers.contains(item.form))
                listed.insert(item.form, item.code);
        // Comparing whole maps catches a register missing from the menu as well as one listed
        // under a different code.
        QCOMPARE(listed, registers);
        for (const QString &form : registers.keys())
            QVERIFY2(FormRegistry::contains(form), qPrintable(form));
    }

    // The name selects the form to build and also names the picture that is kept of it.
    void forms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("sandogh") << u"sandogh"_s;
        QTest::newRow("hazine") << u"hazine"_s;
        QTest::newRow("bank") << u"bank"_s;
        QTest::newRow("pos") << u"pos"_s;
        QTest::newRow("Cheque") << u"Cheque"_s;
        QTest::newRow("BankAcc") << u"BankAcc"_s;
        QTest::newRow("listBankAcc") << u"listBankAcc"_s;
        QTest::newRow("Search_Bank") << u"Search_Bank"_s;
        QTest::newRow("SearchHazine") << u"SearchHazine"_s;
    }
    // Every form shows its captions and buttons whole.
    void forms()
    {
        QFETCH(QString, name);
        // The bank is saved first because the account refers to it by code 1. The rows give the
        // grids and combos real content to lay out.
        BankStore().save(u"ملت"_s, true);
        BankAccount account;
        account.code = 1;
        account.bank = 1;
        account.number = u"1234567"_s;
        account.holder = u"رستوران نمونه"_s;
        BankAccountStore().save(account, true);
        AccountStore(AccountType::CashBox).save({1, u"صندوق اصلي"_s, 1500000}, true);
        AccountStore(AccountType::ExpenseHeading).save({1, u"اجاره"_s, 2500000}, true);
        std::unique_ptr<QWidget> form;
        // The last else builds the expense picker for whatever name is left, so a new data row
        // needs its own branch here.
        if (name == u"sandogh"_s)
            form = std::make_unique<Tfr_sandogh>();
        else if (name == u"hazine"_s)
            form = std::make_unique<Tfr_hazine>();
        else if (name == u"bank"_s)
            form = std::make_unique<Tfr_bank>();
        else if (name == u"pos"_s)
            form = std::make_unique<Tfr_pos>();
        else if (name == u"Cheque"_s) {
            // setAccount() belongs to Tfr_Cheque, so the form is prepared under its own type
            // before ownership moves to the general pointer.
            auto books = std::make_unique<Tfr_Cheque>();
            books->setAccount(1, u"ملت شماره حساب 1234567"_s);
            form = std::move(books);
        } else if (name == u"BankAcc"_s)
            form = std::make_unique<Tfr_BankAcc>();
        else if (name == u"listBankAcc"_s)
            form = std::make_unique<Tfr_listBankAcc>();
        else if (name == u"Search_Bank"_s)
            form = std::make_unique<Tfr_Search_Bank>();
        else
            form = std::make_unique<Tfr_SearchHazine>();
        form->show();
        // This panel starts hidden; it is opened so that its controls are on the picture and are
        // measured too.
        if (auto *list = qobject_cast<Tfr_listBankAcc *>(form.get()))
            list->pnl_search->show();
        // Runs the event loop briefly so that layout and painting can take place before the
        // picture and the measuring.
        QTest::qWait(20);
        keepPicture(form.get(), name);
        const QStringList clipped = clippedControls(form.get());
        // The names of the clipped controls go into the failure message, so a failing run says
        // which captions are cut off.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u", "_s)));
    }
};

// As the classes with Q_OBJECT live in this source file, the moc output is included after them.
QTEST_MAIN(tst_registers)
#include "tst_registers.moc"
