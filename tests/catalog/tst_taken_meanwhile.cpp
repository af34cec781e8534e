// A code the user typed, or a name a register keeps once, that another station saves
// after the form's own check: the save itself refuses it at once, in the form's words,
// and writes nothing, on both backends. The other station is a second connection.

#include "catalog/kala_store.h"
#include "catalog/menu_store.h"
#include "catalog/register.h"
#include "catalog/register_store.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/form_commands.h"
#include "database_test.h"
#include "payroll/register.h"
#include "sales/party_store.h"
#include "sales/small_register_store.h"
#include "shell/route_store.h"
#include "treasury/bank_account_store.h"
#include "treasury/bank_store.h"
#include "treasury/pos_store.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The form's message, empty when the save went through.
using Save = std::function<QString(const QSqlDatabase &)>;

QString textOf(const Refusable &refusal)
{
    return refusal ? refusal->text : QString();
}

// One register: what the other station writes first, the save this station makes
// after its form's check passed, the message it must get, and the rows that must be
// there once, the other station's.
struct Case {
    QString otherStation;
    QString otherName; // bound as :p1 in its statement
    Save check;        // none where the form leaves every check to its save
    Save save;
    QString message;
    QString count;
    // The register's lock, for a name: its table and key column.
    QString table = {};
    QString key = {};
};

AnbarRecord warehouse(int code, const QString &name)
{
    return {code, name, 1, u"021-88776655"_s, u"تهران، خيابان وليعصر"_s, {}};
}

KalaRecord material(qint64 code, const QString &name)
{
    KalaRecord r;
    r.code = code;
    r.name = name;
    r.unit = 1;
    r.warehouse = 1;
    r.price = 1'250'000.5;
    r.opening = 2'500'000.5;
    r.registered = u"1405/01/01"_s;
    r.expires = u"1405/12/29"_s;
    return r;
}

FoodRecord food(qint64 code, const QString &name)
{
    FoodRecord r;
    r.code = code;
    r.name = name;
    r.group = 1;
    r.price = 4'850'000;
    return r;
}

PartyRecord party(double code, const QString &name)
{
    PartyRecord p;
    p.code = code;
    p.name = name;
    p.group = 1;
    p.role = 0;
    p.mobile1 = u"09121234567"_s;
    return p;
}

Case caseOf(const QString &name)
{
    // The two stations type a name's yeh and kaf the two ways: one name all the same.
    const QString otherStore = u"انبار مركزی شعبه یك"_s;
    const QString store = u"انبار مرکزي شعبه يک"_s;
    const QString otherRice = u"برنج ایرانی درجه یك"_s;
    const QString rice = u"برنج ايراني درجه يک"_s;
    const QString otherKebab = u"چلو كباب كوبیده مخصوص"_s;
    const QString kebab = u"چلو کباب کوبيده مخصوص"_s;
    const QString otherBank = u"بانك ملی ایران"_s;
    const FormMode insert = FormMode::Insert;
    if (name == u"warehouse code"_s)
        return {u"INSERT INTO BAnbar (Anbar01, Anbar02, Anbar03) VALUES (1201, :p1, 1)"_s,
                u"سردخانه"_s,
                [=](const QSqlDatabase &db) {
                    return textOf(checkAnbar(db, warehouse(1201, store), insert, true));
                },
                [=](const QSqlDatabase &db) {
                    return textOf(saveAnbar(db, warehouse(1201, store), insert));
                },
                u"کد انبار تکراري مي باشد"_s,
                u"SELECT COUNT(*) FROM BAnbar WHERE Anbar01 = 1201"_s};
    if (name == u"warehouse name"_s)
        return {u"INSERT INTO BAnbar (Anbar01, Anbar02, Anbar03) VALUES (1201, :p1, 1)"_s,
                otherStore,
                [=](const QSqlDatabase &db) {
                    return textOf(checkAnbar(db, warehouse(1202, store), insert, true));
                },
                [=](const QSqlDatabase &db) {
                    return textOf(saveAnbar(db, warehouse(1202, store), insert));
                },
                u"نام انبار تکراري مي باشد"_s,
                u"SELECT COUNT(*) FROM BAnbar"_s,
                u"BAnbar"_s,
                u"Anbar01"_s};
    if (name == u"material code"_s)
        return {
            u"INSERT INTO BKala (Kala01, Kala02, Kala03, Kala04) VALUES (1000001, :p1, 1, 1)"_s,
            u"آرد گندم"_s,
            [=](const QSqlDatabase &db) {
                return textOf(checkKala(db, material(1000001, rice), insert, true));
            },
            [=](const QSqlDatabase &db) {
                return textOf(saveKala(db, material(1000001, rice), insert));
            },
            u"کد کالا تکراري مي باشد"_s,
            u"SELECT COUNT(*) FROM BKala WHERE Kala01 = 1000001"_s};
    if (name == u"material name"_s)
        return {
            u"INSERT INTO BKala (Kala01, Kala02, Kala03, Kala04) VALUES (1000001, :p1, 1, 1)"_s,
            otherRice,
            [=](const QSqlDatabase &db) {
                return textOf(checkKala(db, material(1000002, rice), insert, true));
            },
            [=](const QSqlDatabase &db) {
                return textOf(saveKala(db, material(1000002, rice), insert));
            },
            u"نام کالا تکراري مي باشد"_s,
            u"SELECT COUNT(*) FROM BKala"_s,
            u"BKala"_s,
            u"Kala01"_s};
    if (name == u"menu item code"_s)
        return {u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03) VALUES (301, :p1, 1)"_s,
                u"جوجه کباب"_s,
                [=](const QSqlDatabase &db) {
                    return textOf(checkFood(db, food(301, kebab), insert, true, true));
                },
                [=](const QSqlDatabase &db) {
                    return textOf(saveFood(db, food(301, kebab), 1, insert));
                },
                u"کد غذا تکراري مي باشد"_s,
                u"SELECT COUNT(*) FROM BFoodMenu WHERE FoodM01 = 301"_s};
    if (name == u"menu item name"_s)
        return {u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03) VALUES (301, :p1, 1)"_s,
                otherKebab,
                [=](const QSqlDatabase &db) {
                    return textOf(checkFood(db, food(302, kebab), insert, true, true));
                },
                [=](const QSqlDatabase &db) {
                    return textOf(saveFood(db, food(302, kebab), 1, insert));
                },
                u"نام غذا تکراري مي باشد"_s,
                u"SELECT COUNT(*) FROM BFoodMenu"_s,
                u"BFoodMenu"_s,
                u"FoodM01"_s};
    if (name == u"bank name"_s)
        // The bank, bank-account and terminal forms leave every check to their save.
        return {u"INSERT INTO BBank (Bank02) VALUES (:p1)"_s,
                otherBank,
                {},
                [](const QSqlDatabase &) {
                    return textOf(BankStore().save(u"بانک ملي ايران"_s, true));
                },
                u"نام بانک تکراري مي باشد"_s,
                u"SELECT COUNT(*) FROM BBank"_s,
                u"BBank"_s,
                u"Bank01"_s};
    if (name == u"bank account code"_s)
        return {u"INSERT INTO BBankAccount (BAcc01, BAcc02, BAcc05) VALUES (12, 1, :p1)"_s,
                u"0101-112233-1"_s,
                {},
                [](const QSqlDatabase &) {
                    BankAccount a;
                    a.code = 12;
                    a.bank = 1;
                    a.number = u"0102-998877-1"_s;
                    a.amount = 1'500'000'000'000;
                    return textOf(BankAccountStore().save(a, true));
                },
                u"کد حساب بانکي تکراري مي باشد"_s,
                u"SELECT COUNT(*) FROM BBankAccount WHERE BAcc01 = 12"_s};
    if (name == u"card terminal code"_s)
        return {
            u"INSERT INTO BDevicePos (Pos01, Pos02, Pos06) VALUES (4, 12, :p1)"_s,
            u"صندوق يک"_s,
            {},
            [](const QSqlDatabase &) {
                return textOf(PosStore().save({4, 12, u"7788"_s, true, true, u"سالن"_s}, true));
            },
            u"کد پايانه تکراري مي باشد"_s,
            u"SELECT COUNT(*) FROM BDevicePos WHERE Pos01 = 4"_s};
    if (name == u"party code"_s)
        // The card leaves the code's check to its save.
        return {u"INSERT INTO BCustomer (Cust01, Cust02, Cust03) VALUES (1000007, :p1, 1)"_s,
                u"رضا"_s,
                {},
                [](const QSqlDatabase &db) {
                    return saveParty(db, party(1000007, u"محمدرضا حسيني"_s), FormMode::Insert,
                                     u"1405/09/26"_s)
                        .message;
                },
                u"کد تکراري مي باشد"_s,
                u"SELECT COUNT(*) FROM BCustomer WHERE Cust01 = 1000007"_s};
    if (name == u"route title"_s)
        // The route form leaves its check to its save.
        return {u"INSERT INTO BDefinePath (DPath02) VALUES (:p1)"_s,
                u"ونک - ميرداماد - جردن"_s,
                {},
                [](const QSqlDatabase &) {
                    return SaveRoute(std::nullopt, u"ونک - ميرداماد - جردن"_s, QString()) ==
                                   RouteSave::Duplicate
                               ? u"عنوان مسير تکراري مي باشد"_s
                               : QString();
                },
                u"عنوان مسير تکراري مي باشد"_s,
                u"SELECT COUNT(*) FROM BDefinePath"_s,
                u"BDefinePath"_s,
                u"DPath01"_s};
    // A register of the small-register form: a customer group's code.
    return {u"INSERT INTO BCustomerGroup (CustG01, CustG02) VALUES (9, :p1)"_s,
            u"همکاران"_s,
            [](const QSqlDatabase &db) {
                return SmallRegisterStore(db, customerGroupRegister()).codeTaken(9) ? u"taken"_s
                                                                                    : QString();
            },
            [](const QSqlDatabase &db) {
                const auto saved = SmallRegisterStore(db, customerGroupRegister())
                                       .save(FormMode::Insert, 9, {{u"CustG02"_s, u"مشتريان"_s}});
                return saved == SmallRegisterStore::Saved::CodeTaken
                           ? customerGroupRegister().codeDuplicate
                           : QString();
            },
            u"کد گروه تکراري مي باشد"_s,
            u"SELECT COUNT(*) FROM BCustomerGroup WHERE CustG01 = 9"_s};
}

} // namespace

class tst_taken_meanwhile : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCatalog();
        registerPayroll(); // the party card's phone-book mirror
    }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // What the records name: a storekeeper, a unit, a warehouse, a food group, a
        // party group and a bank.
        for (const char *sql :
             {"INSERT INTO BCustomerGroup (CustG01, CustG02) VALUES (1, 'عمومي')",
              "INSERT INTO BCustomer (Cust01, Cust02, Cust03, Cust15) VALUES (1, 'انباردار', 1, "
              "2)",
              "INSERT INTO BVahed (Vahed01, Vahed02) VALUES (1, 'کيلوگرم')",
              "INSERT INTO BAnbar (Anbar01, Anbar02, Anbar03) VALUES (1, 'انبار اصلي', 1)",
              "INSERT INTO BFoodGroup (FoodG01, FoodG02) VALUES (1, 'غذاي اصلي')",
              "INSERT INTO BBank (Bank02) VALUES ('بانک تجارت')"})
            sqlExec(QString::fromUtf8(sql));
    }

    void theSaveRefusesWhatAnotherStationTookSinceTheCheck_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"warehouse code", "warehouse name", "material code", "material name",
              "menu item code", "menu item name", "bank name", "bank account code",
              "card terminal code", "party code", "customer group code", "route title"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void theSaveRefusesWhatAnotherStationTookSinceTheCheck()
    {
        QFETCH(QString, name);
        const Case c = caseOf(name);
        const QSqlDatabase db = m_db->db();
        const int before = sqlValue(db, c.count).toInt();
        if (c.check)
            QCOMPARE(c.check(db), QString());

        {
            ScopedDatabase other(m_db->server(), baseDatabaseName());
            QVERIFY2(other.isOpen(), qPrintable(other.error()));
            sqlExec(other.db(), c.otherStation, {{"p1", c.otherName}});
        }
        // Nothing of the refused save is left beside its row either: no opening-stock
        // line, opening row or phone-book row.
        const QString beside =
            u"SELECT (SELECT COUNT(*) FROM BDetailFact)"
            " + (SELECT COUNT(*) FROM BMali) + (SELECT COUNT(*) FROM BPhoneBook)"_s;
        const int besideBefore = sqlValue(db, beside).toInt();

        QCOMPARE(c.save(db), c.message);
        QCOMPARE(sqlValue(db, c.count).toInt(), before + 1);
        QCOMPARE(sqlValue(db, beside).toInt(), besideBefore);
    }

    // The other station has written the same name and not committed yet when this one
    // saves: this save waits for the register's lock, then finds the name taken. One
    // row stands. (SQLite's write lock holds every save from its BEGIN.)
    void aSaveWaitsForAnotherStationsUnfinishedSave_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"warehouse name", "material name", "menu item name", "bank name", "route title"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void aSaveWaitsForAnotherStationsUnfinishedSave()
    {
        if (!m_db->isPostgres())
            QSKIP("Only one SQLite save writes at a time, from its BEGIN.");
        QFETCH(QString, name);
        const Case c = caseOf(name);
        const QSqlDatabase db = m_db->db();
        const int before = sqlValue(db, c.count).toInt();
        if (c.check)
            QCOMPARE(c.check(db), QString());

        std::atomic<bool> holding = false;
        std::atomic<bool> savedHere = false;
        QString otherError;
        const ServerAddress server = m_db->server();
        std::thread other([&] {
            // A second station: its own connection, used in its own thread only.
            ScopedDatabase station(server, baseDatabaseName());
            const QSqlDatabase odb = station.db();
            try {
                saveUnderFreshNumber(odb, {NumberSeries::codes(c.table, c.key)}, [&](Numbers &n) {
                    n.lock();
                    sqlExec(odb, c.otherStation, {{"p1", c.otherName}});
                    holding = true;
                    // Until this station's save waits for the lock, or is done without it.
                    QElapsedTimer waited;
                    waited.start();
                    while (!savedHere && waited.elapsed() < 20'000 &&
                           sqlValue(odb, u"SELECT COUNT(*) FROM pg_locks"
                                         " WHERE locktype = 'advisory' AND NOT granted"_s)
                                   .toInt() == 0)
                        QThread::msleep(5);
                });
            } catch (const DbError &e) {
                otherError = e.message();
            }
        });
        QElapsedTimer waited;
        waited.start();
        while (!holding && waited.elapsed() < 20'000)
            QThread::msleep(5);
        const QString told = holding ? c.save(db) : QString();
        savedHere = true;
        other.join();
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        QVERIFY(holding);
        QCOMPARE(told, c.message);
        QCOMPARE(sqlValue(db, c.count).toInt(), before + 1);
    }
};

QTEST_MAIN(tst_taken_meanwhile)
#include "tst_taken_meanwhile.moc"
