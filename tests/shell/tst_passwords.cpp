/*
 * Checks the two forms in which a password can be stored: the argon2id hash from HashPassword and
 * the reversible digit string from EncodePassword. PasswordMatches has to give the same answer for
 * both, and IsScrambledPassword tells them apart. The digit string is a four-digit header followed
 * by five digits for each character, and the later tests damage that layout to see what
 * DecodePassword refuses. Each data function feeds the test of the same name.
 */
#include "core/Utility.h"

#include <QHash>
#include <QTest>

#include <algorithm>

namespace {

// Compares by range because QChar::isDigit would also accept Persian digits such as ۱. An empty
// text passes, so the caller checks the length first.
bool allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

class tst_passwords : public QObject {
    Q_OBJECT

private slots:
    void hashesDifferAndBothVerify_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("digits") << QStringLiteral("1234");
        QTest::newRow("persian") << QStringLiteral("رمز عبور ۱۲۳");
        QTest::newRow("mixed case and signs") << QStringLiteral("Kitchen#7 Door");
        QTest::newRow("long") << QString(64, u'z');
    }
    void hashesDifferAndBothVerify()
    {
        QFETCH(QString, password);
        const QString first = HashPassword(password);
        const QString second = HashPassword(password);
        // Equal hashes would mean that the salt is not fresh at each call, and users with the same
        // password could be spotted in the table.
        QVERIFY(first != second);
        for (const QString &hash : {first, second}) {
            QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
            // BUsers.User04 holds 160 characters.
            QVERIFY(hash.size() <= 160);
            QVERIFY(!hash.contains(password));
            QVERIFY(PasswordMatches(password, hash));
            QVERIFY(!IsScrambledPassword(hash));
        }
    }

    // The same decision whether the row holds a hash or the old scrambling.
    void typedPasswordMatches_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << QStringLiteral("Secret9") << QStringLiteral("Secret9") << true;
        QTest::newRow("letter case changed")
            << QStringLiteral("Secret9") << QStringLiteral("secret9") << false;
        QTest::newRow("all capitals")
            << QStringLiteral("Secret9") << QStringLiteral("SECRET9") << false;
        QTest::newRow("one character short")
            << QStringLiteral("Secret9") << QStringLiteral("Secret") << false;
        QTest::newRow("trailing blank")
            << QStringLiteral("Secret9") << QStringLiteral("Secret9 ") << false;
        QTest::newRow("empty typed") << QStringLiteral("Secret9") << QString() << false;
        QTest::newRow("persian exact") << QStringLiteral("کليد") << QStringLiteral("کليد") << true;
        // Farsi yeh (U+06CC) is another letter than Arabic yeh (U+064A).
        QTest::newRow("persian other yeh")
            << QStringLiteral("کليد") << QStringLiteral("کلید") << false;
    }
    void typedPasswordMatches()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        // Hashing is slow by design: the rows share the hash of their password.
        static QHash<QString, QString> hashes;
        if (!hashes.contains(password))
            hashes.insert(password, HashPassword(password));
        QCOMPARE(PasswordMatches(typed, hashes.value(password)), matches);
        const QString scrambled = EncodePassword(password);
        QVERIFY(IsScrambledPassword(scrambled));
        QCOMPARE(PasswordMatches(typed, scrambled), matches);
    }

    void nothingStoredNeverMatches()
    {
        QVERIFY(!PasswordMatches(QStringLiteral("1"), QString()));
        // An empty stored value is no password at all: even an empty typed text must not match it.
        QVERIFY(!PasswordMatches(QString(), QString()));
        QVERIFY(!PasswordMatches(QStringLiteral("1"), QStringLiteral("$argon2id$broken")));
        QVERIFY(!IsScrambledPassword(QString()));
    }

    void scramblingRoundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("headerStart");
        // The first digit tells how many digits the length has, and the length counts the body,
        // five digits for each character. One character gives 1 and 5, hence 15; twenty give 3 and
        // 100, hence 3100, which fills the header. A shorter length leaves places for filler.
        QTest::newRow("one character") << QStringLiteral("a") << QStringLiteral("15");
        QTest::newRow("two characters") << QStringLiteral("ab") << QStringLiteral("210");
        QTest::newRow("nineteen characters") << QString(19, u'k') << QStringLiteral("295");
        QTest::newRow("twenty characters") << QString(20, u'k') << QStringLiteral("3100");
        QTest::newRow("persian") << QStringLiteral("سلام ک") << QStringLiteral("230");
        QTest::newRow("longest") << QString(199, u'9') << QStringLiteral("3995");
    }
    void scramblingRoundTrip()
    {
        QFETCH(QString, password);
        QFETCH(QString, headerStart);
        const QString first = EncodePassword(password);
        QCOMPARE(first.size(), 4 + 5 * password.size());
        QVERIFY(allDigits(first));
        QVERIFY(first.startsWith(headerStart));
        QCOMPARE(DecodePassword(first, false), password);
        // Fresh filler digits at every call.
        QString other;
        // Filler can come out the same twice by chance; up to five tries make a false alarm
        // unlikely.
        for (int i = 0; i < 5 && (other.isEmpty() || other == first); ++i)
            other = EncodePassword(password);
        QVERIFY(other != first);
        QCOMPARE(DecodePassword(other, true), password);
    }

    void unscramblable_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << QString();
        // Two hundred characters need a body of 1000 digits, and a four-digit length does not fit
        // beside the first digit of the header; 199 give 995 and still fit.
        QTest::newRow("two hundred characters") << QString(200, u'a');
        QTest::newRow("outside the code page") << QStringLiteral("pass\u20B9");
    }
    void unscramblable()
    {
        QFETCH(QString, password);
        QCOMPARE(EncodePassword(password), QString());
    }

    void undecodable_data()
    {
        QTest::addColumn<QString>("stored");
        // For abc the body is 15 digits, so the text starts with 215 and one filler digit. The
        // groups begin at indexes 4, 9 and 14, and the cuts below are placed by these indexes.
        const QString good = EncodePassword(QStringLiteral("abc"));
        QTest::newRow("empty") << QString();
        // One digit short of the shortest text, which is 4 + 5 for a single character.
        QTest::newRow("eight characters") << good.left(8);
        QTest::newRow("header four") << u'4' + good.mid(1);
        QTest::newRow("header not a digit") << u'x' + good.mid(1);
        QTest::newRow("length not a number") << good.left(1) + QStringLiteral("a5") + good.mid(3);
        QTest::newRow("length zero") << QStringLiteral("200") + good.mid(3);
        QTest::newRow("length below the body") << QStringLiteral("2100") + good.mid(4);
        QTest::newRow("group of zeros") << good.left(9) + QStringLiteral("0000") + good.mid(13);
        QTest::newRow("group not a number") << good.left(10) + QStringLiteral("x") + good.mid(11);
    }
    void undecodable()
    {
        QFETCH(QString, stored);
        // The second argument chooses how failure is reported: false gives an empty text, true
        // gives -1. For a readable text both give the password.
        QCOMPARE(DecodePassword(stored, false), QString());
        QCOMPARE(DecodePassword(stored, true), QStringLiteral("-1"));
        QVERIFY(!PasswordMatches(QStringLiteral("abc"), stored));
    }
};

QTEST_GUILESS_MAIN(tst_passwords)
#include "tst_passwords.moc"
