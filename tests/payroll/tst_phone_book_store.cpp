// Phone-book entries: what a save asks for, codes taken at the save, bound searches.
#include "core/db/query.h"
#include "database_test.h"
#include "payroll/phone_book_store.h"
#include "payroll/register.h"
#include "sales/register.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fills in what a save needs: a name, a group and one number. The first mobile has a space at each
// end, so that codesAndNumbers can check that the stored number is trimmed to 09120000000.
PhoneEntry entry(const QString &name)
{
    PhoneEntry e;
    e.name = name;
    e.group = 1;
    e.mobile1 = u" 09120000000 "_s;
    return e;
}

// Runs the built search with its own parameters and returns the names in the order the query gives
// them. The callers compare whole lists, so they check the row order too.
QStringList names(const QSqlDatabase &db, const PhoneSearch &search)
{
    const PhoneBookQuery q = phoneBookQuery(search);
    QSqlQuery rows = sqlExec(db, q.sql, q.params);
    QStringList out;
    while (rows.next())
        out << rows.value(u"Phone02"_s).toString();
    return out;
}

} // namespace

class tst_phone_book_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerPayroll();
    }
    void init() { DatabaseTest::init(); }
    void cleanup() { DatabaseTest::cleanup(); }

    void whatASaveAsksFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("mobile2");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("only the second mobile")
            << u"علي"_s << true << u"0912"_s << u""_s << QString();
        // A fax is not enough: the entry has a name and a group but is refused because no
        // telephone number is given.
        QTest::newRow("only a fax")
            << u"علي"_s << true << u""_s << u"021"_s << u"حداقل يک شماره تلفن بايد وارد کنيد"_s;
        // The name is two spaces rather than an empty text, so a name that is blank once trimmed
        // must count as missing.
        QTest::newRow("no name") << u"  "_s << true << u"0912"_s << u""_s
                                 << u"لطفا نام و نام خانوادگي را وارد نمائيد"_s;
        QTest::newRow("no group") << u"علي"_s << false << u"0912"_s << u""_s
                                  << u"لطفا نام گروه را انتخاب نمائيد"_s;
    }
    void whatASaveAsksFor()
    {
        QFETCH(QString, name);
        QFETCH(bool, grouped);
        QFETCH(QString, mobile2);
        QFETCH(QString, fax);
        QFETCH(QString, refusal);
        PhoneEntry e = entry(name);
        // entry() has already filled the first mobile. Left in place, it would let the row with
        // only a fax be saved.
        e.mobile1.clear();
        e.mobile2 = mobile2;
        e.fax = fax;
        if (!grouped)
            e.group = QVariant();

        const PhoneEntrySave saved = savePhoneEntry(m_db->db(), e, FormMode::Insert);

        // A save without a refusal is compared as an empty text. The row count then shows that a
        // refused save wrote nothing.
        QCOMPARE(saved.refusal ? saved.refusal->text : QString(), refusal);
        QCOMPARE(sqlValue(m_db->db(), u"SELECT COUNT(*) FROM BPhoneBook"_s).toInt(),
                 refusal.isEmpty() ? 1 : 0);
    }

    // A new entry's code follows the largest one, taken at the save; an edit keeps it.
    void codesAndNumbers()
    {
        const QSqlDatabase db = m_db->db();
        // Code 5 is the largest one here, so the next save must take 6. The 9 in Phone03 is there
        // to be found unchanged after the edit.
        sqlExec(db, u"INSERT INTO BPhoneBook (Phone01, Phone02, Phone03) VALUES (5, 'x', 9)"_s);
        const PhoneEntrySave saved = savePhoneEntry(db, entry(u"رضا"_s), FormMode::Insert);
        QCOMPARE(saved.code, 6);
        QCOMPARE(sqlValue(db, u"SELECT Phone07 FROM BPhoneBook WHERE Phone01 = 6"_s).toString(),
                 u"09120000000"_s);

        PhoneEntry edited = entry(u"رضا رضايي"_s);
        // The code picks the row to edit; entry() does not set one.
        edited.code = 5;
        QVERIFY(!savePhoneEntry(db, edited, FormMode::Edit).refusal);
        QCOMPARE(sqlValue(db, u"SELECT Phone02 FROM BPhoneBook WHERE Phone01 = 5"_s).toString(),
                 u"رضا رضايي"_s);
        // The party it mirrors stays.
        QCOMPARE(sqlValue(db, u"SELECT Phone03 FROM BPhoneBook WHERE Phone01 = 5"_s).toInt(), 9);

        deletePhoneEntry(db, 5);
        QCOMPARE(sqlValue(db, u"SELECT COUNT(*) FROM BPhoneBook"_s).toInt(), 1);
    }

    void searchTextsAreBound()
    {
        const QSqlDatabase db = m_db->db();
        // On an empty table the two saves take codes 1 and 2, which is why the search for code 2
        // below finds the second name.
        QVERIFY(!savePhoneEntry(db, entry(u"علي"_s), FormMode::Insert).refusal);
        QVERIFY(!savePhoneEntry(db, entry(u"O'Brien"_s), FormMode::Insert).refusal);

        QCOMPARE(names(db, {}), (QStringList{u"علي"_s, u"O'Brien"_s}));
        QCOMPARE(names(db, {.name = u"'Bri"_s}), QStringList{u"O'Brien"_s});
        // Spliced into the statement, this text would close the quote and match each row. Bound,
        // it is just a name that nobody has.
        QCOMPARE(names(db, {.name = u"' OR 1=1 --"_s}), QStringList());
        QCOMPARE(names(db, {.code = u"2"_s}), QStringList{u"O'Brien"_s});
        QCOMPARE(names(db, {.group = 2}), QStringList());
        // 0912 is the beginning of both stored numbers, so a part of a number is enough to find an
        // entry.
        QCOMPARE(names(db, {.mobile = u"0912"_s}).size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_phone_book_store)
#include "tst_phone_book_store.moc"
