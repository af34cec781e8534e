/*
 * Drives two forms against a database through their edits, buttons and grid: one lists, creates
 * and describes fiscal years and picks the default, the other moves the running program to another
 * year. A created year gets its own database, named NarvekRDB plus the year, which carries its own
 * BYear list, so several checks open a second database beside the current one. Results are read
 * back by SQL, from the grid, and from m_desktop, which collects the messages shown and supplies
 * answers to confirmations. The Tfr_dm instance holds the current user, rights, year and database
 * for the whole process, so init sets them again before each test.
 */
#include "core/dates.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "sales/register.h"
#include "shell/change_year.h"
#include "shell/main.h"
#include "shell/register.h"
#include "shell/rights_store.h"
#include "shell/route_store.h"
#include "shell/yeae_mali.h"
#include "shell/year_store.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// These texts are compared whole with what the forms show, so the elongation marks here and the
// double space in Changed are significant.
const QString Created = u"سال مــالي جديد ايجـــاد شد"_s;
const QString NotCreated = u"سال مالي مورد نظر ايجاد نشده است"_s;
const QString Changed = u"سال مالي  با موفقيت تغيير کرد"_s;

int value(const QSqlDatabase &db, const QString &sql)
{
    // toInt gives 0 for a null or non-numeric value, so an expected 0 does not by itself prove
    // that a row was found.
    return sqlValue(db, sql).toInt();
}

// Scans the grid from the top and returns the first row showing the year, or -1 when none does.
// Callers look the row up again before each click instead of keeping an index, which a reloaded
// grid could make stale.
int rowOf(Tfr_yeae_mali &form, int year)
{
    for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
        if (form.DBGrid1->value(row, u"Year01"_s).toInt() == year)
            return row;
    return -1;
}

// Sets all four flags of one form's right together, in memory only; the rights stored in the
// database stay as they are.
void grant(int code, bool granted)
{
    Tfr_dm::instance().Rights.at(code) = {granted, granted, granted, granted};
}

} // namespace

class tst_yeae_mali : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerShell();
        registerSales();
        registerTreasury();
    }
    void init()
    {
        // A failed check inside the base init returns only from that function, so the failure has
        // to be tested here before m_db is used.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // The years' databases are reached with the login of ServerName.txt.
        m_db->writeServerNameFile();
        // changeYear ends with the instance pointing at year 1393, so the year and database are
        // put back here, whatever test ran before.
        Tfr_dm &dm = Tfr_dm::instance();
        dm.UserCode = 1;
        dm.LoginName = u"admin"_s;
        dm.FiscalYear = JalaliToday().left(4);
        dm.DatabaseName = baseDatabaseName();
        grant(Tfr_yeae_mali::MenuCode, true);
    }
    void cleanup() { DatabaseTest::cleanup(); }

    void addEditAndMakeDefault()
    {
        Tfr_yeae_mali form;
        form.show();
        // The proposed code is one above the default year: with 1403 as the default, the box opens
        // with 1404.
        const int own = value(m_db->db(), u"select Year01 from BYear where Year03 = 1"_s);
        QCOMPARE(form.ed_code->text(), QString::number(own + 1));
        keepPicture(&form, u"yeae_mali"_s);

        form.ed_code->setText(u"1393"_s);
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{Created});
        QVERIFY(databaseExists(m_db->server(), u"NarvekRDB1393"_s));
        // No description was typed, so the stored one is built from the year.
        QCOMPARE(sqlValue(u"select Year02 from BYear where Year01 = 1393"_s).toString(),
                 u"سال مالي 1393"_s);
        // Descending order puts the newest log row first, and that is the value sqlValue reads.
        QCOMPARE(sqlValue(u"select inus07 from BInOutUser order by inus01 desc"_s).toString(),
                 u"ثبت"_s);
        QVERIFY(rowOf(form, 1393) >= 0);

        // Again: the year is listed already.
        form.ed_code->setText(u"1393"_s);
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"سال مالي وارد شده تکراري مي باشد"_s});

        // Editing the default year's description leaves it the default.
        form.DBGrid1CellClick(rowOf(form, own));
        QVERIFY(form.ed_code->isReadOnly());
        form.ed_exp->setText(u"سال اول"_s);
        clickButton(form, u"btn_sabt"_s);
        // takeMessages also empties the collected list, so this sees only what the edit showed:
        // nothing.
        QVERIFY(m_desktop->takeMessages().isEmpty());
        QCOMPARE(value(m_db->db(), u"select Year01 from BYear where Year03 = 1"_s), own);

        // The default switch asks, needs the edit right, and reaches every database.
        grant(Tfr_yeae_mali::MenuCode, false);
        // No answer is prepared here because the missing right is reported before the question is
        // reached.
        form.DBGrid1DblClick(rowOf(form, 1393));
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه ويرايش نداريد"_s});
        QCOMPARE(value(m_db->db(), u"select Year01 from BYear where Year03 = 1"_s), own);
        grant(Tfr_yeae_mali::MenuCode, true);
        // The answer must be set before the double click, since the question is asked inside that
        // call.
        m_desktop->answerConfirm(Desktop::No);
        form.DBGrid1DblClick(rowOf(form, 1393));
        QCOMPARE(value(m_db->db(), u"select Year01 from BYear where Year03 = 1"_s), own);
        m_desktop->answerConfirm(Desktop::Yes);
        form.DBGrid1DblClick(rowOf(form, 1393));
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"سال مالي پيش فرض با موفقيت تغيير کرد"_s});
        ScopedDatabase year(m_db->server(), u"NarvekRDB1393"_s);
        for (const QSqlDatabase &db : {m_db->db(), year.db()})
            QCOMPARE(value(db, u"select Year01 from BYear where Year03 = 1"_s), 1393);
        QCOMPARE(form.DBGrid1->value(rowOf(form, 1393), u"Year03"_s).toInt(), 1);
        keepPicture(&form, u"yeae_mali_default"_s);
    }

    void refusals()
    {
        Tfr_yeae_mali form;
        form.show();
        // The database exists under the year's name but was not made by CreateYear, so the form
        // must refuse it, name it in its single message and leave the list as long as before.
        QCOMPARE(m_db->createDatabase(u"NarvekRDB1394"_s), QString());
        const int listed = value(m_db->db(), u"select count(*) from BYear"_s);
        form.ed_code->setText(u"1394"_s);
        clickButton(form, u"btn_sabt"_s);
        const QStringList shown = m_desktop->takeMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(u"NarvekRDB1394"_s), qPrintable(shown.first()));
        QCOMPARE(value(m_db->db(), u"select count(*) from BYear"_s), listed);

        form.ed_code->clear();
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا سال مالي را وارد نمائيد"_s});

        grant(Tfr_yeae_mali::MenuCode, false);
        form.ed_code->setText(u"1395"_s);
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه درج نداريد"_s});
        // The refusal has to come before any work on the database, so none may exist for 1395.
        QVERIFY(!databaseExists(m_db->server(), u"NarvekRDB1395"_s));
    }

    // Made again over a year whose database is whole but not listed here (its first
    // making stopped there): when the listing fails the form says the database stayed,
    // and it does, with its documents; saved once more, the year is listed.
    void aFailedListingLeavesTheYearsDatabase()
    {
        QCOMPARE(CreateYear(1396, QString()).outcome, YearCreation::Created);
        {
            // The inner scope closes this connection before the form works on the same database.
            // The single invoice is a marker: a count of 1 later shows that the database was kept,
            // not made afresh.
            ScopedDatabase made(m_db->server(), u"NarvekRDB1396"_s);
            sqlExec(made.db(), u"insert into BSarFact (SFact01, SFact02) values (1, 1)"_s);
        }
        sqlExec(u"delete from BYear where Year01 = 1396"_s);
        // The year list here refuses every new row.
        if (m_db->isPostgres()) {
            // PostgreSQL triggers call a separate function, while SQLite takes the refusal in the
            // trigger body; both make the insert into BYear fail with 'busy'.
            sqlExec(u"create function refuse_year() returns trigger as"
                    " $$ begin raise exception 'busy'; end $$ language plpgsql"_s);
            sqlExec(u"create trigger refuse_year before insert on BYear"
                    " for each row execute function refuse_year()"_s);
        } else {
            sqlExec(u"create trigger refuse_year before insert on BYear"
                    " begin select raise(abort, 'busy'); end"_s);
        }
        Tfr_yeae_mali form;
        form.show();
        form.ed_code->setText(u"1396"_s);
        clickButton(form, u"btn_sabt"_s);
        // Then the log's own message, as for every failure it keeps.
        const QStringList shown = m_desktop->takeMessages();
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.first().startsWith(u"ايجاد سال جديد با شکست مواجه شد\n"_s),
                 qPrintable(shown.first()));
        QVERIFY2(shown.first().contains(u"NarvekRDB1396"_s), qPrintable(shown.first()));
        QVERIFY(databaseExists(m_db->server(), u"NarvekRDB1396"_s));
        {
            ScopedDatabase kept(m_db->server(), u"NarvekRDB1396"_s);
            QCOMPARE(value(kept.db(), u"select count(*) from BSarFact"_s), 1);
        }
        QCOMPARE(value(m_db->db(), u"select count(*) from BYear where Year01 = 1396"_s), 0);

        // PostgreSQL needs the table name to drop a trigger; SQLite does not accept one.
        sqlExec(u"drop trigger refuse_year"_s + (m_db->isPostgres() ? u" on BYear"_s : QString()));
        form.ed_code->setText(u"1396"_s);
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{Created});
        QCOMPARE(value(m_db->db(), u"select count(*) from BYear where Year01 = 1396"_s), 1);
        ScopedDatabase kept(m_db->server(), u"NarvekRDB1396"_s);
        QCOMPARE(value(kept.db(), u"select count(*) from BSarFact"_s), 1);
    }

    void changeYear()
    {
        Tfr_dm &dm = Tfr_dm::instance();
        QCOMPARE(CreateYear(1393, QString()).outcome, YearCreation::Created);
        // In the new year the manager holds the right of the year form, here he does not.
        RightsStore::assignAll(1);
        {
            ScopedDatabase year(m_db->server(), u"NarvekRDB1393"_s);
            // With BUserTool emptied in 1393 only, the two databases give user 1 different rights,
            // which shows later whether the switch reloads them.
            sqlExec(year.db(), u"delete from BUserTool"_s);
        }
        Tfr_change_year form;
        form.show();
        QCOMPARE(form.ed_year->value(), dm.FiscalYear.toInt());
        keepPicture(&form, u"change_year"_s);

        // A year without a database is refused before anything changes.
        form.ed_year->setValue(1390);
        clickButton(form, u"OkBitBtn"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{NotCreated});
        QCOMPARE(dm.DatabaseName, baseDatabaseName());

        // A database of the year's name that cannot be opened leaves the old year on.
        if (!m_db->isPostgres()) {
            // In the embedded case a database is a file in the data folder, so this one passes the
            // existence check and fails only on opening. That is why a Yes is prepared for it,
            // while 1390 above is refused before the question.
            QFile file(QDir(m_db->folder()).filePath(u"data/NarvekRDB1396.db"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a database");
            file.close();
            form.ed_year->setValue(1396);
            m_desktop->answerConfirm(Desktop::Yes);
            clickButton(form, u"OkBitBtn"_s);
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"خطا در برقراري ارتباط با بانک"_s});
            QCOMPARE(dm.DatabaseName, baseDatabaseName());
            // The failed attempt must leave a usable connection to the old year, not just its
            // name.
            QVERIFY(dm.connection().isOpen());
        }

        // No keeps the old year and the form open.
        form.ed_year->setValue(1393);
        m_desktop->answerConfirm(Desktop::No);
        clickButton(form, u"OkBitBtn"_s);
        QVERIFY(form.isVisible());
        QCOMPARE(dm.DatabaseName, baseDatabaseName());

        // Loads the rights from the base database, so the access seen here is stored there and its
        // loss after the switch can only come from the new year's data.
        Tfr_main::LoadUserRights();
        QVERIFY(dm.Rights[Tfr_yeae_mali::MenuCode].access);
        m_desktop->answerConfirm(Desktop::Yes);
        clickButton(form, u"OkBitBtn"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{Changed});
        QCOMPARE(dm.DatabaseName, u"NarvekRDB1393"_s);
        QCOMPARE(dm.FiscalYear, u"1393"_s);
        // The same user stays logged in across the switch; only the rights are read again.
        QCOMPARE(int(dm.UserCode), 1);
        QVERIFY(!dm.Rights[Tfr_yeae_mali::MenuCode].access);

        // What is saved now lands in the new year only.
        QCOMPARE(SaveRoute(std::nullopt, u"مسير تازه"_s, QString()), RouteSave::Saved);
        // SaveRoute is given no database, so it writes through the program's current connection.
        // The same query then finds 1 row in the new year and 0 in the base.
        const QString route = u"select count(*) from BDefinePath where DPath02 = 'مسير تازه'"_s;
        QCOMPARE(value(dm.connection(), route), 1);
        ScopedDatabase base(m_db->server(), baseDatabaseName());
        QCOMPARE(value(base.db(), route), 0);
    }
};

// Supplies main, which runs the private slots as tests. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(tst_yeae_mali)
#include "tst_yeae_mali.moc"
