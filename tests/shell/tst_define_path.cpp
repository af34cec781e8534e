/*
 * Drives the form for delivery routes as a user would, filling its two fields and clicking its
 * buttons, then compares BDefinePath, the audit table and the messages with what is expected.
 * Whether a save adds or changes a route depends on the grid row clicked beforehand. Tests start
 * with no routes and build on their own earlier saves, so the order of calls within a test
 * matters.
 */
#include "core/db/query.h"
#include "core/dm.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "shell/define_path.h"
#include "shell/register.h"
#include "shell/route_store.h"
#include "widget_testing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Duplicate = u"عنوان مسير تکراري مي باشد"_s;

// The routes as "title/description", in the order they were added.
QStringList routes()
{
    // A route without a description comes out with a bare slash at the end, as in O'Hare/.
    QStringList rows;
    QSqlQuery q = sqlExec(u"select DPath02, DPath03 from BDefinePath order by DPath01"_s);
    while (q.next())
        rows.append(q.value(0).toString() + u'/' + q.value(1).toString());
    return rows;
}

QStringList auditRows()
{
    // inus05 already holds a slash between the form's title and the route's, hence the bar before
    // the action.
    QStringList rows;
    QSqlQuery q = sqlExec(u"select inus05, inus07 from BInOutUser order by inus01"_s);
    while (q.next())
        rows.append(q.value(0).toString() + u'|' + q.value(1).toString());
    return rows;
}

void type(Tfr_DefinePath &form, const QString &title, const QString &description)
{
    form.ed_title->setText(title);
    form.ed_exp->setText(description);
    QTest::mouseClick(child<QPushButton>(form, u"btn_sabt"_s), Qt::LeftButton);
}

// The grid's row that shows the title.
int rowOf(Tfr_DefinePath &form, const QString &title)
{
    // Matches the whole title, so callers need not know the order in which the grid sorts its
    // rows.
    for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
        if (form.DBGrid1->value(row, u"DPath02"_s).toString() == title)
            return row;
    return -1;
}

} // namespace

class tst_define_path : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerShell(); }
    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        Tfr_dm::instance().UserCode = 1;
    }
    void cleanup() { DatabaseTest::cleanup(); }

    void addAndRename()
    {
        Tfr_DefinePath form;
        form.show();
        QVERIFY(!form.editedRow());
        type(form, u"شمال"_s, u"خيابان وليعصر"_s);
        // A title with a quote is a title like any other.
        type(form, u"O'Hare"_s, QString());
        QVERIFY(m_desktop->takeMessages().isEmpty());
        QCOMPARE(routes(), (QStringList{u"شمال/خيابان وليعصر"_s, u"O'Hare/"_s}));
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QVERIFY(form.ed_title->text().isEmpty());

        form.DBGrid1CellClick(rowOf(form, u"شمال"_s));
        QVERIFY(form.editedRow());
        QCOMPARE(form.ed_exp->text(), u"خيابان وليعصر"_s);
        // Saved again under its own title, with a new description.
        type(form, u"شمال"_s, u"ونک"_s);
        // The row is picked again so that the next save changes this route and does not add one.
        form.DBGrid1CellClick(rowOf(form, u"شمال"_s));
        type(form, u"شمال شهر"_s, u"ونک"_s);
        QVERIFY(m_desktop->takeMessages().isEmpty());
        // The renamed route keeps first place, so its row was changed with its place in the
        // DPath01 order kept.
        QCOMPARE(routes(), (QStringList{u"شمال شهر/ونک"_s, u"O'Hare/"_s}));
        const QString place = u"   .:: تعريف مسير براي ارسال غذا/"_s;
        // Two additions, then two changes; a rename is recorded under the new title.
        QCOMPARE(auditRows(),
                 (QStringList{place + u"شمال|ثبت"_s, place + u"O'Hare|ثبت"_s,
                              place + u"شمال|ويرايش"_s, place + u"شمال شهر|ويرايش"_s}));
    }

    // A title another route has is refused when adding and when renaming alike.
    void duplicateTitleIsRefused()
    {
        Tfr_DefinePath form;
        form.show();
        type(form, u"شمال"_s, QString());
        type(form, u"جنوب"_s, QString());
        // Blanks around a title are ignored in the comparison, so this is the first route's title
        // again.
        type(form, u" شمال "_s, u"x"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{Duplicate});
        form.DBGrid1CellClick(rowOf(form, u"جنوب"_s));
        type(form, u"شمال"_s, QString());
        QCOMPARE(m_desktop->takeMessages(), QStringList{Duplicate});
        QCOMPARE(routes(), (QStringList{u"شمال/"_s, u"جنوب/"_s}));
        // One row for each of the two additions; the refused saves leave none.
        QCOMPARE(auditRows().size(), 2);
    }

    void emptyTitleWritesNothing()
    {
        Tfr_DefinePath form;
        form.show();
        // A title of blanks alone counts as empty, even with a description given.
        type(form, u"  "_s, u"توضيح"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا عنوان مسير را وارد نمائيد"_s});
        QVERIFY(routes().isEmpty());
        QVERIFY(auditRows().isEmpty());
        // "جديد" leaves an edited route for a new one.
        QCOMPARE(SaveRoute(std::nullopt, u"غرب"_s, QString()), RouteSave::Saved);
        // SaveRoute writes past the form, so the grid is opened again before its row 0 is clicked.
        form.DBGrid1->open(Tfr_dm::instance().connection(), Tfr_dm::qry_path());
        form.DBGrid1CellClick(0);
        QVERIFY(form.editedRow());
        QTest::mouseClick(child<QPushButton>(form, u"btn_new"_s), Qt::LeftButton);
        QVERIFY(!form.editedRow());
        QVERIFY(form.ed_title->text().isEmpty());
    }
};

QTEST_MAIN(tst_define_path)
#include "tst_define_path.moc"
