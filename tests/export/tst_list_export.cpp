/*
 * Runs exportList() against a test database and a scripted desktop and checks what each outcome
 * leaves behind. Each test builds a model, passes it with kList and a writing routine, then checks
 * the returned bool and, as the case needs, the file, the desktop's opened paths and messages, and
 * the rows in BInOutUser and BLog. A finished export leaves one audit row, a failed one a log
 * entry, an empty or cancelled one neither. The counts are absolute, so earlier matching rows
 * would spoil them.
 */
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/wait.h"
#include "export/Excel.h"
#include "export/list_export.h"

#include "database_test.h"
#include "list_model.h"
#include "scripted_desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Also supplies the keys for the two row counts below. Its last text becomes the file name, which
// is why the tests look for Excel/Hazine.xlsx.
const ListExport kList{u"fr_List_Hazine"_s, u"ليست هزينه ها"_s, u"Hazine"_s};

int auditRows()
{
    return sqlValue(u"SELECT COUNT(*) FROM BInOutUser WHERE inus05 = :p1 AND inus07 = :p2"_s,
                    {{"p1", kList.place}, {"p2", u"اکسل"_s}})
        .toInt();
}

// Filters on the form name alone, so a log entry counts whatever its description; routineThrows()
// reads the text itself.
int logRows()
{
    return sqlValue(u"SELECT COUNT(*) FROM BLog WHERE FormName = :p1"_s, {{"p1", kList.formName}})
        .toInt();
}

bool writeExpenses(QAbstractItemModel &model, const QString &path)
{
    return ExportExpensesToExcel(model, path);
}

} // namespace

class tst_list_export : public DatabaseTest {
    Q_OBJECT

private slots:
    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init() returns only from that function, so without this test
        // the setup would go on with a broken fixture.
        if (QTest::currentTestFailed())
            return;
        Tfr_dm::instance().UserCode = 1;
    }

    void emptyList()
    {
        auto model = m_lists.make({u"Acct01"_s, u"Acct02"_s, u"Acct03"_s}, {});
        // The routine returns true, so a mistaken call would pass for a finished write; the flag
        // exposes it.
        bool called = false;
        QVERIFY(!exportList(kList, *model, [&](QAbstractItemModel &, const QString &) {
            called = true;
            return true;
        }));
        QVERIFY(!called);
        // Comparing the whole list also rules out a second message. The extra parentheses keep the
        // commas inside the braces from splitting the macro's arguments.
        QCOMPARE(m_desktop->shown, (QList<ScriptedDesktop::Shown>{
                                       {u"message"_s, u"پيام"_s, u"اطلاعاتي وجود ندارد"_s}}));
        QVERIFY(m_desktop->opened.isEmpty());
        QCOMPARE(auditRows(), 0);
        QCOMPARE(logRows(), 0);
    }

    void written()
    {
        auto model = m_lists.make({u"Acct01"_s, u"Acct02"_s, u"Acct03"_s},
                                  {{1, u"آب"_s, 1000.0}, {2, u"برق"_s, 2500.0}});
        QVERIFY(exportList(kList, *model, writeExpenses));
        const QString path = QDir(m_db->folder()).filePath(u"Excel/Hazine.xlsx"_s);
        QVERIFY(QFile::exists(path));
        // Readable by its owner only, like the databases.
        QCOMPARE(QFileInfo(path).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QCOMPARE(m_desktop->opened, QStringList{path});
        QCOMPARE(auditRows(), 1);
        QCOMPARE(logRows(), 0);
        QVERIFY(m_desktop->shown.isEmpty());
    }

    // No program opens the file: the user is told where it was written, and the export
    // still counts as done.
    void nothingOpensTheFile()
    {
        auto model = m_lists.make({u"Acct01"_s, u"Acct02"_s, u"Acct03"_s}, {{1, u"آب"_s, 1.0}});
        m_desktop->setDesktopResults(false, true, true);
        QVERIFY(exportList(kList, *model, writeExpenses));
        const QString path = QDir(m_db->folder()).filePath(u"Excel/Hazine.xlsx"_s);
        QVERIFY(QFile::exists(path));
        const QStringList messages = m_desktop->takeMessages();
        // Checked before indexing: a failed QCOMPARE returns, so at(0) is not reached on an empty
        // list.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.at(0).contains(QDir::toNativeSeparators(path)), qPrintable(messages[0]));
        QCOMPARE(auditRows(), 1);
    }

    // The export folder cannot be made (a file stands in its way): the writer tells
    // why, the failure is logged, nothing is opened and no audit row is written.
    void unwritableFolder()
    {
        const QString blocker = QDir(m_db->folder()).filePath(u"blocker"_s);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The path runs through a plain file, so making the folder fails whatever the user's
        // rights, even for the superuser.
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", blocker + u"/Excel"_s}});

        auto model = m_lists.make({u"Acct01"_s, u"Acct02"_s, u"Acct03"_s}, {{1, u"آب"_s, 1.0}});
        QVERIFY(!exportList(kList, *model, writeExpenses));
        QVERIFY(m_desktop->opened.isEmpty());
        QCOMPARE(auditRows(), 0);
        QCOMPARE(logRows(), 1);
        const QStringList messages = m_desktop->takeMessages();
        // The order counts: the message with the file's name comes first, then the general one.
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages.at(0).contains(u"Hazine.xlsx"_s));
        QCOMPARE(messages.at(1), u"در برنامه خطايي رخ داده است"_s);
    }

    // The user stops the export from the wait form: no file under the list's name,
    // nothing opened, told, logged or audited.
    void cancelled()
    {
        QList<QVariantList> rows;
        for (int i = 1; i <= 200; ++i)
            rows.append({i, u"هزينه %1"_s.arg(i), i * 1000.5});
        auto model = m_lists.make({u"Acct01"_s, u"Acct02"_s, u"Acct03"_s}, rows);
        // The signal is delivered directly, so the click lands inside the running export. Changes
        // while the form is hidden are passed over.
        auto watch = connect(frm_wait()->bar, &QProgressBar::valueChanged, this, [] {
            if (frm_wait()->isVisible())
                frm_wait()->btn_cancel->click();
        });
        const bool written = exportList(kList, *model, writeExpenses);
        // The test object lives on after this function, so a connection left behind could cancel
        // later exports.
        disconnect(watch);
        QVERIFY(!written);
        QVERIFY(!QFile::exists(QDir(m_db->folder()).filePath(u"Excel/Hazine.xlsx"_s)));
        QVERIFY(m_desktop->opened.isEmpty());
        QVERIFY(m_desktop->shown.isEmpty());
        QCOMPARE(auditRows(), 0);
        QCOMPARE(logRows(), 0);
    }

    // A routine that throws is logged the same way.
    void routineThrows()
    {
        // One row is needed to get past the check for an empty list; the routine itself ignores
        // the model.
        auto model = m_lists.make({u"Acct01"_s, u"Acct02"_s}, {{1, u"آب"_s}});
        QVERIFY(!exportList(kList, *model, [](QAbstractItemModel &, const QString &) -> bool {
            throw DbError(u"the list's query failed"_s, u"SELECT"_s);
        }));
        QVERIFY(m_desktop->opened.isEmpty());
        QCOMPARE(auditRows(), 0);
        QCOMPARE(sqlValue(u"SELECT Description FROM BLog WHERE FormName = :p1"_s,
                          {{"p1", kList.formName}})
                     .toString(),
                 u"the list's query failed"_s);
    }

private:
    ListModels m_lists;
};

QTEST_MAIN(tst_list_export)
#include "tst_list_export.moc"
