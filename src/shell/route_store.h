#pragma once

#include <QString>

#include <optional>

// The delivery routes (BDefinePath): a title, unique among the routes, and a
// description. Runs on Tfr_dm's connection with no transaction of the caller open,
// throws DbError, and writes no audit row: the form does that after the transaction.

enum class RouteSave { EmptyTitle, Duplicate, Saved };

// A route's title as it is kept: without surrounding blanks.
QString routeTitle(const QString &typed);

// Saves a route: a new one when `editedRow` is empty, otherwise the route of that key
// (DPath01). An empty title is refused, and so is a title another route has, when
// adding as when renaming. The row is written in one transaction.
RouteSave SaveRoute(std::optional<int> editedRow, const QString &title,
                    const QString &description);
