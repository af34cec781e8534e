/*
 * Tests the form that assigns printers to the lists they print, one row of BTanzimatPrinter for
 * each pair of printer and list. The tests save or delete through the form, then compare the
 * printer rows, the messages and the audit rows in BInOutUser, which must agree: a refused save or
 * a delete that did not happen leaves no audit row. Printer names come from the scripted desktop,
 * so they are set before the form is built.
 */
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "shell/printer_store.h"
#include "shell/register.h"
#include "shell/tanzimat_printer.h"
#include "widget_testing.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Duplicate = u"اطلاعات تکراري مي باشد"_s;

// Returns a reference into the shared Tfr_dm instance, so an assignment through it changes the
// right that the form sees.
UserRight &rights()
{
    return Tfr_dm::instance().Rights.at(Tfr_Tanzimat_printer::MenuCode);
}

// The printer rows as "name/list/copies", in the table's order.
QStringList printerRows()
{
    // Kitchen/0/2, for example, is the printer Kitchen with list 0 in 2 copies.
    QStringList rows;
    QSqlQuery q = sqlExec(u"select TanzP02, TanzP03, TanzP04 from BTanzimatPrinter"
                          " order by TanzP01"_s);
    while (q.next())
        rows.append(q.value(0).toString() + u'/' + q.value(1).toString() + u'/' +
                    q.value(2).toString());
    return rows;
}

// The audit rows as "place|action".
QStringList auditRows()
{
    QStringList rows;
    QSqlQuery q = sqlExec(u"select inus05, inus07 from BInOutUser order by inus01"_s);
    while (q.next())
        rows.append(q.value(0).toString() + u'|' + q.value(1).toString());
    return rows;
}

// Chooses in the form and saves.
void save(Tfr_Tanzimat_printer &form, int printer, int list, const QString &copies)
{
    // An index of -1 leaves that combo without a choice, which is how refused cases are made. A
    // disabled button ignores the click, so the message for a missing insert right also shows that
    // the button stays enabled.
    form.cmb_printers->setCurrentIndex(printer);
    form.cmb_factor->setCurrentIndex(list);
    form.ed_count->setText(copies);
    QTest::mouseClick(child<QPushButton>(form, u"btn_sabt"_s), Qt::LeftButton);
}

} // namespace

class tst_tanzimat_printer : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerShell(); }
    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        m_desktop->printers = {u"Kitchen"_s, u"Counter"_s};
        Tfr_dm::instance().Rights.clear();
        Tfr_dm::instance().UserCode = 1;
        rights().insert = true;
        rights().remove = true;
    }
    void cleanup()
    {
        Tfr_dm::instance().Rights.clear();
        DatabaseTest::cleanup();
    }

    // A printer prints a list once; the same printer may print another list.
    void duplicatePairIsRefused()
    {
        Tfr_Tanzimat_printer form;
        form.show();
        QCOMPARE(form.cmb_printers->count(), 2);
        QVERIFY(!form.lbl_noPrinter->isVisible());
        save(form, 0, 0, u"2"_s);
        QVERIFY(m_desktop->takeMessages().isEmpty());
        // The entries are cleared for the next row.
        QCOMPARE(form.cmb_printers->currentIndex(), -1);
        QVERIFY(form.ed_count->text().isEmpty());
        // Only the copies differ, 1 instead of 2, while the pair of Kitchen and list 0 is the
        // same, so it is a duplicate. The stored row keeps its 2 copies.
        save(form, 0, 0, u"1"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{Duplicate});
        save(form, 0, 2, u"1"_s);
        save(form, 1, 0, u"3"_s);
        QVERIFY(m_desktop->takeMessages().isEmpty());
        QCOMPARE(printerRows(),
                 (QStringList{u"Kitchen/0/2"_s, u"Kitchen/2/1"_s, u"Counter/0/3"_s}));
        QCOMPARE(form.DBGrid1->rowCount(), 3);
        // Four saves were tried but three audit rows result, since the refused duplicate leaves
        // none.
        QCOMPARE(auditRows(),
                 (QStringList{u"تنظيمات پرينتر/Kitchen/کل ليست با قيمت|ثبت"_s,
                              u"تنظيمات پرينتر/Kitchen/ليست غذاهاي خاص بدوت قيمت|ثبت"_s,
                              u"تنظيمات پرينتر/Counter/کل ليست با قيمت|ثبت"_s}));
        // A pair another station saved in between is refused by the table itself.
        QCOMPARE(AddPrinterRow({u"Counter"_s, 0}, 1), PrinterSave::Duplicate);
        QCOMPARE(printerRows().size(), 3);
    }

    void saveChecks_data()
    {
        QTest::addColumn<bool>("insertRight");
        QTest::addColumn<int>("printer");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("message");
        // Each row breaks one requirement and meets the others, so the expected message belongs to
        // that check alone.
        QTest::newRow("no insert right") << false << 0 << 0 << u"1"_s << u"اجازه درج نداريد"_s;
        QTest::newRow("no printer")
            << true << -1 << 0 << u"1"_s << u"لطفا نام پرينتر را وارد نمائيد"_s;
        QTest::newRow("no list") << true << 0 << -1 << u"1"_s
                                 << u"لطفا عنوان فاکتور را انتخاب نمائيد"_s;
        QTest::newRow("no copies")
            << true << 0 << 0 << QString() << u"لطفا تعداد چاپ را تعيين نمائيد"_s;
    }
    void saveChecks()
    {
        QFETCH(bool, insertRight);
        QFETCH(int, printer);
        QFETCH(int, list);
        QFETCH(QString, copies);
        QFETCH(QString, message);
        rights().insert = insertRight;
        Tfr_Tanzimat_printer form;
        form.show();
        save(form, printer, list, copies);
        QCOMPARE(m_desktop->takeMessages(), QStringList{message});
        QVERIFY(printerRows().isEmpty());
        QVERIFY(auditRows().isEmpty());
    }

    void deleteFollowsDeleteRight_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("delete right") << true;
        QTest::newRow("no delete right") << false;
    }
    void deleteFollowsDeleteRight()
    {
        QFETCH(bool, right);
        rights().remove = right;
        // The insert right is taken away to show that deleting depends on the delete right alone.
        // AddPrinterRow() still works, as it is called past the form.
        rights().insert = false;
        AddPrinterRow({u"Kitchen"_s, 1}, 1);
        Tfr_Tanzimat_printer form;
        form.show();
        QCOMPARE(child<QPushButton>(form, u"btn_del"_s)->isEnabled(), right);
        // Without the right no question may come up, so no answer is prepared.
        if (right)
            m_desktop->answerConfirm(Desktop::Yes);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The test selects no row, so the form has to open with its single row as the one to
        // delete.
        QTest::keyClick(&form, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(printerRows().isEmpty(), right);
    }

    // The audit names the row that was deleted, whatever the lists show, and only a
    // delete that happened is audited.
    void deleteAuditNamesTheDeletedRow()
    {
        AddPrinterRow({u"Kitchen"_s, 2}, 1);
        AddPrinterRow({u"Counter"_s, 0}, 2);
        // Empties the audit, so that the rows counted below come from deletes.
        sqlExec(u"DELETE FROM BInOutUser"_s);
        Tfr_Tanzimat_printer form;
        form.show();
        QCOMPARE(form.DBGrid1->value(1, u"TanzP03"_s).toInt(), 0);
        // The grid stands on Counter with list 0 while the combos are set to Kitchen with list 1.
        // An audit text taken from the combos would name the wrong row.
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(1, 0));
        form.cmb_printers->setCurrentIndex(0);
        form.cmb_factor->setCurrentIndex(1);

        m_desktop->answerConfirm(Desktop::No);
        form.btn_delClick();
        QCOMPARE(printerRows().size(), 2);

        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_delClick();
        QCOMPARE(printerRows(), QStringList{u"Kitchen/2/1"_s});
        QCOMPARE(auditRows(), QStringList{u"تنظيمات پرينتر/Counter/کل ليست با قيمت|حذف"_s});
        QCOMPARE(form.DBGrid1->rowCount(), 1);

        // A row another station deleted meanwhile is not audited.
        sqlExec(u"DELETE FROM BTanzimatPrinter"_s);
        // The grid still shows the Kitchen row, so the question comes up and is answered, but the
        // delete finds nothing. The form must add no audit row and must reload the grid, which
        // ends up empty.
        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_delClick();
        QCOMPARE(auditRows().size(), 1);
        QCOMPARE(form.DBGrid1->rowCount(), 0);
    }

    void deleteWithEmptyGridAsksNothing()
    {
        Tfr_Tanzimat_printer form;
        form.show();
        // The scripted desktop fails the test on an unexpected question.
        form.btn_delClick();
        QVERIFY(m_desktop->shown.isEmpty());
    }

    void machineWithoutPrinters()
    {
        // The list is emptied before the form is built, which then opens with an empty combo and a
        // visible notice.
        m_desktop->printers.clear();
        Tfr_Tanzimat_printer form;
        form.show();
        QVERIFY(form.isVisible());
        QCOMPARE(form.cmb_printers->count(), 0);
        QVERIFY(form.lbl_noPrinter->isVisible());
        QVERIFY(!form.lbl_noPrinter->text().isEmpty());
        save(form, -1, 0, u"1"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نام پرينتر را وارد نمائيد"_s});
    }
};

QTEST_MAIN(tst_tanzimat_printer)
#include "tst_tanzimat_printer.moc"
