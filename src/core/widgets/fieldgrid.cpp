/*
 * Lays out a form's fields in a grid: caption in column 0, box in column 1, an optional required
 * mark in column 2. Most makers create a named box under m_owner and pass it to add(), which makes
 * the caption, places both and moves m_rows on; check() places its box itself. markRequired()
 * marks the last row, so it has to follow the call that made that row.
 */
#include "core/widgets/fieldgrid.h"

#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/focushighlight.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The alignment that puts a box at the caption's side of its cell. A layout reads the
// alignment in the box's own direction, and number and date boxes run left to right.
Qt::Alignment beside(const QWidget *box)
{
    // In a right-to-left form a left-to-right date box gets AlignTrailing, its right, where the
    // caption is. The box must already have a parent, whose direction is read here.
    return box->layoutDirection() == box->parentWidget()->layoutDirection() ? Qt::AlignLeading
                                                                            : Qt::AlignTrailing;
}

// Between a caption and its box, so the caption's colon never touches the box, and
// between the rows.
constexpr int captionGap = 10;
constexpr int rowGap = 6;

void shapeGrid(QGridLayout *grid)
{
    // Spare width goes to the boxes; captions and marks keep their own.
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(captionGap);
    grid->setVerticalSpacing(rowGap);
}

} // namespace

FieldGrid::FieldGrid(QWidget *parent) : m_grid(new QGridLayout(parent)), m_owner(parent)
{
    shapeGrid(m_grid);
}

FieldGrid::FieldGrid(QBoxLayout *into) : m_grid(new QGridLayout)
{
    into->addLayout(m_grid);
    // The given layout must already sit on a widget, which becomes the parent of the captions and
    // boxes.
    m_owner = into->parentWidget();
    shapeGrid(m_grid);
}

QWidget *FieldGrid::add(const QString &caption, QWidget *box)
{
    m_lastCaption = new QLabel(caption, m_owner);
    m_lastCaption->setBuddy(box);
    m_grid->addWidget(m_lastCaption, m_rows, 0);
    // A box of fixed width (a date) stands beside its caption.
    const bool fixedWidth = box->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed;
    m_grid->addWidget(box, m_rows, 1, fixedWidth ? beside(box) : Qt::Alignment());
    ++m_rows;
    highlightOnFocus(box);
    return box;
}

void FieldGrid::markRequired()
{
    // After three rows rowCount() is 3, so the mark goes to row 2.
    m_grid->addWidget(requiredMark(m_owner), m_grid->rowCount() - 1, 2);
}

CodeCombo *FieldGrid::comboWithButton(const QString &caption, const QString &name,
                                      const QString &buttonName, QToolButton *&button,
                                      QWidget *leading)
{
    // The combo, its button and the leading box share this one widget, which add() places as a
    // single box.
    auto *line = new QWidget(m_owner);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    if (leading)
        layout->addWidget(leading);
    auto *combo = new CodeCombo(line);
    combo->setObjectName(name);
    button = new QToolButton(line);
    button->setObjectName(buttonName);
    button->setText(QStringLiteral("+"));
    layout->addWidget(combo, 1);
    layout->addWidget(button);
    add(caption, line);
    return combo;
}

template <typename Box> Box *FieldGrid::row(const QString &caption, const QString &name)
{
    auto *box = new Box(m_owner);
    box->setObjectName(name);
    add(caption, box);
    return box;
}

QLineEdit *FieldGrid::edit(const QString &caption, const QString &name, int maxLength)
{
    QLineEdit *box = row<QLineEdit>(caption, name);
    // With 0 the box keeps Qt's own limit of 32767 characters.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

DigitEdit *FieldGrid::number(const QString &caption, const QString &name)
{
    return row<DigitEdit>(caption, name);
}

AmountEdit *FieldGrid::amount(const QString &caption, const QString &name)
{
    return row<AmountEdit>(caption, name);
}

DateEdit *FieldGrid::date(const QString &caption, const QString &name)
{
    return row<DateEdit>(caption, name);
}

CodeCombo *FieldGrid::combo(const QString &caption, const QString &name)
{
    return row<CodeCombo>(caption, name);
}

QCheckBox *FieldGrid::check(const QString &text, const QString &name)
{
    auto *box = new QCheckBox(text, m_owner);
    box->setObjectName(name);
    // No caption is made here, so lastCaption() still gives an earlier row's.
    m_grid->addWidget(box, m_rows++, 1);
    return box;
}
