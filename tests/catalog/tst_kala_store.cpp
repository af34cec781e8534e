/*
 * Tests how raw materials are saved, checked, deleted and searched, against a test database.
 * saveKala writes a material to BKala together with one opening stock line in BDetailFact, so the
 * save and delete tests look at both tables. checkKala gets records with one field changed,
 * guardedDelete gets a material with and without a purchase, and the searches are judged by the
 * codes they return. The clock and the user code are set before each test, once the base class has
 * set up, so the dates and times written are known.
 */
#include "catalog/kala_store.h"
#include "catalog/listKala.h"
#include "catalog/register.h"
#include "catalog_rows.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/db/delete_guards.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace catalog_rows;

namespace {

// A record that checkKala accepts until a test changes it or its code is taken: both dates are
// equal, and the name carries the code, so different codes give different names.
KalaRecord flour(qint64 code, double opening = 12)
{
    KalaRecord r;
    r.code = code;
    r.name = u"آرد %1"_s.arg(code);
    r.unit = 1;
    r.warehouse = 1;
    r.price = 800;
    r.opening = opening;
    r.registered = u"1405/02/03"_s;
    r.expires = u"1405/02/03"_s;
    return r;
}

// What openingLine() found: how many lines there are, and the date, number and quantity of the
// last one read.
struct OpeningLine {
    int rows = 0;
    QString date;
    int number = 0;
    double quantity = 0;
};

// Finds the line by its type, 3 for opening stock, and the material's code. With more than one
// line the fields hold just one of them, so rows is to be checked first; it stays 0 when there is
// none.
OpeningLine openingLine(qint64 code)
{
    OpeningLine line;
    QSqlQuery q = sqlExec(u"SELECT DFact03, DFact04, DFact07 FROM BDetailFact"
                          " WHERE DFact01 = 1 AND DFact02 = 3 AND DFact06 = :p1"_s,
                          {{"p1", code}});
    while (q.next()) {
        ++line.rows;
        line.date = q.value(0).toString();
        line.number = q.value(1).toInt();
        line.quantity = q.value(2).toDouble();
    }
    return line;
}

// Keeps the order of the query's rows, and QCOMPARE compares that order too.
QList<qint64> codes(const ListQuery &query)
{
    QSqlQuery q = sqlExec(query.sql, query.params);
    QList<qint64> list;
    while (q.next())
        list.append(q.value(u"Kala01"_s).toLongLong());
    return list;
}

} // namespace

class tst_kala_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalog(); }

    // Hides the base's init and so has to call it. A check that fails in there only leaves that
    // function, hence the test for failure before going on.
    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // 23 April 2026 is 1405/02/03, the date flour() uses, and 09:05:07 is the time expected in
        // the header.
        Clock::install(
            std::make_unique<FixedClock>(QDateTime(QDate(2026, 4, 23), QTime(9, 5, 7))));
        Tfr_dm::instance().UserCode = 1;
    }
    // The clock is installed for the whole process, so the fixed one is taken out here, before the
    // base cleans up.
    void cleanup()
    {
        Clock::install(nullptr);
        DatabaseTest::cleanup();
    }

    void firstMaterialCarriesOneOpeningLine()
    {
        const QSqlDatabase db = m_db->db();
        QCOMPARE(proposeKalaCode(db), 1);
        saveKala(db, flour(1), FormMode::Insert);
        QCOMPARE(proposeKalaCode(db), 2);
        const OpeningLine first = openingLine(1);
        QCOMPARE(first.rows, 1);
        QCOMPARE(first.date, JalaliToday());
        QCOMPARE(first.quantity, 12.0);
        // The opening lines share a single header dated 1300/00/00, while the line itself carries
        // today's date.
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact WHERE SFact01 = 1 AND SFact02 = 3"
                       " AND SFact03 = '1300/00/00'"_s),
                 1);
        QCOMPARE(sqlValue(u"SELECT SFact09 FROM BSarFact WHERE SFact02 = 3"_s).toString(),
                 JalaliToday() + u"--09:05:07"_s);

        // Saved again: still one line, under a new number; the header stays one.
        saveKala(db, flour(2), FormMode::Insert);
        // Code 2 took a line number in between, so the line written anew for 1 must come out above
        // its first number. Its stock goes from 12 to 30.
        saveKala(db, flour(1, 30), FormMode::Edit);
        const OpeningLine again = openingLine(1);
        QCOMPARE(again.rows, 1);
        QVERIFY(again.number > first.number);
        QCOMPARE(again.quantity, 30.0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact WHERE SFact02 = 3"_s), 1);

        // An opening stock of 0 still has its line.
        saveKala(db, flour(3, 0), FormMode::Insert);
        QCOMPARE(openingLine(3).rows, 1);
        QCOMPARE(openingLine(3).quantity, 0.0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BKala"_s), 3);
    }

    void editRewritesTheMaterial()
    {
        const QSqlDatabase db = m_db->db();
        saveKala(db, flour(4), FormMode::Insert);
        KalaRecord changed = flour(4);
        changed.name = u"آرد سفيد"_s;
        changed.price = 950;
        changed.description = u"کيسه ۵۰ کيلويي"_s;
        saveKala(db, changed, FormMode::Edit);
        QSqlQuery q = sqlExec(u"SELECT Kala02, Kala05, Kala11 FROM BKala WHERE Kala01 = 4"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), changed.name);
        QCOMPARE(q.value(1).toDouble(), 950.0);
        QCOMPARE(q.value(2).toString(), changed.description);
        // The opening line holds the price as well, and the edit must carry the new 950 there.
        // There is just one material, so the query needs no code.
        QCOMPARE(sqlValue(u"SELECT DFact09 FROM BDetailFact WHERE DFact02 = 3"_s).toDouble(),
                 950.0);
    }

    void checks_data()
    {
        // An empty message means the record is accepted. Otherwise focus is the widget name that
        // comes back with the refusal.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        QTest::newRow("no code") << "code"
                                 << "" << false << "لطفا کد کالا را وارد نمائيد"
                                 << "ed_code";
        QTest::newRow("no name") << "name"
                                 << " " << false << "لطفا نام کالا را وارد نمائيد"
                                 << "ed_name";
        QTest::newRow("no unit") << "unit"
                                 << "" << false << "لطفا واحد کالا را انتخاب نمائيد"
                                 << "cmb_vahed";
        QTest::newRow("no warehouse") << "warehouse"
                                      << "" << false << "لطفا نام انبار را انتخاب نمائيد"
                                      << "cmb_anbar";
        // One day before the registration date 1391/05/10 that the test sets. The last row shows
        // that equal dates pass.
        QTest::newRow("registered after expiry")
            << "expires"
            << "1391/05/09" << false << "تاريخ ثبت بزرگتر از تاريخ انقضا مي باشد."
            << "ed_date_engheza";
        // 1300/00/00 is how an empty date is written. It lies before the registration date and so
        // gets the same refusal.
        QTest::newRow("expiry left empty")
            << "expires"
            << "1300/00/00" << false << "تاريخ ثبت بزرگتر از تاريخ انقضا مي باشد."
            << "ed_date_engheza";
        QTest::newRow("code taken") << "code"
                                    << "7" << false << "کد کالا تکراري مي باشد"
                                    << "ed_code";
        QTest::newRow("name taken") << "name"
                                    << "شکر" << false << "نام کالا تکراري مي باشد"
                                    << "ed_name";
        // A taken name is refused on Insert but not on Edit: the same value as in the row above
        // gives no message.
        QTest::newRow("edit keeps a taken name") << "name"
                                                 << "شکر" << true << ""
                                                 << "";
        QTest::newRow("same dates") << "expires"
                                    << "1391/05/10" << false << ""
                                    << "";
    }

    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, edit);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Material 7 is what the two taken rows collide with; the record under test has code 8.
        addMaterial(7, u"شکر"_s, 500);
        KalaRecord r = flour(8);
        r.registered = u"1391/05/10"_s;
        r.expires = u"1391/05/10"_s;
        // toLongLong turns an empty text into 0, so whether a code was entered has to be passed
        // apart from the number.
        bool codeGiven = true;
        if (field == u"code"_s) {
            codeGiven = !value.isEmpty();
            r.code = value.toLongLong();
        } else if (field == u"name"_s) {
            r.name = value;
        } else if (field == u"unit"_s) {
            r.unit = QVariant();
        } else if (field == u"warehouse"_s) {
            r.warehouse = QVariant();
        } else if (field == u"expires"_s) {
            r.expires = value;
        }
        const Refusable refusal =
            checkKala(m_db->db(), r, edit ? FormMode::Edit : FormMode::Insert, codeGiven);
        QCOMPARE(refusal ? refusal->text : QString(), message);
        QCOMPARE(refusal ? refusal->field : QString(), focus);
    }

    void deleteKeepsToTheOpeningLine_data()
    {
        QTest::addColumn<bool>("purchased");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("only its opening line") << false << true;
        QTest::newRow("with a purchase line") << true << false;
    }

    void deleteKeepsToTheOpeningLine()
    {
        QFETCH(bool, purchased);
        QFETCH(bool, deleted);
        saveKala(m_db->db(), flour(1), FormMode::Insert);
        addLine(InvoiceKind::Sale, 1); // a food of the same code counts for nothing
        if (purchased)
            addLine(InvoiceKind::Purchase, 1);
        if (deleted)
            m_desktop->answerConfirm(6);
        // The opening line itself counts as a use, so allowedUses is 1. The purchase makes it two
        // and stops the delete.
        const DeleteResult result =
            guardedDelete({.formName = u"fr_listKala"_s,
                           .place = u"ليست مواد اوليه/آرد 1"_s,
                           .guard = u"SP_D_Kala"_s,
                           .code = 1,
                           .allowedUses = 1,
                           .remove = [](const QSqlDatabase &db) { return deleteKala(db, 1); }});
        QCOMPARE(result, deleted ? DeleteResult::Deleted : DeleteResult::InUse);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BKala"_s), deleted ? 0 : 1);
        // Lines other than sales: the opening line goes with the material, or it and the purchase
        // both stay. The sale line, counted next, stays in either case.
        QCOMPARE(count(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact06 = 1 AND DFact02 <> 1"_s),
                 deleted ? 0 : 2);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact02 = 1"_s), 1);
        if (!deleted)
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه حذف نداريد"_s});
    }

    void pickerFindsCodesHoldingTheDigits()
    {
        for (qint64 code : {1, 2, 10, 21})
            addMaterial(code, u"کالا %1"_s.arg(code), 100);
        addMaterial(3, u"زعفران"_s, 100);
        // With true the text is looked for anywhere in the code: 1 finds 1, 10 and 21 but neither
        // 2 nor 3. With false it is looked for in the name.
        QCOMPARE(codes(kalaPickerSearch(true, u"1"_s)), (QList<qint64>{1, 10, 21}));
        QCOMPARE(codes(kalaPickerSearch(false, u"زعف"_s)), (QList<qint64>{3}));
        QCOMPARE(codes(kalaPickerSearch(true, QString())).size(), 5);
        // The quote is searched for as part of a name. Read as SQL, the OR 1=1 would bring back
        // rows instead of none.
        QCOMPARE(codes(kalaPickerSearch(false, u"' OR 1=1 --"_s)), QList<qint64>{});
    }

    void listFilters_data()
    {
        // The filter name picks a branch in the test; a name without a branch, like the empty one,
        // searches unfiltered.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("none") << "" << QList<qint64>{1, 2, 3};
        QTest::newRow("code up to") << "codeTo" << QList<qint64>{1, 2};
        QTest::newRow("code between") << "codeBetween" << QList<qint64>{2, 3};
        QTest::newRow("registered from") << "registeredFrom" << QList<qint64>{2, 3};
        QTest::newRow("maximum 0") << "maximum0" << QList<qint64>{1, 3};
        QTest::newRow("name with a quote") << "quote" << QList<qint64>{3};
        QTest::newRow("unit") << "unit" << QList<qint64>{2};
        QTest::newRow("price and warehouse") << "priceWarehouse" << QList<qint64>{3};
        // A ticked box with nothing chosen finds nothing; it is not the same as a box left
        // unticked.
        QTest::newRow("warehouse ticked, none chosen") << "warehouseNone" << QList<qint64>{};
        QTest::newRow("unit ticked, none chosen") << "unitNone" << QList<qint64>{};
    }

    void listFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QList<qint64>, expected);
        const QSqlDatabase db = m_db->db();
        // Material a is registered before 1405; b alone has the second unit and a maximum of 40; c
        // alone has the quoted name, the price 5000 and warehouse 2. That is how the filters tell
        // the three apart.
        KalaRecord a = flour(1);
        a.registered = u"1404/12/01"_s;
        a.expires = u"1405/12/01"_s;
        // The combos list the units and warehouses the materials name.
        addUnit(u"کيلو"_s);
        const int unit = addUnit(u"ليتر"_s);
        addWarehouse(1, u"انبار 1"_s);
        addWarehouse(2, u"انبار 2"_s);
        KalaRecord b = flour(2);
        b.unit = unit;
        b.maximum = 40;
        KalaRecord c = flour(3);
        c.name = u"روغن 'ممتاز'"_s;
        c.price = 5000;
        c.warehouse = 2;
        for (const KalaRecord &r : {a, b, c})
            saveKala(db, r, FormMode::Insert);
        Tfr_listKala list;
        list.show();
        // The lower field is not filled in, so the range is open below and finds 1 and 2.
        if (filter == u"codeTo"_s) {
            list.chb_code->setChecked(true);
            list.ed_code2->setText(u"2"_s);
        } else if (filter == u"codeBetween"_s) {
            list.chb_code->setChecked(true);
            list.ed_code1->setText(u"2"_s);
            list.ed_code2->setText(u"3"_s);
        } else if (filter == u"registeredFrom"_s) {
            list.chb_date_sabt->setChecked(true);
            list.ed_date_sabt1->setDate(u"1405/01/01"_s);
            // The empty date leaves the range open above; taken as a real limit it would find
            // nothing.
            list.ed_date_sabt2->setDate(u"1300/00/00"_s);
        } else if (filter == u"maximum0"_s) {
            list.chb_hadeaksar->setChecked(true);
            // Ticked with its 0 untouched, the filter looks for a maximum of 0 and finds 1 and 3,
            // where none was set.
            QCOMPARE(list.ed_hadeaksar->text(), u"0"_s);
        } else if (filter == u"quote"_s) {
            list.chb_name->setChecked(true);
            list.ed_name->setText(u"'ممتاز'"_s);
        } else if (filter == u"unit"_s) {
            list.chb_vahed->setChecked(true);
            list.cmb_vahed->setCode(unit);
        } else if (filter == u"priceWarehouse"_s) {
            list.chb_price->setChecked(true);
            // The comma only groups digits, so the limit is 1000: c at 5000 passes, a and b at 800
            // do not.
            list.ed_price1->setText(u"1,000"_s);
            list.chb_anbar->setChecked(true);
            list.cmb_anbar->setCode(2);
        } else if (filter == u"warehouseNone"_s) {
            list.chb_anbar->setChecked(true);
        } else if (filter == u"unitNone"_s) {
            list.chb_vahed->setChecked(true);
        }
        // The search runs once the fields are set. The codes are gathered in the grid's order, so
        // they must also come out sorted.
        list.search();
        QList<qint64> shown;
        for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
            shown.append(list.DBGrid1->value(row, u"Kala01"_s).toLongLong());
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(tst_kala_store)
#include "tst_kala_store.moc"
