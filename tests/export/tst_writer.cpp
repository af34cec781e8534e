/*
 * Checks writeSheet() from both ends: what the wait form and the desktop show while it runs, and
 * what is on disk afterwards, read back through XlsxSheet. The helpers build a description and
 * rows whose field names match, so a test changes just the part it is about. Slots on the progress
 * bar's valueChanged run inside the export and serve to record its progress or to cancel it. The
 * wait form is shared between tests, so init() resets its bar and the tests drop their connections
 * before checking results.
 */
#include "core/wait.h"
#include "export/writer.h"

#include "list_model.h"
#include "scripted_desktop.h"
#include "export/xlsx_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Names count from one: three fields give f1, f2, f3. describe() and the models both take them
// from here, which is how columns and fields match.
QStringList fieldNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(u"f%1"_s.arg(i));
    return names;
}

// Leaves totalColumns unset, so a sheet gets a totals row only where a test fills it in.
ExportDescription describe(int columns)
{
    ExportDescription d{.title = u"title"_s, .sheetName = u"sheet"_s};
    for (const QString &name : fieldNames(columns))
        d.columns.append({name, u"header "_s + name, 12});
    return d;
}

// Each value tells its own place: row 3, column 2 holds 302. That stays unambiguous below 100
// columns, and a swapped row or column shows up as a wrong number.
QList<QVariantList> numberedRows(int rows, int columns)
{
    QList<QVariantList> all;
    for (int r = 1; r <= rows; ++r) {
        QVariantList row;
        for (int c = 1; c <= columns; ++c)
            row.append(r * 100 + c);
        all.append(row);
    }
    return all;
}

// Every file below a folder with its content, to show that nothing was added,
// removed or changed.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Sorted by path, so two snapshots compare equal whatever order the folder was walked in.
    QMap<QString, QByteArray> files;
    // Hidden entries are included so that a scratch file with a leading dot is noticed too.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A folder cannot be opened as a file and gets the mark instead, so an added or removed
        // empty folder also changes the snapshot.
        files.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<dir>"));
    }
    return files;
}

} // namespace

class tst_writer : public QObject {
    Q_OBJECT

private slots:
    void init();

    void progress_data();
    void progress();
    void cancel_data();
    void cancel();
    void failure_data();
    void failure();
    void missingField();
    void rowsInTheModelsOrder_data();
    void rowsInTheModelsOrder();
    void cellValues_data();
    void cellValues();
    void totalsInDeclarationOrder();

private:
    // Kept for the whole run, so data rows of one test write over the same file. cancel() and
    // failure() make folders of their own because they compare the entire content.
    QTemporaryDir m_dir;
    ListModels m_lists;
    // Not owned; init() points it at the installed desktop before each test.
    ScriptedDesktop *m_desktop = nullptr;
};

void tst_writer::init()
{
    QVERIFY(m_dir.isValid());
    m_desktop = &ScriptedDesktop::install();
    // A progress bar emits valueChanged only when its value differs. One left at 1 would swallow
    // the signal for the first row.
    frm_wait()->bar->setValue(0);
}

void tst_writer::progress_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("3 cells, one row") << 3 << 1;
    QTest::newRow("3 cells, three rows") << 3 << 3;
    // More rows than a query model fetches at once.
    QTest::newRow("2 cells, many rows") << 2 << 700;
    // Tells rows from cells: progress has to end at 2, where a count of cells would reach 48.
    QTest::newRow("24 cells, two rows") << 24 << 2;
    QTest::newRow("no rows") << 3 << 0;
}

// While the rows are written the wait form shows, with its cancel, the rows written of
// how many: never more than there are, never backwards, and all of them at the end;
// afterwards it is hidden and its bar back to a percentage for the next job.
void tst_writer::progress()
{
    QFETCH(int, columns);
    QFETCH(int, rows);

    auto model = m_lists.make(fieldNames(columns), numberedRows(rows, columns));
    QStringList shown;
    QList<int> seen;
    bool withCancel = true;
    Tfrm_wait *form = frm_wait();
    // Runs synchronously within writeSheet(), so it sees the form as it stands at that very step.
    // Changes made while the form is hidden are not part of what the user sees.
    auto watch = connect(form->bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (!form->isVisible())
            return;
        seen.append(value);
        shown.append(form->bar->text());
        // Once false it stays false, so a single step without the button or without modality fails
        // the test.
        withCancel = withCancel && form->btn_cancel->isVisible() && form->isModal();
    });
    const bool saved =
        writeSheet(describe(columns), *model, m_dir.filePath(u"progress.xlsx"_s), {}, u"name"_s);
    disconnect(watch);

    QVERIFY(saved);
    QVERIFY(withCancel);
    if (rows == 0) {
        QVERIFY(seen.isEmpty());
    } else {
        QCOMPARE(seen.first(), 1);
        QCOMPARE(seen.last(), rows);
        // With less_equal, equal neighbours count as unsorted, so the values must rise strictly:
        // 1, 2, 3 passes and 1, 2, 2 does not.
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend(), std::less_equal<int>()));
        // arg() fills both markers, so 700 rows give 700 on either side.
        QCOMPARE(shown.last(), u"رديف %1 از %1"_s.arg(rows));
        QCOMPARE(shown.first(), u"رديف 1 از %1"_s.arg(rows));
    }
    QVERIFY(!form->isVisible());
    QVERIFY(!form->isModal());
    // isHidden() asks about the button's own state. isVisible() would be false anyway, since the
    // form around it is hidden.
    QVERIFY(form->btn_cancel->isHidden());
    // Shows that range and format are both restored: after a one-row export a maximum left at 1
    // would refuse 40, and a leftover row format would not print a percentage.
    form->bar->setValue(40);
    QCOMPARE(form->bar->text(), u"40%"_s);
}

void tst_writer::cancel_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("escape");
    QTest::newRow("new file, the cancel button") << false << false;
    QTest::newRow("new file, Escape") << false << true;
    QTest::newRow("older file of that name, the cancel button") << true << false;
}

// A cancel from the wait form stops the export between two rows: no file under the
// chosen name and no scratch file beside it (an older file of that name stays as it
// was), nothing told, false; the next export runs to its end.
void tst_writer::cancel()
{
    QFETCH(bool, oldFile);
    QFETCH(bool, escape);

    QTemporaryDir root;
    const QString file = root.filePath(u"year.xlsx"_s);
    // The QFile is closed at the end of this block, so its text is on disk before the snapshot
    // reads it.
    if (oldFile) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the previous export");
    }
    const auto before = snapshot(root.path());
    auto model = m_lists.make(fieldNames(3), numberedRows(300, 3));
    Tfrm_wait *form = frm_wait();
    int lastSeen = 0;
    auto watch = connect(form->bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (!form->isVisible())
            return;
        lastSeen = value;
        if (escape)
            QTest::keyClick(form, Qt::Key_Escape);
        else
            QTest::mouseClick(form->btn_cancel, Qt::LeftButton);
    });
    const bool saved = writeSheet(describe(3), *model, file, {}, u"name"_s);
    disconnect(watch);

    QVERIFY(!saved);
    // The cancel comes with the first value, and no later one may follow although 299 rows remain.
    QCOMPARE(lastSeen, 1);
    QCOMPARE(snapshot(root.path()), before);
    QVERIFY(m_desktop->shown.isEmpty());
    QVERIFY(!form->isVisible());

    // The same model and file again, now without the watch: a cancel remembered by the form would
    // stop this run as well.
    QVERIFY(writeSheet(describe(3), *model, file, {}, u"name"_s));
    XlsxSheet s;
    QVERIFY(s.open(file));
    // Four rows stand above the data, so 300 records end at row 304.
    QCOMPARE(s.lastRow(), 4 + 300);
}

// The folder is relative to a fresh root, and its name also decides what failure() prepares there.
// The value goes into the second column of the only record.
void tst_writer::failure_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("missing folder") << u"missing/inner"_s << u"list.xlsx"_s << u"a"_s << false;
    QTest::newRow("folder is a file") << u"plain.txt"_s << u"list.xlsx"_s << u"a"_s << false;
    QTest::newRow("name taken by a folder") << u"held"_s << u"taken"_s << u"a"_s << false;
    QTest::newRow("text beyond a cell's limit, old file present")
        << u"old"_s << u"list.xlsx"_s << QString(40000, u'x') << false;
    QTest::newRow("read-only folder, old file present")
        << u"locked"_s << u"list.xlsx"_s << u"a"_s << true;
}

// A workbook that cannot be saved: false, the user told which file and why, and the
// folder exactly as it was, an older file of the same name included.
void tst_writer::failure()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, readOnly);
    if (readOnly && ::geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");

    QTemporaryDir root;
    const QString base = root.path();
    // Three cases: plain.txt becomes a file, a folder starting with "missing" is not made, and the
    // others are created.
    if (folder == u"plain.txt"_s) {
        QFile f(root.filePath(folder));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a folder");
    } else if (!folder.startsWith(u"missing"_s)) {
        QVERIFY(QDir(base).mkpath(folder));
    }
    const QString file = QDir(root.filePath(folder)).filePath(name);
    // The folder at the target holds a file, so the snapshot would also show a loss of its
    // content.
    if (name == u"taken"_s) {
        QVERIFY(QDir().mkpath(file));
        QFile inner(QDir(file).filePath(u"inside.txt"_s));
        QVERIFY(inner.open(QIODevice::WriteOnly));
        inner.write("kept");
    } else if (folder == u"old"_s || folder == u"locked"_s) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the previous export");
    }
    // Comes after the old file is written, which needs the write right. Read and execute stay, so
    // the snapshot can still list and read the folder.
    if (readOnly)
        QVERIFY(QFile::setPermissions(root.filePath(folder), QFile::ReadOwner | QFile::ExeOwner));
    const auto before = snapshot(base);

    auto model = m_lists.make(fieldNames(2), {{1, value}});
    const bool saved = writeSheet(describe(2), *model, file, {}, u"name"_s);

    // Restored before the first check, because a failing check returns at once and the temporary
    // folder could then not be removed.
    if (readOnly)
        QFile::setPermissions(root.filePath(folder),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(m_desktop->shown.size(), 1);
    QCOMPARE(m_desktop->shown.first().kind, u"error"_s);
    QVERIFY2(m_desktop->shown.first().text.contains(QDir::toNativeSeparators(file)),
             qPrintable(m_desktop->shown.first().text));
    // A reason follows the file's name.
    QVERIFY(m_desktop->shown.first().text.split(u'\n').value(1).size() > 3);
    QCOMPARE(snapshot(base), before);
    QVERIFY(!frm_wait()->isVisible());
}

// The description asks for f1 and f2 while the model offers f1 and other. The gap must be found
// before the first row: the bar does not move, no file appears, and the one message names f2.
void tst_writer::missingField()
{
    auto model = m_lists.make({u"f1"_s, u"other"_s}, {{1, 2}});
    const QString file = m_dir.filePath(u"missing-field.xlsx"_s);
    bool shown = false;
    auto watch =
        connect(frm_wait()->bar, &QProgressBar::valueChanged, this, [&] { shown = true; });
    const bool saved = writeSheet(describe(2), *model, file, {}, u"name"_s);
    disconnect(watch);
    QVERIFY(!saved);
    QVERIFY(!shown);
    QVERIFY(!QFileInfo::exists(file));
    const QStringList messages = m_desktop->takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(u"f2"_s));
}

void tst_writer::rowsInTheModelsOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("descending");
    // More rows than a query model fetches at once.
    QTest::newRow("query model") << u"query"_s << 600 << false;
    QTest::newRow("sorted proxy over a query model") << u"proxy"_s << 600 << true;
    QTest::newRow("model with field names as headers") << u"items"_s << 3 << false;
}

void tst_writer::rowsInTheModelsOrder()
{
    QFETCH(QString, kind);
    QFETCH(int, rows);
    QFETCH(bool, descending);

    auto query = m_lists.make(fieldNames(2), numberedRows(rows, 2));
    // Declared after the query model and so destroyed before it; the proxy does not outlive its
    // source.
    QSortFilterProxyModel proxy;
    QStandardItemModel items;
    QAbstractItemModel *model = query.get();
    if (kind == u"proxy"_s) {
        proxy.setSourceModel(query.get());
        proxy.sort(0, Qt::DescendingOrder);
        model = &proxy;
    } else if (kind == u"items"_s) {
        // Headers in another order than the description's columns.
        items.setHorizontalHeaderLabels({u"f2"_s, u"f1"_s});
        for (const QVariantList &row : numberedRows(rows, 2)) {
            // setData() keeps the integer as a number, where the constructor taking a string would
            // turn it into text. The values are swapped to match the headers, so f2 comes first.
            auto *first = new QStandardItem;
            first->setData(row.at(1), Qt::EditRole);
            auto *second = new QStandardItem;
            second->setData(row.at(0), Qt::EditRole);
            items.appendRow({first, second});
        }
        model = &items;
    }
    const QString file = m_dir.filePath(u"order.xlsx"_s);
    QVERIFY(writeSheet(describe(2), *model, file, {}, u"name"_s));

    XlsxSheet s;
    QVERIFY(s.open(file));
    QCOMPARE(s.lastRow(), 4 + rows);
    for (int i = 1; i <= rows; ++i) {
        // Descending turns the records round: with 600 rows, sheet row 5 holds record 600, that is
        // 60001 and 60002.
        const int record = descending ? rows + 1 - i : i;
        const QString row = QString::number(4 + i);
        QCOMPARE(s.cells.value(u"A"_s + row).value, double(record * 100 + 1));
        QCOMPARE(s.cells.value(u"B"_s + row).value, double(record * 100 + 2));
    }
}

void tst_writer::cellValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << QVariant(101) << true << u"101"_s;
    // Above 2147483647, the largest 32-bit signed integer, so a narrowing on the way to the sheet
    // would change it.
    QTest::newRow("64-bit code") << QVariant(qint64(4000000001)) << true << u"4000000001"_s;
    QTest::newRow("fraction") << QVariant(2.75) << true << u"2.75"_s;
    QTest::newRow("negative amount") << QVariant(-1500.0) << true << u"-1500"_s;
    QTest::newRow("digits with a leading zero")
        << QVariant(u"09121234567"_s) << false << u"09121234567"_s;
    QTest::newRow("date text") << QVariant(u"1405/09/26"_s) << false << u"1405/09/26"_s;
    QTest::newRow("null") << QVariant() << false << QString();
    QTest::newRow("empty text") << QVariant(u""_s) << false << QString();
}

// Numbers reach the sheet as numbers, so that number formats apply; texts stay texts,
// so that a telephone number keeps its leading zero; an empty field is an empty but
// framed cell.
void tst_writer::cellValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, number);
    QFETCH(QString, text);
    // The value is the second field of the first record, which lands in B5 below the four heading
    // rows.
    auto model = m_lists.make(fieldNames(2), {{1, value}});
    const QString file = m_dir.filePath(u"values.xlsx"_s);
    QVERIFY(writeSheet(describe(2), *model, file, {}, u"name"_s));

    XlsxSheet s;
    QVERIFY(s.open(file));
    QCOMPARE(s.cells.value(u"B5"_s).number, number);
    QCOMPARE(s.text(u"B5"_s), text);
    // An empty text alone would not tell an empty cell from an absent one.
    QVERIFY(s.has(u"B5"_s));
    QVERIFY(s.style(u"B5"_s).right && s.style(u"B5"_s).bottom);
}

void tst_writer::totalsInDeclarationOrder()
{
    ExportDescription d = describe(4);
    // Totals pair with these letters by position, not from left to right: "first" belongs to D and
    // "second" to B. Two records fill rows 5 and 6, so the totals stand in row 7.
    d.totalColumns = {'D', 'B'};
    auto model = m_lists.make(fieldNames(4), numberedRows(2, 4));
    const QString file = m_dir.filePath(u"totals.xlsx"_s);
    QVERIFY(writeSheet(d, *model, file, {u"first"_s, u"second"_s}, u"name"_s));

    XlsxSheet s;
    QVERIFY(s.open(file));
    QCOMPARE(s.text(u"D7"_s), u"first"_s);
    QCOMPARE(s.text(u"B7"_s), u"second"_s);
    // Columns without a total get no cell at all, unlike an empty field among the records.
    QVERIFY(!s.has(u"A7"_s) && !s.has(u"C7"_s));
}

QTEST_MAIN(tst_writer)
#include "tst_writer.moc"
