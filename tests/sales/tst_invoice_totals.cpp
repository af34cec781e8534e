/*
 * Checks the arithmetic and the number texts of an invoice without a database or widgets. Each row
 * of totals_data() fills an InvoiceAmounts, computeInvoiceTotals() works it out, and the results
 * are compared as grouped texts, so calculation and formatting are tested together. The other
 * tests hold invoiceAmountText() and invoiceAmountValue() to being each other's inverse and try
 * boxes that hold no plain number.
 */
#include "sales/invoice_totals.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(InvoiceAmounts)

// The totals of an invoice as the screen shows them.
class tst_invoice_totals : public QObject {
    Q_OBJECT

private slots:
    void totals_data()
    {
        QTest::addColumn<InvoiceAmounts>("amounts");
        QTest::addColumn<QStringList>("shown"); // total, discount, VAT, payable, balance

        InvoiceAmounts full;
        full.linesTotal = 2 * 50000 + 30000;
        full.linesQuantity = 3;
        full.discountIsPercent = true;
        full.discountPercent = 10;
        full.discountAmount = 999; // a stale typed amount gives way to the percent
        full.additions = 5000;
        full.deductions = 2000;
        full.taxPercent = 9;
        full.taxFixed = 1000;
        // Discount: 10% of 130,000 = 13,000. VAT: 9% of the remaining 117,000 is 10,530, plus the
        // fixed 1,000 = 11,530; additions and deductions stay out of its base. Payable: 117,000 +
        // 5,000 - 2,000 + 11,530 = 131,530.
        QTest::newRow("percent discount, VAT, no courier")
            << full
            << QStringList{u"130,000"_s, u"13,000"_s, u"11,530"_s, u"131,530"_s, u"131,530"_s};

        InvoiceAmounts courier = full;
        courier.courierCost = 20000;
        QTest::newRow("a courier's cost without a courier")
            << courier
            << QStringList{u"130,000"_s, u"13,000"_s, u"11,530"_s, u"131,530"_s, u"131,530"_s};
        courier.courierChosen = true;
        courier.paidCash = 50000;
        courier.paidCard = 1530;
        courier.courierSettled = 30000;
        // The cost counts once a courier is chosen: 131,530 + 20,000 = 151,530. Less 50,000 cash,
        // 1,530 by card and 30,000 settled, 70,000 is still open.
        QTest::newRow("with the courier, part paid and settled")
            << courier
            << QStringList{u"130,000"_s, u"13,000"_s, u"11,530"_s, u"151,530"_s, u"70,000"_s};

        InvoiceAmounts typed;
        typed.linesTotal = 1001;
        typed.discountAmount = 500;
        typed.taxPercent = 9;
        // 9% of 1,001 - 500 = 501 is 45.09; neither the VAT nor the payable sum is rounded to
        // whole rials.
        QTest::newRow("typed discount, VAT in fractions of a rial")
            << typed << QStringList{u"1,001"_s, u"500"_s, u"45.09"_s, u"546.09"_s, u"546.09"_s};

        InvoiceAmounts none;
        QTest::newRow("no lines") << none << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s};
    }

    void totals()
    {
        QFETCH(InvoiceAmounts, amounts);
        QFETCH(QStringList, shown);
        const InvoiceTotals t = computeInvoiceTotals(amounts);
        const QStringList actual{invoiceAmountText(t.total), invoiceAmountText(t.discount),
                                 invoiceAmountText(t.vat), invoiceAmountText(t.payable),
                                 invoiceAmountText(t.balance)};
        QCOMPARE(actual, shown);
        QCOMPARE(t.quantity, amounts.linesQuantity);
    }

    void amountTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("millions") << 1234567.0 << u"1,234,567"_s;
        QTest::newRow("fraction") << 1234.5 << u"1,234.5"_s;
        QTest::newRow("negative") << -70000.25 << u"-70,000.25"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
    }

    void amountTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(invoiceAmountText(value), text);
        // The text must also read back to the same number, with its separators, sign and fraction.
        QCOMPARE(invoiceAmountValue(text), value);
    }

    void unreadableBoxCountsAsZero()
    {
        QCOMPARE(invoiceAmountValue(QString()), 0.0);
        QCOMPARE(invoiceAmountValue(u"abc"_s), 0.0);
        // Persian digits are read like Latin ones, and the grouping commas are dropped.
        QCOMPARE(invoiceAmountValue(u"۱۲,۰۰۰"_s), 12000.0);
    }
};

QTEST_GUILESS_MAIN(tst_invoice_totals)
#include "tst_invoice_totals.moc"
