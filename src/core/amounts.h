#pragma once

#include <QString>
#include <QtGlobal>

class QLineEdit;

// ---- Amounts and text ---------------------------------------------------------------

// The text with Persian (U+06F0-U+06F9) and Arabic-Indic (U+0660-U+0669) digits
// replaced by ASCII digits, so that a number typed with either keyboard converts.
QString toLatinDigits(const QString &text);

// Puts "," before every third character counted from the right, never in front:
// 1234567 gives 1,234,567. Every character counts, a "," or a "-" too.
QString GroupDigits(const QString &text);
// An amount as it is shown, in rows, totals, balances and words alike: whole rials,
// a half rounded away from zero (1,234.5 shows 1,235; -0.5 shows -1).
qint64 wholeRials(double amount);

// An amount as the program shows it: wholeRials(), grouped, the sign in front.
QString formatAmount(double amount);

// The number with its whole part grouped and at most `decimals` decimals, none of them
// a trailing 0 (2,500,000.5; 29.2; 11); never "-0", never an exponent.
QString groupedNumber(double number, int decimals);

// A quantity as it is shown (kilograms, portions): groupedNumber() with three decimals.
QString formatQuantity(double quantity);

// A number that is neither an amount nor a quantity (a code, a document number, a
// percentage): its digits ungrouped, at most three decimals and none that ends in 0,
// never an exponent (9000001; 12.5).
QString formatPlainNumber(double number);

// The text without its commas and with Latin digits, ready to convert to a number.
QString RemoveCommas(const QString &text);
// GroupDigits of RemoveCommas.
QString RegroupDigits(const QString &text);
// Regroups an amount box in place while the user types (call it on each key
// release); the caret stays after the same digit.
void RegroupEdit(QLineEdit &edit);

// The amount in Persian words, without a word for the sign; zero gives an empty text.
QString NumberToPersianWords(qint64 value);

// The 1-based position of the last occurrence of the character; 0 when there is none.
int LastPos(const QString &text, QChar character);
