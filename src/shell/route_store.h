#pragma once

#include <QString>

#include <optional>

// The delivery routes (BDefinePath): a title, unique among the routes, and a
// description. Runs on Tfr_dm's connection with no transaction of the caller open.

enum class RouteSave { EmptyTitle, Duplicate, Saved };

// Saves a route: a new one when `editedRow` is empty, otherwise the route of that key
// (DPath01). The title is kept without surrounding blanks; an empty one is refused, and
// so is a title another route has, when adding as when renaming. The row is written in
// one transaction; then the audit row, with the place `formTitle` + "/" + the title and
// the action "ثبت" for a new route or "ويرايش" for a changed one. Throws DbError.
RouteSave SaveRoute(const QString &formTitle, std::optional<int> editedRow, const QString &title,
                    const QString &description);
