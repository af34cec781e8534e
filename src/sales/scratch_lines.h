#pragma once

#include "core/db/numbering.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

enum class InvoiceKind : int;

// One line of an open invoice form.
struct ScratchLine {
    qint64 id = 0;                // given by the database
    std::optional<int> warehouse; // purchase lines only
    qint64 item = 0;              // food or raw-material code
    double quantity = 0;
    std::optional<int> unit; // purchase lines only
    double price = 0;        // unit price
    QString name;
    std::optional<bool> kitchen; // sales lines only: the food goes on the kitchen ticket

    bool operator==(const ScratchLine &) const = default;
};

// A line of the kitchen ticket.
struct KitchenLine {
    double quantity = 0;
    QString name;

    bool operator==(const KitchenLine &) const = default;
};

// One user's lines of the invoice he has open (BTempDetailFact) and his kitchen
// ticket (BTempPrint2Fact). Several stations share both tables; every statement
// here names the user, so one user never sees, saves, prints or clears another's
// rows. Lines keep the order in which they were added. Failures throw DbError.
class ScratchLines {
public:
    ScratchLines(QSqlDatabase db, int userCode);

    QList<ScratchLine> lines() const;
    // One of the user's lines by its id; none for another user's id or a removed line.
    std::optional<ScratchLine> line(qint64 id) const;
    // Adds a line at the end and returns its id.
    qint64 add(const ScratchLine &line);
    // Rewrites one of the user's lines in place (its id stays); another user's id is
    // left alone.
    void update(const ScratchLine &line);
    // Removes one of the user's lines; another user's id is left alone.
    void remove(qint64 id);
    // Empties the user's lines (a new invoice, deleting all lines, loading one).
    void clear();

    // Sum of quantity times unit price, and sum of quantities; 0 without lines.
    double total() const;
    double quantity() const;

    // Replaces the lines of the saved invoice (number, kind) by the user's lines,
    // numbered 1, 2, 3 ... in their order and dated `date`. Runs inside the
    // caller's saving transaction, whose COMMIT may carry it (see sqlLater). A new
    // invoice (`replace` false) has no lines to replace.
    void writeInvoiceLines(const TakenNumber &number, InvoiceKind kind, const QString &date,
                           bool replace = true) const;

    // Refills the user's kitchen ticket from his kitchen lines, and reads it back.
    void fillKitchenTicket() const;
    QList<KitchenLine> kitchenTicket() const;

private:
    QSqlDatabase m_db;
    int m_user;
};
