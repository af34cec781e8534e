/*
 * Edits the program's users, with the grid as the list and the boxes above it as the editor. Mode
 * decides what the boxes mean: btn_newClick empties them for an insert, SelectUser loads a stored
 * user for an edit, and btn_sabtClick picks the store call accordingly. A chosen or removed photo
 * waits in m_photoChange and m_photo until the save. Broken rules come back from UsersStore as a
 * UserRefusal, while failures end in guardedRun. After a successful save or delete the list is
 * read again and the form returns to Insert.
 */
#include "shell/users.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/keyboard.h"
#include "core/kind_words.h"
#include "core/paths.h"
#include "core/report/report.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/form_registry.h"
#include "shell/register.h"

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString Message = QStringLiteral("پيام");

} // namespace

Tfr_Users::Tfr_Users(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(QStringLiteral("fr_Users"));
    setTitle(QStringLiteral(" تعريف کاربر               "));
    N2->setVisible(false);

    auto *top = new QHBoxLayout;
    auto *fieldsBox = new QVBoxLayout;
    FieldGrid rows(fieldsBox);
    ed_code = rows.edit(QStringLiteral("کد شناسايي کاربر :"), QStringLiteral("ed_code"));
    // The user cannot set the code. For a new user it is only a proposal: the insert draws its own
    // number and ignores this box.
    ed_code->setReadOnly(true);
    ed_code->setFocusPolicy(Qt::NoFocus);
    ed_name = rows.edit(QStringLiteral("نام و نام خانوادگي :"), QStringLiteral("ed_name"), 150);
    ed_user = rows.edit(QStringLiteral("نام کاربري :"), QStringLiteral("ed_user"), 50);
    ed_pass = rows.edit(QStringLiteral("رمز ورود :"), QStringLiteral("ed_pass"));
    ed_pass->setEchoMode(QLineEdit::Password);
    // Login names are typed as they are, as on any other system.
    setLatinInput(ed_user);

    // Radio buttons exclude each other among the children of one parent, so this pair gets a
    // widget of its own.
    auto *types = new QWidget(this);
    auto *typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 0, 0, 0);
    rb_addi = new QRadioButton(QStringLiteral("کاربر عادي"), types);
    rb_addi->setObjectName(QStringLiteral("rb_addi"));
    rb_manager = new QRadioButton(QStringLiteral("مدير سيستم"), types);
    rb_manager->setObjectName(QStringLiteral("rb_manager"));
    typeRow->addWidget(rb_addi);
    typeRow->addWidget(rb_manager);
    typeRow->addStretch();
    rows.add(QStringLiteral("نوع کاربر :"), types);
    fieldsBox->addStretch();
    top->addLayout(fieldsBox, 1);

    auto *pictureBox = new QVBoxLayout;
    img_pic = new QLabel(this);
    img_pic->setObjectName(QStringLiteral("img_pic"));
    img_pic->setFixedSize(130, 150);
    img_pic->setFrameShape(QFrame::Box);
    img_pic->setAlignment(Qt::AlignCenter);
    // The picture is stretched to the fixed 130 by 150 label, whatever its own proportions.
    img_pic->setScaledContents(true);
    auto *choose = new QPushButton(QStringLiteral("انتخاب عکس"), this);
    choose->setObjectName(QStringLiteral("SpeedButton1"));
    // Keeps Enter in a text box from pressing this button, which a dialog would otherwise allow.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &Tfr_Users::SpeedButton1Click);
    auto *remove = new QPushButton(QStringLiteral("حذف عکس"), this);
    remove->setObjectName(QStringLiteral("SpeedButton2"));
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &Tfr_Users::SpeedButton2Click);
    auto *pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(choose);
    pictureButtons->addWidget(remove);
    pictureBox->addWidget(img_pic, 0, Qt::AlignHCenter);
    pictureBox->addLayout(pictureButtons);
    pictureBox->addStretch();
    top->addLayout(pictureBox);
    bodyLayout()->addLayout(top);

    DBGrid1 = new StripedGrid(this);
    // The column names must match those selected in refreshList. User05 holds a number that is
    // shown as a word.
    DBGrid1->setColumns({{QStringLiteral("User01"), QStringLiteral("کد کاربري"), 90},
                         {QStringLiteral("User03"), QStringLiteral("نام کاربري"), 200},
                         {QStringLiteral("User05"),
                          QStringLiteral("نوع کاربر"),
                          120,
                          StripedGrid::Text,
                          {},
                          codeWords(CodeColumn::UserType)},
                         {QStringLiteral("User02"), QStringLiteral("نام و نام خانوادگي"), 300}});
    connect(DBGrid1, &StripedGrid::clicked, this,
            [this](const QModelIndex &index) { SelectUser(index.row()); });
    bodyLayout()->addWidget(DBGrid1, 1);

    QAction *save = addCommand(QStringLiteral("act_sabt"), Qt::Key_F2, &Tfr_Users::btn_sabtClick);
    QAction *fresh = addCommand(QStringLiteral("act_new"), Qt::Key_F4, &Tfr_Users::btn_newClick);
    QAction *del = addCommand(QStringLiteral("act_del"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                              &Tfr_Users::btn_delClick);
    QAction *print = addCommand(QStringLiteral("act_print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                                &Tfr_Users::btn_printClick);
    addButton(QStringLiteral("btn_sabt"), QStringLiteral("ثبت    F2"), save);
    addButton(QStringLiteral("btn_new"), QStringLiteral("جديد   F4"), fresh);
    addButton(QStringLiteral("btn_del"), QStringLiteral("حذف Ctrl+del"), del);
    addButton(QStringLiteral("btn_print"), QStringLiteral("چاپ Ctrl+P"), print);
}

// The list is filled first, then btn_newClick puts the form into Insert, so each showing starts
// with empty boxes and a proposed code.
void Tfr_Users::FormShow()
{
    guardedRun(objectName(), [this] { refreshList(); });
    btn_newClick();
    Tfr_TemplateBig::FormShow();
}

void Tfr_Users::refreshList()
{
    // The photo is left out of the list; SelectUser fetches it for the one user it shows.
    DBGrid1->open(Tfr_dm::instance().connection(),
                  QStringLiteral("SELECT User01, User03, User05, User02 FROM BUsers"
                                 " ORDER BY User01"));
}

void Tfr_Users::ProposeUserCode()
{
    // If this fails, the box stays empty when called from btn_newClick, which has cleared it
    // already.
    guardedRun(objectName(),
               [this] { ed_code->setText(QString::number(UsersStore::proposeCode())); });
}

void Tfr_Users::btn_newClick()
{
    ed_code->clear();
    ed_pass->clear();
    ed_name->clear();
    ed_user->clear();
    showPhoto({});
    // Drops a picture still waiting from the previous user. For an insert, Keep means that the new
    // row gets no photo.
    m_photoChange = PhotoChange::Keep;
    m_photo.clear();
    rb_addi->setChecked(true);
    Mode = formModeText(FormMode::Insert);
    ProposeUserCode();
    ed_name->setFocus();
}

void Tfr_Users::SelectUser(int row)
{
    if (row < 0 || row >= DBGrid1->rowCount())
        return;
    // Everything is read into locals first. If the read fails or the user no longer exists, the
    // boxes, Mode and any waiting photo stay as they were.
    UserEntry user;
    QByteArray photo;
    bool found = false;
    if (!guardedRun(objectName(),
                    [&] {
                        // The grid supplies only the code. The other values are read afresh, since
                        // another station may have changed them after the list was loaded.
                        found = UsersStore::read(
                            DBGrid1->value(row, QStringLiteral("User01")).toInt(), user);
                        photo = found ? UsersStore::photo(user.code) : QByteArray();
                    }) ||
        !found)
        return;
    Mode = formModeText(FormMode::Edit);
    ed_code->setText(QString::number(user.code));
    ed_name->setText(user.name);
    ed_user->setText(user.login);
    // Only a hash is stored: the box stays empty, and saving it empty keeps it.
    ed_pass->clear();
    (user.type == UserType::Manager ? rb_manager : rb_addi)->setChecked(true);
    showPhoto(photo);
    // A picture chosen for the user shown before must not be saved to this one.
    m_photoChange = PhotoChange::Keep;
    m_photo.clear();
}

void Tfr_Users::showPhoto(const QByteArray &jpeg)
{
    // Empty or unreadable bytes leave the image null, and the empty pixmap then clears the
    // previous picture.
    QImage image;
    if (!jpeg.isEmpty())
        image.loadFromData(jpeg);
    img_pic->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void Tfr_Users::SpeedButton1Click()
{
    const QString path = Desktop::instance().openFileName(
        QString(), ProgramFolder(), QStringLiteral("JPEG Fils (*.jpg);;BMP Files (*.bmp)"));
    if (path.isEmpty())
        return;
    QString error;
    const QByteArray jpeg = photoFileAsJpeg(path, &error);
    // An empty result is the sign of failure. The picture shown and the waiting change both stay
    // as they are.
    if (jpeg.isEmpty()) {
        Desktop::instance().error(error);
        return;
    }
    m_photo = jpeg;
    m_photoChange = PhotoChange::Replace;
    showPhoto(jpeg);
}

void Tfr_Users::SpeedButton2Click()
{
    m_photo.clear();
    // Remove differs from Keep: an edit then writes NULL over the stored photo instead of leaving
    // the column alone.
    m_photoChange = PhotoChange::Remove;
    showPhoto({});
}

void Tfr_Users::btn_sabtClick()
{
    UserInput input;
    input.code = ed_code->text().toInt();
    input.name = ed_name->text();
    input.login = ed_user->text();
    input.password = ed_pass->text();
    input.type = rb_manager->isChecked() ? UserType::Manager : UserType::Normal;
    input.photoChange = m_photoChange;
    input.photo = m_photo;

    UserRefusal refusal = UserRefusal::None;
    // Two outcomes are kept apart: a false result means that the store call failed, while a
    // refusal means that it ran and turned the entries down.
    if (!guardedRun(objectName(), [&] {
            refusal = formMode(Mode) == FormMode::Edit ? UsersStore::edit(input)
                                                       : UsersStore::insert(input);
        }))
        return;
    if (refusal != UserRefusal::None) {
        ShowMsg(Message, userRefusalText(refusal));
        // Puts the cursor where the entry has to change. The default covers a missing or duplicate
        // login name, and also a user deleted meanwhile, which no box can cure. The boxes keep
        // their contents.
        switch (refusal) {
        case UserRefusal::NoPassword:
            ed_pass->setFocus();
            break;
        case UserRefusal::LastManager:
            rb_manager->setFocus();
            break;
        default:
            ed_user->setFocus();
            break;
        }
        return;
    }
    ed_pass->clear();
    // The result is ignored because the user is already saved: a list that cannot be read again
    // must not stop the success message or the reset.
    guardedRun(objectName(), [this] { refreshList(); });
    ShowMsg(Message, QStringLiteral("اطلاعات با موفقيت ثبت شد"));
    // Back in Insert with an empty login name, a second F2 is refused instead of saving the same
    // user twice.
    btn_newClick();
}

void Tfr_Users::btn_delClick()
{
    // In Insert the code box holds a proposed number rather than a chosen user, so there is
    // nothing to delete.
    if (formMode(Mode) != FormMode::Edit)
        return;
    const int code = ed_code->text().toInt();
    UserRefusal refusal = UserRefusal::None;
    // Asked before the question, so the user does not confirm a delete that would then be refused.
    if (!guardedRun(objectName(), [&] { refusal = UsersStore::deleteRefusal(code); }))
        return;
    if (refusal == UserRefusal::None) {
        if (AskYesNo(QStringLiteral("اخطار"), QStringLiteral("آيا کاربر مورد نظر حذف شود؟")) !=
            Desktop::Yes)
            return;
        // Checked again inside the delete's transaction: another manager may have
        // changed the users meanwhile.
        if (!guardedRun(objectName(), [&] { refusal = UsersStore::remove(code); }))
            return;
    }
    // Handles a refusal from the first check as well as one from the delete itself.
    if (refusal != UserRefusal::None) {
        ShowMsg(Message, userRefusalText(refusal));
        return;
    }
    guardedRun(objectName(), [this] { refreshList(); });
    btn_newClick();
}

namespace {

// Shared by preview and design, so both work with the same layout and data. The rows come from the
// grid's model, so the report shows the list as last loaded, without a new query.
void prepareUsersList(report::Report &report, const StripedGrid *grid)
{
    report.load(QStringLiteral(":/shell/users_list.nrp"));
    report.setModel(QStringLiteral("qry_user"), grid->model());
    report.useSettingsRow();
}

} // namespace

void Tfr_Users::btn_printClick()
{
    report::Report report(objectName());
    prepareUsersList(report, DBGrid1);
    report.preview(this);
}

void Tfr_Users::printDesign()
{
    report::Report report(objectName());
    prepareUsersList(report, DBGrid1);
    report.design(this);
}

void registerUsers()
{
    // The print layouts live in this folder's resources, which a static library
    // only brings along when asked.
    Q_INIT_RESOURCE(users_reports);
    FormRegistration(QStringLiteral("Tfr_Users"), managerForm<Tfr_Users>());
}
