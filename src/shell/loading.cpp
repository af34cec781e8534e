/*
 * Shows a frameless start-up window that checks for the server-name file, the server and the
 * program's database while a progress bar fills. A timer drives it: an early tick runs the checks,
 * the following ticks only move the bar, and the last one acts on the stored result. Success
 * closes the window by itself; a failure shows a message and a red mark and waits to be closed.
 * The checks fill a StartupCheckResult in steps, and its message names the first step that failed.
 */
#include "shell/loading.h"

#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/paths.h"
#include "shell/main_pictures.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void paintBackground(QPainter &p, const QRectF &rect)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, QColor(0x5f, 0x86, 0xd6));
    g.setColorAt(1, QColor(0x1d, 0x2c, 0x4f));
    p.fillRect(rect, g);
    paintEmblem(p, QRectF(rect.left(), rect.top() + 10, rect.width(), rect.height() * 0.55));
}

// Draws a white tick on green or a white cross on red. Points and pen width are fractions of the
// circle's width, so the mark scales with its rectangle.
void paintMark(QPainter &p, const QRectF &rect, bool ok)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = rect.adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(ok ? QColor(0x2e, 0x9e, 0x4f) : QColor(0xc0, 0x1e, 0x2e));
    p.drawEllipse(circle);
    p.setPen(QPen(Qt::white, circle.width() / 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal w = circle.width();
    const QPointF o = circle.topLeft();
    if (ok) {
        p.drawPolyline(QPolygonF({o + QPointF(w * 0.27, w * 0.52), o + QPointF(w * 0.44, w * 0.68),
                                  o + QPointF(w * 0.74, w * 0.34)}));
    } else {
        p.drawLine(o + QPointF(w * 0.32, w * 0.32), o + QPointF(w * 0.68, w * 0.68));
        p.drawLine(o + QPointF(w * 0.68, w * 0.32), o + QPointF(w * 0.32, w * 0.68));
    }
}

// Whether a database of this program is on the server.
void checkServer(const ServerAddress &server, StartupCheckResult &result)
{
    if (server.isEmbedded()) {
        // The embedded databases need no server: their folder stands in for it.
        result.serverReached = true;
        const QDir data(ProgramPath(QStringLiteral("data")));
        for (const QString &file : data.entryList({QStringLiteral("Narvek*.db")}, QDir::Files)) {
            // A zero-byte file does not count as a database.
            if (QFileInfo(data.filePath(file)).size() > 0)
                result.databasePresent = true;
        }
        return;
    }

    // A connection name of its own keeps this probe apart from the program's other connections.
    const QString name = QStringLiteral("narvek_startup_check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        QString host = server.server.trimmed();
        const qsizetype colon = host.lastIndexOf(u':');
        // Splits "dbhost:5433" into host "dbhost" and port 5433. Without a colon, or with one in
        // first place, the text is used whole and the port is left at the driver's default.
        if (colon > 0) {
            db.setPort(host.mid(colon + 1).toInt());
            host.truncate(colon);
        }
        db.setHostName(host);
        db.setUserName(server.login);
        db.setPassword(server.password);
        // PostgreSQL needs some database to connect to, and the program's own may not exist yet;
        // "postgres" is the server's usual maintenance database.
        db.setDatabaseName(QStringLiteral("postgres"));
        // Opening blocks the window, so an unreachable host is given up after five seconds.
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        if (db.open()) {
            result.serverReached = true;
            try {
                const QString pattern = serverDatabasePrefix() + QStringLiteral("narvek%");
                // A valid value means at least one database name matched; no match is not an error
                // and leaves the flag false.
                result.databasePresent = sqlValue(db,
                                                  QStringLiteral("SELECT datname FROM pg_database"
                                                                 " WHERE datname LIKE :p1"),
                                                  {{"p1", pattern}})
                                             .isValid();
            } catch (const DbError &) {
                result.queryFailed = true;
            }
            db.close();
        }
    }
    // The block above ends first so that `db` is gone by now; Qt warns about removing a connection
    // while a QSqlDatabase still refers to it.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// The order matters because a failed step leaves the later flags false. A failed query, for
// instance, also leaves databasePresent false and must be reported before it. An empty text means
// nothing failed.
QString StartupCheckResult::message() const
{
    if (!fileFound)
        return QStringLiteral("فايل ServerName.txt پيدا نشد");
    if (!serverReached)
        return QStringLiteral("برقراري ارتباط با سرور ديتابيس امکان پذير نمي باشد");
    if (queryFailed)
        return QStringLiteral("عدم اتصال به برنامه");
    if (!databasePresent)
        return QStringLiteral("ديتابيس برنامه موجود نمي باشد");
    return QString();
}

StartupCheckResult RunStartupChecks()
{
    StartupCheckResult result;
    if (!QFile::exists(QDir::current().filePath(QStringLiteral("ServerName.txt"))))
        return result;
    result.fileFound = true;
    try {
        checkServer(ServerAddress{ReadServerName(), ReadServerLogin(), ReadServerPassword()},
                    result);
    } catch (const std::exception &) {
        // If this happens before the server was reached, message() still reports the server as
        // unreachable, since it tests that first.
        result.queryFailed = true;
    }
    return result;
}

Tfr_loading::Tfr_loading(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fr_loading"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(655, 260);

    // Created first so that the widgets made after it are stacked on top of it.
    auto *background = new PictureWidget(paintBackground, this);
    background->setGeometry(rect());

    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setRange(0, 100);
    PBar->setTextVisible(false);
    PBar->setLayoutDirection(Qt::LeftToRight);
    PBar->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #10182c; border: 1px solid #5f86d6; border-radius: 3px; }"
        "QProgressBar::chunk { background: #4cd964; width: 12px; margin: 2px; }"));
    PBar->setGeometry(40, 200, width() - 80, 18);

    img_error =
        new PictureWidget([](QPainter &p, const QRectF &r) { paintMark(p, r, false); }, this);
    img_error->setObjectName(QStringLiteral("img_error"));
    img_error->setGeometry(width() - 80, 140, 44, 44);
    img_error->setCursor(Qt::PointingHandCursor);
    // Clicks on the red mark reach eventFilter(), which closes the window.
    img_error->installEventFilter(this);
    img_error->hide();

    img_ok = new PictureWidget([](QPainter &p, const QRectF &r) { paintMark(p, r, true); }, this);
    img_ok->setObjectName(QStringLiteral("img_ok"));
    img_ok->setGeometry(width() - 80, 140, 44, 44);
    img_ok->hide();

    lbl_error = new QLabel(QStringLiteral("فايل narvek.txt يافت نشد"), this);
    lbl_error->setObjectName(QStringLiteral("lbl_error"));
    lbl_error->setWordWrap(true);
    lbl_error->setStyleSheet(QStringLiteral("color: #ffd7d7; font-weight: bold;"));
    lbl_error->setGeometry(40, 140, width() - 130, 44);
    lbl_error->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(350);
    connect(Timer1, &QTimer::timeout, this, &Tfr_loading::Timer1Timer);
}

void Tfr_loading::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tfr_loading::FormShow()
{
    // Everything is reset here so that a second showing runs the checks again from the start.
    m_result = {};
    m_checked = false;
    img_error->hide();
    img_ok->hide();
    lbl_error->hide();
    PBar->setValue(0);
    Timer1->start();
}

void Tfr_loading::Timer1Timer()
{
    // The checks wait until the bar stands at 10, which is the second tick, so the window is
    // already on screen when they block it. The flag keeps them to one run per showing.
    if (!m_checked && PBar->value() == 10) {
        m_checked = true;
        m_result = RunStartupChecks();
    }
    // Ten ticks fill the bar and the eleventh finishes, so at 350 ms each the window stays about
    // 3.85 seconds plus the time of the checks.
    if (PBar->value() < 100) {
        PBar->setValue(PBar->value() + 10);
        return;
    }
    Timer1->stop();
    if (m_result.passed()) {
        img_ok->show();
        close();
        return;
    }
    img_error->show();
    lbl_error->setText(m_result.message());
    lbl_error->show();
}

bool Tfr_loading::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == img_error && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
