/*
 * Builds a scrollable column of foldable sections whose entries stand in for menu actions. Each
 * section is a checkable header above a body, and the header's checked state is the only record of
 * whether it is open. Entries follow their action's enabled state through signals and trigger it
 * when clicked. Sections are addressed by the index that addSection returns, which stays valid
 * because sections are only ever appended.
 */
#include "shell/group_bar.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const headerStyle =
    "QToolButton { color: white; font-weight: bold; border: 1px solid #2b406e;"
    " border-radius: 4px; padding: 5px 8px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5f86d6, stop:1 #2f4f93); }"
    "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #7a9de6, stop:1 #3b5ea6); }";

// The first rule matches by object name, so it depends on addSection naming the body "groupBody".
const char *const bodyStyle =
    "QWidget#groupBody { background: white; border: 1px solid #9fb4e0;"
    " border-top: none; border-bottom-left-radius: 4px; border-bottom-right-radius: 4px; }"
    "QPushButton { border: none; padding: 4px 10px; color: #13306b; text-align: left;"
    " background: transparent; }"
    "QPushButton:hover { background: #dbe6fb; color: #0a2a78; text-decoration: underline; }"
    "QPushButton:pressed { background: #c2d4f6; }"
    "QPushButton:disabled { color: #8d97ab; }";

} // namespace

GroupBar::GroupBar(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("RzGroupBar1"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(
        QStringLiteral("QScrollArea { background: #e4ebf8; border-left: 1px solid #9fb4e0; }"
                       "QWidget#groupContent { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                       " stop:0 #d3def4, stop:1 #eef3fc); }"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("groupContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(6);
    // This stretch must stay the last layout item, since addSection counts back from it to find
    // its place.
    m_layout->addStretch();
    setWidget(content);
}

int GroupBar::addSection(const QString &caption, const QPixmap &icon, bool opened)
{
    auto *header = new QToolButton;
    header->setText(caption);
    header->setIcon(icon);
    header->setIconSize(icon.size());
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setCheckable(true);
    header->setChecked(opened);
    header->setCursor(Qt::PointingHandCursor);
    header->setStyleSheet(QString::fromLatin1(headerStyle));

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("groupBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QString::fromLatin1(bodyStyle));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(2, 4, 2, 4);
    bodyLayout->setSpacing(0);
    body->setVisible(opened);
    // Folding is nothing more than this connection. The signal fires on changes only, which is why
    // the starting visibility is set separately above.
    connect(header, &QToolButton::toggled, body, &QWidget::setVisible);

    // Sections stack above the stretch that keeps them at the top.
    const int at = m_layout->count() - 1;
    // Before the first section the layout holds only the stretch, so the header goes to 0 and the
    // body to 1; the second section then lands at 2 and 3.
    m_layout->insertWidget(at, header);
    m_layout->insertWidget(at + 1, body);
    m_sections.append({header, body, bodyLayout, {}});
    return int(m_sections.size()) - 1;
}

// The section index must come from addSection, as it is not checked here. Without an action the
// entry is shown but stays disabled.
QPushButton *GroupBar::addEntry(int section, const QString &caption, QAction *action)
{
    Section &s = m_sections[section];
    auto *entry = new QPushButton(caption);
    entry->setFlat(true);
    entry->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    entry->setFocusPolicy(Qt::NoFocus);
    if (action) {
        entry->setIcon(action->icon());
        entry->setEnabled(action->isEnabled());
        // This signal reports later changes only, so the present state is copied first. The action
        // is also the context of the click connection below, which therefore ends with it and
        // cannot reach a deleted action.
        connect(action, &QAction::enabledChanged, entry, &QWidget::setEnabled);
        // The action decides again: an entry never runs a disabled item.
        connect(entry, &QPushButton::clicked, action, [action] {
            if (action->isEnabled())
                action->trigger();
        });
    } else {
        entry->setEnabled(false);
    }
    s.bodyLayout->addWidget(entry);
    s.entries.append(entry);
    return entry;
}

void GroupBar::setSectionVisible(int section, bool visible)
{
    const Section &s = m_sections.at(section);
    s.header->setVisible(visible);
    // A section that was folded when hidden comes back folded: its header reappears and its body
    // does not.
    s.body->setVisible(visible && s.header->isChecked());
}

QToolButton *GroupBar::sectionHeader(int section) const
{
    return m_sections.at(section).header;
}

bool GroupBar::isSectionOpen(int section) const
{
    return m_sections.at(section).header->isChecked();
}

QList<QPushButton *> GroupBar::entries(int section) const
{
    return m_sections.at(section).entries;
}
