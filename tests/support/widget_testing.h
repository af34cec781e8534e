#pragma once

// Small helpers for tests that drive forms by their controls' names.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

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

// Clicks the form's push button of that name.
inline void clickButton(QWidget &form, const QString &name)
{
    QTest::mouseClick(child<QPushButton>(form, name), Qt::LeftButton);
}

// Saves a picture of the form when NARVEK_SCREENSHOTS names a folder, so a person can
// look at it.
inline void keepPicture(QWidget *form, const QString &name)
{
    const QString folder = qEnvironmentVariable("NARVEK_SCREENSHOTS");
    if (!folder.isEmpty())
        QVERIFY(form->grab().save(folder + u'/' + name + QStringLiteral(".png")));
}

// Visible captions and buttons that are narrower than their text needs or that stick
// out of the window.
inline QStringList clippedControls(QWidget *form)
{
    QStringList clipped;
    const QRect window = form->rect();
    const QList<QWidget *> children = form->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!w->isVisible() || !(qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w); label && label->wordWrap())
            continue;
        const QRect at(w->mapTo(form, QPoint(0, 0)), w->size());
        if (w->width() < w->minimumSizeHint().width() || !window.contains(at))
            clipped << (w->objectName().isEmpty()
                            ? QString::fromLatin1(w->metaObject()->className())
                            : w->objectName());
    }
    return clipped;
}

// What a modal call returned, and whether its dialog was reached at all.
template <typename Result> struct ModalRun {
    bool driven = false;
    Result result{};
};

// Runs a call that opens a modal dialog, handing the dialog to `drive` once it is
// open. A dialog still open after a few seconds is rejected, so a test never hangs.
template <typename Call>
auto withModalDialog(const std::function<void(QDialog &)> &drive, Call call)
{
    ModalRun<decltype(call())> run;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            run.driven = true;
            drive(*dialog);
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    guard.start(5000);
    run.result = call();
    return run;
}
