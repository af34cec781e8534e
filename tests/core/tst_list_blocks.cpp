// A list's grid reads its rows in blocks: the first screenful when it opens, the rest
// as they are wanted, and always the same rows, in the same order, as one full read.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/report/dataset.h"
#include "core/wait.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"

#include <QAbstractProxyModel>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// More rows than the first block and the next one together, so that every kind of
// read (first block, a scroll's block, the rest) has something to do.
constexpr int Rows = StripedGrid::firstBlockRows + StripedGrid::nextBlockRows + 37;

const QString listSql = QStringLiteral("SELECT Code, Name, Amount FROM L WHERE Code <= :p1");

// The rows of one full read of the statement, each as its values.
QList<QVariantList> fullRead(const QSqlDatabase &db, const QString &sql, int upTo)
{
    QList<QVariantList> rows;
    QSqlQuery q = sqlExec(db, sql, {{"p1", upTo}});
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble()});
    return rows;
}

QVariantList gridRow(const StripedGrid &grid, int row)
{
    const QSqlRecord r = grid.record(row);
    return {r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toDouble()};
}

// The owner of a list that grows: L's rows in code order, each block after the last
// code read. It keeps what it was asked for.
struct Owner {
    explicit Owner(QSqlDatabase database) : db(std::move(database)) {}
    StripedGrid::Growth growth()
    {
        return {[this](const QSqlRecord &last, int rows) {
                    asked.append(rows);
                    if (onAsk)
                        onAsk();
                    return sqlExec(db,
                                   QStringLiteral("SELECT Code, Name, Amount FROM L WHERE Code > :p1"
                                                  " ORDER BY Code") +
                                       (rows > 0 ? QStringLiteral(" LIMIT %1").arg(rows)
                                                 : QString()),
                                   {{"p1", last.isEmpty() ? 0 : last.value(0).toInt()}});
                },
                [this] { return sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM L")).toInt(); }};
    }
    QSqlDatabase db;
    QList<int> asked;
    std::function<void()> onAsk;
};

} // namespace

class tst_list_blocks : public DatabaseTest {
    Q_OBJECT

private slots:
    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        const QSqlDatabase db = m_db->db();
        sqlExec(db, QStringLiteral("CREATE TABLE L (Code INTEGER, Name VARCHAR(20), Amount "
                                   "NUMERIC(18, 2))"));
        Transaction transaction(db);
        SqlStatement insert(db, QStringLiteral("INSERT INTO L VALUES (:p1, :p2, :p3)"));
        // The amounts run in another order than the codes, and no two are equal.
        for (int code = 1; code <= Rows; ++code)
            insert.exec({{"p1", code},
                         {"p2", QStringLiteral("row %1").arg(code)},
                         {"p3", double((code * 37) % (Rows + 1))}});
        transaction.commit();
    }

    void blocksGiveTheRowsOfAFullRead_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("order");
        const QString down = QStringLiteral(" ORDER BY Code DESC");
        QTest::newRow("no row") << 0 << down;
        QTest::newRow("one row short of a screenful") << StripedGrid::firstBlockRows - 1 << down;
        QTest::newRow("exactly a screenful") << StripedGrid::firstBlockRows << down;
        QTest::newRow("a year") << Rows << down;
        // A statement that limits its rows itself is read from its start.
        QTest::newRow("a year, limited by the statement")
            << Rows << down + QStringLiteral(" LIMIT ") + QString::number(Rows * 2);
    }

    void blocksGiveTheRowsOfAFullRead()
    {
        QFETCH(int, rows);
        QFETCH(QString, order);
        const QSqlDatabase db = m_db->db();
        const QString sql = listSql + order;
        const QList<QVariantList> full = fullRead(db, sql, rows);
        QCOMPARE(full.size(), rows);

        StripedGrid grid;
        grid.open(db, sql, {{"p1", rows}});
        QAbstractItemModel *model = grid.model();
        const int first = std::min(rows, int(StripedGrid::firstBlockRows));
        QCOMPARE(model->rowCount(), first);
        QCOMPARE(grid.isEmpty(), rows == 0);
        QCOMPARE(grid.allRowsRead(), rows < StripedGrid::firstBlockRows);
        for (int row = 0; row < first; ++row)
            QCOMPARE(gridRow(grid, row), full.at(row));
        // The view scrolled to the end of what is read asks for the next block.
        if (model->canFetchMore({})) {
            model->fetchMore({});
            QCOMPARE(model->rowCount(), std::min(rows, first + int(StripedGrid::nextBlockRows)));
        }
        QCOMPARE(grid.rowCount(), rows);
        QVERIFY(grid.allRowsRead());
        QVERIFY(!model->canFetchMore({}));
        for (int row = 0; row < rows; ++row)
            QCOMPARE(gridRow(grid, row), full.at(row));
    }

    // A row asked for by number is read with the rows before it, and no further.
    void aRowIsReadWhenAskedFor()
    {
        StripedGrid grid;
        grid.open(m_db->db(), listSql, {{"p1", Rows}});
        const int row = StripedGrid::firstBlockRows + 10;
        grid.setCurrentRow(row);
        QCOMPARE(grid.currentIndex().row(), row);
        QCOMPARE(grid.currentRecord().value(0).toInt(), row + 1);
        QVERIFY(!grid.allRowsRead());
        QVERIFY(grid.model()->rowCount() < Rows);
        grid.setCurrentRow(Rows + 5);
        QCOMPARE(grid.currentIndex().row(), Rows - 1);
        QVERIFY(grid.allRowsRead());
    }

    // A click on a title orders the rows not all read in the query, from the first
    // row on; both directions give the full read's order.
    void titleClickOrdersRowsNotAllRead()
    {
        const QSqlDatabase db = m_db->db();
        StripedGrid grid;
        grid.open(db, listSql, {{"p1", Rows}});
        const int amount = grid.record(0).indexOf(QStringLiteral("Amount"));
        QVERIFY(amount >= 0);
        grid.titleClick(amount);
        QCOMPARE(grid.sortText().toLower(), QStringLiteral("amount asc"));
        QVERIFY(!grid.allRowsRead());
        QCOMPARE(grid.model()->rowCount(), int(StripedGrid::firstBlockRows));
        const QList<QVariantList> up =
            fullRead(db, listSql + QStringLiteral(" ORDER BY Amount"), Rows);
        for (int row = 0; row < StripedGrid::firstBlockRows; ++row)
            QCOMPARE(gridRow(grid, row), up.at(row));

        grid.titleClick(amount);
        QCOMPARE(grid.sortText().toLower(), QStringLiteral("amount desc"));
        const QList<QVariantList> down =
            fullRead(db, listSql + QStringLiteral(" ORDER BY Amount DESC"), Rows);
        QCOMPARE(grid.rowCount(), Rows);
        for (int row = 0; row < Rows; ++row)
            QCOMPARE(gridRow(grid, row), down.at(row));
        // The same search again keeps the order, now from the query's first rows.
        grid.open(db, listSql, {{"p1", Rows}});
        QVERIFY(!grid.allRowsRead());
        QCOMPARE(gridRow(grid, 0), down.first());
    }

    // A list read in part leaves no statement open on the connection: a backup of an
    // embedded database, which needs none, goes through.
    void aListReadInPartLeavesBackupsFree()
    {
        if (m_db->isPostgres())
            QSKIP("Only SQLite refuses a backup while a statement is open.");
        StripedGrid grid;
        grid.open(m_db->db(), listSql, {{"p1", Rows}});
        grid.model()->fetchMore({});
        QVERIFY(!grid.allRowsRead());
        const QString copy = m_db->folder() + QStringLiteral("/copy.db");
        sqlExec(m_db->db(), QStringLiteral("VACUUM INTO :p1"), {{"p1", copy}});
        QVERIFY(QFile::exists(copy));
        QCOMPARE(grid.rowCount(), Rows);
    }

    // A print reads every row of the list, in the grid's order.
    void aPrintReadsAllRows()
    {
        const QSqlDatabase db = m_db->db();
        StripedGrid grid;
        grid.open(db, listSql + QStringLiteral(" ORDER BY Code"), {{"p1", Rows}});
        QVERIFY(!grid.allRowsRead());
        const report::ModelDataset rows(grid.model());
        QCOMPARE(rows.rowCount(), Rows);
        QCOMPARE(rows.number(Rows - 1, QStringLiteral("Code")).toInt(), Rows);
        QCOMPARE(rows.value(Rows - 1, QStringLiteral("Name")).toString(),
                 QStringLiteral("row %1").arg(Rows));
    }

    // A list that grows: the grid asks its owner for the first block, for the next
    // only when the view has shown those, and for all the rest before a count or a
    // sort; the rows are those of one full read, in its order.
    void aGrowingListAsksForRowsAsTheyAreWanted()
    {
        const QSqlDatabase db = m_db->db();
        const QList<QVariantList> source =
            fullRead(db, listSql + QStringLiteral(" ORDER BY Code"), Rows);
        Owner owner(db);
        StripedGrid grid;
        grid.openGrowing(db, owner.growth());
        QAbstractItemModel *model = grid.model();
        QCOMPARE(model->rowCount(), int(StripedGrid::firstBlockRows));
        QCOMPARE(owner.asked, QList<int>{StripedGrid::firstBlockRows});
        QVERIFY(!grid.allRowsRead());
        // A scroll's block.
        model->fetchMore({});
        const int block = StripedGrid::firstBlockRows + StripedGrid::nextBlockRows;
        QCOMPARE(model->rowCount(), block);
        QCOMPARE(owner.asked.last(), StripedGrid::nextBlockRows);
        for (int row = 0; row < block; ++row)
            QCOMPARE(gridRow(grid, row), source.at(row));

        // A sort reads every row and orders them all.
        const int amount = grid.record(0).indexOf(QStringLiteral("Amount"));
        grid.titleClick(amount);
        QCOMPARE(owner.asked.last(), 0);
        QVERIFY(grid.allRowsRead());
        QCOMPARE(model->rowCount(), Rows);
        const QList<QVariantList> up =
            fullRead(db, listSql + QStringLiteral(" ORDER BY Amount"), Rows);
        for (int row = 0; row < Rows; ++row)
            QCOMPARE(gridRow(grid, row), up.at(row));

        // Opened again with the sort in force, it reads all and keeps the order.
        grid.openGrowing(db, owner.growth());
        QCOMPARE(grid.rowCount(), Rows);
        QCOMPARE(gridRow(grid, 0), up.first());
    }

    // The rest of a long list is read a block at a time under the wait form's bar; a
    // cancel there stops after the block being read and keeps the rows read so far, in
    // their order, leaves a sort asked for undone, and the next read goes on after them.
    void aStoppedReadKeepsItsRowsAndGoesOnLater()
    {
        const QSqlDatabase db = m_db->db();
        const int rows = Rows + 3 * StripedGrid::restBlockRows;
        {
            Transaction transaction(db);
            SqlStatement insert(db, QStringLiteral("INSERT INTO L VALUES (:p1, :p2, :p3)"));
            for (int code = Rows + 1; code <= rows; ++code)
                insert.exec({{"p1", code},
                             {"p2", QStringLiteral("row %1").arg(code)},
                             {"p3", double(rows - code)}});
            transaction.commit();
        }
        const QList<QVariantList> source =
            fullRead(db, listSql + QStringLiteral(" ORDER BY Code"), rows);
        Owner owner(db);
        StripedGrid grid;
        grid.openGrowing(db, owner.growth());
        QAbstractItemModel *model = grid.model();
        const auto inSourceOrder = [&] {
            for (int row = 0; row < model->rowCount(); ++row)
                QCOMPARE(gridRow(grid, row), source.at(row));
        };
        QList<int> shown;
        int total = 0;
        connect(frm_wait()->bar, &QProgressBar::valueChanged, this, [&](int value) {
            shown.append(value);
            total = frm_wait()->bar->maximum();
        });
        // The user cancels while the second block of the rest is read.
        owner.onAsk = [&] {
            if (owner.asked.size() == 3)
                frm_wait()->reject();
        };
        QVERIFY(!grid.readAllRows());
        QVERIFY(!grid.allRowsRead());
        QVERIFY(!frm_wait()->isVisible());
        QCOMPARE(owner.asked, (QList<int>{StripedGrid::firstBlockRows, StripedGrid::restBlockRows,
                                          StripedGrid::restBlockRows}));
        const int kept = model->rowCount();
        QCOMPARE(kept, StripedGrid::firstBlockRows + 2 * StripedGrid::restBlockRows);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(total, rows);
        inSourceOrder();

        // A sort that needs every row, stopped: the rows stay as they were.
        owner.onAsk = [&] { frm_wait()->reject(); };
        grid.titleClick(grid.record(0).indexOf(QStringLiteral("Amount")));
        QVERIFY(!grid.allRowsRead());
        QCOMPARE(model->rowCount(), kept + int(StripedGrid::restBlockRows));
        inSourceOrder();

        owner.onAsk = {};
        QVERIFY(grid.readAllRows());
        QCOMPARE(model->rowCount(), rows);
        inSourceOrder();
    }

    // A growing list whose first block is short is read in full at once.
    void aGrowingListEnds()
    {
        const QSqlDatabase db = m_db->db();
        sqlExec(db, QStringLiteral("DELETE FROM L WHERE Code > 70"));
        Owner owner(db);
        StripedGrid grid;
        grid.openGrowing(db, owner.growth());
        QCOMPARE(grid.rowCount(), 70);
        QVERIFY(grid.allRowsRead());
        QCOMPARE(owner.asked, QList<int>{StripedGrid::firstBlockRows});
        QCOMPARE(grid.record(69).value(0).toInt(), 70);
    }

    // A new search shows its rows before the rows of the last one are freed.
    void theLastRowsGoAfterTheNewOnesShow()
    {
        StripedGrid grid;
        grid.open(m_db->db(), listSql, {{"p1", Rows}});
        auto *proxy = qobject_cast<QAbstractProxyModel *>(grid.model());
        QVERIFY(proxy);
        QPointer<QAbstractItemModel> before = proxy->sourceModel();
        grid.open(m_db->db(), listSql, {{"p1", 5}});
        QCOMPARE(grid.rowCount(), 5);
        QVERIFY(before);
        QVERIFY(proxy->sourceModel() != before.data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!before);
    }
};

QTEST_MAIN(tst_list_blocks)
#include "tst_list_blocks.moc"
