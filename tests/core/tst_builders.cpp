// The boxes, combo and grid that forms written in code are built from.
#include "core/db/errors.h"
#include "core/dm.h"
#include "core/look.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "scripted_desktop.h"
#include "widget_testing.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

// QTest runs initTestCase() once and init() before each test function and each data row, so the
// widgets are tested in the application's look and the list widgets find a new table G each time.
class tst_builders : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The cast gives a valid pointer only because QTEST_MAIN at the end creates a full
        // QApplication. With a guiless main it would be null and the dereference would crash.
        applyApplicationLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void init()
    {
        DatabaseTest::init();
        // A failed check inside DatabaseTest::init() only returns from that function, so without
        // this test the code below would go on to use m_db after a failed setup.
        if (QTest::currentTestFailed())
            return;
        // Two rows have Kind 1 and one has Kind 2, so a filter on Kind has something to leave out.
        // CREATE TABLE would fail if G were still there from the test before.
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE G (Code INTEGER, Name TEXT, Kind INTEGER)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO G VALUES (1, 'نوشيدني', 1), (2, 'پيتزا', 1),"
                                      " (3, 'سالاد', 2)")));
    }

    void boxesTakeOnlyDigits_data()
    {
        // amount chooses the class under test. value is a double for both classes, because one
        // comparison column has to hold amounts as well as plain numbers.
        QTest::addColumn<bool>("amount");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("number, letters dropped") << false << "12a-3"
                                                 << "123" << 123.0;
        // The text mixes two digit blocks: the 4 and 5 are Persian digits, the 6 is the
        // Arabic-Indic one. Both have to come out as ASCII digits.
        QTest::newRow("number, Persian digits")
            << false << QStringLiteral("۴۵٦") << "456" << 456.0;
        QTest::newRow("amount regroups while typing") << true << "1234567"
                                                      << "1,234,567" << 1234567.0;
        QTest::newRow("amount, three digits") << true << "250"
                                              << "250" << 250.0;
        // Typing cannot make an amount negative: the minus is dropped and 1234 stays positive,
        // although setAmount() does show negative values, as the next test checks.
        QTest::newRow("amount, Persian digits and a sign")
            << true << QStringLiteral("-۱۲۳۴") << "1,234" << 1234.0;
    }

    void boxesTakeOnlyDigits()
    {
        QFETCH(bool, amount);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, value);
        QWidget form;
        // box is declared after form and so is destroyed first. It then leaves the form's child
        // list, and the form does not delete it a second time.
        std::unique_ptr<DigitEdit> box(amount ? new AmountEdit(&form) : new DigitEdit(&form));
        form.show();
        box->setFocus();
        typeText(box.get(), typed);
        QCOMPARE(box->text(), shown);
        // The same flag chose the class above, so the downcast matches the object. The plain box's
        // number() is converted because QCOMPARE wants both sides of one type.
        if (amount)
            QCOMPARE(static_cast<AmountEdit *>(box.get())->amount(), value);
        else
            QCOMPARE(double(box->number()), value);
        // The caret follows the typing, so the next digit lands at the end.
        QCOMPARE(box->cursorPosition(), box->text().size());
    }

    void amountsShowGroupedWithTheSignInFront_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -123456.0 << "-123,456";
        // 1500.4 shows that no fraction is printed. It does not tell rounding from truncation,
        // since both give 1,500.
        QTest::newRow("decimals dropped") << 1500.4 << "1,500";
        // 12,345,678,901 lies beyond the 32-bit limit of 2,147,483,647, so formatting by way of an
        // int would fail here.
        QTest::newRow("large") << 12345678901.0 << "12,345,678,901";
    }

    void amountsShowGroupedWithTheSignInFront()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatAmount(value), text);
        AmountEdit box;
        box.setAmount(value);
        QCOMPARE(box.text(), text);
    }

    void anEmptiedDateBoxHoldsTheEmptyDateAgain()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *date = new DateEdit(&form);
        auto *next = new QLabel(&form);
        // A QLabel takes no focus by default. With StrongFocus the Tab key has somewhere to go,
        // and the date box really loses the focus.
        next->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(date);
        layout->addWidget(next);
        form.show();
        // Focus moves only within an active window, so the key presses below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        // Deleting leaves the slashes standing: four blanks, a slash, two blanks, a slash, two
        // blanks.
        QCOMPARE(date->date(), QStringLiteral("    /  /  "));
        QList<bool> checks;
        // Connected after the deletion, so the list records only what leaving the box emits:
        // exactly one check, with the result false.
        connect(date, &DateEdit::dateChecked, this, [&](bool valid) { checks << valid; });
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->date(), DateEdit::emptyDate());
        QCOMPARE(checks, QList<bool>{false});
        // An empty date is reported as not valid through the signal alone; no message comes up on
        // the desktop.
        QVERIFY(m_desktop->shown.isEmpty());
    }

    void codeComboStandsForACode()
    {
        CodeCombo combo;
        combo.fill(QStringLiteral("SELECT Code, Name FROM G WHERE Kind = :p1 ORDER BY Code"),
                   QStringLiteral("Code"), QStringLiteral("Name"), {{"p1", 1}});
        QCOMPARE(combo.count(), 2);
        // Filling selects nothing. A caller gets a null code until something is chosen, not the
        // code of the first row.
        QVERIFY(!combo.hasChoice());
        QVERIFY(combo.code().isNull());
        combo.setCode(2);
        QCOMPARE(combo.currentText(), QStringLiteral("پيتزا"));
        QCOMPARE(combo.code().toInt(), 2);
        // A typed name that is not in the list is no choice.
        combo.setEditText(QStringLiteral("پيتز"));
        QVERIFY(combo.code().isNull());
        // Code 3 exists in G but has Kind 2, so the query left it out. Setting a code that is not
        // in the list clears the choice and also the text typed before.
        combo.setCode(3);
        QVERIFY(!combo.hasChoice());
        QVERIFY(combo.currentText().isEmpty());
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 combo.fill(QStringLiteral("SELECT Code FROM Missing"),
                                            QStringLiteral("Code"), QStringLiteral("Name")));
    }

    void gridShowsItsColumnsAndFailsLoudly()
    {
        StripedGrid grid;
        // The columns are given as Name, Code, Kind while the table has Code, Name, Kind, so a
        // field's position in the record differs from its place on screen.
        StripedGrid::Column kindColumn{QStringLiteral("Kind"), QStringLiteral("نوع چک"), 60};
        kindColumn.words = codeWords(CodeColumn::ChequeKind);
        grid.setColumns({{QStringLiteral("Name"), QStringLiteral("نام"), 150},
                         {QStringLiteral("Code"), QStringLiteral("کد"), 60, StripedGrid::Number},
                         kindColumn});
        // Parameter names work with and without the leading colon. The condition takes codes 1 and
        // 2 by their Kind and code 3 by its Code, three rows in all.
        grid.open(m_db->db(), QStringLiteral("SELECT * FROM G WHERE Kind = :p1 OR Code = :p2"),
                  {{"p1", 1}, {":p2", 3}});
        QCOMPARE(grid.rowCount(), 3);
        // An opened list stands on its first row.
        QCOMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(grid.currentRecord(), grid.record(0));
        QHeaderView *header = grid.horizontalHeader();
        // Only the chosen fields, in the chosen order, under their titles.
        QCOMPARE(header->count() - header->hiddenSectionCount(), 3);
        // Model columns keep the record's order and only the header moves them: Name is field 1
        // but stands at visual place 0, Code is field 0 and stands at 1.
        const int name = grid.record(0).indexOf(QStringLiteral("Name"));
        const int code = grid.record(0).indexOf(QStringLiteral("Code"));
        const int kind = grid.record(0).indexOf(QStringLiteral("Kind"));
        QCOMPARE(header->visualIndex(name), 0);
        QCOMPARE(header->visualIndex(code), 1);
        QCOMPARE(grid.model()->headerData(name, Qt::Horizontal).toString(), QStringLiteral("نام"));
        // A coded column shows the shared words of its values, and sorts by the value.
        grid.titleClick(kind);
        // The second click on the same title turns the order to descending, so the Kind values run
        // 2, 1, 1 and row 0 holds the 2.
        grid.titleClick(kind);
        QCOMPARE(grid.sortText(), QStringLiteral("Kind DESC"));
        QCOMPARE(grid.model()->index(0, kind).data().toString(), QStringLiteral("متفرقه"));
        QCOMPARE(grid.model()->index(2, kind).data().toString(), QStringLiteral("شخصي"));
        // value() gives the stored number, while the model's data for the same cell gives the
        // word.
        QCOMPARE(grid.value(0, QStringLiteral("Kind")).toInt(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 grid.open(m_db->db(), QStringLiteral("SELECT * FROM Missing")));
        // A failed open also drops the earlier list, so the three old rows cannot be taken for the
        // result of the new query.
        QCOMPARE(grid.rowCount(), 0);
    }

    void fieldRowsNameTheirBoxes()
    {
        QWidget form;
        FieldGrid rows(&form);
        QLineEdit *title =
            rows.edit(QStringLiteral("عنوان گروه :"), QStringLiteral("ed_title"), 50);
        AmountEdit *price = rows.amount(QStringLiteral("مبلغ :"), QStringLiteral("ed_price"));
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("ed_title")), title);
        QCOMPARE(form.findChild<AmountEdit *>(QStringLiteral("ed_price")), price);
        QCOMPARE(title->maxLength(), 50);
        // The caption belongs to the row added last, here the price. Being its buddy, the box gets
        // the focus from the caption's shortcut.
        QCOMPARE(rows.lastCaption()->buddy(), price);
        QCOMPARE(rows.layout()->rowCount(), 2);
    }
};

// Widgets need the QApplication that this macro creates. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_builders)
#include "tst_builders.moc"
