#pragma once

#include "core/amounts.h"

#include <QLineEdit>
#include <QList>
#include <QVariant>

class QCheckBox;
class QKeyEvent;
class QLabel;

// A box for a whole number: only the digits 0 to 9 (typed on either keyboard, stored
// as Latin digits) and the editing keys go in. Another character is told beside the
// box (tellBesideBox()) and the keys typed after it still reach the box.
class DigitEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitEdit(QWidget *parent = nullptr);

    // The number in the box; 0 when it is empty.
    qint64 number() const;
    void setNumber(qint64 value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A box for an amount in rials: digits only, grouped with "," while the user types.
class AmountEdit : public DigitEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget *parent = nullptr);

    // The amount in the box, commas removed; 0 when it is empty.
    double amount() const;
    // Shows the amount without decimals, grouped.
    void setAmount(double value);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};

// A box for a date "YYYY/MM/DD": the two "/" stand fixed, the year takes any four
// digits, an unfilled position reads as a blank, and the box holds the empty date
// "1300/00/00" when nothing is in it. Leaving the box checks the date and tells the
// user what is wrong; the text stays as typed.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    static QString emptyDate() { return QStringLiteral("1300/00/00"); }

    explicit DateEdit(QWidget *parent = nullptr);

    // The date text, with a blank for every unfilled position.
    QString date() const;
    void setDate(const QString &date);

    QSize sizeHint() const override;

signals:
    // After the check on leaving the box, with its result.
    void dateChecked(bool valid);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// A box the computation reads never stands empty: emptied, it shows "0" again, and a
// digit typed over that "0" in an amount box replaces it.
void zeroWhenEmptied(QLineEdit *box);

// A text box for a number written with other signs (an account or card number with
// its dashes): digits typed or pasted on either keyboard are kept as Latin digits, as
// the number boxes keep them.
void keepLatinDigits(QLineEdit *box);

// Tells the user beside a box what it did not take, without a message window: the focus
// and the keys typed next stay with the box. The box's frame turns red, a note (the
// window's label "lbl_boxNote") stands under it for a few seconds, and the desktop
// beeps.
void tellBesideBox(QWidget *box, const QString &note);

// Tells beside a box with a length limit that the key or the pasted text goes past the
// limit, so what is typed is not cut without a word. Forms call it for every key their
// boxes receive; the box then takes what fits.
void tellWhenTooLong(QLineEdit *box, const QKeyEvent &key);

// The red "*" beside a box that must be filled.
QLabel *requiredMark(QWidget *parent);

// A search filter's check box and its boxes: unticking the box empties them (a date
// box to the empty date, a combo to no choice, a text box to its "emptyText" property,
// which is empty unless the form sets one).
void emptyWhenUnticked(QCheckBox *check, const QList<QWidget *> &boxes);

// A control of the form's, made with its name: the name tests and the focus
// highlight find it by.
template <class Widget> Widget *namedWidget(QWidget *parent, const QString &name)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// The number typed in a filter box (group commas allowed), or null while it is
// empty, for a bound value that an empty box leaves out.
QVariant numberOrNull(const QLineEdit *box);
