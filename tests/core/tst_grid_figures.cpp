// The figures a list's grid draws: each number by its column's kind, whole or with its
// decimals as the kind says, grouped where it is an amount or a quantity, never with
// an exponent; read as the delegate draws them, not as the model holds them.
#include "core/db/query.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_grid_figures : public DatabaseTest {
    Q_OBJECT

private slots:
    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        sqlExec(m_db->db(), u"CREATE TABLE F (Code INTEGER, V DOUBLE PRECISION)"_s);
    }

    void numbersDrawByTheirKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("drawn");
        const int text = StripedGrid::Text;
        const int number = StripedGrid::Number;
        const int amount = StripedGrid::Amount;
        const int quantity = StripedGrid::Quantity;
        QTest::newRow("document number past a million") << number << 9000001.0 << u"9000001"_s;
        QTest::newRow("document number in a text column") << text << 9000001.0 << u"9000001"_s;
        QTest::newRow("opening row's number") << text << -7.0 << u"-7"_s;
        QTest::newRow("a percentage") << number << 12.5 << u"12.5"_s;
        QTest::newRow("a fraction in a text column") << text << 25075.45 << u"25075.45"_s;
        QTest::newRow("opening stock") << quantity << 2500000.5 << u"2,500,000.5"_s;
        QTest::newRow("portions") << quantity << 11.5 << u"11.5"_s;
        QTest::newRow("kilograms summed in binary") << quantity << 0.1 + 0.2 << u"0.3"_s;
        QTest::newRow("whole kilograms") << quantity << 29.0 << u"29"_s;
        QTest::newRow("grams") << quantity << 0.0125 << u"0.013"_s;
        QTest::newRow("a card receipt with a half") << amount << 1234.5 << u"1,235"_s;
        QTest::newRow("a refund with a half") << amount << -1234.5 << u"-1,235"_s;
        QTest::newRow("under a half") << amount << 25075.45 << u"25,075"_s;
        QTest::newRow("a busy year's sales")
            << amount << 999999999999999.0 << u"999,999,999,999,999"_s;
        QTest::newRow("a residue of a square balance")
            << amount << -4.76837158203125e-07 << u"0"_s;
    }

    void numbersDrawByTheirKind()
    {
        QFETCH(int, kind);
        QFETCH(double, value);
        QFETCH(QString, drawn);
        sqlExec(m_db->db(), u"INSERT INTO F (Code, V) VALUES (9000001, :p1)"_s, {{"p1", value}});
        StripedGrid grid;
        grid.setColumns({{u"Code"_s, u"code"_s, 80, StripedGrid::Number},
                         {u"V"_s, u"value"_s, 120, StripedGrid::Kind(kind)}});
        grid.open(m_db->db(), u"SELECT Code, V FROM F"_s);
        QCOMPARE(drawnText(&grid, 0, u"V"_s), drawn);
        // A whole number the database holds as an integer draws its digits alike.
        QCOMPARE(drawnText(&grid, 0, u"Code"_s), u"9000001"_s);
    }
};

QTEST_MAIN(tst_grid_figures)
#include "tst_grid_figures.moc"
