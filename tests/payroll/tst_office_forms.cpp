// The phone book, the notes and the text-message forms, driven by their controls.
#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/look.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "export/xlsx_reader.h"
#include "payroll/alarm_note.h"
#include "payroll/draft_sms.h"
#include "payroll/list_notebook.h"
#include "payroll/new_schedule_sms.h"
#include "payroll/phonebook.h"
#include "payroll/register.h"
#include "payroll/schedule_sms.h"
#include "payroll/search_draft_sms.h"
#include "sales/register.h"
#include "core/form_registry.h"
#include "widget_testing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Reads the rows in the order the grid holds them, so a comparison with the result checks the
// number of rows and their order as well as the values.
QStringList column(StripedGrid *grid, const QString &field)
{
    QStringList values;
    for (int row = 0; row < grid->rowCount(); ++row)
        values << grid->value(row, field).toString().trimmed();
    return values;
}

// Gives the group combos codes 1 and 2 to select. Call it before building the form that uses them.
void addGroups()
{
    sqlExec(
        u"INSERT INTO BCustomerGroup (CustG01, CustG02) VALUES (1, 'همکاران'), (2, 'مشتريان')"_s);
}

} // namespace

// Qt Test runs the private slots in order, with init() and cleanup() around each test. The tests
// expect to start without rows left by another: they compare first codes, whole row counts and
// complete audit lists.
class tst_office_forms : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QTEST_MAIN creates a QApplication, so the cast gives a valid object to dereference. The
        // look and the registrations are set up once for the whole run.
        applyApplicationLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        registerSales();
        registerPayroll();
    }
    void init()
    {
        // 1405/09/26
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        // The fixed clock is already in place here, so whatever the base set-up dates falls on the
        // same day that the tests expect.
        DatabaseTest::init();
        // A failed check in the base init() returns only from that function, so the failure has to
        // be asked for before going on to the permissions.
        if (QTest::currentTestFailed())
            return;
        grantAll();
    }
    void cleanup()
    {
        // Runs the base clean-up while the fixed clock is still installed, the reverse of the
        // order in init().
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    // Checks only that the names are registered and opens none of the forms; the tests below build
    // their forms directly. The failure message gives the name that is missing.
    void everyFormOpensFromItsMenuItem()
    {
        for (const QString &name : {u"Tfr_phonebook"_s, u"Tfr_AlarmNote"_s, u"Tfr_List_NoteBook"_s,
                                    u"Tfr_DraftSMS"_s, u"Tfr_ScheduleSMS"_s})
            QVERIFY2(FormRegistry::contains(name), qPrintable(name));
    }

    // A fax alone is refused, the second mobile alone is enough; then the entry is
    // edited, found by the search, exported as found, printed and deleted.
    void phoneBookRound()
    {
        addGroups();
        Tfr_phonebook form;
        form.show();
        // The focus check further down needs an active window, since QApplication::focusWidget()
        // reports the focus of the active one.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // With no entries yet the next code is 1; after the first save the form offers 2.
        QCOMPARE(form.ed_code->text(), u"1"_s);
        QCOMPARE(form.ed_birthday->date(), u"1300/00/00"_s);
        typeText(form.ed_name, u"علي رضايي"_s);
        form.cmb_group->setCode(1);
        typeText(form.ed_fax, u"0215555"_s);
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"حداقل يک شماره تلفن بايد وارد کنيد"_s});
        QCOMPARE(QApplication::focusWidget(), form.ed_tel1);
        // Only the second mobile is added. The name, group and fax are not typed again, so the
        // refused save must have left them in the form.
        typeText(form.ed_mobile2, u"09350000001"_s);
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QCOMPARE(form.ed_code->text(), u"2"_s);
        QCOMPARE(form.Mode, u"Insert"_s);

        typeText(form.ed_name, u"مريم احمدي"_s);
        form.cmb_group->setCode(2);
        typeText(form.ed_tel1, u"02112"_s);
        form.btn_sabt->click();
        // Takes the message of this save out of the way, so that the check after the edit sees
        // only its own.
        m_desktop->takeMessages();
        QCOMPARE(column(form.DBGrid1, u"CustG02"_s), (QStringList{u"همکاران"_s, u"مشتريان"_s}));

        clickRow(form.DBGrid1, 0);
        QCOMPARE(form.Mode, u"Edit"_s);
        QCOMPARE(form.ed_mobile2->text(), u"09350000001"_s);
        form.ed_name->setText(u"علي رضايي نيا"_s);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ويرايش شد"_s});
        // Reading by code 1 shows that the edit changed the existing entry and did not add
        // another.
        QCOMPARE(sqlValue(u"SELECT Phone02 FROM BPhoneBook WHERE Phone01 = 1"_s).toString(),
                 u"علي رضايي نيا"_s);

        // The search (F3 opens its panel) narrows the list, and so the export.
        QTest::keyClick(&form, Qt::Key_F3);
        QVERIFY(form.pnl_search->isVisible());
        // Ticking the box switches the group filter on; the list is narrowed only when Ctrl+S runs
        // the search.
        form.chb_group->click();
        form.cmb_s_group->setCode(2);
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(column(form.DBGrid1, u"Phone02"_s), QStringList{u"مريم احمدي"_s});
        QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(m_desktop->opened.size(), 1);
        QVERIFY(m_desktop->opened.first().endsWith(u"PhoneBook.xlsx"_s));
        XlsxSheet sheet;
        // Reads the file that the form asked the desktop to open, so the export is checked through
        // to what was written on disk.
        QVERIFY(sheet.open(m_desktop->opened.first()));
        QCOMPARE(sheet.sheetName, u"دفترچه تلفن"_s);
        QCOMPARE(sheet.text(u"A2"_s), u"دفترچه تلفن"_s);
        QCOMPARE(sheet.text(u"B5"_s), u"مريم احمدي"_s);
        QCOMPARE(sheet.text(u"C5"_s), u"مشتريان"_s);
        // The leading zero shows that the number was exported as text. As a numeric cell it would
        // be read back as "2112".
        QCOMPARE(sheet.text(u"D5"_s), u"02112"_s);
        QCOMPARE(sheet.text(u"L5"_s), u"1300/00/00"_s);
        // The entries start in row 5, so a last row of 5 means that only the one found was
        // exported; both would reach row 6.
        QCOMPARE(sheet.lastRow(), 5);
        form.chb_group->click();
        // Unticking the box also clears the chosen group, and the next search brings both entries
        // back.
        QCOMPARE(form.cmb_s_group->currentIndex(), -1);
        form.btn_searchClick();
        QCOMPARE(form.DBGrid1->rowCount(), 2);

        // One block per entry, under the printed title.
        report::Report &print = form.listReport();
        // Collects the text of every object on every page, so the checks do not depend on where
        // the report places it.
        QStringList printed;
        for (const report::RenderedPage &page : print.pages())
            for (const report::PlacedObject &placed : page.objects)
                printed << placed.object.text;
        QVERIFY2(print.problems().isEmpty(), qPrintable(print.problems().join(u'\n')));
        QVERIFY(printed.contains(u".:: اطلاعات دفترچه تلفن"_s));
        // The number appears once because one entry has a second mobile, while its label appears
        // twice, once for each entry, even where the value is empty.
        QCOMPARE(printed.count(u"09350000001"_s), 1);
        QCOMPARE(printed.count(u"موبايل 2 :"_s), 2);

        clickRow(form.DBGrid1, 1);
        // The answer has to be set before the click, because the question is asked while the click
        // is being handled.
        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_del->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت حذف شد"_s});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BPhoneBook"_s).toInt(), 1);
        // The whole list is compared, so the refused save and the search must leave no record. The
        // edit is recorded under the new name.
        QCOMPARE(audits(),
                 (QStringList{u"دفترچه تلفن/علي رضايي ثبت"_s, u"دفترچه تلفن/مريم احمدي ثبت"_s,
                              u"دفترچه تلفن/علي رضايي نيا ويرايش"_s, u"دفترچه تلفن اکسل"_s,
                              u"دفترچه تلفن/مريم احمدي حذف"_s}));
        keepPicture(&form, u"phonebook"_s);
    }

    // The reminder comes from the Persian calendar or is typed; the empty date is none.
    void notesNeedTheirReminder()
    {
        Tfr_AlarmNote form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.ed_today->date(), u"1405/09/26"_s);
        QCOMPARE(form.ed_date->date(), u"1300/00/00"_s);
        typeText(form.mm_note, u"خريد برنج"_s);
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"تاريخ يادآوري را انتخاب نمائيد"_s});
        // The refused save sends the user to the missing date; the note is not typed again before
        // the second save.
        QCOMPARE(QApplication::focusWidget(), form.ed_date);

        // The calendar shows Persian dates, but its signal carries a QDate, which belongs to no
        // particular calendar. The form has to convert it.
        QCalendarWidget *calendar = form.SolarMonthCalendar1;
        QCOMPARE(calendar->calendar().name(), u"Jalali"_s);
        // 1405/10/01 is 22 December 2026.
        emit calendar->clicked(QDate(2026, 12, 22));
        // Today, 17 December, is 1405/09/26 and the ninth month has 30 days, so 21 December is
        // 1405/09/30 and the 22nd starts the tenth month.
        QCOMPARE(form.ed_date->date(), u"1405/10/01"_s);
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        // A successful save empties both fields for the next note.
        QCOMPARE(form.ed_date->date(), u"1300/00/00"_s);
        QVERIFY(form.mm_note->toPlainText().isEmpty());
        QCOMPARE(sqlValue(u"SELECT Note03 FROM BNoteBook"_s).toString(), u"1405/10/01"_s);
        // The record names today's date, not the reminder's 1405/10/01.
        QCOMPARE(audits(), QStringList{u"يادداشت هاي روزانه\\1405/09/26 ثبت"_s});
        keepPicture(&form, u"alarm_note"_s);
    }

    // The period applies only while its box is ticked; a note is edited in place and
    // deleted.
    void noteList()
    {
        // The three notes share one Note02 and differ in Note03: before, on and after the fixed
        // day. A filter on the wrong date would therefore keep or drop them all together.
        sqlExec(u"INSERT INTO BNoteBook (Note02, Note03, Note04, Note05) VALUES"
                " ('1405/09/01', '1405/08/10', 'گذشته', 1),"
                " ('1405/09/01', '1405/09/26', 'امروز', 2),"
                " ('1405/09/01', '1405/11/05', 'آينده', 3)"_s);
        Tfr_List_NoteBook form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(child<DateEdit>(form, u"ma_az"_s)->date(), u"1300/00/00"_s);
        QCOMPARE(child<DateEdit>(form, u"ma_ta"_s)->date(), u"1405/09/26"_s);
        // The period already ends today, yet the later note is listed too, because the box is not
        // ticked.
        QCOMPARE(form.DBGrid1->rowCount(), 3);
        form.chb_date->click();
        QCOMPARE(column(form.DBGrid1, u"Note04"_s), (QStringList{u"گذشته"_s, u"امروز"_s}));
        form.cmb_kind_date->setCurrentIndex(ListFrame::Future);
        // Setting the index from code does not close a drop-down list, so the handler for that is
        // called directly.
        form.cmb_kind_dateCloseUp();
        // Today's note appears in both the earlier and this result, so the period includes its
        // boundary day.
        QCOMPARE(column(form.DBGrid1, u"Note04"_s), (QStringList{u"امروز"_s, u"آينده"_s}));
        form.sp_all_date->click();
        QCOMPARE(form.cmb_kind_date->currentText(), u"کل زمان ها"_s);
        QCOMPARE(form.DBGrid1->rowCount(), 3);

        // Row 1 is today's note, which the date shown in the panel confirms before its text is
        // changed.
        clickRow(form.DBGrid1, 1);
        QTest::keyClick(&form, Qt::Key_F2);
        QVERIFY(form.pnl_edit->isVisible());
        QCOMPARE(form.ed_note_date->text(), u"1405/09/26"_s);
        form.mm_edit->setPlainText(u"امروز، ساعت ۵"_s);
        form.btn_edit_save->click();
        QVERIFY(!form.pnl_edit->isVisible());
        QCOMPARE(
            sqlValue(u"SELECT Note04 FROM BNoteBook WHERE Note03 = '1405/09/26'"_s).toString(),
            u"امروز، ساعت ۵"_s);
        // Esc closes the panel first, the list only after.
        QTest::keyClick(&form, Qt::Key_F2);
        QCoreApplication::processEvents();
        keepPicture(&form, u"list_notebook"_s);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.pnl_edit->isVisible());
        // The form must still be open after the first Esc, which may close only the panel.
        QVERIFY(form.isVisible());

        clickRow(form.DBGrid1, 0);
        m_desktop->answerConfirm(Desktop::Yes);
        QTest::keyClick(&form, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت حذف شد"_s});
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        // The record of the edit carries the note's date, the one of the deletion does not.
        QCOMPARE(audits(), (QStringList{u"ليست يادداشتهاي روزانه\\1405/09/26 ويرايش"_s,
                                        u"ليست يادداشتهاي روزانه حذف"_s}));
    }

    // Drafts take their codes at the save; the picker finds them by the first digits
    // of the code and hands the text to the new schedule.
    void draftsAndThePicker()
    {
        Tfr_DraftSMS drafts;
        drafts.show();
        QVERIFY(QTest::qWaitForWindowActive(&drafts));
        QTest::keyClick(&drafts, Qt::Key_F2);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا متن پيش نويس را وارد نمائيد"_s});
        // Eleven drafts are needed so that codes 10 and 11 exist and share their first digit with
        // code 1.
        for (int i = 1; i <= 11; ++i) {
            drafts.mm_text->setPlainText(u"پيش نويس %1"_s.arg(i));
            QTest::keyClick(&drafts, Qt::Key_F2);
        }
        // The messages pile up until they are taken, so eleven of them stand for eleven successful
        // saves.
        QCOMPARE(m_desktop->takeMessages().size(), 11);
        QCOMPARE(drafts.ed_code->text(), u"12"_s);
        clickRow(drafts.DBGrid1, 1);
        // This becomes the only draft with an asterisk, which lets the picker find it by that
        // character later.
        drafts.mm_text->setPlainText(u"تخفيف * ريال"_s);
        drafts.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"تغييرات درخواستي اعمال گرديد"_s});
        keepPicture(&drafts, u"draft_sms"_s);
        drafts.close();

        Tfr_NewScheduleSMS schedule;
        schedule.show();
        // The picker hands its choice to the schedule form, so that form is declared first and
        // outlives it.
        Tfr_SearchDraftSMS picker(&schedule);
        picker.show();
        QCOMPARE(picker.DBGrid1->rowCount(), 11);
        typeText(picker.ed_code, u"1"_s);
        // Codes 2 to 9 are left out and 10 and 11 are kept: the typed digit is compared with the
        // start of the code, not with the whole of it.
        QCOMPARE(column(picker.DBGrid1, u"Draft01"_s), (QStringList{u"1"_s, u"10"_s, u"11"_s}));
        // Cleared so that the text searches below are not also limited by the code.
        picker.ed_code->clear();
        // The quote must be searched for like any other character. No draft contains it, so the
        // list is empty.
        picker.ed_text->setText(u"'*"_s);
        QCOMPARE(picker.DBGrid1->rowCount(), 0);
        picker.ed_text->setText(u"*"_s);
        clickRow(picker.DBGrid1, 0);
        keepPicture(&picker, u"search_draft_sms"_s);
        picker.btn_ok->click();
        QCOMPARE(schedule.mm_text->toPlainText(), u"تخفيف * ريال"_s);
        QVERIFY(!picker.isVisible());
    }

    // The counter counts a line break twice; a text without "*" unticks the balance
    // box and stores no balance; a group's entries without a mobile are skipped.
    void newSchedule()
    {
        addGroups();
        // Entry 1 has its number in Phone07, entry 2 only in Phone08 and entry 3 in neither; all
        // three belong to group 1.
        sqlExec(u"INSERT INTO BPhoneBook (Phone01, Phone02, Phone03, Phone04, Phone07, Phone08)"
                " VALUES (1, 'الف', 20, 1, '0912', NULL), (2, 'ب', NULL, 1, '', '0935'),"
                " (3, 'پ', NULL, 1, '', '')"_s);
        Tfr_NewScheduleSMS form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.ed_reg_date->date(), u"1405/09/26"_s);
        // Neither button can be used until one of the kinds of recipient is chosen.
        QVERIFY(!form.btn_sabt->isEnabled() && !form.btn_add->isEnabled());
        form.mm_text->setPlainText(u"ab\ncd"_s);
        // Two letters, a line break counted as two and two more letters make 6, although the text
        // has 5 characters.
        QCOMPARE(form.ed_count->text(), u"6"_s);

        form.rb_select->click();
        // Selecting entries one by one enables the add button, while the save button stays off;
        // the group choice below is saved with the latter.
        QVERIFY(form.btn_add->isEnabled() && !form.btn_sabt->isEnabled());
        QVERIFY(!form.cmb_phone->isEnabled());
        form.ed_date->setDate(u"1405/09/28"_s);
        // The text has no asterisk, so adding must untick this box again and store 0 in Sch09.
        form.chb_balance->setChecked(true);
        form.cmb_select->setCode(2);
        form.btn_add->click();
        QVERIFY(m_desktop->takeMessages().isEmpty());
        QVERIFY(!form.chb_balance->isChecked());
        // Entry 2 has an empty Phone07, so the number is taken from Phone08.
        QCOMPARE(column(form.DBGrid1, u"Sch04"_s), QStringList{u"0935"_s});
        QCOMPARE(sqlValue(u"SELECT Sch09 FROM BScheduleSMS"_s).toInt(), 0);
        form.cmb_select->setCode(3);
        form.btn_add->click();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"شماره موبايل براي طرف حساب تعريف نشده است"_s});

        keepPicture(&form, u"new_schedule_sms"_s);
        form.rb_group->click();
        QCOMPARE(form.cmb_select->currentIndex(), -1);
        form.cmb_group->setCode(1);
        form.btn_sabt->click();
        const QStringList told = m_desktop->takeMessages();
        QCOMPARE(told.first(), u"اطلاعات با موفقيت ثبت شد"_s);
        // Entry 3 is the one without a mobile, hence the leading 1 in the last message.
        QVERIFY(told.last().startsWith(u"1 "_s));
        // One row was added singly for entry 2, and the group save adds two more, for entries 1
        // and 2. An entry already scheduled is therefore not left out.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BScheduleSMS"_s).toInt(), 3);
        QVERIFY(!form.isVisible());
    }

    void oneNumberTakesTheEntrysMobile()
    {
        sqlExec(u"INSERT INTO BPhoneBook (Phone01, Phone02, Phone04, Phone07, Phone08)"
                " VALUES (7, 'ج', 1, '', '0936')"_s);
        Tfr_NewScheduleSMS form;
        form.show();
        form.rb_number->click();
        form.ed_date->setDate(u"1405/09/28"_s);
        form.mm_text->setPlainText(u"مانده شما * ريال"_s);
        form.chb_balance->setChecked(true);
        form.cmb_phone->setCode(7);
        // QComboBox sends activated only for a choice made by the user, so after setCode() the
        // signal is emitted by hand to have the number filled in.
        emit form.cmb_phone->activated(form.cmb_phone->currentIndex());
        QCOMPARE(form.ed_number->text(), u"0936"_s);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QSqlQuery row = sqlExec(u"SELECT Sch04, Sch08, Sch09 FROM BScheduleSMS"_s);
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), u"0936"_s);
        // The row keeps the code of the chosen entry beside its number. The asterisk in the text
        // lets the balance box stay ticked, so Sch09 is 1.
        QCOMPARE(row.value(1).toInt(), 7);
        QCOMPARE(row.value(2).toInt(), 1);
    }

    // The list opens with every row although it shows this month; the search narrows.
    void scheduleList()
    {
        // One row is dated in the month before the fixed day and one within its month, so the
        // search has something to drop.
        sqlExec(u"INSERT INTO BScheduleSMS (Sch02, Sch03, Sch04, Sch05, Sch06, Sch07, Sch08,"
                " Sch09) VALUES ('1405/08/01', '1405/08/02', '0911', 'قبل', 0, 0, 0, 0),"
                " ('1405/09/01', '1405/09/20', '0912', 'اين ماه', 1, 0, 0, 0)"_s);
        Tfr_ScheduleSMS form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.ed_az->date(), u"1405/09/01"_s);
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        // Here F3 runs the search at once, unlike in the phone book, where it opens the panel.
        QTest::keyClick(&form, Qt::Key_F3);
        QCOMPARE(column(form.DBGrid1, u"Sch05"_s), QStringList{u"اين ماه"_s});
        clickRow(form.DBGrid1, 0);
        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_del->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت حذف گرديد"_s});
        // The list is still narrowed to this month after the deletion and so is empty, while the
        // earlier row remains in the table.
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BScheduleSMS"_s).toInt(), 1);
        QCOMPARE(audits().size(), 1);
        QVERIFY(audits().first().startsWith(u"زمانبندي پيام کوتاه/"_s));
        keepPicture(&form, u"schedule_sms"_s);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated .moc has to be included after it.
QTEST_MAIN(tst_office_forms)
#include "tst_office_forms.moc"
