/*
 * Turns a list of filter descriptions into rows of input widgets, and later turns what those
 * widgets hold into conditions on a ListQuery. The constructor builds the widgets and keeps them
 * in m_filters in the order of the descriptions; the other methods walk that list. Widgets are
 * picked by position and cast without a check, so the order in which the constructor creates a
 * kind's boxes is the order addConditions depends on. Lookup combos are not filled on
 * construction: fillLookups does that through the owner's hook, and a picker's choice comes back
 * through setChoice.
 */
#include "core/search_panel.h"

#include "core/amounts.h"
#include "core/widgets/code_pair.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

// The widgets made for one description. The pointers do not own anything: the widgets are children
// of the panel, which deletes them.
struct SearchPanel::Filter {
    SearchFilter d;
    QCheckBox *check = nullptr; // none for a filter that always applies
    QList<QWidget *> boxes;
    QHBoxLayout *row = nullptr;

    // The combo is the last box whether or not a code box stands before it, which holds for a
    // Lookup only; the list must not be empty.
    CodeCombo *combo() const { return qobject_cast<CodeCombo *>(boxes.last()); }
    DigitEdit *codeBox() const
    {
        // With a single box the first one is the combo itself, so there is no code box and callers
        // must test for null.
        return boxes.size() > 1 ? qobject_cast<DigitEdit *>(boxes.first()) : nullptr;
    }
    // The cast is unchecked: use it only for a position that holds a line edit. In a ColumnSearch
    // position 0 is a combo and the text box is 1.
    QLineEdit *line(int i) const { return static_cast<QLineEdit *>(boxes[i]); }
};

namespace {

// The number in a box, or a null value when the text is empty or no number: "1,250" gives 1250, ""
// gives null. A range takes null as an open end.
QVariant numberOrOpen(const QLineEdit *box)
{
    const QString digits = RemoveCommas(box->text()).trimmed();
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? QVariant(value) : QVariant();
}

} // namespace

SearchPanel::SearchPanel(QList<SearchFilter> filters, SearchPanelHooks hooks, QWidget *parent,
                         int perLine)
    : QWidget(parent), m_descriptions(std::move(filters)), m_hooks(std::move(hooks))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int slot = 0;
    // The loop runs over the member because the parameter has already been moved from.
    for (const SearchFilter &d : m_descriptions) {
        auto f = std::make_unique<Filter>();
        f->d = d;
        QWidget *caption = nullptr;
        // Without a check box f->check stays null, which addConditions reads as a filter that
        // always applies.
        if (d.alwaysOn) {
            caption = new QLabel(d.caption, this);
        } else {
            f->check = new QCheckBox(d.caption, this);
            f->check->setObjectName(d.check);
            caption = f->check;
        }
        auto *line = new QHBoxLayout;
        f->row = line;
        // Appends in call order, and that order fixes each box's position in f->boxes. A name
        // missing from the description becomes an empty object name.
        const auto box = [&](QWidget *w, const QString &name) {
            w->setObjectName(name);
            line->addWidget(w, 1);
            f->boxes << w;
        };
        const auto second = [&] {
            if (!d.secondCaption.isEmpty())
                line->addWidget(new QLabel(d.secondCaption, this));
        };
        switch (d.kind) {
        case SearchFilter::NumberRange:
            box(new DigitEdit(this), d.boxes.value(0));
            second();
            box(new DigitEdit(this), d.boxes.value(1));
            break;
        case SearchFilter::AmountRange:
            box(d.regroup ? new AmountEdit(this) : new DigitEdit(this), d.boxes.value(0));
            second();
            box(d.regroup ? new AmountEdit(this) : new DigitEdit(this), d.boxes.value(1));
            break;
        case SearchFilter::DateRange:
            box(new DateEdit(this), d.boxes.value(0));
            second();
            box(new DateEdit(this), d.boxes.value(1));
            break;
        case SearchFilter::Text:
            box(new QLineEdit(this), d.boxes.value(0));
            break;
        case SearchFilter::Digits:
            box(new DigitEdit(this), d.boxes.value(0));
            break;
        case SearchFilter::Number: {
            auto *number = new DigitEdit(this);
            box(number, d.boxes.value(0));
            // Starting with "0" makes a filter that is ticked but never typed in compare with 0
            // rather than with a null value.
            if (d.zeroWhenEmpty) {
                number->setText(u"0"_s);
                number->setProperty("emptyText", u"0"_s);
                zeroWhenEmptied(number);
            }
            break;
        }
        case SearchFilter::Lookup: {
            // The code box is added by hand because box() would give it a stretch of 1; this way
            // it stays narrow and the combo takes the rest of the line. It must go in before the
            // combo, since codeBox() looks at the first box and combo() at the last.
            if (d.boxes.size() > 1) {
                auto *code = new DigitEdit(this);
                code->setMaximumWidth(70);
                code->setObjectName(d.boxes.first());
                line->addWidget(code);
                f->boxes << code;
            }
            auto *combo = new CodeCombo(this);
            box(combo, d.boxes.last());
            if (DigitEdit *code = f->codeBox())
                pairCodeAndCombo(code, combo);
            // Both the code box and the combo are watched, so that F5 in either of them reaches
            // eventFilter().
            for (QWidget *w : f->boxes)
                w->installEventFilter(this);
            // Calling an empty std::function throws, so both hooks are tested before pickerButton
            // is asked. Without the button F5 still opens the picker.
            if (m_hooks.openPicker && m_hooks.pickerButton && m_hooks.pickerButton(d.lookup)) {
                auto *picker = new QToolButton(this);
                picker->setObjectName(u"SpeedButton1"_s);
                picker->setText(u"..."_s);
                line->addWidget(picker);
                connect(picker, &QToolButton::clicked, this,
                        [this, lookup = d.lookup] { m_hooks.openPicker(lookup); });
            }
            break;
        }
        case SearchFilter::LookupRange:
            box(new CodeCombo(this), d.boxes.value(0));
            second();
            box(new CodeCombo(this), d.boxes.value(1));
            break;
        case SearchFilter::Items: {
            auto *combo = new QComboBox(this);
            combo->addItems(d.items);
            // Index -1 means no item is chosen, which addConditions passes on as a null choice.
            combo->setCurrentIndex(d.noChoiceAtStart ? -1 : 0);
            box(combo, d.boxes.value(0));
            break;
        }
        case SearchFilter::ColumnSearch:
            buildColumnSearch(*f, line);
            break;
        }
        if (auto *label = qobject_cast<QLabel *>(caption))
            label->setBuddy(f->boxes.value(0));
        if (f->check) {
            // The column combo is left out here because it goes back to its first column, not to
            // an empty state, in the handler below.
            if (d.kind == SearchFilter::ColumnSearch)
                emptyWhenUnticked(f->check, f->boxes.mid(1));
            else
                emptyWhenUnticked(f->check, f->boxes);
        }
        // Unticked, an Items combo stands on its empty item, or on none without one; a
        // ColumnSearch combo on its first column.
        if (f->check && ((d.kind == SearchFilter::Items && d.items.value(0).isEmpty()) ||
                         d.kind == SearchFilter::ColumnSearch))
            connect(f->check, &QCheckBox::toggled, this, [combo = f->boxes.first()](bool on) {
                if (!on)
                    static_cast<QComboBox *>(combo)->setCurrentIndex(0);
            });
        // Each filter takes two grid columns, caption then boxes. With two filters to a line, slot
        // 3 lands in row 1, columns 2 and 3. perLine must not be 0.
        grid->addWidget(caption, slot / perLine, (slot % perLine) * 2);
        grid->addLayout(line, slot / perLine, (slot % perLine) * 2 + 1);
        ++slot;
        m_filters.push_back(std::move(f));
    }
}

// Defined here and not in the header because deleting the unique_ptrs needs the complete Filter
// type.
SearchPanel::~SearchPanel() = default;

// Makes both a text box and a date box for the one filter and shows whichever suits the chosen
// column.
void SearchPanel::buildColumnSearch(Filter &f, QHBoxLayout *line)
{
    const SearchFilter &d = f.d;
    auto *combo = new QComboBox(this);
    for (const SearchColumn &c : d.searchColumns)
        combo->addItem(c.caption);
    auto *text = new QLineEdit(this);
    auto *date = new DateEdit(this);
    // addConditions reads these by position: 0 the combo, 1 the text, 2 the date.
    const QList<QWidget *> boxes{combo, text, date};
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->setObjectName(d.boxes.value(i));
        line->addWidget(boxes[i], i == 0 ? 0 : 1);
        f.boxes << boxes[i];
    }
    // The captures are copies because the connections below outlive this call. With no current
    // item, value(-1) gives a default SearchColumn, whose compare is Equal, so the text box shows.
    const auto compare = [columns = d.searchColumns, combo] {
        return columns.value(combo->currentIndex()).compare;
    };
    // The date box stands in for the text box on a date column; another column
    // starts with an empty box.
    const auto show = [compare, text, date] {
        const bool onDate = compare() == SearchColumn::Date;
        date->setVisible(onDate);
        text->setVisible(!onDate);
    };
    // The items were added before the connection is made, so the first column's box has to be
    // chosen by hand.
    show();
    connect(combo, &QComboBox::currentIndexChanged, this, [show, text] {
        show();
        text->clear();
    });
    // textEdited follows the user's typing only, not setText() or clear(), so text set by code is
    // not regrouped here.
    connect(text, &QLineEdit::textEdited, this, [compare, text] {
        if (compare() == SearchColumn::Amount)
            RegroupEdit(*text);
    });
}

// Filters without a check box are passed over, whatever name their description carries.
QCheckBox *SearchPanel::check(const QString &name) const
{
    for (const auto &f : m_filters)
        if (f->check && f->d.check == name)
            return f->check;
    return nullptr;
}

// Compares the name in the description, not the widget, so a filter that always applies is found
// too if its description has a check name. The first match wins.
QList<QWidget *> SearchPanel::boxes(const QString &checkName) const
{
    for (const auto &f : m_filters)
        if (f->d.check == checkName)
            return f->boxes;
    return {};
}

void SearchPanel::addToLine(const QString &checkName, QWidget *widget) const
{
    for (const auto &f : m_filters)
        if (f->d.check == checkName) {
            // The panel becomes the widget's parent and so its owner. The cast is needed because
            // setParent() wants a non-const parent and this method is const.
            widget->setParent(const_cast<SearchPanel *>(this));
            f->row->addWidget(widget);
        }
}

// Without a fill hook the combos stay as they are. An exception from the hook leaves the loop at
// once, so later combos remain unfilled.
void SearchPanel::fillLookups() const
{
    if (!m_hooks.fill)
        return;
    for (const auto &f : m_filters)
        if (f->d.kind == SearchFilter::Lookup || f->d.kind == SearchFilter::LookupRange)
            for (QWidget *box : f->boxes)
                if (auto *combo = qobject_cast<CodeCombo *>(box))
                    m_hooks.fill(combo, f->d.lookup);
}

void SearchPanel::setChoice(FilterLookup lookup, const QVariant &code) const
{
    for (const auto &f : m_filters) {
        // The combos of a LookupRange are not touched, even when they list the same lookup.
        if (f->d.kind != SearchFilter::Lookup || f->d.lookup != lookup)
            continue;
        if (DigitEdit *box = f->codeBox())
            setCodeAndCombo(box, f->combo(), code);
        else
            f->combo()->setCode(code);
    }
}

// Adds to the query and does not reset it, so the same panel can be applied to several queries.
void SearchPanel::addConditions(ListQuery &q) const
{
    for (const auto &f : m_filters) {
        if (f->check && !f->check->isChecked())
            continue;
        const SearchFilter &d = f->d;
        switch (d.kind) {
        case SearchFilter::NumberRange:
            // With 10 in the first box and nothing in the second this passes 10 and null: from 10
            // upwards.
            q.addRange(d.column, numberOrOpen(f->line(0)), numberOrOpen(f->line(1)));
            break;
        case SearchFilter::AmountRange:
            // An amount left empty (an invoice's courier cost when no courier went) is
            // 0, as in the sums under the list: "to 5,000" keeps it, "from 1" does not.
            q.addRange(u"COALESCE("_s + d.column + u", 0)"_s, numberOrOpen(f->line(0)),
                       numberOrOpen(f->line(1)));
            break;
        case SearchFilter::DateRange:
            q.addPeriod(d.column, static_cast<DateEdit *>(f->boxes[0])->date(),
                         static_cast<DateEdit *>(f->boxes[1])->date());
            break;
        case SearchFilter::Text:
            // Tested before `whole`, so an empty box finds any text even in a whole-text filter.
            // The added piece begins with AND and so needs a condition before it in the query.
            if (d.emptyFindsAnyText && f->line(0)->text().isEmpty())
                q.sql += u" AND "_s + d.column + u" IS NOT NULL"_s;
            else if (d.whole)
                q.addSameText(d.column, f->line(0)->text());
            else
                q.addContains(d.column, f->line(0)->text());
            break;
        case SearchFilter::Digits:
            if (d.whole)
                q.addEqual(d.column, f->line(0)->text());
            else
                q.addContainsDigits(d.column, f->line(0)->text());
            break;
        case SearchFilter::Number:
            q.addEqual(d.column, numberOrOpen(f->line(0)));
            break;
        case SearchFilter::Lookup:
            q.addChoice(d.column, f->combo()->code());
            break;
        case SearchFilter::LookupRange:
            q.addRange(d.column, static_cast<CodeCombo *>(f->boxes[0])->code(),
                       static_cast<CodeCombo *>(f->boxes[1])->code());
            break;
        case SearchFilter::Items: {
            const int index = static_cast<QComboBox *>(f->boxes[0])->currentIndex();
            // With the items "", "A", "B", index 0 is no choice and gives null, and index 1 gives
            // 1, or the second of itemValues when there are some; that list therefore needs an
            // entry for the empty item too. When the first item has a text, index 0 is a real
            // choice.
            const bool none = index < 0 || (index == 0 && d.items.value(0).isEmpty());
            q.addChoice(d.column, none                     ? QVariant()
                                  : d.itemValues.isEmpty() ? QVariant(index)
                                                           : d.itemValues.value(index));
            break;
        }
        case SearchFilter::ColumnSearch: {
            const int index = static_cast<QComboBox *>(f->boxes[0])->currentIndex();
            // A ticked search with no column chosen finds nothing instead of being ignored.
            if (index < 0 || index >= d.searchColumns.size()) {
                q.addNothing();
                break;
            }
            const SearchColumn &c = d.searchColumns[index];
            const QString text = f->line(1)->text();
            switch (c.compare) {
            case SearchColumn::Equal:
                // Without this test an empty box would be handed to addEqual() as a text to
                // compare with.
                if (!text.isEmpty())
                    q.addEqual(c.column, text);
                break;
            case SearchColumn::Contains:
                q.addContains(c.column, text);
                break;
            case SearchColumn::Amount:
                // An empty box adds no condition, "1,500" compares with 1500, and "abc" finds
                // nothing. A box holding only spaces is not empty, so it finds nothing as well.
                if (!text.isEmpty()) {
                    const QVariant amount = numberOrOpen(f->line(1));
                    if (amount.isNull())
                        q.addNothing();
                    else
                        q.addEqual(c.column, amount);
                }
                break;
            case SearchColumn::Date: {
                const QString day = static_cast<DateEdit *>(f->boxes[2])->date();
                // The empty date is passed as null, which a ticked choice treats as nothing
                // chosen, so no row is found.
                q.addChoice(c.column, day == DateEdit::emptyDate() ? QVariant() : QVariant(day));
                break;
            }
            }
            break;
        }
        }
    }
}

// Returning true swallows F5, but only when the hook says it opened a picker; otherwise the key
// goes on to the box as usual.
bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5 && m_hooks.openPicker) {
        for (const auto &f : m_filters) {
            if (f->d.kind == SearchFilter::Lookup && f->boxes.contains(watched))
                if (m_hooks.openPicker(f->d.lookup))
                    return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
