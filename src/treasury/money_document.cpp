/*
 * Carries the boxes, commands and save sequence shared by the money document forms. A kind adds
 * its rows through the add methods and supplies its checks and columns through overrides. Opening
 * takes one of two paths: loadRow() before the form is shown for an edit, or FormShow() calling
 * btn_newClick() for a new document. btn_sabtClick() then reads Mode to choose insert or update
 * and reports to m_list, which may be null. The number, date and amount boxes must exist before
 * either path runs, since they are used without a test.
 */
#include "treasury/money_document.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/titlebar.h"
#include "core/form_registry.h"
#include "treasury/ledger_helpers.h"
#include "treasury/money_list.h"
#include "treasury/treasury_forms.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int partyMenuCode = 109;
// Amounts from here up are beyond the words.
constexpr double wordsBound = 999999999999999.0;

// Document numbers are held as doubles. The 'f' format without decimals writes 1234567 in full,
// where the default format of QString::number() would give 1.23457e+06.
QString numberText(double number)
{
    return QString::number(number, 'f', 0);
}

} // namespace

MoneyDocumentForm::MoneyDocumentForm(MoneyList *list, const QString &title, QWidget *parent)
    : Tfr_TemplateSmall(parent), m_list(list)
{
    setTitle(title);
    // A document offers nothing in the settings pop-up.
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);
}

MoneyDocumentForm::~MoneyDocumentForm() = default;

void MoneyDocumentForm::addNumberAndDate(FieldGrid &rows)
{
    ed_sanad = rows.edit(u"شماره سند :"_s, u"ed_sanad"_s);
    ed_sanad->setReadOnly(true);
    ed_date_sanad = rows.date(u"تاريخ :"_s, u"ed_date_sanad"_s);
}

void MoneyDocumentForm::addAmount(FieldGrid &rows, const QString &caption,
                                  const QString &wordsName)
{
    ed_price = rows.amount(caption, u"ed_price"_s);
    ed_price->setText(u"0"_s);
    amountWords = new QLabel(u"-"_s, this);
    amountWords->setObjectName(wordsName);
    amountWords->setWordWrap(true);
    rows.add(u"مبلغ به حروف :"_s, amountWords);
    // Connected after the first "0" is set, so the words keep their "-" until the amount changes.
    connect(ed_price, &QLineEdit::textChanged, this, [this] { showWords(); });
}

QLabel *MoneyDocumentForm::addFigure(FieldGrid &rows, const QString &caption, const QString &name)
{
    auto *label = new QLabel(u"0"_s, this);
    label->setObjectName(name);
    rows.add(caption, label);
    return label;
}

// An emptied box is set back to "0", which fires textChanged and enters this method again. That
// inner call clears the words, so the outer one returns at once.
void MoneyDocumentForm::showWords()
{
    if (ed_price->text().isEmpty()) {
        ed_price->setText(u"0"_s);
        return;
    }
    const double amount = ed_price->amount();
    if (amount >= wordsBound)
        return;
    amountWords->setText(amount == 0 ? QString() : NumberToPersianWords(wholeRials(amount)));
}

// Sets ed_code_bes and cmb_customer together, so other methods test cmb_customer alone before
// using either. Both stay null on a form that has no party.
void MoneyDocumentForm::addParty(FieldGrid &rows, const QString &caption, const QString &codeName,
                                 const QString &comboName, const QString &buttonName)
{
    ed_code_bes = new DigitEdit(this);
    ed_code_bes->setObjectName(codeName);
    ed_code_bes->setMaximumWidth(80);
    QToolButton *plus = nullptr;
    cmb_customer = rows.comboWithButton(caption, comboName, buttonName, plus, ed_code_bes);
    pairCodeAndCombo(ed_code_bes, cmb_customer);
    m_lookups.append({cmb_customer, MoneyLookup::Party});
    ed_code_bes->installEventFilter(this);
    cmb_customer->installEventFilter(this);
    // The insert right is asked for before the customer form opens. The refill afterwards is
    // limited to this combo and does not depend on whether a party was added.
    connect(plus, &QToolButton::clicked, this, [this] {
        if (!checkInsertAccess(partyMenuCode))
            return;
        FormRegistry::open(u"Tfr_customer"_s, FormRequest{this});
        guardedRun(objectName(), [this] { fillLookup(cmb_customer, MoneyLookup::Party); });
    });
}

// Without a codeName, code stays null and nothing is paired. A bank lookup is also kept as
// m_bankCombo, the one combo that answers F5 and takes a bank choice; a second bank lookup on the
// same form would take over that place.
CodeCombo *MoneyDocumentForm::addLookup(FieldGrid &rows, const QString &caption,
                                        MoneyLookup lookup, const QString &name,
                                        const QString &buttonName, const QString &codeName)
{
    DigitEdit *code = nullptr;
    if (!codeName.isEmpty()) {
        code = new DigitEdit(this);
        code->setObjectName(codeName);
        code->setMaximumWidth(80);
    }
    QToolButton *plus = nullptr;
    CodeCombo *combo = rows.comboWithButton(caption, name, buttonName, plus, code);
    if (code)
        pairCodeAndCombo(code, combo);
    m_lookups.append({combo, lookup});
    if (lookup == MoneyLookup::Bank) {
        m_bankCombo = combo;
        combo->installEventFilter(this);
    }
    // combo and lookup are captured by value because the click comes after this call has returned.
    // The combo is refilled only when a register reports that it was shown; the party, employee
    // and empty lookups open nothing here.
    connect(plus, &QToolButton::clicked, this, [this, combo, lookup] {
        bool shown = false;
        switch (lookup) {
        case MoneyLookup::CashBox:
            shown = openCashBoxRegister(this);
            break;
        case MoneyLookup::Bank:
            shown = openBankRegister(this);
            break;
        case MoneyLookup::BankAccount:
            shown = openBankAccountForm(this, true);
            break;
        case MoneyLookup::Terminal:
            shown = openPosRegister(this);
            break;
        case MoneyLookup::Expense:
            shown = openExpenseRegister(this);
            break;
        case MoneyLookup::Party:
        case MoneyLookup::Employee:
        case MoneyLookup::None:
            break;
        }
        if (shown)
            guardedRun(objectName(), [combo, lookup] { fillLookup(combo, lookup); });
    });
    return combo;
}

// Must run before showOnly(), which uses both actions without a test.
void MoneyDocumentForm::addCommands()
{
    act_new = addCommand(u"act_new"_s, Qt::Key_F4, &MoneyDocumentForm::btn_newClick);
    act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &MoneyDocumentForm::btn_sabtClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت   F2"_s, act_sabt);
}

void MoneyDocumentForm::fillLookups()
{
    for (const auto &[combo, lookup] : m_lookups)
        fillLookup(combo, lookup);
}

// An edit arrives with its combos and boxes filled by loadRow(), so only an insert fills them
// here. Calling btn_newClick() for an edit would wipe the loaded row and turn Mode back to
// "Insert".
void MoneyDocumentForm::FormShow()
{
    if (formMode(Mode) == FormMode::Insert) {
        guardedRun(objectName(), [this] { fillLookups(); });
        btn_newClick();
    } else {
        ed_date_sanad->setFocus();
    }
    Tfr_TemplateSmall::FormShow();
}

// Has to run before the form is shown, because it sets the Mode that FormShow() reads and the
// m_rowId that the update is keyed on. The combos are filled first, so that the party's code meets
// a filled list.
void MoneyDocumentForm::loadRow(const QSqlRecord &row)
{
    guardedRun(objectName(), [this] { fillLookups(); });
    Mode = u"Edit"_s;
    m_rowId = row.value(u"Mali00"_s).toLongLong();
    ed_sanad->setText(numberText(row.value(u"Mali01"_s).toDouble()));
    ed_date_sanad->setDate(row.value(u"Mali04"_s).toString());
    ed_price->setAmount(row.value(u"Mali05"_s).toDouble());
    if (cmb_customer)
        setCodeAndCombo(ed_code_bes, cmb_customer, row.value(u"Mali03"_s));
}

// Also runs after each stored insert to begin the next document. Pressed during an edit, it drops
// the row's id and switches Mode, so the next save inserts a new document and leaves the loaded
// one alone.
void MoneyDocumentForm::btn_newClick()
{
    Mode = u"Insert"_s;
    m_rowId = 0;
    ed_date_sanad->setDate(JalaliToday());
    ed_price->setText(u"0"_s);
    // Comes after the amount, because a change to "0" runs showWords(), which would blank the
    // label again.
    amountWords->setText(u"-"_s);
    if (cmb_customer) {
        ed_code_bes->clear();
        cmb_customer->setCode(QVariant());
    }
    clearDocument();
    // The number shown is provisional: the insert returns the one it really used, and
    // btn_sabtClick() puts that in the box. If the read fails, the box keeps its earlier text.
    guardedRun(objectName(), [this] { ed_sanad->setText(numberText(NextMaliNumber())); });
    ed_date_sanad->setFocus();
}

void MoneyDocumentForm::showOnly()
{
    for (QAction *command : {act_new, act_sabt}) {
        command->setEnabled(false);
        command->setVisible(false);
    }
}

// The last part is the object name btn_sabtClick() looks up to set the focus, so it must match the
// name given in addAmount().
Refusal MoneyDocumentForm::amountRefusal() const
{
    return {u"پيام"_s, u"لطفا مبلغ را وارد نمائيد"_s, u"ed_price"_s};
}

// Takes the number from the box, so after an insert it must run before btn_newClick() puts the
// next number there.
void MoneyDocumentForm::audit(const QString &action) const
{
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed() + u"/"_s + ed_sanad->text(), action);
}

// Checks, writes, refreshes the list, tells the user and audits, in that order. A write that fails
// returns with the boxes untouched, so the user can try again.
void MoneyDocumentForm::btn_sabtClick()
{
    Refusable refusal = check();
    // Nothing is moved by a document of no amount.
    if (!refusal && ed_price->amount() == 0)
        refusal = amountRefusal();
    if (refusal) {
        // A check that has told the user itself leaves the text empty.
        if (!refusal->text.isEmpty())
            ShowMsg(refusal->title, refusal->text);
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    const QSqlDatabase db = Tfr_dm::instance().connection();
    if (formMode(Mode) == FormMode::Insert) {
        double number = 0;
        if (!guardedRun(objectName(),
                        [&] { number = insertMaliDocument(db, columns() + insertOnlyColumns()); }))
            return;
        ed_sanad->setText(numberText(number));
        if (m_list)
            m_list->documentSaved();
        ShowMsg(QString(), u"طي سند شماره   "_s + ed_sanad->text() + u"  "_s + u" ثبت گرديد"_s);
        audit(u"ثبت"_s);
        btn_newClick();
        return;
    }
    bool written = false;
    // The edit carries the list's scope besides the row id, so a row that no longer belongs to
    // this kind of document is not matched. Without a list the scope is "1 = 1" and the id alone
    // decides.
    const MaliScope scope = m_list ? m_list->kind().scope : MaliScope{u"1 = 1"_s, {}};
    if (!guardedRun(objectName(), [&] {
            written = updateMaliDocument(db, m_rowId, columns(), scope, editAtWrite());
        }))
        return;
    // The list is queried again even when nothing was written, so that it stops showing a row that
    // has gone.
    if (m_list)
        m_list->documentSaved();
    if (!written) {
        // Deleted or moved on from another station since the list was read.
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي ويرايش وجود ندارد"_s);
        reject();
        return;
    }
    ShowMsg(QString(),
            u"طي سند شماره   "_s + ed_sanad->text() + u"  "_s + u"تغييرات درخواستي ثبت گرديد"_s);
    audit(u"ويرايش"_s);
    accept();
}

// Going through qint64 gives the code box plain digits without decimals.
void MoneyDocumentForm::receiveChoice(const PartyChoice &choice)
{
    if (!cmb_customer)
        return;
    cmb_customer->setCode(choice.code);
    ed_code_bes->setText(QString::number(qint64(choice.code)));
}

void MoneyDocumentForm::receiveChoice(const BankChoice &choice)
{
    if (m_bankCombo)
        m_bankCombo->setCode(choice.bank);
}

// The event type is tested before the cast, which is valid only for key events. F5 is consumed
// once a picker is opened; all else goes on to the base. The pickers are given this form, and
// their choice comes back through receiveChoice().
bool MoneyDocumentForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        if (cmb_customer && (watched == ed_code_bes || watched == cmb_customer)) {
            FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
            return true;
        }
        if (m_bankCombo && watched == m_bankCombo) {
            openBankPicker(this);
            return true;
        }
    }
    return Tfr_TemplateSmall::eventFilter(watched, event);
}
