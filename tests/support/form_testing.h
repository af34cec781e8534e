#pragma once

// Small helpers for tests of the program's forms: every right granted, the audit
// rows written, a click on a list's row, and the texts a print lays out.

#include "core/db/query.h"
#include "core/dm.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/stripedgrid.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

// User 1 with every right of every menu code.
inline void grantAll()
{
    Tfr_dm &dm = Tfr_dm::instance();
    dm.UserCode = 1;
    for (int code = UserRights::FirstCode; code <= UserRights::LastCode; ++code)
        dm.Rights.at(code) = {true, true, true, true};
}

// The audit rows in order, each as "place action".
inline QStringList audits()
{
    QStringList rows;
    QSqlQuery q = sqlExec(QStringLiteral("SELECT inus05, inus07 FROM BInOutUser ORDER BY inus01"));
    while (q.next())
        rows << q.value(0).toString() + QStringLiteral(" ") + q.value(1).toString();
    return rows;
}

// Makes the row current and clicks it, as a user's click on the list does.
inline void clickRow(StripedGrid *grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
    emit grid->clicked(grid->currentIndex());
}

// The text the grid draws in a row's cell of that field: the delegate's display
// text, as the user reads it, not the value the model holds.
inline QString drawnText(const StripedGrid *grid, int row, const QString &field)
{
    const QAbstractItemModel *model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::UserRole)
                .toString()
                .compare(field, Qt::CaseInsensitive) != 0)
            continue;
        const auto *delegate = static_cast<const QStyledItemDelegate *>(grid->itemDelegate());
        return delegate->displayText(model->index(row, c).data(), grid->locale());
    }
    qFatal("no field %s in the grid", qPrintable(field));
}

// Every text the print lays out on its pages, joined by "|".
inline QString pagesText(const report::Report &report)
{
    QStringList texts;
    for (const report::RenderedPage &page : report.pages())
        for (const report::PlacedObject &o : page.objects)
            texts << o.object.text;
    return texts.join(u'|');
}
