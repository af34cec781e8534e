#pragma once

#include <QString>

#include <optional>

// What a box or a grid cell takes as a number, and what it says of a text it refuses.
// The digit and amount boxes and the number cells of the editable grids share it, so a
// typo is refused the same way everywhere and never becomes 0.
struct NumberRule {
    // Zero and negative numbers are refused (a quantity, a unit price, an amount).
    bool positive = true;
    // What the refusal of a number that is not positive says; empty: the caption's.
    QString notPositive;
};

// The number in a typed text: Latin, Persian or Arabic-Indic digits, "," or U+066C
// between groups, one "." or U+066B before decimals, a leading sign. Nothing for any
// other text (letters, "5o000", an empty text).
std::optional<double> typedNumber(const QString &text);

// Why the text is refused under the rule, for the box or column of that caption; empty
// when it is accepted.
QString numberRefusal(const QString &text, const NumberRule &rule, const QString &caption = {});

// Says that a text is not a number.
QString notANumberText(const QString &text);
// The title of the message that refuses a number.
QString numberRefusalTitle();

// The text a number cell keeps for an accepted number: Latin digits, no grouping.
QString plainNumber(double value);
