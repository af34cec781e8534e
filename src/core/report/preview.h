#pragma once

#include "core/report/render.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QSpinBox;

namespace report {

class Report;

// The report preview: one page at a time, zoom, and from it printing to a
// chosen printer with a copy count, or saving the pages as a PDF file.
class ReportPreview final : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const Report &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    int currentPage() const { return m_page; }
    void showPage(int index);
    void setZoom(double zoom);

    // The buttons' commands, also for the keyboard.
    bool printPages();
    bool savePdf();

private:
    void refresh();

    const Report &m_report;
    // The pages are laid out one at a time, as they are shown.
    int m_pageCount = 0;
    RenderedPage m_shown;
    int m_shownIndex = -1;
    int m_page = 0;
    double m_zoom = 1.0;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_printer = nullptr;
    QSpinBox *m_copies = nullptr;
};

} // namespace report
