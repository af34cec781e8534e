#pragma once

#include <QString>

#include <functional>

class QAbstractItemModel;

// The export command of a list or report form, done once: an empty list shows
// "اطلاعاتي وجود ندارد"; otherwise the workbook goes to ExportFilePath(fileStem)
// through the list's export routine, is opened through the desktop seam, and the
// audit row "اکسل" is written. A workbook that was not written (the routine returned
// false, or threw) goes to the error log under the form's name, and no audit row is
// written for it. A workbook the user cancelled from the wait form is neither logged,
// opened nor audited.
//
//     exportList({u"fr_List_Hazine"_s, title(), u"Hazine"_s}, *DBGrid1->model(),
//                [](QAbstractItemModel &m, const QString &path) {
//                    return ExportExpensesToExcel(m, path);
//                });
struct ListExport {
    QString formName; // for the error log
    QString place;    // the audit row's place: the form's title
    QString fileStem; // "Hazine" for Hazine.xlsx
};

using ExportRoutine = std::function<bool(QAbstractItemModel &, const QString &path)>;

// True when the workbook was written.
bool exportList(const ListExport &list, QAbstractItemModel &model, const ExportRoutine &routine);
