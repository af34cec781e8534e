/*
 * Drives the list of user activity: what it shows for a period and a user, and what it prints and
 * exports. Each case opens a fresh form over four audit rows, two of today and one on either side,
 * divided between two users. The grid is read back as the list of action texts, so a filter is
 * checked by which rows it leaves. Printing and exporting add audit rows to the same table, and
 * those are counted by their action word.
 */
#include "../core/tst_report_pdf.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/report/preview.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "export/Excel.h"
#include "shell/InOutUser.h"
#include "shell/register.h"
#include "widget_testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// 1403/05/10 in the Persian calendar.
const QDateTime Now(QDate(2024, 7, 31), QTime(10, 30));
// Written out by hand, so the form's own conversion of the clock's date is checked against it; it
// has to change together with Now.
const QString Today = u"1403/05/10"_s;

// The action text goes into inus05 and inus07 alike, which gives each row a word of its own to be
// found by in the grid and in print.
void audit(int user, const QString &date, const QString &action)
{
    sqlExec(u"INSERT INTO BInOutUser (inus02, inus03, inus04, inus05, inus06, inus07)"
            " VALUES (:p1, :p2, '09:00:00', :p3, 0, :p3)"_s,
            {{"p1", user}, {"p2", date}, {"p3", action}});
}

// Keeps the order of the grid, so comparing the list checks the sorting as well as the filter.
QStringList gridActions(const StripedGrid *grid)
{
    QStringList actions;
    for (int r = 0; r < grid->rowCount(); ++r)
        actions << grid->value(r, u"inus07"_s).toString();
    return actions;
}

int printAudits()
{
    return sqlValue(u"SELECT COUNT(*) FROM BInOutUser WHERE inus07 = :p1"_s, {{"p1", u"چاپ"_s}})
        .toInt();
}

} // namespace

class tst_InOutUser : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnToday();
    void filters();
    void periodAndUser_data();
    void periodAndUser();
    void userNamesFromTheirRows();
    void printsTheRowsWithItsAudit();
    void exportsTheRowsWithItsAudit();

private:
    // Held by pointer so that init can build it after the rows are in and cleanup can destroy it
    // at a chosen moment.
    std::unique_ptr<Tfr_InOutUser> m_form;
};

void tst_InOutUser::initTestCase()
{
    registerShell();
    // Installed once for all cases, and before any form exists, because the form opens on the
    // clock's current day.
    Clock::install(std::make_unique<FixedClock>(Now));
}

void tst_InOutUser::init()
{
    DatabaseTest::init();
    if (QTest::currentTestFailed())
        return;
    // User 1 is already in the fresh database under the name admin; this adds the second user.
    sqlExec(u"INSERT INTO BUsers (User01, User02, User03, User04, User05)"
            " VALUES (2, 'x', 'ali', '', 0)"_s);
    Tfr_dm::instance().UserCode = 1;
    audit(1, u"1403/05/09"_s, u"yesterday"_s);
    audit(1, Today, u"mine"_s);
    audit(2, Today, u"his"_s);
    audit(2, u"1403/05/11"_s, u"tomorrow"_s);
    // Built only after the audit rows are stored, since the form loads today's rows on opening.
    m_form = std::make_unique<Tfr_InOutUser>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void tst_InOutUser::cleanup()
{
    // The form goes first, so it is no longer alive when the base cleans up.
    m_form.reset();
    DatabaseTest::cleanup();
}

void tst_InOutUser::opensOnToday()
{
    QCOMPARE(m_form->cmb_kind_date->currentText(), u"امروز"_s);
    QCOMPARE(m_form->ed_az->date(), Today);
    QCOMPARE(m_form->ed_ta->date(), Today);
    QVERIFY(!m_form->pnl_search->isVisible());
    // Two of the four rows: those of the day before and the day after are left out by the opening
    // period.
    QCOMPARE(gridActions(m_form->DBGrid1), (QStringList{u"mine"_s, u"his"_s}));
    QCOMPARE(m_form->DBGrid1->value(1, u"UserName"_s).toString(), u"ali"_s);
}

void tst_InOutUser::filters()
{
    StripedGrid *grid = m_form->DBGrid1;
    // All time.
    QTest::mouseClick(m_form->sp_all_date, Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 4);

    // The user box ticked without a user: nothing.
    m_form->act_show_search->trigger();
    // A ticked box with no user chosen must give an empty list, not fall back to all users.
    m_form->chb_username->setChecked(true);
    m_form->act_search->trigger();
    QCOMPARE(grid->rowCount(), 0);

    m_form->cmb_UserName->setCode(2);
    QTest::mouseClick(m_form->btn_search, Qt::LeftButton);
    QCOMPARE(gridActions(grid), (QStringList{u"his"_s, u"tomorrow"_s}));

    // Unticking empties the list and drops the filter.
    m_form->chb_username->setChecked(false);
    // Unticking also clears the chosen user, so ticking again starts without one.
    QVERIFY(!m_form->cmb_UserName->hasChoice());
    // Setting the date reloads the list without a search. The end is still open from the click on
    // all dates, so only yesterday's row drops out.
    m_form->ed_az->setDate(u"1403/05/10"_s);
    QCOMPARE(gridActions(grid), (QStringList{u"mine"_s, u"his"_s, u"tomorrow"_s}));
}

void tst_InOutUser::periodAndUser_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<QVariant>("user");
    QTest::addColumn<QStringList>("actions");

    // This date stands for no limit, at the start of the period as well as at the end.
    const QString open = u"1300/00/00"_s;
    QTest::newRow("one day") << Today << Today << false << QVariant()
                             << QStringList{u"mine"_s, u"his"_s};
    QTest::newRow("from a date on")
        << Today << open << false << QVariant() << QStringList{u"mine"_s, u"his"_s, u"tomorrow"_s};
    QTest::newRow("up to a date")
        << open << u"1403/05/09"_s << false << QVariant() << QStringList{u"yesterday"_s};
    QTest::newRow("one user") << open << open << true << QVariant(2)
                              << QStringList{u"his"_s, u"tomorrow"_s};
    QTest::newRow("one user, one day") << Today << Today << true << QVariant(1)
                                       << QStringList{u"mine"_s};
    QTest::newRow("user ticked, none chosen") << open << open << true << QVariant()
                                              << QStringList{};
}

void tst_InOutUser::periodAndUser()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, byUser);
    QFETCH(QVariant, user);
    QFETCH(QStringList, actions);
    m_form->act_show_search->trigger();
    // The box is set before the user, because unticking it drops the choice.
    m_form->chb_username->setChecked(byUser);
    m_form->cmb_UserName->setCode(user);
    m_form->ed_az->setDate(from);
    m_form->ed_ta->setDate(to);
    // The search runs last, so the result reflects all the filters together.
    m_form->act_search->trigger();
    QCOMPARE(gridActions(m_form->DBGrid1), actions);
}

// A row keeps its place when its user is gone; the name is empty then.
void tst_InOutUser::userNamesFromTheirRows()
{
    sqlExec(u"DELETE FROM BUsers WHERE User01 = 2"_s);
    // Both of today's rows must still come back, so the user's name may only be looked up beside
    // the audit row, never required for it.
    m_form->act_search->trigger();
    QStringList names;
    for (int r = 0; r < m_form->DBGrid1->rowCount(); ++r)
        names << m_form->DBGrid1->value(r, u"UserName"_s).toString();
    QCOMPARE(names, (QStringList{u"admin"_s, QString()}));
}

void tst_InOutUser::printsTheRowsWithItsAudit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"activity.pdf"_s);
    // Queued beforehand, because savePdf asks for the path while the preview is open.
    m_desktop->answerPath(path);
    // Stays at -1 if the preview is never reached, which fails the comparison below.
    int auditsSeen = -1;
    // The print action blocks in the modal preview, so the checks are scheduled first and run
    // inside the preview's own event loop. A failed check there leaves only the lambda.
    QTimer::singleShot(0, this, [&] {
        auto *preview = qobject_cast<report::ReportPreview *>(QApplication::activeModalWidget());
        QVERIFY(preview);
        // One entry while the preview is still open shows that the audit is written before it; the
        // same count afterwards shows that saving the PDF adds none.
        auditsSeen = printAudits();
        QVERIFY(preview->savePdf());
        preview->reject();
    });
    m_form->act_print->trigger();

    QCOMPARE(auditsSeen, 1);
    QCOMPARE(printAudits(), 1);
    QCOMPARE(sqlValue(u"SELECT inus05 FROM BInOutUser WHERE inus07 = :p1"_s, {{"p1", u"چاپ"_s}})
                 .toString(),
             m_form->title().trimmed());
    const QString text = pdf::text(path);
    for (const QString &word : {u"mine"_s, u"his"_s, u"ali"_s, u"admin"_s, Today})
        QVERIFY2(text.contains(word), qPrintable(word));
    // The print holds only the rows the filter shows, not the whole table.
    QVERIFY(!text.contains(u"yesterday"_s));
    // Compatibility normalization folds Arabic presentation forms into plain letters, so the title
    // is searched for in that form.
    QVERIFY(text.contains(u"ليست ريز کارکرد کاربران"_s.normalized(QString::NormalizationForm_KC)));
}

void tst_InOutUser::exportsTheRowsWithItsAudit()
{
    const QString path = ExportFilePath(u"InOutUser"_s);
    m_form->act_excel->trigger();
    // The size of a missing file is 0, so this also proves that the file was written.
    QVERIFY(QFileInfo(path).size() > 0);
    QCOMPARE(m_desktop->opened, QStringList{path});
    QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BInOutUser WHERE inus07 = :p1 AND inus05 = :p2"_s,
                      {{"p1", u"اکسل"_s}, {"p2", m_form->title().trimmed()}})
                 .toInt(),
             1);

    // An empty list writes nothing.
    m_form->ed_az->setDate(u"1404/01/01"_s);
    // The period now starts after its end, which is still today, so no row can match.
    QCOMPARE(m_form->DBGrid1->rowCount(), 0);
    m_form->act_excel->trigger();
    // Only the last message counts here, since the first export may have left its own in the list.
    QCOMPARE(m_desktop->takeMessages().last(), u"اطلاعاتي وجود ندارد"_s);
    // Still only the first export's file: the empty list opened nothing.
    QCOMPARE(m_desktop->opened.size(), 1);
}

QTEST_MAIN(tst_InOutUser)
#include "tst_InOutUser.moc"
