#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// What the start-up checks found: ServerName.txt in the working folder, the
// database server, and a database of this program on it.
struct StartupCheckResult {
    bool fileFound = false;
    bool serverReached = false;
    bool databasePresent = false;
    bool queryFailed = false;

    bool passed() const { return fileFound && serverReached && databasePresent && !queryFailed; }
    // The message of the first check that failed; empty when every check passed.
    QString message() const;
};

// Checks that the program can reach its data, without opening the program's own
// connection.
StartupCheckResult RunStartupChecks();

// The start-up check form: a bar fills while the checks run, then either a success
// picture shows and the form closes, or an error picture and the first failure's
// message stay up until Esc or a click on the picture.
class Tfr_loading : public QDialog {
    Q_OBJECT
public:
    explicit Tfr_loading(QWidget *parent = nullptr);

    // Starts over: clears the results, empties the bar and starts the timer.
    void FormShow();
    // One step of the bar; the checks run once the bar reaches 10 percent.
    void Timer1Timer();

    StartupCheckResult result() const { return m_result; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QProgressBar *PBar;
    QWidget *img_error;
    QWidget *img_ok;
    QLabel *lbl_error;
    QTimer *Timer1;
    StartupCheckResult m_result;
    bool m_checked = false;
};
