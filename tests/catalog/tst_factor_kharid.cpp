// The purchase invoice screen driven through its controls: the line keys and editors,
// totals and VAT, the save, the cash payment, the print and its design, and a stored
// invoice opened again.
#include "catalog/factor_kharid.h"
#include "catalog/list_factor_kharid.h"
#include "catalog/purchase_print.h"
#include "catalog_rows.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/report/designer.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "sales/invoice_totals.h"
#include "sales/scratch_lines.h"
#include "core/form_stand_in.h"
#include "shell/program_register.h"
#include "widget_testing.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace catalog_rows;

namespace {

// Lines being typed are kept per user, so the tests read them back under this code, while kUser +
// 1 owns a line that must survive.
constexpr int kUser = 3;
constexpr double kSupplier = 70;

// Counts only ledger rows with Mali18 = 2, the value purchases get here. The return's rows carry
// 5, so its test runs a query of its own.
int legCount(int documentKind)
{
    return sqlValue(u"SELECT COUNT(*) FROM BMali WHERE Mali16 = 1 AND Mali18 = 2"
                    " AND Mali21 = :p1"_s,
                    {{"p1", documentKind}})
        .toInt();
}

// Creates account number code, with its opening amount in Mali05. That ledger row has Mali21 = 1
// and no Mali16, so neither legCount nor the query on Mali21 = 17 picks it up. For code 2 the row
// gets Mali01 = -2 and Mali02 = 2.
void addCashBox(int code, double opening)
{
    sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (:p1, 'box', 1)"_s,
            {{"p1", code}});
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
            " Mali06, Mali07, Mali21) VALUES (:p1, :p2, 1, 3, 3, '1403/01/01', :p3, 6, 1, 1)"_s,
            {{"p1", -double(code)}, {"p2", double(code)}, {"p3", opening}});
}

// Types a material's code into the grid's empty last line, then a quantity.
void typeLine(Tfr_factor_kharid &form, qint64 code, const QString &quantity)
{
    // The row is read once, before any text is set, so both cells go to the same line even if the
    // grid adds its next empty line in between. The texts are set on the items directly, without
    // key events; typeInCell covers the keyboard path.
    const int row = form.DBGrid1->rowCount() - 1;
    form.DBGrid1->setCurrentCell(row, 0);
    form.DBGrid1->item(row, 0)->setText(QString::number(code));
    form.DBGrid1->item(row, 3)->setText(quantity);
}

// Types into the grid's current cell as a user does (the first key opens the cell),
// then presses Enter in it.
void typeInCell(QTableWidget *grid, const QString &text)
{
    // The first key goes to the grid and the rest to the editor it opens, since the grid no longer
    // handles typing once the cell is open. The text must not be empty, and its first character
    // must be Latin-1.
    QTest::keyClick(grid, text.at(0).toLatin1());
    QWidget *editor = grid->indexWidget(grid->currentIndex());
    // A failure here leaves only this helper; the calling test is marked failed but runs on.
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// The row is put in x and the column in y, so QPoint(0, 3) means row 0, column 3, and a failed
// comparison prints both at once.
QPoint cursorOf(const QTableWidget *grid)
{
    return {grid->currentRow(), grid->currentColumn()};
}

// Stands in for the raw-material picker while a test counts how often it opens.
struct PickerCounter {
    int opened = 0;
    FormStandIn standIn{u"Tfr_Search_kala"_s, [this](const FormRequest &) { ++opened; }};
};

// Every row of the tables a purchase document writes, each as its fields joined, sorted:
// two snapshots are equal only when the document is stored field for field the same.
// A row's own serial id (Mali00), which a rewrite of the rows renews, is left out.
QStringList storedRows()
{
    // Matches names made of letters and then exactly 00, so Mali00 is dropped while Mali01 and
    // Mali10 stay. The same pattern is applied to all three tables.
    static const QRegularExpression serial(u"^[A-Za-z]+00$"_s);
    QStringList rows;
    for (const QString &table : {u"BSarFact"_s, u"BDetailFact"_s, u"BMali"_s}) {
        // A table name can't be bound as a parameter, so it is joined into the text; it comes only
        // from the fixed list above.
        QSqlQuery q = sqlExec(u"SELECT * FROM "_s + table);
        while (q.next()) {
            // The table's name leads each row, so a row of one table can't pass for a row of
            // another. Values are compared as text, which makes NULL and an empty string look
            // alike.
            QStringList fields{table};
            for (int i = 0; i < q.record().count(); ++i)
                if (!serial.match(q.record().fieldName(i)).hasMatch())
                    fields << q.record().fieldName(i) + u"="_s + q.value(i).toString();
            rows << fields.join(u' ');
        }
    }
    // The query sets no order, and rewritten rows may come back in a different one, so only sorted
    // lists can be compared.
    rows.sort();
    return rows;
}

} // namespace

// Qt Test runs each private slot as a test, with initTestCase once at the start and init before
// every test. A slot ending in _data fills the table of cases that its namesake reads with QFETCH,
// one run per row. Most tests type lines into a shown form, save, and then check the message taken
// from m_desktop as well as the stored rows.
class tst_factor_kharid : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerProgram();
        // With the time fixed, dates taken from this clock are the same on every run. The day is
        // 1403/05/11 in the Persian calendar, later than the cash box's opening row of 1403/01/01.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2024, 8, 1), QTime(9, 0))));
    }

    void init()
    {
        // This init hides the base one, so the base has to be called by name to prepare the
        // database.
        DatabaseTest::init();
        // A failed check in the base init returns only from that function. Without this test the
        // inserts below would run on a database that isn't ready.
        if (QTest::currentTestFailed())
            return;
        // The instance is shared by all the tests, so the user is set afresh for each one.
        auto &dm = Tfr_dm::instance();
        dm.UserCode = kUser;
        addParty(kSupplier, u"بنکدار"_s, PartyRole::Seller);
        addParty(71, u"پخش"_s, PartyRole::Seller);
        const int unit = addUnit(u"کيلو"_s);
        addMaterial(10, u"برنج"_s, 500, unit);
        addMaterial(11, u"روغن"_s, 250, unit);
        // A new purchase form starts with this supplier chosen, so tests that don't care about the
        // supplier can save without picking one.
        dm.setSetting(u"Tanz34"_s, kSupplier);
        // Another user's open invoice is never touched.
        ScratchLine theirs;
        theirs.item = 11;
        theirs.quantity = 4;
        ScratchLines(m_db->db(), kUser + 1).add(theirs);
    }

    // Worked numbers: 2 × 500 = 1,000, less 10% is 900, and 9% VAT on that is 81. The payable sum
    // is 1,000 − 100 + 50 − 20 + 81 = 1,011. The additions and deductions stay out of the VAT
    // base.
    void invoiceIsEnteredTotalledAndSaved()
    {
        Tfr_factor_kharid form;
        form.show();
        QCOMPARE(form.pnl_code->text(), u"1"_s);
        QCOMPARE(form.cmb_customer->code().toDouble(), kSupplier);

        typeLine(form, 10, u"2"_s);
        QCOMPARE(form.DBGrid1->item(0, 1)->text(), u"برنج"_s);
        QCOMPARE(form.DBGrid1->item(0, 4)->text(), u"کيلو"_s);
        QCOMPARE(form.DBGrid1->item(0, 6)->text(), u"1,000"_s);
        QCOMPARE(form.ed_kol->text(), u"1,000"_s);
        form.ed_darsad->setText(u"10"_s);
        form.ed_ezafat->setText(u"50"_s);
        form.ed_kosorat->setText(u"20"_s);
        // Hands over the VAT terms as the dialog for them would: the rate of 9 and the amount of
        // 81 for the present base of 900.
        form.receiveChoice(VatTerms{9, 0, 81});
        QCOMPARE(form.ed_price_darsad->text(), u"100"_s);
        QCOMPARE(form.ed_maliat->text(), u"81"_s);
        QCOMPARE(form.ed_pardakht->text(), u"1,011"_s);
        // A second line moves the VAT with the new base.
        typeLine(form, 11, u"4"_s);
        // The new line adds 4 × 250 = 1,000. The discount follows to 200, so the VAT becomes 9% of
        // 1,800 = 162, although only the terms for the old base were given.
        QCOMPARE(form.ed_kol->text(), u"2,000"_s);
        QCOMPARE(form.ed_maliat->text(), u"162"_s);
        keepPicture(&form, u"factor_kharid"_s);

        // Triggered by the action's object name, so the wiring from action to save is tested too;
        // later tests call btn_sabtClick directly.
        form.findChild<QAction *>(u"act_sabt"_s)->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي فاکتور شماره   1   ثبت گرديد"_s});
        // SFact05 holds the sum of the lines, 2,000, before discount, VAT and the other amounts.
        QCOMPARE(sqlValue(u"SELECT SFact05 FROM BSarFact WHERE SFact01 = 1 AND SFact02 = 2"_s)
                     .toDouble(),
                 2000.0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = 1"
                          " AND DFact02 = 2"_s)
                     .toInt(),
                 2);
        QCOMPARE(legCount(16), 4);
        // The next invoice starts empty, with the supplier kept.
        QCOMPARE(form.pnl_code->text(), u"2"_s);
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.ed_kol->text(), u"0"_s);
        QCOMPARE(form.cmb_customer->code().toDouble(), kSupplier);
        // The save emptied this user's lines only; the line that init gave to the other user is
        // still there.
        QCOMPARE(ScratchLines(m_db->db(), kUser + 1).lines().size(), 1);
    }

    // Save and print: stored and previewed; the form stays on the stored invoice, and
    // a later save changes it instead of storing a second one.
    void saveAndPrintStaysOnTheInvoice()
    {
        Tfr_factor_kharid form;
        form.show();
        typeLine(form, 10, u"2"_s);
        // The preview is modal, so trigger() returns only once the dialog has been closed. The
        // first function closes it and run.driven tells that it did appear.
        const auto run = withModalDialog([](QDialog &preview) { preview.reject(); },
                                         [&] {
                                             form.findChild<QAction *>(u"act_print"_s)->trigger();
                                             return true;
                                         });
        QVERIFY(run.driven);
        // The save made for a print reports nothing, unlike a plain save, and the number stays at
        // 1 instead of moving on to 2.
        QVERIFY(m_desktop->takeMessages().isEmpty());
        QCOMPARE(form.pnl_code->text(), u"1"_s);
        form.ed_kosorat->setText(u"20"_s);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"طي فاکتور شماره   1  تغييرات درخواستي ثبت گرديد"_s});
        // The deduction typed after the print lands in the same header row. Two ledger rows
        // remain, so those of the first save were replaced, not added to.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 1);
        QCOMPARE(sqlValue(u"SELECT SFact06 FROM BSarFact WHERE SFact01 = 1"_s).toDouble(), 20.0);
        QCOMPARE(legCount(16), 2);
    }

    // Enter goes code → quantity → unit price → the next line; with the price locked
    // it goes from the quantity straight to the next line.
    void gridKeysMoveAlongTheLine_data()
    {
        QTest::addColumn<bool>("priceLocked");
        QTest::addColumn<double>("price");
        // 600 is typed over the price when it is open. When it is locked, the line keeps the
        // material's own price of 500 from init.
        QTest::newRow("price open") << false << 600.0;
        QTest::newRow("price locked") << true << 500.0;
    }

    void gridKeysMoveAlongTheLine()
    {
        QFETCH(bool, priceLocked);
        QFETCH(double, price);
        // Set before the form is built, so the form finds the value whenever it reads it.
        Tfr_dm::instance().setSetting(u"Tanz31"_s, priceLocked ? 1 : 0);
        Tfr_factor_kharid form;
        form.show();
        QTableWidget *grid = form.DBGrid1;
        QCOMPARE(cursorOf(grid), QPoint(0, 0));
        typeInCell(grid, u"10"_s);
        QCOMPARE(grid->item(0, 1)->text(), u"برنج"_s);
        // The cursor skips the name and warehouse columns, which the code has filled or which may
        // stay as they are.
        QCOMPARE(cursorOf(grid), QPoint(0, 3));
        typeInCell(grid, u"3"_s);
        if (!priceLocked) {
            QCOMPARE(cursorOf(grid), QPoint(0, 5));
            typeInCell(grid, u"600"_s);
        }
        QCOMPARE(cursorOf(grid), QPoint(1, 0));
        // Nothing has been saved yet: each accepted line is already in the user's scratch lines,
        // and the empty last line isn't counted.
        const QList<ScratchLine> lines = ScratchLines(m_db->db(), kUser).lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).quantity, 3.0);
        QCOMPARE(lines.at(0).price, price);
        // 3 × 600 = 1,800 with the price open, 3 × 500 = 1,500 with it locked.
        QCOMPARE(form.ed_kol->text(), invoiceAmountText(3 * price));

        // Enter on a cell not being typed moves on the same way, and an unknown code
        // is emptied again.
        grid->setCurrentCell(0, 3);
        // The key goes to the grid with no editor open, which is a different path from the Enter
        // that typeInCell sends to the editor.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(cursorOf(grid), priceLocked ? QPoint(1, 0) : QPoint(0, 5));
        grid->setCurrentCell(1, 0);
        typeInCell(grid, u"99"_s);
        // Code 99 belongs to no material, so the line stays the empty last one and no further line
        // is added below it.
        QCOMPARE(grid->item(1, 0)->text(), QString());
        QCOMPARE(grid->rowCount(), 2);
    }

    // With the code column hidden a line starts in the name column, where a key looks
    // the material up; keys that move or leave keep their meaning.
    void nameColumnKeysOpenThePicker_data()
    {
        // Key and modifiers travel as plain ints and are cast back to their Qt types where the key
        // is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("opens");
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 1;
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier) << 1;
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << 0;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << 0;
        // The same letter as in the first case, but with Ctrl held it is a command and not the
        // start of a name.
        QTest::newRow("ctrl") << int(Qt::Key_A) << int(Qt::ControlModifier) << 0;
    }

    void nameColumnKeysOpenThePicker()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, opens);
        // This setting hides the code column, which makes column 1 the first one a line can start
        // in.
        Tfr_dm::instance().setSetting(u"Tanz26"_s, 1);
        // Declared before the form, so it is in place when the form opens and is destroyed after
        // it.
        PickerCounter picker;
        Tfr_factor_kharid form;
        form.show();
        QVERIFY(form.DBGrid1->isColumnHidden(0));
        QCOMPARE(cursorOf(form.DBGrid1), QPoint(0, 1));
        QTest::keyClick(form.DBGrid1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(picker.opened, opens);
        // The button at the end of the name cell of the line in hand.
        form.DBGrid1->setCurrentCell(0, 1);
        const QRect name = form.DBGrid1->visualItemRect(form.DBGrid1->item(0, 1));
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the grid. The screen reads right to left, which puts the end of the cell at its left
        // edge; 8 pixels in is on the button.
        QTest::mouseClick(form.DBGrid1->viewport(), Qt::LeftButton, {},
                          QPoint(name.left() + 8, name.center().y()));
        QCOMPARE(picker.opened, opens + 1);
        // A click in the middle of the cell is outside the button, so the count must not rise
        // again.
        QTest::mouseClick(form.DBGrid1->viewport(), Qt::LeftButton, {}, name.center());
        QCOMPARE(picker.opened, opens + 1);
        // The chosen material fills the line, and the line goes on from the quantity.
        form.AddGoodsLine(11);
        QCOMPARE(cursorOf(form.DBGrid1), QPoint(0, 3));
        // The first Enter goes from quantity to unit price, the second to the next line, which
        // starts at column 1 because column 0 is hidden.
        QTest::keyClick(form.DBGrid1, Qt::Key_Return);
        QTest::keyClick(form.DBGrid1, Qt::Key_Return);
        QCOMPARE(cursorOf(form.DBGrid1), QPoint(1, 1));
    }

    // The warehouse and the unit of a line are chosen from their lists in the grid,
    // shown by name and stored by code.
    void warehouseAndUnitAreChosenInTheGrid_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("stored");
        // Each case names the grid column, the object name of the editor expected there, and the
        // field of the detail row that must receive the code.
        QTest::newRow("warehouse") << 2 << u"cmb_anbar"_s << u"DFact05"_s;
        QTest::newRow("unit") << 4 << u"cmb_vahed"_s << u"DFact08"_s;
    }

    void warehouseAndUnitAreChosenInTheGrid()
    {
        QFETCH(int, column);
        QFETCH(QString, editor);
        QFETCH(QString, stored);
        addWarehouse(1, u"انبار اصلي"_s);
        addWarehouse(2, u"انبار سرد"_s);
        // With the unit from init there are now two units, just as there are two warehouses, so
        // both cases expect a list of two.
        const int other = addUnit(u"گرم"_s);
        const int chosen = column == 2 ? 2 : other;
        const QString chosenName = column == 2 ? u"انبار سرد"_s : u"گرم"_s;
        Tfr_factor_kharid form;
        form.show();
        typeLine(form, 10, u"2"_s);
        QTableWidget *grid = form.DBGrid1;
        grid->setCurrentCell(0, column);
        // Opens the cell's editor without a key. The delegate supplies a combo box for these
        // columns, and with any other editor the cast gives null and the test stops.
        grid->editItem(grid->item(0, column));
        auto *combo = qobject_cast<QComboBox *>(grid->indexWidget(grid->currentIndex()));
        QVERIFY(combo);
        QCOMPARE(combo->objectName(), editor);
        QCOMPARE(combo->count(), 2);
        combo->setCurrentIndex(combo->findText(chosenName));
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(grid->item(0, column)->text(), chosenName);
        // Enter moves one column on: from warehouse 2 to quantity 3, or from unit 4 to price 5.
        QCOMPARE(cursorOf(grid), QPoint(0, column + 1));
        form.btn_sabtClick();
        m_desktop->takeMessages();
        // A column name can't be bound either, so it is put into the text from the test's own
        // table. The cell showed the name, while the row holds the code.
        QCOMPARE(sqlValue(u"SELECT %1 FROM BDetailFact WHERE DFact01 = 1"_s.arg(stored)).toInt(),
                 chosen);
    }

    void helpListsTheScreensKeys()
    {
        Tfr_factor_kharid_Bargasht form;
        // Mode is set before show(), the same order the other tests for stored invoices use.
        form.Mode = u"Edit"_s;
        form.show();
        QCOMPARE(form.N5->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
        int code = 0;
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                // With any other dialog the code stays 0 and the comparison below fails. The
                // dialog is closed in either case, so trigger() can return.
                if (auto *help = qobject_cast<Tfr_shortcut *>(&dialog))
                    code = help->FormCode;
                dialog.reject();
            },
            [&] {
                form.N5->trigger();
                return true;
            });
        QVERIFY(run.driven);
        QCOMPARE(code, 133);
    }

    // A designed layout is kept and prints from then on, the return's print too.
    void printDesignIsKept()
    {
        // The layout file must be absent at the start, or finding it later would prove nothing
        // about the save.
        QVERIFY(!QFile::exists(purchaseLayoutPath()));
        Tfr_factor_kharid form;
        form.Mode = u"Edit"_s;
        form.show();
        const auto run = withModalDialog(
            [](QDialog &dialog) {
                auto *designer = qobject_cast<report::ReportDesigner *>(&dialog);
                // If the object can't be selected nothing is saved, and the missing file then
                // fails the test. Otherwise the object moves 20 to the left and the layout is
                // written.
                if (designer && designer->selectObject(u"mem_pardakht"_s)) {
                    designer->moveSelected(-20, 0);
                    designer->save();
                }
                dialog.reject();
            },
            [&] {
                form.N1->trigger();
                return true;
            });
        QVERIFY(run.driven);
        QVERIFY(QFile::exists(purchaseLayoutPath()));
        const double builtIn = purchaseInvoiceLayout().object(u"mem_pardakht"_s)->rect.x();
        // Both kinds are built from the same saved file, so each must show the object at its
        // built-in x less 20. Invoice 1 isn't stored here; only the layout is looked at.
        for (InvoiceKind kind : {InvoiceKind::Purchase, InvoiceKind::PurchaseReturn}) {
            const PurchasePrint print =
                purchaseInvoicePrint(m_db->db(), 1, kind, kUser, u"0"_s, u"fr_factor_kharid"_s);
            QVERIFY(print.report->problems().isEmpty());
            QCOMPARE(print.report->layout().object(u"mem_pardakht"_s)->rect.x(), builtIn - 20);
        }
    }

    // Checks both refusals in turn: first a supplier but no lines, then a line but no supplier. No
    // header row may be left behind by either attempt.
    void saveRefusesWithoutLinesOrSupplier()
    {
        Tfr_factor_kharid form;
        form.show();
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"رکوردي براي ثبت وجود ندارد"_s});
        typeLine(form, 10, u"1"_s);
        // An invalid QVariant clears the supplier that the form had chosen by itself.
        form.cmb_customer->setCode(QVariant());
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"نام طرف حساب را انتخاب نمائيد"_s});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 0);
    }

    void cashPaymentIsCheckedAgainstTheBox_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("paid");
        // The invoice comes to 2 × 500 = 1,000, so the two cases lie on either side of the limit:
        // a balance equal to the sum is enough, one less is not.
        QTest::newRow("equal") << 1000.0 << true;
        QTest::newRow("one rial short") << 999.0 << false;
    }

    void cashPaymentIsCheckedAgainstTheBox()
    {
        QFETCH(double, balance);
        QFETCH(bool, paid);
        addCashBox(2, balance);
        Tfr_factor_kharid form;
        form.show();
        typeLine(form, 10, u"2"_s);
        // The answer has to be ready before the click, because the question is asked and answered
        // inside Button1Click.
        m_desktop->answerConfirm(Desktop::Yes);
        form.Button1Click();
        if (paid) {
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي فاکتور شماره   1   ثبت گرديد"_s});
            // One click both saves and pays: a single ledger row of kind 17 for 1,000, the same
            // sum in SFact10 of the header, and the form moves on to number 2.
            QCOMPARE(legCount(17), 1);
            QCOMPARE(sqlValue(u"SELECT Mali05 FROM BMali WHERE Mali21 = 17"_s).toDouble(), 1000.0);
            QCOMPARE(sqlValue(u"SELECT SFact10 FROM BSarFact WHERE SFact01 = 1"_s).toDouble(),
                     1000.0);
            QCOMPARE(form.pnl_code->text(), u"2"_s);
        } else {
            QCOMPARE(m_desktop->takeMessages(),
                     QStringList{u"موجودي کافي نمي باشد\nموجودي :  999"_s});
            // The balance is checked before anything is written, so a refused payment leaves the
            // invoice itself unsaved too.
            QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 0);
        }
    }

    void storedInvoiceOpensAndSavesInPlace()
    {
        {
            // The first form lives in its own block, so it is gone before the second one loads the
            // invoice from the tables.
            Tfr_factor_kharid form;
            form.show();
            typeLine(form, 10, u"2"_s);
            typeLine(form, 11, u"2"_s);
            form.ed_darsad->setText(u"10"_s);
            form.btn_sabtClick();
            m_desktop->takeMessages();
        }
        Tfr_factor_kharid form;
        QVERIFY(form.LoadInvoice(1));
        form.Mode = u"Edit"_s;
        form.show();
        QCOMPARE(form.pnl_code->text(), u"1"_s);
        // Two stored lines and the empty last one. The sum is 2 × 500 + 2 × 250 = 1,500, the
        // stored 10% discount gives 150 and leaves 1,350 to pay.
        QCOMPARE(form.DBGrid1->rowCount(), 3);
        QCOMPARE(form.ed_kol->text(), u"1,500"_s);
        QCOMPARE(form.ed_price_darsad->text(), u"150"_s);
        QCOMPARE(form.ed_pardakht->text(), u"1,350"_s);
        form.cmb_customer->setCode(71);
        // Raises the second line from 2 to 6, so the quantities stored below add up to 2 + 6 = 8.
        form.DBGrid1->item(1, 3)->setText(u"6"_s);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"طي فاکتور شماره   1  تغييرات درخواستي ثبت گرديد"_s});
        // Saving in Edit mode closes the form as accepted, where a form for new invoices clears
        // itself for the next number.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(sqlValue(u"SELECT SFact04 FROM BSarFact WHERE SFact01 = 1"_s).toDouble(), 71.0);
        QCOMPARE(sqlValue(u"SELECT SUM(DFact07) FROM BDetailFact WHERE DFact01 = 1"_s).toDouble(),
                 8.0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 1);
    }

    // The list's print: the stored invoice is loaded, previewed unshown, and audited.
    void listPrintsTheStoredInvoice()
    {
        {
            Tfr_factor_kharid form;
            form.show();
            typeLine(form, 10, u"3"_s);
            form.btn_sabtClick();
            m_desktop->takeMessages();
        }
        // With the user's open lines emptied, the print can take its lines only from the stored
        // invoice.
        ScratchLines(m_db->db(), kUser).clear();
        const auto run = withModalDialog(
            [](QDialog &preview) { preview.reject(); },
            [] {
                return FormRegistry::open(u"Tfr_factor_kharid"_s, {nullptr, -1, {}});
            });
        QVERIFY(run.driven);
        QVERIFY(run.result);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BInOutUser WHERE inus07 = :p1"_s,
                          {{"p1", u"چاپ فاکتور"_s}})
                     .toInt(),
                 1);
        // The preview was closed unread, so the same print is built again to look inside it. The
        // payable sum is passed in as finished text, 3 × 500 = 1,500, and must come out in
        // mem_pardakht.
        const PurchasePrint print = purchaseInvoicePrint(m_db->db(), 1, InvoiceKind::Purchase,
                                                         kUser, u"1,500"_s, u"fr_factor_kharid"_s);
        QVERIFY(print.report->problems().isEmpty());
        QCOMPARE(print.lines->rowCount(), 1);
        QCOMPARE(print.report->filledTexts().value(u"mem_pardakht"_s), u"1,500"_s);
        // The PDF is written only when this variable names a folder; an ordinary run leaves no
        // file.
        const QString folder = qEnvironmentVariable("NARVEK_SCREENSHOTS");
        if (!folder.isEmpty())
            print.report->exportPdf(QDir(folder).filePath(u"factor_kharid.pdf"_s));
    }

    // The return: numbered apart from purchases, without discount, VAT or payment.
    void returnIsEnteredAndSaved()
    {
        {
            // A purchase takes number 1 first. The return must then get number 1 as well, which
            // shows that the two are counted apart.
            Tfr_factor_kharid purchase;
            purchase.show();
            typeLine(purchase, 10, u"1"_s);
            purchase.btn_sabtClick();
            m_desktop->takeMessages();
        }
        Tfr_factor_kharid_Bargasht form;
        form.show();
        QCOMPARE(form.objectName(), u"fr_factor_kharid_Bargasht"_s);
        QCOMPARE(form.pnl_code->text(), u"1"_s);
        // isVisible() is false for every child of a form not yet shown, so this check means
        // something only after show().
        for (QWidget *box : std::initializer_list<QWidget *>{form.ed_darsad, form.ed_maliat,
                                                             form.ed_naghdi, form.Button1})
            QVERIFY(!box->isVisible());
        typeLine(form, 11, u"2"_s);
        form.ed_kosorat->setText(u"20"_s);
        form.ed_ezafat->setText(u"10"_s);
        // 2 × 250 = 500, then 500 − 20 + 10 = 490.
        QCOMPARE(form.ed_kol->text(), u"500"_s);
        QCOMPARE(form.ed_pardakht->text(), u"490"_s);
        keepPicture(&form, u"factor_kharid_Bargasht"_s);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي فاکتور شماره   1   ثبت گرديد"_s});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali WHERE Mali16 = 1 AND Mali18 = 5"
                          " AND Mali21 = 16"_s)
                     .toInt(),
                 3);
        // Purchase and return share SFact01 = 1 as two separate header rows, so a query that must
        // find just one of them also needs the kind.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact WHERE SFact01 = 1"_s).toInt(), 2);
        QCOMPARE(form.pnl_code->text(), u"2"_s);
    }

    // Opened for an edit from its list, a stored invoice shows its supplier and saves
    // unchanged to the very rows it had.
    void storedInvoiceSavesUnchangedFromItsList_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::newRow("purchase") << false;
        QTest::newRow("purchase return") << true;
    }

    void storedInvoiceSavesUnchangedFromItsList()
    {
        QFETCH(bool, isReturn);
        grantAll();
        // Set after grantAll, so the forms below run as kUser whatever user that call leaves
        // behind.
        Tfr_dm::instance().UserCode = kUser;
        {
            Tfr_factor_kharid purchase;
            purchase.show();
            // Supplier 71 differs from the default 70, so the name seen in the edit form can only
            // come from the stored invoice.
            purchase.cmb_customer->setCode(71);
            typeLine(purchase, 10, u"3"_s);
            typeLine(purchase, 11, u"2"_s);
            purchase.ed_ezafat->setText(u"15"_s);
            purchase.ed_exp->setText(u"stored"_s);
            purchase.btn_sabtClick();
        }
        if (isReturn) {
            Tfr_factor_kharid_Bargasht back;
            back.show();
            back.cmb_customer->setCode(71);
            typeLine(back, 10, u"1"_s);
            back.ed_kosorat->setText(u"5"_s);
            back.btn_sabtClick();
        }
        // Clears the messages of the saves above, so the count checked at the end covers the edit
        // alone.
        m_desktop->takeMessages();
        const QStringList before = storedRows();

        std::unique_ptr<PurchaseList> list;
        if (isReturn)
            list = std::make_unique<Tfr_list_factor_kharid_b>();
        else
            list = std::make_unique<Tfr_list_factor_kharid>();
        list->show();
        // In the return case a purchase is stored too, yet one row is shown: each list holds only
        // its own kind.
        QCOMPARE(list->DBGrid1->rowCount(), 1);
        // The edit action works on the current row, so one is chosen first.
        list->DBGrid1->setCurrentIndex(list->DBGrid1->model()->index(0, 0));
        QString supplier;
        int result = -1;
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                // The return form derives from the purchase form, so one cast serves both cases.
                auto *form = qobject_cast<Tfr_factor_kharid *>(&dialog);
                QVERIFY(form);
                supplier = form->cmb_customer->currentText();
                // The save closes the dialog itself, so no reject is needed. The supplier and the
                // result are copied out here because the form may not outlive the edit.
                form->btn_sabtClick();
                result = form->result();
            },
            [&] {
                list->act_edit->trigger();
                return true;
            });
        QVERIFY(run.driven);
        QCOMPARE(supplier, u"پخش"_s);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(m_desktop->takeMessages().size(), 1);
        // The snapshot covers all documents, so in the return case it also shows that the purchase
        // with the same number was left alone.
        QCOMPARE(storedRows(), before);
    }
};

// Q_OBJECT is used in a .cpp file, so the generated moc code has to be included at the end, after
// the class is complete.
QTEST_MAIN(tst_factor_kharid)
#include "tst_factor_kharid.moc"
