// The base forms as a derived form sees them: title bar, keys, settings pop-up.
#include "core/clock.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/look.h"
#include "core/TemplateBig.h"
#include "core/TemplateMali.h"
#include "core/TemplateReport.h"
#include "core/TemplateSmall.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "database_test.h"
#include "scripted_desktop.h"
#include "widget_testing.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendar>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A narrow card the way later forms are written: two boxes, its own title, the print
// design bound through the base's command.
template <typename Base> class Card : public Base {
public:
    // Built on either the small or the wide base, so one card serves the tests of both. The boxes
    // get object names because some tests find them through findChild. The "this->" is needed, as
    // members of a base that is a template parameter aren't found without it.
    Card()
    {
        FieldGrid rows(this->bodyLayout());
        // 50 is the box's maxLength, on which the test of a name that is too long depends.
        first = rows.edit(QStringLiteral("نام واحد :"), QStringLiteral("ed_first"), 50);
        second = rows.amount(QStringLiteral("مبلغ :"), QStringLiteral("ed_second"));
        rows.date(QStringLiteral("تاريخ :"), QStringLiteral("ed_date"));
        rows.combo(QStringLiteral("گروه :"), QStringLiteral("cmb_group"));
        this->bodyLayout()->addStretch();
    }
    QLineEdit *first;
    QLineEdit *second;
    int designs = 0;

protected:
    void FormShow() override
    {
        this->setTitle(QStringLiteral("تعريف واحد کالا"));
        Base::FormShow();
    }
    // Counts instead of printing, so a test can tell that the key and the menu entry both end
    // here.
    void printDesign() override { ++designs; }
};

// A list the way later lists are written: a query, its columns, a search and commands.
class DocumentList : public Tfr_TemplateMali {
public:
    // The referrer box sits in the search area, which gives the tests an ordinary edit box from
    // which to press the list's keys.
    DocumentList()
    {
        referrer = new QLineEdit(this);
        referrer->setObjectName(QStringLiteral("ed_referrer"));
        searchLayout()->addWidget(referrer);
        DBGrid1->setColumns(
            {{QStringLiteral("A"), QStringLiteral("شماره"), 80, StripedGrid::Number},
             {QStringLiteral("B"), QStringLiteral("شرح"), 200},
             {QStringLiteral("C"), QStringLiteral("مبلغ"), 120, StripedGrid::Amount}});
    }
    QLineEdit *referrer;
    // The commands in the order they ran. Showing the list runs a search, so the first entry is
    // "search" before any key is pressed.
    QStringList ran;

protected:
    void FormShow() override
    {
        setTitle(QStringLiteral("ليست فاکتور فروش"));
        cmb_kind_date->setCurrentIndex(AllTime);
        // Choosing an index doesn't apply the preset by itself; the close-up step does, and it has
        // to come before the search.
        cmb_kind_dateCloseUp();
        search();
        ListFrame::FormShow();
    }
    void search() override
    {
        ran << QStringLiteral("search");
        // Sorted by B, the rows stand as a, b, c with 10, 2, 1 in column A until a click on a
        // title sorts them another way.
        openList(QStringLiteral("SELECT A, B, C FROM T ORDER BY B"));
    }
    void newDocument() override { ran << QStringLiteral("new"); }
    void deleteDocument() override { ran << QStringLiteral("delete"); }
    void receiptDesign() override { ran << QStringLiteral("receipt design"); }
};

// A report that counts its exports.
class CountingReport : public Tfr_TemplateReport {
public:
    int exports = 0;

protected:
    void exportToExcel() override { ++exports; }
};

// Takes a Jalali date as year/month/day and fixes the clock to noon of that day. Forms that work
// out dates need this before they are made, or the result would depend on the day the test runs.
void setToday(const QString &jalali)
{
    const QStringList parts = jalali.split(u'/');
    const QDate day(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(),
                    QCalendar(QCalendar::System::Jalali));
    // Catches a day that the Jalali calendar doesn't have, such as the 31st of a month with 30
    // days.
    QVERIFY(day.isValid());
    Clock::install(std::make_unique<FixedClock>(QDateTime(day, QTime(12, 0))));
}

// The title colour as the settings keep it: text with "$00" and then blue, green and red as pairs
// of hex digits. The tests call it before they make a form.
void setTanz20(const QString &text)
{
    Tfr_dm::instance().setSetting(QStringLiteral("Tanz20"), text);
}

// Sends the move straight to the bar, in the bar's own coordinates and with no button down, so the
// place of the real pointer has no effect on the test.
void moveMouse(QWidget *bar, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
}

} // namespace

// Each test shows one or more of the forms above and drives them with keys, clicks and mouse
// moves. The clock, the settings and the user rights are shared through the program's single
// instances, so a test sets those it depends on before making its form.
class tst_templates : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        applyApplicationLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE T (A INTEGER, B TEXT, C REAL)")));
        // The three rows are in a different order by A, by B and as inserted, and 2 and 10 sort
        // differently as numbers and as texts, so the sort test can tell the orders apart.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO T VALUES (2, 'b', 1500), (10, 'a', 250000),"
                                      " (1, 'c', -1234567)")));
    }

    void cleanup()
    {
        // The rights sit in the shared Tfr_dm and outlive a test, so they are emptied before the
        // base closes down.
        Tfr_dm::instance().Rights.clear();
        DatabaseTest::cleanup();
    }

    void smallFormTakesTheTitleColourOfTheSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("the settings form's value") << "$00985629" << QColor(0x29, 0x56, 0x98);
        // Three different bytes, so that a mix-up of red and blue shows: 11 22 33 is read from the
        // end and gives red 0x33, green 0x22, blue 0x11.
        QTest::newRow("bytes are blue, green, red") << "$00112233" << QColor(0x33, 0x22, 0x11);
    }

    void smallFormTakesTheTitleColourOfTheSettings()
    {
        QFETCH(QString, stored);
        QFETCH(QColor, expected);
        setTanz20(stored);
        Card<Tfr_TemplateSmall> small;
        Card<Tfr_TemplateBig> wide;
        // The wide form is the counterpart: its colour is noted before it is shown and compared
        // afterwards, to prove that the setting changes only the small form.
        const QColor designed = wide.Panel1->color();
        // Were the designed colour equal to the stored one, the check on the wide form would prove
        // nothing.
        QVERIFY(designed != expected);
        small.show();
        wide.show();
        QCOMPARE(small.Panel1->color(), expected);
        QCOMPARE(small.Panel1->caption(), QStringLiteral("تعريف واحد کالا"));
        QCOMPARE(small.windowTitle(), QStringLiteral("تعريف واحد کالا"));
        QCOMPARE(wide.Panel1->color(), designed);
        QCOMPARE(small.size(), QSize(434, 563));
        QCOMPARE(wide.size(), QSize(884, 562));
    }

    void escClosesFromInsideAnEditBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("small") << "small";
        QTest::newRow("wide") << "wide";
        QTest::newRow("list, in a date box") << "list";
        QTest::newRow("report, in a date box") << "report";
    }

    void escClosesFromInsideAnEditBox()
    {
        QFETCH(QString, kind);
        setTanz20(QStringLiteral("$00985629"));
        setToday(QStringLiteral("1392/05/10"));
        // The edit box is taken from the concrete type first, because FormFrame, through which the
        // form is then held, doesn't offer it. The pointer owns the form and deletes it when the
        // test ends.
        std::unique_ptr<FormFrame> form;
        QLineEdit *box = nullptr;
        if (kind == u"small") {
            auto *card = new Card<Tfr_TemplateSmall>;
            box = card->second;
            form.reset(card);
        } else if (kind == u"wide") {
            auto *card = new Card<Tfr_TemplateBig>;
            box = card->second;
            form.reset(card);
        } else if (kind == u"list") {
            auto *list = new DocumentList;
            box = list->ed_ta;
            form.reset(list);
        } else {
            auto *report = new Tfr_TemplateReport;
            box = report->ed_az;
            form.reset(report);
        }
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        box->setFocus();
        // End is a key the box handles itself. Esc, sent to the same box, has to get past it to
        // the form.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        // Esc must count as a refusal, so that a caller doesn't take the form for accepted.
        QCOMPARE(form->result(), int(QDialog::Rejected));
    }

    void enterMovesToTheNextControlAndHighlightFollows()
    {
        setTanz20(QStringLiteral("$00985629"));
        Card<Tfr_TemplateSmall> card;
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        // Read while the box doesn't have the focus; this is the colour a box must return to once
        // the focus moves on.
        const QColor plain = card.second->palette().color(QPalette::Base);
        const QColor highlight(0xff, 0xff, 0xcc);
        card.first->setFocus();
        QCOMPARE(card.first->palette().color(QPalette::Base), highlight);
        // Through an edit box, an amount box, a date box and a code combo.
        const QStringList order{QStringLiteral("ed_second"), QStringLiteral("ed_date"),
                                QStringLiteral("cmb_group")};
        QWidget *previous = card.first;
        for (const QString &name : order) {
            // Enter goes to whichever control has the focus, so each step relies on the one
            // before. If one control keeps the focus, the check below names the control that
            // should have had it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget *now = card.findChild<QWidget *>(name);
            QVERIFY2(now->hasFocus(), qPrintable(name));
            QCOMPARE(now->palette().color(QPalette::Base), highlight);
            // The highlight has to leave the old box as well as reach the new one, so that just
            // one box is marked.
            QCOMPARE(previous->palette().color(QPalette::Base), plain);
            previous = now;
        }
        // The combo hands Enter on too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!previous->hasFocus());
        // Enter on the last box must not press a button that closes the card.
        QVERIFY(card.isVisible());
    }

    // A name longer than its box is told beside the box, typed or pasted: the box keeps
    // what fits and the focus, and no message window takes the keys typed next.
    void aNameLongerThanItsBoxIsTold_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }

    void aNameLongerThanItsBoxIsTold()
    {
        QFETCH(bool, paste);
        Card<Tfr_TemplateSmall> card;
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        card.first->setFocus();
        // 48 letters, one more letter and a blank make exactly the 50 characters the box takes, so
        // the limit falls right after a word. The five letters added below make 55.
        const QString fits = QString(48, QChar(0x0628)) + QStringLiteral("ه ");
        QCOMPARE(fits.size(), card.first->maxLength());
        const QString name = fits + QStringLiteral("تهران");
        // Looked up again at each use, because the note may not exist until a text is too long.
        const auto note = [&card] {
            return card.findChild<QLabel *>(QStringLiteral("lbl_boxNote"));
        };
        // A paste brings all 55 characters at once. Typing goes in two steps, to show that the
        // note stays away at exactly 50 characters and comes with what follows.
        if (paste) {
            QApplication::clipboard()->setText(name);
            QTest::keySequence(card.first, QKeySequence::Paste);
        } else {
            typeText(card.first, fits);
            QVERIFY(!note() || !note()->isVisible());
            typeText(card.first, name.mid(fits.size()));
        }
        QCOMPARE(card.first->text(), fits);
        QVERIFY(note() && note()->isVisible());
        // The note has to name the limit, so that the user learns how much fits.
        QVERIFY2(note()->text().contains(QStringLiteral("50")), qPrintable(note()->text()));
        QCOMPARE(QApplication::focusWidget(), card.first);
        QVERIFY(m_desktop->shown.isEmpty());
        // A key that replaces a selection fits and is not told again.
        note()->hide();
        // With the whole text selected, one key leaves a single character. A check that counted
        // the 50 old characters plus the new one would show the note wrongly.
        card.first->selectAll();
        typeText(card.first, QStringLiteral("آ"));
        QVERIFY(!note()->isVisible());
    }

    // A message given no title (a save's "ثبت گرديد") carries the title of the form it
    // speaks for; one given its own title keeps it.
    void anUntitledMessageTakesTheFormsTitle()
    {
        Card<Tfr_TemplateSmall> card;
        card.show();
        // The message takes its title from the form in use, so the card has to be the active
        // window first.
        QVERIFY(QTest::qWaitForWindowActive(&card));
        ShowMsg(QString(), QStringLiteral("ثبت گرديد"));
        // A title of blanks only counts as no title.
        ShowMsg(QStringLiteral("  "), QStringLiteral("ثبت گرديد"));
        ShowMsg(QStringLiteral("اخطار"), QStringLiteral("ثبت نشد"));
        QCOMPARE(m_desktop->shown.size(), 3);
        QCOMPARE(m_desktop->shown[0].title, QStringLiteral("تعريف واحد کالا"));
        QCOMPARE(m_desktop->shown[1].title, QStringLiteral("تعريف واحد کالا"));
        QCOMPARE(m_desktop->shown[2].title, QStringLiteral("اخطار"));
    }

    void settingButtonShowsOnlyWhileTheMouseRestsOnItsPlace()
    {
        setTanz20(QStringLiteral("$00985629"));
        Card<Tfr_TemplateSmall> card;
        card.show();
        TitleBar *bar = card.Panel1;
        QLabel *picture = bar->findChild<QLabel *>(QStringLiteral("Image1"));
        QToolButton *button = bar->findChild<QToolButton *>(QStringLiteral("btn_setting"));
        QVERIFY(picture->isVisible());
        QVERIFY(!button->isVisible());
        // The bar swaps the picture for the button when the mouse is over the picture's place. The
        // button takes exactly the same rectangle, so nothing in the bar moves.
        moveMouse(bar, picture->geometry().center());
        QVERIFY(button->isVisible());
        QVERIFY(!picture->isVisible());
        QCOMPARE(button->geometry(), picture->geometry());
        moveMouse(bar, QPoint(bar->width() / 2, bar->height() / 2));
        QVERIFY(!button->isVisible());
        QVERIFY(picture->isVisible());
        // The pop-up opens below and to the right of the button.
        const QPoint corner = button->mapToGlobal(QPoint(0, 0));
        QCOMPARE(card.settingMenuPoint(), corner + QPoint(button->width(), button->height()));
    }

    void menuKeysReachTheDerivedCommandUnlessHidden()
    {
        setTanz20(QStringLiteral("$00985629"));
        Card<Tfr_TemplateSmall> card;
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        card.first->setFocus();
        QTest::keyClick(card.first, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(card.designs, 1);
        // The first entry of the pop-up runs the same override as the key, which takes the count
        // from 1 to 2.
        card.menu_Setting->actions().first()->trigger();
        QCOMPARE(card.designs, 2);
        // Hiding the entry must also switch off its key, so the count stays at 2 below. A form
        // that doesn't offer the command needs to hide only the entry.
        card.N1->setVisible(false);
        QTest::keyClick(card.first, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(card.designs, 2);
    }

    // A list's settings pop-up is the frame's one pop-up, opened from the date bar's
    // button; the key, the button and the entry of a command reach one override, and a
    // hidden entry takes its key and its button with it.
    void listSettingsPopUpOpensFromItsOwnButton()
    {
        setToday(QStringLiteral("1392/05/10"));
        CountingReport report;
        report.show();
        QVERIFY(QTest::qWaitForWindowActive(&report));
        QVERIFY(!report.Panel1->settingOffered());
        QVERIFY(!report.Panel1->settingPicture()->isVisible());
        // The picture is hidden on a list, so the mouse is moved over the widget that holds it.
        // Even there the title bar's own button must stay away.
        const QWidget *place = report.Panel1->settingPicture()->parentWidget();
        moveMouse(report.Panel1, place->geometry().center());
        QVERIFY(!report.Panel1->settingButton()->isVisible());

        QToolButton *button = report.btn_Setting;
        const QPoint corner = button->mapToGlobal(QPoint(0, 0));
        QCOMPARE(report.settingMenuPoint(), corner + QPoint(button->width(), button->height()));
        // The pop-up opens without waiting for a choice: click() returns while it is still up, and
        // the test hides it itself.
        button->click();
        QVERIFY(report.menu_Setting->isVisible());
        report.menu_Setting->hide();
        QStringList entries;
        const QList<QAction *> actions = report.menu_Setting->actions();
        for (const QAction *entry : actions)
            entries << entry->objectName();
        // The entries are compared in order, so a new or moved entry has to be entered here too.
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("N1"), QStringLiteral("N6"), QStringLiteral("N2"),
                              QStringLiteral("N4"), QStringLiteral("N5")}));
        // The Excel command is one action under two names. Hence hiding N2 further down also takes
        // away the button and the key.
        QCOMPARE(report.act_excel, report.N2);

        report.ed_az->setFocus();
        QTest::keyClick(report.ed_az, Qt::Key_E, Qt::ControlModifier);
        report.btn_excel->click();
        report.N2->trigger();
        // Key, button and entry gave one export each; a command wired up twice would give more
        // than 3.
        QCOMPARE(report.exports, 3);
        report.N2->setVisible(false);
        QVERIFY(!report.btn_excel->isVisible());
        QTest::keyClick(report.ed_az, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(report.exports, 3);
    }

    void datePresets_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // "1300/00/00" is the empty date and leaves that end of the range open.
        QTest::newRow("up to today") << "1392/05/10" << int(ListFrame::UpToToday) << "1300/00/00"
                                     << "1392/05/10";
        QTest::newRow("all time") << "1392/05/10" << int(ListFrame::AllTime) << "1300/00/00"
                                  << "1300/00/00";
        QTest::newRow("future") << "1392/05/10" << int(ListFrame::Future) << "1392/05/10"
                                << "1300/00/00";
        // The range runs from day 01 to day 30 of the current month.
        QTest::newRow("this month in Esfand")
            << "1392/12/15" << int(ListFrame::ThisMonth) << "1392/12/01"
            << "1392/12/30";
        // The month goes back by one and the day number stays: from 1392/01/31 to 1391/12/31,
        // across the year's end.
        QTest::newRow("last month on Farvardin 31")
            << "1392/01/31" << int(ListFrame::LastMonth) << "1391/12/31"
            << "1392/01/31";
        // 1391 is a leap year, so its last month has 30 days and the day before 1392/01/01 is
        // 1391/12/30.
        QTest::newRow("yesterday on new year")
            << "1392/01/01" << int(ListFrame::Yesterday) << "1391/12/30"
            << "1391/12/30";
        // Esfand of 1392 has 29 days: 25 + 7 = 32, and 32 - 29 = 3 gives the third day of 1393.
        QTest::newRow("to next week") << "1392/12/25" << int(ListFrame::ToNextWeek) << "1392/12/25"
                                      << "1393/01/03";
        QTest::newRow("years from 1400 on")
            << "1405/09/26" << int(ListFrame::FromLastWeek) << "1405/09/19"
            << "1405/09/26";
    }

    void datePresets()
    {
        QFETCH(QString, today);
        QFETCH(int, preset);
        QFETCH(QString, from);
        QFETCH(QString, to);
        setToday(today);
        Tfr_TemplateReport report;
        report.show();
        // The presets are chosen by index, so the number of entries is checked before one is used.
        QCOMPARE(report.cmb_kind_date->count(), 11);
        report.cmb_kind_date->setCurrentIndex(preset);
        // The preset applies when the list closes up, not on every change.
        QCOMPARE(report.ed_az->date(), QStringLiteral("1300/00/00"));
        // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
        // sends it by hand.
        emit report.cmb_kind_date->activated(preset);
        QCOMPARE(report.ed_az->date(), from);
        QCOMPARE(report.ed_ta->date(), to);
        // This button opens both ends again, whichever preset was in force.
        report.sp_all_date->click();
        QCOMPARE(report.ed_az->date(), QStringLiteral("1300/00/00"));
        QCOMPARE(report.ed_ta->date(), QStringLiteral("1300/00/00"));
    }

    void leavingADateBoxChecksItAndKeepsTheText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        // Mehr is the seventh month and has 30 days, so the 31st is refused with the message about
        // the day.
        QTest::newRow("day 31 of Mehr")
            << "13920731" << QStringList{QStringLiteral("روز صحيح نمي باشد")};
        QTest::newRow("a year from 1400 on") << "14050926" << QStringList{};
        QTest::newRow("Persian digits") << QStringLiteral("۱۴۰۵۰۹۲۶") << QStringList{};
        // Seven digits leave the day half filled, which brings the message about the date as a
        // whole instead of the one about the day.
        QTest::newRow("unfilled day")
            << "1392073" << QStringList{QStringLiteral("تاريخ صحيح نمي باشد")};
    }

    void leavingADateBoxChecksItAndKeepsTheText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        // Installs a desktop for this test and keeps hold of it, so that takeMessages gives the
        // messages raised here.
        ScriptedDesktop &desktop = ScriptedDesktop::install();
        setToday(QStringLiteral("1392/05/10"));
        Tfr_TemplateReport report;
        report.show();
        QVERIFY(QTest::qWaitForWindowActive(&report));
        report.ed_az->setFocus();
        report.ed_az->selectAll();
        // The box is emptied and the cursor put at its start, so that the digits fill the date
        // from the first figure of the year.
        QTest::keyClick(report.ed_az, Qt::Key_Delete);
        QTest::keyClick(report.ed_az, Qt::Key_Home);
        typeText(report.ed_az, typed);
        // Read before the focus leaves, to show afterwards that the check only reports and doesn't
        // correct or clear what was typed.
        const QString kept = report.ed_az->date();
        QTest::keyClick(report.ed_az, Qt::Key_Tab);
        QVERIFY(!report.ed_az->hasFocus());
        QCOMPARE(desktop.takeMessages(), messages);
        QCOMPARE(report.ed_az->date(), kept);
        // Persian digits have to arrive as Latin ones: the year typed in them must read "1405" in
        // the box.
        QCOMPARE(kept.left(4), toLatinDigits(typed).left(4));
    }

    void titleClickTogglesTheSort()
    {
        DocumentList list;
        list.show();
        StripedGrid *grid = list.DBGrid1;
        QCOMPARE(grid->rowCount(), 3);
        QVERIFY(grid->sortText().isEmpty());
        QCOMPARE(grid->value(0, QStringLiteral("B")).toString(), QStringLiteral("a"));
        QHeaderView *header = grid->horizontalHeader();
        // Clicks the middle of the column's title. The position is asked for at each click, so it
        // holds for any width and for the right-to-left order.
        auto click = [&](int field) {
            const int x = header->sectionViewportPosition(field) + header->sectionSize(field) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        };
        auto column = [&](const char *field) {
            QList<int> values;
            for (int row = 0; row < grid->rowCount(); ++row)
                values << grid->value(row, QString::fromLatin1(field)).toInt();
            return values;
        };
        click(0);
        QCOMPARE(grid->sortText(), QStringLiteral("A ASC"));
        // As texts the order would be 1, 10, 2.
        QCOMPARE(column("A"), (QList<int>{1, 2, 10}));
        click(0);
        QCOMPARE(grid->sortText(), QStringLiteral("A DESC"));
        QCOMPARE(column("A"), (QList<int>{10, 2, 1}));
        click(1);
        QCOMPARE(grid->sortText(), QStringLiteral("B ASC"));
        // By B ascending the rows stand as they did by A descending, so here it is the sort text
        // that shows the change of column.
        QCOMPARE(column("A"), (QList<int>{10, 2, 1}));
        // The sorted column's title is navy and the one sorted before goes back to black, so only
        // the current sort is marked.
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 navyColor());
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::black));
        // A search runs the query again; the sort stays.
        list.act_search->trigger();
        QCOMPARE(column("A"), (QList<int>{10, 2, 1}));
        // Amounts show grouped, the sign in front.
        QCOMPARE(grid->model()->index(2, 2).data().toString(), QStringLiteral("-1,234,567"));
    }

    void commandsComeFirstWhereverTheFocusIs()
    {
        DocumentList list;
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QVERIFY(!list.pnl_search->isVisible());
        list.ed_ta->setFocus();
        QTest::keyClick(list.ed_ta, Qt::Key_F3);
        QVERIFY(list.pnl_search->isVisible());
        list.referrer->setFocus();
        // Ctrl+Delete is an editing key inside a text box. Here it must reach the list's delete
        // command although the box has the focus.
        QTest::keyClick(list.referrer, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(list.referrer, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(list.referrer, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        // The first "search" comes from showing the list; the other three are the keys pressed
        // above, in order.
        QCOMPARE(list.ran,
                 (QStringList{QStringLiteral("search"), QStringLiteral("delete"),
                              QStringLiteral("search"), QStringLiteral("receipt design")}));
        // Switched off by its right, a command is off on its key and on its button.
        UserRight &right = Tfr_dm::instance().Rights.at(143);
        // The entry is changed in place through the reference, so enableByRights sees it. Starting
        // from an empty UserRight leaves only edit and remove granted.
        right = UserRight{};
        right.edit = right.remove = true;
        list.enableByRights(143);
        QVERIFY(list.act_edit->isEnabled());
        QVERIFY(list.act_del->isEnabled());
        QVERIFY(!list.btn_new->isEnabled());
        QTest::keyClick(list.referrer, Qt::Key_F4);
        list.btn_new->click();
        // Neither F4 nor the button ran the command, so the log still has the four entries from
        // before.
        QCOMPARE(list.ran.size(), 4);
        list.SpeedButton2->click();
        QVERIFY(!list.pnl_search->isVisible());
        // The second entry is N3 on this list, whereas the report has N6 in that place.
        QCOMPARE(list.menu_Setting->actions().at(1)->objectName(), QStringLiteral("N3"));
    }

    void rendersRightToLeftWithNothingCutOff()
    {
        setTanz20(QStringLiteral("$00985629"));
        setToday(QStringLiteral("1405/09/26"));
        Card<Tfr_TemplateSmall> card;
        card.show();
        Card<Tfr_TemplateBig> wide;
        wide.show();
        DocumentList list;
        list.show();
        // Opens the search area, so that its boxes are checked for cut-off text as well.
        list.act_show_search->trigger();
        Tfr_TemplateReport report;
        report.show();
        for (FormFrame *form : std::initializer_list<FormFrame *>{&card, &wide, &list, &report}) {
            QCOMPARE(form->layoutDirection(), Qt::RightToLeft);
            const QStringList clipped = clippedControls(form);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
            // The caption stands at the right, the close button at the left.
            QLabel *caption = form->Panel1->findChild<QLabel *>(QStringLiteral("caption"));
            // The right edge of the caption is measured in the form's coordinates, so the check
            // holds however deeply the label is nested.
            QVERIFY(caption->mapTo(form, QPoint(caption->width(), 0)).x() > form->width() / 2);
            QVERIFY(form->btn_Close->mapTo(form, QPoint(0, 0)).x() < form->width() / 2);
        }
        // The first column of the grid stands at the right.
        QHeaderView *header = list.DBGrid1->horizontalHeader();
        QVERIFY(header->sectionViewportPosition(0) > header->sectionViewportPosition(1));
        // In a right-to-left form the start date is read first and so stands to the right of the
        // end date.
        QVERIFY(list.ed_az->mapTo(&list, QPoint(0, 0)).x() >
                list.ed_ta->mapTo(&list, QPoint(0, 0)).x());
        // The pictures are taken after the checks, so a form that fails them leaves none.
        keepPicture(&card, QStringLiteral("small_form"));
        keepPicture(&wide, QStringLiteral("wide_form"));
        keepPicture(&list, QStringLiteral("list_form"));
        keepPicture(&report, QStringLiteral("report_form"));
    }
};

QTEST_MAIN(tst_templates)
#include "tst_templates.moc"
