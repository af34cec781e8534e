#pragma once

#include <QList>
#include <QString>

// What a menu item does when chosen.
enum class MenuCommand {
    Submenu,    // opens its own items
    Form,       // opens its form with the item's tag
    Sales,      // the cashier picker, then the sales-invoice list with the item's tag
    Managers,   // opens its form for managers only
    Pages,      // opens the daily overview turned to the item's pages
    Calculator, // starts a calculator
    About,      // shows the about box
    None,       // no command
};

// One item of the main window's menu. Items are listed parents first, each
// submenu before its items.
struct MenuItemDef {
    QString name;   // the object name of the item's action
    QString parent; // empty for the menu bar
    int code;       // the menu code whose access right enables the item; 0: not gated
    MenuCommand command;
    QString form;     // the form it opens
    QString listForm; // Sales: the list opened after the cashier picker
    int tag;
    QString pages; // Pages: the tab pages, outermost first, separated by ","
    bool visible;
    QString caption;
};

// One entry of a group-bar section: its caption and the menu item it runs (empty:
// no command).
struct GroupEntryDef {
    QString caption;
    QString item;
};

struct GroupSectionDef {
    QString caption;
    bool visible;
    bool opened;
    QList<GroupEntryDef> entries;
};

const QList<MenuItemDef> &mainMenuItems();
const QList<GroupSectionDef> &groupBarSections();
