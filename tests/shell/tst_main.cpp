/*
 * Checks which entries of the main window's menu and side bar a user can reach and what they open.
 * Forms are replaced by fakes in the form registry that append their name, tag and requested pages
 * to a list, so a test compares that list with what should have opened. Rights are written to the
 * database as check values tied to user, code and column, then loaded into the data module and
 * applied to the window. Rows must therefore be written before the login step. Two tests at the
 * end look at tab switching and at the usual way of opening a modal form.
 */
#include "core/db/query.h"
#include "core/dm.h"
#include "database_test.h"
#include "scripted_desktop.h"
#include "core/form_registry.h"
#include "shell/group_bar.h"
#include "shell/main.h"
#include "shell/main_menu.h"
#include "shell/user_rights.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// One recorded opening. The defaulted comparison lets whole lists be compared, so the order and
// number of openings are checked along with their content.
struct Opened {
    QString form;
    int tag;
    QStringList pages;
    bool operator==(const Opened &) const = default;
};

// Every form a menu item of these tests can open, run by a fake that records it.
const QStringList fakeForms = {u"Tfr_hazine"_s,
                               u"Tfr_sandogh"_s,
                               u"Tfr_Users"_s,
                               u"Tfr_TakhsisMenu"_s,
                               u"Tfr_InOutUser"_s,
                               u"Tfr_factor_cashier"_s,
                               u"Tfr_List_Factor_forosh"_s,
                               u"Tfr_alarm_first"_s};

// A form that closes itself as soon as it shows, keeping the tag it was given.
class SelfClosingForm : public QDialog {
public:
    explicit SelfClosingForm(QWidget *owner) : QDialog(owner) {}
    int Tag = -1;
    // Static because the form object is gone by the time the opener returns; the test reads what
    // the last shown instance saw.
    static inline int lastTag = -1;
    static inline QWidget *lastOwner = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        lastTag = Tag;
        lastOwner = parentWidget();
        // The zero timer puts the closing off until the event loop runs again, after the show
        // event has been dealt with. The modal call then ends without anyone acting on the form.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

bool runsCalculator(const QString &item)
{
    // Looks the item up by name in the menu table. A name that is not there, such as the empty
    // name of an entry without a command, gives false.
    for (const MenuItemDef &def : mainMenuItems())
        if (def.name == item)
            return def.command == MenuCommand::Calculator;
    return false;
}

} // namespace

// A test gets a fresh window and an empty record of openings. Most tests then write rights rows,
// call login and trigger items; a test that changes the registry has to apply the menu rights
// again for the window to notice.
class tst_main : public DatabaseTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void accessCellGatesItem_data();
    void accessCellGatesItem();
    void eachRightReadsItsOwnColumn_data();
    void eachRightReadsItsOwnColumn();
    void checkValuesNeverRepeat();
    void managerOnlyItems_data();
    void managerOnlyItems();
    void salesInvoiceItems_data();
    void salesInvoiceItems();
    void itemWithoutItsFormStaysDisabled();
    void overviewItemsNeedTheirRight_data();
    void overviewItemsNeedTheirRight();
    void groupBarFollowsTheMenu();
    void pagesAreTurnedInNestedTabs();
    void usualOpenerGivesTagAndOwner();

private:
    // The last three cells default to 0, which grants nothing, so a test that only cares about
    // access can leave them out.
    void grant(int user, int code, const QVariant &access, const QVariant &insert = 0,
               const QVariant &remove = 0, const QVariant &edit = 0);
    void grantAll(int user, int code);
    void login(int user, int type);
    QPushButton *groupEntry(const QString &caption) const;

    std::unique_ptr<Tfr_main> m_window;
    // Openings in the order they happened, filled by the fakes that init registers.
    QList<Opened> m_opened;
};

void tst_main::init()
{
    DatabaseTest::init();
    if (QTest::currentTestFailed())
        return;
    m_opened.clear();
    // The fake keeps its own copy of the name, since it is called long after the loop variable is
    // gone. It also holds this object, so cleanup takes it out of the registry again.
    for (const QString &form : fakeForms)
        FormRegistry::add(form, [this, form](const FormRequest &request) {
            m_opened.append({form, request.tag, request.pages});
        });
    Tfr_dm &dm = Tfr_dm::instance();
    dm.Rights.clear();
    dm.UserCode = 0;
    dm.UserType = 0;
    dm.CashierName.clear();
    // Built last, once the fakes are registered and the identity and rights of the previous test
    // are cleared.
    m_window = std::make_unique<Tfr_main>();
}

void tst_main::cleanup()
{
    // The window goes first, while the registry, the rights and the database it worked with are
    // still in place.
    m_window.reset();
    for (const QString &form : fakeForms)
        FormRegistry::remove(form);
    Tfr_dm::instance().Rights.clear();
    DatabaseTest::cleanup();
}

void tst_main::grant(int user, int code, const QVariant &access, const QVariant &insert,
                     const QVariant &remove, const QVariant &edit)
{
    // Utl05 to Utl08 take access, insert, delete and edit in that order. Utl01 is counted from the
    // code, so code 100 gives 1, and two users holding the same code share that number.
    sqlExec(u"INSERT INTO BUserTool (Utl01, Utl02, Utl03, Utl04, Utl05, Utl06, Utl07, Utl08)"
            " VALUES (:p1, :p2, :p3, 1, :p4, :p5, :p6, :p7)"_s,
            {{"p1", code - 99},
             {"p2", user},
             {"p3", code},
             {"p4", access},
             {"p5", insert},
             {"p6", remove},
             {"p7", edit}});
}

void tst_main::grantAll(int user, int code)
{
    // A cell counts only when it holds the value computed for its own user, code and column, so
    // each of the four is computed separately.
    grant(user, code, RightCheckValue(user, code, RightColumn::Access),
          RightCheckValue(user, code, RightColumn::Insert),
          RightCheckValue(user, code, RightColumn::Delete),
          RightCheckValue(user, code, RightColumn::Edit));
}

void tst_main::login(int user, int type)
{
    // Sets the identity directly instead of going through the login form. The rights must be
    // loaded before they are applied, because applying works from what is held in the data module.
    Tfr_dm::instance().UserCode = qint16(user);
    Tfr_dm::instance().UserType = qint16(type);
    m_window->LoadUserRights();
    m_window->ApplyMenuRights();
}

QPushButton *tst_main::groupEntry(const QString &caption) const
{
    GroupBar *bar = m_window->groupBar();
    // Searches the sections in order and returns the first entry with this caption, or null when
    // there is none.
    for (int s = 0; s < bar->sectionCount(); ++s)
        for (QPushButton *entry : bar->entries(s))
            if (entry->text() == caption)
                return entry;
    return nullptr;
}

void tst_main::accessCellGatesItem_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<bool>("enabled");

    // These must stay equal to the user and code in the test itself, because the check values are
    // computed from them.
    const int user = 5;
    const int code = 100;
    QTest::newRow("the check value")
        << true << QVariant(RightCheckValue(user, code, RightColumn::Access)) << true;
    // A plain 1 is what someone would type to switch a right on by hand. It is not the check
    // value, so the item stays shut.
    QTest::newRow("1 typed by hand") << true << QVariant(1) << false;
    QTest::newRow("0, revoked") << true << QVariant(0) << false;
    QTest::newRow("null") << true << QVariant(QMetaType(QMetaType::Int)) << false;
    QTest::newRow("no row at all") << false << QVariant() << false;
    // This row and the next two each change one of the three inputs, the column, the user or the
    // code, and show that a value copied from elsewhere grants nothing.
    QTest::newRow("the insert column's value")
        << true << QVariant(RightCheckValue(user, code, RightColumn::Insert)) << false;
    QTest::newRow("another user's value")
        << true << QVariant(RightCheckValue(user + 1, code, RightColumn::Access)) << false;
    QTest::newRow("another code's value")
        << true << QVariant(RightCheckValue(user, code + 1, RightColumn::Access)) << false;
}

void tst_main::accessCellGatesItem()
{
    QFETCH(bool, hasRow);
    QFETCH(QVariant, cell);
    QFETCH(bool, enabled);

    const int user = 5;
    if (hasRow)
        grant(user, 100, cell);
    // Another user's full rights on the same code change nothing for this one.
    grantAll(user + 1, 100);
    login(user, 0);

    QCOMPARE(Tfr_dm::instance().Rights[100].access, enabled);
    QAction *item = m_window->menuItem(u"N13"_s);
    QVERIFY(item);
    QCOMPARE(item->isEnabled(), enabled);
    // Triggering a disabled action and clicking a disabled button do nothing, so both ways are
    // tried in every row. An allowed user gets two identical openings, one from the menu and one
    // from the side bar; a refused one gets none.
    item->trigger();
    groupEntry(u"هزينه"_s)->click();
    const QList<Opened> expected(enabled ? 2 : 0, Opened{u"Tfr_hazine"_s, 0, {}});
    QCOMPARE(m_opened, expected);
}

void tst_main::eachRightReadsItsOwnColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("access") << int(RightColumn::Access);
    QTest::newRow("insert") << int(RightColumn::Insert);
    QTest::newRow("delete") << int(RightColumn::Delete);
    QTest::newRow("edit") << int(RightColumn::Edit);
}

void tst_main::eachRightReadsItsOwnColumn()
{
    QFETCH(int, column);
    const int user = 3;
    const int code = 178;
    // Only the one column holds its value; the others hold 1, which grants nothing.
    QVariantList cells;
    // The loop number serves both as the column and as the position in the call to grant, so the
    // two orders must agree. For column 2 the cells are 1, 1, the delete value and 1, and only the
    // delete right may come out true.
    for (int c = 0; c < 4; ++c)
        cells << (c == column ? QVariant(RightCheckValue(user, code, RightColumn(c)))
                              : QVariant(1));
    grant(user, code, cells[0], cells[1], cells[2], cells[3]);
    login(user, 0);

    const UserRight right = Tfr_dm::instance().Rights[code];
    QCOMPARE(right.access, column == int(RightColumn::Access));
    QCOMPARE(right.insert, column == int(RightColumn::Insert));
    QCOMPARE(right.remove, column == int(RightColumn::Delete));
    QCOMPARE(right.edit, column == int(RightColumn::Edit));
}

void tst_main::checkValuesNeverRepeat()
{
    QSet<qint32> seen;
    int cells = 0;
    // Covers both ends of the 16-bit user code and the step from 255 to 256, where a formula that
    // mixes bytes could start to collide. Each code adds 8 × 4 = 32 cells.
    for (int user : {-32768, -1, 0, 1, 2, 255, 256, 32767})
        for (int code = UserRights::FirstCode; code <= UserRights::LastCode; ++code)
            for (int c = 0; c < 4; ++c) {
                const qint32 value = RightCheckValue(user, code, RightColumn(c));
                // 0 stands for a revoked right and 1 for one typed by hand, so a check value equal
                // to either would let such a cell grant access.
                QVERIFY2(value != 0 && value != 1, qPrintable(QString::number(value)));
                seen.insert(value);
                ++cells;
            }
    // A set drops duplicates, so the sizes match only if all the values differ.
    QCOMPARE(seen.size(), cells);
}

void tst_main::managerOnlyItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("userType");

    // These items depend on the user type and not on a rights row, so each is tried once as a
    // manager and once as a normal user.
    const QList<std::pair<QString, QString>> items = {{u"N9"_s, u"Tfr_Users"_s},
                                                      {u"N10"_s, u"Tfr_TakhsisMenu"_s},
                                                      {u"N12"_s, u"Tfr_InOutUser"_s}};
    for (const auto &[item, form] : items) {
        QTest::addRow("%s, manager", qPrintable(item)) << item << form << 1;
        QTest::addRow("%s, normal user", qPrintable(item)) << item << form << 0;
    }
}

void tst_main::managerOnlyItems()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(int, userType);

    // No rights rows at all.
    login(9, userType);
    // Being a manager does not open an item that is governed by a code: without a rights row N13
    // is shut for both types.
    QVERIFY(!m_window->menuItem(u"N13"_s)->isEnabled());
    QAction *action = m_window->menuItem(item);
    // The item is enabled for a normal user too. The refusal comes when it is triggered, as a
    // message instead of the form.
    QVERIFY(action->isEnabled());
    action->trigger();

    if (userType == 1) {
        // The parentheses keep the commas of the braced list inside one macro argument.
        QCOMPARE(m_opened, QList<Opened>({{form, 0, {}}}));
        QVERIFY(m_desktop->shown.isEmpty());
    } else {
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_desktop->shown, QList<ScriptedDesktop::Shown>(
                                       {{u"message"_s, u"پيام"_s,
                                         u"کاربران عادي اجازه دسترسي به اين بخش را ندارند"_s}}));
    }
}

void tst_main::salesInvoiceItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("listTag");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("cashierChosen");
    QTest::addColumn<bool>("fromGroupBar");

    // Two items with three yes-or-no choices each give 16 rows. The tag, 1 or 2, is what tells the
    // shared list form which of the two items opened it.
    for (const auto &[item, tag] : {std::pair{u"N72"_s, 1}, std::pair{u"N210"_s, 2}})
        for (bool right : {true, false})
            for (bool chosen : {true, false})
                for (bool bar : {false, true})
                    QTest::addRow(
                        "%s, %s, %s, %s", qPrintable(item), right ? "right 134" : "no right 134",
                        chosen ? "cashier chosen" : "picker cancelled", bar ? "group bar" : "menu")
                        << item << tag << right << chosen << bar;
}

void tst_main::salesInvoiceItems()
{
    QFETCH(QString, item);
    QFETCH(int, listTag);
    QFETCH(bool, right);
    QFETCH(bool, cashierChosen);
    QFETCH(bool, fromGroupBar);

    // The cashier picker is replaced by one that chooses or cancels.
    FormRegistry::add(u"Tfr_factor_cashier"_s, [this, cashierChosen](const FormRequest &r) {
        m_opened.append({u"Tfr_factor_cashier"_s, r.tag, r.pages});
        Tfr_dm::instance().CashierName = cashierChosen ? u"صندوقدار"_s : QString();
    });
    const int user = 4;
    if (right)
        grantAll(user, 134);
    // Code 132 is granted in every row. In the rows without 134 the user still has full rights on
    // this other code, and the items must stay shut all the same.
    grantAll(user, 132);
    login(user, 0);

    QAction *action = m_window->menuItem(item);
    QCOMPARE(action->isEnabled(), right);
    // Both sales items share one code.
    QCOMPARE(m_window->menuItem(u"N72"_s)->isEnabled(),
             m_window->menuItem(u"N210"_s)->isEnabled());
    if (fromGroupBar) {
        // The entry is found by the text of the menu item, so the caption must be the same in both
        // places.
        QPushButton *entry = groupEntry(action->text());
        QVERIFY(entry);
        QCOMPARE(entry->isEnabled(), right);
        entry->click();
    } else {
        action->trigger();
    }

    // The picker comes first, and the list follows only after a cashier was chosen. With the right
    // but a cancelled picker the record holds one opening; without the right it is empty.
    QList<Opened> expected;
    if (right)
        expected.append({u"Tfr_factor_cashier"_s, 0, {}});
    if (right && cashierChosen)
        expected.append({u"Tfr_List_Factor_forosh"_s, listTag, {}});
    QCOMPARE(m_opened, expected);
}

void tst_main::itemWithoutItsFormStaysDisabled()
{
    // The user is a manager and has full rights on code 101, so the missing form is the only thing
    // that can keep the item shut.
    FormRegistry::remove(u"Tfr_sandogh"_s);
    grantAll(2, 101);
    login(2, 1);
    QVERIFY(!m_window->menuItem(u"N15"_s)->isEnabled());
    QVERIFY(!groupEntry(u"صندوق"_s)->isEnabled());

    FormRegistry::add(u"Tfr_sandogh"_s, [this](const FormRequest &r) {
        m_opened.append({u"Tfr_sandogh"_s, r.tag, r.pages});
    });
    // Registering a form does not change the window by itself. The rights are already loaded, so
    // applying them again is enough to enable the item and its entry.
    m_window->ApplyMenuRights();
    QVERIFY(m_window->menuItem(u"N15"_s)->isEnabled());
    groupEntry(u"صندوق"_s)->click();
    QCOMPARE(m_opened, QList<Opened>({{u"Tfr_sandogh"_s, 0, {}}}));
}

void tst_main::overviewItemsNeedTheirRight_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("right 177") << true;
    QTest::newRow("no right 177") << false;
}

void tst_main::overviewItemsNeedTheirRight()
{
    QFETCH(bool, right);
    if (right)
        grantAll(6, 177);
    login(6, 0);

    // The submenu itself is gated: shut, none of its items can be reached.
    QAction *submenu = m_window->menuItem(u"N127"_s);
    QVERIFY(submenu->menu());
    QCOMPARE(submenu->isEnabled(), right);
    // Ends here for a user without the right: trigger works from an item's own state and would not
    // show that the closed submenu keeps it out of reach.
    if (!right)
        return;
    m_window->menuItem(u"N128"_s)->trigger();
    m_window->menuItem(u"N131"_s)->trigger();
    // Both items open the same form and differ only in the pages they ask for. The first names an
    // outer tab and then the tab nested in it.
    QCOMPARE(m_opened,
             QList<Opened>({{u"Tfr_alarm_first"_s, 0, {u"tab_daily_report"_s, u"tab_sandogh"_s}},
                            {u"Tfr_alarm_first"_s, 0, {u"tab_cheque_dar"_s}}}));
}

void tst_main::groupBarFollowsTheMenu()
{
    // Four codes are granted, but the count further down does not follow from that alone: 134
    // opens two entries and 164 none, so 1 + 1 + 2 + 0 = 4.
    for (int code : {100, 101, 134, 164})
        grantAll(8, code);
    login(8, 1);

    GroupBar *bar = m_window->groupBar();
    const QList<GroupSectionDef> &sections = groupBarSections();
    QCOMPARE(bar->sectionCount(), sections.size());
    int bound = 0;
    for (int s = 0; s < sections.size(); ++s) {
        // isHidden asks for the header's own setting, so the answer does not depend on whether the
        // window around it is being shown.
        QCOMPARE(bar->sectionHeader(s)->isHidden(), !sections[s].visible);
        QCOMPARE(bar->isSectionOpen(s), sections[s].opened);
        const QList<QPushButton *> entries = bar->entries(s);
        QCOMPARE(entries.size(), sections[s].entries.size());
        for (int e = 0; e < entries.size(); ++e) {
            const QString item = sections[s].entries[e].item;
            // An entry without a command is never enabled; the others follow their item.
            const bool expected = !item.isEmpty() && m_window->menuItem(item)->isEnabled();
            QCOMPARE(entries[e]->isEnabled(), expected);
            // The calculator's entry follows whether this machine has one installed.
            if (!runsCalculator(item))
                bound += expected ? 1 : 0;
        }
    }
    // Codes 100, 101 and both sales entries are reachable; 164's form is not built here.
    QCOMPARE(bound, 4);

    // Clicking the entries without a command does nothing at all.
    for (int s = 0; s < sections.size(); ++s)
        for (int e = 0; e < sections[s].entries.size(); ++e)
            if (sections[s].entries[e].item.isEmpty())
                bar->entries(s)[e]->click();
    // Covers all the clicks above at once: neither a form nor a message may have come from any of
    // them.
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_desktop->shown.isEmpty());
}

void tst_main::pagesAreTurnedInNestedTabs()
{
    QDialog form;
    auto *outer = new QTabWidget(&form);
    outer->setObjectName(u"PageControl1"_s);
    // The first tab added becomes the current one. Both wanted pages are therefore added second,
    // so the checks below can pass only if showPages really turned the pages.
    outer->addTab(new QWidget, u"a"_s);
    auto *daily = new QWidget;
    daily->setObjectName(u"tab_daily_report"_s);
    outer->addTab(daily, u"b"_s);
    auto *inner = new QTabWidget(daily);
    inner->setObjectName(u"PageControl2"_s);
    inner->addTab(new QWidget, u"c"_s);
    auto *cash = new QWidget;
    cash->setObjectName(u"tab_sandogh"_s);
    inner->addTab(cash, u"d"_s);

    // Pages are asked for by object name, the outer one before the inner one, and each must be
    // turned in the tab widget that holds it.
    showPages(&form, {u"tab_daily_report"_s, u"tab_sandogh"_s});
    QCOMPARE(outer->currentWidget(), daily);
    QCOMPARE(inner->currentWidget(), cash);
}

void tst_main::usualOpenerGivesTagAndOwner()
{
    const QString name = u"Tfr_selfclosing"_s;
    FormRegistry::add(name, modalForm<SelfClosingForm>());
    // Reset to a value that is not the tag passed, so the 3 found afterwards must come from this
    // opening.
    SelfClosingForm::lastTag = -1;
    QVERIFY(FormRegistry::open(name, FormRequest{m_window.get(), 3, {}}));
    QCOMPARE(SelfClosingForm::lastTag, 3);
    QCOMPARE(SelfClosingForm::lastOwner, m_window.get());
    // The form was freed when it closed.
    QVERIFY(m_window->findChildren<SelfClosingForm *>().isEmpty());
    // This name is not in the list that cleanup goes through, so the test removes it itself.
    // Opening it afterwards must report false.
    FormRegistry::remove(name);
    QVERIFY(!FormRegistry::open(name, FormRequest{m_window.get(), 3, {}}));
}

QTEST_MAIN(tst_main)
#include "tst_main.moc"
