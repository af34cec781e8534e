/*
 * Drives the rights form through its widgets and checks that a user's rights agree in three
 * places: the rows of BUserTool, the yes/no cells of the grid, and the menu and group bar of the
 * main window. Each test starts with user 2 added to the database and a new main window, with user
 * 1 as the current user. Rights reach the menu through login(), or straight from the form when the
 * current user's own rights change.
 */
#include "core/db/query.h"
#include "core/dm.h"
#include "core/widgets/codecombo.h"
#include "database_test.h"
#include "core/form_registry.h"
#include "shell/group_bar.h"
#include "shell/main.h"
#include "shell/register.h"
#include "shell/rights_store.h"
#include "shell/TakhsisMenu.h"
#include "widget_testing.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int User = 2;
// The expense form's menu code, item N13 and the group-bar entry "هزينه".
constexpr int ExpenseCode = 100;

int count(const QString &sql, const SqlParams &params = {})
{
    return sqlValue(sql, params).toInt();
}

QVariant cell(int user, int code, RightColumn column)
{
    return sqlValue(u"SELECT %1 FROM BUserTool WHERE Utl02 = :p1 AND Utl03 = :p2"_s.arg(
                        rightColumnName(column)),
                    {{"p1", user}, {"p2", code}});
}

QPushButton *groupEntry(GroupBar *bar, const QString &caption)
{
    for (int s = 0; s < bar->sectionCount(); ++s)
        for (QPushButton *entry : bar->entries(s))
            if (entry->text() == caption)
                return entry;
    return nullptr;
}

} // namespace

class tst_TakhsisMenu : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerShell(); }
    void init();
    void cleanup();

    void assignThroughTheForm();
    void spaceTogglesTheCurrentRight();
    void revokedRightGatesTheNextLogin();
    void ownChangeReachesTheMenuAtOnce();

private:
    void openForm(QWidget *owner = nullptr);
    void chooseUser(int user);
    int rowOf(int code) const;
    void login(int user);

    std::unique_ptr<Tfr_main> m_main;
    std::unique_ptr<Tfr_TakhsisMenu> m_form;
    int m_expenseOpened = 0;
};

void tst_TakhsisMenu::init()
{
    DatabaseTest::init();
    // A failed check in the base init() returns from that function alone, so the result is asked
    // for here before the database is used.
    if (QTest::currentTestFailed())
        return;
    sqlExec(u"INSERT INTO BUsers (User01, User02, User03, User04, User05)"
            " VALUES (2, 'x', 'ali', '', 0)"_s);
    m_expenseOpened = 0;
    // Opening the expense form counts up and builds nothing, so a test can tell whether a click or
    // a menu action got through.
    FormRegistry::add(u"Tfr_hazine"_s, [this](const FormRequest &) { ++m_expenseOpened; });
    Tfr_dm &dm = Tfr_dm::instance();
    dm.UserCode = 1;
    dm.UserType = 1;
    dm.Rights.clear();
    m_main = std::make_unique<Tfr_main>();
}

void tst_TakhsisMenu::cleanup()
{
    // The form goes first: it may have the main window as its owner, and a Qt parent deletes its
    // children, which would leave m_form to delete it a second time.
    m_form.reset();
    m_main.reset();
    FormRegistry::remove(u"Tfr_hazine"_s);
    Tfr_dm::instance().Rights.clear();
    DatabaseTest::cleanup();
}

void tst_TakhsisMenu::openForm(QWidget *owner)
{
    m_form = std::make_unique<Tfr_TakhsisMenu>(owner);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void tst_TakhsisMenu::chooseUser(int user)
{
    m_form->cmb_UserName->setCode(user);
    m_form->Choose();
}

// The menu code sits in the user role of the title cell. The search covers the group now listed in
// the grid, so a code of another group gives -1.
int tst_TakhsisMenu::rowOf(int code) const
{
    for (int r = 0; r < m_form->DBGrid1->rowCount(); ++r)
        if (m_form->DBGrid1->item(r, 0)->data(Qt::UserRole).toInt() == code)
            return r;
    return -1;
}

void tst_TakhsisMenu::login(int user)
{
    // The user code comes first, since the rights are loaded for the current user; the menu is
    // then set from the loaded rights.
    Tfr_dm::instance().UserCode = qint16(user);
    m_main->LoadUserRights();
    m_main->ApplyMenuRights();
}

void tst_TakhsisMenu::assignThroughTheForm()
{
    openForm();
    QTableWidget *grid = m_form->DBGrid1;

    m_form->btn_takhsis->click();
    QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نام کاربر را انتخاب نمائيد"_s});
    QCOMPARE(count(u"SELECT COUNT(*) FROM BUserTool"_s), 0);

    chooseUser(User);
    QCOMPARE(grid->rowCount(), 0);
    QVERIFY(m_form->btn_takhsis->isEnabled());
    m_form->btn_takhsis->click();
    QCOMPARE(count(u"SELECT COUNT(*) FROM BUserTool WHERE Utl02 = 2"_s),
             count(u"SELECT COUNT(*) FROM BMenu"_s));
    QCOMPARE(grid->rowCount(), count(u"SELECT COUNT(*) FROM BMenu WHERE Menu03 = 1"_s));
    QVERIFY(!m_form->btn_takhsis->isEnabled());
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 1; c < 5; ++c)
            QCOMPARE(grid->item(r, c)->text(), u"بله"_s);

    // The reports show their access column only.
    m_form->rb_report->click();
    QCOMPARE(grid->rowCount(), count(u"SELECT COUNT(*) FROM BMenu WHERE Menu03 = 2"_s));
    QVERIFY(!grid->isColumnHidden(1));
    for (int c = 2; c < 5; ++c)
        QVERIFY(grid->isColumnHidden(c));
    m_form->rb_emkanat1->click();
    QVERIFY(!grid->isColumnHidden(4));

    // A new menu code is offered to him; assigning again adds just that row.
    sqlExec(u"INSERT INTO BMenu (Menu01, Menu02, Menu03, Menu04) VALUES (500, 179, 3, 'new')"_s);
    // The new code was written past the form, so the user is chosen again to make the button see
    // it.
    chooseUser(User);
    QVERIFY(m_form->btn_takhsis->isEnabled());
    m_form->btn_takhsis->click();
    QCOMPARE(count(u"SELECT COUNT(*) FROM BUserTool WHERE Utl02 = 2 AND Utl03 = 179"_s), 1);
    // Equal totals show that the rows he already had were not written twice.
    QCOMPARE(count(u"SELECT COUNT(*) FROM BUserTool WHERE Utl02 = 2"_s),
             count(u"SELECT COUNT(*) FROM BMenu"_s));

    child<QPushButton>(*m_form, u"btn_sabt"_s)->click();
    QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
}

void tst_TakhsisMenu::spaceTogglesTheCurrentRight()
{
    RightsStore::assignAll(User);
    // A right counts as granted when it holds RightCheckValue for its user, code and column; a
    // bare 1 does not match and reads as no.
    sqlExec(u"UPDATE BUserTool SET Utl08 = 1 WHERE Utl02 = 2 AND Utl03 = :p1"_s,
            {{"p1", ExpenseCode}});
    openForm();
    chooseUser(User);
    QTableWidget *grid = m_form->DBGrid1;
    const int row = rowOf(ExpenseCode);
    QVERIFY(row >= 0);
    // 1 typed into the table grants nothing.
    QCOMPARE(grid->item(row, 4)->text(), u"خير"_s);

    grid->setFocus();
    grid->setCurrentCell(row, 2);
    // Space takes a granted right away by writing 0, and the next one writes the check value back
    // rather than 1.
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->item(row, 2)->text(), u"خير"_s);
    QCOMPARE(cell(User, ExpenseCode, RightColumn::Insert).toInt(), 0);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->item(row, 2)->text(), u"بله"_s);
    QCOMPARE(cell(User, ExpenseCode, RightColumn::Insert).toInt(),
             RightCheckValue(User, ExpenseCode, RightColumn::Insert));

    // A refused cell that holds a wrong value, not 0, must also turn into a granted one.
    grid->setCurrentCell(row, 4);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->item(row, 4)->text(), u"بله"_s);
    QCOMPARE(cell(User, ExpenseCode, RightColumn::Edit).toInt(),
             RightCheckValue(User, ExpenseCode, RightColumn::Edit));

    // Letters, digits and the title column change nothing.
    const QString title = grid->item(row, 0)->text();
    grid->setCurrentCell(row, 1);
    QTest::keyClicks(grid, u"a1"_s);
    grid->setCurrentCell(row, 0);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->item(row, 0)->text(), title);
    QCOMPARE(cell(User, ExpenseCode, RightColumn::Access).toInt(),
             RightCheckValue(User, ExpenseCode, RightColumn::Access));
}

void tst_TakhsisMenu::revokedRightGatesTheNextLogin()
{
    RightsStore::assignAll(1);
    login(1);
    openForm(m_main.get());
    chooseUser(User);
    m_form->btn_takhsis->click();
    const int row = rowOf(ExpenseCode);
    m_form->DBGrid1->setCurrentCell(row, 1);
    m_form->ToggleCurrent();
    // Another user's change leaves the manager's own menu as it is.
    QVERIFY(m_main->menuItem(u"N13"_s)->isEnabled());
    m_form.reset();

    login(User);
    // Insert is still there, so the missing access comes from the one toggled cell and not from
    // rights that failed to load.
    QVERIFY(!Tfr_dm::instance().Rights[ExpenseCode].access);
    QVERIFY(Tfr_dm::instance().Rights[ExpenseCode].insert);
    QVERIFY(!m_main->menuItem(u"N13"_s)->isEnabled());
    QPushButton *entry = groupEntry(m_main->groupBar(), u"هزينه"_s);
    QVERIFY(entry);
    // Both ways to the form are tried, the group bar and the menu action; a disabled action does
    // not fire on trigger().
    entry->click();
    m_main->menuItem(u"N13"_s)->trigger();
    QCOMPARE(m_expenseOpened, 0);
    // The next code he keeps.
    QVERIFY(Tfr_dm::instance().Rights[101].access);
}

void tst_TakhsisMenu::ownChangeReachesTheMenuAtOnce()
{
    RightsStore::assignAll(1);
    login(1);
    QVERIFY(m_main->menuItem(u"N13"_s)->isEnabled());

    openForm(m_main.get());
    chooseUser(1);
    // The user edited is the one logged in, so the toggle itself must renew the loaded rights and
    // the menu, with no login() between.
    m_form->DBGrid1->setCurrentCell(rowOf(ExpenseCode), 1);
    m_form->ToggleCurrent();
    QVERIFY(!Tfr_dm::instance().Rights[ExpenseCode].access);
    QVERIFY(!m_main->menuItem(u"N13"_s)->isEnabled());
    groupEntry(m_main->groupBar(), u"هزينه"_s)->click();
    QCOMPARE(m_expenseOpened, 0);

    // The current cell must survive the first toggle, as it is not selected again. The count of 1
    // shows that the entry does open the form, which gives the 0 above its meaning.
    m_form->ToggleCurrent();
    QVERIFY(m_main->menuItem(u"N13"_s)->isEnabled());
    groupEntry(m_main->groupBar(), u"هزينه"_s)->click();
    QCOMPARE(m_expenseOpened, 1);
}

QTEST_MAIN(tst_TakhsisMenu)
#include "tst_TakhsisMenu.moc"
