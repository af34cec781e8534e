/*
 * Opens the food menu's print form through the form registry, against a test database of three
 * menu items, and checks what its report holds. Two helpers walk the rendered pages and pick out
 * objects by name, one for their texts and one for their fills. The menu items and the settings'
 * texts are written before each test; the test then sets the form's radio buttons or sorts its
 * grid before it asks for menuReport(), which has to reflect that state.
 */
#include "core/db/query.h"
#include "core/form_registry.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "shell/program_register.h"
#include "reports/rp_menu_list.h"
#include "widget_testing.h"

#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The menu print's form as the main menu opens it, handed to `drive` while it is open.
void withMenuList(const std::function<void(Tfr_rp_menu_list &)> &drive)
{
    // The callback runs while the modal open() has not yet returned, so the form may be used only
    // inside `drive`. A failed check in there returns from that lambda alone, and the dialog is
    // still rejected below.
    const auto run = withModalDialog(
        [&](QDialog &dialog) {
            auto *form = qobject_cast<Tfr_rp_menu_list *>(&dialog);
            QVERIFY(form);
            drive(*form);
            dialog.reject();
        },
        [] { return FormRegistry::open(u"Tfr_rp_menu_list"_s, FormRequest{}); });
    // Fails when no dialog came up at all; without it a form that did not open would let the test
    // pass with no check run.
    QVERIFY(run.driven);
}

// The texts of one object name on the pages, in the order printed.
QStringList printed(const report::Report &report, const QString &name)
{
    QStringList texts;
    for (const report::RenderedPage &page : report.pages())
        for (const report::PlacedObject &o : page.objects)
            if (o.object.name == name)
                texts << o.object.text;
    return texts;
}

// The fills of one object name in the same page and object order as the texts, so index 0 belongs
// to the first printed row.
QList<report::Fill> fills(const report::Report &report, const QString &name)
{
    QList<report::Fill> result;
    for (const report::RenderedPage &page : report.pages())
        for (const report::PlacedObject &o : page.objects)
            if (o.object.name == name)
                result << o.object.fill;
    return result;
}

} // namespace

class tst_rp_menu_list : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerProgram(); }

    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init() only returns from that function, so stop here before
        // writing to a database that may not be ready.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        // Code, name, price and FoodM06. The codes run opposite to the names' alphabetical order,
        // so a sort by name gives 3, 2, 1; the 1 in FoodM06 marks item 2 as not for sale.
        const QList<std::tuple<int, QString, double, int>> foods{
            {1, u"کباب"_s, 250000, 0}, {2, u"جوجه"_s, 180000, 1}, {3, u"آش"_s, 90000, 0}};
        for (const auto &[code, name, price, status] : foods)
            sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06)"
                    " VALUES (:p1, :p2, 1, :p3, :p4)"_s,
                    {{"p1", code}, {"p2", name}, {"p3", price}, {"p4", status}});
        sqlExec(u"UPDATE BTanzimat SET Tanz52 = 'T', Tanz53 = 'U', Tanz54 = 'C1', Tanz55 = 'C2',"
                " Tanz56 = 'C3'"_s);
    }

    // Only A5 model 1 prints the settings' texts; the others their fixed ones.
    void textsOfEachDesign_data()
    {
        QTest::addColumn<bool>("a5");
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("texts");
        const QStringList fixed{u"Food Menu"_s, u"(ريال)"_s};
        QTest::newRow("A5 model 1") << true << 1
                                    << QStringList{u"T"_s, u"U"_s, u"C1"_s, u"C2"_s, u"C3"_s};
        for (int model = 1; model <= 4; ++model)
            QTest::addRow("A4 model %d", model) << false << model << fixed;
        for (int model = 2; model <= 4; ++model)
            QTest::addRow("A5 model %d", model) << true << model << fixed;
    }

    void textsOfEachDesign()
    {
        QFETCH(bool, a5);
        QFETCH(int, model);
        QFETCH(QStringList, texts);
        withMenuList([&](Tfr_rp_menu_list &form) {
            (a5 ? form.rb_A5 : form.rb_A4)->setChecked(true);
            (QList<QRadioButton *>{form.rb_model1, form.rb_model2, form.rb_model3,
                                   form.rb_model4})
                .at(model - 1)
                ->setChecked(true);
            const auto report = form.menuReport();
            const QString all = pagesText(*report);
            // Splitting at the bars compares whole texts: the T of the settings must be an
            // object's full text and is not satisfied by a letter inside a longer one.
            for (const QString &text : texts)
                QVERIFY2(all.split(u'|').contains(text), qPrintable(text + u" in "_s + all));
            const QList<report::RenderedPage> pages = report->pages();
            QCOMPARE(pages.first().paper, a5 ? report::PaperSize::A5 : report::PaperSize::A4);
            QVERIFY(report->problems().isEmpty());
            // Every object inside the paper's width.
            const double width = a5 ? 148 : 210;
            for (const report::PlacedObject &o : pages.first().objects)
                QVERIFY2(o.rect.left() >= 0 && o.rect.right() <= width,
                         qPrintable(o.object.name));
        });
    }

    // Models 1 and 4 turn the row's gradient round on every other row.
    void gradientsAlternate()
    {
        using ModelButton = QRadioButton *Tfr_rp_menu_list::*;
        for (ModelButton model : {&Tfr_rp_menu_list::rb_model1, &Tfr_rp_menu_list::rb_model4}) {
            withMenuList([&](Tfr_rp_menu_list &form) {
                (form.*model)->setChecked(true);
                const QList<report::Fill> rows = fills(*form.menuReport(), u"Gradient_m"_s);
                QCOMPARE(rows.size(), 3);
                QCOMPARE(rows.at(0).start, rows.at(1).end);
                QCOMPARE(rows.at(0).end, rows.at(1).start);
                // Without this a flat fill, with start equal to end, would pass the swapped
                // comparisons above.
                QVERIFY(rows.at(0).start != rows.at(0).end);
                QCOMPARE(rows.at(2).start, rows.at(0).start);
            });
        }
    }

    // The print follows the grid's order, an item not for sale included; no audit row,
    // no design or export entry.
    void printFollowsTheGrid()
    {
        withMenuList([&](Tfr_rp_menu_list &form) {
            QCOMPARE(printed(*form.menuReport(), u"Memo_code"_s),
                     (QStringList{u"1"_s, u"2"_s, u"3"_s}));
            form.DBGrid1->titleClick(1); // by name, ascending
            // Codes 3, 2, 1: the reverse of the first print, so this order can only come from the
            // grid's sort.
            QCOMPARE(printed(*form.menuReport(), u"Memo_name"_s),
                     (QStringList{u"آش"_s, u"جوجه"_s, u"کباب"_s}));
            QVERIFY(!form.N1->isVisible() && !form.N2->isVisible());
            QVERIFY(printed(*form.menuReport(), u"Memo_price"_s).contains(u"180,000"_s));
            // The print button opens a modal preview, and its click returns only once the first
            // lambda has closed it.
            const auto shown = withModalDialog([](QDialog &preview) { preview.reject(); },
                                               [&] {
                                                   form.btn_print->click();
                                                   return true;
                                               });
            QVERIFY(shown.driven);
        });
        QVERIFY(audits().isEmpty());
    }
};

QTEST_MAIN(tst_rp_menu_list)
#include "tst_rp_menu_list.moc"
