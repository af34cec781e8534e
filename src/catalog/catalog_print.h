#pragma once

#include "core/report/layout.h"

#include <QList>
#include <QString>

#include <memory>

class QAbstractItemModel;
class QWidget;

// The printed lists of the catalog: the business name, the list's title, the print
// date, time and page, one line per row of the list's grid under column heads, and
// the settings' footer.
struct PrintColumn {
    QString field;
    QString caption;
    double width; // millimetres
    bool amount = false;
};

report::Layout catalogListLayout(const QString &title, const QList<PrintColumn> &columns);

namespace report {
class Report;
}

// The list's report over the grid's rows (frxDB_report) and the settings row, with
// today's date.
std::unique_ptr<report::Report> catalogListReport(const QString &formName,
                                                  const report::Layout &layout,
                                                  const QAbstractItemModel &rows);

// Previews the list over the grid's rows (frxDB_report), with today's date; print and
// print design write their audit row at `place`.
void previewCatalogList(QWidget *owner, const QString &formName, const QString &place,
                        const report::Layout &layout, const QAbstractItemModel &rows);
void designCatalogList(QWidget *owner, const QString &formName, const QString &place,
                       const report::Layout &layout);
