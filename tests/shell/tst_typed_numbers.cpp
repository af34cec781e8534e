// What a cashier types into the grids and boxes of the program's screens, reached as a
// user reaches them (through the program's registration, and the lists that open the
// others): a typo never ends the program or changes a line, a number is a number on
// either keyboard, and a command takes the cell being typed.
#include "catalog/register.h"
#include "core/amounts.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "core/widgets/editgrid.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/typed_number.h"
#include "database_test.h"
#include "form_testing.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "core/form_registry.h"
#include "shell/register.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSqlQuery>
#include <QTableWidgetItem>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kFood = 10;
constexpr qint64 kRecipeFood = 20;
constexpr qint64 kMaterial = 10;

// A screen with a grid of lines: how a user opens it, and where its number cells are.
struct Screen {
    QString opens;      // the registered name the menu opens
    QString form;       // the class of the screen with the lines
    QString listAction; // opened from a list by this command; empty: directly
    int quantity = -1;  // the quantity (or amount) column
    int price = -1;     // the unit price column; -1: none
    QString lines;      // the user's scratch lines: an item and its two numbers
};

const QString kInvoiceLines =
    u"SELECT DTFact06, DTFact07, DTFact09 FROM BTempDetailFact WHERE UserID = 1"
    " ORDER BY DTFact01"_s;
const QString kRecipeLines =
    u"SELECT ProF02, ProF05, ProF06 FROM BTemp1 WHERE UserID = 1 ORDER BY ProF01"_s;

Screen screen(const QString &key)
{
    if (key == u"sales")
        return {u"Tfr_factor_forosh"_s, u"Tfr_factor_forosh"_s, {}, 2, 3, kInvoiceLines};
    if (key == u"touch screen")
        return {u"Tfr_factor_forosh_adv"_s, u"Tfr_factor_forosh_adv"_s, {}, 2, 3, kInvoiceLines};
    if (key == u"sales return")
        return {u"Tfr_list_factor_return"_s,
                u"Tfr_factor_return"_s,
                u"act_new"_s,
                2,
                3,
                kInvoiceLines};
    if (key == u"purchase")
        return {u"Tfr_factor_kharid"_s, u"Tfr_factor_kharid"_s, {}, 3, 5, kInvoiceLines};
    if (key == u"purchase return")
        return {u"Tfr_factor_kharid_Bargasht"_s,
                u"Tfr_factor_kharid_Bargasht"_s,
                {},
                3,
                5,
                kInvoiceLines};
    if (key == u"recipe")
        return {u"Tfr_ListMenu"_s, u"Tfr_menu"_s, u"act_edit"_s, 2, -1, kRecipeLines};
    // The settlement of a stored invoice, from the sales list: boxes only.
    return {u"Tfr_List_Factor_forosh"_s, u"Tfr_tasvie"_s, u"sp_mali_fact"_s, -1, -1, {}};
}

const QStringList kScreens{u"sales"_s,    u"touch screen"_s,    u"sales return"_s,
                           u"purchase"_s, u"purchase return"_s, u"recipe"_s};

QString className(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className());
}

// Runs `drive` on the next modal window of that class once it is open (any class but
// `except` when `name` is empty), and closes it after, as its close button would. With
// an owner, the watch ends with the owner.
void whenOpen(const QString &name, const std::function<void(QDialog &)> &drive,
              const QString &except = {}, QObject *owner = nullptr)
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || (name.isEmpty() ? className(dialog) == except : className(dialog) != name))
            return;
        poll->stop();
        poll->deleteLater();
        drive(*dialog);
        if (dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
    });
    poll->start(5);
}

// The user's scratch lines as text, one "item numbers" per line.
QStringList storedLines(const QString &sql)
{
    QStringList lines;
    QSqlQuery q = sqlExec(sql);
    while (q.next())
        lines << u"%1 %2 %3"_s.arg(q.value(0).toLongLong())
                     .arg(q.value(1).toDouble())
                     .arg(q.value(2).toDouble());
    return lines;
}

QStringList rowTexts(const EditGrid *grid, int row)
{
    QStringList texts;
    for (int column = 0; column < grid->columnCount(); ++column)
        texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return texts;
}

// Types into the grid's current cell as a user does (the first key opens its editor);
// Enter closes it unless `leaveOpen`.
bool typeInCell(EditGrid *grid, const QString &text, bool leaveOpen = false)
{
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, text.left(1), Qt::NoModifier);
    QWidget *editor = grid->indexWidget(grid->currentIndex());
    if (!editor)
        return false;
    typeText(editor, text.mid(1));
    if (!leaveOpen)
        QTest::keyClick(editor, Qt::Key_Return);
    return true;
}

} // namespace

class tst_typed_numbers : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // What the program registers at its start.
        registerShell();
        registerSales();
        registerTreasury();
        registerCatalog();
        registerPayroll();
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2024, 8, 1), QTime(9, 0))));
    }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
        auto &dm = Tfr_dm::instance();
        dm.CashierCode = 40;
        dm.CashBoxCode = 2;
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES (1, :p1, 0)"_s,
                {{"p1", u"علي"_s}});
        sqlExec(u"INSERT INTO BFoodGroup (FoodG01, FoodG02) VALUES (1, :p1)"_s,
                {{"p1", u"کباب"_s}});
        sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06, FoodM10)"
                " VALUES (:p1, :p2, 1, 50000, 0, 0), (:p3, :p4, 1, 90000, 0, 0)"_s,
                {{"p1", kFood}, {"p2", u"کباب"_s}, {"p3", kRecipeFood}, {"p4", u"کباب 2"_s}});
        sqlExec(u"INSERT INTO BVahed (Vahed01, Vahed02) VALUES (1, :p1)"_s, {{"p1", u"کيلو"_s}});
        sqlExec(u"INSERT INTO BKala (Kala01, Kala02, Kala03, Kala05) VALUES (:p1, :p2, 1, 500)"_s,
                {{"p1", kMaterial}, {"p2", u"برنج"_s}});
        sqlExec(u"INSERT INTO BProductFormula (ProF01, ProF02, ProF03, ProF04, ProF05, ProF06)"
                " VALUES (:p1, :p2, :p3, 1, 0.5, 500)"_s,
                {{"p1", kRecipeFood}, {"p2", kMaterial}, {"p3", u"برنج"_s}});
        // A stored sales invoice, to be settled from the sales list.
        sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05, SFact09,"
                " SFact15, SFact16) VALUES (1, :p1, :p2, 1, 50000, :p3, 40, 2)"_s,
                {{"p1", kindCode(InvoiceKind::Sale)},
                 {"p2", JalaliToday()},
                 {"p3", JalaliToday() + u"--12:00"_s}});
        dm.setSetting(u"Tanz34"_s, 1.0);
    }

    // A typo in a number cell, then OK on the message: the screen lives, the line is
    // as it was, and the same cell takes a good number after.
    void aTypoNeverKillsTheScreen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("price");
        QTest::addColumn<QString>("text");
        for (const QString &key : kScreens)
            for (const bool price : {false, true}) {
                if (price && screen(key).price < 0)
                    continue;
                for (const QString &text : {u"0"_s, u"abc"_s, u"-5"_s, u"5o000"_s})
                    QTest::addRow("%s, %s %s", qPrintable(key), price ? "price" : "quantity",
                                  qPrintable(text))
                        << key << price << text;
            }
    }

    void aTypoNeverKillsTheScreen()
    {
        QFETCH(QString, key);
        QFETCH(bool, price);
        QFETCH(QString, text);
        const Screen s = screen(key);
        const int column = price ? s.price : s.quantity;
        bool driven = false;
        openScreen(s, [&](QDialog &form, EditGrid *grid) {
            driven = true;
            const QStringList before = storedLines(s.lines);
            const QStringList shown = rowTexts(grid, 0);
            QVERIFY(!before.isEmpty());
            grid->setCurrentCell(0, column);
            QVERIFY(typeInCell(grid, text));
            // Told once the cell's editor has closed, never inside the key.
            QVERIFY(m_desktop->shown.isEmpty());
            QVERIFY(!grid->isTyping());
            QTRY_COMPARE(m_desktop->shown.size(), 1);
            QCOMPARE(m_desktop->takeMessages().size(), 1);
            QTest::qWait(10);
            QVERIFY(form.isVisible());
            QCOMPARE(storedLines(s.lines), before);
            QCOMPARE(rowTexts(grid, 0), shown);
            // The cell is current again and takes a good number.
            QCOMPARE(grid->currentColumn(), column);
            QVERIFY(typeInCell(grid, u"3"_s));
            QTRY_VERIFY(storedLines(s.lines) != before);
            QVERIFY(m_desktop->shown.isEmpty());
        });
        QVERIFY(driven);
    }

    // A number typed with the Persian or the Arabic-Indic digits is that number.
    void digitsOfEitherKeyboardAreNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        for (const QString &key : kScreens) {
            QTest::addRow("%s, Persian", qPrintable(key)) << key << u"\u06F4"_s;
            QTest::addRow("%s, Arabic-Indic", qPrintable(key)) << key << u"\u0664"_s;
        }
    }

    void digitsOfEitherKeyboardAreNumbers()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        const Screen s = screen(key);
        bool driven = false;
        openScreen(s, [&](QDialog &, EditGrid *grid) {
            driven = true;
            grid->setCurrentCell(0, s.quantity);
            QVERIFY(typeInCell(grid, text));
            QTRY_COMPARE(storedLines(s.lines).value(0).section(u' ', 1, 1), u"4"_s);
            QVERIFY(m_desktop->shown.isEmpty());
            // One Enter closes the cell and moves on to the unit price.
            if (s.price >= 0)
                QCOMPARE(grid->currentColumn(), s.price);
        });
        QVERIFY(driven);
    }

    // Every number box of the screens refuses a letter beside the box, without a
    // message window: the focus and the keys typed next stay in the box, which keeps
    // what it had and takes a digit of either keyboard. "4ab000000" typed on is
    // 4,000,000 in an amount box, never 4.
    void numberBoxesRefuseLetters_data()
    {
        QTest::addColumn<QString>("key");
        for (const QString &key : kScreens + QStringList{u"settlement"_s})
            QTest::newRow(qPrintable(key)) << key;
    }

    void numberBoxesRefuseLetters()
    {
        QFETCH(QString, key);
        bool driven = false;
        openScreen(screen(key), [&](QDialog &form, EditGrid *) {
            driven = true;
            m_desktop->shown.clear();
            int boxes = 0;
            int amounts = 0;
            for (DigitEdit *box : form.findChildren<DigitEdit *>()) {
                if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
                    continue;
                ++boxes;
                box->setFocus();
                box->setCursorPosition(box->text().size());
                const QString before = box->text();
                typeText(box, u"x"_s);
                QCOMPARE(box->text(), before);
                QCoreApplication::processEvents();
                QCOMPARE(m_desktop->takeMessages(), QStringList());
                QVERIFY(!QApplication::activeModalWidget() ||
                        QApplication::activeModalWidget() == &form);
                QCOMPARE(form.focusWidget(), box);
                auto *note = form.findChild<QLabel *>(u"lbl_boxNote"_s);
                QVERIFY2(note && note->isVisible(), qPrintable(box->objectName()));
                QCOMPARE(note->text(), notANumberText(u"x"_s));
                typeText(box, u"\u06F7"_s);
                QVERIFY2(RemoveCommas(box->text()).endsWith(u'7'), qPrintable(box->objectName()));

                auto *amount = qobject_cast<AmountEdit *>(box);
                if (!amount || box->maxLength() < 9)
                    continue;
                ++amounts;
                box->selectAll();
                typeText(box, u"4ab000000"_s);
                QCOMPARE(box->text(), u"4,000,000"_s);
                QCOMPARE(amount->amount(), 4000000.0);
                QCOMPARE(m_desktop->takeMessages(), QStringList());
            }
            QVERIFY(boxes > 0);
            QVERIFY(amounts > 0);
        });
        QVERIFY2(driven, qPrintable(m_desktop->takeMessages().join(u'|')));
    }

    // F2 or Ctrl+P while a quantity is still being typed saves the typed quantity; a
    // quantity the cell refuses stops the command with the cell's message.
    void aCommandTakesTheCellBeingTyped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("saved");
        const int f2 = Qt::Key_F2;
        const int ctrlP = (Qt::CTRL | Qt::Key_P).toCombined();
        QTest::newRow("purchase F2") << u"purchase"_s << f2 << u"7"_s << 7.0;
        QTest::newRow("purchase Ctrl+P") << u"purchase"_s << ctrlP << u"7"_s << 7.0;
        QTest::newRow("purchase return F2") << u"purchase return"_s << f2 << u"7"_s << 7.0;
        QTest::newRow("recipe F2") << u"recipe"_s << f2 << u"0.75"_s << 0.75;
        QTest::newRow("purchase F2, letters") << u"purchase"_s << f2 << u"abc"_s << -1.0;
        QTest::newRow("recipe F2, zero") << u"recipe"_s << f2 << u"0"_s << -1.0;
    }

    void aCommandTakesTheCellBeingTyped()
    {
        QFETCH(QString, key);
        QFETCH(int, command);
        QFETCH(QString, text);
        QFETCH(double, saved);
        const Screen s = screen(key);
        bool driven = false;
        openScreen(s, [&](QDialog &, EditGrid *grid) {
            driven = true;
            grid->setCurrentCell(0, s.quantity);
            QVERIFY(typeInCell(grid, text, true));
            QWidget *editor = grid->indexWidget(grid->currentIndex());
            // Save and print shows its preview.
            QDialog *form = qobject_cast<QDialog *>(grid->window());
            whenOpen(
                {}, [](QDialog &) {}, s.form, form);
            const QKeyCombination keys = QKeyCombination::fromCombined(command);
            QTest::keyClick(editor, keys.key(), keys.keyboardModifiers());
            QVERIFY(!grid->isTyping());
            if (saved < 0) {
                QCOMPARE(m_desktop->takeMessages().size(), 1);
                QCOMPARE(savedAmount(s), -1.0);
            } else {
                QCOMPARE(savedAmount(s), saved);
            }
        });
        QVERIFY(driven);
    }

private:
    // Opens the screen as a user does and drives it once it shows, with a line in its
    // grid: a code typed into the new line, or the stored recipe.
    void openScreen(const Screen &s, const std::function<void(QDialog &, EditGrid *)> &drive)
    {
        const auto withLine = [this, s, drive](QDialog &form) {
            QVERIFY(QTest::qWaitForWindowActive(&form));
            if (s.quantity < 0) {
                drive(form, nullptr);
                return;
            }
            auto *grid = form.findChild<EditGrid *>(u"DBGrid1"_s);
            QVERIFY(grid);
            if (s.form == u"Tfr_factor_return") {
                // A new line, then its code typed rather than picked.
                whenOpen(
                    u"Tfr_search_menu"_s, [](QDialog &) {}, {}, &form);
                form.findChild<QAction *>(u"act_new_row"_s)->trigger();
            }
            if (s.form != u"Tfr_menu") {
                grid->setFocus();
                int row = grid->rowCount() - 1;
                grid->setCurrentCell(row, 0);
                QVERIFY(typeInCell(grid, QString::number(kFood)));
                QTRY_VERIFY(grid->item(0, s.quantity) &&
                            grid->item(0, s.quantity)->text() == u"1"_s);
            }
            m_desktop->shown.clear();
            grid->setFocus();
            drive(form, grid);
        };
        if (s.listAction.isEmpty()) {
            whenOpen(s.form, withLine);
        } else {
            whenOpen(s.opens, [=](QDialog &list) {
                if (auto *rows = list.findChild<StripedGrid *>(u"DBGrid1"_s))
                    for (int row = 0; row < rows->rowCount(); ++row)
                        if (rows->value(row, u"FoodM01"_s).toLongLong() == kRecipeFood)
                            rows->setCurrentIndex(rows->model()->index(row, 0));
                whenOpen(s.form, withLine);
                list.findChild<QAction *>(s.listAction)->trigger();
            });
        }
        // A window left open by a failed step is closed, so the test never hangs.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->QDialog::done(QDialog::Rejected);
        });
        guard.start(20000);
        QVERIFY(FormRegistry::open(s.opens, {}));
    }

    // The quantity (or amount) stored for the line's item by the screen's save; -1 when
    // nothing was stored.
    double savedAmount(const Screen &s)
    {
        const QVariant v = s.form == u"Tfr_menu"
                               ? sqlValue(u"SELECT ProF05 FROM BProductFormula WHERE ProF01 = :p1"
                                          " AND ProF02 = :p2"_s,
                                          {{"p1", kRecipeFood}, {"p2", kMaterial}})
                               : sqlValue(u"SELECT DFact07 FROM BDetailFact WHERE DFact06 = :p1"_s,
                                          {{"p1", kFood}});
        if (s.form == u"Tfr_menu" && v.toDouble() == 0.5)
            return -1;
        return v.isNull() ? -1 : v.toDouble();
    }
};

QTEST_MAIN(tst_typed_numbers)
#include "tst_typed_numbers.moc"
