#pragma once

#include "core/TemplateSmall.h"

#include <QSqlRecord>
#include <QVariant>
#include <QVariantMap>

#include <memory>

struct SmallRegister;
class CodeCombo;
class DigitEdit;
class FieldGrid;
class QCheckBox;
class QLineEdit;
class StripedGrid;

// The one screen of the small registers of sales: the member's boxes above a grid of
// the whole table, with New (F4), Save (F2) and Delete (Ctrl+Del). A member adds its
// own boxes and says how they are emptied, loaded from a row, checked and written.
class SmallRegisterForm : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    QString Mode;
    DigitEdit *ed_code = nullptr; // the coded registers only
    QLineEdit *ed_title = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPushButton *btn_del = nullptr;
    QAction *act_new = nullptr;
    QAction *act_sabt = nullptr;
    QAction *act_del = nullptr;

    void btn_newClick();
    void btn_sabtClick();
    void btn_delClick();
    // Loads the grid's current row into the boxes (a click on a cell).
    void DBGrid1CellClick();

protected:
    // The caption of the code box (none for registers keyed by the database), of the
    // title box and its name, and the two missing-box messages.
    struct Boxes {
        QString codeCaption;
        QString titleCaption;
        QString titleName = QStringLiteral("ed_title");
        QString codeMissing;
        QString titleMissing;
    };
    SmallRegisterForm(const SmallRegister &reg, const Boxes &boxes, QWidget *parent);
    ~SmallRegisterForm() override;

    const SmallRegister &reg() const { return m_reg; }
    // The builder of the rows above the grid, for the member's own boxes.
    FieldGrid &rows() { return *m_rows; }
    // Re-runs the grid's query; the row stays where it was, or the last row.
    void reopen(bool lastRow);

    // The member's own boxes: emptied by New, loaded from a row, checked (after the
    // title) and written.
    virtual void clearBoxes() {}
    virtual void loadBoxes(const QSqlRecord &) {}
    virtual bool checkBoxes() { return true; }
    // The values of the unique check and of the save, the title's column included.
    virtual QVariantMap values() const = 0;

    void FormShow() override;

private:
    const SmallRegister &m_reg;
    Boxes m_boxes;
    std::unique_ptr<FieldGrid> m_rows;
    QVariant m_key; // the row the boxes were loaded from
};
