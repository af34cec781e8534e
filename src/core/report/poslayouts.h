#pragma once

#include <QString>

namespace report {

// The layout files of the slips printed at the till live in Reports/ beside the
// program, each beside its factory copy: "ReportPos1" is Reports/ReportPos1.nrp,
// restored from Reports/ReportPos1Default.nrp.
inline const QString kLayoutExtension = QStringLiteral(".nrp");

QString posLayoutPath(const QString &name);
QString posDefaultLayoutPath(const QString &name);

// Puts the factory copy in the layout's place. The layout file is replaced in
// one step, so a failure (no factory copy, a full disk) leaves it as it was;
// false with the reason then.
bool restorePosLayout(const QString &name, QString *error);

} // namespace report
