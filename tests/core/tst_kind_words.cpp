/*
 * Checks codeWord, which turns a stored code into the word shown for it, given the column the code
 * comes from. The same number means different things in different columns, so each row pairs a
 * column with a value and the word expected, empty where the column has none.
 */
#include "core/kind_words.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_kind_words : public QObject {
    Q_OBJECT

private slots:
    void wordOfAStoredValue_data()
    {
        // Carried as int and cast back to CodeColumn in the test.
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("word");
        QTest::newRow("manager") << int(CodeColumn::UserType) << QVariant(1) << u"مدير"_s;
        QTest::newRow("cashier") << int(CodeColumn::PartyRole) << QVariant(4) << u"صندوقدار"_s;
        QTest::newRow("creditor") << int(CodeColumn::BalanceSide) << QVariant(2) << u"بستانکار"_s;
        QTest::newRow("kitchen list")
            << int(CodeColumn::PrintList) << QVariant(2) << u"ليست غذاهاي خاص بدوت قيمت"_s;
        QTest::newRow("default year")
            << int(CodeColumn::DefaultYear) << QVariant(true) << u"بله"_s;
        // Zero is a listed value here, unlike in ChequeState below, where it gives no word.
        QTest::newRow("stored 0 year") << int(CodeColumn::DefaultYear) << QVariant(0) << u"خير"_s;
        QTest::newRow("cheque state 1")
            << int(CodeColumn::ChequeState) << QVariant(1) << u"وصول شده"_s;
        // Codes may arrive as text or, as in the next row, as a double; both are looked up by
        // their number.
        QTest::newRow("cheque state 12 as text")
            << int(CodeColumn::ChequeState) << QVariant(u"12"_s) << u"خارج کردن از حساب"_s;
        QTest::newRow("cheque kind 2")
            << int(CodeColumn::ChequeKind) << QVariant(2.0) << u"متفرقه"_s;
        // Values a column does not list show nothing.
        QTest::newRow("outside") << int(CodeColumn::Education) << QVariant(4) << QString();
        QTest::newRow("negative") << int(CodeColumn::SaleStatus) << QVariant(-1) << QString();
        QTest::newRow("no state 0") << int(CodeColumn::ChequeState) << QVariant(0) << QString();
        // An invalid QVariant converts to 0 with toInt(), a code that DefaultYear lists, yet null
        // is expected to show nothing.
        QTest::newRow("null") << int(CodeColumn::MaritalState) << QVariant() << QString();
        QTest::newRow("not a number")
            << int(CodeColumn::PayBaseState) << QVariant(u"x"_s) << QString();
    }
    void wordOfAStoredValue()
    {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(QString, word);
        // QString() equals an empty string in this comparison, so either passes.
        QCOMPARE(codeWord(CodeColumn(column), value), word);
    }
};

QTEST_APPLESS_MAIN(tst_kind_words)
#include "tst_kind_words.moc"
