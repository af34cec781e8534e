/*
 * Builds the small dialog that takes a food code and a quantity, and accepts it once a code is
 * there. The caller reads the entry from the public edits after acceptance.
 */
#include "sales/insert_row_code.h"

#include "core/desktop.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/titlebar.h"

#include <QVBoxLayout>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

Tfr_insert_row_code::Tfr_insert_row_code(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_insert_row_code"_s);
    setTitle(u"جديد-كد غذا"_s);
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);
    FieldGrid rows(bodyLayout());
    ed_code = rows.edit(u"كد غذا "_s, u"ed_code"_s, 500);
    ed_count = rows.number(u"تعداد "_s, u"ed_count"_s);
    ed_count->setMaxLength(6);
    // A quantity left empty becomes 1 when editing ends; a typed 0 is not replaced here.
    connect(ed_count, &QLineEdit::editingFinished, this, [this] {
        if (ed_count->text().isEmpty())
            ed_count->setText(u"1"_s);
    });
    QAction *confirm = addCommand(u"act_ok"_s, Qt::Key_F2, &Tfr_insert_row_code::btn_okClick);
    btn_ok = addButton(u"btn_ok"_s, u"تاييد   F2"_s, confirm);
    setClientSize(QSize(320, 150));
}

void Tfr_insert_row_code::btn_okClick()
{
    // A code of blanks counts as none: the dialog stays open with the focus back on the code.
    if (ed_code->text().trimmed().isEmpty()) {
        ShowMsg(u"پيام"_s, u"كد غذا را وارد نمائيد"_s);
        ed_code->setFocus();
        return;
    }
    accept();
}
