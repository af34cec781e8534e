/*
 * Builds the touch-screen form of the sales invoice on top of the keyboard screen, adding tabbed
 * pages of food tiles beside the lines. The constructor rearranges the inherited widgets and
 * changes the manner settings; the tiles themselves are loaded when the form is shown. A release
 * on a tile comes through the event filter, which reads the food code stored on the widget and has
 * the food added to the user's lines. The inherited grid and totals are then refreshed, so the
 * rest of the invoice work stays with the base class.
 */
#include "sales/factor_forosh_adv.h"

#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/look.h"
#include "core/shortcut.h"
#include "core/widgets/titlebar.h"
#include "sales/food_tiles.h"
#include "sales/register.h"
#include "sales/sale_screen_opener.h"
#include "core/form_registry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"فاکتور فروش                 "_s;
// The shortcut list of the touch screen.
constexpr int kHelpCode = 136;

QSize screenSize(const QWidget *w)
{
    // Falls back from the widget's own screen to the primary one, then to 1024 x 768 when there is
    // no screen at all.
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

} // namespace

Tfr_factor_forosh_adv::Tfr_factor_forosh_adv(QWidget *parent) : Tfr_factor_forosh(parent)
{
    setObjectName(u"fr_factor_forosh_adv"_s);
    // The tiles stand on the right of the lines, between the header and the totals:
    // the keyboard screen's rows above and below keep the whole width.
    pnl_search = new QScrollArea(this);
    pnl_search->setObjectName(u"pnl_search"_s);
    pnl_search->setWidgetResizable(true);
    PageC = new QTabWidget;
    PageC->setObjectName(u"PageC"_s);
    PageC->setUsesScrollButtons(false);
    pnl_search->setWidget(PageC);
    placeBesideLines(pnl_search);
    // The quantity pad stands over the tiles, leaving the lines their room.
    letQuantityPadFloat();
    pnl_Count->installEventFilter(this);

    // The line buttons stand in a row above the grid, with shorter captions; the A5
    // print keeps its button only.
    btn_new_row->setText(u"جديد"_s);
    btn_plus->setText(u"افزايش"_s);
    btn_min->setText(u"کاهش"_s);
    btn_del_row->setText(u"حذف سطر"_s);
    btn_del_all->setText(u"حذف همه"_s);
    btn_new_row_code->setText(u"جديد - كد"_s);
    placeLineButtonsAbove(
        {btn_new_row, btn_plus, btn_min, btn_del_row, btn_del_all, btn_new_row_code});
    captionTotalsApart(u"جمع مبلغ :"_s, u"جمع تعداد :"_s);
    // Beside the tiles the speed buttons' long hints need two rows.
    placeSpeedButtonsInRows(3);
    sp_print_A5->setShortcut({});

    // The base constructor has already run with the defaults, so these values reach only code that
    // reads m_manner afterwards.
    m_manner.courierPanelTop = 80;
    m_manner.courierListWithScreen = false;
    m_manner.padHidesCourierPanel = true;
    m_manner.bankChoiceMovesToCardButton = false;
    m_manner.posPrintNeedsLines = false;
}

void Tfr_factor_forosh_adv::showHelp()
{
    Tfr_shortcut::showFor(this, kHelpCode);
}

void Tfr_factor_forosh_adv::FormShow()
{
    // The tiles come first because their minimum width counts in the minimumSizeHint used below. A
    // failed load leaves the flag false, so the next show tries again.
    if (!m_tilesBuilt)
        BuildFoodTiles();
    Tfr_factor_forosh::FormShow();
    setTitle(kTitle);
    // A touch display gives the screen to the invoice: the tiles take the room the
    // keyboard screen leaves.
    setFixedSize(screenRoom(this).expandedTo(minimumSizeHint()));
    if (const QScreen *shownOn = screen())
        move(shownOn->availableGeometry().topLeft());
}

void Tfr_factor_forosh_adv::BuildFoodTiles()
{
    QList<FoodTilePage> pages;
    if (!guardedRun(objectName(), [&] { pages = loadFoodTiles(Tfr_dm::instance().connection()); }))
        return;
    m_tilesBuilt = true;
    const int size = tileSizeFor(screenSize(this));
    // The inner measures are drawn for a tile of 85; at size 170 the scale is 2 and the picture
    // becomes 110 x 110 at (30, 12).
    const double scale = size / 85.0;
    int tallest = 0;
    for (const FoodTilePage &page : pages) {
        auto *sheet = new QWidget;
        sheet->setObjectName(u"TabSheet%1"_s.arg(page.group));
        int index = 0;
        for (const FoodTile &tile : page.tiles) {
            // Group 3 and food 57 give "3_57", so a food shown in two groups still has distinct
            // names. eventFilter relies on the underscore.
            const QString id = u"%1_%2"_s.arg(page.group).arg(tile.food);
            auto *panel = new QLabel(sheet);
            panel->setObjectName(u"pnl"_s + id);
            panel->setGeometry(tilePlace(index++, size));
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Raised);
            panel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // The selector names this one panel, since a plain QLabel rule would also style the
            // picture and name labels inside it.
            panel->setStyleSheet(u"QLabel#pnl%1 { color: navy; background: #F4F7FC; }"_s.arg(id));
            auto *picture = new QLabel(panel);
            picture->setObjectName(u"img"_s + id);
            picture->setGeometry(int(15 * scale), int(6 * scale), int(55 * scale),
                                 int(55 * scale));
            picture->setScaledContents(true);
            QPixmap pixmap;
            if (!tile.picture.isEmpty() && pixmap.loadFromData(tile.picture))
                picture->setPixmap(pixmap);
            else
                panel->setText(u"بدون عکس"_s);
            auto *name = new QLabel(tile.name, panel);
            name->setObjectName(u"lblName"_s + id);
            name->setGeometry(int(3 * scale), int(66 * scale), int(78 * scale), int(16 * scale));
            name->setAlignment(Qt::AlignCenter);
            name->setStyleSheet(u"color: black;"_s);
            // The child labels cover much of the panel and receive the mouse first, so each part
            // carries the food code and the filter.
            for (QWidget *part : {static_cast<QWidget *>(panel), static_cast<QWidget *>(picture),
                                  static_cast<QWidget *>(name)}) {
                part->setProperty("Tag", tile.food);
                part->installEventFilter(this);
            }
        }
        const int rows = tileRows(int(page.tiles.size()));
        // Index 4 is the fifth tile of the first row and sets the width; the first tile of the
        // last row, index 10 for three rows, sets the height.
        sheet->setMinimumSize(tilePlace(4, size).right() + 6,
                              tilePlace(5 * (rows - 1), size).bottom() + 6);
        tallest = qMax(tallest, sheet->minimumHeight());
        PageC->addTab(sheet, page.title);
    }
    // Five tiles a row where the screen has room; the lines keep at least half of it.
    const int tilesWidth = tilePlace(4, size).right() + 8 +
                           pnl_search->verticalScrollBar()->sizeHint().width() +
                           2 * pnl_search->frameWidth();
    pnl_search->setMinimumWidth(qMin(tilesWidth, screenSize(this).width() / 2));
    PageC->setMinimumHeight(tallest + 30);
}

bool Tfr_factor_forosh_adv::eventFilter(QObject *watched, QEvent *event)
{
    // Placed at each show, after adjustSize, because centring needs the final width: a pad of 200
    // over a pane of 500 starts 150 in.
    if (watched == pnl_Count && event->type() == QEvent::Show) {
        pnl_Count->adjustSize();
        const QPoint pane = pnl_search->mapTo(this, QPoint(0, 0));
        pnl_Count->move(pane.x() + (pnl_search->width() - pnl_Count->width()) / 2, pane.y());
        pnl_Count->raise();
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const QVariant food = watched->property("Tag");
        if (food.isValid() && watched->objectName().contains(u'_')) {
            AddFoodByTile(food.toLongLong());
            // Returning true stops the release here; passed on from a child label, it could reach
            // the panel's filter and add the food twice.
            return true;
        }
    }
    return Tfr_factor_forosh::eventFilter(watched, event);
}

void Tfr_factor_forosh_adv::AddFoodByTile(qint64 food)
{
    auto touch = TileTouch::Added;
    if (!guardedRun(objectName(), [&] {
            const Tfr_dm &dm = Tfr_dm::instance();
            // The price goes in as a callback, so a tile follows the price source chosen on the
            // screen.
            touch = addFoodByTile(
                dm.connection(), dm.UserCode, food,
                [this](qint64 item, double listPrice) { return priceOf(item, listPrice); });
        }))
        return;
    if (touch == TileTouch::NotForSale) {
        ShowMsg(u"پيام"_s, u"کالاي انتخابي غير قايل فروش مي باشد"_s);
        return;
    }
    // The food was added through the connection, not the grid, so the lines must be read again
    // before the new one shows.
    reloadLines();
    guardedRun(objectName(), [&] { RecalcTotals(); });
}

void registerTouchSaleForm()
{
    FormRegistration(u"Tfr_factor_forosh_adv"_s, saleScreenOpener<Tfr_factor_forosh_adv>());
}
