#pragma once

#include "core/report/layout.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QKeyEvent;
class QPlainTextEdit;

namespace report {

class Report;
class ObjectItem;

// The print designer: shows a layout's bands and objects at their places and lets
// the user select, move and resize objects, change their text, font, size, bold,
// alignment, frame and visibility, add and delete text objects, change band
// heights and preview. Saving puts the change where the layout came from: the
// report's own copy (a form's built-in layout, which the form prints from until
// it closes) and, when the layout was loaded from a file, that file.
//
// Keyboard: arrows move the selected object by a millimetre, Shift+arrows resize
// it, F6 / Shift+F6 select the next / previous object, Insert adds a text,
// Delete removes the selected object, Ctrl+P previews, Ctrl+S saves, Esc closes.
class ReportDesigner final : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(Report &report, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    const Layout &workingLayout() const { return m_layout; }
    bool isModified() const { return m_modified; }

    // Selects an object by name (without regard to case); false when there is none.
    bool selectObject(const QString &name);
    QString selectedObject() const;
    // Selects a band, for changing its height without touching an object.
    void selectBand(int band);

    // The commands behind the buttons and keys.
    void addText();
    void deleteSelected();
    void moveSelected(double dx, double dy);
    void resizeSelected(double dw, double dh);
    void selectNext(int step);
    bool save();
    void preview();

    // Called by the canvas when the mouse moved or resized an object.
    void objectGeometryChanged(int band, int object, const QRectF &rect);
    void itemSelected(int band, int object);

    // A key pressed on the canvas; true when it was a designer command.
    bool canvasKey(QKeyEvent *event);

    // Closing asks whether to keep unsaved changes.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Object *current();
    void rebuild(); // the canvas and the property boxes
    void drawCanvas();
    void showProperties();
    void apply(const std::function<void(Object &)> &change);
    void setModified();
    double pageWidth() const;

    Report &m_report;
    Layout m_layout;
    int m_band = -1;
    int m_object = -1;
    bool m_modified = false;
    bool m_updating = false;

    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QLabel *m_name = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QFontComboBox *m_font = nullptr;
    QDoubleSpinBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QComboBox *m_align = nullptr;
    QCheckBox *m_frame[4] = {};
    QCheckBox *m_visible = nullptr;
    QDoubleSpinBox *m_geometry[4] = {};
    QLabel *m_bandName = nullptr;
    QDoubleSpinBox *m_bandHeight = nullptr;
};

} // namespace report
