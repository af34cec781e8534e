#pragma once

class QApplication;
class QColor;
class QFont;
class QSize;
class QWidget;

// The program's one look: right to left everywhere, one Arabic-script font for every
// window, the same widget style on every desktop, Qt's own texts in Persian (when Qt's
// Persian translation is installed). The program entry and every GUI test
// call applyApplicationLook() once, right after creating the application.
void applyApplicationLook(QApplication &app);

// The bold face of the application font used for titles and the dialogs' messages.
QFont boldFont(int pixelSize);

// Navy, the colour of the dialogs' messages and of a grid's sorted column title.
QColor navyColor();

// Sizes a window to its contents and puts it in the middle of its screen.
void centreOnScreen(QWidget *window);

// The room the screen a window opens on leaves for it, the window manager's frame taken
// off (an allowance for it while the window has not been mapped yet); unbounded where
// the window has no screen. Forms are never made larger than this.
QSize screenRoom(const QWidget *window);
