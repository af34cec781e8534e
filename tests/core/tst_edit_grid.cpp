// The editable grid of the document forms: a typed cell reaches the form only after its
// editor has closed, numbers are refused with a message and never become 0, Enter moves
// to the next editable cell, and a command takes the cell being typed.
#include "core/TemplateBig.h"
#include "core/widgets/editgrid.h"
#include "core/widgets/typed_number.h"
#include "scripted_desktop.h"
#include "widget_testing.h"

#include <QAction>
#include <QPoint>
#include <QTableWidgetItem>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

enum Column { NameColumn, QuantityColumn, TotalColumn, PriceColumn };

// Lines the way a document form has them: a read-only name and total between the
// quantity and the price, and a save command on F2.
class LinesForm : public Tfr_TemplateBig {
public:
    LinesForm()
    {
        grid = new EditGrid(2, 4, this);
        grid->setObjectName(u"DBGrid1"_s);
        grid->setHorizontalHeaderLabels({u"نام کالا"_s, u"تعداد"_s, u"مبلغ کل"_s, u"مبلغ جزء"_s});
        grid->setNumberColumn(QuantityColumn);
        grid->setNumberColumn(PriceColumn);
        for (int row = 0; row < 2; ++row) {
            grid->setItem(row, NameColumn, readOnly(u"نام کالا"_s));
            grid->setItem(row, QuantityColumn, new QTableWidgetItem(u"2"_s));
            grid->setItem(row, TotalColumn, readOnly(u"1,000"_s));
            grid->setItem(row, PriceColumn, new QTableWidgetItem(u"500"_s));
        }
        bodyLayout()->addWidget(grid);
        addButton(u"btn_sabt"_s, u"ثبت  F2"_s, addCommand(u"act_sabt"_s, Qt::Key_F2, [this] {
                      saved << grid->item(0, QuantityColumn)->text();
                  }));
        connect(grid, &EditGrid::cellTyped, this, [this](int row, int column) {
            typed << QPoint(row, column);
            toldWhileTyping = toldWhileTyping || grid->isTyping();
        });
        connect(grid, &EditGrid::pastLastCell, this, [this] { ++pastLast; });
    }

    static QTableWidgetItem *readOnly(const QString &text)
    {
        auto *item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    }

    EditGrid *grid;
    QList<QPoint> typed;
    QStringList saved;
    bool toldWhileTyping = false;
    int pastLast = 0;
};

// Types into the grid's current cell as a user does: the first key opens the cell's
// editor, the rest go into it. Returns the editor, still open.
QWidget *typeInCell(EditGrid *grid, const QString &text)
{
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, text.left(1), Qt::NoModifier);
    QWidget *editor = grid->indexWidget(grid->currentIndex());
    if (editor)
        typeText(editor, text.mid(1));
    return editor;
}

} // namespace

class tst_edit_grid : public QObject {
    Q_OBJECT

private slots:
    void init() { m_desktop = &ScriptedDesktop::install(); }

    void typedTextsAreNumbersOrRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("Latin") << u"1250"_s << true << 1250.0;
        QTest::newRow("grouped") << u"1,250,000"_s << true << 1250000.0;
        QTest::newRow("Persian digits") << u"\u06F1\u06F2\u06F5\u06F0"_s << true << 1250.0;
        QTest::newRow("Arabic-Indic digits") << u"\u0661\u0662"_s << true << 12.0;
        QTest::newRow("decimal point") << u"0.25"_s << true << 0.25;
        QTest::newRow("Persian decimal point") << u"\u06F2\u066B\u06F5"_s << true << 2.5;
        QTest::newRow("negative") << u"-5000"_s << true << -5000.0;
        QTest::newRow("letters") << u"abc"_s << false << 0.0;
        QTest::newRow("a letter among digits") << u"5o000"_s << false << 0.0;
        QTest::newRow("two points") << u"1.2.3"_s << false << 0.0;
        QTest::newRow("a sign alone") << u"-"_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
    }

    void typedTextsAreNumbersOrRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        const std::optional<double> read = typedNumber(text);
        QCOMPARE(read.has_value(), number);
        if (number)
            QCOMPARE(*read, value);
        // Only a number above zero passes where the rule asks for one; what is refused
        // says so, and a text that is no number is named in its message.
        const QString refusal = numberRefusal(text, {}, u"تعداد :"_s);
        QCOMPARE(refusal.isEmpty(), number && value > 0);
        if (!number)
            QVERIFY(refusal.contains(u'"' + text + u'"'));
        else if (value <= 0)
            QVERIFY(refusal.startsWith(u"تعداد "_s));
        QVERIFY(numberRefusal(text, {.positive = false}).isEmpty() == number);
    }

    void aRefusedCellKeepsItsValueAndSpeaksAfterItsEditorCloses_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("finish");
        for (const int column : {int(QuantityColumn), int(PriceColumn)}) {
            const QString name = column == QuantityColumn ? u"quantity"_s : u"price"_s;
            for (const QString &text : {u"0"_s, u"abc"_s, u"-5"_s, u"5o000"_s, u"\u06F0"_s}) {
                QTest::addRow("%s %s, Enter", qPrintable(name), qPrintable(text))
                    << column << text << int(Qt::Key_Return);
                QTest::addRow("%s %s, Tab", qPrintable(name), qPrintable(text))
                    << column << text << int(Qt::Key_Tab);
            }
        }
    }

    void aRefusedCellKeepsItsValueAndSpeaksAfterItsEditorCloses()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, finish);
        LinesForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QString before = form.grid->item(0, column)->text();
        form.grid->setCurrentCell(0, column);
        QWidget *editor = typeInCell(form.grid, text);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key(finish));
        // Never told inside the key that commits the cell: a modal box there would
        // take the editor away while the grid still uses it.
        QVERIFY(m_desktop->shown.isEmpty());
        QVERIFY(!form.grid->isTyping());
        QTRY_COMPARE(m_desktop->shown.size(), 1);
        const QString caption = form.grid->horizontalHeaderItem(column)->text();
        QCOMPARE(m_desktop->takeMessages(), QStringList{numberRefusal(text, {}, caption)});
        QCOMPARE(form.grid->item(0, column)->text(), before);
        QVERIFY(form.typed.isEmpty());
        // The refused cell stays the current one, to be typed again.
        QCOMPARE(QPoint(form.grid->currentRow(), form.grid->currentColumn()), QPoint(0, column));
        QVERIFY(form.isVisible());
    }

    void anAcceptedCellReachesTheFormOnceItsEditorHasClosed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("Latin") << u"7"_s << u"7"_s;
        QTest::newRow("Persian digits") << u"\u06F1\u06F2"_s << u"12"_s;
        QTest::newRow("grouped") << u"1,500"_s << u"1500"_s;
        QTest::newRow("a fraction") << u"0.5"_s << u"0.5"_s;
    }

    void anAcceptedCellReachesTheFormOnceItsEditorHasClosed()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        LinesForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.grid->setCurrentCell(0, QuantityColumn);
        QWidget *editor = typeInCell(form.grid, text);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(form.grid->item(0, QuantityColumn)->text(), kept);
        QCOMPARE(form.typed, QList<QPoint>{QPoint(0, QuantityColumn)});
        QVERIFY(!form.toldWhileTyping);
        // One Enter closes the cell and moves on past the read-only total.
        QCOMPARE(QPoint(form.grid->currentRow(), form.grid->currentColumn()),
                 QPoint(0, PriceColumn));
        QVERIFY(m_desktop->shown.isEmpty());
    }

    void enterMovesToTheNextEditableCell()
    {
        LinesForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.grid->setFocus();
        form.grid->setCurrentCell(0, QuantityColumn);
        QList<QPoint> visited;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(form.grid, Qt::Key_Return);
            visited << QPoint(form.grid->currentRow(), form.grid->currentColumn());
        }
        QCOMPARE(visited, (QList<QPoint>{QPoint(0, PriceColumn), QPoint(1, QuantityColumn),
                                         QPoint(1, PriceColumn), QPoint(1, PriceColumn)}));
        QCOMPARE(form.pastLast, 1);
        // An unchanged cell closed with Enter is no change.
        QWidget *editor = typeInCell(form.grid, u"500"_s);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(form.typed.isEmpty());
    }

    void aCommandTakesTheCellBeingTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("runs");
        QTest::newRow("a number") << u"9"_s << true;
        QTest::newRow("Persian digits") << u"\u06F9"_s << true;
        QTest::newRow("letters") << u"x"_s << false;
        QTest::newRow("zero") << u"0"_s << false;
    }

    // The key, or the button when the click leaves the cell's editor open (a button
    // that takes no focus, as on a touch screen).

    void aCommandTakesTheCellBeingTyped()
    {
        QFETCH(QString, text);
        QFETCH(bool, runs);
        for (const bool key : {true, false}) {
            LinesForm form;
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            form.grid->setCurrentCell(0, QuantityColumn);
            QWidget *editor = typeInCell(form.grid, text);
            QVERIFY(editor);
            if (key) {
                QTest::keyClick(editor, Qt::Key_F2);
            } else {
                auto *button = child<QPushButton>(form, u"btn_sabt"_s);
                button->setFocusPolicy(Qt::NoFocus);
                QTest::mouseClick(button, Qt::LeftButton);
                QVERIFY(!form.grid->isTyping());
            }
            QVERIFY(!form.grid->isTyping());
            if (runs) {
                QCOMPARE(form.saved, QStringList{u"9"_s});
                QCOMPARE(form.typed, QList<QPoint>{QPoint(0, QuantityColumn)});
                QVERIFY(m_desktop->shown.isEmpty());
            } else {
                // The refusal stops the command, with the cell's message.
                QVERIFY(form.saved.isEmpty());
                QCOMPARE(m_desktop->takeMessages().size(), 1);
                QCOMPARE(form.grid->item(0, QuantityColumn)->text(), u"2"_s);
            }
            // Nothing more is told once the event loop runs.
            QTest::qWait(20);
            QVERIFY(m_desktop->shown.isEmpty());
        }
    }

    void aCellLeftByAClickIsTakenBeforeTheButtonsCommand()
    {
        LinesForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.grid->setCurrentCell(0, QuantityColumn);
        QVERIFY(typeInCell(form.grid, u"4"_s));
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(form.saved, QStringList{u"4"_s});
        QTest::qWait(20);
        QCOMPARE(form.typed.size(), 1);
    }

private:
    ScriptedDesktop *m_desktop = nullptr;
};

QTEST_MAIN(tst_edit_grid)
#include "tst_edit_grid.moc"
