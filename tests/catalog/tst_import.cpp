/*
 * Tests the spreadsheet import of foods and parties, through the store functions and through the
 * two forms. A test writes a small workbook to disk, reads it into a grid, runs the import and
 * compares the table's rows, flattened to text, with literals. The form tests load a workbook with
 * ReadWorkbookIntoGrid and press btn_sabt; the answer to its question is queued on m_desktop
 * before the press, and messages are taken from it afterwards. Expected keys start at 1, so a test
 * counts on finding no foods left by another.
 */
#include "catalog/import_store.h"
#include "catalog/ImportExcel.h"
#include "catalog/register.h"
#include "catalog_rows.h"
#include "core/clock.h"
#include "core/db/connection.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "export/workbook_reader.h"
#include "widget_testing.h"
#include "xls_writer.h"

#include <QComboBox>
#include <QFile>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;
using namespace catalog_rows;

namespace {

using Rows = QList<QVariantList>;

// The variant's type picks the cell type: 101 and 120000.0 become number cells, while "12,000"
// stays text, which the bad-row tests rely on. Other numeric types, such as qint64, would be
// written as text.
bool writeXlsx(const QString &path, const Rows &rows)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            // A null writes no cell but still uses up its column: in {2, null, 200} the 200 stays
            // in the third column.
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                       v.toString().toUtf8().constData(), nullptr);
        }
    // The file is written only here. Closing also frees the book and its sheet, so neither pointer
    // may be used afterwards.
    return workbook_close(book) == LXW_NO_ERROR;
}

// The workbook in the format asked for, in a folder of the test's own.
QString workbook(const QTemporaryDir &dir, const QString &format, const Rows &rows)
{
    // The name is fixed, so a second call with the same format overwrites the first workbook.
    const QString path = dir.filePath(u"book."_s + format);
    const bool written = format == u"xls"_s ? writeXls(path, rows) : writeXlsx(path, rows);
    return written ? path : QString();
}

// A title row, then code, name and price from row 2.
Rows menuSheet()
{
    return {{u"کد"_s, u"نام غذا"_s, u"قيمت"_s},
            {101, u"کباب کوبيده"_s, 120000.0},
            {u"B-7"_s, u"جوجه"_s, 95000.5},
            {103, u"  سالاد  "_s, 30000}};
}

// A failed read only prints a warning; the grid is then built from whatever texts holds, and it is
// left to the caller's comparisons to fail the test.
ImportGrid gridOf(const QString &path)
{
    WorksheetTexts texts;
    QString error;
    if (!readWorksheet(path, 1, texts, error))
        qWarning("%s", qPrintable(error));
    return ImportGrid(texts);
}

// One text per food, in key order, so the whole table fits one QCOMPARE. The price is printed with
// one decimal: 30000 reads 30000.0.
QStringList foods()
{
    QSqlQuery q = sqlExec(u"SELECT FoodM01, FoodM02, FoodM03, FoodM04, FoodM06, FoodM11"
                          " FROM BFoodMenu ORDER BY FoodM01"_s);
    QStringList rows;
    while (q.next())
        rows.append(u"%1|%2|%3|%4|%5|%6"_s.arg(q.value(0).toLongLong())
                        .arg(q.value(1).toString())
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toDouble(), 0, 'f', 1)
                        .arg(q.value(4).toInt())
                        .arg(q.value(5).toString()));
    return rows;
}

// Works like foods(), but a null Cust22 prints as - to keep it apart from a stored 0, and Cust29
// is trimmed so that padding does not count.
QStringList parties()
{
    QSqlQuery q = sqlExec(u"SELECT Cust01, Cust02, Cust03, Cust15, Cust22, Cust29"
                          " FROM BCustomer ORDER BY Cust01"_s);
    QStringList rows;
    while (q.next())
        rows.append(u"%1|%2|%3|%4|%5|%6"_s.arg(q.value(0).toLongLong())
                        .arg(q.value(1).toString())
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toInt())
                        .arg(q.value(4).isNull() ? u"-"_s : q.value(4).toString())
                        .arg(q.value(5).toString().trimmed()));
    return rows;
}

// In order: the first row to read, the columns of code, name and price counted from 1, and the
// food group. They fit menuSheet(), whose row 1 is the title.
FoodImport defaultFoodImport(int group)
{
    return {u"2"_s, u"1"_s, u"2"_s, u"3"_s, group};
}

// COALESCE makes the first group 1 when the table is empty. The number is read back by title, so
// two groups in one test need different titles.
int addPartyGroup(const QString &title)
{
    sqlExec(u"INSERT INTO BCustomerGroup (CustG01, CustG02)"
            " SELECT COALESCE(MAX(CustG01), 0) + 1, :p1 FROM BCustomerGroup"_s,
            {{"p1", title}});
    return sqlValue(u"SELECT CustG01 FROM BCustomerGroup WHERE CustG02 = :p1"_s, {{"p1", title}})
        .toInt();
}

} // namespace

class tst_import : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCatalog();
        QVERIFY(m_dir.isValid());
    }

    void bothFormatsGiveTheSameRows_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xls") << u"xls"_s;
        QTest::newRow("xlsx") << u"xlsx"_s;
    }
    void bothFormatsGiveTheSameRows()
    {
        QFETCH(QString, format);
        const int group = addGroup(u"غذاي اصلي"_s);
        const QString path = workbook(m_dir, format, menuSheet());
        QVERIFY(!path.isEmpty());
        const ImportGrid grid = gridOf(path);
        // Four sheet rows give five grid rows: row 0 holds the column numbers, so cell(0, 3) is 3.
        // The sheet's own row and column numbers therefore index the grid directly.
        QCOMPARE(grid.rowCount(), 5);
        QCOMPARE(grid.cell(0, 3), u"3"_s);
        QCOMPARE(grid.cell(1, 2), u"نام غذا"_s);

        const ImportResult result = importFoods(m_db->db(), grid, defaultFoodImport(group));
        QCOMPARE(result.outcome, ImportResult::Finished);
        QCOMPARE(result.imported, 3);
        // The sheet's code is the second code; the key is the next free one.
        const QString g = QString::number(group);
        QCOMPARE(foods(), QStringList({u"1|کباب کوبيده|"_s + g + u"|120000.0|0|101"_s,
                                       u"2|جوجه|"_s + g + u"|95000.5|0|B-7"_s,
                                       u"3|سالاد|"_s + g + u"|30000.0|0|103"_s}));
    }

    // Each run stops at the first empty name; a price that is no number stops it with
    // the row named, and the rows before it stay.
    void aRunStopsAtItsFirstEmptyNameOrBadRow_data()
    {
        QTest::addColumn<Rows>("sheet");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("kept");
        // A missing name is the normal end and not an error: the outcome is Finished with row 0,
        // and the food in row 4 is not imported.
        QTest::newRow("blank name in row 3") << Rows{{u"کد"_s, u"نام"_s, u"قيمت"_s},
                                                     {1, u"کباب"_s, 100},
                                                     {2, QVariant(), 200},
                                                     {3, u"جوجه"_s, 300}}
                                             << int(ImportResult::Finished) << 0 << 1;
        // The row reported is the sheet's own: title 1, first food 2, then the price that is text.
        // The good food in row 4 is not reached, so one is kept.
        QTest::newRow("grouped price in row 3") << Rows{{u"کد"_s, u"نام"_s, u"قيمت"_s},
                                                        {1, u"کباب"_s, 100},
                                                        {2, u"جوجه"_s, u"12,000"_s},
                                                        {3, u"سالاد"_s, 300}}
                                                << int(ImportResult::BadRow) << 3 << 1;
        // The test below moves the name to column 6 for this row. The sheet has two columns, so
        // the first name reads as empty and nothing is kept.
        QTest::newRow("name column beyond the grid")
            << Rows{{u"کد"_s, u"نام"_s}, {1, u"کباب"_s}} << int(ImportResult::Finished) << 0 << 0;
    }
    void aRunStopsAtItsFirstEmptyNameOrBadRow()
    {
        QFETCH(Rows, sheet);
        QFETCH(int, outcome);
        QFETCH(int, row);
        QFETCH(int, kept);
        const int group = addGroup(u"پيش غذا"_s);
        FoodImport settings = defaultFoodImport(group);
        // The tag must match the one in the data slot; after a rename on one side the name column
        // would stay 2.
        if (QByteArray(QTest::currentDataTag()) == "name column beyond the grid")
            settings.nameColumn = u"6"_s;
        const ImportResult result =
            importFoods(m_db->db(), gridOf(workbook(m_dir, u"xlsx"_s, sheet)), settings);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.row, row);
        QCOMPARE(result.imported, kept);
        QCOMPARE(foods().size(), kept);
    }

    // Code column 0 asks for automatic codes: the largest one stored is 40, so the two names get
    // 41 and 42.
    void automaticPartyCodesFollowTheLargest()
    {
        addParty(40, u"طرف قديمي"_s, PartyRole::Seller);
        const int group = addPartyGroup(u"تامين کنندگان"_s);
        const QString path =
            workbook(m_dir, u"xls"_s, {{u"نام"_s}, {u"علي رضايي"_s}, {u"بهرام"_s}});
        // In order: first row, code column, name column, group, role and kind of employee. The
        // last two show up as 3 and 1 in the expected text.
        PartyImport settings{u"2"_s,
                             u"0"_s,
                             u"1"_s,
                             group,
                             kindCode(PartyRole::Employee),
                             kindCode(EmployeeKind::Courier)};
        const ImportResult result =
            importParties(m_db->db(), gridOf(path), settings, u"1403/05/01"_s);
        QCOMPARE(result.outcome, ImportResult::Finished);
        const QString g = QString::number(group);
        QCOMPARE(parties(), QStringList({u"40|طرف قديمي|0|1|-|"_s,
                                         u"41|علي رضايي|"_s + g + u"|3|1|1403/05/01"_s,
                                         u"42|بهرام|"_s + g + u"|3|1|1403/05/01"_s}));
    }

    // Row 2 is stored under 5, row 3 runs into the existing 7 and stops the run, and the 9 in row
    // 4 is not stored.
    void aTakenPartyCodeStopsTheRun()
    {
        addParty(7, u"موجود"_s, PartyRole::Buyer);
        const int group = addPartyGroup(u"مشتريان"_s);
        const QString path =
            workbook(m_dir, u"xlsx"_s,
                     {{u"کد"_s, u"نام"_s}, {5, u"اول"_s}, {7, u"تکراري"_s}, {9, u"بعدي"_s}});
        // The -1 stands for no kind of employee and ends up as null, which parties() prints as a
        // dash.
        PartyImport settings{u"2"_s, u"1"_s, u"2"_s, group, kindCode(PartyRole::Buyer), -1};
        const ImportResult result =
            importParties(m_db->db(), gridOf(path), settings, u"1403/05/01"_s);
        QCOMPARE(result.outcome, ImportResult::DuplicateCode);
        QCOMPARE(result.row, 3);
        QCOMPARE(result.name, u"تکراري"_s);
        const QString g = QString::number(group);
        QCOMPARE(parties(),
                 QStringList({u"5|اول|"_s + g + u"|0|-|1403/05/01"_s, u"7|موجود|0|0|-|"_s}));
    }

    // A renamed text file and cut-off workbooks of either format are refused with a
    // message; the grid is emptied, so the import after it appends nothing.
    void aFileThatIsNoWorkbookImportsNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text renamed") << u"text"_s;
        QTest::newRow("cut-off xlsx") << u"xlsx"_s;
        QTest::newRow("cut-off xls") << u"xls"_s;
    }
    void aFileThatIsNoWorkbookImportsNothing()
    {
        QFETCH(QString, kind);
        // The form needs a group to choose at index 0 further down; without a choice its own check
        // would stop it before the import.
        addGroup(u"نوشيدني"_s);
        QString path = m_dir.filePath(u"bad.xls"_s);
        if (kind == u"text"_s) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("code,name,price\n1,tea,100\n");
        } else {
            const QString good = workbook(m_dir, kind, menuSheet());
            QFile f(good);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            f.close();
            // The half file needs a name of its own, since book.xlsx is written again below and
            // would replace it with a whole workbook.
            path = m_dir.filePath(u"cut."_s + kind);
            QFile cut(path);
            QVERIFY(cut.open(QIODevice::WriteOnly));
            // The first half is kept, so the file still begins like a workbook. The file object
            // closes at the end of the block, which puts the bytes on disk before the form reads
            // them.
            cut.write(bytes.left(bytes.size() / 2));
        }
        Tfr_ImportExcelFood form;
        form.show();
        // A good workbook goes in first, so that the 0 rows after the failed read show the grid
        // being emptied and not merely left empty.
        QVERIFY(form.ReadWorkbookIntoGrid(workbook(m_dir, u"xlsx"_s, menuSheet())));
        QCOMPARE(form.StringGrid1->rowCount(), 4);
        QVERIFY(!form.ReadWorkbookIntoGrid(path));
        const QStringList messages = m_desktop->takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith(u"فايل انتخاب شده يک فايل اکسل سالم نمي باشد"_s));
        QCOMPARE(form.StringGrid1->rowCount(), 0);

        form.cmb_group->setCurrentIndex(0);
        // The answer has to be queued before the click, because the question is asked while the
        // click is handled.
        m_desktop->answerConfirm(Desktop::Yes);
        clickButton(form, u"btn_sabt"_s);
        // A run over no rows still gives the success message, so it takes the empty table to show
        // that nothing was stored.
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"عمليات ثبت با موفقيت انجام گرفت"_s});
        QVERIFY(foods().isEmpty());
    }

    // The form: its checks in order, the question, the run and its closing message.
    void theFoodFormChecksAsksAndImports()
    {
        addGroup(u"غذاي اصلي"_s);
        Tfr_ImportExcelFood form;
        form.show();
        QVERIFY(form.ReadWorkbookIntoGrid(workbook(m_dir, u"xls"_s, menuSheet())));
        // Unlike ImportGrid, the form's table has no row of column numbers: the title at cell(1,
        // 2) there is item(0, 2) here.
        QCOMPARE(form.StringGrid1->item(0, 2)->text(), u"نام غذا"_s);
        keepPicture(&form, u"import_food"_s);

        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"نام گروه را انتخاب نمائيد"_s});
        // A failed check shows one message and ends the attempt, so the inputs are put right one
        // at a time: the group first, then the emptied price column.
        form.cmb_group->setCurrentIndex(0);
        form.ed_price->clear();
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"شماره ستون مبلغ فروش را وارد نمائيد"_s});
        form.ed_price->setText(u"3"_s);
        // A No stores nothing and shows no message: the list taken after the later Yes holds just
        // the closing one.
        m_desktop->answerConfirm(Desktop::No);
        clickButton(form, u"btn_sabt"_s);
        QVERIFY(foods().isEmpty());

        m_desktop->answerConfirm(Desktop::Yes);
        form.activateWindow();
        // A shortcut fires only in an active window, so the key waits for that. F2 has to start
        // the same run as the button.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"عمليات ثبت با موفقيت انجام گرفت"_s});
        QCOMPARE(foods().size(), 3);
    }

    // The code "12,000" in row 3 is text and not a number, so the run stops there. The message
    // names sheet row 3, and the party from row 2 stays.
    void thePartyFormNamesTheBadRow()
    {
        addPartyGroup(u"مشتريان"_s);
        Tfr_ImportExcel form;
        form.show();
        QVERIFY(form.ReadWorkbookIntoGrid(workbook(
            m_dir, u"xlsx"_s, {{u"کد"_s, u"نام"_s}, {11, u"اول"_s}, {u"12,000"_s, u"دوم"_s}})));
        form.cmb_group->setCurrentIndex(0);
        // The index is taken from the role's code, so the combo's entries must stand in the order
        // of those codes. Employee shows pnl_kind, and leaving its choice empty is refused; Seller
        // hides it again and drops that demand.
        form.cmb_kind->setCurrentIndex(kindCode(PartyRole::Employee));
        QVERIFY(form.pnl_kind->isVisible());
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نوع کارمند را انتخاب نمائيد"_s});
        form.cmb_kind->setCurrentIndex(kindCode(PartyRole::Seller));
        QVERIFY(!form.pnl_kind->isVisible());
        keepPicture(&form, u"import_parties"_s);
        m_desktop->answerConfirm(Desktop::Yes);
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"عدم ثبت اطلاعات\nسطر : 3"_s});
        QCOMPARE(parties().size(), 1);
    }

private:
    // Shared by the tests for their workbooks; the folder is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

QTEST_MAIN(tst_import)
#include "tst_import.moc"
