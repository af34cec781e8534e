/*
 * Drives the catalog forms through their own widgets on a test database, then checks the grids,
 * the stored rows, the messages and the text of printed PDFs. Each test starts from the rows init
 * adds: a unit, storekeeper 12, warehouse 1 and a group. It also starts with no rights, so a test
 * that needs some calls grantAll. Messages are collected by m_desktop, and takeMessages empties
 * the collection, so each comparison covers only what was shown since the last one.
 */
#include "../core/tst_report_pdf.h"
#include "catalog/anbar.h"
#include "catalog/catalog_print.h"
#include "catalog/factor_kharid.h"
#include "catalog/Kala.h"
#include "catalog/listKala.h"
#include "catalog/ListMenu.h"
#include "catalog/menu.h"
#include "catalog/register.h"
#include "catalog/Search_kala.h"
#include "catalog/title_registers.h"
#include "catalog_rows.h"
#include "core/dm.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "widget_testing.h"
#include "treasury/SearchHazine.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace catalog_rows;

namespace {

// Sets all four rights of each menu code at once. Grants add up within a test and are cleared by
// init.
void grantAll(std::initializer_list<int> codes)
{
    for (int code : codes)
        Tfr_dm::instance().Rights.at(code) = {true, true, true, true};
}

// The codes come in row order, so comparing the list checks the sorting as well as the filter.
QList<qint64> gridCodes(StripedGrid *grid, const QString &field)
{
    QList<qint64> codes;
    for (int row = 0; row < grid->rowCount(); ++row)
        codes.append(grid->value(row, field).toLongLong());
    return codes;
}

// Chooses the grid row whose field holds the value.
void pick(StripedGrid *grid, const QString &field, const QVariant &value)
{
    // The loop does not stop at a match, so the last matching row wins; without a match the
    // current row stays as it was, and no failure is reported.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->value(row, field) == value)
            grid->setCurrentIndex(grid->model()->index(row, 0));
}

QByteArray bitmap()
{
    QImage image(105, 105, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0x8A, 0x3C));
    // A darker block of 65 by 45 pixels (x 20 to 84, y 30 to 74) on the plain ground, so the
    // picture can be recognised in a kept screenshot.
    for (int y = 30; y < 75; ++y)
        for (int x = 20; x < 85; ++x)
            image.setPixelColor(x, y, QColor(0x8B, 0x45, 0x13));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return data;
}

} // namespace

// Qt Test runs each private slot as a test of its own, with init before it and cleanup after it;
// initTestCase runs once ahead of them all.
class tst_catalog_forms : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalog(); }

    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init only returns from that function, so the failure is asked
        // for here before rows are added to a database that may not be there.
        if (QTest::currentTestFailed())
            return;
        // The Tfr_dm instance outlives a test, so rights granted by the one before would otherwise
        // still hold.
        Tfr_dm::instance().Rights.clear();
        Tfr_dm::instance().UserCode = 1;
        m_unit = addUnit(u"کيلوگرم"_s);
        addParty(12, u"رضا رضايي"_s, PartyRole::Storekeeper);
        // Inserted here rather than with addWarehouse, which leaves out Anbar03, where storekeeper
        // 12 is named.
        sqlExec(u"INSERT INTO BAnbar (Anbar01, Anbar02, Anbar03) VALUES (1, :p1, 12)"_s,
                {{"p1", u"انبار مرکزي"_s}});
        m_group = addGroup(u"غذاي اصلي"_s);
    }
    void cleanup() { DatabaseTest::cleanup(); }

    void rawMaterialCardSavesWithItsOpeningLine()
    {
        Tfr_Kala form;
        form.show();
        QCOMPARE(form.ed_code->text(), u"1"_s);
        typeText(form.ed_name, u"برنج هاشمي"_s);
        form.cmb_vahed->setCode(m_unit);
        form.cmb_anbar->setCode(1);
        form.ed_price->setAmount(15000);
        form.ed_mojoodi->setText(u"40"_s);
        // The expiry date is one day before the registration date, so the first save must be
        // refused and leave BKala empty.
        form.ed_date_sabt->setDate(u"1391/05/10"_s);
        form.ed_date_engheza->setDate(u"1391/05/09"_s);
        keepPicture(&form, u"Kala"_s);
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"تاريخ ثبت بزرگتر از تاريخ انقضا مي باشد."_s});
        QCOMPARE(count(u"SELECT COUNT(*) FROM BKala"_s), 0);

        // Only the expiry year changes; the other boxes have kept their values after the refusal,
        // so the same card can now be saved.
        form.ed_date_engheza->setDate(u"1392/05/09"_s);
        clickButton(form, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QCOMPARE(count(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact02 = 3 AND DFact06 = 1"
                       " AND DFact07 = 40"_s),
                 1);
        // New runs after an insert: the next code, empty boxes.
        QCOMPARE(form.ed_code->text(), u"2"_s);
        QVERIFY(form.ed_name->text().isEmpty());
        // Save was clicked twice but only the successful one is logged, hence 1.
        QCOMPARE(
            count(u"SELECT COUNT(*) FROM BInOutUser WHERE inus07 = :p1"_s, {{"p1", u"ثبت"_s}}), 1);
    }

    void rawMaterialListFiltersAndDeletes()
    {
        for (qint64 code : {1, 2, 10, 21})
            addMaterial(code, u"کالا %1"_s.arg(code), 100, m_unit);
        grantAll({Tfr_listKala::MenuCode});
        Tfr_listKala list;
        list.show();
        QCOMPARE(gridCodes(list.DBGrid1, u"Kala01"_s), (QList<qint64>{1, 2, 10, 21}));
        list.act_show_search->trigger();
        list.chb_code->setChecked(true);
        // Only the upper limit is filled. The codes are compared as numbers: 2 stays below 10 and
        // 21 drops out, while compared as text 2 would come after 10.
        list.ed_code2->setText(u"10"_s);
        list.search();
        QCOMPARE(gridCodes(list.DBGrid1, u"Kala01"_s), (QList<qint64>{1, 2, 10}));
        keepPicture(&list, u"listKala"_s);
        // Unticking the condition also empties its box, so an old limit cannot come back unseen.
        list.chb_code->setChecked(false);
        QVERIFY(list.ed_code2->text().isEmpty());
        list.chb_name->setChecked(true);
        // The quotes are looked for as part of a name, so no row matches; read as SQL, the text
        // would change the condition.
        list.ed_name->setText(u"' OR ''='"_s);
        list.search();
        QCOMPARE(list.DBGrid1->rowCount(), 0);
        list.chb_name->setChecked(false);
        list.search();

        pick(list.DBGrid1, u"Kala01"_s, 2);
        // Material 2 now stands on an opening line and a purchase line, and its deletion is
        // refused; material 10 has no line and can go.
        addLine(InvoiceKind::OpeningStock, 2);
        addLine(InvoiceKind::Purchase, 2);
        list.act_del->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه حذف نداريد"_s});
        pick(list.DBGrid1, u"Kala01"_s, 10);
        // The answer is laid ready before the trigger, because the question is asked while the
        // delete is still running.
        m_desktop->answerConfirm(6);
        list.act_del->trigger();
        QCOMPARE(gridCodes(list.DBGrid1, u"Kala01"_s), (QList<qint64>{1, 2, 21}));
    }

    void pickerServesTheRecipeAndThePurchase()
    {
        for (qint64 code : {1, 2, 10, 21})
            addMaterial(code, u"کالا %1"_s.arg(code), 15000, m_unit);
        // The recipe and the purchase are open at the same time, so one choice in the picker has
        // to reach both.
        Tfr_menu menu;
        menu.show();
        Tfr_factor_kharid purchase;
        // Opened on a stored invoice, so that it asks for no supplier.
        purchase.Mode = u"Edit"_s;
        purchase.show();

        Tfr_Search_kala picker;
        picker.show();
        // Typing alone ticks the condition and filters. The code is matched anywhere in the
        // number: 1, 10 and 21 contain a 1, and 2 does not.
        typeText(picker.ed_code, u"1"_s);
        QVERIFY(picker.chb_code->isChecked());
        QCOMPARE(gridCodes(picker.DBGrid1, u"Kala01"_s), (QList<qint64>{1, 10, 21}));
        keepPicture(&picker, u"Search_kala"_s);
        pick(picker.DBGrid1, u"Kala01"_s, 10);
        picker.btn_okClick();
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // The purchase takes the material in its first row and has a second row after it; the
        // recipe has just the one row.
        QCOMPARE(purchase.DBGrid1->item(0, 0)->text(), u"10"_s);
        QCOMPARE(purchase.DBGrid1->rowCount(), 2);
        QCOMPARE(menu.DBGrid1->rowCount(), 1);
        QCOMPARE(menu.ed_hazine_first->text(), u"15,000"_s);

        // The amount typed in the grid: 2 × 15,000.
        menu.DBGrid1->item(0, 2)->setText(u"2"_s);
        QCOMPARE(menu.ed_hazine_first->text(), u"30,000"_s);
        // The production cost is added to the material cost: 30,000 + 5,000 = 35,000.
        menu.ed_hazine_tolid->setText(u"5000"_s);
        QCOMPARE(menu.ed_hazine_total->text(), u"35,000"_s);
        // The expense picker hands a heading's amount to the other-cost box.
        QCOMPARE(handChoice(Tfr_SearchHazine::amountReceivers(), OtherCostChoice{u"12,000"_s},
                            HandTo::AllOpen),
                 1);
        QCOMPARE(menu.ed_hazine_select->text(), u"12,000"_s);
        QCOMPARE(menu.ed_hazine_total->text(), u"47,000"_s);

        // The same material again: the message, no second row, no other form served.
        Tfr_Search_kala again;
        again.show();
        pick(again.DBGrid1, u"Kala01"_s, 10);
        again.btn_okClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اين کالا قبلا اضافه شده است"_s});
        QVERIFY(again.isVisible());
        QCOMPARE(menu.DBGrid1->rowCount(), 1);
        // The purchase is unchanged although it could take the material again, which shows that
        // the recipe's refusal comes before any other form is served.
        QCOMPARE(purchase.DBGrid1->item(0, 0)->text(), u"10"_s);
        QCOMPARE(purchase.DBGrid1->rowCount(), 2);

        // The last row deleted: the raw-material cost goes back to 0.
        menu.DBGrid1->setCurrentCell(0, 0);
        menu.SpeedButton2Click();
        QCOMPARE(menu.DBGrid1->rowCount(), 0);
        QCOMPARE(menu.ed_hazine_first->text(), u"0"_s);

        // A database error while the recipe takes the material is logged and told; the
        // picker stays open and no form is served.
        sqlExec(u"DROP TABLE BTemp1"_s);
        // Counted beforehand, since only the one entry added by the failure matters here.
        const int logged = sqlValue(u"SELECT COUNT(*) FROM BLog"_s).toInt();
        Tfr_Search_kala broken;
        broken.show();
        // The recipe is empty by now, so the single message cannot be the one about a material
        // already added.
        pick(broken.DBGrid1, u"Kala01"_s, 21);
        broken.btn_okClick();
        QCOMPARE(m_desktop->takeMessages().size(), 1);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BLog"_s).toInt(), logged + 1);
        QVERIFY(broken.isVisible());
        QCOMPARE(purchase.DBGrid1->rowCount(), 2);
    }

    void menuItemSavedThenEditedWithoutItsRecipe()
    {
        addMaterial(5, u"گوشت گوسفندي"_s, 15000, m_unit);
        addMaterial(6, u"پياز"_s, 2000, m_unit);
        grantAll({Tfr_ListMenu::MenuCode});
        {
            // The inner block closes this form before the list is opened, so what the list and the
            // edit form show has been read from the database.
            Tfr_menu form;
            form.show();
            QCOMPARE(form.ed_code->text(), u"1"_s);
            typeText(form.ed_name, u"چلو کباب کوبيده"_s);
            QCOMPARE(form.lbl_name->text(), u"چلو کباب کوبيده"_s);
            form.cmb_group->setCode(m_group);
            form.ed_price_sale->setAmount(250000);
            form.chb_secound_fact->setChecked(true);
            form.ed_Code_2->setText(u"11"_s);
            form.setPicture(bitmap());
            // Each picker adds one material and closes when accepted, so the second material takes
            // a new one.
            for (qint64 material : {5, 6}) {
                Tfr_Search_kala picker;
                picker.show();
                pick(picker.DBGrid1, u"Kala01"_s, material);
                picker.btn_okClick();
            }
            // Only the first amount is changed: 0.2 × 15,000 + 1 × 2,000 = 5,000, the cost later
            // found in FoodM07 and in the list.
            form.DBGrid1->item(0, 2)->setText(u"0.2"_s);
            QCOMPARE(form.ed_hazine_first->text(), u"5,000"_s);
            keepPicture(&form, u"menu"_s);
            clickButton(form, u"btn_sabt"_s);
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
            // After the save the form stands ready for the next item, with code 2 and an empty
            // recipe.
            QCOMPARE(form.ed_code->text(), u"2"_s);
            QCOMPARE(form.DBGrid1->rowCount(), 0);
        }
        QCOMPARE(count(u"SELECT COUNT(*) FROM BProductFormula WHERE ProF01 = 1"_s), 2);
        QCOMPARE(sqlValue(u"SELECT FoodM07 FROM BFoodMenu WHERE FoodM01 = 1"_s).toDouble(),
                 5000.0);
        QVERIFY(!sqlValue(u"SELECT FoodM05 FROM BFoodMenu WHERE FoodM01 = 1"_s)
                     .toByteArray()
                     .isEmpty());

        Tfr_ListMenu list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QCOMPARE(list.DBGrid1->value(0, u"Hazine_kol"_s).toDouble(), 5000.0);
        keepPicture(&list, u"ListMenu"_s);
        // Edit works on the current row, so one is chosen first.
        list.DBGrid1->setCurrentIndex(list.DBGrid1->model()->index(0, 0));
        // Edit opens the form modally and does not return until it closes. The first function
        // therefore works on the open dialog, while the second one triggers the edit.
        const auto run = withModalDialog(
            [](QDialog &dialog) {
                auto &form = static_cast<Tfr_menu &>(dialog);
                QVERIFY(form.ed_code->isReadOnly());
                QCOMPARE(form.DBGrid1->rowCount(), 2);
                QVERIFY(!form.picture().isEmpty());
                keepPicture(&form, u"menu_edit"_s);
                // The rows move up after each deletion, so deleting row 0 repeatedly empties the
                // recipe.
                while (form.DBGrid1->rowCount() > 0) {
                    form.DBGrid1->setCurrentCell(0, 0);
                    form.SpeedButton2Click();
                }
                form.btn_sabtClick();
            },
            [&] {
                list.act_edit->trigger();
                return true;
            });
        // If no dialog had opened, the checks inside the first function would not have run at all;
        // this makes that case fail.
        QVERIFY(run.driven);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ويرايش شد"_s});
        // Saving with an empty recipe removes both stored formula rows, while the food itself
        // stays.
        QCOMPARE(count(u"SELECT COUNT(*) FROM BProductFormula WHERE ProF01 = 1"_s), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BFoodMenu"_s), 1);
    }

    void menuNumberBoxesLeadToTheSaveButton()
    {
        Tfr_menu form;
        form.show();
        // The boxes are of different classes, so they are cast to their common base to fit in one
        // list.
        for (QLineEdit *box : {static_cast<QLineEdit *>(form.ed_code),
                               static_cast<QLineEdit *>(form.ed_price_sale),
                               static_cast<QLineEdit *>(form.ed_hazine_first),
                               static_cast<QLineEdit *>(form.ed_hazine_tolid)}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            // Return leads from each of these boxes straight to the save button, past the boxes
            // between.
            QCOMPARE(form.focusWidget(), form.btn_sabt);
        }
        // A box with no key filter moves on as everywhere else.
        form.ed_name->setFocus();
        QTest::keyClick(form.ed_name, Qt::Key_Return);
        QVERIFY(form.focusWidget() != form.btn_sabt);
        QVERIFY(form.focusWidget() != form.ed_name);
        QVERIFY(m_desktop->shown.isEmpty());
    }

    void registersOpenOnTheirRows()
    {
        grantAll({111, 112, 113});
        addUnit(u"عدد"_s);
        addGroup(u"نوشيدني"_s);
        sqlExec(u"INSERT INTO BAnbar (Anbar01, Anbar02, Anbar03) VALUES (2, :p1, 12)"_s,
                {{"p1", u"انبار سرد"_s}});
        // A register should open with a current row; its index is compared, counted from 0.
        const auto currentRow = [](RegisterForm &form) { return form.DBGrid1->currentIndex().row(); };

        Tfr_vahed units;
        units.show();
        // Two units are stored, so index 1 is the last row. The warehouses open on their last row
        // as well, the groups on their first.
        QCOMPARE(currentRow(units), 1);
        Tfr_anbar stores;
        stores.show();
        QCOMPARE(currentRow(stores), 1);
        Tfr_kalaGroup groups;
        groups.show();
        QCOMPARE(currentRow(groups), 0);
        typeText(groups.ed_title, u"دسر"_s);
        clickButton(groups, u"btn_sabt"_s);
        QCOMPARE(groups.DBGrid1->rowCount(), 3);
        // After the save the third row, the new group, is the current one.
        QCOMPARE(currentRow(groups), 2);
    }

    void menuListFilters()
    {
        addFood(1, u"کباب"_s, m_group);
        addFood(2, u"جوجه"_s, m_group, 1);
        Tfr_ListMenu list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        // Ticked with its choice left untouched, the status condition matches neither the food
        // with status 0 nor the one with status 1.
        list.chb_status->setChecked(true);
        list.search();
        QCOMPARE(list.DBGrid1->rowCount(), 0);
        // Exporting the empty list gives a message instead of a file.
        list.act_excel->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي وجود ندارد"_s});
    }

    void registersFollowTheirRights()
    {
        Tfr_vahed units;
        units.show();
        // Delete before any row was picked does nothing.
        units.btn_delClick();
        // No message at all: the delete ends before any question or refusal.
        QVERIFY(m_desktop->shown.isEmpty());
        typeText(units.ed_title, u"عدد"_s);
        // No right has been granted yet, so the insert is refused. The title stays in its box, and
        // the second click saves it without typing it again.
        clickButton(units, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه درج نداريد"_s});
        grantAll({111});
        clickButton(units, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QCOMPARE(units.DBGrid1->rowCount(), 2);
        keepPicture(&units, u"vahed"_s);

        grantAll({112});
        Tfr_anbar stores;
        stores.show();
        // Warehouse 1 comes from init, so the form proposes 2.
        QCOMPARE(stores.ed_code->text(), u"2"_s);
        typeText(stores.ed_anbar_name, u"انبار سرد"_s);
        stores.ed_code_p->setText(u"12"_s);
        // setText does not emit editingFinished, so the signal is sent by hand; the form then
        // selects storekeeper 12 in the combo.
        emit stores.ed_code_p->editingFinished();
        QCOMPARE(stores.cmb_name->code().toInt(), 12);
        clickButton(stores, u"btn_sabt"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        QCOMPARE(stores.DBGrid1->rowCount(), 2);
        keepPicture(&stores, u"anbar"_s);
    }

    void printsReadBack()
    {
        addMaterial(5, u"گوشت گوسفندي"_s, 15000, m_unit);
        QTemporaryDir dir;
        pdf::keepWhenAsked(dir);
        Tfr_menu form;
        form.show();
        typeText(form.ed_name, u"چلو کباب"_s);
        form.cmb_group->setCode(m_group);
        form.ed_price_sale->setAmount(250000);
        Tfr_Search_kala picker;
        picker.show();
        // The table holds one material only, so the picker is accepted without choosing a row.
        picker.btn_okClick();
        const QString item = dir.filePath(u"menu.pdf"_s);
        // Printed before the save, so the report has to take its values from the open form and not
        // from the stored row.
        QVERIFY(form.itemReport()->exportPdf(item));
        const QString itemText = pdf::text(item);
        for (const QString &expected : {u"اطلاعات غذا"_s, u"چلو کباب"_s, u"غذاي اصلي"_s,
                                        u"گوشت گوسفندي"_s, u"15,000"_s, u"250,000"_s})
            QVERIFY2(itemText.contains(expected), qPrintable(expected));
        // The list print below needs a stored food; the message of this save is taken and dropped.
        clickButton(form, u"btn_sabt"_s);
        m_desktop->takeMessages();

        Tfr_ListMenu list;
        list.show();
        const QString menuList = dir.filePath(u"ListMenu.pdf"_s);
        // The list is printed from the model of the grid on screen, so it contains the rows the
        // grid shows.
        QVERIFY(catalogListReport(u"fr_ListMenu"_s, Tfr_ListMenu::printLayout(),
                                  *list.DBGrid1->model())
                    ->exportPdf(menuList));
        const QString listText = pdf::text(menuList);
        for (const QString &expected :
             {u"ليست منو غذا"_s, u"چلو کباب"_s, u"غذاي اصلي"_s, u"15,000"_s})
            QVERIFY2(listText.contains(expected), qPrintable(expected));
    }

private:
    // Ids given by the database and set again by init for each test, so tests use these instead of
    // fixed numbers.
    int m_unit = 0;
    int m_group = 0;
};

// The class is declared in a .cpp file, so the moc output has to be included below for its slots
// to be found.
QTEST_MAIN(tst_catalog_forms)
#include "tst_catalog_forms.moc"
