#pragma once

#include <QString>

class CodeCombo;
class DateEdit;
class DigitEdit;
class FieldGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// Boxes the documents that pay money out of a bank account or a cash box share.

// The cheque of a payment or transfer out of a bank account, which may instead go
// electronically under a tracking number: the switch, the number with the button that
// opens the bank-account list, the cheque's date, and the caption of the description.
struct ChequeBoxes {
    QCheckBox *electronic = nullptr;
    QLabel *numberCaption = nullptr;      // Label1
    DigitEdit *number = nullptr;          // ed_num
    QToolButton *accounts = nullptr;      // SpeedButton3
    QLabel *dateCaption = nullptr;        // Label4
    DateEdit *date = nullptr;             // ed_date_cheque
    QLabel *descriptionCaption = nullptr; // Label11

    void addSwitch(FieldGrid &rows, const QString &name);
    void addNumber(FieldGrid &rows, QWidget *owner);
    void addDate(FieldGrid &rows);
    // The description's box (ed_exp), whose caption follows the switch.
    QLineEdit *addDescription(FieldGrid &rows, const QString &caption);
    // The cheque or the electronic look, by the switch; the cheque's date is emptied
    // either way, so turning back to a cheque asks for it again.
    void showLook() const;
};

// The figures of the chosen cash box: its opening amount and its balance today; both
// left as they are while no cash box is chosen.
void showCashBoxFigures(QWidget *form, const CodeCombo *cashBoxes, QLabel *opening, QLabel *today);
// The balance of the chosen account (a PartyKind) up to a date (every date when open),
// or "0" while none is chosen.
void showAccountBalance(QWidget *form, const CodeCombo *accounts, int partyKind, QLabel *balance,
                        const QString &upTo = {});
