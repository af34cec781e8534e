/*
 * Runs the Excel list exports on small in-memory tables and reads the written .xlsx files back to
 * check them. routines() gives the exports one common call signature, so the data-driven tests can
 * look one up by name with routine(), fill a model through ListModels::make(), run the export and
 * open the result as an XlsxSheet. initTestCase() has to come first, because it fixes the clock
 * and stores the settings the exports depend on, and both are program-wide state rather than
 * members. The checks rely on one layout: business name in row 1, title, date and time in rows 2
 * and 3, headers in row 4, records from row 5, then a total for some lists.
 */
#include "core/clock.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/paths.h"
#include "export/Excel.h"

#include "list_model.h"
#include "scripted_desktop.h"
#include "test_database.h"
#include "export/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Each list export as its callers see it: the fields it shows, in column order, and
// the column that receives its total (0: none).
struct Routine {
    // Serves both as the lookup key of routine() and as the data row tag in the test output, so it
    // has to be unique in the list.
    const char *name;
    // Takes the model, the file to write and the total text, and returns the export's own success
    // flag. Wrappers for exports without a total leave the third argument unnamed and drop it, so
    // the tests can pass a total to any routine.
    std::function<bool(QAbstractItemModel &, const QString &, const QString &)> run;
    // The position gives the column: index 0 is A, index 1 is B. Tests derive both the expected
    // cell and the expected sheet width from this list, so its order and length have to match the
    // sheet.
    QStringList fields;
    // The column letter itself, not an index. For ExportCashReceiptsToExcel it is 'E', under the
    // fifth field, Mali05.
    char total;
};

// Returns a reference to one list that lives until the program ends, so the Routine references
// handed out by routine() stay valid throughout a test.
const QList<Routine> &routines()
{
    // Built on the first call and reused afterwards. A new export added here is picked up by
    // fieldsGoToTheirColumns(), and by totalsRow() too when its total letter is set. Coded columns
    // also need their number entered in fieldsGoToTheirColumns().
    static const QList<Routine> all{
        {"ExportExpensesToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &) {
             return ExportExpensesToExcel(m, f);
         },
         {u"Acct01"_s, u"Acct02"_s, u"Acct03"_s},
         0},
        {"ExportCashBoxesToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportCashBoxesToExcel(m, f, t);
         },
         {u"Acct01"_s, u"Acct02"_s, u"Acct03"_s, u"mojodi"_s},
         'D'},
        {"ExportSaleModelsToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &) {
             return ExportSaleModelsToExcel(m, f);
         },
         {u"SaleT01"_s, u"SaleT02"_s},
         0},
        {"ExportBankAccountsToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &) {
             return ExportBankAccountsToExcel(m, f);
         },
         {u"BAcc01"_s, u"Bank02"_s, u"BAcc03"_s, u"BAcc04"_s, u"BAcc05"_s, u"BAcc06"_s,
          u"mojoodi"_s, u"BAcc07"_s, u"BAcc08"_s, u"BAcc09"_s, u"BAcc10"_s, u"BAcc11"_s},
         0},
        {"ExportPartiesToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &) {
             return ExportPartiesToExcel(m, f);
         },
         {u"Cust01"_s, u"Cust02"_s, u"CustG02"_s, u"Cust04"_s, u"Cust05"_s, u"Cust07"_s,
          u"Cust08"_s, u"Cust09"_s, u"Cust10"_s,  u"Cust11"_s, u"Cust12"_s, u"Cust15"_s,
          u"Cust16"_s, u"Cust18"_s, u"Cust26"_s,  u"Cust28"_s, u"Cust29"_s, u"Cust17"_s,
          u"Cust19"_s, u"Cust20"_s, u"Cust21"_s,  u"Cust23"_s, u"Cust25"_s, u"Cust24"_s},
         0},
        {"ExportRawMaterialsToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &) {
             return ExportRawMaterialsToExcel(m, f);
         },
         {u"Kala01"_s, u"Kala02"_s, u"Vahed02"_s, u"Anbar02"_s, u"Kala05"_s, u"Kala06"_s,
          u"Kala07"_s, u"Kala08"_s, u"Kala09"_s, u"Kala10"_s, u"Kala11"_s},
         0},
        {"ExportFoodMenuToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &) {
             return ExportFoodMenuToExcel(m, f);
         },
         {u"FoodM01"_s, u"FoodM02"_s, u"FoodG02"_s, u"FoodM04"_s, u"FoodM06"_s, u"FoodM07"_s,
          u"FoodM08"_s, u"FoodM09"_s, u"Hazine_kol"_s},
         0},
        {"ExportPhoneBookToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &) {
             return ExportPhoneBookToExcel(m, f);
         },
         {u"Phone01"_s, u"Phone02"_s, u"CustG02"_s, u"Phone05"_s, u"Phone06"_s, u"Phone07"_s,
          u"Phone08"_s, u"Phone09"_s, u"Phone10"_s, u"Phone11"_s, u"Phone12"_s, u"Phone13"_s},
         0},
        {"ExportCashReceiptsToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportCashReceiptsToExcel(m, f, t);
         },
         {u"Mali01"_s, u"Mali04"_s, u"Cust02"_s, u"Acct02"_s, u"Mali05"_s, u"Mali10"_s},
         'E'},
        {"ExportReceivedChequesToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportReceivedChequesToExcel(m, f, t);
         },
         {u"Mali01"_s, u"Mali04"_s, u"Cust02"_s, u"Mali08"_s, u"Mali09"_s, u"Bank02"_s,
          u"Mali12"_s, u"Mali19"_s, u"Mali05"_s, u"Mali07"_s, u"Mali25"_s, u"Mali10"_s},
         'I'},
        {"ExportPosReceiptsToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportPosReceiptsToExcel(m, f, t);
         },
         {u"Mali01"_s, u"Mali04"_s, u"Cust02"_s, u"Pos06"_s, u"Bank02"_s, u"Mali13"_s, u"Mali05"_s,
          u"Mali10"_s},
         'G'},
        {"ExportReceivedTransfersToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportReceivedTransfersToExcel(m, f, t);
         },
         {u"Mali01"_s, u"Mali04"_s, u"Cust02"_s, u"BAcc12"_s, u"Bank02"_s, u"Mali12"_s,
          u"Mali13"_s, u"Mali05"_s, u"Mali10"_s},
         'H'},
        {"ExportBankToBankToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportBankToBankToExcel(m, f, t);
         },
         {u"Mali01"_s, u"Mali04"_s, u"nameBes"_s, u"nameBed"_s, u"Mali08"_s, u"Mali09"_s,
          u"Mali05"_s, u"Mali10"_s},
         'G'},
        {"ExportCashPaymentsToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportCashPaymentsToExcel(m, f, t);
         },
         {u"Mali01"_s, u"Mali04"_s, u"Acct02"_s, u"Bedehkar"_s, u"Mali05"_s, u"Bank02"_s,
          u"Mali12"_s, u"Mali13"_s, u"Mali10"_s},
         'E'},
        {"ExportCashBoxToBankToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportCashBoxToBankToExcel(m, f, t);
         },
         {u"Mali01"_s, u"Mali04"_s, u"Acct02"_s, u"BAcc12"_s, u"Mali13"_s, u"Mali05"_s,
          u"Mali10"_s},
         'F'},
        {"ExportBankToCashBoxToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportBankToCashBoxToExcel(m, f, t);
         },
         {u"Mali01"_s, u"Mali04"_s, u"BAcc12"_s, u"Acct02"_s, u"Mali05"_s, u"Mali08"_s,
          u"Mali09"_s, u"Mali10"_s},
         'E'},
        // The amount stands after the cheque's date although the list holds it before.
        {"ExportPaidChequesToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportPaidChequesToExcel(m, f, t);
         },
         {u"Mali01"_s, u"Mali04"_s, u"BAcc12"_s, u"BedName"_s, u"Mali08"_s, u"Mali09"_s,
          u"Mali05"_s, u"Mali10"_s},
         'G'},
        {"ExportSpentChequesToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &) {
             return ExportSpentChequesToExcel(m, f);
         },
         {u"Cust02"_s, u"Mali09"_s, u"Mali08"_s, u"Bank02"_s, u"Mali12"_s, u"Mali19"_s,
          u"Mali05"_s, u"Mali07"_s},
         0},
        // The total is the net pay's although no column shows the net pay.
        {"ExportSalaryListToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &t) {
             return ExportSalaryListToExcel(m, f, t);
         },
         {u"Sal01"_s, u"Sal03"_s, u"Cust02"_s, u"Sal04"_s, u"Sal05"_s, u"Sal09"_s, u"Sal12"_s,
          u"Sal15"_s, u"Sal18"_s, u"Sal06"_s},
         'J'},
        {"ExportSalesInvoicesToExcel",
         [](QAbstractItemModel &m, const QString &f, const QString &) {
             return ExportSalesInvoicesToExcel(m, f);
         },
         {u"SFact01"_s, u"SFact03"_s, u"Cust02"_s, u"SaleT02"_s, u"PricePardakhti"_s,
          u"PriceMande"_s, u"SFact05"_s, u"SFact19"_s, u"SFact06"_s, u"SFact07"_s, u"SFact23"_s},
         0},
    };
    return all;
}

// Linear search by exact, case-sensitive name. An unknown name is a mistake in the test data, so
// it ends the whole run.
const Routine &routine(const QString &name)
{
    for (const Routine &r : routines())
        if (QLatin1String(r.name) == name)
            return r;
    // qFatal() does not return, which is why no return statement follows it.
    qFatal("no routine %s", qPrintable(name));
}

// Column counts from 0 and row from 1, as in the sheet: cell(2, 5) gives "C5". Only one letter is
// produced, so columns must stay within 0 to 25; the widest list has 24 fields and ends at X.
QString cell(int column, int row)
{
    return QString(QChar(u'A' + column)) + QString::number(row);
}

// Stored as a setting by initTestCase() and expected in A1 by expenseHeadingSheet(), so both sides
// use the same text.
const QString businessName = u"رستوران نمونه"_s;

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, and feeds each one that
// has a matching _data slot one row at a time. initTestCase(), init() and cleanupTestCase() are
// not tests but hooks that it calls by name.
class tst_Excel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void expenseHeadingSheet();
    void fieldsGoToTheirColumns_data();
    void fieldsGoToTheirColumns();
    void codedColumns_data();
    void codedColumns();
    void totalsRow_data();
    void totalsRow();
    void dateAndTimeCells_data();
    void dateAndTimeCells();
    void exportFolder_data();
    void exportFolder();
    void salesInvoiceSheet();

private:
    // Tests that use the same stem write to the same file. Several data rows use the routine's
    // name as stem, so a later export has to replace the earlier file completely.
    QString path(const QString &stem) const { return m_dir.filePath(stem + u".xlsx"_s); }
    void setSetting(const QString &column, const QVariant &value);

    // Holds the exported sheets and is deleted with its contents when the test object goes away.
    QTemporaryDir m_dir;
    // Created in initTestCase() rather than with the object, so that a database that fails to open
    // is reported as a failed check.
    std::unique_ptr<TestDatabase> m_db;
    ListModels m_lists;
    // Not owned; init() points it at the desktop in use before every test and data row.
    ScriptedDesktop *m_desktop = nullptr;
    // A fixed moment with single-digit minutes and seconds, so a lost leading zero would show: the
    // sheet has to contain 05:09, not 5:9.
    const QDateTime m_now{QDate(2026, 12, 17), QTime(14, 5, 9)};
};

void tst_Excel::initTestCase()
{
    // QTemporaryDir reports failure only through isValid(), and every exported file but those of
    // exportFolder()'s program folder goes below this path.
    QVERIFY(m_dir.isValid());
    // Has to precede the first export, since the tests compare the time in the heading with m_now.
    Clock::install(std::make_unique<FixedClock>(m_now));
    // The settings row the routines read the business name and export folder from.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    setSetting(u"Tanz02"_s, businessName);
    // An empty folder setting is the starting state; exportFolder() fills it for one of its rows
    // and empties it again.
    setSetting(u"Tanz24"_s, QString());
}

void tst_Excel::init()
{
    // Qt Test calls this before each data row as well as before each plain test, so the pointer is
    // renewed every time.
    m_desktop = &ScriptedDesktop::install();
}

void tst_Excel::cleanupTestCase()
{
    m_db.reset();
    // Clears the folder even if a failed check made exportFolder() return before its own reset.
    SetProgramFolder(QString());
}

// Goes through the shared Tfr_dm instance, so a value set by one test is still there for the next
// until it is written again.
void tst_Excel::setSetting(const QString &column, const QVariant &value)
{
    Tfr_dm::instance().setSetting(column, value);
}

void tst_Excel::expenseHeadingSheet()
{
    // Leaves plain text under the target name first. The file can only open as a workbook later if
    // the export replaced it.
    const QString file = path(u"Hazine"_s);
    {
        // The inner block closes the file before the export runs; an open handle could hold back
        // the text or block replacement on Windows.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older export");
    }
    // The dataset's last field, the account type, is not part of the sheet.
    auto model = m_lists.make({u"Acct01"_s, u"Acct02"_s, u"Acct03"_s, u"Acct04"_s},
                              {{101, u"اجاره"_s, 2500000.0, 0},
                               {102, u"12345"_s, -1500.5, 0},
                               {103, u"برق"_s, 0.0, 0},
                               {104, u"آب"_s, QVariant(), 0}});
    // The four records cover a positive amount, a negative one with a fraction, a zero and a null,
    // plus a title made only of digits.
    QVERIFY(ExportExpensesToExcel(*model, file));
    // A successful export must not put anything in front of the user.
    QCOMPARE(m_desktop->shown.size(), 0);

    XlsxSheet s;
    QVERIFY(s.open(file));
    QCOMPARE(s.sheetName, u"هزينه"_s);
    QVERIFY(s.merges.contains(u"A1:C1"_s));
    QVERIFY(s.merges.contains(u"A2:A3"_s));
    // Three widths for four dataset fields: Acct04 does not even get a column width.
    QCOMPARE(s.widths.size(), 3);
    QCOMPARE(s.width(1), 14);
    QCOMPARE(s.width(2), 23);
    QCOMPARE(s.width(3), 15);

    // Row 1: the business name from the settings row.
    QCOMPARE(s.text(u"A1"_s), businessName);
    QCOMPARE(s.style(u"A1"_s).font, u"B Titr"_s);
    QCOMPARE(s.style(u"A1"_s).size, 14.0);
    QCOMPARE(s.style(u"A1"_s).horizontal, u"center"_s);
    // The reference is passed as the failure message, so a failed check names its cell.
    for (const char *ref : {"A1", "B1", "C1"})
        QVERIFY2(s.style(QLatin1String(ref)).bottom, ref);

    // Rows 2 and 3: title, labels, today's date and the time.
    QCOMPARE(s.text(u"A2"_s), u"ليست هزينه ها"_s);
    const XlsxStyle title = s.style(u"A2"_s);
    QVERIFY(title.bold && title.left);
    QCOMPARE(title.size, 12.0);
    QCOMPARE(title.horizontal, u"right"_s);
    QCOMPARE(title.vertical, u"center"_s);
    QCOMPARE(s.text(u"B2"_s), u"تاريخ :"_s);
    QCOMPARE(s.style(u"B2"_s).horizontal, u"left"_s);
    QCOMPARE(s.style(u"B2"_s).font, u"B yekan"_s);
    QCOMPARE(s.style(u"B2"_s).size, 9.0);
    QCOMPARE(s.text(u"C2"_s), JalaliToday());
    QCOMPARE(s.style(u"C2"_s).horizontal, u"center"_s);
    QVERIFY(s.style(u"C2"_s).right);
    QCOMPARE(s.text(u"B3"_s), u"ساعت :"_s);
    // Only minutes and seconds are checked, as part of the cell's text. The expected text is
    // formatted with the system locale because that decides which digits are used.
    QVERIFY(s.text(u"C3"_s).contains(QLocale::system().toString(m_now.time(), u"mm:ss"_s)));
    QVERIFY(s.style(u"C3"_s).right);
    for (const char *ref : {"A3", "B3", "C3"})
        QVERIFY2(s.style(QLatin1String(ref)).bottom, ref);
    QVERIFY(s.style(u"A3"_s).left);

    // Row 4: the headers.
    QCOMPARE(s.text(u"A4"_s), u"کد هزينه"_s);
    for (int c = 0; c < 3; ++c) {
        const XlsxStyle h = s.style(cell(c, 4));
        QVERIFY(!s.text(cell(c, 4)).isEmpty());
        QCOMPARE(h.font, u"B Nazanin"_s);
        QCOMPARE(h.size, 11.0);
        QVERIFY(h.bold);
        QCOMPARE(h.horizontal, u"center"_s);
        QCOMPARE(h.fill, u"D8D8D8"_s);
        QVERIFY(h.bottom && h.right);
        // Every cell draws its right border and only column A adds a left one, so neighbouring
        // cells share a single line.
        QCOMPARE(h.left, c == 0);
    }

    // Data rows 5 to 8: codes and amounts as numbers, titles as written.
    QVERIFY(s.cells.value(u"A5"_s).number);
    QCOMPARE(s.cells.value(u"A5"_s).value, 101.0);
    QCOMPARE(s.text(u"B5"_s), u"اجاره"_s);
    QCOMPARE(s.text(u"B6"_s), u"12345"_s);
    // Format 0 shows digits without grouping or decimals, so the title 12345 does not turn into
    // 12,345.
    QCOMPARE(s.style(u"B6"_s).numberFormat, u"0"_s);
    QVERIFY(s.cells.value(u"C5"_s).number);
    QCOMPARE(s.cells.value(u"C5"_s).value, 2500000.0);
    // The sign and fraction must survive in the stored value; rounding is left to the display
    // format checked below.
    QCOMPARE(s.cells.value(u"C6"_s).value, -1500.5);
    QVERIFY(s.cells.value(u"C7"_s).number);
    QCOMPARE(s.cells.value(u"C7"_s).value, 0.0);
    // A null amount differs from the zero above it: the cell exists, which its frame needs, but it
    // holds nothing, while C7 holds the number 0.
    QVERIFY(s.has(u"C8"_s));
    QVERIFY(s.text(u"C8"_s).isEmpty());
    for (int row = 5; row <= 8; ++row) {
        for (int c = 0; c < 3; ++c) {
            const XlsxStyle d = s.style(cell(c, row));
            QCOMPARE(d.font, u"B Nazanin"_s);
            QCOMPARE(d.size, 12.0);
            QVERIFY(!d.bold);
            QCOMPARE(d.horizontal, u"center"_s);
            QVERIFY(d.right);
            QCOMPARE(d.left, c == 0);
            // Only the last data row closes the frame.
            QCOMPARE(d.bottom, row == 8);
        }
        // The format has a section each for positive, negative and zero values: 2500000 is
        // displayed as 2,500,000, a negative amount in brackets, and zero as a blank although the
        // cell still holds 0.
        QCOMPARE(s.style(cell(2, row)).numberFormat, u"#,##0;(#,##0); "_s);
    }
    // Four heading rows plus four records make 8, so no totals row was added.
    QCOMPARE(s.lastRow(), 8);
    // Column D is where the unused fourth field would have landed.
    for (const QString &ref : s.filled())
        QVERIFY2(!ref.startsWith(u'D'), qPrintable(ref));
}

void tst_Excel::fieldsGoToTheirColumns_data()
{
    QTest::addColumn<QString>("name");
    // The name is stored as a QString so that the test can pass it back to routine().
    for (const Routine &r : routines())
        QTest::newRow(r.name) << QString::fromLatin1(r.name);
}

// Each column shows its own field, read by name: the dataset hands the fields over in
// the reverse order, with one more that no column asks for.
void tst_Excel::fieldsGoToTheirColumns()
{
    QFETCH(QString, name);
    const Routine &r = routine(name);
    // Prepending turns the order round. For fields Acct01, Acct02, Acct03 the dataset becomes
    // Acct03, Acct02, Acct01, Unused with the values v3, v2, v1, unused. The number in each value
    // is thus the sheet column, counted from 1, where it must appear.
    QStringList fields{u"Unused"_s};
    QVariantList values{u"unused"_s};
    for (qsizetype i = 0; i < r.fields.size(); ++i) {
        fields.prepend(r.fields.at(i));
        values.prepend(u"v%1"_s.arg(i + 1));
    }
    auto model = m_lists.make(fields, {values});
    const QString file = path(name);
    // The total must not begin with v, or the count of plain cells below would include it.
    QVERIFY(r.run(*model, file, u"7,000"_s));

    XlsxSheet s;
    QVERIFY(s.open(file));
    QVERIFY(!s.sheetName.isEmpty());
    const int n = int(r.fields.size());
    QCOMPARE(s.widths.size(), n);
    QVERIFY(s.merges.contains(u"A1:%1"_s.arg(cell(n - 1, 1))));
    for (int c = 0; c < n; ++c) {
        QVERIFY(!s.text(cell(c, 4)).isEmpty());
        // A coded column shows a word or nothing, never the field's own text.
        if (s.text(cell(c, 5)).startsWith(u'v'))
            QCOMPARE(s.text(cell(c, 5)), u"v%1"_s.arg(c + 1));
    }
    // The loop above passes over a column whose value is missing, so the cells with a v value are
    // counted as well. Counting over the whole sheet also catches a value written twice.
    int plain = 0;
    for (const QString &ref : s.filled()) {
        // Comparing the first letter is enough because no list goes past column X.
        QVERIFY2(ref.at(0) < QChar(u'A' + n), qPrintable(ref));
        QVERIFY(s.text(ref) != u"unused"_s);
        if (s.text(ref).startsWith(u'v'))
            ++plain;
    }
    // How many columns translate a code into a word, and so do not show their v text: Cust12 and
    // Cust15 for parties, Mali07 and Mali25 for received cheques, FoodM06 for the menu, Mali07 for
    // spent cheques. For parties this leaves 24 - 2 = 22 plain cells.
    const int coded =
        name == u"ExportPartiesToExcel"_s || name == u"ExportReceivedChequesToExcel"_s ? 2
        : name == u"ExportFoodMenuToExcel"_s || name == u"ExportSpentChequesToExcel"_s ? 1
                                                                                       : 0;
    QCOMPARE(plain, n - coded);
}

void tst_Excel::codedColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");
    // A QVariant lets a row pass a null as well as a number, since the two can give different
    // results.
    QTest::addColumn<QVariant>("value");
    // An empty word means the cell must stay blank, which is what a code outside the known range
    // gives.
    QTest::addColumn<QString>("word");

    const QString parties = u"ExportPartiesToExcel"_s;
    const QString menu = u"ExportFoodMenuToExcel"_s;
    const QString cheques = u"ExportReceivedChequesToExcel"_s;
    QTest::newRow("balance side 0") << parties << u"Cust12"_s << QVariant(0) << u"بي حساب"_s;
    QTest::newRow("balance side 2") << parties << u"Cust12"_s << QVariant(2) << u"بستانکار"_s;
    QTest::newRow("balance side 3") << parties << u"Cust12"_s << QVariant(3) << QString();
    // A null here gives the same word as code 0.
    QTest::newRow("balance side null") << parties << u"Cust12"_s << QVariant() << u"بي حساب"_s;
    QTest::newRow("party role 4") << parties << u"Cust15"_s << QVariant(4) << u"صندوقدار"_s;
    QTest::newRow("party role 5") << parties << u"Cust15"_s << QVariant(5) << QString();
    QTest::newRow("party role -1") << parties << u"Cust15"_s << QVariant(-1) << QString();
    QTest::newRow("party role null") << parties << u"Cust15"_s << QVariant() << u"خريدار"_s;
    QTest::newRow("sale status 1") << menu << u"FoodM06"_s << QVariant(1) << u"غير قابل فروش"_s;
    QTest::newRow("sale status 2") << menu << u"FoodM06"_s << QVariant(2) << QString();
    QTest::newRow("sale status null") << menu << u"FoodM06"_s << QVariant() << u"قابل فروش"_s;
    QTest::newRow("cheque state 1") << cheques << u"Mali07"_s << QVariant(1) << u"وصول شده"_s;
    QTest::newRow("cheque state 12")
        << cheques << u"Mali07"_s << QVariant(12) << u"خارج کردن از حساب"_s;
    QTest::newRow("cheque state 13") << cheques << u"Mali07"_s << QVariant(13) << QString();
    QTest::newRow("cheque state 0") << cheques << u"Mali07"_s << QVariant(0) << QString();
    // A null state stays blank, just like state 0, because this list has no word for 0.
    QTest::newRow("cheque state null") << cheques << u"Mali07"_s << QVariant() << QString();
    QTest::newRow("cheque kind 2") << cheques << u"Mali25"_s << QVariant(2) << u"متفرقه"_s;
    QTest::newRow("cheque kind 0") << cheques << u"Mali25"_s << QVariant(0) << QString();
    QTest::newRow("cheque kind null") << cheques << u"Mali25"_s << QVariant() << QString();
    // The passing-on form's own words, the blank after "not collected" included.
    const QString spent = u"ExportSpentChequesToExcel"_s;
    QTest::newRow("spent, state 2") << spent << u"Mali07"_s << QVariant(2) << u"وصول نشده "_s;
    QTest::newRow("spent, state 5") << spent << u"Mali07"_s << QVariant(5) << u"خرج شده"_s;
    QTest::newRow("spent, state 10")
        << spent << u"Mali07"_s << QVariant(10) << u"برگشت به مشتري(چک)"_s;
    QTest::newRow("spent, state 0") << spent << u"Mali07"_s << QVariant(0) << QString();
    QTest::newRow("spent, state -1") << spent << u"Mali07"_s << QVariant(-1) << QString();
    QTest::newRow("spent, state 13") << spent << u"Mali07"_s << QVariant(13) << QString();
    QTest::newRow("spent, no state") << spent << u"Mali07"_s << QVariant() << QString();
}

void tst_Excel::codedColumns()
{
    QFETCH(QString, name);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, word);
    const Routine &r = routine(name);
    // Fields other than the one under test get 1, so the record is complete and only the tested
    // code varies.
    QVariantList values;
    for (const QString &f : r.fields)
        values.append(f == field ? value : QVariant(1));
    auto model = m_lists.make(r.fields, {values});
    const QString file = path(name);
    QVERIFY(r.run(*model, file, u"1"_s));

    XlsxSheet s;
    QVERIFY(s.open(file));
    // The column follows from the field's position: Cust12 is at index 10, so its word is expected
    // in K5. The field must be in the routine's list, as indexOf() returns -1 otherwise.
    const QString ref = cell(int(r.fields.indexOf(field)), 5);
    QCOMPARE(s.text(ref), word);
    // An empty coded cell is still a framed data cell.
    QVERIFY(s.style(ref).right);
    QCOMPARE(s.style(ref).font, u"B Nazanin"_s);
}

void tst_Excel::totalsRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("total");
    // Routines with a total of 0 are skipped, as they have no cell to look for.
    for (const Routine &r : routines()) {
        if (!r.total)
            continue;
        QTest::addRow("%s, 2 records", r.name)
            << QString::fromLatin1(r.name) << 2 << u"1,234,500"_s;
    }
    // The rows from here on are edge cases: a negative total, a list without records, an empty
    // total, and a total with blanks and a currency word that must not be trimmed or parsed.
    QTest::newRow("cash boxes, 1 record") << u"ExportCashBoxesToExcel"_s << 1 << u"-2,500"_s;
    QTest::newRow("cash receipts, none") << u"ExportCashReceiptsToExcel"_s << 0 << u"0"_s;
    QTest::newRow("bank to bank, empty total") << u"ExportBankToBankToExcel"_s << 3 << QString();
    QTest::newRow("cash payments, text total")
        << u"ExportCashPaymentsToExcel"_s << 1 << u"  12,000 ريال "_s;
}

// The total text goes, unchanged, under its column in the row after the data, framed
// on its own; nothing else is written in that row.
void tst_Excel::totalsRow()
{
    QFETCH(QString, name);
    QFETCH(int, records);
    QFETCH(QString, total);
    const Routine &r = routine(name);
    // Values are 1000 * (record + 1) + field index, so the second record starts 2000, 2001, 2002.
    // Their sums do not match the total passed in, which shows that the export writes the given
    // text instead of adding up the column.
    QList<QVariantList> rows;
    for (int i = 0; i < records; ++i) {
        QVariantList values;
        for (qsizetype f = 0; f < r.fields.size(); ++f)
            values.append(1000 * (i + 1) + f);
        rows.append(values);
    }
    auto model = m_lists.make(r.fields, rows);
    const QString file = path(name);
    QVERIFY(r.run(*model, file, total));

    XlsxSheet s;
    QVERIFY(s.open(file));
    // Records start in row 5, so two records put the total in row 7, and none puts it in row 5,
    // right below the headers.
    const int row = 5 + records;
    const QString ref = QString(QLatin1Char(r.total)) + QString::number(row);
    // Checked apart from the text, because a missing cell could otherwise pass for an empty total.
    QVERIFY(s.has(ref));
    QCOMPARE(s.text(ref), total);
    // Stored as text, which keeps separators and blanks exactly as given.
    QVERIFY(!s.cells.value(ref).number);
    const XlsxStyle t = s.style(ref);
    // Unlike a data cell outside column A, the total needs its own left border, as it has no
    // neighbour to share one with.
    QVERIFY(t.left && t.right && t.bottom);
    QCOMPARE(t.horizontal, u"center"_s);
    QCOMPARE(t.font, u"B Nazanin"_s);
    QCOMPARE(t.size, 12.0);
    QVERIFY(!t.bold);
    QCOMPARE(s.lastRow(), row);
    // The other cells in this row must not exist at all; an empty cell with a frame would fail
    // too.
    for (int c = 0; c < r.fields.size(); ++c)
        if (cell(c, row) != ref)
            QVERIFY2(!s.has(cell(c, row)), qPrintable(cell(c, row)));
    // The last data row (the header row when there is none) closes the frame above.
    QVERIFY(s.style(cell(0, row - 1)).bottom);
}

void tst_Excel::dateAndTimeCells_data()
{
    QTest::addColumn<QString>("name");
    // The date stands in the last column of the list, so the letter follows from the number of
    // fields: C for 3, L for 12, X for 24.
    QTest::addColumn<QString>("dateColumn");
    // False for the two-column list, where the labels would fall in column A, which holds the
    // title.
    QTest::addColumn<bool>("labels");
    QTest::addColumn<QString>("alignment");
    QTest::newRow("expense headings")
        << u"ExportExpensesToExcel"_s << u"C"_s << true << u"center"_s;
    QTest::newRow("sale kinds, two columns")
        << u"ExportSaleModelsToExcel"_s << u"B"_s << false << u"left"_s;
    QTest::newRow("bank accounts")
        << u"ExportBankAccountsToExcel"_s << u"L"_s << true << u"left"_s;
    QTest::newRow("parties") << u"ExportPartiesToExcel"_s << u"X"_s << true << u"left"_s;
    QTest::newRow("phone book") << u"ExportPhoneBookToExcel"_s << u"L"_s << true << u"left"_s;
    QTest::newRow("cheques") << u"ExportReceivedChequesToExcel"_s << u"L"_s << true << u"center"_s;
    QTest::newRow("spent cheques")
        << u"ExportSpentChequesToExcel"_s << u"H"_s << true << u"center"_s;
    QTest::newRow("sales invoices")
        << u"ExportSalesInvoicesToExcel"_s << u"K"_s << true << u"center"_s;
}

void tst_Excel::dateAndTimeCells()
{
    QFETCH(QString, name);
    QFETCH(QString, dateColumn);
    QFETCH(bool, labels);
    QFETCH(QString, alignment);
    const Routine &r = routine(name);
    // No records at all: the heading must be written, and the export must succeed, for an empty
    // list too.
    auto model = m_lists.make(r.fields, {});
    const QString file = path(name);
    QVERIFY(r.run(*model, file, QString()));

    XlsxSheet s;
    QVERIFY(s.open(file));
    const QString date = dateColumn + u'2';
    const QString time = dateColumn + u'3';
    QCOMPARE(s.text(date), JalaliToday());
    QVERIFY(s.text(time).contains(QLocale::system().toString(m_now.time(), u"mm:ss"_s)));
    for (const QString &ref : {date, time}) {
        QCOMPARE(s.style(ref).horizontal, alignment);
        QCOMPARE(s.style(ref).font, u"B yekan"_s);
        QVERIFY(s.style(ref).right);
    }
    QVERIFY(s.style(time).bottom);
    // The letter just left of the date column, such as W for X.
    const QString labelColumn(QChar(dateColumn.at(0).unicode() - 1));
    if (labels) {
        QCOMPARE(s.text(labelColumn + u'2'), u"تاريخ :"_s);
        QCOMPARE(s.text(labelColumn + u'3'), u"ساعت :"_s);
    } else {
        // The title keeps column A to itself.
        QCOMPARE(labelColumn, u"A"_s);
        QVERIFY(!s.text(u"A2"_s).isEmpty());
        QVERIFY(s.text(u"A3"_s).isEmpty());
    }
    // The title block keeps its outer frame whether or not there are labels.
    QVERIFY(s.style(u"A2"_s).left && s.style(u"A3"_s).left && s.style(u"A3"_s).bottom);
}

void tst_Excel::exportFolder_data()
{
    QTest::addColumn<bool>("ownFolder");
    QTest::newRow("beside the program") << false;
    QTest::newRow("the folder of the setting") << true;
}

void tst_Excel::exportFolder()
{
    QFETCH(bool, ownFolder);
    // Declared outside m_dir so that the default folder starts out missing; it is deleted with its
    // contents when the function returns.
    QTemporaryDir program;
    SetProgramFolder(program.path());
    // Two levels that do not exist yet, so creating the folder has to include its parent.
    const QString own = m_dir.filePath(u"exports/lists"_s);
    setSetting(u"Tanz24"_s, ownFolder ? own : QString());
    // With the setting empty, the exports go to a folder named Excel below the program folder.
    const QString expected = ownFolder ? own : program.filePath(u"Excel"_s);
    // Makes the later isDir() check meaningful: the folder can only have come from
    // ExportFilePath().
    QVERIFY(!QFileInfo::exists(expected));

    const QString file = ExportFilePath(u"Hazine"_s);
    // Both settings are put back before the checks, because a failed check returns at once and
    // would leave them to later tests. The path is already fixed in file by then.
    setSetting(u"Tanz24"_s, QString());
    SetProgramFolder(QString());

    QCOMPARE(QFileInfo(file).absoluteFilePath(),
             QFileInfo(QDir(expected).filePath(u"Hazine.xlsx"_s)).absoluteFilePath());
    QVERIFY(QFileInfo(expected).isDir());
    // One short record is enough to show that a sheet can really be written to the returned path.
    auto model = m_lists.make(routine(u"ExportExpensesToExcel"_s).fields, {{1, u"a"_s, 2}});
    QVERIFY(ExportExpensesToExcel(*model, file));
    QVERIFY(QFileInfo(file).isFile());
}

// The list's eleven columns by their headers, the amounts as plain numbers (a balance
// below zero keeps its sign), no totals row, and the fields after the eleventh left out.
void tst_Excel::salesInvoiceSheet()
{
    // The second record has nulls for the party and sale kind, and the twelfth field, SFact08,
    // carries a text that must not reach the sheet.
    auto model = m_lists.make({u"SFact01"_s, u"SFact03"_s, u"Cust02"_s, u"SaleT02"_s,
                               u"PricePardakhti"_s, u"PriceMande"_s, u"SFact05"_s, u"SFact19"_s,
                               u"SFact06"_s, u"SFact07"_s, u"SFact23"_s, u"SFact08"_s},
                              {{12, u"1402/05/01"_s, u"علي"_s, u"سالن"_s, 131530.0, -4000.0,
                                130000.0, 13000.0, 2000.0, 5000.0, 0.0, u"extra"_s},
                               {13, u"1402/05/01"_s, QVariant(), QVariant(), 9000.0, 9000.0,
                                9000.0, 0.0, 0.0, 0.0, 0.0, u"extra"_s}});
    const QString file = path(u"Factor_Forosh"_s);
    QVERIFY(ExportSalesInvoicesToExcel(*model, file));
    XlsxSheet s;
    QVERIFY(s.open(file));
    QCOMPARE(s.sheetName, u"فاکتور فروش"_s);
    QCOMPARE(s.text(u"A2"_s), u"فاکتور هاي فروش"_s);
    QVERIFY(s.merges.contains(u"A1:K1"_s));
    const QStringList headers{u"شماره فاکتور"_s, u"تاريخ"_s,   u"نام طرف حساب"_s, u"مدل فروش"_s,
                              u"مبلغ پرداختي"_s, u"مانده فاکتور"_s, u"مبلغ کل"_s,     u"تخفيف"_s,
                              u"کسورات"_s,       u"اضافات"_s,     u"هزينه پيک"_s};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(s.text(cell(c, 4)), headers.at(c));
    // Widths count columns from 1 while cell() counts from 0, so this is column C, the party's
    // name.
    QCOMPARE(s.width(3), 25);
    // A double with no fraction must read back without a decimal part or separators: 131530.0
    // becomes 131530.
    QCOMPARE(s.text(u"E5"_s), u"131530"_s);
    QCOMPARE(s.text(u"F5"_s), u"-4000"_s);
    QVERIFY(s.text(u"C6"_s).isEmpty());
    // The null name still gets a cell, so the frame has no gap.
    QVERIFY(s.has(u"C6"_s) && s.style(u"C6"_s).right);
    // Four heading rows and two records end at row 6, which leaves no room for a total.
    QCOMPARE(s.lastRow(), 6);
    // K is the eleventh column; the extra field would show up in L.
    for (const QString &ref : s.filled())
        QVERIFY2(ref.at(0) <= QChar(u'K'), qPrintable(ref));
}

// The generated main() creates the application before the test object, so the ListModels member
// can load the SQLite driver and open its connection while the object is being built.
QTEST_MAIN(tst_Excel)
#include "tst_Excel.moc"
