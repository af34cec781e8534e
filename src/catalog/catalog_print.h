#pragma once

#include "core/report/layout.h"
#include "treasury/list_print.h"

#include <QString>

#include <memory>

class QAbstractItemModel;
class QWidget;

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
