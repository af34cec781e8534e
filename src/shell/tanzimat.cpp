/*
 * Edits the program's settings row on seven pages chosen from a tree. While the constructor builds
 * the pages, its small helpers pair plain columns with their boxes in m_texts, m_checks and
 * m_indexes; loadRow() and btn_sabtClick() walk the same lists, so such a box is loaded and saved
 * without further code. Dates, numbers, codes, the logo, the colour and the courier settings need
 * their own lines in both methods. FormShow() fills the code lists before it loads the row, and
 * edits reach the database through SaveSettings() in btn_sabtClick().
 */
#include "shell/tanzimat.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/form_commands.h"
#include "core/keyboard.h"
#include "core/look.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/focushighlight.h"
#include "core/widgets/titlebar.h"
#include "core/form_registry.h"
#include "shell/register.h"
#include "core/settings_store.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The length a text column takes, so a box never holds more than its column stores.
int columnSize(const QString &column)
{
    // An unregistered table or column gives 0. In the digit boxes that 0 goes straight to
    // setMaxLength(), which would let them hold no text, so their columns have to be registered
    // with a size.
    const TableDef *table = registeredTable(QStringLiteral("BTanzimat"));
    const ColumnDef *def = table ? table->column(column) : nullptr;
    return def ? def->size : 0;
}

// A read-only folder box with the button that chooses the folder.
QWidget *folderBox(QWidget *owner, QLineEdit *&box, const QString &boxName,
                   const QString &buttonName)
{
    // The new box is handed back through the reference, while the button is left to be found by
    // its name. The box is read-only, so a user changes the path through the folder dialog alone.
    auto *row = new QWidget(owner);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    box = new QLineEdit(row);
    box->setObjectName(boxName);
    box->setReadOnly(true);
    auto *button = new QToolButton(row);
    button->setObjectName(buttonName);
    button->setText(QStringLiteral("..."));
    layout->addWidget(box, 1);
    layout->addWidget(button);
    return row;
}

// Check boxes side by side on one row of a page.
QWidget *checkRow(QWidget *owner, const QList<QCheckBox *> &boxes)
{
    auto *row = new QWidget(owner);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The boxes come in as children of the page and move into the row here; the pointers kept in
    // m_checks stay valid.
    for (QCheckBox *box : boxes) {
        box->setParent(row);
        layout->addWidget(box);
    }
    layout->addStretch();
    return row;
}

} // namespace

Tfr_Tanzimat::Tfr_Tanzimat(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(QStringLiteral("fr_Tanzimat"));
    setTitle(QStringLiteral(" تنظيمات برنامه               "));
    // The pop-up offers only the help entry.
    for (QAction *entry : {N1, N2, N4})
        entry->setVisible(false);

    auto *body = new QHBoxLayout;
    bodyLayout()->addLayout(body, 1);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setFixedWidth(170);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFrameShape(QFrame::StyledPanel);
    body->addWidget(TreeView1);
    body->addWidget(PageControl1, 1);

    // Text boxes of the columns, made in one line each.
    auto text = [this](FieldGrid &rows, const QString &column, const QString &caption,
                       const QString &name) {
        QLineEdit *box = rows.edit(caption, name, columnSize(column));
        // This entry is what gets the box loaded and saved; a box made without it needs its own
        // lines in loadRow() and btn_sabtClick().
        m_texts.append({column, box});
        return box;
    };
    auto digits = [this](FieldGrid &rows, const QString &column, const QString &caption,
                         const QString &name) {
        DigitEdit *box = rows.number(caption, name);
        box->setMaxLength(columnSize(column));
        m_texts.append({column, box});
        return box;
    };
    auto check = [this](QWidget *page, const QString &column, const QString &caption,
                        const QString &name) {
        auto *box = new QCheckBox(caption, page);
        box->setObjectName(name);
        m_checks.append({column, box});
        return box;
    };
    auto choice = [this](FieldGrid &rows, const QString &column, const QString &caption,
                         const QString &name, const QStringList &items) {
        auto *box = new QComboBox;
        box->setObjectName(name);
        box->addItems(items);
        rows.add(caption, box);
        // A list with a column is stored by its index, so the order of its items is part of the
        // stored data: reordering them would change what existing rows mean. An empty column name
        // keeps a list out of this, for settings that are stored as something other than the
        // index.
        if (!column.isEmpty())
            m_indexes.append({column, box});
        return box;
    };

    // General.
    {
        QWidget *page =
            addPage(QStringLiteral("ts_general"), QStringLiteral(".:: تنظيمات عمومي برنامه ::."));
        auto *columns = new QHBoxLayout;
        static_cast<QVBoxLayout *>(page->layout())->addLayout(columns);
        auto *right = new QVBoxLayout;
        auto *left = new QVBoxLayout;
        columns->addLayout(right, 1);
        columns->addSpacing(12);
        columns->addLayout(left, 1);

        FieldGrid a(right);
        ed_name = text(a, QStringLiteral("Tanz02"), QStringLiteral("نام رستوران :"),
                       QStringLiteral("ed_name"));
        ed_modir = text(a, QStringLiteral("Tanz03"), QStringLiteral("مديريت :"),
                        QStringLiteral("ed_modir"));
        // Not made through the text helper, because loading and saving go through the date methods
        // of the box rather than its text.
        ed_date = a.date(QStringLiteral("تاريخ تاسيس :"), QStringLiteral("ed_date"));
        ed_ostan = text(a, QStringLiteral("Tanz05"), QStringLiteral("نام استان :"),
                        QStringLiteral("ed_ostan"));
        ed_city = text(a, QStringLiteral("Tanz06"), QStringLiteral("نام شهر :"),
                       QStringLiteral("ed_city"));
        ed_code = digits(a, QStringLiteral("Tanz07"), QStringLiteral("کد شهرستان :"),
                         QStringLiteral("ed_code"));
        ed_tel = digits(a, QStringLiteral("Tanz08"), QStringLiteral("تلفن :"),
                        QStringLiteral("ed_tel"));
        ed_fax = digits(a, QStringLiteral("Tanz09"), QStringLiteral("نمابر :"),
                        QStringLiteral("ed_fax"));
        ed_mobile = digits(a, QStringLiteral("Tanz10"), QStringLiteral("تلفن همراه :"),
                           QStringLiteral("ed_mobile"));
        ed_email = text(a, QStringLiteral("Tanz11"), QStringLiteral("پست الکترونيک :"),
                        QStringLiteral("ed_email"));
        ed_web = text(a, QStringLiteral("Tanz12"), QStringLiteral("وب سايت :"),
                      QStringLiteral("ed_web"));
        ed_codeposti = digits(a, QStringLiteral("Tanz13"), QStringLiteral("کد پستي :"),
                              QStringLiteral("ed_codeposti"));
        // E-mail and web addresses are Latin text, so these two boxes run left to right.
        for (QLineEdit *latin : {static_cast<QLineEdit *>(ed_email), ed_web}) {
            latin->setLayoutDirection(Qt::LeftToRight);
            setLatinInput(latin);
        }
        right->addStretch();

        FieldGrid b(left);
        ed_address = text(b, QStringLiteral("Tanz14"), QStringLiteral("آدرس :"),
                          QStringLiteral("ed_address"));
        // Tanz15 is read as a number and may be NULL, so this box stays out of m_texts and sets
        // its own limit of four digits, at most 9999 days.
        ed_alarm = b.number(QStringLiteral("تعداد روز يادآوري :"), QStringLiteral("ed_alarm"));
        ed_alarm->setMaxLength(4);
        chb_alarm =
            check(page, QStringLiteral("Tanz16"), QStringLiteral("نمايش يادآوري ابتداي برنامه "),
                  QStringLiteral("chb_alarm"));
        b.add(QString(), chb_alarm);
        // Tanz17 holds the shown text, "Fa" or "En", and not its index, so no column is given
        // here.
        cmb_lan = choice(b, QString(), QStringLiteral("زبان پيشفرض برنامه :"),
                         QStringLiteral("cmb_lan"), {QStringLiteral("Fa"), QStringLiteral("En")});
        b.add(QStringLiteral("مسير ذخيره فايل پشتيبان :"),
              folderBox(page, ed_filename, QStringLiteral("ed_filename"),
                        QStringLiteral("btn_backup")));
        b.add(QStringLiteral("مسير ذخيره فايل هاي اکسل :"),
              folderBox(page, ed_excelFile, QStringLiteral("ed_excelFile"),
                        QStringLiteral("btn_excel")));
        // The folder boxes do not come from the text helper, so they are paired with their columns
        // by hand.
        m_texts.append({QStringLiteral("Tanz18"), ed_filename});
        m_texts.append({QStringLiteral("Tanz24"), ed_excelFile});
        chb_auto_backup =
            check(page, QStringLiteral("Tanz62"), QStringLiteral("پشتيبان گيري بصورت اتومات"),
                  QStringLiteral("chb_auto_backup"));
        b.add(QString(), chb_auto_backup);

        auto *logoBox = new QGroupBox(QStringLiteral("لوگو رستوران "), page);
        logoBox->setObjectName(QStringLiteral("gb_logo"));
        auto *logoLayout = new QHBoxLayout(logoBox);
        img_logo = new QLabel(logoBox);
        img_logo->setObjectName(QStringLiteral("img_logo"));
        img_logo->setFixedSize(150, 100);
        img_logo->setFrameShape(QFrame::StyledPanel);
        img_logo->setAlignment(Qt::AlignCenter);
        auto *logoButtons = new QVBoxLayout;
        auto *btn_selectPic = new QPushButton(QStringLiteral("انتخاب"), logoBox);
        btn_selectPic->setObjectName(QStringLiteral("btn_selectPic"));
        // In a dialog a push button becomes an Enter target by default; turning that off keeps
        // Enter in a text box from opening the picture dialog or dropping the logo.
        btn_selectPic->setAutoDefault(false);
        auto *btn_delPic = new QPushButton(QStringLiteral("حذف"), logoBox);
        btn_delPic->setObjectName(QStringLiteral("btn_delPic"));
        btn_delPic->setAutoDefault(false);
        logoButtons->addWidget(btn_selectPic);
        logoButtons->addWidget(btn_delPic);
        logoButtons->addStretch();
        logoLayout->addWidget(img_logo);
        logoLayout->addLayout(logoButtons);
        logoLayout->addStretch();
        left->addWidget(logoBox);
        left->addStretch();

        connect(btn_selectPic, &QPushButton::clicked, this, &Tfr_Tanzimat::btn_selectPicClick);
        connect(btn_delPic, &QPushButton::clicked, this, &Tfr_Tanzimat::btn_delPicClick);
        // The two folder buttons are looked up by the names given to folderBox() above. A name
        // changed in one place alone would leave the button without its click.
        connect(findChild<QToolButton *>(QStringLiteral("btn_backup")), &QToolButton::clicked,
                this, &Tfr_Tanzimat::btn_backupClick);
        connect(findChild<QToolButton *>(QStringLiteral("btn_excel")), &QToolButton::clicked, this,
                &Tfr_Tanzimat::btn_excelClick);
        // A date that is no date is not kept.
        connect(ed_date, &DateEdit::dateChecked, this, [this](bool valid) {
            if (!valid)
                ed_date->setDate(DateEdit::emptyDate());
        });
    }

    // Invoice.
    {
        QWidget *page = addPage(QStringLiteral("ts_factor"),
                                QStringLiteral(".:: تنظيمات مربوط به فاکتور ::."));
        FieldGrid rows(static_cast<QVBoxLayout *>(page->layout()));
        const QString code = QStringLiteral("کد کالا");
        const QString name = QStringLiteral("نام کالا");
        // Stored as 0 for the code and 1 for the name. The next list starts with the same two
        // items and adds 2 for both together.
        cmb_search_kala = choice(rows, QStringLiteral("Tanz25"),
                                 QStringLiteral("جستجو پيش فرض کالا در فاکتور :"),
                                 QStringLiteral("cmb_search_kala"), {code, name});
        cmb_olaviat = choice(
            rows, QStringLiteral("Tanz26"), QStringLiteral("اولويت ورود کالا در فاکتور بر اساس :"),
            QStringLiteral("cmb_olaviat"), {code, name, QStringLiteral("کد کالا / نام کالا")});
        // Kept with its stored value, but not offered.
        cmb_olaviat->hide();
        // This hides the caption of the row added last, so it has to stay between this list and
        // the next one; otherwise the wrong caption disappears.
        rows.lastCaption()->hide();
        // The index is stored: 0 is the default price, 1 the last purchase price from this
        // customer, 2 the last purchase price. The sales list below follows the same order.
        cmb_p_kharid =
            choice(rows, QStringLiteral("Tanz27"), QStringLiteral("قيمت پيش فرض خريد :"),
                   QStringLiteral("cmb_p_kharid"),
                   {QStringLiteral("قيمت پيش فرض"), QStringLiteral("آخرين قيت خريد از اين مشتري"),
                    QStringLiteral("آخرين قيمت خريد")});
        cmb_p_forosh =
            choice(rows, QStringLiteral("Tanz28"), QStringLiteral("قيمت پيش فرض فروش :"),
                   QStringLiteral("cmb_p_forosh"),
                   {QStringLiteral("قيمت پيش فرض"), QStringLiteral("آخرين قيت فروش به اين مشتري"),
                    QStringLiteral("آخرين قيمت فروش")});
        chb_alarm_min =
            check(page, QStringLiteral("Tanz29"), QStringLiteral("آلارم حداقل کالا در فاکتور "),
                  QStringLiteral("chb_alarm_min"));
        chb_alarm_max =
            check(page, QStringLiteral("Tanz30"), QStringLiteral("آلارم حداکثر کالا در فاکتور "),
                  QStringLiteral("chb_alarm_max"));
        rows.add(QString(), checkRow(page, {chb_alarm_min, chb_alarm_max}));
        chb_change_p_kharid =
            check(page, QStringLiteral("Tanz31"),
                  QStringLiteral("قيمت خريد در فاکتور توسط کاربر قابل تغيير نباشد ."),
                  QStringLiteral("chb_change_p_kharid"));
        rows.add(QString(), chb_change_p_kharid);
        chb_change_p_forosh =
            check(page, QStringLiteral("Tanz32"),
                  QStringLiteral("قيمت فروش در فاکتور توسط کاربر قابل تغيير نباشد ."),
                  QStringLiteral("chb_change_p_forosh"));
        rows.add(QString(), chb_change_p_forosh);
        // This list and the customer, sales model and terminal lists below hold codes from tables.
        // fillLists() fills them, and they are loaded and saved by code, so they are not in
        // m_indexes.
        cmb_sandogh = rows.combo(QStringLiteral("نام صندوق انتخابي در تسويه نقدي فاکتور :"),
                                 QStringLiteral("cmb_sandogh"));

        auto *customerRow = new QWidget(page);
        auto *customerLayout = new QHBoxLayout(customerRow);
        customerLayout->setContentsMargins(0, 0, 0, 0);
        cmb_customer = new CodeCombo(customerRow);
        cmb_customer->setObjectName(QStringLiteral("cmb_customer"));
        auto *SpeedButton4 = new QToolButton(customerRow);
        SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
        SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        customerLayout->addWidget(cmb_customer, 1);
        customerLayout->addWidget(SpeedButton4);
        rows.add(QStringLiteral("نام طرف حساب پيش فرض در فاکتور :"), customerRow);
        connect(SpeedButton4, &QToolButton::clicked, this, &Tfr_Tanzimat::SpeedButton4Click);
        // The filter lets eventFilter() catch F5 on this list and open the customer search.
        cmb_customer->installEventFilter(this);

        cmb_sales = rows.combo(QStringLiteral("مدل فروش پيش فرض در فاکتور فروش :"),
                               QStringLiteral("cmb_sales"));
        chb_tasvie_print = check(page, QStringLiteral("Tanz51"),
                                 QStringLiteral("بعد از تسويه نقدي فاکتور فروش ، چاپ گرفته شود"),
                                 QStringLiteral("chb_tasvie_print"));
        rows.add(QString(), chb_tasvie_print);
        cmb_payane_pos = rows.combo(QStringLiteral("نام پايانه پيش فرض در فاکتور فروش :"),
                                    QStringLiteral("cmb_payane_pos"));
        chb_tasvie_print_kart =
            check(page, QStringLiteral("Tanz67"),
                  QStringLiteral("بعد از تسويه با کارتخوان فاکتور فروش ، چاپ گرفته شود"),
                  QStringLiteral("chb_tasvie_print_kart"));
        rows.add(QString(), chb_tasvie_print_kart);
        static_cast<QVBoxLayout *>(page->layout())->addStretch();
    }

    // Invoice print.
    {
        QWidget *page = addPage(QStringLiteral("ts_print"),
                                QStringLiteral(".:: تنظيمات مربوط به چاپ فاکتور ::."));
        FieldGrid rows(static_cast<QVBoxLayout *>(page->layout()));
        // The text boxes of this page are kept in no member: m_texts alone leads back to them for
        // loading and saving. The check boxes below are reached through m_checks in the same way.
        text(rows, QStringLiteral("Tanz35"), QStringLiteral("سر تيتر بالاي فاکتور :"),
             QStringLiteral("ed_fact_titr"));
        text(rows, QStringLiteral("Tanz36"), QStringLiteral("عنوان طرف حساب :"),
             QStringLiteral("ed_fact_customer"));
        text(rows, QStringLiteral("Tanz37"), QStringLiteral("عنوان فاکتور خريد :"),
             QStringLiteral("ed_fact_kharid"));
        text(rows, QStringLiteral("Tanz38"), QStringLiteral("عنوان فاکتور فروش :"),
             QStringLiteral("ed_fact_forosh"));
        rows.add(
            QString(),
            checkRow(page,
                     {check(page, QStringLiteral("Tanz39"), QStringLiteral("چاپ شماره فاکتور "),
                            QStringLiteral("chb_fact_num")),
                      check(page, QStringLiteral("Tanz40"), QStringLiteral("چاپ تاريخ فاکتور"),
                            QStringLiteral("chb_fact_date")),
                      check(page, QStringLiteral("Tanz41"), QStringLiteral("چاپ ساعت فاکتور"),
                            QStringLiteral("chb_fact_hour"))}));
        text(rows, QStringLiteral("Tanz42"), QStringLiteral("متن امضاء خريدار :"),
             QStringLiteral("ed_fact_sign_kharidar"));
        text(rows, QStringLiteral("Tanz43"), QStringLiteral("متن امضاء فروشنده :"),
             QStringLiteral("ed_fact_sign_foroshande"));
        rows.add(QString(), checkRow(page, {check(page, QStringLiteral("Tanz44"),
                                                  QStringLiteral("چاپ امضاء خريدار "),
                                                  QStringLiteral("chb_fact_sign_kharidar")),
                                            check(page, QStringLiteral("Tanz45"),
                                                  QStringLiteral("چاپ امضاء فروشنده"),
                                                  QStringLiteral("chb_fact_sign_foroshande"))}));
        text(rows, QStringLiteral("Tanz46"), QStringLiteral("توضيحات زير فاکتور 1 :"),
             QStringLiteral("ed_fact_exp_1"));
        text(rows, QStringLiteral("Tanz47"), QStringLiteral("توضيحات زير فاکتور 2 :"),
             QStringLiteral("ed_fact_exp_2"));
        rows.add(QString(), checkRow(page, {check(page, QStringLiteral("Tanz48"),
                                                  QStringLiteral("چاپ توضيحات زير فاکتور 1"),
                                                  QStringLiteral("chb_fact_exp_1")),
                                            check(page, QStringLiteral("Tanz49"),
                                                  QStringLiteral("چاپ توضيحات زير فاکتور 2"),
                                                  QStringLiteral("chb_fact_exp_2"))}));
        static_cast<QVBoxLayout *>(page->layout())->addStretch();
    }

    // Courier.
    {
        QWidget *page =
            addPage(QStringLiteral("ts_peik"), QStringLiteral(".:: تنظيمات مربوط به پيک ::."));
        auto *layout = static_cast<QVBoxLayout *>(page->layout());
        FieldGrid rows(layout);
        // An amount box of an amount's width, beside its caption.
        auto *costRow = new QWidget(page);
        auto *costLayout = new QHBoxLayout(costRow);
        costLayout->setContentsMargins(0, 0, 0, 0);
        // The text of an amount can hold thousands separators, which have to come out before
        // saving, so this box is handled by name and not through m_texts.
        ed_price_peik = new AmountEdit(costRow);
        ed_price_peik->setObjectName(QStringLiteral("ed_price_peik"));
        ed_price_peik->setMaxLength(15);
        ed_price_peik->setFixedWidth(160);
        costLayout->addWidget(ed_price_peik);
        costLayout->addStretch();
        rows.add(QStringLiteral("هزينه پيش فرض پيک در فاکتور :"), costRow);
        highlightOnFocus(ed_price_peik);
        auto *group = new QGroupBox(QStringLiteral("نحوه تسويه با پيک"), page);
        group->setObjectName(QStringLiteral("gb_peik"));
        auto *groupLayout = new QGridLayout(group);
        // The three buttons share the group box as parent, which makes them exclude one another.
        // Together they stand for the single value in Tanz58.
        rb_peik1 = new QRadioButton(
            QStringLiteral("پيک مبلغ دريافتي از مشتري را به صندوق مي دهد."), group);
        rb_peik1->setObjectName(QStringLiteral("rb_peik1"));
        rb_peik2 = new QRadioButton(
            QStringLiteral("کل مبلغ دريافتي از مشتري متعلق به پيک مي باشد."), group);
        rb_peik2->setObjectName(QStringLiteral("rb_peik2"));
        rb_peik3 =
            new QRadioButton(QStringLiteral("درصدي از مبلغ دريافتي متعلق به پيک مي باشد."), group);
        rb_peik3->setObjectName(QStringLiteral("rb_peik3"));
        ed_darsad_peik = new DigitEdit(group);
        ed_darsad_peik->setObjectName(QStringLiteral("ed_darsad_peik"));
        ed_darsad_peik->setMaxLength(3);
        ed_darsad_peik->setFixedWidth(60);
        groupLayout->addWidget(rb_peik1, 0, 0);
        groupLayout->addWidget(rb_peik2, 1, 0);
        groupLayout->addWidget(rb_peik3, 2, 0);
        groupLayout->addWidget(ed_darsad_peik, 2, 1);
        groupLayout->addWidget(new QLabel(QStringLiteral("%"), group), 2, 2);
        groupLayout->setColumnStretch(3, 1);
        layout->addWidget(group);
        chb_peik_tasvie =
            check(page, QStringLiteral("Tanz60"),
                  QStringLiteral("تسويه با پيک بصورت اتومات ، هنگام ثبت فاکتور انجام گيرد."),
                  QStringLiteral("chb_peik_tasvie"));
        layout->addWidget(chb_peik_tasvie);
        layout->addStretch();
        // Under the first two choices no percentage applies, so picking one empties the box. The
        // signal is clicked, which setChecked() does not emit, so loading a row does not set this
        // off.
        for (QRadioButton *button : {rb_peik1, rb_peik2})
            connect(button, &QRadioButton::clicked, ed_darsad_peik, &QLineEdit::clear);
    }

    // Reports.
    {
        QWidget *page = addPage(QStringLiteral("ts_report"), QStringLiteral(".:: گزارشات ::."));
        FieldGrid rows(static_cast<QVBoxLayout *>(page->layout()));
        text(rows, QStringLiteral("Tanz23"), QStringLiteral("پيام پايين گزارشات :"),
             QStringLiteral("ed_rep_msg"));
        text(rows, QStringLiteral("Tanz63"), QStringLiteral("امضاء اول رسيد ها :"),
             QStringLiteral("ed_resid1"));
        text(rows, QStringLiteral("Tanz64"), QStringLiteral("امضاء دوم رسيد ها :"),
             QStringLiteral("ed_resid2"));
        text(rows, QStringLiteral("Tanz65"), QStringLiteral("امضاء سوم رسيد ها :"),
             QStringLiteral("ed_resid3"));
        static_cast<QVBoxLayout *>(page->layout())->addStretch();
    }

    // Menu print.
    {
        QWidget *page = addPage(QStringLiteral("ts_menu"),
                                QStringLiteral(".:: تنظيمات مربوط به چاپ منو غذا ::."));
        FieldGrid rows(static_cast<QVBoxLayout *>(page->layout()));
        text(rows, QStringLiteral("Tanz52"), QStringLiteral("تيتر بالاي منوي غذا :"),
             QStringLiteral("ed_menu_title"));
        text(rows, QStringLiteral("Tanz53"), QStringLiteral("واحد پولي :"),
             QStringLiteral("ed_menu_pool"));
        text(rows, QStringLiteral("Tanz54"), QStringLiteral("عنوان کد غذايي در چاپ :"),
             QStringLiteral("ed_menu_code_title"));
        text(rows, QStringLiteral("Tanz55"), QStringLiteral("عنوان نام غذايي در چاپ :"),
             QStringLiteral("ed_menu_food_title"));
        text(rows, QStringLiteral("Tanz56"), QStringLiteral("عنوان قيمت در چاپ :"),
             QStringLiteral("ed_menu_price_title"));
        static_cast<QVBoxLayout *>(page->layout())->addStretch();
    }

    // Appearance.
    {
        QWidget *page = addPage(QStringLiteral("ts_color"), QStringLiteral(".:: ظاهر برنامه ::."));
        FieldGrid rows(static_cast<QVBoxLayout *>(page->layout()));
        // The items follow the order of colourThemes(), and the chosen index is later used to look
        // up that list again. The list therefore has to come back in the same order on each call.
        QStringList themes;
        for (const ColourTheme &theme : colourThemes())
            themes.append(theme.text);
        cmb_color = choice(rows, QString(), QStringLiteral("رنگ فرم :"),
                           QStringLiteral("cmb_color"), themes);
        pnl_color = new QFrame(page);
        pnl_color->setObjectName(QStringLiteral("pnl_color"));
        pnl_color->setFrameShape(QFrame::StyledPanel);
        pnl_color->setFixedSize(200, 60);
        pnl_color->setAutoFillBackground(true);
        rows.add(QString(), pnl_color);
        static_cast<QVBoxLayout *>(page->layout())->addStretch();
        // Changing the list repaints the sample panel alone; the colour itself is written by the
        // save.
        connect(cmb_color, &QComboBox::currentIndexChanged, this, &Tfr_Tanzimat::showColour);
    }

    // The tree: a node per page; "فاکتور" only holds the invoice pages.
    auto node = [](QTreeWidgetItem *item, const QString &caption, int page) {
        item->setText(0, caption);
        item->setData(0, Qt::UserRole, page);
        return item;
    };
    // The numbers are positions in PageControl1, set by the order of the addPage() calls above:
    // general 0, invoice 1, print 2, courier 3, reports 4, menu 5, appearance 6. A page put in
    // between shifts all later ones, and the numbers here have to follow.
    node(new QTreeWidgetItem(TreeView1), QStringLiteral("عمومي"), 0);
    QTreeWidgetItem *invoice = node(new QTreeWidgetItem(TreeView1), QStringLiteral("فاکتور"), -1);
    node(new QTreeWidgetItem(invoice), QStringLiteral("تنظيمات کلي"), 1);
    node(new QTreeWidgetItem(invoice), QStringLiteral("تنظيمات چاپ"), 2);
    node(new QTreeWidgetItem(invoice), QStringLiteral("تنظيمات پيک"), 3);
    node(new QTreeWidgetItem(TreeView1), QStringLiteral("گزارشات"), 4);
    node(new QTreeWidgetItem(TreeView1), QStringLiteral("چاپ منو غذا"), 5);
    node(new QTreeWidgetItem(TreeView1), QStringLiteral("ظاهر برنامه"), 6);
    TreeView1->expandAll();
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const int page = item->data(0, Qt::UserRole).toInt();
        // The "فاکتور" node carries -1, so a click on it leaves the shown page as it is.
        if (page >= 0)
            PageControl1->setCurrentIndex(page);
    });

    // F2 and the button work through one action, so enabling or disabling that action in
    // FormShow() governs both ways of saving.
    act_sabt = addCommand(QStringLiteral("act_sabt"), Qt::Key_F2, &Tfr_Tanzimat::btn_sabtClick);
    addButton(QStringLiteral("btn_sabt"), QStringLiteral("ثبت    F2"), act_sabt);
}

// Adds a page at the end of PageControl1, which fixes its index for the tree. The page has to keep
// a QVBoxLayout, because the constructor casts page->layout() to that type without a check.
QWidget *Tfr_Tanzimat::addPage(const QString &name, const QString &heading)
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    auto *title = new QLabel(heading, page);
    title->setFont(boldFont(14));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(navyColor().name()));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(6);
    PageControl1->addWidget(page);
    return page;
}

void Tfr_Tanzimat::FormShow()
{
    // The lists come first, since loadRow() selects their entries by code and an empty list has
    // none to select.
    fillLists();
    loadRow();
    PageControl1->setCurrentIndex(0);
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    enableByRights(MenuCode, {.edit = act_sabt});
    Tfr_TemplateBig::FormShow();
}

void Tfr_Tanzimat::fillLists()
{
    // A list whose table this program does not hold stays empty.
    auto fill = [this](CodeCombo *combo, const char *table, const QString &sql, const QString &key,
                       const QString &shown) {
        if (!registeredTable(QLatin1String(table)))
            return;
        // Each list runs under its own guard, so a query that fails leaves that one list unfilled
        // and the next ones are still tried.
        guardedRun(objectName(), [&] { combo->fill(sql, key, shown); });
    };
    // Of the accounts, those with Acct04 = 1 are offered.
    fill(cmb_sandogh, "BAccount",
         QStringLiteral("select * from BAccount where Acct04=1 order by Acct01, acct02"),
         QStringLiteral("Acct01"), QStringLiteral("Acct02"));
    fill(cmb_customer, "BCustomer", QStringLiteral("select Cust01, Cust02 from BCustomer"),
         QStringLiteral("Cust01"), QStringLiteral("Cust02"));
    fill(cmb_sales, "BSaleTitle", QStringLiteral("select * from BSaleTitle"),
         QStringLiteral("SaleT01"), QStringLiteral("SaleT02"));
    // The outer join keeps a terminal whose Pos02 matches no bank account. Pos02 is also the code
    // that gets stored, with Pos06 as the shown text.
    fill(cmb_payane_pos, "BDevicePos",
         QStringLiteral("select * from BDevicePos left outer join BBankAccount"
                        " on BBankAccount.BAcc01=BDevicePos.Pos02"),
         QStringLiteral("Pos02"), QStringLiteral("Pos06"));
}

// Puts the settings row into the boxes, the counterpart of btn_sabtClick(): a column handled by
// name in one method has to be handled in the other. NULL becomes an empty text, an unchecked box
// or a list without a selection.
void Tfr_Tanzimat::loadRow()
{
    const QSqlRecord row = Tfr_dm::instance().settingsRow();
    for (const auto &[column, box] : m_texts)
        box->setText(row.value(column).toString());
    for (const auto &[column, box] : m_checks)
        box->setChecked(row.value(column).toInt() != 0);
    for (const auto &[column, box] : m_indexes) {
        const QVariant stored = row.value(column);
        // A NULL would turn into 0 through toInt() and look like a choice of the first item. As -1
        // it shows nothing, and the save then passes the column over.
        box->setCurrentIndex(stored.isNull() ? -1 : stored.toInt());
    }
    const QString founded = row.value(QStringLiteral("Tanz04")).toString();
    ed_date->setDate(founded.isEmpty() ? DateEdit::emptyDate() : founded);
    const QVariant days = row.value(QStringLiteral("Tanz15"));
    // NULL gives an empty box, so that it can be told from a stored 0.
    ed_alarm->setText(days.isNull() ? QString() : QString::number(days.toLongLong()));
    // findText() returns -1 for a text that is not in the list, which leaves it without a
    // selection.
    cmb_lan->setCurrentIndex(cmb_lan->findText(row.value(QStringLiteral("Tanz17")).toString()));

    // The list starts without a selection, so a stored colour that belongs to no theme stays at
    // -1. The save then writes neither Tanz19 nor Tanz20, and that colour is not overwritten by a
    // theme the user did not pick.
    cmb_color->setCurrentIndex(-1);
    const QString colour = row.value(QStringLiteral("Tanz19")).toString().trimmed();
    const QList<ColourTheme> themes = colourThemes();
    for (int i = 0; i < themes.size(); ++i)
        if (themes.at(i).value.compare(colour, Qt::CaseInsensitive) == 0)
            cmb_color->setCurrentIndex(i);
    // Called directly, since a list whose index was -1 already and stays there sends no change
    // signal.
    showColour();

    // The bytes are kept just as stored and merely decoded for display, so a save that did not
    // touch the logo writes the same bytes back.
    m_logo = row.value(QStringLiteral("Tanz22")).toByteArray();
    showLogo();

    cmb_sandogh->setCode(row.value(QStringLiteral("Tanz33")));
    cmb_customer->setCode(row.value(QStringLiteral("Tanz34")));
    cmb_sales->setCode(row.value(QStringLiteral("Tanz50")));
    // The stored terminal is remembered apart from the list. The list can lack that entry, for
    // instance when BDevicePos is not registered, and the save then falls back on this value.
    m_storedTerminal = row.value(QStringLiteral("Tanz66"));
    cmb_payane_pos->setCode(m_storedTerminal);

    const QVariant courierCost = row.value(QStringLiteral("Tanz57"));
    // A NULL cost clears the box instead of showing 0.
    if (courierCost.isNull())
        ed_price_peik->clear();
    else
        ed_price_peik->setAmount(courierCost.toDouble());
    // A stored value equal to none of the three modes checks no button on a newly built form;
    // btn_sabtClick() then takes the cash box mode.
    const int mode = row.value(QStringLiteral("Tanz58")).toInt();
    rb_peik1->setChecked(mode == int(CourierMode::ToCashBox));
    rb_peik2->setChecked(mode == int(CourierMode::AllToCourier));
    rb_peik3->setChecked(mode == int(CourierMode::PercentToCourier));
    const QVariant percent = row.value(QStringLiteral("Tanz59"));
    // The percentage is shown in percent mode alone. With 10 stored under another mode the box
    // stays empty, and as the save passes over an empty box, Tanz59 is not sent and the 10 is not
    // replaced.
    ed_darsad_peik->setText(mode == int(CourierMode::PercentToCourier) && !percent.isNull()
                                ? QString::number(percent.toDouble())
                                : QString());
}

// Checks the input, gathers one list of column values and hands it to SaveSettings() in a single
// call. The title colour, the export folder and the closing of the form follow after that call has
// succeeded.
void Tfr_Tanzimat::btn_sabtClick()
{
    // The right to edit is tested here too, so a call that does not come through the action cannot
    // save without it.
    if (!act_sabt->isEnabled())
        return;
    // Percent mode needs its number. This stops before any value is gathered, and the form stays
    // open.
    if (rb_peik3->isChecked() && ed_darsad_peik->text().isEmpty()) {
        ShowMsg(QString(), QStringLiteral("لطفا مقدار درصد متعلق به پيک را وارد نمائيد"));
        return;
    }

    SettingValues values;
    for (const auto &[column, box] : m_texts)
        values.append({column, box->text()});
    for (const auto &[column, box] : m_checks)
        values.append({column, box->isChecked()});
    // A list without a selection is passed over, so -1 is not written as if it were an item.
    for (const auto &[column, box] : m_indexes)
        if (box->currentIndex() >= 0)
            values.append({column, box->currentIndex()});
    values.append({QStringLiteral("Tanz04"), ed_date->date()});
    values.append({QStringLiteral("Tanz15"), numberOrEmpty(ed_alarm->text())});
    values.append({QStringLiteral("Tanz17"), cmb_lan->currentText()});
    // Both colour columns are sent together or not at all: Tanz19 gets the value of the theme,
    // Tanz20 the title bar colour.
    if (cmb_color->currentIndex() >= 0) {
        values.append(
            {QStringLiteral("Tanz19"), colourThemes().at(cmb_color->currentIndex()).value});
        values.append({QStringLiteral("Tanz20"), titleBarColourText()});
    }
    // An empty logo is sent as a null value, not as zero bytes; this is how a deletion by
    // btn_delPicClick() reaches the database.
    values.append({QStringLiteral("Tanz22"), m_logo.isEmpty() ? QVariant() : QVariant(m_logo)});
    if (!cmb_sandogh->code().isNull())
        values.append({QStringLiteral("Tanz33"), cmb_sandogh->code()});
    // Unlike the cash box above and the sales model below, the customer is sent even without a
    // code, because SpeedButton4 lets the user clear it and that has to be stored as well.
    values.append({QStringLiteral("Tanz34"), cmb_customer->code()});
    if (!cmb_sales->code().isNull())
        values.append({QStringLiteral("Tanz50"), cmb_sales->code()});
    // The separators go first, so "1,250,000" is converted as 1250000.
    values.append({QStringLiteral("Tanz57"), numberOrEmpty(RemoveCommas(ed_price_peik->text()))});
    // The cash box mode is the last branch, so it also covers the case where no button is checked.
    const CourierMode mode = rb_peik3->isChecked()   ? CourierMode::PercentToCourier
                             : rb_peik2->isChecked() ? CourierMode::AllToCourier
                                                     : CourierMode::ToCashBox;
    values.append({QStringLiteral("Tanz58"), int(mode)});
    if (!ed_darsad_peik->text().isEmpty())
        values.append({QStringLiteral("Tanz59"), numberOrEmpty(ed_darsad_peik->text())});
    // The chosen terminal wins, then the stored one, then 0. With nothing selected and 4 stored, 4
    // is written again; with nothing selected and NULL stored, 0 is written.
    QVariant terminal = cmb_payane_pos->code();
    if (terminal.isNull())
        terminal = m_storedTerminal.isNull() ? QVariant(0) : m_storedTerminal;
    values.append({QStringLiteral("Tanz66"), terminal});

    // After a failure the form stays open with everything typed, so the user can try again.
    if (!guardedRun(objectName(), [&] { SaveSettings(values); })) {
        // The log cannot tell the user when it could not be written either (a database
        // gone read-only), so the save says itself that nothing was saved.
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("اطلاعات ثبت نشد"));
        return;
    }
    ShowMsg(QStringLiteral("پيام"), QStringLiteral("اطلاعات با موفقيت ثبت شد"));
    // Asked for after the save, so that it can reflect the new setting; an invalid colour leaves
    // the title bar as it is.
    const QColor title = Tfr_dm::instance().titleColor();
    if (title.isValid())
        Panel1->setColor(title);
    // The export folder is made on the spot; a folder that cannot be made shows up when
    // the first export writes into it.
    const QString excel = ed_excelFile->text().trimmed();
    // mkdir() makes one level: for C:\Reports\Excel the folder C:\Reports has to exist already.
    // Its result is not looked at, so the form closes either way.
    if (!excel.isEmpty() && !QDir(excel).exists())
        QDir().mkdir(excel);
    accept();
}

void Tfr_Tanzimat::btn_selectPicClick()
{
    const QString path = Desktop::instance().openFileName(QString(), QString(),
                                                          QStringLiteral("Bitmap File (*.bmp)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that cannot be opened gives no bytes, which decode to no image, so it ends in the
    // same message as a file that is not a picture. The logo chosen before stays.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (QImage::fromData(bytes).isNull()) {
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("فايل انتخاب شده تصوير نيست"));
        return;
    }
    // The content of the file is kept as it was read, without converting it; it goes into Tanz22
    // when the form is saved.
    m_logo = bytes;
    showLogo();
}

// Empties the logo on the form alone. The stored one goes when the form is saved, so closing
// without a save keeps it.
void Tfr_Tanzimat::btn_delPicClick()
{
    m_logo.clear();
    showLogo();
}

void Tfr_Tanzimat::showLogo()
{
    // Cleared first, so that an empty logo or bytes that do not decode leave a blank label and not
    // the previous picture.
    img_logo->clear();
    const QPixmap picture = QPixmap::fromImage(QImage::fromData(m_logo));
    // Fitted into the 150 by 100 label with its proportions kept: a 300 by 300 logo is shown as
    // 100 by 100. Small pictures are enlarged the same way.
    if (!picture.isNull())
        img_logo->setPixmap(
            picture.scaled(img_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Tfr_Tanzimat::showColour()
{
    // Without a selection the sample takes the form's own background colour, so it looks blank.
    // The panel shows either colour because its background is filled from its palette.
    const int index = cmb_color->currentIndex();
    QPalette palette = pnl_color->palette();
    palette.setColor(QPalette::Window, index >= 0
                                           ? colorFromStoredText(colourThemes().at(index).value)
                                           : this->palette().color(QPalette::Window));
    pnl_color->setPalette(palette);
}

void Tfr_Tanzimat::btn_backupClick()
{
    const QString folder = Desktop::instance().existingFolder(
        QStringLiteral("مسير ذخيره فايل پشتيبان :"), ed_filename->text());
    // An empty answer leaves the old path in the box. Otherwise the path is kept with the
    // separators of the platform, on Windows C:\Backup for C:/Backup.
    if (!folder.isEmpty())
        ed_filename->setText(QDir::toNativeSeparators(folder));
}

void Tfr_Tanzimat::btn_excelClick()
{
    const QString folder = Desktop::instance().existingFolder(
        QStringLiteral("مسير ذخيره فايل هاي اکسل :"), ed_excelFile->text());
    // The path is only noted here; btn_sabtClick() makes the folder if it does not exist yet.
    if (!folder.isEmpty())
        ed_excelFile->setText(QDir::toNativeSeparators(folder));
}

// Takes the customer picked in a search form and selects it by code in the list. Like any other
// edit it is stored with the next save.
void Tfr_Tanzimat::receiveChoice(const PartyChoice &choice)
{
    cmb_customer->setCode(choice.code);
}

bool Tfr_Tanzimat::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, since the event is a QKeyEvent for key events and not
    // for the others that pass through here.
    if (watched == cmb_customer && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        // The form passes itself along in the request. Returning true then ends the key press
        // here, so the list does not handle F5 as well.
        FormRegistry::open(QStringLiteral("Tfr_searchCust"), {this, 0, {}});
        return true;
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}

void Tfr_Tanzimat::SpeedButton4Click()
{
    // Dropping the selection can leave typed text standing in an editable list, so that text is
    // cleared too.
    cmb_customer->setCurrentIndex(-1);
    cmb_customer->clearEditText();
}

// Makes the form known under the name by which FormRegistry::open() is asked for it. The
// registration is the work of the temporary object's constructor, so nothing has to be kept.
void registerTanzimat()
{
    FormRegistration(QStringLiteral("Tfr_Tanzimat"), modalForm<Tfr_Tanzimat>());
}
