/*
 * Writes the program's lists to Excel workbooks, one function for each kind of list.
 * ExportFilePath() gives the name of the file; a list's function hands exportSheet() its
 * description, the caller's model and, for some lists, the total texts, and returns the bool it
 * gets back. The descriptions are function-local statics, built at the first call and shared by
 * later ones, so nothing that changes from call to call may go into them; codeWords() is likewise
 * asked only then. Totals come in as finished text, since nothing here adds up amounts.
 */
#include "export/Excel.h"

#include "core/dm.h"
#include "core/kind_words.h"
#include "core/paths.h"
#include "export/writer.h"

#include <QDir>

using namespace Qt::StringLiterals;

// Takes the stem without an extension: with the setting at "D:/Lists", the stem "cash" gives
// "D:/Lists/cash.xlsx". A setting that is empty or only blanks falls back to the folder
// ProgramPath() gives for Excel. The folder and its missing parents are made here, before the path
// is handed out.
QString ExportFilePath(const QString &stem)
{
    QString folder = Tfr_dm::instance().setting(u"Tanz24"_s).toString().trimmed();
    if (folder.isEmpty())
        folder = ProgramPath(u"Excel"_s);
    // A folder that cannot be made shows up as the export's own failure to save.
    QDir().mkpath(folder);
    return QDir(folder).filePath(stem + u".xlsx"_s);
}

// The model is not const because an export reads a list to its end, and fetchMore() changes the
// model.
bool ExportExpensesToExcel(QAbstractItemModel &model, const QString &fileName)
{
    // The format of Acct03 has three sections, for positive, negative and zero: 1234567 shows as
    // 1,234,567, -5000 as (5,000) and 0 as a blank.
    static const ExportDescription description{
        .title = u"ليست هزينه ها"_s,
        .sheetName = u"هزينه"_s,
        .columns =
            {
                {u"Acct01"_s, u"کد هزينه"_s, 14},
                {u"Acct02"_s, u"عنوان هزينه"_s, 23, u"0"_s},
                {u"Acct03"_s, u"مبلغ هزينه"_s, 15, u"#,##0;(#,##0); "_s},
            },
    };
    return exportSheet(description, model, fileName);
}

// total1 belongs to the one letter in totalColumns: counting the columns from A, 'D' is the
// fourth, mojodi, the present balance. The letter does not follow the field, so adding or moving a
// column before it means changing the letter as well.
bool ExportCashBoxesToExcel(QAbstractItemModel &model, const QString &fileName,
                            const QString &total1)
{
    static const ExportDescription description{
        .title = u"ليست صندوق ها"_s,
        .sheetName = u"صندوق"_s,
        .columns =
            {
                {u"Acct01"_s, u"کد صندوق"_s, 14},
                {u"Acct02"_s, u"عنوان صندوق"_s, 23},
                {u"Acct03"_s, u"موجودي اوليه"_s, 15},
                {u"mojodi"_s, u"موجودي فعلي"_s, 15},
            },
        .totalColumns = {'D'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// The one list here that turns dateLabels off. A code and a title leave nothing to total, so
// totalColumns is not set and no total texts are passed.
bool ExportSaleModelsToExcel(QAbstractItemModel &model, const QString &fileName)
{
    static const ExportDescription description{
        .title = u"ليست مدلهاي فروش"_s,
        .sheetName = u"مدل هاي فروش"_s,
        .columns =
            {
                {u"SaleT01"_s, u"کد مدل فروش"_s, 20},
                {u"SaleT02"_s, u"عنوان مدل فروش"_s, 30},
            },
        .dateAlignment = ExportDescription::DateAlignment::Left,
        .dateLabels = false,
    };
    return exportSheet(description, model, fileName);
}

// The present balance is the field mojoodi here but mojodi in the cash box list. They are two
// names, so the column cannot be copied from one list to the other. Neither balance column has a
// total in this list.
bool ExportBankAccountsToExcel(QAbstractItemModel &model, const QString &fileName)
{
    static const ExportDescription description{
        .title = u"حساب هاي بانکي"_s,
        .sheetName = u"حساب هاي بانکي"_s,
        .columns =
            {
                {u"BAcc01"_s, u"کد حساب بانکي"_s, 14},
                {u"Bank02"_s, u"نام بانک"_s, 23},
                {u"BAcc03"_s, u"نام شعبه"_s, 15},
                {u"BAcc04"_s, u"کد شعبه"_s, 12},
                {u"BAcc05"_s, u"شماره حساب"_s, 26},
                {u"BAcc06"_s, u"موجودي اوليه"_s, 21},
                {u"mojoodi"_s, u"موجودي فعلي"_s, 21},
                {u"BAcc07"_s, u"نام صاحب حساب"_s, 18},
                {u"BAcc08"_s, u"شماره تلفن"_s, 14},
                {u"BAcc09"_s, u"فکس"_s, 14},
                {u"BAcc10"_s, u"آدرس"_s, 36},
                {u"BAcc11"_s, u"توضيحات"_s, 36},
            },
        .dateAlignment = ExportDescription::DateAlignment::Left,
    };
    return exportSheet(description, model, fileName);
}

// The columns stand in the order of the sheet, not of the field numbers: Cust17 comes after
// Cust29, and Cust25 before Cust24. Cust12 and Cust15 hold codes and carry the words for them; the
// empty braces before codeWords() leave the number format empty so that the value after it can be
// given.
bool ExportPartiesToExcel(QAbstractItemModel &model, const QString &fileName)
{
    static const ExportDescription description{
        .title = u"ليست اشخاص"_s,
        .sheetName = u"ليست اشخاص"_s,
        .columns =
            {
                {u"Cust01"_s, u"کد طرف حساب"_s, 13},
                {u"Cust02"_s, u"نام طرف حساب"_s, 23},
                {u"CustG02"_s, u"نام گروه"_s, 15},
                {u"Cust04"_s, u"تلفن 1"_s, 12},
                {u"Cust05"_s, u"تلفن 2"_s, 12},
                {u"Cust07"_s, u"همراه 1"_s, 14},
                {u"Cust08"_s, u"همراه 2"_s, 14},
                {u"Cust09"_s, u"آدرس"_s, 45},
                {u"Cust10"_s, u"پست الکترونيک"_s, 25},
                {u"Cust11"_s, u"مانده ريالي"_s, 17},
                {u"Cust12"_s, u"ماهيت"_s, 10, {}, codeWords(CodeColumn::BalanceSide)},
                {u"Cust15"_s, u"نوع طرف حساب"_s, 11, {}, codeWords(CodeColumn::PartyRole)},
                {u"Cust16"_s, u"تاريخ تولد"_s, 10},
                {u"Cust18"_s, u"هزينه پيک"_s, 13},
                {u"Cust26"_s, u"شماره حساب"_s, 20},
                {u"Cust28"_s, u"نام صاحب حساب"_s, 18},
                {u"Cust29"_s, u"تاريخ ثبت"_s, 11},
                {u"Cust17"_s, u"نام شرکت"_s, 17},
                {u"Cust19"_s, u"نام پدر"_s, 12},
                {u"Cust20"_s, u"شماره شناسنامه"_s, 17},
                {u"Cust21"_s, u"کد ملي"_s, 14},
                {u"Cust23"_s, u"تاريخ شروع به کار"_s, 11},
                {u"Cust25"_s, u"ضمانت نامه"_s, 18},
                {u"Cust24"_s, u"سمت"_s, 13},
            },
        .dateAlignment = ExportDescription::DateAlignment::Left,
    };
    return exportSheet(description, model, fileName);
}

// The unit and the store are shown by name, from Vahed02 and Anbar02, so the model has to supply
// those beside its Kala fields. The price and the stock levels go out with no number format of
// their own, and none is totalled.
bool ExportRawMaterialsToExcel(QAbstractItemModel &model, const QString &fileName)
{
    static const ExportDescription description{
        .title = u"ليست مواد اوليه"_s,
        .sheetName = u"ليست مواد اوليه"_s,
        .columns =
            {
                {u"Kala01"_s, u"کد کالا"_s, 13},
                {u"Kala02"_s, u"نام کالا"_s, 23},
                {u"Vahed02"_s, u"واحد کالا"_s, 15},
                {u"Anbar02"_s, u"نام انبار"_s, 20},
                {u"Kala05"_s, u"قيمت خريد"_s, 20},
                {u"Kala06"_s, u"موجودي اول دوره"_s, 14},
                {u"Kala07"_s, u"حداکثر موجودي"_s, 14},
                {u"Kala08"_s, u"حداقل موجودي"_s, 14},
                {u"Kala09"_s, u"تاريخ ثبت"_s, 16},
                {u"Kala10"_s, u"تاريخ انقضاء"_s, 16},
                {u"Kala11"_s, u"توضيحات"_s, 45},
            },
        .dateAlignment = ExportDescription::DateAlignment::Left,
    };
    return exportSheet(description, model, fileName);
}

// FoodM06 holds a code and carries the SaleStatus words. Hazine_kol, by its heading the sum of all
// costs, is listed like any other field: nothing here adds up FoodM07, FoodM08 and FoodM09, so the
// model must bring it already worked out.
bool ExportFoodMenuToExcel(QAbstractItemModel &model, const QString &fileName)
{
    static const ExportDescription description{
        .title = u"ليست منو غذا"_s,
        .sheetName = u"ليست منو غذا"_s,
        .columns =
            {
                {u"FoodM01"_s, u"کد غذا"_s, 13},
                {u"FoodM02"_s, u"نام غذا"_s, 23},
                {u"FoodG02"_s, u"نام گروه غذايي"_s, 19},
                {u"FoodM04"_s, u"قيمت فروش"_s, 19},
                {u"FoodM06"_s, u"وضعيت فروش"_s, 12, {}, codeWords(CodeColumn::SaleStatus)},
                {u"FoodM07"_s, u"هزينه مواد اوليه"_s, 19},
                {u"FoodM08"_s, u"هزينه توليد"_s, 19},
                {u"FoodM09"_s, u"هزينه انتخابي"_s, 19},
                {u"Hazine_kol"_s, u"کل هزينه ها"_s, 19},
            },
        .dateAlignment = ExportDescription::DateAlignment::Left,
    };
    return exportSheet(description, model, fileName);
}

// CustG02, the group's name, is a field the party list shows too; the other columns are Phone
// fields. Their numbers jump from Phone02 to Phone05, so a field cannot be found by counting: the
// fourth column is Phone05.
bool ExportPhoneBookToExcel(QAbstractItemModel &model, const QString &fileName)
{
    static const ExportDescription description{
        .title = u"دفترچه تلفن"_s,
        .sheetName = u"دفترچه تلفن"_s,
        .columns =
            {
                {u"Phone01"_s, u"کد سيستم"_s, 14},
                {u"Phone02"_s, u"نام و نام خانوادگي"_s, 25},
                {u"CustG02"_s, u"نام گروه"_s, 17},
                {u"Phone05"_s, u"تلفن 1"_s, 15},
                {u"Phone06"_s, u"تلفن 2"_s, 15},
                {u"Phone07"_s, u"موبايل 1"_s, 15},
                {u"Phone08"_s, u"موبايل 2"_s, 15},
                {u"Phone09"_s, u"آدرس"_s, 35},
                {u"Phone10"_s, u"پست الکترونيک"_s, 15},
                {u"Phone11"_s, u"سايت"_s, 15},
                {u"Phone12"_s, u"نمابر"_s, 15},
                {u"Phone13"_s, u"تاريخ تولد"_s, 12},
            },
        .dateAlignment = ExportDescription::DateAlignment::Left,
    };
    return exportSheet(description, model, fileName);
}

// total1 goes with 'E', the fifth column, Mali05. That field is the amount in the other money
// lists as well, but not always at the same letter, so a description copied from here needs its
// letter counted again.
bool ExportCashReceiptsToExcel(QAbstractItemModel &model, const QString &fileName,
                               const QString &total1)
{
    // Excel allows at most 31 characters in a sheet name; this one has 25.
    static const ExportDescription description{
        .title = u"دريافتي هاي نقدي"_s,
        .sheetName = u"دريافتي ها نقدي(طرف حساب)"_s,
        .columns =
            {
                {u"Mali01"_s, u"شماره سند"_s, 14},
                {u"Mali04"_s, u"تاريخ سند"_s, 12},
                {u"Cust02"_s, u"(از) طرف حساب"_s, 25},
                {u"Acct02"_s, u"(به) صندوق"_s, 25},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Mali10"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'E'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// Mali07 and Mali25 hold the cheque's state and kind as codes, each with a word list of its own.
// The amount, Mali05, is the ninth column, hence 'I' for total1. A column added behind the amount
// leaves that letter right; one added before it does not.
bool ExportReceivedChequesToExcel(QAbstractItemModel &model, const QString &fileName,
                                  const QString &total1)
{
    static const ExportDescription description{
        .title = u"چک هاي دريافتي"_s,
        .sheetName = u"چک هاي دريافتي (طرف حساب)"_s,
        .columns =
            {
                {u"Mali01"_s, u"شماره سند"_s, 14},
                {u"Mali04"_s, u"تاريخ سند"_s, 12},
                {u"Cust02"_s, u"(از) طرف حساب"_s, 25},
                {u"Mali08"_s, u"شماره چک"_s, 25},
                {u"Mali09"_s, u"تاريخ چک"_s, 25},
                {u"Bank02"_s, u"نام بانک"_s, 25},
                {u"Mali12"_s, u"شعبه"_s, 25},
                {u"Mali19"_s, u"شماره حساب"_s, 25},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Mali07"_s, u"وضعيت سند"_s, 25, {}, codeWords(CodeColumn::ChequeState)},
                {u"Mali25"_s, u"نوع چک"_s, 25, {}, codeWords(CodeColumn::ChequeKind)},
                {u"Mali10"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'I'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// The terminal, the bank and the slip number stand between the party and the amount, which makes
// Mali05 the seventh column and 'G' the letter for total1.
bool ExportPosReceiptsToExcel(QAbstractItemModel &model, const QString &fileName,
                              const QString &total1)
{
    static const ExportDescription description{
        .title = u"دريافت-پايانه فروشگاهي"_s,
        .sheetName = u"دريافت از پايانه فروشگاهي"_s,
        .columns =
            {
                {u"Mali01"_s, u"شماره سند"_s, 14},
                {u"Mali04"_s, u"تاريخ سند"_s, 12},
                {u"Cust02"_s, u"(از) طرف حساب"_s, 25},
                {u"Pos06"_s, u"(به) نام دستگاه پايانه"_s, 25},
                {u"Bank02"_s, u"نام بانک"_s, 25},
                {u"Mali13"_s, u"شماره فيش"_s, 25},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Mali10"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'G'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// Compared with the terminal list, the branch, Mali12, is one more column before the amount, which
// moves Mali05 from 'G' to 'H'. BAcc12 is the account that received the money.
bool ExportReceivedTransfersToExcel(QAbstractItemModel &model, const QString &fileName,
                                    const QString &total1)
{
    static const ExportDescription description{
        .title = u"حواله هاي دريافتي"_s,
        .sheetName = u"حواله هاي دريافتي"_s,
        .columns =
            {
                {u"Mali01"_s, u"شماره سند"_s, 14},
                {u"Mali04"_s, u"تاريخ سند"_s, 12},
                {u"Cust02"_s, u"(از) طرف حساب"_s, 25},
                {u"BAcc12"_s, u"(به) حساب بانکي"_s, 25},
                {u"Bank02"_s, u"نام بانک"_s, 25},
                {u"Mali12"_s, u"نام شعبه"_s, 25},
                {u"Mali13"_s, u"شماره فيش"_s, 25},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Mali10"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'H'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// Both sides of the transfer are bank accounts, so the model has to give them under two names:
// nameBes is the account the money leaves, nameBed the one it reaches. Exchanging the two would
// turn round every transfer in the sheet, while the amount and total1, at 'G', still looked right.
bool ExportBankToBankToExcel(QAbstractItemModel &model, const QString &fileName,
                             const QString &total1)
{
    static const ExportDescription description{
        .title = u"بانک به بانک"_s,
        .sheetName = u"گزارش بانک به بانک"_s,
        .columns =
            {
                {u"Mali01"_s, u"شماره سند"_s, 14},
                {u"Mali04"_s, u"تاريخ سند"_s, 12},
                {u"nameBes"_s, u"(از) حساب بانکي"_s, 25},
                {u"nameBed"_s, u"(به) حساب بانکي"_s, 25},
                {u"Mali08"_s, u"شماره چک / پيگيري"_s, 15},
                {u"Mali09"_s, u"تاريخ چک"_s, 12},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Mali10"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'G'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// Bedehkar is the name of the debtor account, the side that the cash box in Acct02 pays. The bank,
// branch and slip columns come after the amount here, so Mali05 is the fifth column and total1
// goes with 'E', as for cash receipts.
bool ExportCashPaymentsToExcel(QAbstractItemModel &model, const QString &fileName,
                               const QString &total1)
{
    static const ExportDescription description{
        .title = u"پرداخت نقدي"_s,
        .sheetName = u"پرداخت نقدي"_s,
        .columns =
            {
                {u"Mali01"_s, u"شماره سند"_s, 14},
                {u"Mali04"_s, u"تاريخ سند"_s, 12},
                {u"Acct02"_s, u"(از) صندوق"_s, 20},
                {u"Bedehkar"_s, u"نام حساب بدهکار "_s, 20},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Bank02"_s, u"نام بانک"_s, 15},
                {u"Mali12"_s, u"نام شعبه"_s, 15},
                {u"Mali13"_s, u"شماره فيش"_s, 15},
                {u"Mali10"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'E'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// The totals go by position: total1 is the amount paid ('D'), total2 the additions ('E'), total3
// the deductions ('F') and total4 the whole amount ('G'). All are strings, so the compiler accepts
// them in any order; note that SFact07 stands before SFact06.
bool ExportPurchaseInvoicesToExcel(QAbstractItemModel &model, const QString &fileName,
                                   const QString &total1, const QString &total2,
                                   const QString &total3, const QString &total4)
{
    static const ExportDescription description{
        .title = u"ليست فاکتورهاي خريد"_s,
        .sheetName = u"فاکتور هاي خريد"_s,
        .columns =
            {
                {u"SFact01"_s, u"شماره فاکتور"_s, 20},
                {u"SFact03"_s, u"تاريخ"_s, 12},
                {u"Cust02"_s, u"نام طرف حساب"_s, 25},
                {u"Price_Pardakhti"_s, u"مبلغ پرداختي"_s, 25},
                {u"SFact07"_s, u"اضافات"_s, 25},
                {u"SFact06"_s, u"کسورات"_s, 25},
                {u"SFact05"_s, u"مبلغ کل"_s, 25},
                {u"SFact08"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'D', 'E', 'F', 'G'},
    };
    return exportSheet(description, model, fileName, {total1, total2, total3, total4});
}

// The first four totals stand as for purchase invoices; total5 is the cash amount, SFact10, at
// 'H', just before the notes. Letters and texts must stay equal in number, five of each here.
bool ExportReturnedInvoicesToExcel(QAbstractItemModel &model, const QString &fileName,
                                   const QString &total1, const QString &total2,
                                   const QString &total3, const QString &total4,
                                   const QString &total5)
{
    static const ExportDescription description{
        .title = u"ليست فاکتورهاي مرجوعي"_s,
        .sheetName = u"فاکتور هاي مرجوعي"_s,
        .columns =
            {
                {u"SFact01"_s, u"شماره فاکتور"_s, 20},
                {u"SFact03"_s, u"تاريخ"_s, 12},
                {u"Cust02"_s, u"نام طرف حساب"_s, 25},
                {u"Price_Pardakhti"_s, u"مبلغ پرداختي"_s, 25},
                {u"SFact07"_s, u"اضافات"_s, 25},
                {u"SFact06"_s, u"کسورات"_s, 25},
                {u"SFact05"_s, u"مبلغ کل"_s, 25},
                {u"SFact10"_s, u"مبلغ نقدي"_s, 25},
                {u"SFact08"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'D', 'E', 'F', 'G', 'H'},
    };
    return exportSheet(description, model, fileName, {total1, total2, total3, total4, total5});
}

// The money goes from cash box to account, so Acct02 stands before BAcc12. Only the slip number,
// Mali13, comes between them and the amount, which makes Mali05 the sixth column and 'F' its
// letter.
bool ExportCashBoxToBankToExcel(QAbstractItemModel &model, const QString &fileName,
                                const QString &total1)
{
    static const ExportDescription description{
        .title = u"صندوق به بانک"_s,
        .sheetName = u"صندوق به بانک"_s,
        .columns =
            {
                {u"Mali01"_s, u"شماره سند"_s, 14},
                {u"Mali04"_s, u"تاريخ سند"_s, 12},
                {u"Acct02"_s, u"(از) صندوق"_s, 20},
                {u"BAcc12"_s, u"(به) حساب بانکي"_s, 40},
                {u"Mali13"_s, u"شماره فيش"_s, 17},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Mali10"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'F'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// The reverse of the cash box to bank list: the account comes first as the source, the cash box
// second as the target. The cheque or tracking number and the cheque's date follow the amount
// here, so total1 goes with 'E'.
bool ExportBankToCashBoxToExcel(QAbstractItemModel &model, const QString &fileName,
                                const QString &total1)
{
    static const ExportDescription description{
        .title = u"بانک به صندوق"_s,
        .sheetName = u"گزارش بانک به صندوق"_s,
        .columns =
            {
                {u"Mali01"_s, u"شماره سند"_s, 14},
                {u"Mali04"_s, u"تاريخ سند"_s, 12},
                {u"BAcc12"_s, u"(از) حساب بانکي"_s, 25},
                {u"Acct02"_s, u"(به) صندوق"_s, 25},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Mali08"_s, u"شماره چک / پيگيري"_s, 15},
                {u"Mali09"_s, u"تاريخ چک"_s, 12},
                {u"Mali10"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'E'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// total1 goes with 'G', as in the bank to bank list: the payer, the receiver, a number and a
// cheque date stand between the document's date and the amount. BedName is the receiver. In the
// bank to cash box list Mali08 and Mali09 come after the amount instead, so the letters differ.
bool ExportPaidChequesToExcel(QAbstractItemModel &model, const QString &fileName,
                              const QString &total1)
{
    static const ExportDescription description{
        .title = u"پرداخت-چک"_s,
        .sheetName = u"گزارش پرداخت چک"_s,
        .columns =
            {
                {u"Mali01"_s, u"شماره سند"_s, 14},
                {u"Mali04"_s, u"تاريخ سند"_s, 12},
                {u"BAcc12"_s, u"(از) حساب بانکي"_s, 25},
                {u"BedName"_s, u"(به) دريافت کننده"_s, 25},
                {u"Mali08"_s, u"شماره چک / پيگيري"_s, 15},
                {u"Mali09"_s, u"تاريخ چک"_s, 12},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Mali10"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'G'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// Mali07 is in the received cheques list too, but with a different word list:
// ChequeStateOnChequeForms here, ChequeState there. This list has no document number and passes no
// total, although it shows the amount.
bool ExportSpentChequesToExcel(QAbstractItemModel &model, const QString &fileName)
{
    static const ExportDescription description{
        .title = u"خرج چک"_s,
        .sheetName = u"خرج چک"_s,
        .columns =
            {
                {u"Cust02"_s, u"نام طرف حساب"_s, 25},
                {u"Mali09"_s, u"تاريخ چک"_s, 12},
                {u"Mali08"_s, u"شماره چک"_s, 18},
                {u"Bank02"_s, u"نام بانک"_s, 18},
                {u"Mali12"_s, u"شعبه"_s, 18},
                {u"Mali19"_s, u"شماره حساب"_s, 25},
                {u"Mali05"_s, u"مبلغ"_s, 25},
                {u"Mali07"_s,
                 u"وضعيت چک"_s,
                 15,
                 {},
                 codeWords(CodeColumn::ChequeStateOnChequeForms)},
            },
    };
    return exportSheet(description, model, fileName);
}

// Cust02 is headed as the employee's name here, where other lists head it as the party: the same
// field serves both. Normal work, overtime, shortfall and missions each have an amount column,
// Sal09, Sal12, Sal15 and Sal18, and none of them is added up here.
bool ExportSalaryListToExcel(QAbstractItemModel &model, const QString &fileName,
                             const QString &total1)
{
    static const ExportDescription description{
        .title = u"ليست حقوق"_s,
        .sheetName = u"ليست حقوقي"_s,
        .columns =
            {
                {u"Sal01"_s, u"شماره سند"_s, 14},
                {u"Sal03"_s, u"تاريخ سند"_s, 12},
                {u"Cust02"_s, u"نام کارمند"_s, 25},
                {u"Sal04"_s, u"تاريخ شروع"_s, 12},
                {u"Sal05"_s, u"تاريخ پايان"_s, 12},
                {u"Sal09"_s, u"مبلغ کل کار عادي"_s, 20},
                {u"Sal12"_s, u"مبلغ کل اضافه کار"_s, 20},
                {u"Sal15"_s, u"مبلغ کل کسر کار"_s, 20},
                {u"Sal18"_s, u"مبلغ کل ماموريت"_s, 20},
                {u"Sal06"_s, u"توضيحات"_s, 45},
            },
        .totalColumns = {'J'},
    };
    return exportSheet(description, model, fileName, {total1});
}

// The amount paid is PricePardakhti here, without the underscore of Price_Pardakhti in the
// purchase and returned lists. Deductions, SFact06, also come before additions, SFact07, the
// reverse of those lists, so neither names nor column order can be copied between them. Seven
// columns are amounts, yet no totals are passed. It is the one list that asks for
// DateAlignment::Centre.
bool ExportSalesInvoicesToExcel(QAbstractItemModel &model, const QString &fileName)
{
    static const ExportDescription description{
        .title = u"فاکتور هاي فروش"_s,
        .sheetName = u"فاکتور فروش"_s,
        .columns =
            {
                {u"SFact01"_s, u"شماره فاکتور"_s, 15},
                {u"SFact03"_s, u"تاريخ"_s, 12},
                {u"Cust02"_s, u"نام طرف حساب"_s, 25},
                {u"SaleT02"_s, u"مدل فروش"_s, 15},
                {u"PricePardakhti"_s, u"مبلغ پرداختي"_s, 25},
                {u"PriceMande"_s, u"مانده فاکتور"_s, 25},
                {u"SFact05"_s, u"مبلغ کل"_s, 25},
                {u"SFact19"_s, u"تخفيف"_s, 25},
                {u"SFact06"_s, u"کسورات"_s, 25},
                {u"SFact07"_s, u"اضافات"_s, 25},
                {u"SFact23"_s, u"هزينه پيک"_s, 25},
            },
        .dateAlignment = ExportDescription::DateAlignment::Centre,
    };
    return exportSheet(description, model, fileName);
}
