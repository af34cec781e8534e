#pragma once

#include "core/TemplateSmall.h"
#include "core/db/query.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class DateEdit;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSqlDatabase;
class QToolButton;

namespace report {
class Report;
}

// The points of a chart: each category's name and its value, in the order drawn.
using ChartPoints = QList<QPair<QString, double>>;

// One chart of the sales figures: what it is called, which dates it asks for and the
// statement that gives its points. The chart forms of the main menu are rows of
// chartMembers(); a caller with rows of its own (a report's grid) describes only the
// texts and hands the frame its points.
struct ChartMember {
    QString formName; // the class name the main menu opens
    int menuCode = 0;
    QString title;
    bool period = false; // a period (from, to) or one day
    // The statement of the rows: for one day with the date bound as :para1; for a
    // period with `%1` where its conditions go (ListQuery::addPeriod). Empty for a
    // caller that hands its points.
    QString statement;
    QString periodColumn;
    QString categoryField;
    QString valueField;
    QString layoutTitle;
};

// The eight charts of the main menu, by menu code 169 to 176.
const QList<ChartMember> &chartMembers();

// The member's points for one day (`from`) or a period, read on `db`: the category's
// text (empty for none) and the value (0 for none), in the order of the grouping.
// Throws DbError.
ChartPoints chartPoints(const QSqlDatabase &db, const ChartMember &member, const QString &from,
                        const QString &to = {});

// The chart frame: the title, one day or a period with its presets, the 3D switch and
// the four kinds; F9 previews the A4 landscape chart of the chosen kind. Nothing is
// drawn at opening.
class ChartFrame : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    ChartFrame(ChartMember member, QWidget *parent = nullptr);
    ~ChartFrame() override;

    DateEdit *ed_date = nullptr;
    DateEdit *ed_az = nullptr;
    DateEdit *ed_ta = nullptr;
    QComboBox *cmb_kind_date = nullptr;
    QToolButton *sp_all_date = nullptr;
    QCheckBox *chb_3D = nullptr;
    QRadioButton *rb_bar = nullptr;
    QRadioButton *rb_line = nullptr;
    QRadioButton *rb_pie = nullptr;
    QRadioButton *rb_area = nullptr;
    QPushButton *btn_chart = nullptr;

    const ChartMember &member() const { return m_member; }

    // Draws these points instead of running the member's statement; the dates only
    // print.
    void setPoints(const ChartPoints &points);
    // The same for points that describe a period of their owner's: its two ends print
    // as the chart's period, and the window shows no date boxes of its own.
    void setPoints(const ChartPoints &points, const QString &from, const QString &to);
    // The points handed by setPoints(); none when the member's statement gives them.
    const ChartPoints &handedPoints() const { return m_points; }

    // The show command: the audit row, then the preview of chartReport().
    void btn_chartClick();
    // The chart of the dates, kind and depth now chosen: its points read (or the
    // caller's), its texts filled, ready to lay out. Throws DbError.
    std::unique_ptr<report::Report> chartReport() const;
    void cmb_kind_dateCloseUp();
    void sp_all_dateClick();

    // The report as the last show left it, for a test to look at; null before.
    report::Report *lastReport() const { return m_report.get(); }

protected:
    void FormShow() override;

private:
    ChartMember m_member;
    bool m_ownPoints = false;
    bool m_ownPeriod = false;
    QWidget *m_dateBar = nullptr;
    ChartPoints m_points;
    std::unique_ptr<report::Report> m_report;
};
