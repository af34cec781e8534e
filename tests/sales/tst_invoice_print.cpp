/*
 * Prints invoices through a desktop that records jobs and messages, and checks what went to which
 * printer, what the user was told and what was written to the log and audit tables. Each test
 * starts from init(), which fixes the clock, lays out fresh slip files and sets the current user.
 * A test then adds printers and scratch lines and calls the print, which reads those lines from
 * the database while the header values come from the InvoiceOnScreen it is given. Where the drawn
 * page matters, the output is written as PDF and its text read back.
 */
#include "../core/tst_report_pdf.h"
#include "core/amounts.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/kind_words.h"
#include "core/report/layout.h"
#include "core/report/poslayouts.h"
#include "core/report/report.h"
#include "database_test.h"
#include "invoice_rows.h"
#include "sales/invoice_print.h"
#include "sales/register.h"
#include "sales/scratch_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace invoice_rows;

namespace {

constexpr int kUser = 3;
constexpr int kOtherUser = 4;

// The invoice on the screen: 2 kebabs at 60,000 (kitchen) and 3 doogh at 10,000.
InvoiceOnScreen screen(qint64 number = 7)
{
    InvoiceOnScreen s;
    s.number = number;
    s.party = 1.0;
    s.partyName = u"رضا کريمي"_s;
    s.table = u"ميز 4"_s;
    s.description = u"بدون پياز"_s;
    s.saleKind = u"سالن"_s;
    s.guests = u"2"_s;
    // Matches the lines of addLines(): 2 * 60,000 + 3 * 10,000 = 150,000. Less the discount of
    // 5,000 and the deductions of 1,000, 144,000 remains to pay. Change one of these figures and
    // the others, with the expected texts below, must follow.
    s.total = 150000;
    s.totalText = GroupDigits(u"150000"_s);
    s.discount = 5000;
    s.deductions = 1000;
    s.payableText = GroupDigits(u"144000"_s);
    s.balance = 144000;
    return s;
}

// kitchenFood marks the kebab alone; the doogh is never kitchen food. With false the invoice still
// has two lines but nothing for a kitchen ticket.
void addLines(int user, bool kitchenFood)
{
    ScratchLines lines(Tfr_dm::instance().connection(), user);
    lines.add(food(11, 2, 60000, u"کباب"_s, kitchenFood));
    lines.add(food(12, 3, 10000, u"دوغ"_s, false));
}

// Writes each job as layout@printer and copies, such as "ReportPos1.nrp@P1x2", in the order
// printed, so one comparison checks routing, copies and order.
QStringList jobs(const QList<PrintJob> &printed)
{
    QStringList list;
    for (const PrintJob &j : printed)
        list << u"%1@%2x%3"_s.arg(j.layout, j.printer).arg(j.copies);
    return list;
}

// Errors end up in BLog, one text per row, oldest first. An empty list therefore means that
// nothing was logged.
QStringList logRows()
{
    QStringList rows;
    QSqlQuery q = sqlExec(u"SELECT FormName, Description FROM BLog ORDER BY LogID"_s);
    while (q.next())
        rows << q.value(0).toString() + u": "_s + q.value(1).toString();
    return rows;
}

// Reads the user activity table, which is apart from the error log: a successful print adds a row
// here and none to BLog.
QStringList auditActions()
{
    QStringList rows;
    QSqlQuery q = sqlExec(u"SELECT inus05, inus07 FROM BInOutUser ORDER BY inus01"_s);
    while (q.next())
        rows << q.value(0).toString() + u"|"_s + q.value(1).toString();
    return rows;
}

// The second text is the title that opens the audit row; the first is the form name, which
// restoring a slip and building the page report take by itself.
const PrintOwner kOwner{u"fr_factor_forosh"_s, u"فاکتور فروش"_s};

} // namespace

class tst_invoice_print : public DatabaseTest {
    Q_OBJECT

private:
    QTemporaryDir m_pdfs;

    // Found from the test program's own folder, not the working directory, so the tests can be
    // started from anywhere. These files are only read; the tests change the copies in the
    // database folder.
    static QString shipped(const QString &file)
    {
        return QCoreApplication::applicationDirPath() + u"/../bin/Reports/"_s + file;
    }

private slots:
    void initTestCase()
    {
        registerSales();
        pdf::keepWhenAsked(m_pdfs);
    }

    void init()
    {
        // This init() hides the base class's slot, so the base must be called by name or the test
        // would have no database set up.
        DatabaseTest::init();
        // A failed check inside the base init() returns from that function only, so without this
        // test the setup would carry on after the failure.
        if (QTest::currentTestFailed())
            return;
        // This day is 1405/09/26 in the Persian calendar, the date the slips are expected to
        // carry.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(13, 5))));
        // The slips as shipped beside the program.
        const QDir reports(m_db->folder() + u"/Reports"_s);
        QVERIFY(reports.mkpath(u"."_s));
        for (const QString &name : {u"ReportPos1"_s, u"ReportPos2"_s, u"ReportPos3"_s})
            for (const QString &file : {name + u".nrp"_s, name + u"Default.nrp"_s}) {
                // QFile::copy does not overwrite, so a slip already in the folder has to go first.
                // The result is ignored because the file may not be there.
                QFile::remove(reports.filePath(file));
                QVERIFY2(QFile::copy(shipped(file), reports.filePath(file)), qPrintable(file));
            }
        auto &dm = Tfr_dm::instance();
        // printPosSlips() is given no user, so the current user set here must be the one
        // addLines() is called with, or the print would find no lines.
        dm.UserCode = kUser;
        dm.CashierName = u"مريم صندوقدار"_s;
        // Party 1 is the party of screen(); its address is expected on the slips.
        addParty(1, u"رضا کريمي"_s, u"خيابان بهار، کوچه ۳"_s, u"021-555"_s, u"0912-111"_s);
    }

    // For each print list the first printer row wins; the kitchen ticket only with
    // kitchen food. A slip without a printer is told by name, with the menu entry that
    // assigns printers, and nothing is logged; a missing copy printer is told but the
    // print counts as done. The audit row says "printed" only when a slip went out.
    void slipsGoToTheirPrinters_data()
    {
        QTest::addColumn<QStringList>("printers"); // printer:list:copies, in the order added
        QTest::addColumn<bool>("kitchenFood");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<PrintOutcome>("outcome");
        QTest::addColumn<QList<int>>("toldLists"); // print lists named in the message
        const QStringList three{u"P1:0:2"_s, u"P2:1:1"_s, u"P3:2:1"_s};
        // Layout numbers do not follow the list numbers: list 0 is the bill on ReportPos1, list 1
        // the copy on ReportPos3 and list 2 the kitchen ticket on ReportPos2. The order here is
        // also the order of printing.
        const QStringList all{u"ReportPos1.nrp@P1x2"_s, u"ReportPos3.nrp@P2x1"_s,
                              u"ReportPos2.nrp@P3x1"_s};
        const PrintOutcome printed = PrintOutcome::Printed;
        const PrintOutcome noPrinter = PrintOutcome::NoPrinter;
        QTest::newRow("bill, copy and kitchen") << three << true << all << printed << QList<int>();
        QTest::newRow("no kitchen food")
            << three << false << all.mid(0, 2) << printed << QList<int>();
        // P9 comes after P1 in list 0 and is passed over. In list 2, P8 stands before P3, so the
        // kitchen ticket goes to P8 with that row's 4 copies.
        QTest::newRow("first row of a list wins")
            << QStringList{u"P1:0:2"_s, u"P9:0:5"_s, u"P2:1:1"_s, u"P8:2:4"_s, u"P3:2:1"_s} << true
            << QStringList{u"ReportPos1.nrp@P1x2"_s, u"ReportPos3.nrp@P2x1"_s,
                           u"ReportPos2.nrp@P8x4"_s}
            << printed << QList<int>();
        QTest::newRow("no kitchen printer")
            << three.mid(0, 2) << true << all.mid(0, 2) << noPrinter << QList<int>{2};
        // Differs from the row above in the food alone: with no ticket due, the missing kitchen
        // printer is neither told nor counted against the outcome.
        QTest::newRow("no kitchen printer, no kitchen food")
            << three.mid(0, 2) << false << all.mid(0, 2) << printed << QList<int>();
        QTest::newRow("only the kitchen printer")
            << QStringList{u"P3:2:1"_s} << true << all.mid(2) << noPrinter << QList<int>{0, 1};
        // List 1 is named in the message although the outcome is Printed; a missing bill or
        // kitchen printer would make it NoPrinter.
        QTest::newRow("no copy printer")
            << QStringList{u"P1:0:2"_s, u"P3:2:1"_s} << true << QStringList{all[0], all[2]}
            << printed << QList<int>{1};
        QTest::newRow("no printer at all")
            << QStringList() << true << QStringList() << noPrinter << QList<int>{0, 1, 2};
    }

    void slipsGoToTheirPrinters()
    {
        QFETCH(QStringList, printers);
        QFETCH(bool, kitchenFood);
        QFETCH(QStringList, expected);
        QFETCH(PrintOutcome, outcome);
        QFETCH(QList<int>, toldLists);
        for (const QString &p : printers) {
            const QStringList f = p.split(u':');
            addPrinter(f[0], f[1].toInt(), f[2].toInt());
        }
        addLines(kUser, kitchenFood);

        QCOMPARE(printPosSlips(screen(), LoadPrinters(), kOwner), outcome);
        QCOMPARE(jobs(m_desktop->printed), expected);
        const QStringList messages = m_desktop->takeMessages();
        // However many printers are missing, they share one message.
        QCOMPARE(messages.size(), toldLists.isEmpty() ? 0 : 1);
        // Goes through all three lists, so a slip named without cause fails the test just as a
        // missing name does.
        for (int list = 0; list < 3; ++list) {
            const QString slip = codeWord(CodeColumn::PrintList, list);
            QCOMPARE(messages.join(u""_s).contains(slip), toldLists.contains(list));
        }
        if (!messages.isEmpty())
            QVERIFY2(messages[0].contains(u"تنطيمات پرينتر"_s), qPrintable(messages[0]));
        QCOMPARE(logRows(), QStringList());
        // One audit row covers the whole print, however many slips went out. It is also expected
        // with the outcome NoPrinter, as when the kitchen ticket alone was printed.
        QCOMPARE(auditActions(), expected.isEmpty() ? QStringList()
                                                    : QStringList{u"فاکتور فروش|چاپ فاکتور"_s});
    }

    // A screen whose copy has no printer tells it at its first print only; the bill
    // and the kitchen ticket without a printer are told at every print.
    void missingCopyPrinterIsToldOncePerScreen_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QStringList>("told"); // the messages of three prints, by count
        QTest::newRow("copy only")
            << QStringList{u"P1:0:1"_s, u"P3:2:1"_s} << QStringList{u"1"_s, u"0"_s, u"0"_s};
        QTest::newRow("copy and kitchen")
            << QStringList{u"P1:0:1"_s} << QStringList{u"1"_s, u"1"_s, u"1"_s};
    }

    void missingCopyPrinterIsToldOncePerScreen()
    {
        QFETCH(QStringList, printers);
        QFETCH(QStringList, told);
        for (const QString &p : printers) {
            const QStringList f = p.split(u':');
            addPrinter(f[0], f[1].toInt(), f[2].toInt());
        }
        addLines(kUser, true);
        const QString copy = codeWord(CodeColumn::PrintList, int(PosSlip::Copy));
        // The flag belongs to the caller and outlives the single print, as it would on a screen
        // that stays open. The first print sets it, and later ones then leave the copy out of
        // their message.
        bool copyTold = false;
        for (int print = 0; print < told.size(); ++print) {
            printPosSlips(screen(), LoadPrinters(), kOwner, EmptyInvoice::Refuse, &copyTold);
            const QStringList messages = m_desktop->takeMessages();
            QCOMPARE(QString::number(messages.size()), told[print]);
            // In the second data row a message comes at every print, so the count alone would not
            // show that the copy is dropped from it after the first.
            QCOMPARE(messages.join(u""_s).contains(copy), print == 0);
        }
        QVERIFY(copyTold);
        QCOMPARE(logRows(), QStringList());
    }

    void nothingToPrint()
    {
        // With a bill printer in place, the lack of lines is the one thing that can stop the
        // print.
        addPrinter(u"P1"_s, 0, 1);
        QCOMPARE(printPosSlips(screen(), LoadPrinters(), kOwner), PrintOutcome::NoLines);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي براي جاپ وجود ندارد"_s});
        QVERIFY(m_desktop->printed.isEmpty());
        QVERIFY(auditActions().isEmpty());

        InvoiceOnScreen s = screen();
        // The page preview refuses an empty invoice too, but with its own wording.
        QCOMPARE(previewPageInvoice(report::PaperSize::A4, s, kOwner, nullptr),
                 PrintOutcome::NoLines);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"کالايي براي چاپ وجود ندارد"_s});
    }

    // A reprint of an older invoice: the day of printing, the sub-customer's name, and
    // the printing user's own kitchen lines, while another user's stay untouched.
    void reprintShowsTodayAndTheUsersOwnLines()
    {
        // Stored six days before the fixed clock's date, so the date on a slip shows whether it is
        // the invoice's or the day of printing.
        addSale({.number = 7, .date = u"1405/09/20"_s, .party = 1, .total = 150000});
        addPrinter(u"P1"_s, 0, 1);
        addPrinter(u"P2"_s, 1, 1);
        addPrinter(u"P3"_s, 2, 1);
        addLines(kUser, true);
        ScratchLines other(Tfr_dm::instance().connection(), kOtherUser);
        other.add(food(13, 1, 90000, u"جوجه"_s, true));
        // The other user's ticket is filled before the print, so a print that cleared or refilled
        // the kitchen table for everyone would show in the last check.
        other.fillKitchenTicket();
        // From here each job is also written to this folder as job1.pdf, job2.pdf and so on, in
        // printing order.
        m_desktop->setPrintFolder(m_pdfs.path());

        InvoiceOnScreen s = screen();
        s.subName = u"آقاي مهمان"_s;
        QCOMPARE(printPosSlips(s, LoadPrinters(), kOwner), PrintOutcome::Printed);
        QCOMPARE(m_desktop->printed.size(), 3);
        for (const PrintJob &job : std::as_const(m_desktop->printed)) {
            QCOMPARE(job.texts.value(u"Memo_date"_s), u"1405/09/26"_s);
            // The screen still has the party's name as well; the sub-customer's takes its place,
            // while the address stays the party's.
            QCOMPARE(job.texts.value(u"Memo_Name"_s), u"آقاي مهمان"_s);
            QCOMPARE(job.texts.value(u"Memo_number"_s), u"7"_s);
            QCOMPARE(job.texts.value(u"Memo_CustAddress"_s), u"خيابان بهار، کوچه ۳"_s);
        }
        const QMap<QString, QString> bill = m_desktop->printed[0].texts;
        QCOMPARE(bill.value(u"Memo_horof"_s), NumberToPersianWords(144000) + u" ريال"_s);
        // Discount and deductions are printed as one sum, 5000 + 1000, without digit grouping.
        QCOMPARE(bill.value(u"Memo_takhfif"_s), u"6000"_s);
        QCOMPARE(bill.value(u"Memo_cashier"_s), u"مريم صندوقدار"_s);
        QCOMPARE(bill.value(u"Memo_kol"_s), u"150,000"_s);
        // Job 1 is the copy and job 2 the kitchen ticket. The fields must be absent, not just
        // empty.
        QVERIFY(!m_desktop->printed[1].texts.contains(u"Memo_kol"_s));
        QVERIFY(!m_desktop->printed[2].texts.contains(u"Memo_tedad"_s));

        // The pages: prices on the bill only, the kitchen ticket with this user's food.
        const QString billText = pdf::text(m_pdfs.filePath(u"job1.pdf"_s));
        const QString copyText = pdf::text(m_pdfs.filePath(u"job2.pdf"_s));
        const QString kitchenText = pdf::text(m_pdfs.filePath(u"job3.pdf"_s));
        // 120,000 is the kebab line's amount, 2 * 60,000. It appears in no header field, so
        // finding it proves that the lines were drawn with prices.
        QVERIFY2(billText.contains(u"120,000"_s) && billText.contains(u"دوغ"_s),
                 qPrintable(billText));
        QVERIFY(!copyText.contains(u"120,000"_s) && copyText.contains(u"دوغ"_s));
        QVERIFY2(kitchenText.contains(u"کباب"_s), qPrintable(kitchenText));
        QVERIFY(!kitchenText.contains(u"دوغ"_s) && !kitchenText.contains(u"جوجه"_s));
        QVERIFY(kitchenText.contains(u"1405/09/26"_s));
        QCOMPARE(other.kitchenTicket().size(), 1);
    }

    // A refused job is told and logged, the outcome is no success, and the other
    // slips still go out.
    void refusedPrintIsReported()
    {
        addPrinter(u"P1"_s, 0, 1);
        addPrinter(u"P2"_s, 1, 1);
        addLines(kUser, false);
        m_desktop->setDesktopResults(true, true, false);
        QCOMPARE(printPosSlips(screen(), LoadPrinters(), kOwner), PrintOutcome::Failed);
        // The desktop records refused jobs as well, so a count of 2 shows that the second slip was
        // tried after the first was refused.
        QCOMPARE(m_desktop->printed.size(), 2);
        QCOMPARE(m_desktop->takeMessages(), QStringList(2, u"در برنامه خطايي رخ داده است"_s));
        const QStringList log = logRows();
        QCOMPARE(log.size(), 2);
        // The log entry names both the layout and the printer, enough to tell which job was
        // refused.
        QVERIFY(log[0].contains(u"ReportPos1"_s) && log[0].contains(u"P1"_s));
    }

    // A slip whose layout file is gone is not printed blank: logged, told, and the
    // print is no success.
    void missingLayoutStopsThatSlip()
    {
        addPrinter(u"P1"_s, 0, 1);
        addPrinter(u"P2"_s, 1, 1);
        addLines(kUser, false);
        // Removed after init() has put it in place; the next test gets a new copy.
        QVERIFY(QFile::remove(report::posLayoutPath(u"ReportPos1"_s)));
        QCOMPARE(printPosSlips(screen(), LoadPrinters(), kOwner), PrintOutcome::Failed);
        QCOMPARE(jobs(m_desktop->printed), QStringList{u"ReportPos3.nrp@P2x1"_s});
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"در برنامه خطايي رخ داده است"_s});
    }

    // A database error while the kitchen lines are copied stops the print before any
    // slip goes out, and is told: a bill without its kitchen ticket would feed no one.
    void kitchenCopyFailureStopsThePrint()
    {
        addPrinter(u"P1"_s, 0, 1);
        addPrinter(u"P3"_s, 2, 1);
        addLines(kUser, true);
        // The kitchen lines are copied into this table. Dropping it after addLines() leaves the
        // invoice's own lines intact, so the failure comes from the copying.
        sqlExec(u"DROP TABLE BTempPrint2Fact"_s);
        QCOMPARE(printPosSlips(screen(), LoadPrinters(), kOwner), PrintOutcome::Failed);
        QVERIFY(m_desktop->printed.isEmpty());
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"در برنامه خطايي رخ داده است"_s});
    }

    void restoreReplacesARedesignedSlip_data()
    {
        QTest::addColumn<bool>("factoryCopy");
        QTest::addColumn<int>("answer");
        QTest::newRow("restored") << true << int(Desktop::Yes);
        QTest::newRow("not confirmed") << true << int(Desktop::No);
        QTest::newRow("factory copy missing") << false << int(Desktop::Yes);
    }

    void restoreReplacesARedesignedSlip()
    {
        QFETCH(bool, factoryCopy);
        QFETCH(int, answer);
        const QString path = report::posLayoutPath(u"ReportPos1"_s);
        report::Layout redesigned;
        QString error;
        QVERIFY(report::Layout::load(path, redesigned, &error));
        // Taking a band away makes the file differ from the factory copy, so the comparison below
        // can tell a restored slip from an untouched one.
        redesigned.bands.removeLast();
        QVERIFY(redesigned.save(path, &error));
        // Only the copy in the test's folder goes; the shipped file is still needed for the
        // comparison.
        if (!factoryCopy)
            QVERIFY(QFile::remove(report::posDefaultLayoutPath(u"ReportPos1"_s)));
        m_desktop->answerConfirm(answer);

        const bool restored = restorePosSlip(PosSlip::Bill, kOwner.formName);
        QCOMPARE(restored, factoryCopy && answer == Desktop::Yes);
        QCOMPARE(m_desktop->shown.first().text, u"آيا چاپ به حالت اوليه بازگرداني شود؟؟"_s);
        const QStringList messages = m_desktop->takeMessages();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QFile factory(shipped(u"ReportPos1Default.nrp"_s));
        QVERIFY(factory.open(QIODevice::ReadOnly));
        // Works in both directions: a restored slip equals the factory file byte for byte, and
        // after a refusal or a failure the redesigned one must not have been replaced.
        QCOMPARE(file.readAll() == factory.readAll(), restored);
        if (restored) {
            QCOMPARE(messages, QStringList{u"فايل چاپ با موفقيت جايگزين شد"_s});
        } else if (answer == Desktop::Yes) {
            // Never told as a success.
            QCOMPARE(messages, QStringList{u"در برنامه خطايي رخ داده است"_s});
            QCOMPARE(logRows().size(), 1);
        } else {
            QVERIFY(messages.isEmpty());
        }
    }

    // The full page: the stored header, the lines, the total in words (of the lines'
    // total, where the bill has the balance), and what the settings show or hide.
    void pageInvoice_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("showNumber");
        QTest::newRow("A4 with number") << int(report::PaperSize::A4) << true;
        QTest::newRow("A5 without number") << int(report::PaperSize::A5) << false;
    }

    void pageInvoice()
    {
        QFETCH(int, paper);
        QFETCH(bool, showNumber);
        addSale({.number = 7,
                 .date = u"1405/09/20"_s,
                 .party = 1,
                 .total = 150000,
                 .deductions = 1000,
                 .discount = 5000,
                 .description = u"بدون پياز"_s});
        addLines(kUser, true);
        // The settings come in pairs of text and switch: with Tanz48 at 1 the page is expected to
        // show NOTE46, with Tanz49 at 0 to leave out NOTE47. Tanz39 decides whether the invoice
        // number is shown.
        sqlExec(u"UPDATE BTanzimat SET Tanz02 = :p1, Tanz36 = :p2, Tanz38 = :p3, Tanz39 = :p4,"
                " Tanz46 = :p5, Tanz48 = 1, Tanz47 = :p6, Tanz49 = 0"_s,
                {{"p1", u"رستوران نارون"_s},
                 {"p2", u"خريدار :"_s},
                 {"p3", u"صورتحساب فروش"_s},
                 {"p4", showNumber},
                 {"p5", u"NOTE46"_s},
                 {"p6", u"NOTE47"_s}});

        InvoiceOnScreen s = screen();
        auto r = pageInvoiceReport(report::PaperSize(paper), s, kOwner.formName);
        QVERIFY(r);
        // In words the page gives 150,000, not the 144,000 of the bill, and the currency follows
        // without the space the bill puts before it.
        QCOMPARE(r->filledTexts().value(u"mem_kol_horof"_s),
                 NumberToPersianWords(150000) + u"ريال"_s);
        const QString out =
            m_pdfs.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s);
        QVERIFY(r->exportPdf(out));
        QVERIFY2(r->problems().isEmpty(), qPrintable(r->problems().join(u'\n')));
        QVERIFY(m_desktop->takeMessages().isEmpty());
        const QString text = pdf::text(out);
        // 1405/09/20 is the stored date of the sale; unlike the slips, the page does not show the
        // day of printing in its place.
        for (const QString &w : {u"نارون"_s, u"صورتحساب"_s, u"کباب"_s, u"دوغ"_s, u"120,000"_s,
                                 u"1405/09/20"_s, u"NOTE46"_s, u"خيابان"_s})
            QVERIFY2(text.contains(w), qPrintable(w + u" in "_s + text));
        QVERIFY(!text.contains(u"NOTE47"_s));
        QCOMPARE(text.contains(u"شماره"_s), showNumber);
        const double width = paper == int(report::PaperSize::A4) ? 210 : 148;
        // Paper widths are in millimetres and PDF sizes in points, 72 to the inch: 210 * 72 / 25.4
        // rounds to 595 and 148 * 72 / 25.4 to 420. Rounding both sides absorbs the fractions.
        QCOMPARE(std::round(pdf::pageSize(out).width()), std::round(width * 72 / 25.4));
    }
};

QTEST_MAIN(tst_invoice_print)
#include "tst_invoice_print.moc"
