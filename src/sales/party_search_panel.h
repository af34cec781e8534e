#pragma once

#include "core/search_panel.h"
#include "core/widgets/stripedgrid.h"

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The twelve criteria of the party list and the party picker, each switched on by its
// check box; unticking a box clears its inputs. Its groups are filled by
// fillLookups(); its conditions go to partySearchQuery().
class PartySearchPanel : public SearchPanel {
    Q_OBJECT
public:
    explicit PartySearchPanel(QWidget *parent = nullptr);

    // Ticks the kind criterion on the role code `kind` and locks both boxes, for an
    // opener that lets one kind of party be picked.
    void presetKind(int kind);

    QCheckBox *chb_code, *chb_group, *chb_mande, *chb_name, *chb_address, *chb_hazine,
        *chb_date_birth, *chb_date_sabt, *chb_exp, *chb_mobile, *chb_tel, *chb_kind;
    DigitEdit *ed_code1, *ed_code2;
    CodeCombo *cmb_group1, *cmb_group2;
    AmountEdit *ed_mande1, *ed_mande2;
    QLineEdit *ed_name, *ed_adress;
    AmountEdit *ed_hazine1, *ed_hazine2;
    DateEdit *ed_date_birth1, *ed_date_birth2, *ed_date_sabt1, *ed_date_sabt2;
    QLineEdit *ed_exp;
    DigitEdit *ed_mobile, *ed_tel;
    QComboBox *cmb_kind;
};

// The columns of the party grids of the list and the picker.
QList<StripedGrid::Column> partyGridColumns();
