#include "core/form_commands.h"

#include "core/db/delete_guards.h"
#include "core/db/errors.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/desktop.h"
#include "core/dm.h"

#include <QAction>
#include <QSqlDatabase>

namespace {

const QString &warningTitle()
{
    static const QString title = QStringLiteral("اخطار");
    return title;
}

const QString &messageTitle()
{
    static const QString title = QStringLiteral("پيام");
    return title;
}

bool refuse(const QString &title, const QString &text)
{
    ShowMsg(title, text);
    return false;
}

} // namespace

QString formModeText(FormMode mode)
{
    return mode == FormMode::Edit ? QStringLiteral("Edit") : QStringLiteral("Insert");
}

FormMode formMode(const QString &modeText)
{
    return modeText == QStringLiteral("Edit") ? FormMode::Edit : FormMode::Insert;
}

bool checkSaveRight(int menuCode, FormMode mode)
{
    const UserRight right = Tfr_dm::instance().Rights[menuCode];
    if (mode == FormMode::Insert && !right.insert)
        return refuse(warningTitle(), QStringLiteral("اجازه درج نداريد"));
    if (mode == FormMode::Edit && !right.edit)
        return refuse(warningTitle(), QStringLiteral("اجازه ويرايش نداريد"));
    return true;
}

bool checkSaveRight(int menuCode, const QString &modeText)
{
    return checkSaveRight(menuCode, formMode(modeText));
}

bool checkDeleteRight(int menuCode)
{
    if (!Tfr_dm::instance().Rights[menuCode].remove)
        return refuse(messageTitle(), QStringLiteral("اجازه حذف نداريد"));
    return true;
}

bool checkFormAccess(int menuCode)
{
    if (!Tfr_dm::instance().Rights[menuCode].access)
        return refuse(warningTitle(), QStringLiteral("اجازه ورود به اين فرم را نداريد"));
    return true;
}

bool checkInsertAccess(int menuCode)
{
    const UserRight right = Tfr_dm::instance().Rights[menuCode];
    if (!right.access || !right.insert)
        return refuse(warningTitle(), QStringLiteral("اجازه ورود به اين فرم را نداريد"));
    return true;
}

bool checkManager()
{
    if (Tfr_dm::instance().UserType != 1)
        return refuse(messageTitle(),
                      QStringLiteral("کاربران عادي اجازه دسترسي به اين بخش را ندارند"));
    return true;
}

namespace {

// A save whose COMMIT lost its answer and was found applied says so, with its number,
// before anything the handler tells after it.
void tellFoundSave()
{
    const QString notice = Transaction::takeOutcomeNotice();
    if (!notice.isEmpty())
        ShowMsg(messageTitle(), notice);
}

} // namespace

bool guardedRun(const QString &formName, const std::function<void()> &handler)
{
    // One left by work done outside a guarded run is not this handler's.
    Transaction::takeOutcomeNotice();
    try {
        handler();
        tellFoundSave();
        return true;
    } catch (const RowGone &e) {
        // Not a fault of the database: the screen was older than the row.
        ShowMsg(messageTitle(), e.userText());
        return false;
    } catch (const DbError &e) {
        tellFoundSave();
        // The handler's Transaction guard rolled back while the exception left it, so
        // the log row is written outside any transaction.
        Tfr_dm &dm = Tfr_dm::instance();
        if (e.isConnectionLost() || e.isTimeout()) {
            // Its own words tell the cashier that nothing was saved and that trying
            // again shortly may work; the general sentence says neither.
            dm.Note(formName, e.message());
            ShowMsg(QStringLiteral("پيام"), e.message());
            return false;
        }
        dm.Log(formName, e.message());
        return false;
    }
}

DeleteResult guardedDelete(const DeleteRequest &request)
{
    Q_ASSERT(request.remove);
    Tfr_dm &dm = Tfr_dm::instance();
    if (request.code.isNull()) {
        ShowMsg(messageTitle(), QStringLiteral("اطلاعاتي براي حذف وجود ندارد"));
        return DeleteResult::NothingToDelete;
    }
    const auto inUse = [&](const QSqlDatabase &db) {
        return !request.guard.isEmpty() && deleteGuardCount(db, request.guard, request.code,
                                                            request.kind) > request.allowedUses;
    };
    const auto refuseInUse = [] {
        ShowMsg(messageTitle(), QStringLiteral("اجازه حذف نداريد"));
        return DeleteResult::InUse;
    };

    bool used = false;
    if (!guardedRun(request.formName, [&] { used = inUse(dm.connection()); }))
        return DeleteResult::Failed;
    if (used)
        return refuseInUse();
    const QString question = request.question.isEmpty()
                                 ? QStringLiteral("آيا از حذف اطمينان داريد؟؟")
                                 : request.question;
    const QString &title =
        request.questionTitle.isEmpty() ? warningTitle() : request.questionTitle;
    if (AskYesNo(title, question) != Desktop::Yes)
        return DeleteResult::NotConfirmed;
    if (request.confirmed)
        request.confirmed();

    bool deleted = false;
    const bool ran = guardedRun(request.formName, [&] {
        const QSqlDatabase db = dm.connection();
        Transaction transaction(db);
        // Counted again under the write lock: another station may have used the
        // code while the question was open. On a server the row is taken first, so a
        // save naming it that has not committed yet is waited for and then counted.
        if (!request.guard.isEmpty())
            lockForDelete(db, request.guard, request.code);
        used = inUse(db);
        if (used)
            return;
        // A row another station deleted or moved on meanwhile deletes nothing here;
        // whatever the remove did besides is rolled back with it.
        deleted = request.remove(db);
        if (deleted)
            transaction.commit();
    });
    if (!ran)
        return DeleteResult::Failed;
    if (used)
        return refuseInUse();
    if (!deleted) {
        ShowMsg(messageTitle(), RowGone(RowGone::Delete).userText());
        return DeleteResult::NothingToDelete;
    }
    if (!request.place.isEmpty())
        dm.InOutUser(dm.UserCode, request.place, QStringLiteral("حذف"));
    return DeleteResult::Deleted;
}

void enableByRights(int menuCode, const RightCommands &commands)
{
    const UserRight right = Tfr_dm::instance().Rights[menuCode];
    for (auto [action, allowed] : {std::pair{commands.insert, right.insert},
                                   std::pair{commands.edit, right.edit},
                                   std::pair{commands.remove, right.remove}})
        if (action)
            action->setEnabled(allowed);
}
