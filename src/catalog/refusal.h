#pragma once

#include <QString>

#include <optional>

// Why a card's save is refused before anything is written: the message's title and
// text, and the box the focus goes back to.
struct Refusal {
    QString title;
    QString text;
    QString focus; // the box's object name
};

using Refusable = std::optional<Refusal>;
