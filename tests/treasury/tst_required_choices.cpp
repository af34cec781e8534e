// Every money document whose name box is required saves exactly the row its box
// shows: a chosen or wholly typed name saves its code, an erased name or a part of
// one is refused with the form's own words and writes nothing.

#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "money_fixture.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "core/form_registry.h"
#include "treasury/money_document.h"
#include "treasury/money_list.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace money_fixture;

namespace {

// What the user does to the required box after every other box is filled.
enum class Act { Choose, Erase, TypePart, TypeWhole };

// Fills every box of a document form validly: each name box on its first row, the
// amount, and the texts and dates some kinds require.
void fillValidly(MoneyDocumentForm &form)
{
    // The item data of a name box is its code, so this puts each box on its first row. A box with
    // no rows is left as it is, since there is no code to give it.
    for (CodeCombo *combo : form.findChildren<CodeCombo *>())
        if (combo->count() > 0)
            combo->setCode(combo->itemData(0));
    form.ed_price->setAmount(1000);
    // These boxes exist on some kinds of document and not on others, so they are looked up by
    // object name and passed over when the form has none.
    for (const QString &name : {u"ed_fish"_s, u"ed_hesab"_s, u"ed_num"_s})
        if (auto *box = form.findChild<QLineEdit *>(name))
            box->setText(u"4711"_s);
    if (auto *date = form.findChild<DateEdit *>(u"ed_date_cheque"_s))
        date->setDate(u"1405/10/15"_s);
}

// The user's act on the box: the target row is the box's second row, whose name the
// box shows at the end unless erased or cut short to a part of the first row's name.
void act(CodeCombo &combo, Act what)
{
    // Row 1 is the second row, so the caller has to make sure the box holds at least two before
    // calling this.
    const QString target = combo.itemText(1);
    switch (what) {
    case Act::Choose:
        combo.setCode(combo.itemData(1));
        break;
    // The second row is chosen before the text is erased, so the box has held a valid code. A form
    // that went on using that code instead of the empty text would save it and fail the test.
    case Act::Erase:
        combo.setCode(combo.itemData(1));
        combo.setEditText(QString());
        break;
    // The code starts on the second row while the text becomes the first three letters of the
    // first row's name. Saving either row's code would therefore show up as a missing refusal.
    case Act::TypePart:
        combo.setCode(combo.itemData(1));
        combo.setEditText(combo.itemText(0).left(3));
        break;
    // The code is cleared first, so the typed name is the sole source from which the form can find
    // the second row's code.
    case Act::TypeWhole:
        combo.setCode(QVariant());
        combo.setEditText(target);
        break;
    }
}

} // namespace

// Runs one scenario for each pairing of a form's box, an act and a new or edited document. QtTest
// calls init again before each data row, and the checks rely on that: the document written is
// expected to be number 1 in a ledger that had none.
class tst_required_choices : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerTreasury();
        registerSales();
    }

    void init()
    {
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        // A failed check inside the base init leaves that function alone, so the failure is looked
        // up here before the rows are added to a database that may not be there.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        // Each tested box needs two rows. The two cash boxes, accounts and terminals share their
        // first three letters, so a typed part fits both. The parties differ at the third letter,
        // so there the part fits one of the two and must still be refused.
        addParty(7, u"حسن رضايي"_s);
        addParty(8, u"حسين رضوي"_s);
        addCashBox(1, u"صندوق جلو"_s, 50000000);
        addCashBox(2, u"صندوق اصلي"_s, 50000000);
        const int bank = addBank(u"ملت"_s);
        addBankAccount(3, bank, u"جاري ملت"_s);
        addBankAccount(4, bank, u"جاري ملي"_s);
        addTerminal(1, 3, u"پايانه صندوق"_s, true);
        addTerminal(2, 4, u"پايانه سالن"_s, false);
    }

    void cleanup()
    {
        // The fixed clock stays installed until the base cleanup is done, so that cleanup still
        // runs on the test's day.
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    void savesWhatTheBoxShows_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("edit");

        struct Form {
            const char *name;
            QString list;
            int tag;
            QString box;
            QString column;
            QString refusal;
        };
        // The column follows the side the money is on: a cash box that receives is saved in
        // Mali02, one that pays in Mali03. The refusal is kept per form because the wording
        // differs, as between the party of a cash receipt and that of a received cheque.
        const QList<Form> forms{
            {"cash receipt party", u"Tfr_ListDNaghd"_s, 1, u"cmb_customer"_s, u"Mali03"_s,
             u"لطفا نام طرف حساب را انتخاب نمائيد"_s},
            {"cash receipt cash box", u"Tfr_ListDNaghd"_s, 1, u"cmb_sandogh"_s, u"Mali02"_s,
             u"لطفا نام صندوق را انتخاب نمائيد"_s},
            {"cash payment cash box", u"Tfr_ListPnaghd"_s, 1, u"cmb_sandogh"_s, u"Mali03"_s,
             u"لطفا نام صندوق را انتخاب نمائيد"_s},
            {"transfer received bank account", u"Tfr_ListDHavale"_s, 1, u"cmb_bank_acc"_s,
             u"Mali02"_s, u"لطفا نام حساب بانکي را انتخاب نمائيد"_s},
            {"received cheque party", u"Tfr_ListDCheque"_s, 1, u"cmb_customer"_s, u"Mali03"_s,
             u"لطفا نام طرف حساب را وارد نمائيد"_s},
            {"card receipt terminal", u"Tfr_ListDPos"_s, 1, u"cmb_device_pos"_s, u"Mali02"_s,
             u"لطفا نام پايانه را انتخاب نمائيد"_s},
        };
        // These names become part of the row's tag, and the test finds the act by searching the
        // tag for them, so a name changed here must be changed there too.
        const QList<std::pair<const char *, Act>> acts{{"chosen", Act::Choose},
                                                       {"erased", Act::Erase},
                                                       {"part typed", Act::TypePart},
                                                       {"whole typed", Act::TypeWhole}};
        // Six boxes, four acts and two modes give 48 rows, named like "cash receipt party, erased,
        // edit". An empty refusal marks the rows that must save.
        for (const Form &f : forms)
            for (const auto &[actName, what] : acts)
                for (const bool edit : {false, true})
                    QTest::addRow("%s, %s%s", f.name, actName, edit ? ", edit" : "")
                        << f.list << f.tag << f.box << f.column
                        << (what == Act::Choose || what == Act::TypeWhole ? QString() : f.refusal)
                        << edit;
    }

    // The form is reached as the program reaches it: its list from the program's own
    // registration, the document from the list's New or Edit.
    void savesWhatTheBoxShows()
    {
        QFETCH(QString, list);
        QFETCH(int, tag);
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, refusal);
        QFETCH(bool, edit);
        const QString tagName = QString::fromLatin1(QTest::currentDataTag());
        // A tag that holds none of the three phrases falls through to Choose.
        const Act what = tagName.contains(u"erased"_s)        ? Act::Erase
                         : tagName.contains(u"part typed"_s)  ? Act::TypePart
                         : tagName.contains(u"whole typed"_s) ? Act::TypeWhole
                                                              : Act::Choose;

        QVariant firstCode;
        QVariant targetCode;
        QString targetName;
        // A check that fails inside a dialog handler ends the handler, not the test. This flag
        // lets the test tell afterwards that a form with a usable box was really driven.
        bool formReached = false;
        // Builds the handler for one opening of the form. asUser is captured by value because it
        // is a parameter of the outer lambda and is gone when the handler runs; the rest outlives
        // the dialogs and is shared by reference.
        const auto driveForm = [&](bool asUser) {
            return [&, asUser](QDialog &dialog) {
                auto &form = static_cast<MoneyDocumentForm &>(dialog);
                auto *combo = form.findChild<CodeCombo *>(box);
                QVERIFY(combo && combo->count() >= 2);
                formReached = true;
                // An edited document keeps the values it was loaded with, so the act on the
                // required box is the one change made to it.
                if (formMode(form.Mode) == FormMode::Insert)
                    fillValidly(form);
                firstCode = combo->itemData(0);
                targetCode = combo->itemData(1);
                targetName = combo->itemText(1);
                if (asUser)
                    act(*combo, what);
                // The form is rejected after the save whether it was accepted or refused, so that
                // the modal dialog ends and control returns to the list.
                form.btn_sabt->click();
                dialog.reject();
            };
        };

        const auto listed = withModalDialog(
            [&](QDialog &dialog) {
                auto &money = static_cast<MoneyList &>(dialog);
                if (edit) {
                    // An edit needs a document to work on, so one is first saved through New with
                    // the box left on its first row. That makes firstCode the value a refused edit
                    // has to leave behind.
                    withModalDialog(driveForm(false), [&] {
                        money.btn_new->click();
                        return 0;
                    });
                    money.runSearch();
                    QCOMPARE(money.DBGrid1->rowCount(), 1);
                    // Drops the message of the preparatory save, so the messages checked at the
                    // end are those of the edit alone.
                    m_desktop->takeMessages();
                    withModalDialog(driveForm(true), [&] {
                        money.btn_edit->click();
                        return 0;
                    });
                } else {
                    withModalDialog(driveForm(true), [&] {
                        money.btn_new->click();
                        return 0;
                    });
                }
                dialog.reject();
            },
            [&] {
                return FormRegistry::open(list, FormRequest{nullptr, tag});
            });
        QVERIFY(listed.driven && listed.result);
        QVERIFY(formReached);
        const QStringList messages = m_desktop->takeMessages();
        // Counts documents by their number, however many ledger rows each of them takes.
        const qint64 documents =
            sqlValue(u"SELECT COUNT(DISTINCT Mali01) FROM BMali"_s).toLongLong();
        // A column name cannot be a bound value, so it is joined into the query text. The lowest
        // Mali00 picks the first row of document 1.
        const QVariant saved = sqlValue(u"SELECT "_s + column +
                                        u" FROM BMali WHERE Mali01 = 1"
                                        " ORDER BY Mali00 LIMIT 1"_s);
        if (refusal.isEmpty()) {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().startsWith(u"طي سند شماره"_s), qPrintable(messages.first()));
            QCOMPARE(documents, 1);
            // Both sides are turned into doubles so that a difference in number type between the
            // box and the database does not count.
            QCOMPARE(saved.toDouble(), targetCode.toDouble());
        } else {
            QCOMPARE(messages, QStringList{refusal});
            // An edit keeps the row as it was; a new document writes nothing.
            QCOMPARE(documents, edit ? 1 : 0);
            if (edit)
                QCOMPARE(saved.toDouble(), firstCode.toDouble());
        }
        // With a nameless second row, typing the whole name would be the same as erasing it, and
        // the row would test the wrong thing.
        QVERIFY(!targetName.isEmpty());
    }
};

QTEST_MAIN(tst_required_choices)
#include "tst_required_choices.moc"
