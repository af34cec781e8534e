#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QSpinBox;

namespace report {

class Report;
struct RenderedPage;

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
    QList<RenderedPage> m_pages;
    int m_page = 0;
    double m_zoom = 1.0;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_printer = nullptr;
    QSpinBox *m_copies = nullptr;
};

} // namespace report
