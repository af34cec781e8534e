#pragma once

#include "core/db/query.h"

#include <QString>
#include <QVariant>

// The query of the user-activity report (Tfr_InOutUser) over the audit rows of
// BInOutUser, each with the login name of its user. Every filter value is bound.

struct ActivityFilter {
    QString from; // "1300/00/00" (or empty) leaves the start open
    QString to;   // likewise the end
    bool byUser = false;
    QVariant user; // with byUser: a null value (no user chosen) gives no rows
};

struct ActivityQuery {
    QString sql;
    SqlParams params;
};

ActivityQuery activityQuery(const ActivityFilter &filter);
