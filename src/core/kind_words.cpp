/*
 * Turns the numbers stored in coded columns into the Persian words shown for them. codeWords()
 * picks a column's table, and codeWord() reads a stored value as a number and looks it up there;
 * the overload that takes a column joins the two steps. Each table is built on the first request
 * for its column and never changes afterwards, so the returned reference stays valid while the
 * program runs.
 */
#include "core/kind_words.h"

using namespace Qt::StringLiterals;

const CodeWords &codeWords(CodeColumn column)
{
    switch (column) {
    case CodeColumn::UserType: {
        static const CodeWords words{
            {0, u"عادي"_s},
            {1, u"مدير"_s},
        };
        return words;
    }
    case CodeColumn::PartyRole: {
        static const CodeWords words{
            {0, u"خريدار"_s}, {1, u"فروشنده"_s},  {2, u"انباردار"_s},
            {3, u"کارمند"_s}, {4, u"صندوقدار"_s},
        };
        return words;
    }
    case CodeColumn::BalanceSide: {
        static const CodeWords words{
            {0, u"بي حساب"_s},
            {1, u"بدهکار"_s},
            {2, u"بستانکار"_s},
        };
        return words;
    }
    case CodeColumn::SaleStatus: {
        static const CodeWords words{
            {0, u"قابل فروش"_s},
            {1, u"غير قابل فروش"_s},
        };
        return words;
    }
    case CodeColumn::PayBaseState: {
        static const CodeWords words{
            {0, u"فعال"_s},
            {1, u"غير فعال"_s},
        };
        return words;
    }
    case CodeColumn::Education: {
        static const CodeWords words{
            {0, u"سيکل"_s},
            {1, u"ديپلم"_s},
            {2, u"ليسانس"_s},
            {3, u"فوق ليسانس"_s},
        };
        return words;
    }
    case CodeColumn::MaritalState: {
        static const CodeWords words{
            {0, u"مجرد"_s},
            {1, u"متاهل"_s},
        };
        return words;
    }
    case CodeColumn::PrintList: {
        static const CodeWords words{
            {0, u"کل ليست با قيمت"_s},
            {1, u"ليست غذا بدون قيمت"_s},
            {2, u"ليست غذاهاي خاص بدوت قيمت"_s},
        };
        return words;
    }
    case CodeColumn::DefaultYear: {
        static const CodeWords words{
            {0, u"خير"_s},
            {1, u"بله"_s},
        };
        return words;
    }
    // Codes start at 1 here, so a stored 0 finds no word and shows as empty text.
    case CodeColumn::ChequeState: {
        static const CodeWords words{
            {1, u"وصول شده"_s},        {2, u"وصول نشده"_s},       {3, u"ضمانت/امانت"_s},
            {4, u"باطل شده"_s},        {5, u"خرج شده"_s},         {6, u"برگشت شده"_s},
            {7, u"واريز به بانک"_s},   {8, u"واريز به صندوق"_s},  {9, u"خواباندن به حساب"_s},
            {10, u"برگشت به مشتري"_s}, {11, u"برگشت از مشتري"_s}, {12, u"خارج کردن از حساب"_s},
        };
        return words;
    }
    // The same twelve codes as ChequeState in other texts: 10 reads برگشت به مشتري(چک) here and
    // برگشت به مشتري there. A new code needs an entry in both tables.
    case CodeColumn::ChequeStateOnChequeForms: {
        static const CodeWords words{
            {1, u"وصول شده"_s},
            {2, u"وصول نشده "_s},
            {3, u"اماني / ضمانت"_s},
            {4, u"باطل شده"_s},
            {5, u"خرج شده"_s},
            {6, u"برگشت شده"_s},
            {7, u"واريزبه بانک"_s},
            {8, u"واريزبه صندوق"_s},
            {9, u"خواباندن به حساب"_s},
            {10, u"برگشت به مشتري(چک)"_s},
            {11, u"برگشت از مشتري(چک)"_s},
            {12, u"خارج کردن از حساب"_s},
        };
        return words;
    }
    case CodeColumn::ChequeKind: {
        static const CodeWords words{
            {1, u"شخصي"_s},
            {2, u"متفرقه"_s},
        };
        return words;
    }
    }
    // Reached only by a value outside the enumeration; every lookup in this table gives empty
    // text.
    static const CodeWords none;
    return none;
}

QString codeWord(const CodeWords &words, const QVariant &value)
{
    // Must come before the conversion: a null of a number type converts to 0 successfully, so an
    // unset UserType would show عادي.
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return words.value(value.toBool() ? 1 : 0);
    // Text that holds a number converts too, so "2" finds the word of 2; other text leaves ok
    // false.
    bool ok = false;
    const int code = value.toInt(&ok);
    return ok ? words.value(code) : QString();
}

QString codeWord(CodeColumn column, const QVariant &value)
{
    return codeWord(codeWords(column), value);
}
