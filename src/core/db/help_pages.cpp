// The help pages: the keyboard shortcuts each form lists from its help entry.
// Rows of form type 0 are shown on every form; the others on the forms whose menu
// codes they carry, grouped by the kind of form, since forms of one kind share
// their keys.

#include "core/db/query.h"

#include <QSqlDatabase>

#include <vector>

namespace {

struct HelpKey {
    const char *title;
    const char *keys;
};

struct HelpGroup {
    std::vector<int> formTypes;
    std::vector<HelpKey> keys;
};

std::vector<HelpGroup> helpGroups()
{
    return {
        // Keys every form shares.
        {{0}, {{"انصراف", "Esc"}, {"راهنماي کليدهاي ميانبر", "Ctrl+F1"}}},
        // Registers of master data.
        {{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
          112, 113, 114, 115, 137, 161, 162, 164, 165, 166, 167, 168},
         {{"جديد", "F4"}, {"ثبت", "F2"}, {"حذف", "Ctrl+Del"}}},
        // Lists of documents with their receipts.
        {{116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126,
          127, 128, 129, 130, 131, 132, 134, 138, 139, 163, 178},
         {{"جديد", "F4"},
          {"ويرايش", "F2"},
          {"حذف", "Ctrl+Del"},
          {"چاپ", "Ctrl+P"},
          {"چاپ رسيد", "Ctrl+R"},
          {"طراحي چاپ", "Ctrl+Alt+P"},
          {"طراحي رسيد", "Ctrl+Alt+R"},
          {"ارسال به اکسل", "Ctrl+E"},
          {"جستجو", "F3"},
          {"جستجو", "Ctrl+S"}}},
        // Reports and charts.
        {{140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154,
          155, 156, 157, 158, 159, 160, 169, 170, 171, 172, 173, 174, 175, 176},
         {{"چاپ گزارش", "Ctrl+P"},
          {"خروجي اکسل", "Ctrl+E"},
          {"طراحي چاپ", "Ctrl+Alt+P"},
          {"جستجو", "F3"},
          {"جستجو", "Ctrl+S"}}},
        // The keyboard sales screen.
        {{135},
         {{"جديد", "F4"},
          {"ثبت", "F2"},
          {"ثبت و چاپ", "F5"},
          {"ثبت و تسويه نقدي", "F6"},
          {"ثبت و تسويه (کارتخوان)", "F7"},
          {"ارسال با پيک", "Ctrl+T"},
          {"تعداد کالا", "Ctrl+C"},
          {"چاپ فاکتور A5", "Ctrl+2"},
          {"چاپ فاکتور Pos", "Ctrl+3"},
          {"مدل فروش", "Shift+S"},
          {"شماره ميز", "Shift+M"},
          {"نام مشتري", "Shift+C"},
          {"سطر جديد", "Shift+N"},
          {"جديد-كد غذا", "Ctrl+N"},
          {"افزايش تعداد", "Shift+1"},
          {"کاهش تعداد", "Shift+2"},
          {"حذف سطر", "Ctrl+D"},
          {"حذف همه", "Ctrl+Del"}}},
        // The touch sales screen.
        {{136},
         {{"جديد", "F4"},
          {"ثبت", "F2"},
          {"ثبت و چاپ", "F5"},
          {"ثبت و تسويه نقدي", "F6"},
          {"ثبت و تسويه (کارتخوان)", "F7"},
          {"ارسال با پيک", "Ctrl+T"},
          {"تعداد کالا", "Ctrl+C"},
          {"چاپ فاکتور Pos", "Ctrl+3"},
          {"مدل فروش", "Shift+S"},
          {"شماره ميز", "Shift+M"},
          {"نام مشتري", "Shift+C"},
          {"سطر جديد", "Shift+N"},
          {"جديد-كد غذا", "Ctrl+N"},
          {"افزايش تعداد", "Shift+1"},
          {"کاهش تعداد", "Shift+2"},
          {"حذف سطر", "Ctrl+D"},
          {"حذف همه", "Ctrl+Del"}}},
        // The purchase invoice.
        {{133},
         {{"جديد", "F4"}, {"ثبت", "F2"}, {"ثبت و چاپ", "Ctrl+P"}, {"طراحي چاپ", "Ctrl+Alt+P"}}},
    };
}

} // namespace

void insertHelpPages(const QSqlDatabase &db)
{
    SqlStatement insert(
        db,
        QStringLiteral("INSERT INTO BShortcut (FormType, Title, Keys) VALUES (:p1, :p2, :p3)"));
    for (const HelpGroup &group : helpGroups())
        for (int formType : group.formTypes)
            for (const HelpKey &key : group.keys)
                insert.exec({{"p1", formType},
                             {"p2", QString::fromUtf8(key.title)},
                             {"p3", QString::fromUtf8(key.keys)}});
}
