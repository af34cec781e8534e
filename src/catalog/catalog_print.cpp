/*
 * Builds, previews and designs the printed lists of the catalog from a layout and a grid's model.
 * Preview goes through catalogListReport(), while design uses the layout alone.
 */
#include "catalog/catalog_print.h"

#include "core/dates.h"
#include "core/dm.h"
#include "core/report/report.h"

using namespace Qt::StringLiterals;

std::unique_ptr<report::Report> catalogListReport(const QString &formName,
                                                  const report::Layout &layout,
                                                  const QAbstractItemModel &rows)
{
    auto report = std::make_unique<report::Report>(formName);
    report->setLayout(layout);
    // The layout's fields find the rows under this name, so the two must match.
    report->setModel(u"frxDB_report"_s, &rows);
    report->useSettingsRow();
    report->setText(u"Memo_date"_s, JalaliToday());
    return report;
}

void previewCatalogList(QWidget *owner, const QString &formName, const QString &place,
                        const report::Layout &layout, const QAbstractItemModel &rows)
{
    auto &dm = Tfr_dm::instance();
    // Written before the preview opens, so the audit row is there even if the user closes the
    // preview without printing.
    dm.InOutUser(dm.UserCode, place, u"چاپ"_s);
    catalogListReport(formName, layout, rows)->preview(owner);
}

void designCatalogList(QWidget *owner, const QString &formName, const QString &place,
                       const report::Layout &layout)
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, place, u"طراحي چاپ"_s);
    report::Report report(formName);
    report.setLayout(layout);
    report.design(owner);
}
