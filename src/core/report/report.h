#pragma once

#include "core/report/layout.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QPagedPaintDevice;
class QSqlRecord;
class QWidget;

namespace report {

class Dataset;
struct RenderedPage;

// A layout with what the program fills into it, and the one way it reaches
// paper: the same pages go to the preview, to a PDF file and to a printer.
//
// A form keeps one Report for each of its prints: it loads the layout (its own
// resource, or a POS file), names the datasets, sets the texts and the visibility
// of named objects, and then previews, prints or saves it. Whatever goes wrong
// (a missing file, object or dataset) is written to the error log under the
// owner's name and the print goes on with what there is.
class Report {
public:
    // owner: the component name of the form, as the error log records it.
    explicit Report(QString owner = {});
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // A file or a resource. A missing or unreadable layout is logged and leaves
    // an empty layout, so the form can still open its preview.
    bool load(const QString &path);
    void setLayout(const Layout &layout) { m_layout = layout; }
    Layout &layout() { return m_layout; }
    const Layout &layout() const { return m_layout; }
    // Where the layout was loaded from; empty for a layout set in code.
    QString source() const { return m_source; }
    QString owner() const { return m_owner; }

    // Datasets by the name the layout uses, without regard to case. A model is
    // read in the order it shows its rows and must outlive the prints.
    void setDataset(const QString &name, std::shared_ptr<Dataset> dataset);
    void setModel(const QString &name, const QAbstractItemModel *model);
    void setRow(const QString &name, const QSqlRecord &record);
    void setVariable(const QString &name, const QVariant &value);
    // The settings row as the dataset frxDB_Tanzimat, read now from the data
    // module's connection; false when it cannot be read (then logged).
    bool useSettingsRow();

    // The named object's text (printed as given, not read as a template) and its
    // visibility; false, logged, when the layout has no such object.
    bool setText(const QString &object, const QString &text);
    bool setVisible(const QString &object, bool visible);
    // The object itself, for what the two above do not cover (a chart's kind, a
    // fill); null, logged, when there is none.
    Object *findObject(const QString &name);

    // Called for each object of a master-data row before it is placed, with the
    // row's line number (1, 2, ...), e.g. to alternate a row's colours.
    void setRowHook(std::function<void(Object &, int line)> hook) { m_rowHook = std::move(hook); }

    // The pages as they will print, all at once (a PDF or a print lays them out one
    // at a time instead).
    QList<RenderedPage> pages() const;
    // The number of pages, laid out without their contents.
    int pageCount() const;
    // One page as it will print: the rows before it are laid out without being filled
    // in, so a preview of a long list holds one page at a time.
    RenderedPage page(int index) const;
    // Draws the pages on a printer or a PDF writer, setting its paper, each page laid
    // out as it is drawn. More than one page shows the wait form with the pages done
    // of how many and its cancel; false when the device failed or the user cancelled.
    // `thenAside`, when given, is the device's last write once every page is drawn (a
    // file made safe on disk), run on a worker thread while the wait form is still
    // drawn; its false is the device's failure.
    bool render(QPagedPaintDevice &device, const std::function<bool()> &thenAside = {}) const;
    // Replaces the file only with a complete PDF: a failure or a cancel leaves an
    // older file of that name as it was, and no file where there was none.
    bool exportPdf(const QString &path) const;
    // Sends the pages through the desktop service to the named printer (empty:
    // the default one) without a dialog; false when the job was refused or cancelled.
    bool print(const QString &printer, int copies) const;
    // Whether the last render, PDF or print stopped because the user cancelled it.
    bool cancelled() const { return m_cancelled; }
    // The preview window, modal; the user prints or saves a PDF from it.
    void preview(QWidget *parent = nullptr) const;
    // The print designer on this report's layout, modal; a saved change is kept
    // here and, for a layout loaded from a file, in that file.
    void design(QWidget *parent = nullptr);

    // The texts the program filled, by object name.
    QMap<QString, QString> filledTexts() const;
    // Everything that went wrong since the report was made, in order.
    QStringList problems() const { return m_problems; }

private:
    friend class Engine;
    void problem(const QString &text) const;

    QString m_owner;
    QString m_source;
    Layout m_layout;
    QMap<QString, std::shared_ptr<Dataset>> m_datasets; // keys lower-case
    QMap<QString, QVariant> m_variables;                // keys lower-case
    QMap<QString, QString> m_texts;                     // keys lower-case
    QMap<QString, QString> m_textNames;                 // lower-case to given name
    QMap<QString, bool> m_visible;                      // keys lower-case
    std::function<void(Object &, int)> m_rowHook;
    mutable QStringList m_problems;
    mutable bool m_cancelled = false;
};

} // namespace report
