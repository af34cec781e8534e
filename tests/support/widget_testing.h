#pragma once

// Small helpers for tests that drive forms by their controls' names.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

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

// The first and the last column of the widget that hold ink (text, icon), in its own
// coordinates; {-1, -1} when it holds none. Frames and backgrounds are lighter.
inline std::pair<int, int> inkColumns(QWidget *w)
{
    const QImage image = w->grab().toImage();
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 2; y < image.height() - 2; ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Room a text needs from a button's frame and a caption from its box, in pixels.
inline constexpr int textRoom = 6;

// Visible captions and buttons that are narrower than their text needs or that stick
// out of the window, buttons whose text comes within textRoom of their frame, and
// captions whose text comes within textRoom of their box.
inline QStringList clippedControls(QWidget *form)
{
    QStringList clipped;
    const QRect window = form->rect();
    const QList<QWidget *> children = form->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!w->isVisible() || !(qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
            continue;
        auto *label = qobject_cast<QLabel *>(w);
        if (label && label->wordWrap())
            continue;
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        const QRect at(w->mapTo(form, QPoint(0, 0)), w->size());
        if (w->width() < w->minimumSizeHint().width() || !window.contains(at)) {
            clipped << name;
            continue;
        }
        auto *button = qobject_cast<QPushButton *>(w);
        if (button && !button->text().isEmpty()) {
            const auto [first, last] = inkColumns(button);
            if (first < textRoom || last > button->width() - 1 - textRoom)
                clipped << name + QStringLiteral(" (text at the frame)");
        }
        if (label && label->buddy() && label->buddy()->isVisible()) {
            const auto [first, last] = inkColumns(label);
            const QWidget *box = label->buddy();
            const QRect boxAt(box->mapTo(form, QPoint(0, 0)), box->size());
            const int gap = boxAt.left() > at.left() ? boxAt.left() - (at.left() + last) - 1
                                                     : at.left() + first - boxAt.right() - 1;
            if (first < 0 || gap < textRoom)
                clipped << label->text() + QStringLiteral(" (touches its box)");
        }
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
