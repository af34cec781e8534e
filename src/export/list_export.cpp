#include "export/list_export.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/wait.h"
#include "export/Excel.h"

#include <QAbstractItemModel>
#include <QDir>

#include <exception>

namespace {

// A path inside a right-to-left sentence keeps its left-to-right order: an isolate
// stops the sentence's direction from moving its leading "/".
QString leftToRight(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace

bool exportList(const ListExport &list, QAbstractItemModel &model, const ExportRoutine &routine)
{
    Tfr_dm &dm = Tfr_dm::instance();
    if (model.rowCount() == 0) {
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("اطلاعاتي وجود ندارد"));
        return false;
    }
    const QString path = ExportFilePath(list.fileStem);
    QString failure;
    // A workbook the user stopped from the wait form is no fault: nothing is logged,
    // opened or audited.
    bool cancelled = false;
    const auto watch =
        QObject::connect(frm_wait(), &Tfrm_wait::cancelled, [&cancelled] { cancelled = true; });
    try {
        if (!routine(model, path))
            failure = QStringLiteral("فايل «%1» ذخيره نشد.").arg(QDir::toNativeSeparators(path));
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    QObject::disconnect(watch);
    if (cancelled)
        return false;
    if (!failure.isEmpty()) {
        dm.Log(list.formName, failure);
        return false;
    }
    // Without a program for the file the desktop opens nothing: the user still learns
    // where the file is.
    if (!Desktop::instance().openWithDesktop(path))
        ShowMsg(QStringLiteral("پيام"),
                QStringLiteral("فايل در «%1» ذخيره شد؛ برنامه اي براي باز کردن آن پيدا نشد")
                    .arg(leftToRight(QDir::toNativeSeparators(path))));
    dm.InOutUser(dm.UserCode, list.place, QStringLiteral("اکسل"));
    return true;
}
