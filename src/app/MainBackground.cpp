/*
 * Paints the main window's central background: a vertical gradient, the application icon faded
 * above the centre, the title just below the centre, and a prompt line under it. The prompt's
 * wording and colour depend on the connected flag. setConnected stores that flag and schedules a
 * repaint only when it changes.
 */
#include "app/MainBackground.h"

#include <QLinearGradient>
#include <QPainter>

#include "app/ActionIcons.h"
#include "platform/AppInfo.h"

namespace app {

TMainBackground::TMainBackground(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlBackground"));
}

void TMainBackground::setConnected(bool connected) {
    // Repeated calls with the same value, as SetActionsEnabled makes on every enable or disable,
    // cause no repaint.
    if (connected_ == connected) return;
    connected_ = connected;
    update();
}

QString TMainBackground::prompt() const {
    return connected_
               ? QStringLiteral("Выберите команду в меню или на панели инструментов")
               : QStringLiteral("База данных не подключена: выберите файл в меню «Сервис → Подключить БД»");
}

void TMainBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
    g.setColorAt(1, QColor(0xdc, 0xe5, 0xf0));
    p.fillRect(rect(), g);

    const int icon = 96;
    const QPoint centre = rect().center();
    // With the centre at (400, 300) the icon spans x 352 to 447 and y 194 to 289, ending about 10
    // pixels above the centre; the title starts at 304.
    const QRect iconRect(centre.x() - icon / 2, centre.y() - icon - 10, icon, icon);
    p.setOpacity(0.55);
    ActionIcon(QStringLiteral("app")).paint(&p, iconRect);
    p.setOpacity(1.0);

    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 2.0);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x1d, 0x4e, 0x86, 170));
    const QRect titleRect(0, centre.y() + 4, width(), QFontMetrics(title).height());
    p.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop, ApplicationTitle());

    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 1.1);
    p.setFont(small);
    p.setPen(connected_ ? QColor(0x55, 0x60, 0x6b) : QColor(0xb0, 0x3a, 0x2e));
    p.drawText(QRect(0, titleRect.bottom() + 10, width(), QFontMetrics(small).height() * 2),
               Qt::AlignHCenter | Qt::AlignTop, prompt());
}

}  // namespace app
