#pragma once

#include <QString>

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// Builds the rows of a data-entry form written in code: a caption on the right, the box
// on its left, one row after another, every box named and highlighted on focus. A form
// of ten fields is ten lines:
//     FieldGrid rows(bodyLayout());
//     ed_name = rows.edit(QStringLiteral("نام :"), QStringLiteral("ed_name"), 50);
class FieldGrid {
public:
    // Rows added to a new grid placed in the given layout (a QBoxLayout) or widget.
    explicit FieldGrid(QWidget *parent);
    explicit FieldGrid(QBoxLayout *into);

    QLineEdit *edit(const QString &caption, const QString &name, int maxLength = 0);
    DigitEdit *number(const QString &caption, const QString &name);
    AmountEdit *amount(const QString &caption, const QString &name);
    DateEdit *date(const QString &caption, const QString &name);
    CodeCombo *combo(const QString &caption, const QString &name);
    QCheckBox *check(const QString &text, const QString &name);
    // A code combo with its "+" button on one row, behind an optional code box that the
    // grid takes over (the code typed there and the combo's choice name one record).
    CodeCombo *comboWithButton(const QString &caption, const QString &name,
                               const QString &buttonName, QToolButton *&button,
                               QWidget *leading = nullptr);
    // Any other box under a caption; the grid takes it over.
    QWidget *add(const QString &caption, QWidget *box);

    // A red "*" beside the last row's box: it must be filled.
    void markRequired();

    QGridLayout *layout() const { return m_grid; }
    // The caption label of the last row.
    QLabel *lastCaption() const { return m_lastCaption; }

private:
    template <typename Box> Box *row(const QString &caption, const QString &name);

    QGridLayout *m_grid = nullptr;
    QWidget *m_owner = nullptr;
    QLabel *m_lastCaption = nullptr;
    int m_rows = 0;
};
