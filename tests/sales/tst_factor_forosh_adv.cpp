#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "sales/factor_forosh_adv.h"
#include "sales/register.h"
#include "sales/scratch_lines.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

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
};

QTEST_MAIN(tst_factor_forosh_adv)
#include "tst_factor_forosh_adv.moc"
