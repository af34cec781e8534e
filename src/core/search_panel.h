#pragma once

#include "core/db/list_query.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class CodeCombo;
class DigitEdit;
class QCheckBox;
class QHBoxLayout;

// What a Lookup filter's combo lists (parties, banks, users, ...): a value of the
// owning folder's own enum, which the panel only hands back to the owner's hooks.
struct FilterLookup {
    int id = 0; // 0: none
    FilterLookup() = default;
    template <class Enum>
    requires std::is_enum_v<Enum> FilterLookup(Enum value) : id(static_cast<int>(value)) {}
    bool operator==(const FilterLookup &) const = default;
};

// One item of a ColumnSearch combo: the column its box is compared with, and how.
struct SearchColumn {
    enum Compare {
        Equal,    // the whole text as typed; an empty box adds nothing
        Contains, // found anywhere, as a Text filter finds it; an empty box adds nothing
        Amount,   // group commas removed (and regrouped while typing), equal as a number;
                  // an empty box adds nothing, a text that is no number finds nothing
        Date,     // a date box instead of the text box: the date equal; the empty date
                  // finds nothing
    };
    QString caption; // the combo's item
    QString column;
    Compare compare = Equal;
};

// One filter of a list's search panel: what it compares, with which boxes. The panel
// shows its filters, and its search applies them, in the order the list describes
// them; each applies only while its check box is ticked (or always, when it has
// none), and unticking it empties its boxes.
struct SearchFilter {
    enum Kind {
        NumberRange,  // two digit boxes: from, to; compared as numbers
        AmountRange,  // two amount boxes, group commas removed; compared as numbers, an
                      // empty amount in the column as 0 (a box left empty: that end open)
        DateRange,    // two date boxes; the empty date leaves its end open
        Text,         // a text box, found anywhere in the column (yeh and kaf as one)
        Digits,       // a digits-only box, found anywhere in the column
        Number,       // a digits-only box, equal to the column as a number
        Lookup,       // a combo (behind a code box when two boxes are named): its key
        LookupRange,  // two combos of the same list: a range of their keys, ends open
        Items,        // a combo of fixed items: the chosen item's value
        ColumnSearch, // a combo choosing the column, a text box and a date box: the
                      // chosen item's column compared with its box (searchColumns)
    };
    Kind kind = Text;
    QString column;        // a column of the list's query, or an expression over them
    QString check;         // the check box's name, by which boxes() finds the filter
    QString caption;       // the check box's text
    QStringList boxes;     // the boxes' names, in the order above
    QString secondCaption; // the caption before the second box of a range
    FilterLookup lookup;   // what a Lookup combo lists
    // An Items combo's items. An empty first item stands for no choice, which finds
    // nothing while the filter is ticked.
    QStringList items;
    bool regroup = true; // an AmountRange's boxes regroup their digits while typing
    // A Text or Digits box whose whole text must equal the column's (not be found in it).
    bool whole = false;
    // The value each Items entry stands for, by index; the index itself when empty.
    QVariantList itemValues;
    // A Number box that shows "0" when emptied or unticked (and so compares with 0).
    bool zeroWhenEmpty = false;
    // A ticked Text filter left empty keeps the rows whose column holds a text (is not
    // null), as a search for "anything" does; otherwise it adds nothing.
    bool emptyFindsAnyText = false;
    // An Items combo without an empty item that opens with none of its items chosen
    // (and so finds nothing until one is), as it stands again once unticked.
    bool noChoiceAtStart = false;
    // A ColumnSearch filter's items, in the order of its combo.
    QList<SearchColumn> searchColumns;
    // A filter without a check box: its caption stands as a label and it always
    // applies.
    bool alwaysOn = false;
};

// What the owner of a panel does for its Lookup filters: fills a combo (throws
// DbError); opens the picker of a lookup on F5 in its boxes, false when it has none
// (the picker's choice comes back through setChoice()); and says whether a "..."
// button beside the combo opens it too.
struct SearchPanelHooks {
    std::function<void(CodeCombo *, FilterLookup)> fill;
    std::function<bool(FilterLookup)> openPicker;
    std::function<bool(FilterLookup)> pickerButton;
};

// A list's search panel: the boxes of its filters, so many filters to a line (two
// unless the list says), and the conditions of the ticked ones. The list adds the same conditions
// to its grid's query and to its totals' query.
class SearchPanel : public QWidget {
    Q_OBJECT
public:
    SearchPanel(QList<SearchFilter> filters, SearchPanelHooks hooks, QWidget *parent,
                int perLine = 2);
    ~SearchPanel() override;

    const QList<SearchFilter> &filters() const { return m_descriptions; }
    // Null for a filter without a check box.
    QCheckBox *check(const QString &name) const;
    // The boxes of the filter whose check box has that name.
    QList<QWidget *> boxes(const QString &checkName) const;
    // One of them, as the box it is (null when it is not one).
    template <class Box> Box *box(const QString &checkName, int i = 0) const
    {
        return qobject_cast<Box *>(boxes(checkName).value(i));
    }

    // Puts a widget of the list's own (a "+" button) at the end of a filter's line.
    void addToLine(const QString &checkName, QWidget *widget) const;

    // Fills every Lookup combo through the hooks. Throws DbError.
    void fillLookups() const;
    // Chooses the code in every Lookup combo (and its code box) that lists `lookup`.
    void setChoice(FilterLookup lookup, const QVariant &code) const;

    // The conditions of every ticked filter, in order: values bound; numbers as
    // numbers; text found literally, yeh and kaf as one letter; a ticked choice with
    // nothing chosen finds nothing.
    void addConditions(ListQuery &query) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Filter;
    void buildColumnSearch(Filter &f, QHBoxLayout *line);
    QList<SearchFilter> m_descriptions;
    SearchPanelHooks m_hooks;
    std::vector<std::unique_ptr<Filter>> m_filters;
};
