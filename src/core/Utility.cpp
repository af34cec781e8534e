/*
 * Hashes passwords with Argon2 and still reads the older digit scrambling. PasswordMatches()
 * chooses the path by the stored text's prefix: a hash is verified by libsodium, anything else
 * goes through DecodePassword(). EncodePassword() and DecodePassword() share the number map, the
 * code page and the four-character header, so a change to one side alone makes stored values
 * unreadable. Hashing failures throw, while scrambling failures come back as a text.
 */
#include "core/Utility.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Login takes well under a second at these limits, and a stolen table still costs
// an attacker a memory-hard hash per guess.
constexpr auto HashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr auto HashMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void initSodium()
{
    // The static runs sodium_init() once. It returns 1 when the library is already initialised,
    // hence the test for >= 0; a failure is remembered, and later calls throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library could not start");
}

bool isHash(const QString &stored)
{
    // The prefix covers both argon2i and argon2id; the verifier reads the variant and the cost
    // limits from the string itself.
    return stored.startsWith(QLatin1String("$argon2"));
}

// The scrambling's code page: the one Persian text was typed in when it was in use.
const char *const CodePage = "windows-1256";

// The one-to-one map from a character code (0-255) to three digits (123-888).
int scrambleCode(int code)
{
    return code * 3 + 123;
}

// Inverse of scrambleCode(): 318 gives (318 - 123) / 3 = 65.
int unscrambleCode(int value)
{
    return int(std::lround((value - 123) / 3.0));
}

char randomDigit(int below)
{
    return char('0' + QRandomGenerator::global()->bounded(below));
}

// The number written with the given digits only (no sign, no blanks); -1 otherwise.
int digitsValue(const QString &text)
{
    // Callers pass at most three characters, so the value cannot overflow an int.
    if (text.isEmpty())
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

QString HashPassword(const QString &password)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), HashOps, HashMemory) != 0)
        throw std::runtime_error("Not enough memory to protect the password");
    return QString::fromLatin1(out);
}

bool PasswordMatches(const QString &typed, const QString &stored)
{
    if (typed.isEmpty() || stored.isEmpty())
        return false;
    if (isHash(stored)) {
        initSodium();
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                        quint64(utf8.size())) == 0;
    }
    // Passing false makes a failed decode empty. With "-1" as the failure text, typing -1 would
    // match an undecodable value.
    const QString decoded = DecodePassword(stored, false);
    return !decoded.isEmpty() && decoded == typed;
}

bool IsScrambledPassword(const QString &stored)
{
    // all_of is true for an empty range, so emptiness is tested separately.
    return !stored.isEmpty() && std::all_of(stored.begin(), stored.end(),
                                            [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString EncodePassword(const QString &password)
{
    // The header has room for a three-digit length: 199 characters make 995 digits, 200 would make
    // 1000.
    if (password.isEmpty() || password.size() > 199)
        return QString();
    QStringEncoder encoder(CodePage);
    const QByteArray codes = encoder.encode(password);
    // The format needs one byte per character, so any other outcome is refused.
    if (encoder.hasError() || codes.size() != password.size())
        return QString();

    QByteArray body;
    // "A" is code 65, mapped to 318, so its group could read 7 318 2.
    for (char c : codes) {
        body += randomDigit(9);
        body += QByteArray::number(scrambleCode(quint8(c))).rightJustified(3, '0');
        body += randomDigit(9);
    }
    // The header is four characters in all three cases: a length of 5 gives 15 plus two fillers,
    // 10 gives 210 plus one, 995 gives 3995. The decoder relies on this when it cuts the body at
    // position 4.
    const int length = int(body.size());
    QByteArray header;
    if (length < 10)
        header = '1' + QByteArray::number(length) + randomDigit(10) + randomDigit(10);
    else if (length < 100)
        header = '2' + QByteArray::number(length) + randomDigit(10);
    else
        header = '3' + QByteArray::number(length);
    return QString::fromLatin1(header + body);
}

QString DecodePassword(const QString &stored, bool minusOneOnFailure)
{
    const QString failed = minusOneOnFailure ? QStringLiteral("-1") : QString();
    // The shortest scrambled text is the header plus one group, 4 + 5 characters.
    if (stored.size() < 9)
        return failed;
    int lengthDigits = 0;
    switch (stored.at(0).unicode()) {
    case u'1':
        lengthDigits = 1;
        break;
    case u'2':
        lengthDigits = 2;
        break;
    case u'3':
        lengthDigits = 3;
        break;
    default:
        return failed;
    }
    const int length = digitsValue(stored.mid(1, lengthDigits));
    const QString body = stored.mid(4);
    if (length <= 0 || length < body.size())
        return failed;

    QByteArray codes;
    // Each step skips the leading filler and reads the three digits after it: 73182 yields 318,
    // which is code 65.
    for (qsizetype i = 0; i < body.size(); i += 5) {
        const int value = digitsValue(body.mid(i + 1, 3));
        if (value <= 0)
            return failed;
        codes += char(quint8(unscrambleCode(value) & 0xff));
    }
    QStringDecoder decoder(CodePage);
    return decoder.decode(codes);
}
