#pragma once

#include "core/date_range.h"

#include <QString>
#include <QtGlobal>

class QLineEdit;

// ---- Jalali dates -------------------------------------------------------------------
//
// A date is the text "YYYY/MM/DD" of the Persian solar calendar; text order is date
// order. "1300/00/00" is the empty date. Months 1 to 6 have 31 days, 7 to 11 have 30,
// Esfand 29, or 30 in a leap year.

// True when the Jalali year has a 30-day Esfand (8 years in every 33).
bool isJalaliLeapYear(int year);
// The number of days of a month, 1 to 12, of the given year.
int jalaliMonthLength(int year, int month);

// Replaces a Gregorian month, day and year by the Jalali month, day and year.
void GregorianToJalali(quint16 &month, quint16 &day, quint16 &year);

// Today's date text, read from the program's clock.
QString JalaliToday();
// Today's weekday name.
QString JalaliWeekdayName();
// The name of a month, 1 to 12; an empty text for any other number.
QString JalaliMonthName(int month);

// The date text n calendar days after the given one (before it when n is negative).
// A text that is not a date gives an empty text.
QString JalaliAddDays(const QString &date, int days);

// Whether a date box's text is a usable date. Tells the user what is wrong with it
// (month, day, or an unfilled position); the empty date is refused silently.
bool CheckJalaliDate(const QString &date);

// Ends of the preset date ranges, all counted from today.
QString JalaliYesterday();
QString JalaliTomorrow();
QString JalaliWeekAgo();
QString JalaliWeekLater();
// Today's day number in the previous or next month. The day is not clipped to the
// target month's length (Shahrivar 31 gives Mehr 31): these are only range ends,
// compared as text, where such a day still sorts in the right place.
QString JalaliLastMonthSameDay();
QString JalaliNextMonthSameDay();
QString JalaliMonthStart();
// The end of today's month as a range end: day 31 for the first six months, 30 for
// the rest, Esfand included in every year.
QString JalaliMonthEnd();

// ---- Amounts and text ---------------------------------------------------------------

// The text with Persian (U+06F0-U+06F9) and Arabic-Indic (U+0660-U+0669) digits
// replaced by ASCII digits, so that a number typed with either keyboard converts.
QString toLatinDigits(const QString &text);

// Puts "," before every third character counted from the right, never in front:
// 1234567 gives 1,234,567. Every character counts, a "," or a "-" too.
QString GroupDigits(const QString &text);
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

// Switches typing between Persian (false) and English (true) for the whole program.
// Persian letters come from the program's own key map on edit boxes, so the
// desktop's keyboard layout is never changed (see core/keyboard.h).
void SetKeyboardLayout(bool english);

// ---- Ledger and price helpers -------------------------------------------------------
//
// Small routines over the data module's connection that many forms share. Account
// kinds are PartyKind values (core/kinds.h). Database failures are thrown (DbError)
// to the form that called, which handles them in its own save or search.

// The next money-document number: the largest positive Mali01 plus one, or 1. The
// number is a proposal; a save takes it again inside its transaction
// (core/db/numbering.h).
double NextMaliNumber();

// The balance of an account up to and including a date; positive when the account
// is a debtor (for a cash box or bank account: the money it holds). The empty
// date "1300/00/00", OpenUpperDate and NoLimitDate ("13999/99/99") count every row.
double GetRemainAmount(double code, const QString &date, int kind);
// The balance of an account over the rows dated from `start` to `finish`; the
// empty date at either end leaves that end open, and so do OpenUpperDate and
// NoLimitDate as `finish`.
double GetRemainAmountBetween(const QString &start, const QString &finish, int kind, double code);

// The last unit price of a food sold to a party; 0 when there is none.
double GetLastCustomerSalePrice(double food, double party);
// The last unit price of an item in invoices of a kind (1 sale, 2 purchase); 0
// when there is none.
double GetLastInvoicePrice(int item, int invoiceKind);
// The last unit price of a raw material bought from a supplier; 0 when there is none.
double GetLastCustomerBuyPrice(int material, int supplier);
// The line number for a new opening-stock line.
int GetOpeningStockRecNo();

// Whether a live cheque with this number was paid out of the bank account: a
// payment by cheque (not electronic) that was neither bounced nor returned from
// the party.
bool IsChequeNumberUsed(const QString &number, double bankAccount);
// Whether the number lies in one of the bank account's cheque books. Otherwise
// tells the user why (no books, or outside every book) and gives false.
bool CheckChequeInSerial(const QString &number, double bankAccount);

// A ledger row's description as its credit party and its debit party see it; an
// empty text for a row that is not found or whose kind has none.
QString MaliCreditDescription(qint64 rowId);
QString MaliDebitDescription(qint64 rowId);
// The name of a document's party: side 2 the debit party, side 1 the credit
// party; an empty text for any other side, a missing document or an unnamed kind.
QString MaliPartyName(int side, double documentNumber);
