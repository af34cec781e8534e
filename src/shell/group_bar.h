#pragma once

#include <QScrollArea>

class QAction;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The main window's group bar: sections with a caption that fold open and shut,
// each holding entries. An entry runs a menu item's action and is enabled exactly
// when that action is, so the bar obeys the same rights as the menu; an entry
// without an action does nothing.
class GroupBar : public QScrollArea {
    Q_OBJECT
public:
    explicit GroupBar(QWidget *parent = nullptr);

    // Adds a section and returns its index.
    int addSection(const QString &caption, const QPixmap &icon, bool opened);
    // Adds an entry to a section; `action` may be null.
    QPushButton *addEntry(int section, const QString &caption, QAction *action);
    void setSectionVisible(int section, bool visible);

    int sectionCount() const { return int(m_sections.size()); }
    QToolButton *sectionHeader(int section) const;
    bool isSectionOpen(int section) const;
    QList<QPushButton *> entries(int section) const;

private:
    struct Section {
        QToolButton *header;
        QWidget *body;
        QVBoxLayout *bodyLayout;
        QList<QPushButton *> entries;
    };
    QList<Section> m_sections;
    QVBoxLayout *m_layout;
};
