/*
 * Shows one food item for entry or editing, with its recipe lines and costs, and saves, prints and
 * logs it. The recipe is not held in the widgets: every change goes through RecipeScratch to the
 * user's rows in BTemp1, and showRecipe() then redraws the grid or the cost is summed again from
 * those rows. Setting the raw-material box fires textChanged, which in turn refreshes the total. A
 * new item starts from btn_newClick(), which empties the scratch rows; an edit needs loadItem(),
 * which fills them. Saving takes a snapshot of the boxes with record(), checks it and hands it to
 * saveFood(), which copies the scratch rows into the stored recipe.
 */
#include "catalog/menu.h"

#include "catalog/Search_kala.h"
#include "catalog/catalog_print.h"
#include "catalog/register_store.h"
#include "core/amounts.h"
#include "core/dates.h"
#include "core/db/errors.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kind_words.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/editgrid.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/form_registry.h"
#include "treasury/treasury_forms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One name serves as the form's object name, as the context given to most guardedRun() calls and
// as the report's name. itemReport() and printDesign() have to agree on it, so that the design and
// the print concern the same report.
const QString kFormName = u"fr_menu"_s;
// The code handed to checkFormAccess() before the food group form is opened from here.
constexpr int kGroupMenu = 113;
// Grid positions shared by the header labels, the cells built in showRecipe() and the cellTyped
// handler. Moving a column means changing all of them together.
constexpr int kAmountColumn = 2;
constexpr int kPriceColumn = 4;

QString grouped(double value)
{
    return formatAmount(value);
}

} // namespace

// Builds the widgets first and connects them afterwards, since the handlers use boxes from several
// sections. The object names matter beyond styling: a refusal from checkFood() or saveFood() names
// its box by object name, and btn_sabtClick() looks it up with findChild().
Tfr_menu::Tfr_menu(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(kFormName);
    setTitle(u"تعريف منو غذايي"_s);
    N2->setVisible(false);

    auto *top = new QHBoxLayout;
    bodyLayout()->addLayout(top);

    // The item's boxes.
    auto *boxes = new QVBoxLayout;
    top->addLayout(boxes, 1);
    FieldGrid rows(boxes);
    ed_code = rows.number(u"کد :"_s, u"ed_code"_s);
    ed_name = rows.edit(u"نام غذا :"_s, u"ed_name"_s, 150);
    cmb_group =
        rows.comboWithButton(u"گروه غذايي :"_s, u"cmb_group"_s, u"SpeedButton5"_s, SpeedButton5);
    ed_price_sale = rows.amount(u"قيمت فروش :"_s, u"ed_price_sale"_s);
    cmb_status = new QComboBox(this);
    cmb_status->setObjectName(u"cmb_status"_s);
    // The position in this list is the stored value: record() saves the index and loadItem() sets
    // it back, so 0 is on sale and 1 is not. Reordering the entries would change the meaning of
    // saved items.
    cmb_status->addItems({u"قابل فروش"_s, u"غير قابل فروش"_s});
    rows.add(u"وضعيت :"_s, cmb_status);
    ed_Code_2 = rows.edit(u"كد دوم :"_s, u"ed_Code_2"_s, 500);
    chb_secound_fact = rows.check(u"چاپ دوم فاکتور"_s, u"chb_secound_fact"_s);
    boxes->addStretch();

    // The picture.
    auto *pictureBox = new QVBoxLayout;
    top->addLayout(pictureBox);
    img_food = new QLabel(this);
    img_food->setObjectName(u"img_food"_s);
    img_food->setFixedSize(105, 105);
    img_food->setFrameShape(QFrame::Box);
    img_food->setScaledContents(true);
    pictureBox->addWidget(img_food, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(u"سايز مناسب براي عکس \n105 * 105 پيکسل مي باشد ."_s, this);
    pictureBox->addWidget(hint);
    SpeedButton3 = new QPushButton(u"انتخاب عکس"_s, this);
    SpeedButton3->setObjectName(u"SpeedButton3"_s);
    SpeedButton4 = new QPushButton(u"حذف عکس"_s, this);
    SpeedButton4->setObjectName(u"SpeedButton4"_s);
    pictureBox->addWidget(SpeedButton3);
    pictureBox->addWidget(SpeedButton4);
    pictureBox->addStretch();

    // The recipe.
    auto *recipeTitle = new QHBoxLayout;
    recipeTitle->addWidget(new QLabel(u"نوع و مقدار تشکيل دهنده "_s, this));
    lbl_name = new QLabel(u"---"_s, this);
    lbl_name->setObjectName(u"lbl_name"_s);
    recipeTitle->addWidget(lbl_name, 1);
    SpeedButton1 = new QPushButton(u"افزودن ماده جديد"_s, this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setToolTip(u"Ins"_s);
    SpeedButton2 = new QPushButton(u"حذف سطر"_s, this);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setToolTip(u"Ctrl+Del"_s);
    recipeTitle->addWidget(SpeedButton1);
    recipeTitle->addWidget(SpeedButton2);
    bodyLayout()->addLayout(recipeTitle);

    // Starts with no rows and five columns; showRecipe() inserts the rows. The hidden id of a
    // recipe row travels in column 0 under Qt::UserRole.
    DBGrid1 = new EditGrid(0, 5, this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setHorizontalHeaderLabels(
        {u"کد"_s, u"نام ماده اوليه"_s, u"مقدار"_s, u"واحد"_s, u"قيمت"_s});
    DBGrid1->setNumberColumn(kAmountColumn);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setStyleSheet(u"QTableWidget { alternate-background-color: #E6F4FD; }"_s);
    DBGrid1->setMinimumHeight(160);
    bodyLayout()->addWidget(DBGrid1, 1);

    // The costs.
    auto *costs = new QHBoxLayout;
    bodyLayout()->addLayout(costs);
    FieldGrid costRows(costs);
    ed_hazine_first = costRows.amount(u"هزينه مواد اوليه :"_s, u"ed_hazine_first"_s);
    ed_hazine_tolid = costRows.amount(u"هزينه توليد :"_s, u"ed_hazine_tolid"_s);
    {
        auto *line = new QWidget(this);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        ed_hazine_select = new AmountEdit(line);
        ed_hazine_select->setObjectName(u"ed_hazine_select"_s);
        btn_hazine_select = new QToolButton(line);
        btn_hazine_select->setObjectName(u"btn_hazine_select"_s);
        btn_hazine_select->setText(u"..."_s);
        h->addWidget(ed_hazine_select, 1);
        h->addWidget(btn_hazine_select);
        costRows.add(u"هزينه انتخابي :"_s, line);
    }
    ed_hazine_total = costRows.edit(u"قيمت کل :"_s, u"ed_hazine_total"_s);
    // The total is derived from the three cost boxes, so it can be read here but not typed.
    ed_hazine_total->setReadOnly(true);
    ed_hazine_total->setStyleSheet(u"color: navy;"_s);
    costs->addStretch();

    // Commands and keys.
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s,
                        addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_menu::btn_newClick));
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت    F2"_s,
                         addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_menu::btn_sabtClick));
    btn_print = addButton(
        u"btn_print"_s, u"چاپ Ctrl+P"_s,
        addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P), &Tfr_menu::btn_printClick));
    addCommand(u"act_add_row"_s, Qt::Key_Insert, &Tfr_menu::SpeedButton1Click);
    addCommand(u"act_del_row"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
               &Tfr_menu::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfr_menu::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfr_menu::SpeedButton2Click);

    // The digit-only boxes lead straight to the save button.
    for (QWidget *box : std::initializer_list<QWidget *>{ed_code, ed_price_sale, ed_hazine_first,
                                                         ed_hazine_tolid})
        setEnterTarget(box, btn_sabt);

    // The zeros are set before the handlers below are connected, so building the form does not run
    // the total.
    for (AmountEdit *box : {ed_price_sale, ed_hazine_first, ed_hazine_tolid, ed_hazine_select})
        box->setText(u"0"_s);
    // An emptied box is put back to "0". That setText() fires textChanged again, and the second
    // pass takes the other branch and refreshes the total, so no separate call is needed for the
    // empty case.
    for (AmountEdit *box : {ed_hazine_first, ed_hazine_tolid, ed_hazine_select})
        connect(box, &QLineEdit::textChanged, this, [this, box](const QString &text) {
            if (text.isEmpty())
                box->setText(u"0"_s);
            else
                RecomputeTotalCost();
        });
    connect(ed_price_sale, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            ed_price_sale->setText(u"0"_s);
    });
    // The label above the recipe follows the name box, whether the name is typed or set by
    // loadItem() or btn_newClick().
    connect(ed_name, &QLineEdit::textChanged, this,
            [this] { lbl_name->setText(ed_name->text()); });
    connect(ed_Code_2, &QLineEdit::textChanged, this,
            [this] { lbl_name->setText(ed_name->text()); });

    connect(SpeedButton5, &QToolButton::clicked, this, [this] {
        if (!checkFormAccess(kGroupMenu))
            return;
        // The chosen group is noted before the list is refilled and set again afterwards, so
        // adding a group does not cost the user the current choice.
        const QVariant chosen = cmb_group->code();
        FormRegistry::open(u"Tfr_kalaGroup"_s, FormRequest{this});
        fillGroups();
        cmb_group->setCode(chosen);
    });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] {
        const QString path = Desktop::instance().openFileName(u"انتخاب عکس"_s, QString(),
                                                              u"Bitmap Files (*.bmp)"_s);
        if (path.isEmpty())
            return;
        // The file's bytes go to setPicture() unchanged, because they are what gets stored. A
        // cancelled dialog or a file that cannot be opened leaves the current picture in place.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            setPicture(file.readAll());
    });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { setPicture({}); });
    connect(btn_hazine_select, &QToolButton::clicked, this, [this] { openExpensePicker(this); });

    // Writes a typed amount to the scratch row at once, then sums the cost from the database.
    // Changes made while showRecipe() fills the grid are ignored, as they are not the user's
    // typing.
    connect(DBGrid1, &EditGrid::cellTyped, this, [this](int row, int column) {
        if (m_showingRecipe || column != kAmountColumn)
            return;
        const qint64 id = DBGrid1->item(row, 0)->data(Qt::UserRole).toLongLong();
        bool ok = false;
        // Thousands separators are stripped before parsing, so "1,250" becomes 1250. Text that is
        // still no number is dropped by redrawing the grid, which brings back the stored amount.
        const double amount = RemoveCommas(DBGrid1->item(row, column)->text()).toDouble(&ok);
        if (!ok)
            return showRecipe();
        guardedRun(kFormName, [&] { recipe().setAmount(id, amount); });
        RecomputeRawMaterialCost();
    });

    // The groups are loaded during construction, so the list is already there when loadItem() or
    // btn_newClick() sets the combo's code.
    fillGroups();
}

// Defined here and not in the header, because the header merely forward-declares QSqlQueryModel
// and the unique_ptr member needs the complete type to delete it.
Tfr_menu::~Tfr_menu() = default;

// Makes a fresh handle from the current connection and user on each call. It is cheap to do so, as
// the handle carries no rows: two handles for the same user work on the same BTemp1 rows.
RecipeScratch Tfr_menu::recipe() const
{
    auto &dm = Tfr_dm::instance();
    return RecipeScratch(dm.connection(), dm.UserCode);
}

void Tfr_menu::fillGroups()
{
    guardedRun(kFormName, [this] {
        cmb_group->fill(titleListSql(TitleRegister::FoodGroup), u"FoodG01"_s, u"FoodG02"_s);
    });
}

// In Insert mode the form resets itself. In Edit mode it relies on loadItem() having filled the
// boxes, and it locks the code, because the save finds the item's row by that code.
void Tfr_menu::FormShow()
{
    setTitle(u"تعريف منو غذايي"_s);
    if (formMode(Mode) == FormMode::Insert) {
        btn_newClick();
    } else {
        ed_code->setReadOnly(true);
        ed_name->setFocus();
    }
    Tfr_TemplateBig::FormShow();
}

// Turns the form into an empty Insert form, even when it was opened for an edit, which is why the
// code box is made writable again. It also runs after each successful insert, ready for the next
// item.
void Tfr_menu::btn_newClick()
{
    Mode = formModeText(FormMode::Insert);
    ed_code->setReadOnly(false);
    ed_code->clear();
    ed_name->clear();
    ed_Code_2->clear();
    cmb_group->setCode({});
    ed_price_sale->setText(u"0"_s);
    cmb_status->setCurrentIndex(0);
    for (AmountEdit *box : {ed_hazine_first, ed_hazine_tolid, ed_hazine_select})
        box->setText(u"0"_s);
    // Set directly, because cost boxes that already hold "0" emit no textChanged and so would not
    // refresh the total.
    ed_hazine_total->setText(u"0"_s);
    setPicture({});
    chb_secound_fact->setChecked(false);
    // Proposes a code and empties the user's scratch rows. Without the clear, the previous item's
    // recipe lines would be saved with the new item.
    guardedRun(kFormName, [this] {
        ed_code->setNumber(proposeFoodCode(Tfr_dm::instance().connection()));
        recipe().clear();
    });
    showRecipe();
    ed_code->setFocus();
}

// Fills the boxes from the stored row, then copies the stored recipe into the scratch rows and
// draws it. A code without a row leaves the boxes and the scratch rows as they were.
bool Tfr_menu::loadItem(qint64 code)
{
    return guardedRun(u"fr_ListMenu"_s, [&] {
        QSqlQuery q = sqlExec(u"SELECT * FROM BFoodMenu WHERE FoodM01 = :p1"_s, {{"p1", code}});
        if (!q.next())
            return;
        ed_code->setNumber(code);
        ed_name->setText(q.value(u"FoodM02"_s).toString());
        cmb_group->setCode(q.value(u"FoodM03"_s));
        ed_price_sale->setAmount(q.value(u"FoodM04"_s).toDouble());
        setPicture(q.value(u"FoodM05"_s).toByteArray());
        cmb_status->setCurrentIndex(q.value(u"FoodM06"_s).toInt());
        // Each of these sets fires textChanged when the text changes, so the total follows the
        // three stored costs without being read from the table.
        ed_hazine_first->setText(grouped(q.value(u"FoodM07"_s).toDouble()));
        ed_hazine_tolid->setText(grouped(q.value(u"FoodM08"_s).toDouble()));
        ed_hazine_select->setText(grouped(q.value(u"FoodM09"_s).toDouble()));
        chb_secound_fact->setChecked(q.value(u"FoodM10"_s).toInt() != 0);
        ed_Code_2->setText(q.value(u"FoodM11"_s).toString());
        // The copy has to come before showRecipe(), which reads the scratch rows and not the
        // stored recipe.
        recipe().loadStored(code);
        showRecipe();
    });
}

// Keeps the raw bytes in m_picture beside the scaled display, since record() saves the bytes. An
// empty array clears both, which is how the delete button and a new item remove the picture.
void Tfr_menu::setPicture(const QByteArray &bitmap)
{
    m_picture = bitmap;
    QPixmap pixmap;
    if (!bitmap.isEmpty())
        pixmap.loadFromData(bitmap);
    img_food->setPixmap(pixmap);
}

// Rebuilds the whole grid from the user's scratch rows, so the grid shows what a save would store.
// Other methods call it after changing those rows.
void Tfr_menu::showRecipe()
{
    m_showingRecipe = true;
    DBGrid1->setRowCount(0);
    guardedRun(kFormName, [this] {
        const RecipeScratch rows = recipe();
        QSqlQuery q = sqlExec(Tfr_dm::instance().connection(), rows.gridSql(), rows.gridParams());
        while (q.next()) {
            const int row = DBGrid1->rowCount();
            DBGrid1->insertRow(row);
            // Creates a cell that is read-only unless asked otherwise; just the amount column
            // asks. The returned item lets column 0 attach the row's id, which the edit and delete
            // handlers use to find the row.
            const auto cell = [&](int column, const QString &text, bool editable = false) {
                auto *item = new QTableWidgetItem(text);
                if (!editable)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                DBGrid1->setItem(row, column, item);
                return item;
            };
            cell(0, q.value(u"ProF02"_s).toString())
                ->setData(Qt::UserRole, q.value(u"ProF01"_s).toLongLong());
            cell(1, q.value(u"ProF03"_s).toString());
            // Fifteen significant digits without padding or grouping: 2.50 shows as 2.5 and 1250
            // as 1250, and binary rounding noise such as 0.30000000000000004 shows as 0.3.
            cell(kAmountColumn, QString::number(q.value(u"ProF05"_s).toDouble(), 'g', 15), true);
            cell(3, q.value(u"vahed"_s).toString());
            cell(kPriceColumn, grouped(q.value(u"ProF06"_s).toDouble()));
        }
    });
    // Lifted outside the guarded block, so a query failure handled by guardedRun() does not leave
    // the grid deaf to later typing.
    m_showingRecipe = false;
}

void Tfr_menu::RecomputeRawMaterialCost()
{
    double cost = 0;
    if (guardedRun(kFormName, [&] { cost = recipe().rawCost(); }))
        ed_hazine_first->setText(formatAmount(cost));
}

// Adds the three cost boxes as they stand: 50,000 raw, 10,000 production and 5,000 other give
// 65,000. The sale price takes no part.
void Tfr_menu::RecomputeTotalCost()
{
    const double total =
        ed_hazine_first->amount() + ed_hazine_tolid->amount() + ed_hazine_select->amount();
    ed_hazine_total->setText(formatAmount(total));
}

// Runs the material picker and then redraws, whatever was chosen. The cursor lands on the amount
// of the last row, the one with the highest ProF01, so the quantity can be typed straight away.
void Tfr_menu::SpeedButton1Click()
{
    Tfr_Search_kala picker(this);
    picker.exec();
    showRecipe();
    if (DBGrid1->rowCount() > 0) {
        DBGrid1->setFocus();
        DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, kAmountColumn);
    }
    RecomputeRawMaterialCost();
}

void Tfr_menu::receiveChoice(const KalaChoice &)
{
    // The picker has written the row into this user's recipe.
    showRecipe();
    RecomputeRawMaterialCost();
}

// Setting the text is enough: the box's textChanged handler brings the total up to date.
void Tfr_menu::receiveChoice(const OtherCostChoice &choice)
{
    ed_hazine_select->setText(choice.amount);
}

void Tfr_menu::SpeedButton2Click()
{
    // The current row is -1 when nothing is selected, and item() would have no cell to give, so
    // both cases leave early.
    const int row = DBGrid1->currentRow();
    if (DBGrid1->rowCount() == 0 || row < 0)
        return;
    const qint64 id = DBGrid1->item(row, 0)->data(Qt::UserRole).toLongLong();
    // When the delete fails, the grid and the cost stay as they were, still matching the scratch
    // rows.
    if (!guardedRun(kFormName, [&] { recipe().remove(id); }))
        return;
    showRecipe();
    if (DBGrid1->rowCount() == 0)
        ed_hazine_first->setText(u"0"_s);
    else
        RecomputeRawMaterialCost();
}

// Collects the boxes into the record that checkFood() and saveFood() take. The name is trimmed
// here, so stray spaces do not reach the duplicate check or the table. The recipe is not part of
// it; saveFood() reads that from the scratch rows.
FoodRecord Tfr_menu::record() const
{
    FoodRecord r;
    r.code = ed_code->number();
    r.name = ed_name->text().trimmed();
    r.group = cmb_group->code();
    r.price = ed_price_sale->amount();
    r.picture = m_picture;
    r.status = cmb_status->currentIndex();
    r.rawCost = ed_hazine_first->amount();
    r.productionCost = ed_hazine_tolid->amount();
    r.otherCost = ed_hazine_select->amount();
    r.kitchen = chb_secound_fact->isChecked();
    r.secondCode = ed_Code_2->text();
    return r;
}

// Checks and saves in one guarded run, and ends in one of three ways: a failure leaves the form as
// it is, a refusal shows its message and focuses the box it names, and success logs the action and
// goes on by mode.
void Tfr_menu::btn_sabtClick()
{
    const FormMode mode = formMode(Mode);
    const FoodRecord r = record();
    auto &dm = Tfr_dm::instance();
    const QSqlDatabase db = dm.connection();
    Refusable refusal;
    if (!guardedRun(kFormName, [&] {
            // Whether the code and price boxes hold text is passed separately, because the record
            // carries them as plain numbers, where a blank box could not be told from a typed
            // zero.
            refusal = checkFood(db, r, mode, !ed_code->text().isEmpty(),
                                !ed_price_sale->text().isEmpty());
            if (!refusal)
                refusal = saveFood(db, r, dm.UserCode, mode);
        }))
        return;
    if (refusal) {
        ShowMsg(refusal->title, refusal->text);
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    // An edit ends the form with accept(). An insert keeps it open and clears it for the next
    // item; its log line uses the name from the record taken before the save.
    if (mode == FormMode::Edit) {
        dm.InOutUser(dm.UserCode, title().trimmed() + u"/"_s + lbl_name->text(), u"ويرايش"_s);
        ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ويرايش شد"_s);
        accept();
    } else {
        dm.InOutUser(dm.UserCode, title().trimmed() + u"/"_s + r.name, u"ثبت"_s);
        ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ثبت شد"_s);
        btn_newClick();
    }
}

namespace {

// Starts from the shared list layout for the recipe lines and adds two bands around them. The memo
// names given here are the keys that itemReport() fills, so the two must change together.
report::Layout itemLayout()
{
    report::Layout layout =
        listPrintLayout(u".:: اطلاعات غذا"_s, {{u"کد کالا "_s, u"ProF02"_s, 20},
                                               {u"نام کالا"_s, u"ProF03"_s, 60},
                                               {u"واحد کالا"_s, u"vahed"_s, 25},
                                               {u"مقدار"_s, u"ProF05"_s, 25},
                                               {u"قيمت واحد"_s, u"ProF06"_s, 30, true}});
    // The item's block above the recipe lines, its costs below them.
    report::Band item{report::BandKind::ReportTitle, 30, {}, {}};
    const QStringList captions{u"کد غذا :"_s,    u"نام غذا :"_s, u"گروه غذايي :"_s,
                               u"قيمت فروش :"_s, u"وضعيت :"_s,   u"مواد تشکيل دهنده :"_s};
    // Six lines of height 5 fill the band's 30. Each value starts as a copy of its caption to
    // share the alignment, then gets its own name, place and plain weight. Captions span 160 to
    // 190 and values 60 to 160, so the value sits just left of its caption.
    for (int i = 0; i < captions.size(); ++i) {
        report::Object caption;
        caption.name = u"Memo_item_caption%1"_s.arg(i);
        caption.rect = QRectF(160, i * 5, 30, 5);
        caption.text = captions[i];
        caption.bold = true;
        caption.align = Qt::AlignRight | Qt::AlignVCenter;
        report::Object value = caption;
        value.name = u"Memo_item%1"_s.arg(i);
        value.rect = QRectF(60, i * 5, 100, 5);
        value.text.clear();
        value.bold = false;
        item.objects << caption << value;
    }
    report::Band costs{report::BandKind::Summary, 22, {}, {}};
    const QStringList costCaptions{u"هزينه مواد اوليه :"_s, u"هزينه توليد :"_s,
                                   u"هزينه انتخابي :"_s, u"مجموع هزينه ها :"_s};
    for (int i = 0; i < costCaptions.size(); ++i) {
        report::Object caption;
        caption.name = u"Memo_cost_caption%1"_s.arg(i);
        caption.rect = QRectF(150, 1 + i * 5, 40, 5);
        caption.text = costCaptions[i];
        caption.bold = true;
        caption.align = Qt::AlignRight | Qt::AlignVCenter;
        report::Object value = caption;
        // The fourth line is the total and has a name of its own; the others are Memo_cost0 to
        // Memo_cost2. The last line starts at 1 + 3 * 5 = 16 and ends at 21, inside the band's 22.
        value.name = i == 3 ? u"Memo_kol"_s : u"Memo_cost%1"_s.arg(i);
        value.rect = QRectF(110, 1 + i * 5, 40, 5);
        value.text.clear();
        value.bold = false;
        costs.objects << caption << value;
    }
    // The item block goes in after the first band, and the costs just before the last one, whose
    // position is counted after the first insertion.
    layout.bands.insert(1, item);
    layout.bands.insert(layout.bands.size() - 1, costs);
    return layout;
}

} // namespace

// Prints what the boxes and scratch rows hold now, so unsaved changes appear on paper. The form
// keeps the lines' model in m_printLines while the report gets a bare pointer to it; another call
// replaces the model, so a report from an earlier call must be finished with by then.
std::unique_ptr<report::Report> Tfr_menu::itemReport()
{
    auto report = std::make_unique<report::Report>(kFormName);
    report->setLayout(itemLayout());
    const RecipeScratch rows = recipe();
    m_printLines = std::make_unique<QSqlQueryModel>();
    guardedRun(kFormName, [&] {
        m_printLines->setQuery(
            sqlExec(Tfr_dm::instance().connection(), rows.gridSql(), rows.gridParams()));
    });
    report->setModel(u"frxDB_report"_s, m_printLines.get());
    report->useSettingsRow();
    report->setText(u"Memo_date"_s, JalaliToday());
    // In the order of the captions in itemLayout(): entry 0 fills Memo_item0, and so on. The sixth
    // is blank because its caption is the heading of the recipe lines below.
    const QStringList values{ed_code->text(),           ed_name->text(),
                             cmb_group->currentText(),  ed_price_sale->text(),
                             cmb_status->currentText(), QString()};
    for (int i = 0; i < values.size(); ++i)
        report->setText(u"Memo_item%1"_s.arg(i), values[i]);
    report->setText(u"Memo_cost0"_s, ed_hazine_first->text());
    report->setText(u"Memo_cost1"_s, ed_hazine_tolid->text());
    report->setText(u"Memo_cost2"_s, ed_hazine_select->text());
    report->setText(u"Memo_kol"_s, ed_hazine_total->text());
    return report;
}

void Tfr_menu::btn_printClick()
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"چاپ"_s);
    // The temporary report lives until the end of this statement, so it lasts as long as the
    // preview() call.
    itemReport()->preview(this);
}

// Opens the designer on the same layout and report name as the print, but without texts or recipe
// lines.
void Tfr_menu::printDesign()
{
    report::Report report(kFormName);
    report.setLayout(itemLayout());
    report.design(this);
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"طراحي چاپ"_s);
}
