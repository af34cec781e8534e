#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "invoice_rows.h"
#include "sales/factor_forosh_adv.h"
#include "sales/register.h"
#include "sales/scratch_lines.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace invoice_rows;

namespace {

// The keyboard screen or the touch screen, for the rows where the two differ.
std::unique_ptr<Tfr_factor_forosh> screen(bool touch)
{
    if (touch)
        return std::make_unique<Tfr_factor_forosh_adv>();
    return std::make_unique<Tfr_factor_forosh>();
}

// The caption standing beside a box.
QString captionOf(QWidget &form, const QWidget *box)
{
    for (const QLabel *label : form.findChildren<QLabel *>())
        if (label->buddy() == box && label->isVisible())
            return label->text();
    return {};
}

QByteArray picture()
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0x8A, 0x3C));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

void addGroup(int group, const QString &title, int items, int notForSale = 0)
{
    // Groups take their codes in the order they are made: 1, 2, 3 on a fresh database.
    sqlExec(u"INSERT INTO BFoodGroup (FoodG02) VALUES (:t)"_s, {{"t", title}});
    QCOMPARE(
        sqlValue(u"SELECT FoodG01 FROM BFoodGroup WHERE FoodG02 = :t"_s, {{"t", title}}).toInt(),
        group);
    for (int i = 1; i <= items; ++i) {
        const int food = group * 100 + i;
        sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM05, FoodM06,"
                " FoodM10) VALUES (:c, :n, :g, :p, :pic, :s, 0)"_s,
                {{"c", food},
                 {"n", u"غذا %1"_s.arg(food)},
                 {"g", group},
                 {"p", 10000.0 * i},
                 {"pic", i % 2 ? QVariant(picture()) : QVariant()},
                 {"s", food == notForSale ? 1 : 0}});
    }
}

} // namespace

class tst_factor_forosh_adv : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        registerCatalog();
    }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(12, 0))));
        auto &dm = Tfr_dm::instance();
        dm.UserCode = 1;
        dm.Rights.at(134) = {true, true, true, true};
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (7, :n)"_s, {{"n", u"مشتري"_s}});
        sqlExec(u"UPDATE BTanzimat SET Tanz34 = 7"_s);
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15, Cust22) VALUES (9, :n, 3, 1)"_s,
                {{"n", u"پيک"_s}});
        sqlExec(u"INSERT INTO BSaleTitle (SaleT01, SaleT02) VALUES (1, :n)"_s, {{"n", u"سالن"_s}});
        addGroup(1, u"پيش غذا"_s, 5);
        addGroup(2, u"غذاي اصلي"_s, 7, 203);
        addGroup(3, u"نوشيدني"_s, 8);
    }

    void tilesByGroup()
    {
        Tfr_factor_forosh_adv form;
        form.show();
        QCOMPARE(form.PageC->count(), 3);
        QCOMPARE(form.PageC->tabText(1), u"غذاي اصلي"_s);
        QVERIFY(form.findChild<QLabel *>(u"pnl2_207"_s));
        QVERIFY(form.findChild<QLabel *>(u"img2_207"_s));
        QCOMPARE(form.findChild<QLabel *>(u"lblName2_207"_s)->text(), u"غذا 207"_s);
        // Even items have no picture.
        QCOMPARE(form.findChild<QLabel *>(u"pnl2_202"_s)->text(), u"بدون عکس"_s);
        QCOMPARE(form.findChild<QLabel *>(u"pnl2_201"_s)->text(), QString());
        // Rows of space: 5 and 7 items two rows, 8 items three.
        QList<int> heights;
        for (int page = 0; page < 3; ++page)
            heights.append(form.PageC->widget(page)->minimumHeight());
        QCOMPARE(heights.at(0), heights.at(1));
        QVERIFY(heights.at(2) > heights.at(1));
        // The window fits a screen of the designed size or larger.
        const QSize screen = form.screen()->availableGeometry().size();
        if (screen.width() >= 1024)
            QVERIFY2(
                form.frameGeometry().width() <= screen.width(),
                qPrintable(u"%1 > %2"_s.arg(form.frameGeometry().width()).arg(screen.width())));
        if (screen.height() >= 768)
            QVERIFY(form.frameGeometry().height() <= screen.height());
        form.AddFoodByTile(101);
        form.AddFoodByTile(201);
        keepPicture(&form, u"factor_forosh_adv_%1x%2"_s.arg(screen.width()).arg(screen.height()));
    }

    void touches()
    {
        Tfr_factor_forosh_adv form;
        form.show();
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(form.findChild<QLabel *>(u"img1_101"_s), Qt::LeftButton);
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.DBGrid1->item(0, 2)->text(), u"3"_s);
        form.AddFoodByTile(102);
        QCOMPARE(ScratchLines(m_db->db(), 1).lines().size(), 2);
        form.AddFoodByTile(203);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"کالاي انتخابي غير قايل فروش مي باشد"_s});
        QCOMPARE(ScratchLines(m_db->db(), 1).lines().size(), 2);
        QCOMPARE(form.ed_kol->text(), u"50,000"_s);
    }

    // The line buttons stand in a row above the grid, in the touch screen's order from
    // the right; the lines' amount and quantity have a caption each; nothing is cut.
    void linesAndTotals()
    {
        Tfr_factor_forosh_adv form;
        form.show();
        const QList<QPushButton *> row{form.btn_new_row, form.btn_plus,    form.btn_min,
                                       form.btn_del_row, form.btn_del_all, form.btn_new_row_code};
        const int gridTop = form.DBGrid1->mapTo(&form, QPoint(0, 0)).y();
        int right = form.width();
        for (QPushButton *button : row) {
            const QRect at(button->mapTo(&form, QPoint(0, 0)), button->size());
            QVERIFY2(button->isVisible() && at.bottom() < gridTop, qPrintable(button->text()));
            QVERIFY2(at.right() < right, qPrintable(button->text()));
            right = at.left();
        }
        QCOMPARE(captionOf(form, form.ed_kol), u"جمع مبلغ :"_s);
        QCOMPARE(captionOf(form, form.ed_count), u"جمع تعداد :"_s);
        QCOMPARE(form.findChild<QLabel *>(u"lbl_count"_s)->y(), form.ed_count->y());
        form.AddFoodByTile(101);
        form.AddFoodByTile(101);
        QCOMPARE(form.ed_count->text(), u"2"_s);
        QCOMPARE(form.ed_kol->text(), u"20,000"_s);
        // On a screen of the sizes served, whatever is cut counts; a caption coming close
        // to its button's frame does not (the command buttons share the keyboard
        // screen's look), nor a picture drawn smaller than its own size on a small tile.
        const QSize screen = form.screen()->availableGeometry().size();
        if (screen.width() < 1024 || screen.height() < 768)
            return;
        QStringList clipped = clippedControls(&form);
        clipped.removeIf([](const QString &name) {
            return name.endsWith(u"(text at the frame)"_s) || name.startsWith(u"img"_s);
        });
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u", "_s)));
    }

    // Courier panel and quantity pad: the touch screen shows the panel higher, reads
    // the courier list when the panel first shows, hides the panel for the pad, and
    // shows the pad over the tiles, so the lines keep their room.
    void courierPanelAndPad_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("couriersAtShow");
        QTest::addColumn<bool>("padHidesPanel");
        QTest::newRow("keyboard") << false << 208 << 1 << false;
        QTest::newRow("touch") << true << 80 << 0 << true;
    }

    void courierPanelAndPad()
    {
        QFETCH(bool, touch);
        QFETCH(int, top);
        QFETCH(int, couriersAtShow);
        QFETCH(bool, padHidesPanel);
        const auto form = screen(touch);
        form->show();
        QCOMPARE(form->cmb_peik->count(), couriersAtShow);
        form->sp_tahvil_factClick();
        QVERIFY(form->pnl_peik->isVisible());
        QCOMPARE(form->pnl_peik->y(), top);
        QCOMPARE(form->cmb_peik->count(), 1);
        keepPicture(form.get(), u"%1_courier_panel"_s.arg(form->objectName()));
        const int linesWidth = form->DBGrid1->width();
        form->sp_countClick();
        QCoreApplication::sendPostedEvents();
        QVERIFY(form->pnl_Count->isVisible());
        QCOMPARE(form->pnl_peik->isHidden(), padHidesPanel);
        QCOMPARE(form->DBGrid1->width() == linesWidth, touch);
        keepPicture(form.get(), u"%1_quantity_pad"_s.arg(form->objectName()));
    }

    // The courier chosen on the touch screen is saved, and an invoice opened again
    // shows its courier although the list is otherwise read late.
    void reopenedInvoiceShowsItsCourier()
    {
        {
            Tfr_factor_forosh_adv form;
            form.show();
            form.AddFoodByTile(101);
            form.cmb_sales->setCode(1);
            form.sp_tahvil_factClick();
            form.cmb_peik->setCode(9.0);
            form.btn_peik_okClick();
            const bool saved = form.SaveInvoice();
            QCOMPARE(m_desktop->takeMessages(), QStringList{});
            QVERIFY(saved);
        }
        QCOMPARE(sqlValue(u"SELECT SFact14 FROM BSarFact WHERE SFact01 = 1"_s).toDouble(), 9.0);
        Tfr_factor_forosh_adv form;
        form.Mode = u"Edit"_s;
        QVERIFY(form.LoadInvoice(1));
        form.show();
        QCOMPARE(form.cmb_peik->code().toDouble(), 9.0);
        QCOMPARE(form.cmb_peik->currentText(), u"پيک"_s);
        QCOMPARE(form.ed_code_peik->text(), u"9"_s);
    }

    // Ctrl+F1 lists the screen's own shortcuts.
    void shortcutList_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<int>("formCode");
        QTest::newRow("keyboard") << false << 135;
        QTest::newRow("touch") << true << 136;
    }

    void shortcutList()
    {
        QFETCH(bool, touch);
        QFETCH(int, formCode);
        const auto form = screen(touch);
        form->show();
        QCOMPARE(form->N5->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
        int shown = 0;
        QTimer::singleShot(0, form.get(), [&] {
            if (auto *list = qobject_cast<Tfr_shortcut *>(QApplication::activeModalWidget())) {
                shown = list->FormCode;
                list->reject();
            }
        });
        form->N5->trigger();
        QCOMPARE(shown, formCode);
    }

    // Choosing the customer's card bank moves on to the card settlement on the
    // keyboard screen only.
    void cardBankChoice_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<bool>("movesOn");
        QTest::newRow("keyboard") << false << true;
        QTest::newRow("touch") << true << false;
    }

    void cardBankChoice()
    {
        QFETCH(bool, touch);
        QFETCH(bool, movesOn);
        addBankAccount(30, addBank(u"ملت"_s), u"جاري ملت"_s);
        addTerminal(1, 30, u"پايانه ۱"_s, true);
        const auto form = screen(touch);
        form->show();
        form->AddFoodLineWithQuantity(101, 1);
        clickButton(*form, u"btn_sabt_kart"_s);
        QVERIFY(child<QFrame>(*form, u"pnl_kartkhan"_s)->isVisible());
        auto *bank = child<CodeCombo>(*form, u"cmb_bank_pos"_s);
        bank->setFocus();
        bank->setCurrentIndex(0);
        emit bank->activated(0);
        QCOMPARE(form->focusWidget() == form->btn_sabt_kart, movesOn);
        QCOMPARE(form->focusWidget() == bank, !movesOn);
    }

    // The till print of a screen without lines: refused on the keyboard screen; the
    // touch screen prints the bill and its copy (no kitchen food, no kitchen ticket).
    void posPrintWithoutLines_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("keyboard") << false << QStringList{u"اطلاعاتي براي جاپ وجود ندارد"_s}
                                  << QStringList();
        QTest::newRow("touch") << true << QStringList()
                               << QStringList{u"ReportPos1.nrp@P1"_s, u"ReportPos3.nrp@P2"_s};
    }

    void posPrintWithoutLines()
    {
        QFETCH(bool, touch);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, printed);
        const QDir reports(m_db->folder() + u"/Reports"_s);
        QVERIFY(reports.mkpath(u"."_s));
        for (const QString &name : {u"ReportPos1"_s, u"ReportPos2"_s, u"ReportPos3"_s})
            QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + u"/../bin/Reports/"_s +
                                    name + u".nrp"_s,
                                reports.filePath(name + u".nrp"_s)));
        addPrinter(u"P1"_s, 0, 1);
        addPrinter(u"P2"_s, 1, 1);
        addPrinter(u"P3"_s, 2, 1);
        const auto form = screen(touch);
        form->show();
        form->sp_print_pos->trigger();
        QCOMPARE(m_desktop->takeMessages(), messages);
        QStringList jobs;
        for (const PrintJob &job : m_desktop->printed)
            jobs << u"%1@%2"_s.arg(job.layout, job.printer);
        QCOMPARE(jobs, printed);
    }
};

QTEST_MAIN(tst_factor_forosh_adv)
#include "tst_factor_forosh_adv.moc"
