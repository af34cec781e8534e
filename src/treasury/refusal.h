#pragma once

#include <QString>

#include <optional>

// Why a register refuses to save what the user typed: the message box's title and
// text, and the box (by its objectName) that takes the focus so the user can mend
// it. The stores return one; the form shows it.
struct Refusal {
    QString title;
    QString text;
    QString field;
};

using Refusable = std::optional<Refusal>;
