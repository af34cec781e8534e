/*
 * Lets the user pick a workbook, say which columns hold what, and append its rows as parties or
 * menu items. Choosing a file fills m_grid, and showGrid mirrors it in the table widget. Saving
 * runs the subclass's checkSettings, asks for confirmation and calls the subclass's runImport,
 * which hands the grid and the box contents to the store; the base form then reports the result.
 * The subclasses add their own boxes in their constructors, which relies on the base constructor
 * having built the field rows first.
 */
#include "catalog/ImportExcel.h"

#include "catalog/register.h"
#include "catalog/register_store.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/db/connection.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/wait.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "export/workbook_reader.h"
#include "core/form_registry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void registerImportForms()
{
    // The registered keys carry a leading T, while the object names and the form names used for
    // logging are fr_ImportExcel and fr_ImportExcelFood.
    FormRegistration(u"Tfr_ImportExcel"_s, modalForm<Tfr_ImportExcel>());
    FormRegistration(u"Tfr_ImportExcelFood"_s, modalForm<Tfr_ImportExcelFood>());
}

namespace {

// The wait form for one reading or import: shown at 5, stepped by one while below 95,
// at 100 and closed on every way out.
class ImportProgress {
public:
    ImportProgress() : m_form(frm_wait())
    {
        m_form->show();
        set(5);
    }
    // Running in the destructor closes the wait form on an early return or an exception as well.
    ~ImportProgress()
    {
        set(100);
        m_form->close();
    }
    // A copy would close the same wait form a second time, while the original was still at work.
    ImportProgress(const ImportProgress &) = delete;
    ImportProgress &operator=(const ImportProgress &) = delete;

    void step()
    {
        // From 5, ninety steps bring the bar to 95. Later steps change nothing and process no
        // events; the jump to 100 is left to the destructor.
        if (m_form->bar->value() < 95)
            set(m_form->bar->value() + 1);
    }

private:
    void set(int position)
    {
        m_form->bar->setValue(position);
        // The reading and the import block this thread, so the bar is redrawn only if events are
        // processed here. User input is held back so that a click cannot start a second import
        // inside the running one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    Tfrm_wait *m_form;
};

DigitEdit *numberBox(FieldGrid &rows, const QString &caption, const QString &name,
                     const QString &text)
{
    DigitEdit *box = rows.number(caption, name);
    box->setText(text);
    return box;
}

} // namespace

ImportExcelForm::ImportExcelForm(const QString &formName, const QString &nameCaption,
                                 QWidget *parent)
    : Tfr_TemplateSmall(parent), m_formName(formName)
{
    setObjectName(formName);
    setClientSize({560, 560});
    N1->setVisible(false);
    N2->setVisible(false);
    N5->setVisible(false);

    btn_excell = new QPushButton(u"انتخاب فايل اکسل"_s, this);
    btn_excell->setObjectName(u"btn_excell"_s);
    connect(btn_excell, &QPushButton::clicked, this, &ImportExcelForm::btn_excellClick);
    auto *top = new QHBoxLayout;
    top->addWidget(btn_excell);
    top->addStretch(1);
    bodyLayout()->addLayout(top);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    bodyLayout()->addWidget(StringGrid1, 1);

    // Built after the table so that the rows land below it. It must exist before a subclass
    // constructor calls fields(), which dereferences the pointer unchecked.
    m_fields = std::make_unique<FieldGrid>(bodyLayout());
    ed_code = numberBox(*m_fields, u"شماره ستون كد :"_s, u"ed_code"_s, u"1"_s);
    ed_name = numberBox(*m_fields, nameCaption, u"ed_name"_s, u"2"_s);
    ed_satr = numberBox(*m_fields, u"شروع از سطر : "_s, u"ed_satr"_s, u"2"_s);

    QAction *act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &ImportExcelForm::btn_sabtClick);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت   F2"_s, act_sabt);
    showGrid();
}

// Defined here because the header only forward-declares FieldGrid, and the unique_ptr needs the
// complete type to delete it.
ImportExcelForm::~ImportExcelForm() = default;

void ImportExcelForm::FormShow()
{
    // The groups are filled on showing, not in the base constructor: there the virtual call could
    // not reach the subclass, and cmb_group would still be null.
    guardedRun(m_formName, [this] { fillGroups(); });
    Tfr_TemplateSmall::FormShow();
}

// The constant result lets a check show its message, move the focus and stop the import in a
// single return statement. Without a widget the focus is not moved.
bool ImportExcelForm::refuse(const QString &text, QWidget *focus)
{
    ShowMsg(u"پيام"_s, text);
    if (focus)
        focus->setFocus();
    return false;
}

void ImportExcelForm::btn_excellClick()
{
    const QString path =
        Desktop::instance().openFileName(QString(), QString(), u"Excel File (*.xls *.xlsx)"_s);
    // An empty path means that no file was chosen; the grid then keeps what it had.
    if (!path.isEmpty())
        ReadWorkbookIntoGrid(path.trimmed());
}

// m_grid is replaced whether the reading succeeds or not, so after a failure the rows of an
// earlier workbook are gone too. The inner block ends the progress display before the error
// message appears.
bool ImportExcelForm::ReadWorkbookIntoGrid(const QString &path, int sheet)
{
    WorksheetTexts texts;
    QString error;
    bool read = false;
    {
        ImportProgress progress;
        read = readWorksheet(path, sheet, texts, error);
        // A file that is no workbook leaves nothing behind to import by mistake.
        m_grid = read ? ImportGrid(texts) : ImportGrid();
        showGrid();
    }
    if (!read)
        ShowMsg(u"خطا"_s, error);
    return read;
}

// Row 0 of m_grid supplies the column titles and the rows after it the lines. Grid row 2 goes to
// table index 1, which the table's default row header numbers 2, so the number beside a line is
// its row in m_grid.
void ImportExcelForm::showGrid()
{
    // clear() drops the cells and the titles but keeps the dimensions, so both counts are set anew
    // each time.
    StringGrid1->clear();
    StringGrid1->setColumnCount(ImportGrid::Columns);
    StringGrid1->setRowCount(m_grid.rowCount() - 1);
    QStringList titles;
    for (int c = 0; c < ImportGrid::Columns; ++c)
        titles.append(m_grid.cell(0, c));
    StringGrid1->setHorizontalHeaderLabels(titles);
    // Column 0 only numbers the columns; it never holds a cell.
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int r = 1; r < m_grid.rowCount(); ++r)
        for (int c = 1; c < ImportGrid::Columns; ++c)
            StringGrid1->setItem(r - 1, c, new QTableWidgetItem(m_grid.cell(r, c)));
}

void ImportExcelForm::btn_sabtClick()
{
    // checkSettings has already told the user what is missing, so nothing more is said here.
    if (!checkSettings())
        return;
    if (AskYesNo(u"تاييد"_s, u" آيا از ثبت اطمينان داريد ؟؟"_s) != Desktop::Yes)
        return;
    ImportResult result;
    {
        // The step callback refers to this local object, so runImport may call it only while it
        // runs. Leaving the block closes the wait form before a result message opens.
        ImportProgress progress;
        result = runImport([&progress] { progress.step(); });
    }
    const QString row = u"\n"_s + u"سطر : "_s + QString::number(result.row);
    switch (result.outcome) {
    case ImportResult::Finished:
        ShowMsg(u"پيام"_s, u"عمليات ثبت با موفقيت انجام گرفت"_s);
        break;
    case ImportResult::DuplicateCode:
        ShowMsg(u"پيام"_s, u"کد تکراري مي باشد نام مشتري : "_s + result.name + row);
        ed_code->setFocus();
        break;
    case ImportResult::BadRow:
        // Row 0 stands for no particular row and is left out of the message; row 7 would add a
        // second line with that number.
        ShowMsg(u"خطا"_s, u"عدم ثبت اطلاعات"_s + (result.row ? row : QString()));
        break;
    }
    // An error text is logged whatever the outcome was, and only after the user has closed the
    // message.
    if (!result.error.isEmpty())
        Tfr_dm::instance().Log(m_formName, result.error);
}

Tfr_ImportExcel::Tfr_ImportExcel(QWidget *parent)
    : ImportExcelForm(u"fr_ImportExcel"_s, u"شماره ستون نام و نام خانوادگي :"_s, parent)
{
    setTitle(u"ورود اطلاعات مشتري از فايل اكسل     "_s);
    cmb_group = fields().combo(u"نام گروه :"_s, u"cmb_group"_s);
    cmb_kind = new QComboBox(this);
    // The position of an item is its role code: the index goes into the import settings as it is
    // and is compared with kindCode(PartyRole::Employee). Reordering the items would store wrong
    // roles.
    cmb_kind->addItems({u"خريدار"_s, u"فروشنده"_s, u"انباردار"_s, u"کارمند"_s, u"صندوقدار"_s});
    // No role is preselected, so checkSettings can insist on a deliberate choice.
    cmb_kind->setCurrentIndex(-1);
    fields().add(u"نوع طرف حساب :"_s, cmb_kind);
    cmb_kind->setObjectName(u"cmb_kind"_s);
    pnl_kind = new QWidget(this);
    pnl_kind->setObjectName(u"pnl_kind"_s);
    FieldGrid kindRows(pnl_kind);
    cmb_kind_p = new QComboBox(pnl_kind);
    cmb_kind_p->addItems({u"پرسنل"_s, u"پيک"_s});
    cmb_kind_p->setCurrentIndex(-1);
    kindRows.add(u"نوع کارمند :"_s, cmb_kind_p);
    cmb_kind_p->setObjectName(u"cmb_kind_p"_s);
    // The panel gets a new row below the existing ones; a column span of -1 stretches it to the
    // last column.
    fields().layout()->addWidget(pnl_kind, fields().layout()->rowCount(), 0, 1, -1);
    pnl_kind->hide();
    auto *note = new QLabel(
        u"* در صورتيكه مي خواهيد كد بصورت اتومات ذخيره شود شماره ستون آنرا صفر بدهيد."_s, this);
    note->setWordWrap(true);
    bodyLayout()->addWidget(note);
    connect(cmb_kind, &QComboBox::currentIndexChanged, this, &Tfr_ImportExcel::showEmployeeKind);
}

void Tfr_ImportExcel::showEmployeeKind()
{
    pnl_kind->setVisible(cmb_kind->currentIndex() == kindCode(PartyRole::Employee));
}

void Tfr_ImportExcel::fillGroups()
{
    cmb_group->fill(u"select * from BCustomerGroup"_s, u"CustG01"_s, u"CustG02"_s);
}

bool Tfr_ImportExcel::checkSettings()
{
    if (!cmb_group->hasChoice())
        return refuse(u"نام گروه را انتخاب نمائيد"_s, cmb_group);
    if (cmb_kind->currentIndex() < 0)
        return refuse(u"لطفا نوع را انتخاب نمائيد"_s, cmb_kind);
    // The kind of employee is asked for only when the role is employee, the one case in which its
    // panel is visible.
    if (cmb_kind->currentIndex() == kindCode(PartyRole::Employee) &&
        cmb_kind_p->currentIndex() < 0)
        return refuse(u"لطفا نوع کارمند را انتخاب نمائيد"_s, cmb_kind_p);
    if (ed_satr->text().isEmpty())
        return refuse(u"شماره سطر شروع را وارد نمائيد"_s);
    if (ed_code->text().isEmpty())
        return refuse(u"شماره ستون كد را وارد نمائيد"_s);
    if (ed_name->text().isEmpty())
        return refuse(u"شماره ستون نام ونام خانوادگي را وارد نمائيد"_s);
    return true;
}

ImportResult Tfr_ImportExcel::runImport(const std::function<void()> &step)
{
    PartyImport settings;
    settings.startRow = ed_satr->text();
    settings.codeColumn = ed_code->text();
    settings.nameColumn = ed_name->text();
    settings.group = cmb_group->code();
    settings.role = cmb_kind->currentIndex();
    // For other roles this is -1 or a choice made earlier while the panel was visible, because
    // hiding the panel does not reset the combo.
    settings.employeeKind = cmb_kind_p->currentIndex();
    // The date is taken once, so a run that passes midnight still uses a single date.
    return importParties(mainConnection(), grid(), settings, JalaliToday(), step);
}

Tfr_ImportExcelFood::Tfr_ImportExcelFood(QWidget *parent)
    : ImportExcelForm(u"fr_ImportExcelFood"_s, u"شماره ستون نام غذا :"_s, parent)
{
    setTitle(u"ورود اطلاعات غذا ها از اکسل"_s);
    ed_price = fields().number(u"شماره ستون قيمت فروش :"_s, u"ed_price"_s);
    ed_price->setText(u"3"_s);
    cmb_group = fields().combo(u"گروه غذايي :"_s, u"cmb_group"_s);
}

void Tfr_ImportExcelFood::fillGroups()
{
    cmb_group->fill(titleListSql(TitleRegister::FoodGroup), u"FoodG01"_s, u"FoodG02"_s);
}

// Only missing entries are caught here. The row and column numbers go on to importFoods as the
// text that was typed.
bool Tfr_ImportExcelFood::checkSettings()
{
    if (!cmb_group->hasChoice())
        return refuse(u"نام گروه را انتخاب نمائيد"_s, cmb_group);
    if (ed_satr->text().isEmpty())
        return refuse(u"شماره سطر شروع را وارد نمائيد"_s);
    if (ed_code->text().isEmpty())
        return refuse(u"شماره ستون كد را وارد نمائيد"_s);
    if (ed_name->text().isEmpty())
        return refuse(u"شماره ستون نام غذا را وارد نمائيد"_s);
    if (ed_price->text().isEmpty())
        return refuse(u"شماره ستون مبلغ فروش را وارد نمائيد"_s);
    return true;
}

ImportResult Tfr_ImportExcelFood::runImport(const std::function<void()> &step)
{
    FoodImport settings;
    settings.startRow = ed_satr->text();
    settings.codeColumn = ed_code->text();
    settings.nameColumn = ed_name->text();
    settings.priceColumn = ed_price->text();
    settings.group = cmb_group->code();
    return importFoods(mainConnection(), grid(), settings, step);
}
