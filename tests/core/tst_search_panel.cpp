/*
 * Runs a SearchPanel against a small table in a real database and compares the ids of the rows it
 * finds. The table is built again before each test; a test then sets the panel's check boxes and
 * boxes, has addConditions write SQL and bound values into a ListQuery, and passes that to ids(),
 * which runs it. Most cases come from data tables whose expected ids would change if a comparison
 * used the wrong kind of value or a live wildcard. Later tests replace the shared rows with a few
 * of their own to check letters, case and empty amounts, partly by calling ListQuery directly.
 */
#include "core/db/letters.h"
#include "core/db/list_query.h"
#include "core/db/query.h"
#include "core/search_panel.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Rows is the tag that ties three places together: the Lookup filter in filters(), the fill hook
// in hooks() and the setChoice calls in the tests.
enum class TestLookup { None, Rows };

// Yeh and kaf as the program's key map types them and as a Persian keyboard does.
const QString kArabicYeh = QString(QChar(0x064A));
// This yeh and the one above are different code points, so a plain comparison takes two spellings
// of one name for two names.
const QString kFarsiYeh = QString(QChar(0x06CC));
const QString kArabicKaf = QString(QChar(0x0643));
const QString kFarsiKaf = QString(QChar(0x06A9));
// Names spelt with either yeh and kaf: "mohammad" before a final yeh, and "karim"
// (kaf, re, yeh, mim).
const QString kMohammad = u"\u0645\u062D\u0645\u062F"_s;
const QString kRe = u"\u0631"_s;
const QString kMim = u"\u0645"_s;

// Only the kaf and the yeh vary, so two results differ in just the letters that the fold has to
// make equal.
QString karim(const QString &kaf, const QString &yeh)
{
    return kaf + kRe + yeh + kMim;
}

// One row of tfilter. The day is text with the year first and zero-padded parts, so its text order
// is also its date order. The state runs from 1 to 3 and doubles as an index into the items of
// chb_state.
struct Row {
    int id;
    QString name;
    double amount;
    QString day;
    int code;
    int state;
};

// The values are picked so that a wrong comparison finds other rows. The amounts 9, 10, 100 and
// 1000 sort differently as text; "a_b" and "axb 30" both match if "_" acts as a wildcard; the
// digit 0 stands in the names of rows 3 and 6 only. A changed row changes the expected ids of many
// cases.
const QList<Row> kRows{
    {1, kMohammad + kFarsiYeh, 9, u"1391/01/05"_s, 1, 1},
    {2, karim(kFarsiKaf, kFarsiYeh), 10, u"1391/02/01"_s, 2, 2},
    {3, u"50% off"_s, 100, u"1391/03/10"_s, 3, 1},
    {4, u"a_b"_s, 1000, u"1391/04/01"_s, 4, 2},
    {5, u"O'Brien"_s, 5, u"1391/05/01"_s, 5, 3},
    {6, u"axb 30"_s, 300, u"1391/06/01"_s, 6, 3},
};

// One box searched in the column its combo chooses, each column compared its own way.
SearchFilter columnSearch(bool alwaysOn)
{
    // The boxes are reached by position: 0 is the combo, 1 the text box, 2 the date box. With
    // alwaysOn the panel makes no check box, but the check name is still the key by which boxes()
    // finds the three.
    SearchFilter f;
    f.kind = SearchFilter::ColumnSearch;
    f.check = u"chb_column"_s;
    f.caption = u"column"_s;
    f.boxes = {u"cmb_column"_s, u"ed_column"_s, u"ed_column_day"_s};
    // The order here is the combo's index, which the tests pass as a number: 0 whole name, 1 part
    // of name, 2 amount, 3 day.
    f.searchColumns = {{u"whole name"_s, u"name"_s, SearchColumn::Equal},
                       {u"part of name"_s, u"name"_s, SearchColumn::Contains},
                       {u"amount"_s, u"amount"_s, SearchColumn::Amount},
                       {u"day"_s, u"day"_s, SearchColumn::Date}};
    f.alwaysOn = alwaysOn;
    return f;
}

// Several filters share a column (name has three besides the column search), so a filter is told
// apart by its check name, which must stay unique. The two Items filters differ in what they
// compare: chb_state uses the index of the item, while chb_coded lists its own values, so its item
// 0, "three", stands for state 3.
QList<SearchFilter> filters()
{
    return {
        {SearchFilter::NumberRange, u"id"_s, u"chb_id"_s, u"id"_s, {u"ed_id1"_s, u"ed_id2"_s}},
        {SearchFilter::AmountRange,
         u"amount"_s,
         u"chb_amount"_s,
         u"amount"_s,
         {u"ed_amount1"_s, u"ed_amount2"_s}},
        // An expression, as a list's payable or balance is.
        {SearchFilter::AmountRange,
         u"(amount + 1) * 2"_s,
         u"chb_twice"_s,
         u"twice"_s,
         {u"ed_twice1"_s, u"ed_twice2"_s}},
        {SearchFilter::DateRange, u"day"_s, u"chb_day"_s, u"day"_s, {u"ed_day1"_s, u"ed_day2"_s}},
        {SearchFilter::Text, u"name"_s, u"chb_name"_s, u"name"_s, {u"ed_name"_s}},
        {SearchFilter::Text,
         u"name"_s,
         u"chb_whole"_s,
         u"whole"_s,
         {u"ed_whole"_s},
         {},
         {},
         {},
         true,
         true},
        {SearchFilter::Digits, u"name"_s, u"chb_digits"_s, u"digits"_s, {u"ed_digits"_s}},
        {SearchFilter::Lookup,
         u"code"_s,
         u"chb_code"_s,
         u"code"_s,
         {u"ed_code"_s, u"cmb_code"_s},
         {},
         TestLookup::Rows},
        {SearchFilter::Items,
         u"state"_s,
         u"chb_state"_s,
         u"state"_s,
         {u"cmb_state"_s},
         {},
         {},
         {QString(), u"one"_s, u"two"_s, u"three"_s}},
        {SearchFilter::Items,
         u"state"_s,
         u"chb_coded"_s,
         u"coded"_s,
         {u"cmb_coded"_s},
         {},
         {},
         {u"three"_s, u"one"_s},
         true,
         false,
         {3, 1}},
        columnSearch(false),
    };
}

// The combo is filled from tfilter itself, so the rows must be in the table before a test calls
// fillLookups. Any lookup other than Rows leaves the combo as it is.
SearchPanelHooks hooks()
{
    return {.fill = [](CodeCombo *combo, FilterLookup lookup) {
        if (lookup == TestLookup::Rows)
            combo->fill(u"SELECT code, name FROM tfilter ORDER BY code"_s, u"code"_s, u"name"_s);
    }};
}

} // namespace

class tst_search_panel : public DatabaseTest {
    Q_OBJECT

private:
    // Needs the open database that the base's init provides. Values are bound rather than written
    // into the SQL, which lets the name with a quote in it go in unchanged.
    void addRows()
    {
        // No column is NOT NULL: later tests insert only an id and a name, or an id and an amount
        // that is NULL.
        sqlExec(u"CREATE TABLE tfilter (id INTEGER, name VARCHAR(40), amount NUMERIC(18, 0),"
                " day VARCHAR(10), code INTEGER, state INTEGER)"_s);
        for (const Row &r : kRows)
            sqlExec(u"INSERT INTO tfilter VALUES (:id, :name, :amount, :day, :code, :state)"_s,
                    {{"id", r.id},
                     {"name", r.name},
                     {"amount", r.amount},
                     {"day", r.day},
                     {"code", r.code},
                     {"state", r.state}});
    }

    // The "1 = 1" gives the panel's conditions something to be joined to and keeps the statement
    // valid when there are none, in which case all rows come back. The fixed order by id lets the
    // result be compared as a plain list.
    static QList<int> ids(const ListQuery &q)
    {
        QList<int> found;
        QSqlQuery rows =
            sqlExec(u"SELECT id FROM tfilter WHERE 1 = 1"_s + q.sql + u" ORDER BY id"_s, q.params);
        while (rows.next())
            found << rows.value(0).toInt();
        return found;
    }

private slots:
    // Runs before each data row as well as each test, so the deletes made by one case don't reach
    // the next.
    void init()
    {
        DatabaseTest::init();
        // A failed check inside the base's init returns only from that function, so the failure is
        // asked for here before the table is touched.
        if (QTest::currentTestFailed())
            return;
        addRows();
    }

    // Each case ticks one filter, fills its boxes (a Lookup's with a code, an Items
    // combo's with an index) and names the rows found.
    void tickedFilterFindsItsRows_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<int>>("expected");

        const QList<int> all{1, 2, 3, 4, 5, 6};
        // As texts "9" sorts after "10", so the range would be empty; as numbers it holds 9 and
        // 10, rows 1 and 2.
        QTest::newRow("numbers, not texts: 9 to 10")
            << u"chb_amount"_s << QStringList{u"9"_s, u"10"_s} << QList<int>{1, 2};
        QTest::newRow("grouped amount, open end")
            << u"chb_amount"_s << QStringList{u"1,000"_s, QString()} << QList<int>{4};
        QTest::newRow("open start")
            << u"chb_amount"_s << QStringList{QString(), u"9"_s} << QList<int>{1, 5};
        QTest::newRow("both ends empty: every row")
            << u"chb_amount"_s << QStringList{QString(), QString()} << all;
        // Row 1 gives (9 + 1) * 2 = 20 and row 2 gives (10 + 1) * 2 = 22, the two ends of the
        // range, so both ends count as inside. Row 5 gives 12 and stays out.
        QTest::newRow("an expression")
            << u"chb_twice"_s << QStringList{u"20"_s, u"22"_s} << QList<int>{1, 2};
        QTest::newRow("number range")
            << u"chb_id"_s << QStringList{u"2"_s, u"4"_s} << QList<int>{2, 3, 4};
        QTest::newRow("dates, the empty date leaves the end open")
            << u"chb_day"_s << QStringList{u"1391/03/10"_s, DateEdit::emptyDate()}
            << QList<int>{3, 4, 5, 6};
        // As a wildcard "%" would match all six names; as a character it stands only in "50% off".
        QTest::newRow("\"%\" found as itself")
            << u"chb_name"_s << QStringList{u"%"_s} << QList<int>{3};
        // As a wildcard the "_" would also match the x in "axb 30", row 6.
        QTest::newRow("\"_\" found as itself")
            << u"chb_name"_s << QStringList{u"a_b"_s} << QList<int>{4};
        QTest::newRow("a quote") << u"chb_name"_s << QStringList{u"'B"_s} << QList<int>{5};
        QTest::newRow("a backslash finds nothing")
            << u"chb_name"_s << QStringList{u"\\"_s} << QList<int>{};
        QTest::newRow("whole text, yeh typed the other way")
            << u"chb_whole"_s << QStringList{kMohammad + kArabicYeh} << QList<int>{1};
        QTest::newRow("whole text is not a part")
            << u"chb_whole"_s << QStringList{kMohammad} << QList<int>{};
        QTest::newRow("digits anywhere")
            << u"chb_digits"_s << QStringList{u"0"_s} << QList<int>{3, 6};
        QTest::newRow("lookup chosen") << u"chb_code"_s << QStringList{u"2"_s} << QList<int>{2};
        // A lookup without a choice differs from an empty range box: it finds no row instead of
        // dropping the condition.
        QTest::newRow("lookup ticked with nothing chosen finds nothing")
            << u"chb_code"_s << QStringList{QString()} << QList<int>{};
        QTest::newRow("lookup of a code no row has finds nothing")
            << u"chb_code"_s << QStringList{u"99"_s} << QList<int>{};
        QTest::newRow("item chosen: its index")
            << u"chb_state"_s << QStringList{u"2"_s} << QList<int>{2, 4};
        // Index 0 is compared like any other index, and no row has state 0.
        QTest::newRow("the empty item finds nothing")
            << u"chb_state"_s << QStringList{u"0"_s} << QList<int>{};
        // Item 0 carries the value 3, so rows 5 and 6 are found; its index, 0, would find none.
        QTest::newRow("item chosen: its value")
            << u"chb_coded"_s << QStringList{u"0"_s} << QList<int>{5, 6};
    }

    // The last box decides how the values go in: a plain combo takes an index, a code combo takes
    // a code through setChoice, and edit boxes take one text each, in order.
    void tickedFilterFindsItsRows()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, values);
        QFETCH(QList<int>, expected);

        SearchPanel panel(filters(), hooks(), nullptr);
        // Comes before setChoice, so that the code combo has its rows when a code is chosen.
        panel.fillLookups();
        panel.check(check)->setChecked(true);
        const QList<QWidget *> boxes = panel.boxes(check);
        // A Lookup has an edit box first and its combo last, so the last box is the one to ask.
        // The second cast keeps a code combo out of this branch, since it is chosen by code and
        // not by index.
        if (auto *items = qobject_cast<QComboBox *>(boxes.last());
            items && !qobject_cast<CodeCombo *>(items)) {
            items->setCurrentIndex(values.first().toInt());
        } else if (qobject_cast<CodeCombo *>(boxes.last())) {
            // An empty value becomes a null QVariant, which stands for "nothing chosen".
            panel.setChoice(TestLookup::Rows,
                            values.first().isEmpty() ? QVariant() : QVariant(values.first()));
        } else {
            for (int i = 0; i < values.size(); ++i)
                static_cast<QLineEdit *>(boxes[i])->setText(values[i]);
        }

        ListQuery q;
        panel.addConditions(q);
        QCOMPARE(ids(q), expected);
    }

    // The column chosen in the combo, then its box filled as the user fills it.
    void columnSearchFindsItsRows_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> all{1, 2, 3, 4, 5, 6};
        QTest::newRow("whole text with a quote") << 0 << u"O'Brien"_s << QList<int>{5};
        QTest::newRow("whole text, a part finds nothing") << 0 << u"O'Bri"_s << QList<int>{};
        QTest::newRow("whole text, \"%\" is no wildcard") << 0 << u"%"_s << QList<int>{};
        // Empty text and an empty amount add no condition, whereas the empty day in the last case
        // is compared and finds nothing.
        QTest::newRow("whole text left empty: every row") << 0 << QString() << all;
        // With "%" as a wildcard the search would come down to "contains 0" and find row 6, "axb
        // 30", too.
        QTest::newRow("part, \"%\" found as itself") << 1 << u"0%"_s << QList<int>{3};
        QTest::newRow("part, \"_\" found as itself") << 1 << u"_"_s << QList<int>{4};
        QTest::newRow("part, yeh typed the other way")
            << 1 << kMohammad + kArabicYeh << QList<int>{1};
        QTest::newRow("amount with group commas") << 2 << u"1,000"_s << QList<int>{4};
        // Compared by its digits, "10" would also be part of 100 and 1000.
        QTest::newRow("amount as a number, not its digits") << 2 << u"10"_s << QList<int>{2};
        QTest::newRow("amount that is no number finds nothing") << 2 << u"abcd"_s << QList<int>{};
        QTest::newRow("amount left empty: every row") << 2 << QString() << all;
        QTest::newRow("day") << 3 << u"1391/03/10"_s << QList<int>{3};
        QTest::newRow("the empty day finds nothing") << 3 << DateEdit::emptyDate() << QList<int>{};
    }

    void columnSearchFindsItsRows()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        // Always applied: no check box to tick.
        SearchPanel panel({columnSearch(true)}, {}, nullptr);
        QVERIFY(!panel.check(u"chb_column"_s));
        const QList<QWidget *> boxes = panel.boxes(u"chb_column"_s);
        // The column is chosen before the box is filled, because a change of column empties the
        // text box.
        static_cast<QComboBox *>(boxes[0])->setCurrentIndex(column);
        // Column 3 is the day, which is read from the date box; the other columns use the text
        // box.
        if (column == 3)
            static_cast<DateEdit *>(boxes[2])->setDate(text);
        else
            typeText(boxes[1], text);
        ListQuery q;
        panel.addConditions(q);
        QCOMPARE(ids(q), expected);
    }

    // The date box stands in for the text box on a date column; a new column starts
    // with an empty box; an amount regroups as it is typed.
    void columnSearchBoxes()
    {
        SearchPanel panel({columnSearch(true)}, {}, nullptr);
        // isVisible is true only for a widget whose parents are shown, so the checks below need
        // the panel on screen.
        panel.show();
        auto *combo = panel.box<QComboBox>(u"chb_column"_s, 0);
        auto *text = panel.box<QLineEdit>(u"chb_column"_s, 1);
        auto *day = panel.box<DateEdit>(u"chb_column"_s, 2);
        QVERIFY(text->isVisible() && !day->isVisible());
        typeText(text, u"ab"_s);
        // Index 2 is the amount column. The "ab" typed for a name must not be carried over into
        // it.
        combo->setCurrentIndex(2);
        QVERIFY(text->text().isEmpty());
        typeText(text, u"16000"_s);
        QCOMPARE(text->text(), u"16,000"_s);
        combo->setCurrentIndex(3);
        QVERIFY(!text->isVisible() && day->isVisible());
        QVERIFY(text->text().isEmpty());
        combo->setCurrentIndex(0);
        QVERIFY(text->isVisible() && !day->isVisible());
        // The same keys gave "16,000" on the amount column; on the name column they stay as typed,
        // so the grouping follows the chosen column.
        typeText(text, u"16000"_s);
        QCOMPARE(text->text(), u"16000"_s);
    }

    // An unticked filter adds nothing whatever its boxes hold, and unticking empties
    // them, so a filter ticked again starts empty.
    void untickingEmptiesTheBoxes()
    {
        SearchPanel panel(filters(), hooks(), nullptr);
        panel.fillLookups();
        // Each filter here has a check box because filters() builds its column search with
        // alwaysOn false; an always-on filter would give a null check.
        for (const SearchFilter &f : panel.filters())
            panel.check(f.check)->setChecked(true);
        // Setting the "text" property reaches the edit box through its QWidget pointer without a
        // cast.
        panel.boxes(u"chb_amount"_s)[0]->setProperty("text", u"50"_s);
        panel.boxes(u"chb_name"_s)[0]->setProperty("text", u"x"_s);
        static_cast<DateEdit *>(panel.boxes(u"chb_day"_s)[1])->setDate(u"1391/01/01"_s);
        panel.setChoice(TestLookup::Rows, 3);
        static_cast<QComboBox *>(panel.boxes(u"chb_state"_s)[0])->setCurrentIndex(2);
        static_cast<QComboBox *>(panel.boxes(u"chb_column"_s)[0])->setCurrentIndex(1);
        panel.boxes(u"chb_column"_s)[1]->setProperty("text", u"x"_s);
        // Shows that the choice did reach the code box, so that finding the box empty further down
        // means something.
        QCOMPARE(static_cast<QLineEdit *>(panel.boxes(u"chb_code"_s)[0])->text(), u"3"_s);

        for (const SearchFilter &f : panel.filters())
            panel.check(f.check)->setChecked(false);
        ListQuery none;
        panel.addConditions(none);
        QVERIFY(none.sql.isEmpty());
        QCOMPARE(ids(none), (QList<int>{1, 2, 3, 4, 5, 6}));

        QCOMPARE(static_cast<QLineEdit *>(panel.boxes(u"chb_amount"_s)[0])->text(), QString());
        QCOMPARE(static_cast<QLineEdit *>(panel.boxes(u"chb_name"_s)[0])->text(), QString());
        // An empty date box holds DateEdit::emptyDate() and not an empty string.
        QCOMPARE(static_cast<DateEdit *>(panel.boxes(u"chb_day"_s)[1])->date(),
                 DateEdit::emptyDate());
        QVERIFY(!static_cast<CodeCombo *>(panel.boxes(u"chb_code"_s)[1])->hasChoice());
        QCOMPARE(static_cast<QLineEdit *>(panel.boxes(u"chb_code"_s)[0])->text(), QString());
        QCOMPARE(static_cast<QComboBox *>(panel.boxes(u"chb_state"_s)[0])->currentIndex(), 0);
        QCOMPARE(static_cast<QComboBox *>(panel.boxes(u"chb_column"_s)[0])->currentIndex(), 0);
        QCOMPARE(static_cast<QLineEdit *>(panel.boxes(u"chb_column"_s)[1])->text(), QString());
    }

    // Names stored one way and searched the other, in part and whole, by the panel's
    // condition and by the fold of a plain value; the final and isolated forms of the
    // letters count as the letter.
    void lettersMatchEitherWay_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");

        QTest::newRow("Farsi yeh stored, Arabic typed")
            << kMohammad + kFarsiYeh << kMohammad + kArabicYeh;
        QTest::newRow("Arabic yeh stored, Farsi typed")
            << kMohammad + kArabicYeh << kMohammad + kFarsiYeh;
        QTest::newRow("Farsi kaf and yeh stored, Arabic typed")
            << karim(kFarsiKaf, kFarsiYeh) << karim(kArabicKaf, kArabicYeh);
        QTest::newRow("Arabic kaf, Farsi yeh stored; the other way typed")
            << karim(kArabicKaf, kFarsiYeh) << karim(kFarsiKaf, kArabicYeh);
        // U+0649 is a third code point that looks like a final yeh, and it has to fold to the same
        // letter as the other two.
        QTest::newRow("alef maksura stored for the final yeh")
            << kMohammad + u"\u0649"_s << kMohammad + kArabicYeh;
        QTest::newRow("final forms typed") << kMohammad + kArabicYeh << kMohammad + u"\uFBFD"_s;
        QTest::newRow("kaf presentation forms stored")
            << u"\uFB8E"_s + kRe + u"\uFEF2"_s + kMim << karim(kArabicKaf, kArabicYeh);
    }

    // One pair of spellings goes through the fold of a value, a search by part, a search by whole
    // text and the fold in SQL, and all four must agree.
    void lettersMatchEitherWay()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QCOMPARE(foldLetters(stored), foldLetters(typed));
        // Guards the data: two equal spellings would pass each check without any folding.
        QVERIFY(stored != typed);

        // The name alone, apart from the rows the panel's cases share.
        sqlExec(u"DELETE FROM tfilter"_s);
        sqlExec(u"INSERT INTO tfilter (id, name) VALUES (7, :p1)"_s, {{"p1", stored}});
        ListQuery part;
        // Dropping the first letter makes this a match inside the name. In the "karim" cases that
        // letter is the kaf, so there the kaf is tested by the whole-text search below.
        part.addContains(u"name"_s, typed.mid(1));
        QCOMPARE(ids(part), QList<int>{7});
        ListQuery whole;
        whole.addSameText(u"name"_s, typed);
        QCOMPARE(ids(whole), QList<int>{7});
        // The database's fold of the stored name must give the same text as foldLetters gives in
        // the program, or a column and a typed value would stop matching.
        const QVariant folded =
            sqlValue(u"SELECT "_s + foldLettersSql(u"name"_s) + u" FROM tfilter WHERE id = 7"_s);
        QCOMPARE(folded.toString(), foldLetters(typed));
    }

    // Latin letters are found whatever their case, by a part and by the whole text, the
    // same rows on both backends, beside yeh and kaf typed either way; a letter outside
    // A to Z, and a wildcard, stay what they are.
    void latinLettersWhateverTheirCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("part");
        QTest::addColumn<bool>("whole");
        // "acc" is found inside "ACC-55" but isn't the whole of it, hence true for the part and
        // false for the whole.
        QTest::newRow("capitals stored, a part in small letters typed")
            << u"ACC-55"_s << u"acc"_s << true << false;
        QTest::newRow("small letters stored, capitals typed")
            << u"acc-55"_s << u"ACC-55"_s << true << true;
        QTest::newRow("mixed both ways")
            << u"Pizza Margherita"_s << u"pIZZA mARGH"_s << true << false;
        QTest::newRow("another letter is no match") << u"ACC-55"_s << u"abc"_s << false << false;
        QTest::newRow("beside a yeh typed the other way")
            << kMohammad + kFarsiYeh + u" VIP"_s << kMohammad + kArabicYeh + u" vip"_s << true
            << true;
        QTest::newRow("a letter outside A to Z keeps its case")
            << u"\u00C9mile"_s << u"\u00E9mile"_s << false << false;
        QTest::newRow("\"_\" is no wildcard, whatever the case")
            << u"AXB"_s << u"a_b"_s << false << false;
        QTest::newRow("\"_\" found as itself, whatever the case")
            << u"A_B"_s << u"a_b"_s << true << true;
    }

    // The part is searched through the panel and the whole text directly through ListQuery, both
    // over the same two rows.
    void latinLettersWhateverTheirCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, part);
        QFETCH(bool, whole);
        sqlExec(u"DELETE FROM tfilter"_s);
        // Row 8 is expected in no case, so a condition that lets too much through shows up as an
        // extra id.
        sqlExec(u"INSERT INTO tfilter (id, name) VALUES (7, :p1), (8, :p2)"_s,
                {{"p1", stored}, {"p2", kMohammad}});
        // Through the panel's Text filter, as the user ticks and types it.
        SearchPanel panel(filters(), hooks(), nullptr);
        panel.check(u"chb_name"_s)->setChecked(true);
        typeText(panel.box<QLineEdit>(u"chb_name"_s), typed);
        ListQuery found;
        panel.addConditions(found);
        QCOMPARE(ids(found), part ? QList<int>{7} : QList<int>{});
        ListQuery same;
        same.addSameText(u"name"_s, typed);
        QCOMPARE(ids(same), whole ? QList<int>{7} : QList<int>{});
    }

    // An amount left empty in the column counts as 0, as the sums under a list count it;
    // a box left empty leaves its end open.
    void emptyAmountIsZero_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("to 5,000 keeps the empty amount")
            << QString() << u"5,000"_s << QList<int>{7, 8, 9};
        QTest::newRow("from 1 leaves it out") << u"1"_s << QString() << QList<int>{9, 10};
        QTest::newRow("0 to 0: the empty and the 0") << u"0"_s << u"0"_s << QList<int>{7, 8};
        QTest::newRow("both ends open: every row")
            << QString() << QString() << QList<int>{7, 8, 9, 10};
    }

    // In SQL a comparison with NULL is not true, so row 7 would drop out of each range unless its
    // amount were counted as 0. Row 10 holds 2,500,000,000, more than a signed 32-bit number can
    // (2,147,483,647).
    void emptyAmountIsZero()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<int>, expected);
        sqlExec(u"DELETE FROM tfilter"_s);
        sqlExec(u"INSERT INTO tfilter (id, amount) VALUES (7, NULL), (8, 0), (9, 4500),"
                " (10, 2500000000)"_s);
        SearchPanel panel(filters(), hooks(), nullptr);
        panel.check(u"chb_amount"_s)->setChecked(true);
        typeText(panel.box<QLineEdit>(u"chb_amount"_s, 0), from);
        typeText(panel.box<QLineEdit>(u"chb_amount"_s, 1), to);
        ListQuery q;
        panel.addConditions(q);
        QCOMPARE(ids(q), expected);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(tst_search_panel)
#include "tst_search_panel.moc"
