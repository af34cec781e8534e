// Every form the program's sources open is one the program registers: the forms that
// other forms open by name, the main menu's and the group bar's, each looked up in
// the registration the program itself runs.
#include "core/form_registry.h"
#include "shell/main_menu.h"
#include "shell/program_register.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A source file's text without its line comments, which may name forms in examples.
QString codeOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression comment(u"//[^\n]*"_s);
    return QString::fromUtf8(file.readAll()).remove(comment);
}

struct Sources {
    QSet<QString> classes;                // the form classes the program has
    QHash<QString, QStringList> openedIn; // a form name, and where it is opened
};

// Reads every source of the program. A file that opens forms by name (directly or
// through a helper it hands a name to) contributes every form name written in it.
Sources readSources()
{
    static const QRegularExpression classDef(u"\\bclass\\s+(T[Ff]r_\\w+)\\s*(?:final\\s*)?:"_s);
    static const QRegularExpression nameLiteral(u"(?:u\"|QStringLiteral\\(\")(T[Ff]r_\\w+)\""_s);
    Sources sources;
    QDirIterator it(QStringLiteral(NARVEK_SOURCES), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString code = codeOf(path);
        for (const auto &m : classDef.globalMatch(code))
            sources.classes.insert(m.captured(1));
        if (!code.contains(u"FormRegistry::open("_s) || path.endsWith(u"form_registry.cpp"_s))
            continue;
        const QString file = path.mid(path.lastIndexOf(u"/src/"_s) + 1);
        for (const auto &m : nameLiteral.globalMatch(code))
            sources.openedIn[m.captured(1)].append(file);
    }
    return sources;
}

} // namespace

class tst_program_register : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerProgram(); }

    void everyOpenedFormIsRegistered_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("openedFrom");
        const Sources sources = readSources();
        QVERIFY(!sources.classes.isEmpty());
        QHash<QString, QStringList> opened = sources.openedIn;
        for (const MenuItemDef &item : mainMenuItems()) {
            if (item.command == MenuCommand::Submenu || item.command == MenuCommand::None)
                continue;
            for (const QString &form : {item.form, item.listForm})
                if (!form.isEmpty())
                    opened[form].append(u"menu item "_s + item.name);
        }
        QSet<QString> items;
        for (const MenuItemDef &item : mainMenuItems())
            items.insert(item.name);
        for (const GroupSectionDef &section : groupBarSections())
            for (const GroupEntryDef &entry : section.entries)
                // The group bar runs menu items, so their forms are the menu's.
                QVERIFY2(entry.item.isEmpty() || items.contains(entry.item),
                         qPrintable(entry.caption));
        // A name whose form is not built yet leaves its menu item disabled; every form
        // that exists must be reachable.
        int rows = 0;
        for (auto it = opened.cbegin(); it != opened.cend(); ++it) {
            if (!sources.classes.contains(it.key()))
                continue;
            QTest::newRow(qPrintable(it.key())) << it.key() << it.value().join(u", "_s);
            ++rows;
        }
        QVERIFY(rows > 0);
    }

    void everyOpenedFormIsRegistered()
    {
        QFETCH(QString, form);
        QFETCH(QString, openedFrom);
        QVERIFY2(FormRegistry::contains(form),
                 qPrintable(form + u" is opened from "_s + openedFrom));
    }
};

QTEST_MAIN(tst_program_register)
#include "tst_program_register.moc"
