#pragma once

#include <QByteArray>
#include <QString>

// The rules of the users form (Tfr_Users) on BUsers, kept apart from its widgets.
//
// A password is never read back: the form's box starts empty, a typed password is
// stored as its hash, and in Edit an empty box keeps the stored hash. A login name
// belongs to one user only. The system always keeps a manager: the last user of
// UserType 1 cannot be demoted or deleted, and user 1 (the manager a new database
// comes with) cannot be deleted at all.

// BUsers.User05.
enum class UserType { Normal = 0, Manager = 1 };

// Why a save or a delete was refused; None when it went through.
enum class UserRefusal {
    None,
    NoLoginName,
    NoPassword,
    DuplicateLoginName,
    LastManager,
    ProtectedUser,
    UserGone,
};

// The message the form shows for a refusal; empty for None.
QString userRefusalText(UserRefusal refusal);

// What a save does with the photo.
enum class PhotoChange { Keep, Replace, Remove };

// The boxes of the form as a save reads them.
struct UserInput {
    int code = 0; // Edit: the selected user; Insert: only a proposal
    QString name;
    QString login;
    QString password; // clear text as typed; never stored or logged as such
    UserType type = UserType::Normal;
    PhotoChange photoChange = PhotoChange::Keep;
    QByteArray photo; // JPEG bytes for Replace
};

// One user as the form shows him; the password stays where it is.
struct UserEntry {
    int code = 0;
    QString name;
    QString login;
    UserType type = UserType::Normal;
};

namespace UsersStore {

// The code a new user would get: the largest plus one, 1 for an empty table.
int proposeCode();

// The user of that code; false when there is none.
bool read(int code, UserEntry &user);

// The stored photo (JPEG bytes); empty when he has none.
QByteArray photo(int code);

// Adds a user under a fresh code (the largest plus one, taken inside the saving
// transaction), checking the login name and the password first. The code given
// lands in savedCode. Throws DbError.
UserRefusal insert(const UserInput &input, int *savedCode = nullptr);

// Changes the user input.code: name, login name, type, the password when one was
// typed, and the photo as photoChange says. Throws DbError.
UserRefusal edit(const UserInput &input);

// Whether the user may be deleted (ProtectedUser, LastManager or None), without
// changing anything; the form asks this before its question.
UserRefusal deleteRefusal(int code);

// Deletes the user and every rights row of his in one transaction, checking again
// inside it. Throws DbError.
UserRefusal remove(int code);

} // namespace UsersStore

// A picture file as the JPEG bytes a user's photo is stored as: a JPEG file as it
// is, any other picture Qt reads converted, since every reader of the photo expects
// JPEG. Empty with the reason in error when the file cannot be read as a picture.
QByteArray photoFileAsJpeg(const QString &path, QString *error);
