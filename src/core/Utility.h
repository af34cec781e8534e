#pragma once

#include <QString>

// ---- Passwords ----------------------------------------------------------------------
//
// A user's password is kept in BUsers.User04 as an Argon2id hash string
// ("$argon2id$v=19$..."), salted at random: two hashes of one password differ, both
// verify, and nothing stored gives the password back. Used by the first-run
// administrator form, the users form and the login.
//
// Rows written by earlier versions may still hold the old reversible scrambling (digits
// only). The login accepts such a value once and replaces it by a hash, so the
// scrambling survives only as EncodePassword / DecodePassword for that one reader.

// The hash to store for a password (UTF-8, so Persian letters count like any other).
// Throws std::runtime_error when hashing cannot run (the memory it needs is missing).
QString HashPassword(const QString &password);

// Whether the typed password is the one a stored value was made from: a hash is
// verified, an old scrambled value is decoded and compared character for character.
// Letter case counts. An empty password, or a stored value that is neither a hash nor
// a decodable scrambling, never matches.
bool PasswordMatches(const QString &typed, const QString &stored);

// Whether a stored value is in the old scrambled form (digits only) and is due to be
// replaced by a hash.
bool IsScrambledPassword(const QString &stored);

// ---- The old scrambling -------------------------------------------------------------
//
// Stored text = a four-character header giving the body's length, then one group of
// five digits per character: a random digit 0-8, the character's code in the Arabic
// Windows code page (0-255) mapped to a three-digit number, another random digit 0-8.

// The scrambled form of a password of 1 to 199 characters; a new choice of filler
// digits at every call. The empty password, a longer one, or one with a character
// outside the code page gives an empty text.
QString EncodePassword(const QString &password);

// The password a scrambled text holds. A text that does not decode gives "-1" when
// minusOneOnFailure is set, otherwise an empty text.
QString DecodePassword(const QString &stored, bool minusOneOnFailure);
