#pragma once

#include "core/TemplateBig.h"
#include "core/picker.h"
#include "core/choices.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <utility>

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The general settings: the one settings row on a tree of pages (general, invoice,
// invoice print, courier, reports, menu print, appearance). A user with the edit right
// of the settings saves the whole row at once; the form closes after a save that
// committed and stays open with the entries after one that failed.
class Tfr_Tanzimat : public Tfr_TemplateBig, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    static constexpr int MenuCode = 167;

    explicit Tfr_Tanzimat(QWidget *parent = nullptr);

    // The party picker's choice becomes the default party.
    void receiveChoice(const PartyChoice &choice) override;

    QTreeWidget *TreeView1 = nullptr;
    QStackedWidget *PageControl1 = nullptr;

    // General.
    QLineEdit *ed_name = nullptr;
    QLineEdit *ed_modir = nullptr;
    DateEdit *ed_date = nullptr;
    QLineEdit *ed_ostan = nullptr;
    QLineEdit *ed_city = nullptr;
    DigitEdit *ed_code = nullptr;
    DigitEdit *ed_tel = nullptr;
    DigitEdit *ed_fax = nullptr;
    DigitEdit *ed_mobile = nullptr;
    QLineEdit *ed_email = nullptr;
    QLineEdit *ed_web = nullptr;
    DigitEdit *ed_codeposti = nullptr;
    QLineEdit *ed_address = nullptr;
    DigitEdit *ed_alarm = nullptr;
    QCheckBox *chb_alarm = nullptr;
    QComboBox *cmb_lan = nullptr;
    QLineEdit *ed_filename = nullptr;
    QLineEdit *ed_excelFile = nullptr;
    QCheckBox *chb_auto_backup = nullptr;
    QLabel *img_logo = nullptr;

    // Invoice.
    QComboBox *cmb_search_kala = nullptr;
    QComboBox *cmb_olaviat = nullptr;
    QComboBox *cmb_p_kharid = nullptr;
    QComboBox *cmb_p_forosh = nullptr;
    QCheckBox *chb_alarm_min = nullptr;
    QCheckBox *chb_alarm_max = nullptr;
    QCheckBox *chb_change_p_kharid = nullptr;
    QCheckBox *chb_change_p_forosh = nullptr;
    CodeCombo *cmb_sandogh = nullptr;
    CodeCombo *cmb_customer = nullptr;
    CodeCombo *cmb_sales = nullptr;
    QCheckBox *chb_tasvie_print = nullptr;
    CodeCombo *cmb_payane_pos = nullptr;
    QCheckBox *chb_tasvie_print_kart = nullptr;

    // Courier.
    AmountEdit *ed_price_peik = nullptr;
    QRadioButton *rb_peik1 = nullptr;
    QRadioButton *rb_peik2 = nullptr;
    QRadioButton *rb_peik3 = nullptr;
    DigitEdit *ed_darsad_peik = nullptr;
    QCheckBox *chb_peik_tasvie = nullptr;

    // Appearance.
    QComboBox *cmb_color = nullptr;
    QFrame *pnl_color = nullptr;

    QAction *act_sabt = nullptr;

    // The logo as it stands on the form: the picture file's bytes, empty for none.
    QByteArray logo() const { return m_logo; }

public slots:
    void btn_sabtClick();
    void btn_selectPicClick();
    void btn_delPicClick();
    void btn_backupClick();
    void btn_excelClick();
    void SpeedButton4Click();

protected:
    void FormShow() override;
    // F5 in the default-party combo opens the party picker.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *addPage(const QString &name, const QString &heading);
    void fillLists();
    void loadRow();
    void showLogo();
    void showColour();

    // The plain text boxes and check boxes with the column each one stands for.
    QList<std::pair<QString, QLineEdit *>> m_texts;
    QList<std::pair<QString, QCheckBox *>> m_checks;
    QList<std::pair<QString, QComboBox *>> m_indexes;
    QByteArray m_logo;
    QVariant m_storedTerminal;
};
