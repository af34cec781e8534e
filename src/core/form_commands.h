#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QAction;
class QSqlDatabase;

// The commands every form repeats, done once: the form's mode and the rights checks
// with their messages, a guarded run of a handler, and a guarded delete. A form
// calls these and never writes its own catch ladder or rights message.

// The mode an opener sets in a form's text field `Mode`.
enum class FormMode { Insert, Edit };

// "Insert" or "Edit".
QString formModeText(FormMode mode);
// The mode a form's `Mode` text names; "Edit" is Edit, anything else Insert.
FormMode formMode(const QString &modeText);

// The logged-in user's rights on a menu code (Tfr_dm::Rights). Each check shows the
// refusal's message and returns false when the right is withheld.
//
// Saving needs the insert right in Insert mode ("اجازه درج نداريد") and the edit
// right in Edit mode ("اجازه ويرايش نداريد").
bool checkSaveRight(int menuCode, FormMode mode);
bool checkSaveRight(int menuCode, const QString &modeText);
// Deleting needs the delete right ("اجازه حذف نداريد").
bool checkDeleteRight(int menuCode);
// A "+" button that opens a master-data form needs that form's access right
// ("اجازه ورود به اين فرم را نداريد").
bool checkFormAccess(int menuCode);
// A "+" that opens a master-data form straight for a new row needs both its access
// and its insert right, refused with the same words.
bool checkInsertAccess(int menuCode);
// Users, rights and the activity report are for managers (UserType 1) only.
bool checkManager();

// The commands a form switches by the logged-in user's rights on its menu code: each
// one given follows its right (insert, edit, delete); one not given is left alone.
struct RightCommands {
    QAction *insert = nullptr;
    QAction *edit = nullptr;
    QAction *remove = nullptr;
};
void enableByRights(int menuCode, const RightCommands &commands);

// Runs a handler. A DbError thrown inside is caught here, after the handler's
// Transaction guard has rolled back on the way out, and written with the form's
// name through Tfr_dm::Log (which tells the user). An edit or delete that found its
// row gone (RowGone, core/db/row_change.h) is told to the user in its own words
// ("پيام") and not logged. True when the handler ran through; on false the form
// writes no audit row and reports no success.
//
//     if (!guardedRun(u"Tfr_hazine"_s, [&] { store.save(record); }))
//         return;          // the form stays open with the user's entries
bool guardedRun(const QString &formName, const std::function<void()> &handler);

// What a guarded delete needs to know.
struct DeleteRequest {
    // The form's name for the error log.
    QString formName;
    // The audit row's place (the list's title, often "/" and the record's name); no
    // audit row when empty.
    QString place;
    // The delete guard (DeleteGuard) that counts the code's uses; none when empty.
    QString guard;
    // The code to delete; a null code means the list is empty.
    QVariant code;
    // The guard's second argument where it takes one (SP_D_Account's kind).
    QVariant kind;
    // Uses that do not refuse: 1 where the record's own opening row is counted and
    // is deleted with it.
    qint64 allowedUses = 0;
    // The delete itself, run inside the delete's transaction on the given connection:
    // true when it deleted the row. False (or RowGone) when the row was gone or had
    // moved on: the transaction rolls back, no audit row is written and the user is
    // told "اطلاعاتي براي حذف وجود ندارد" (or RowGone's own text).
    std::function<bool(const QSqlDatabase &)> remove;
    // The confirmation's text; empty: "آيا از حذف اطمينان داريد؟؟".
    QString question;
    // The confirmation's title; empty: "اخطار".
    QString questionTitle;
    // Runs once the user has confirmed, before the transaction begins: the form's
    // further questions, whose answers `remove` then reads. No question is ever
    // open while the delete holds the database.
    std::function<void()> confirmed;
};

enum class DeleteResult {
    Deleted,
    NothingToDelete, // "اطلاعاتي براي حذف وجود ندارد": an empty list, or the row gone
    InUse,        // "اجازه حذف نداريد"
    NotConfirmed, // the user did not answer yes
    Failed,       // a database error, rolled back and logged
};

// The master-data delete: an empty list shows "اطلاعاتي براي حذف وجود ندارد"; the
// guard's count above allowedUses refuses with "اجازه حذف نداريد"; otherwise the user
// confirms "آيا از حذف اطمينان داريد؟؟" (or the request's own question). The delete runs in one transaction that
// counts the uses again first (another station may have used the code meanwhile),
// and its audit row "حذف" is written after the commit. A database error goes the
// guardedRun() way.
DeleteResult guardedDelete(const DeleteRequest &request);
