#pragma once

#include "scripted_desktop.h"
#include "test_database.h"

#include <QObject>

#include <memory>

// The base of a test class whose functions each start on a fresh database (see
// TestDatabase) with a fresh scripted desktop:
//
//     class tst_scratch_lines : public DatabaseTest {
//         Q_OBJECT
//     private slots:
//         void initTestCase() { registerSales(); }
//         void linesKeepTheirColumns() { ... m_db->db() ... }
//     };
//
// A class that prepares more declares its own init() and calls DatabaseTest::init()
// first, returning when it failed (QTest::currentTestFailed()); its own cleanup()
// calls DatabaseTest::cleanup() last.
class DatabaseTest : public QObject {
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    ScriptedDesktop *m_desktop = nullptr;
    std::unique_ptr<TestDatabase> m_db;
};
