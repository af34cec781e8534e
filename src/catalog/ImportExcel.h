#pragma once

#include "catalog/import_store.h"
#include "core/TemplateSmall.h"

#include <functional>
#include <memory>

class CodeCombo;
class DigitEdit;
class FieldGrid;
class QComboBox;
class QPushButton;
class QTableWidget;
class QWidget;

// What the two spreadsheet imports share: a workbook read into the grid, the boxes
// that say which grid columns hold the code and the name and from which row to
// start, the import command and its closing messages. The parties' and the menu
// items' forms add their own boxes and say how one run goes.
class ImportExcelForm : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    ~ImportExcelForm() override;

    QPushButton *btn_excell = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    DigitEdit *ed_code = nullptr;
    DigitEdit *ed_name = nullptr;
    DigitEdit *ed_satr = nullptr;
    CodeCombo *cmb_group = nullptr;
    QPushButton *btn_sabt = nullptr;

    // Reads sheet `sheet` of the workbook into the grid; a file that is no workbook is
    // reported and leaves the grid as it was. True when the grid was filled.
    bool ReadWorkbookIntoGrid(const QString &path, int sheet = 1);
    const ImportGrid &grid() const { return m_grid; }

public slots:
    void btn_excellClick();
    void btn_sabtClick();

protected:
    ImportExcelForm(const QString &formName, const QString &nameCaption, QWidget *parent);

    // The rows under the grid where a form puts its boxes.
    FieldGrid &fields() { return *m_fields; }
    // The form's checks, each with its message; false stops the import.
    virtual bool checkSettings() = 0;
    // One run over the grid; `step` moves the bar.
    virtual ImportResult runImport(const std::function<void()> &step) = 0;
    // The group list the form offers.
    virtual void fillGroups() = 0;

    void FormShow() override;
    // A check's message with the focus put on its box; always false.
    bool refuse(const QString &text, QWidget *focus = nullptr);

private:
    void showGrid();

    QString m_formName;
    ImportGrid m_grid;
    std::unique_ptr<FieldGrid> m_fields;
};

// Appends parties to the party register from a workbook.
class Tfr_ImportExcel : public ImportExcelForm {
    Q_OBJECT
public:
    explicit Tfr_ImportExcel(QWidget *parent = nullptr);

    QComboBox *cmb_kind = nullptr;
    QWidget *pnl_kind = nullptr;
    QComboBox *cmb_kind_p = nullptr;

protected:
    bool checkSettings() override;
    ImportResult runImport(const std::function<void()> &step) override;
    void fillGroups() override;

private:
    void showEmployeeKind();
};

// Appends menu items to the menu from a workbook.
class Tfr_ImportExcelFood : public ImportExcelForm {
    Q_OBJECT
public:
    explicit Tfr_ImportExcelFood(QWidget *parent = nullptr);

    DigitEdit *ed_price = nullptr;

protected:
    bool checkSettings() override;
    ImportResult runImport(const std::function<void()> &step) override;
    void fillGroups() override;
};
