/*
 * Tests the settings form from the typed entry to the stored row of BTanzimat and back. A typical
 * test opens the form, changes its child widgets by name, saves through btn_sabtClick() or F2,
 * then reads the column back and takes the messages that the scripted desktop collected. Before
 * each test the rights are cleared and the edit right is granted, because rights live in the
 * shared Tfr_dm instance and would otherwise carry over. Tests of refused saves compare a dump of
 * the whole table from before and after.
 */
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/TemplateSmall.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/titlebar.h"
#include "database_test.h"
#include "sales/party_choice.h"
#include "sales/register.h"
#include "core/form_registry.h"
#include "shell/register.h"
#include "core/settings_store.h"
#include "shell/tanzimat.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString Saved = QStringLiteral("اطلاعات با موفقيت ثبت شد");

// Joins the columns of BTanzimat into one string, so that two dumps compare the whole table at
// once. A NULL and an empty string both come out as nothing between the bars, so a change from one
// to the other does not show.
QString settingsDump()
{
    QSqlQuery q = sqlExec(QStringLiteral("SELECT * FROM BTanzimat"));
    QString out;
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out += q.value(i).toString() + u'|';
    return out;
}

QVariant stored(const QString &column)
{
    return Tfr_dm::instance().setting(column);
}

// Changes the right in the shared Tfr_dm instance; the tests call it before they build the form,
// whose save button is enabled by it.
void grantEdit(bool granted)
{
    Tfr_dm::instance().Rights.at(Tfr_Tanzimat::MenuCode).edit = granted;
}

} // namespace

class tst_tanzimat : public DatabaseTest {
    Q_OBJECT

    // Makes every write of the connection fail, as on a database that went read-only.
    void setReadOnly(bool on)
    {
        // Both settings last for the connection until they are switched back: the first sets the
        // default for the session's later transactions, the second is SQLite's switch for the open
        // connection. A test that turns this on must turn it off before anything needs to write
        // again.
        if (m_db->isPostgres())
            sqlExec(on ? QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")
                       : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"));
        else
            sqlExec(on ? QStringLiteral("PRAGMA query_only = ON")
                       : QStringLiteral("PRAGMA query_only = OFF"));
    }

private slots:
    // Runs once before the first test. What is registered here outlives the single test, which is
    // why partyPickerFillsTheDefaultParty() has to put the real picker back.
    void initTestCase()
    {
        registerShell();
        registerSales();
        registerTreasury();
    }
    void init()
    {
        // Qt Test calls this init() in place of the base one, so the base has to be called by
        // hand. A failed assertion there returns only from the base function, hence the check
        // before going on.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        Tfr_dm::instance().Rights.clear();
        grantEdit(true);
    }
    void cleanup()
    {
        Tfr_dm::instance().Rights.clear();
        DatabaseTest::cleanup();
    }

    // Every column is written or none: one refused column leaves the row as it was.
    void saveWritesAllOrNothing()
    {
        SaveSettings({{QStringLiteral("Tanz02"), QStringLiteral("رستوران")},
                      {QStringLiteral("Tanz15"), 7}});
        QCOMPARE(stored(QStringLiteral("Tanz02")).toString(), QStringLiteral("رستوران"));
        QCOMPARE(stored(QStringLiteral("Tanz15")).toInt(), 7);
        const QString before = settingsDump();
        // The valid Tanz02 stands before the refused Tanz99, so a save that wrote column by column
        // without undoing would leave "x" behind and the dumps would differ.
        QVERIFY_THROWS_EXCEPTION(DbError, SaveSettings({{QStringLiteral("Tanz02"), u"x"_s},
                                                        {QStringLiteral("Tanz99"), 1}}));
        QVERIFY_THROWS_EXCEPTION(DbError, SaveSettings({{QStringLiteral("Tanz01"), 5}}));
        QCOMPARE(settingsDump(), before);
    }

    void saveFollowsEditRight_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("edit right") << true;
        QTest::newRow("no edit right") << false;
    }
    void saveFollowsEditRight()
    {
        QFETCH(bool, right);
        grantEdit(right);
        Tfr_Tanzimat form;
        form.show();
        QCOMPARE(child<QPushButton>(form, QStringLiteral("btn_sabt"))->isEnabled(), right);
        child<QLineEdit>(form, QStringLiteral("ed_name"))->setText(QStringLiteral("نارون"));
        // A shortcut fires only in the active window, so F2 is sent after the form has become
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_F2);
        // Without the right F2 must do nothing: Tanz02 keeps its empty start value, no message
        // comes and the form stays open. With it the name is stored, one message comes and the
        // form closes.
        QCOMPARE(stored(QStringLiteral("Tanz02")).toString(),
                 right ? QStringLiteral("نارون") : QString());
        QCOMPARE(m_desktop->takeMessages(), right ? QStringList{Saved} : QStringList());
        QCOMPARE(form.isVisible(), !right);
    }

    void amountBoxGroupsWhileTyping()
    {
        Tfr_Tanzimat form;
        form.show();
        auto *box = child<AmountEdit>(form, QStringLiteral("ed_price_peik"));
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("25000"));
        QCOMPARE(box->text(), QStringLiteral("25,000"));
        form.btn_sabtClick();
        // The separator belongs to the display: 25,000 in the box is stored as the number 25000.
        QCOMPARE(stored(QStringLiteral("Tanz57")).toDouble(), 25000.0);
        // Shown grouped again when the form opens.
        Tfr_Tanzimat again;
        again.show();
        QCOMPARE(child<AmountEdit>(again, QStringLiteral("ed_price_peik"))->text(),
                 QStringLiteral("25,000"));
    }

    // What is saved is what every later form and station reads: the form shows it again,
    // another connection reads it, and a small form's title bar takes the saved colour.
    void savedSettingsReachEveryReader()
    {
        // The stored text holds the colour as blue, green, red: in $00112233 blue is 11, green 22
        // and red 33, which gives QColor(0x33, 0x22, 0x11). This first colour differs from the one
        // saved below, so the last check cannot pass on the old value.
        Tfr_dm::instance().setSetting(QStringLiteral("Tanz20"), QStringLiteral("$00112233"));
        {
            Tfr_TemplateSmall small;
            small.show();
            QCOMPARE(small.Panel1->color(), QColor(0x33, 0x22, 0x11));
        }
        {
            Tfr_Tanzimat form;
            form.show();
            child<QLineEdit>(form, QStringLiteral("ed_name"))->setText(QStringLiteral("نارون"));
            child<QComboBox>(form, QStringLiteral("cmb_color"))->setCurrentIndex(2);
            child<QCheckBox>(form, QStringLiteral("chb_fact_num"))->setChecked(false);
            child<QCheckBox>(form, QStringLiteral("chb_peik_tasvie"))->setChecked(true);
            // This mode is refused without a percentage, as courierPercentIsRequired() shows, so
            // the two are set together.
            child<QRadioButton>(form, QStringLiteral("rb_peik3"))->setChecked(true);
            child<DigitEdit>(form, QStringLiteral("ed_darsad_peik"))->setText(u"15"_s);
            child<QComboBox>(form, QStringLiteral("cmb_p_forosh"))->setCurrentIndex(1);
            form.btn_sabtClick();
            QCOMPARE(m_desktop->takeMessages(), QStringList{Saved});
            QVERIFY(!form.isVisible());
            QCOMPARE(form.Panel1->color(), QColor(0x29, 0x56, 0x98));
        }
        {
            Tfr_Tanzimat form;
            form.show();
            QCOMPARE(child<QLineEdit>(form, QStringLiteral("ed_name"))->text(),
                     QStringLiteral("نارون"));
            QCOMPARE(child<QComboBox>(form, QStringLiteral("cmb_color"))->currentIndex(), 2);
            QVERIFY(!child<QCheckBox>(form, QStringLiteral("chb_fact_num"))->isChecked());
            QVERIFY(child<QRadioButton>(form, QStringLiteral("rb_peik3"))->isChecked());
            QCOMPARE(child<DigitEdit>(form, QStringLiteral("ed_darsad_peik"))->text(), u"15"_s);
        }
        {
            // Another station, or the program started again.
            QSqlDatabase fresh = QSqlDatabase::cloneDatabase(m_db->db(), u"fresh"_s);
            QVERIFY(fresh.open());
            QSqlQuery q = sqlExec(fresh, Tfr_dm::qry_Tanzimat());
            QVERIFY(q.next());
            QCOMPARE(q.value(u"Tanz02"_s).toString(), QStringLiteral("نارون"));
            QCOMPARE(q.value(u"Tanz19"_s).toString(), QStringLiteral("$009B6900"));
            QCOMPARE(q.value(u"Tanz20"_s).toString(), QStringLiteral("$00985629"));
            QCOMPARE(q.value(u"Tanz28"_s).toInt(), 1);
            QCOMPARE(q.value(u"Tanz39"_s).toInt(), 0);
            QCOMPARE(q.value(u"Tanz58"_s).toInt(), 2);
            QCOMPARE(q.value(u"Tanz59"_s).toDouble(), 15.0);
            QCOMPARE(q.value(u"Tanz60"_s).toInt(), 1);
            // The query must let go of the connection before close(), and the block must end
            // before removeDatabase(), since Qt warns and invalidates queries when a connection is
            // removed while objects still use it.
            q = QSqlQuery();
            fresh.close();
        }
        QSqlDatabase::removeDatabase(u"fresh"_s);
        Tfr_TemplateSmall small;
        small.show();
        QCOMPARE(small.Panel1->color(), QColor(0x29, 0x56, 0x98));
    }

    // The saved message only after the commit; a failed save says so and changes nothing.
    void failedSaveChangesNothing()
    {
        const QString before = settingsDump();
        Tfr_Tanzimat form;
        form.show();
        child<QLineEdit>(form, QStringLiteral("ed_name"))->setText(QStringLiteral("نارون"));
        // The form is opened while writing still works, so that only the save meets the failure.
        setReadOnly(true);
        form.btn_sabtClick();
        // Switched back before any assertion, because a failed one returns at once and would leave
        // the connection read-only.
        setReadOnly(false);
        const QStringList shown = m_desktop->takeMessages();
        QVERIFY(!shown.contains(Saved));
        QVERIFY2(shown.contains(u"اطلاعات ثبت نشد"_s), qPrintable(shown.join(u" / "_s)));
        QVERIFY(form.isVisible());
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("ed_name"))->text(),
                 QStringLiteral("نارون"));
        QCOMPARE(settingsDump(), before);
    }

    void courierPercentIsRequired()
    {
        const QString before = settingsDump();
        Tfr_Tanzimat form;
        form.show();
        child<QRadioButton>(form, QStringLiteral("rb_peik3"))->setChecked(true);
        // This mode with an empty percentage stops the save: one message, no change in the table
        // and the form still open for correction.
        child<DigitEdit>(form, QStringLiteral("ed_darsad_peik"))->clear();
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{QStringLiteral("لطفا مقدار درصد متعلق به پيک را وارد نمائيد")});
        QCOMPARE(settingsDump(), before);
        QVERIFY(form.isVisible());
        // Another mode empties the percentage.
        child<DigitEdit>(form, QStringLiteral("ed_darsad_peik"))->setText(u"10"_s);
        // A real click is sent because setChecked() does not emit clicked(), which a user's choice
        // does.
        QTest::mouseClick(child<QRadioButton>(form, QStringLiteral("rb_peik2")), Qt::LeftButton);
        QVERIFY(child<DigitEdit>(form, QStringLiteral("ed_darsad_peik"))->text().isEmpty());
    }

    // The party can be emptied (no default party); an empty cash-box list keeps the
    // stored cash box.
    void emptiedPartyAndUnchosenCashBox()
    {
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct03, Acct04)"
                " VALUES (3, :p1, 0, 1)"_s,
                {{"p1", QStringLiteral("صندوق اصلي")}});
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (12, :p1)"_s,
                {{"p1", QStringLiteral("علي رضايي")}});
        // The defaults are stored before the form is built, so that it opens with both shown; the
        // checks below depend on that starting point.
        SaveSettings({{u"Tanz33"_s, 3}, {u"Tanz34"_s, 12}});
        Tfr_Tanzimat form;
        form.show();
        auto *cash = child<CodeCombo>(form, QStringLiteral("cmb_sandogh"));
        auto *party = child<CodeCombo>(form, QStringLiteral("cmb_customer"));
        QCOMPARE(cash->currentText(), QStringLiteral("صندوق اصلي"));
        QCOMPARE(party->currentText(), QStringLiteral("علي رضايي"));
        // Both boxes end up without a choice but are saved differently: the unchosen cash box
        // leaves 3 in Tanz33, while the emptied party turns the 12 in Tanz34 into NULL.
        cash->setCurrentIndex(-1);
        QTest::mouseClick(child<QToolButton>(form, QStringLiteral("SpeedButton4")),
                          Qt::LeftButton);
        QVERIFY(party->code().isNull());
        form.btn_sabtClick();
        QCOMPARE(stored(u"Tanz33"_s).toInt(), 3);
        QVERIFY(stored(u"Tanz34"_s).isNull());
    }

    // F5 in the party combo opens the party picker, whose choice becomes the default
    // party.
    void partyPickerFillsTheDefaultParty()
    {
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (12, :p1)"_s,
                {{"p1", QStringLiteral("علي رضايي")}});
        Tfr_Tanzimat form;
        form.show();
        auto *party = child<CodeCombo>(form, QStringLiteral("cmb_customer"));
        QVERIFY(party->code().isNull());
        int handed = -1;
        // Takes the place of the real picker and hands over party 12 at once. It captures a local
        // by reference, so it must be replaced before this function returns, and therefore before
        // the assertions that might return early.
        FormRegistry::add(u"Tfr_searchCust"_s, [&handed](const FormRequest &) {
            handed = handChoice(partyReceivers(), PartyChoice{12}, HandTo::AllOpen);
        });
        party->setFocus();
        QTest::keyClick(party, Qt::Key_F5);
        registerPartyPickerForm(); // the real picker again, for the tests after this one
        QCOMPARE(handed, 1);
        QCOMPARE(party->code().toInt(), 12);
        QCOMPARE(party->currentText(), QStringLiteral("علي رضايي"));
    }

    // A card terminal is stored as its bank account; none ever chosen stores 0.
    void terminalIsStoredAsItsBankAccount()
    {
        // The numbers differ, 4 for the terminal and 9 for its account, so the final check for 9
        // shows which one was stored.
        sqlExec(u"INSERT INTO BDevicePos (Pos01, Pos02, Pos06) VALUES (4, 9, :p1)"_s,
                {{"p1", u"کارتخوان"_s}});
        sqlExec(u"UPDATE BTanzimat SET Tanz66 = NULL"_s);
        {
            Tfr_Tanzimat form;
            form.show();
            // The terminal is in the list but was not chosen, so the NULL in Tanz66 becomes 0, not
            // 9.
            form.btn_sabtClick();
            QCOMPARE(stored(u"Tanz66"_s).toInt(), 0);
        }
        Tfr_Tanzimat form;
        form.show();
        auto *terminal = child<CodeCombo>(form, QStringLiteral("cmb_payane_pos"));
        QCOMPARE(terminal->count(), 1);
        terminal->setCurrentIndex(0);
        form.btn_sabtClick();
        QCOMPARE(stored(u"Tanz66"_s).toInt(), 9);
    }

    void invalidFoundingDateIsNotKept()
    {
        Tfr_Tanzimat form;
        form.show();
        auto *date = child<DateEdit>(form, QStringLiteral("ed_date"));
        // Month 13 does not exist. The focus-out event, sent by hand, stands for the user leaving
        // the box, after which one message has come and the date is empty. Month 12 goes through
        // the same steps without a message.
        date->setDate(u"1392/13/01"_s);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(date, &out);
        QCOMPARE(m_desktop->takeMessages().size(), 1);
        QCOMPARE(date->date(), DateEdit::emptyDate());
        date->setDate(u"1392/12/01"_s);
        QApplication::sendEvent(date, &out);
        QVERIFY(m_desktop->takeMessages().isEmpty());
        form.btn_sabtClick();
        QCOMPARE(stored(u"Tanz04"_s).toString(), u"1392/12/01"_s);
    }

    // The folder buttons fill their own box; the export folder is made on saving.
    void folderChoosersAndExportFolder()
    {
        const QString backup = m_db->folder() + u"/backups"_s;
        const QString excel = m_db->folder() + u"/exports"_s;
        QDir().mkdir(backup);
        Tfr_Tanzimat form;
        form.show();
        // The answer is given before the click because the chooser asks for it while the click is
        // being handled.
        m_desktop->answerPath(backup);
        QTest::mouseClick(child<QToolButton>(form, QStringLiteral("btn_backup")), Qt::LeftButton);
        m_desktop->answerPath(excel);
        QTest::mouseClick(child<QToolButton>(form, QStringLiteral("btn_excel")), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("ed_filename"))->text(),
                 QDir::toNativeSeparators(backup));
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("ed_excelFile"))->text(),
                 QDir::toNativeSeparators(excel));
        // Choosing a folder only fills the box; this check before the save shows that it is the
        // save that makes the folder.
        QVERIFY(!QDir(excel).exists());
        form.btn_sabtClick();
        QVERIFY(QDir(excel).exists());
        QCOMPARE(stored(u"Tanz18"_s).toString(), QDir::toNativeSeparators(backup));
        QCOMPARE(stored(u"Tanz24"_s).toString(), QDir::toNativeSeparators(excel));
    }

    void logoIsStoredAndEmptied()
    {
        const QString path = m_db->folder() + u"/logo.bmp"_s;
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(path, "BMP"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        {
            Tfr_Tanzimat form;
            form.show();
            m_desktop->answerPath(path);
            QTest::mouseClick(child<QPushButton>(form, QStringLiteral("btn_selectPic")),
                              Qt::LeftButton);
            QVERIFY(!child<QLabel>(form, QStringLiteral("img_logo"))->pixmap().isNull());
            form.btn_sabtClick();
            QCOMPARE(stored(u"Tanz22"_s).toByteArray(), bytes);
        }
        Tfr_Tanzimat form;
        form.show();
        QCOMPARE(form.logo(), bytes);
        QTest::mouseClick(child<QPushButton>(form, QStringLiteral("btn_delPic")), Qt::LeftButton);
        QVERIFY(child<QLabel>(form, QStringLiteral("img_logo"))->pixmap().isNull());
        form.btn_sabtClick();
        // After the deletion and a save the column is NULL, not an empty byte array.
        QVERIFY(stored(u"Tanz22"_s).isNull());
    }
};

QTEST_MAIN(tst_tanzimat)
#include "tst_tanzimat.moc"
