#pragma once

// Small helpers shared by the login and first-run form tests.

#include "core/db/query.h"
#include "widget_testing.h"

#include <QApplication>
#include <QDialog>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// The rows of the tables a test expects unchanged, as text.
inline QString dumpTables(const QStringList &tables)
{
    QString out;
    for (const QString &table : tables) {
        QSqlQuery q = sqlExec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + u'|';
            out += u'\n';
        }
    }
    return out;
}

// What a modal call returned, and whether its dialog was reached at all.
template <typename Result> struct ModalRun {
    bool driven = false;
    Result result{};
};

// Runs a call that opens a modal dialog, handing the dialog to `drive` once it is
// open. A dialog still open after a few seconds is rejected, so a test never hangs.
template <typename Call>
auto withModalDialog(const std::function<void(QDialog &)> &drive, Call call)
{
    ModalRun<decltype(call())> run;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            run.driven = true;
            drive(*dialog);
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    guard.start(5000);
    run.result = call();
    return run;
}
