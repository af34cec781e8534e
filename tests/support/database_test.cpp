/*
 * Installs the desktop before the database opens; cleanup closes the database alone.
 */
#include "database_test.h"

#include <QTest>

void DatabaseTest::init()
{
    m_desktop = &ScriptedDesktop::install();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
}

void DatabaseTest::cleanup()
{
    m_db.reset();
}
