#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// The stored code columns that lists, prints and exports show as words.
enum class CodeColumn {
    UserType,     // BUsers.User05
    PartyRole,    // BCustomer.Cust15
    BalanceSide,  // BCustomer.Cust12
    SaleStatus,   // BFoodMenu.FoodM06
    PayBaseState, // BBaseSalary.Base05
    Education,    // BBaseSalary.Base07
    MaritalState, // BBaseSalary.Base09
    PrintList,    // BTanzimatPrinter.TanzP03
    DefaultYear,  // BYear.Year03 (Boolean: 0 and 1)
    ChequeState,  // BMali.Mali07
    ChequeKind,   // BMali.Mali25
    // BMali.Mali07 in the words of the cheque operation and passing-on forms.
    ChequeStateOnChequeForms,
};

// A coded column's words by stored value.
using CodeWords = QMap<int, QString>;

// The one table of these words: a grid column (StripedGrid::Column::words) and an
// export column (ExportColumn::words) take the column's table from here, so a list
// and its spreadsheet never disagree. A form whose own texts differ from these keeps
// its own table beside it.
const CodeWords &codeWords(CodeColumn column);

// The word of one stored value: an empty text for a null value or a value the column
// does not list; a Boolean reads as 0 or 1.
QString codeWord(CodeColumn column, const QVariant &value);
QString codeWord(const CodeWords &words, const QVariant &value);
