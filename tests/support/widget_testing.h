#pragma once

// Small helpers for tests that drive forms by their controls' names.

#include <QString>
#include <QTest>
#include <QWidget>

// Types a text one key event per character: QTest::keyClicks goes through Latin-1
// and cannot type Persian letters.
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The form's control of that name; a missing control ends the test program, since
// every step after it would only fail less clearly.
template <typename T> T *child(QWidget &form, const QString &name)
{
    T *widget = form.findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}
