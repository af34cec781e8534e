/*
 * Assigns the machine's printers to kinds of bill, with a copy count for each, and lists the
 * assignments in a grid. Each showing opens the grid and reloads the printer names. A save checks
 * the three inputs from top to bottom, stores the row through AddPrinterRow, writes an audit
 * entry, reopens the grid and empties the inputs. A delete works on the grid's row and ignores the
 * inputs. Database work runs inside guardedRun, and a false result from it ends the save and keeps
 * the delete from being audited.
 */
#include "shell/tanzimat_printer.h"

#include "core/db/errors.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kind_words.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "core/form_registry.h"
#include "shell/printer_store.h"
#include "shell/register.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

Tfr_Tanzimat_printer::Tfr_Tanzimat_printer(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(QStringLiteral("fr_Tanzimat_printer"));
    setTitle(QStringLiteral(" تنظيمات پرينتر               "));
    // The pop-up offers only the help entry.
    for (QAction *entry : {N1, N2, N4})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    rows.add(QStringLiteral("نام پرينتر :"), cmb_printers);
    rows.markRequired();
    // The position in this list is what a save stores, and the grid turns TanzP03 back into words
    // with the same list. Reordering it would change the meaning of rows already stored.
    cmb_factor = new QComboBox(this);
    cmb_factor->setObjectName(QStringLiteral("cmb_factor"));
    for (const QString &list : codeWords(CodeColumn::PrintList))
        cmb_factor->addItem(list);
    rows.add(QStringLiteral("عنوان فاکتور :"), cmb_factor);
    rows.markRequired();
    ed_count = rows.number(QStringLiteral("تعداد پرينت :"), QStringLiteral("ed_count"));
    // Three characters keep the count at 999 or below, so the cast to int in btn_sabtClick cannot
    // overflow.
    ed_count->setMaxLength(3);
    rows.markRequired();

    lbl_noPrinter = new QLabel(QStringLiteral("هيچ پرينتري روي اين کامپيوتر نصب نشده است."), this);
    lbl_noPrinter->setObjectName(QStringLiteral("lbl_noPrinter"));
    lbl_noPrinter->setStyleSheet(QStringLiteral("color: maroon;"));
    lbl_noPrinter->setWordWrap(true);
    lbl_noPrinter->hide();
    bodyLayout()->addWidget(lbl_noPrinter);

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("TanzP02"), QStringLiteral("نام پرينتر"), 170},
        {QStringLiteral("TanzP03"),
         QStringLiteral("فاکتور"),
         150,
         StripedGrid::Text,
         {},
         codeWords(CodeColumn::PrintList)},
        {QStringLiteral("TanzP04"), QStringLiteral("تعداد"), 50, StripedGrid::Number},
    });
    bodyLayout()->addWidget(DBGrid1, 1);

    // The actions are kept as members because FormShow hands act_del to enableByRights. Each
    // button is built on the same action as its shortcut key.
    act_sabt =
        addCommand(QStringLiteral("act_sabt"), Qt::Key_F2, &Tfr_Tanzimat_printer::btn_sabtClick);
    act_new =
        addCommand(QStringLiteral("act_new"), Qt::Key_F4, &Tfr_Tanzimat_printer::btn_newClick);
    act_del = addCommand(QStringLiteral("act_del"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         &Tfr_Tanzimat_printer::btn_delClick);
    addButton(QStringLiteral("btn_sabt"), QStringLiteral("ثبت    F2"), act_sabt);
    addButton(QStringLiteral("btn_new"), QStringLiteral("جديد   F4"), act_new);
    addButton(QStringLiteral("btn_del"), QStringLiteral("حذف Ctrl+Del"), act_del);
}

void Tfr_Tanzimat_printer::FormShow()
{
    openGrid();
    // Emptied first, or a second showing would list every printer twice.
    cmb_printers->clear();
    cmb_printers->addItems(Desktop::instance().printerNames());
    lbl_noPrinter->setVisible(cmb_printers->count() == 0);
    // Filling an empty combo selects its first item. Going back to -1 makes the user choose, and
    // btn_sabtClick recognises a missing choice by the negative index.
    cmb_printers->setCurrentIndex(-1);
    cmb_factor->setCurrentIndex(-1);
    enableByRights(MenuCode, {.remove = act_del});
    Tfr_TemplateSmall::FormShow();
}

// Closes what openGrid opened before the base class ends the form.
void Tfr_Tanzimat_printer::done(int result)
{
    DBGrid1->close();
    Tfr_TemplateSmall::done(result);
}

void Tfr_Tanzimat_printer::openGrid()
{
    guardedRun(objectName(),
               [this] { DBGrid1->open(Tfr_dm::instance().connection(), Tfr_dm::qry_printer()); });
}

void Tfr_Tanzimat_printer::btn_newClick()
{
    cmb_printers->setCurrentIndex(-1);
    cmb_factor->setCurrentIndex(-1);
    ed_count->clear();
    cmb_printers->setFocus();
}

void Tfr_Tanzimat_printer::btn_sabtClick()
{
    // A save here can only add a row, so the insert right is the one asked for.
    if (!checkSaveRight(MenuCode, FormMode::Insert))
        return;
    if (cmb_printers->currentIndex() < 0) {
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("لطفا نام پرينتر را وارد نمائيد"));
        cmb_printers->setFocus();
        return;
    }
    if (cmb_factor->currentIndex() < 0) {
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("لطفا عنوان فاکتور را انتخاب نمائيد"));
        cmb_factor->setFocus();
        return;
    }
    if (ed_count->text().isEmpty()) {
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("لطفا تعداد چاپ را تعيين نمائيد"));
        ed_count->setFocus();
        return;
    }
    // Copied before btn_newClick empties the combos; the audit entry below names the same row that
    // was stored.
    const PrinterRow row{cmb_printers->currentText(), cmb_factor->currentIndex()};
    // Filled in by the lambda. A failed run leaves through the return below, so this starting
    // value is never taken for an answer.
    PrinterSave saved = PrinterSave::Duplicate;
    if (!guardedRun(objectName(), [&] { saved = AddPrinterRow(row, int(ed_count->number())); }))
        return;
    // The inputs keep their entries here, so the user can alter one and save again.
    if (saved == PrinterSave::Duplicate) {
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("اطلاعات تکراري مي باشد"));
        return;
    }
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, printerAuditPlace(title(), row), QStringLiteral("ثبت"));
    openGrid();
    btn_newClick();
}

void Tfr_Tanzimat_printer::btn_delClick()
{
    if (DBGrid1->rowCount() == 0)
        return;
    // Without a chosen row the grid stands on its first row.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    // The id is taken before the question is asked, so the answer applies to the row that was
    // current at that moment.
    const int rowId = DBGrid1->record(row).value(QStringLiteral("TanzP01")).toInt();
    if (AskYesNo(QStringLiteral("اخطار"), QStringLiteral("آيا رکورد مورد نظر حذف شود ؟؟")) !=
        Desktop::Yes)
        return;
    std::optional<PrinterRow> deleted;
    // The audit names the row that went, and only a row that went.
    if (guardedRun(objectName(), [&] { deleted = DeletePrinterRow(rowId); }) && deleted) {
        Tfr_dm &dm = Tfr_dm::instance();
        dm.InOutUser(dm.UserCode, printerAuditPlace(title(), *deleted), QStringLiteral("حذف"));
    }
    // Reopened after a failed delete as well, so the grid shows what the table really holds.
    openGrid();
}

void registerTanzimatPrinter()
{
    FormRegistration(QStringLiteral("Tfr_Tanzimat_printer"), modalForm<Tfr_Tanzimat_printer>());
}
